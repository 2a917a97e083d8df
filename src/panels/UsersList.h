#pragma once
// The online users list: a dialog that shows the names of the users on an
// online server in up to six fixed-width columns, one per group the server
// names, with the total in its corner. It is built complete from one
// packet; no opcode of this edition carries that packet, so only the pane
// gallery opens it.
#include <cstdint>
#include <string>
#include <vector>

#include "panes/DialogPane.h"
#include "panes/ListPane.h"

// The packet read into its columns: each cell a name of at most 12 bytes
// centred in 12 characters, each column as long as the longest.
struct UsersListColumns {
  static constexpr int32_t kMaxColumns = 6;
  static constexpr int32_t kCellBytes = 12;

  uint16_t total = 0;
  std::vector<std::vector<std::string>> columns;
  int32_t longest = 0;

  // Reads until the group sizes reach the total, and stops early at the
  // payload's end, after six groups and at a group of no names (which
  // would never reach it). A name longer than 12 bytes keeps its first 12
  // on a character boundary.
  static UsersListColumns Read(const uint8_t* buffer, uint32_t length);
  // Row r: cell r of every column, side by side.
  std::string RowText(int32_t row) const;
  // A name centred in its cell.
  static std::string Cell(const std::string& name);
};

class UsersListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kTextKind = 2;
  static constexpr int32_t kTextBytes = 256;
  static constexpr int16_t kRowWidth = 576;
  static constexpr int16_t kRowHeight = 16;
  static constexpr int32_t kGrowth = 1024;
  static constexpr uint8_t kTextColour = 18;
  static constexpr uint8_t kBackColour = 255;
  static constexpr int32_t kBaselineBelowMiddle = 6;

  struct Row {
    uint32_t kind = kTextKind;
    char text[kTextBytes + 1] = {};
  };

  UsersListPane();

  void AddRow(const std::string& text);
  const Row* RowAt(int32_t index) const { return static_cast<const Row*>(GetItem(index)); }
  void DrawItem(int32_t index, void* item, const Rect& cell) override;
};

class UsersListDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kBackground = "UsrsList.epf";
  static constexpr const char* kTitle = "사용자 리스트";
  enum Control : int32_t { kTotalControl = 0, kListControl = 1, kCloseControl = 2, kTitleControl = 3 };
  static constexpr Rect kTotalRect{20, 509, 36, 573};
  static constexpr Rect kListRect{82, 8, 337, 600};
  static constexpr Rect kCloseRect{345, 538, 365, 598};
  static constexpr int32_t kCloseButton = 3;
  static constexpr int32_t kTitleTop = 21, kTitleLeft = 240, kTitleBottom = 37, kTitleCharWidth = 8;
  static constexpr int32_t kTextStyle = 1, kTextColour = 255, kTextBack = 31, kTitleAlign = 4;
  // The dialog's frame around the preference place (x, y).
  static constexpr int32_t kTop = 10, kLeft = 16, kBottom = 383, kRight = 624;
  static constexpr int32_t kXPreference = 4;
  static constexpr int32_t kYPreference = 5;
  static constexpr int32_t kScreenWidth = 640, kScreenHeight = 480;

  // Reads the packet, builds the controls, attaches the dialog under the
  // game screen's root pane and registers it.
  UsersListDialogPane(const uint8_t* buffer, uint32_t length);
  // Releases the window button row.
  ~UsersListDialogPane() override;

  // Replaces the columns and refills the list and the total from another
  // packet; the controls stay one set.
  virtual void SetFromPacket(const uint8_t* buffer, uint32_t length);

  // Control 2 (also Enter and Escape) closes.
  void OnControlEvent(int32_t index, int32_t code) override;
  // A drag moves where the next dialog opens.
  bool OnMouseEvent(Event& event) override;
  void Close();

  const UsersListColumns& Columns() const { return columns_; }
  UsersListPane* List() const { return list_; }
  // The preference place kept so that the dialog stays whole on the screen.
  static Rect FrameFor(int32_t x, int32_t y);

 private:
  void BuildControls();
  void FillControls();

  UsersListColumns columns_;
  UsersListPane* list_ = nullptr;
  bool closed_ = false;
};
