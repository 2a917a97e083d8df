#pragma once
// The family list: the player's private list of twenty names, one edit row
// each, stored with OK into the per-user settings (which write the list
// file); beside them the player's own name and the family text the server
// sends (0x6D) in answer to the dialog's request (0x7A). The equipment
// window's family button opens it; a press while one is open raises that
// one, so that two dialogs never store over each other.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "panes/DialogPane.h"

class SBlockInput;
class SFamilyName;

// Where the family names are kept: the player's per-user settings, which
// the application reaches. Entries are 0 to kEntries - 1.
class FamilyListStore {
 public:
  static constexpr int32_t kEntries = 20;

  FamilyListStore() = default;
  virtual ~FamilyListStore();
  FamilyListStore(const FamilyListStore&) = delete;
  FamilyListStore& operator=(const FamilyListStore&) = delete;

  virtual std::string Entry(int32_t index) const = 0;
  virtual void SetEntry(int32_t index, const std::string& name) = 0;
  // Writes the list file; false when it could not be written.
  virtual bool Save() = 0;
};

class FamilyListDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lfamily.txt";
  static constexpr int32_t kOkButton = 0;
  static constexpr int32_t kFirstRow = 1;
  static constexpr int32_t kStoredRows = FamilyListStore::kEntries;
  // A stored name is at most this long, never half a character.
  static constexpr int32_t kNameCap = 30;
  // A row's text is read up to this many bytes before it is cut.
  static constexpr int32_t kRowReadCap = 256;
  // A row's starting text is cut to this many bytes.
  static constexpr int32_t kRowTextCap = 1000;
  static constexpr size_t kFamilyTextCap = 271;
  static constexpr uint8_t kTextColour = 20;
  static constexpr int32_t kBackColour = 0;
  static constexpr int32_t kDown = 60;
  static constexpr int32_t kCentreX = 320;
  static constexpr int32_t kCellWidth = 6;

  using RowTextFunction = std::string (*)(int32_t row);
  using RowStoreFunction = void (*)(FamilyListDialogPane& dialog);

  // The store the application installs; null forgets it. Without one the
  // rows start empty and OK stores nothing.
  static void InstallStore(FamilyListStore* store);
  static FamilyListStore* Store();

  // The dialog that is open, raised in front; a new one when none is.
  static FamilyListDialogPane* Open();
  // The open dialog, or null.
  static FamilyListDialogPane* OpenDialog();

  // Builds, places and attaches the dialog under the screen's root and asks
  // the server for the family text.
  FamilyListDialogPane();
  ~FamilyListDialogPane() override;

  bool HandlePacket(Event& event) override;
  bool OnBlockInput(const SBlockInput& packet);
  bool OnFamilyName(const SFamilyName& packet);
  // The same from a raw 0x6D payload (opcode, length, text).
  bool OnFamilyNamePayload(const uint8_t* payload, uint32_t length);
  static void RequestFamilyName();
  void OnControlEvent(int32_t index, int32_t code) override;
  // Copies rows 0 to 19 (those that exist), each cut to kNameCap bytes,
  // into the store and saves it.
  static void StoreRows(FamilyListDialogPane& dialog);
  // Stored entry row, or an empty text for a row past the stored ones.
  static std::string GetFamilyEntry(int32_t row);
  // The current text of a row's field (at most kRowReadCap bytes); empty for
  // a row that is not a text field.
  std::string GetRowText(int32_t row) const;
  void Close();
  void Draw() override;

  int32_t RowCount() const { return rowCount_; }
  const std::string& FamilyText() const { return familyText_; }
  const std::string& OwnName() const { return ownName_; }

 private:
  void SetFamilyText(const uint8_t* text, size_t length);

  RowTextFunction rowText_ = &FamilyListDialogPane::GetFamilyEntry;
  RowStoreFunction rowStore_ = &FamilyListDialogPane::StoreRows;
  int32_t rowCount_ = 0;
  std::string familyText_;
  Rect familyRect_;
  std::string ownName_;
  Rect selfRect_;
  bool closed_ = false;
};
