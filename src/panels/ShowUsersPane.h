#pragma once
// The user count window: the users an online server reports (0x36), sorted
// into nine categories with a count for each and the server's total, in a
// window that slides in from the right edge of its place on the game
// screen. The window button row makes it hidden at game start and throws
// it away with itself; the map view fills and opens it. A double click on
// a name starts a whisper to that user.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "display/GrafPort.h"
#include "panels/SlideAnimator.h"
#include "panes/DialogPane.h"
#include "panes/ListPane.h"

// One user as the packet gave it.
struct ShowUserRecord {
  static constexpr uint32_t kLabelMax = 48;
  static constexpr uint32_t kNameMax = 24;

  uint8_t userClass = 0;  // 0..7
  uint8_t marked = 0;
  uint32_t colour = 0;  // palette index of the name
  uint8_t group = 0;
  uint8_t icon = 0;
  char label[kLabelMax + 1] = {};
  char name[kNameMax + 1] = {};
};

// A 0x36 payload (opcode first) read whole: the total as sent and the
// records in order. A record whose label or name is too long is passed
// over; a record cut by the payload's end ends the reading, and the
// records before it stay.
struct UserCountsPacket {
  uint16_t total = 0;
  std::vector<ShowUserRecord> records;

  // False, out untouched, for another opcode or a payload that ends inside
  // its 5-byte header.
  static bool Read(const uint8_t* payload, uint32_t length, UserCountsPacket* out);
};

// The rows of the window: the label, the name in its colour and the
// user's icon.
class ShowUsersListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int16_t kRowHeight = 12;
  static constexpr int32_t kGrowth = 128;
  static constexpr int32_t kIcons = 8;
  static constexpr int32_t kLabelBytes = 21;
  static constexpr int32_t kNameBytes = 15;
  static constexpr uint8_t kLabelColour = 20;
  static constexpr int32_t kLabelEnd = 126;
  static constexpr int32_t kNameEnd = 224;
  static constexpr int32_t kIconLeft = 227;
  static constexpr int32_t kCellWidth = 6;

  struct Row {
    uint8_t icon = 0;
    uint32_t colour = 0;
    char label[ShowUserRecord::kLabelMax + 1] = {};
    char name[ShowUserRecord::kNameMax + 1] = {};
  };

  explicit ShowUsersListPane(int16_t rowWidth);

  // The eight icons every row draws from; loaded when a window is built.
  static PixMap icons[kIcons];

  // Starts a whisper to the selected user unless it is the player.
  void OnItemDoubleClick() override;
  void DrawItem(int32_t index, void* item, const Rect& cell) override;
  const Row* RowAt(int32_t index) const { return static_cast<const Row*>(GetItem(index)); }
};

class ShowUsersPane : public DialogPane, public Singleton<ShowUsersPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "luser.txt";
  static constexpr const char* kTitle = "Users Dialog Pane";
  static constexpr int32_t kCategories = 9;
  static constexpr int32_t kCloseControl = 0;
  static constexpr int32_t kListControl = 10;
  static constexpr uint32_t kFriendColour = 0x80;
  static constexpr uint32_t kFamilyColour = 0x24;
  static constexpr uint8_t kNumberColour = 255;
  static constexpr int32_t kCellWidth = 6;
  // The list is scrolled so that this many rows below the player's own
  // row show.
  static constexpr int32_t kRowsBelowOwn = 10;
  static constexpr uint8_t kKeyF7 = 0x8B;

  // Built from the layout, attached under root at a third of its width and
  // registered there; place is the main screen layout's "ShowUserRect",
  // which puts the window onto the game screen. Records itself with the
  // game screen's panes. Makes the users list's loading gauge (hidden,
  // under root) unless one exists, and throws it away with itself.
  ShowUsersPane(Pane* root, const Rect& place);
  ~ShowUsersPane() override;

  // The instance while it is alive (not thrown away).
  static ShowUsersPane* Live();

  // Slides in from a third (also when already open), shows the window and
  // fills the list from the selected category, scrolled to the top.
  void Open();
  // Slides out (hidden at step 0, kept) and empties the lists.
  void Close();
  // Replaces every record and the total from a 0x36 payload; false (nothing
  // changed) for a payload that is no 0x36 header.
  bool ReadUserCounts(const uint8_t* payload, uint32_t length);
  void RefreshList(bool keepPosition);
  void ClearLists();
  void SelectCategory(int32_t category);

  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event&) override { return false; }
  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // The category's records (0..8), and every record (kCategories).
  const std::vector<ShowUserRecord>& Category(int32_t category) const { return lists_[category]; }
  const std::vector<ShowUserRecord>& AllRecords() const { return lists_[kCategories]; }
  uint16_t Total() const { return total_; }
  int32_t SelectedCategory() const { return selected_; }
  bool MarkedUsersFlag() const { return markedFlag_ != 0; }
  ShowUsersListPane* List() const { return list_; }
  // The loading gauge this window made; null once it is gone.
  Pane* LoadingGauge() const { return gauge_.Get(); }
  const SlideAnimator& Slide() const { return slide_; }
  const Rect& FullFrame() const { return slide_.FullFrame(); }
  const Rect& ButtonRect(int32_t category) const { return buttonRects_[category]; }
  const Rect& CountRect(int32_t category) const { return countRects_[category]; }
  const Rect& TotalRect() const { return totalRect_; }
  // The highlighted button picture: frame base + category x step.
  int32_t HighlightFrame(int32_t category) const { return buttonBase_ + category * buttonStep_; }

 private:
  void Build(Pane* root, const Rect& place);
  void Place(const ShowUserRecord& record);
  void ReleaseRow();
  void DrawNumber(int32_t value, const Rect& r);

  SlideAnimator slide_;
  std::vector<ShowUserRecord> lists_[kCategories + 1];
  int32_t selected_ = 0;
  uint16_t total_ = 0;
  uint8_t markedFlag_ = 0;
  Rect buttonRects_[kCategories];
  Rect countRects_[kCategories];
  Rect totalRect_;
  std::string buttonImage_;
  int32_t buttonBase_ = 0;
  int32_t buttonStep_ = 0;
  PixMap highlights_[kCategories];
  ShowUsersListPane* list_ = nullptr;
  LiveRef<Pane> gauge_;
};
