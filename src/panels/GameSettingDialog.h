#pragma once
// The game settings dialog: ten switchable rows. Rows 7, 9 and 10 are the
// player's own settings (the group answer, the walking scroll speed and how
// the side panel picks its skill and spell pages), switched in memory at
// once and written by OK; the other seven belong to the server, which
// names them in type-7 messages and learns of a switch by client 0x1B with
// the row number. Opening asks the server for its rows (0x1B {0}). The
// digit keys switch rows 1 to 9 and 0 row 10; there is no Cancel: Escape
// saves and closes like OK.
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "panels/SlidingDialog.h"

class SMessage;

class GameSettingDialog : public SlidingDialog, public Singleton<GameSettingDialog> {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lset.txt";
  static constexpr int32_t kRows = 10;
  enum Control : int32_t { kOk = 0, kFirstRowButton = 1, kFirstRowText = 11 };
  static constexpr uint8_t kRowsMessageType = 7;
  // The local rows.
  static constexpr int32_t kGroupAnswerRow = 7;
  static constexpr int32_t kScrollRow = 9;
  static constexpr int32_t kPageChoiceRow = 10;
  // Bytes of a row text taken from the server.
  static constexpr int32_t kRowTextCap = 63;
  // A server row's text until the server names it.
  static constexpr const char* kBlankRow = "    ";
  // Message-table texts of the local rows.
  static constexpr int32_t kGroupAnswerText = 64;
  static constexpr int32_t kScrollText = 65;
  static constexpr int32_t kScrollQuickText = 66;
  static constexpr int32_t kScrollSmoothText = 67;
  static constexpr int32_t kPageChoiceText = 50;
  static constexpr int32_t kPageByKeyText = 51;
  static constexpr int32_t kPageByToggleText = 52;

  explicit GameSettingDialog(bool fromOptions);
  ~GameSettingDialog() override;

  // Rows 1 to 6 and 8 are the server's.
  static bool IsServerRow(int32_t row);
  // Client 0x1B {value}.
  static void SendSetting(uint8_t value);
  // A local row switches its setting and shows it; an active server row
  // tells the server and asks for the player's profile; an inactive
  // server row and a row outside 1 to 10 do nothing.
  void ToggleRow(int32_t row);
  // The text of a local row, after switching its setting when asked; false
  // (out untouched) for another row.
  static bool BuildRowText(bool switchFirst, int32_t row, std::string* out);
  // Takes the server rows from a type-7 message: "1" to "9" and a text
  // renames that row; any other first byte is followed by a TAB list whose
  // field k names row k (when it is a server row) and makes it active.
  // Texts are cut to 63 bytes, fields past the tenth are ignored. False for
  // messages of other types.
  bool SetServerRows(const SMessage& message);

  bool IsRowActive(int32_t row) const { return row >= 1 && row <= kRows && active_[row - 1] != 0; }
  std::string RowText(int32_t row) const;

  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;

 private:
  void SetRowText(int32_t row, const std::string& text);

  uint8_t active_[kRows] = {};
};
