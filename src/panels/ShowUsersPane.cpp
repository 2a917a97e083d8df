// The user count window: reading 0x36, the nine categories, the list of
// the selected one, the slide, the keys and the whisper on a double click.
#include "panels/ShowUsersPane.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ArchiveCaches.h"
#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "core/General.h"
#include "packet/Opcodes.h"
#include "packet/Packet.h"
#include "panels/GameScreenPanes.h"
#include "panels/LoadUsersPane.h"
#include "panels/PanelHooks.h"
#include "panels/PanelSupport.h"
#include "panels/WindowButtonsPane.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/ScrollableControlPane.h"
#include "world/UserPane.h"

const ClassInfo ShowUsersListPane::classInfo(nullptr, &ListPane::classInfo);
const ClassInfo ShowUsersPane::classInfo(nullptr, &DialogPane::classInfo);

PixMap ShowUsersListPane::icons[ShowUsersListPane::kIcons];

// Read again by every user count window made.
QV_ARCHIVE_CACHE(
    "user count icons",
    [] { std::fill(std::begin(ShowUsersListPane::icons), std::end(ShowUsersListPane::icons), PixMap{}); },
    [] {
      // The first callback empties every icon; the second reports whether any icon still holds
      // pixels.
      return std::any_of(std::begin(ShowUsersListPane::icons), std::end(ShowUsersListPane::icons),
                         [](const PixMap& icon) { return icon.pBaseAddr != nullptr; });
    });

namespace {

// The low three bits give the class, 0 to 7, and bit 3 marks the user, so flags 0x0D give class 5,
// marked.
constexpr uint8_t kUserClassMask = 0x07;
constexpr uint8_t kUserMarkedBit = 0x08;

// A text block copied into a fixed field: it stops at a zero byte, as the
// text it becomes would.
template <size_t N>
void ShowUsersCopyText(char (&out)[N], const pck_block& block) {
  // Copying stops at the first zero byte or at the block's end, and at most N - 1 bytes, so the
  // terminator always fits: a 30-byte name in a 25-byte field keeps 24 bytes.
  const auto* end = std::find(block.data, block.data + block.length, uint8_t{0});
  const size_t n = std::min(static_cast<size_t>(end - block.data), N - 1);
  if (n) std::memcpy(out, block.data, n);
  out[n] = 0;
}

bool ShowUsersIsPlayer(const char* name) {
  const char* own = ClientPlayerName();
  // With no name for the player, or an empty one, no row counts as the player's.
  return own && own[0] && std::strcmp(name, own) == 0;
}

}  // namespace

// ---------------------------------------------------------------- the packet

bool UserCountsPacket::Read(const uint8_t* payload, uint32_t length, UserCountsPacket* out) {
  pck_reader in(payload, length);
  if (in.ReadU8() != ServerOp::UsersList) return false;
  UserCountsPacket packet;
  packet.total = in.ReadU16();
  const uint16_t count = in.ReadU16();
  // The opcode, the total and the count make the 5-byte header; a short header leaves out
  // untouched.
  if (in.Overrun()) return false;
  // The count is taken as the server sent it; the loop ends early once a read runs past the
  // payload.
  for (uint32_t i = 0; i < count; ++i) {
    ShowUserRecord r;
    const uint8_t flags = in.ReadU8();
    r.colour = in.ReadU8();
    r.icon = in.ReadU8();
    const pck_block label = in.ReadBlock8();
    r.group = in.ReadU8();
    const pck_block name = in.ReadBlock8();
    // A record the payload cuts ends the reading; those before it stay.
    if (in.Overrun()) break;
    // An over-long record is skipped, but its blocks have already been read, so the next record
    // still starts in the right place.
    if (label.length > ShowUserRecord::kLabelMax || name.length > ShowUserRecord::kNameMax) continue;
    r.userClass = flags & kUserClassMask;
    r.marked = (flags & kUserMarkedBit) ? 1 : 0;
    ShowUsersCopyText(r.label, label);
    ShowUsersCopyText(r.name, name);
    packet.records.push_back(r);
  }
  // A null out only checks the payload.
  if (out) *out = std::move(packet);
  return true;
}

// ---------------------------------------------------------------- the list

ShowUsersListPane::ShowUsersListPane(int16_t rowWidth)
    : ListPane(static_cast<int32_t>(sizeof(Row)), kGrowth, rowWidth, kRowHeight, 0, 1, 1) {}

void ShowUsersListPane::OnItemDoubleClick() {
  const int32_t s = Selection();
  // A double click with nothing selected, or with a stale selection, does nothing.
  if (s < 0 || s >= GetItemCount()) return;
  const Row* row = RowAt(s);
  if (!row || ShowUsersIsPlayer(row->name)) return;
  // The player pane keeps its own copy of the name for each timer it arms.
  if (UserPane* player = UserPane::GetInstance()) player->PostWhisperInput(row->name);
}

void ShowUsersListPane::DrawItem(int32_t, void* item, const Rect& cell) {
  if (!item) return;
  const auto* row = static_cast<const Row*>(item);
  // The label is right-aligned so that it ends at x = 126 in 6-pixel cells: a 10-byte label starts
  // at left + 66.
  const std::string label = panels::CutText(row->label, kLabelBytes);
  const auto labelLength = static_cast<int32_t>(label.size());
  SetForeColorIndex(kLabelColour);
  MovePenTo(cell.left + kLabelEnd - kCellWidth * labelLength, cell.bottom);
  DrawText(label.c_str(), labelLength, 0, 0);

  const std::string cut = panels::CutText(row->name, kNameBytes);
  // A digit prefix on the name picks its colour and is not drawn; when that index gives no colour,
  // the record's palette index is used.
  const char* name = SkipDigitPrefix(cut.c_str());
  int32_t red = 0, green = 0, blue = 0;
  if (GetIndexColor(GetDigitPrefix(cut.c_str()), &red, &green, &blue))
    SetForeColorRGB(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
  else
    SetForeColorIndex(static_cast<uint8_t>(row->colour));
  const auto nameLength = static_cast<int32_t>(std::strlen(name));
  MovePenTo(cell.left + kNameEnd - kCellWidth * nameLength, cell.bottom);
  DrawText(name, nameLength, 0, 0);

  // An icon number out of range falls back to icon 0, and an icon that is not loaded draws
  // nothing.
  const PixMap& icon = icons[row->icon < kIcons ? row->icon : 0];
  if (!icon.pBaseAddr) return;
  const int32_t left = cell.left + kIconLeft;
  const Rect to{cell.top, left, cell.top + icon.bounds.Height(), left + icon.bounds.Width()};
  DrawPixMap(&icon, &icon.bounds, &to, 1, 0);
}

// ---------------------------------------------------------------- the window

ShowUsersPane::ShowUsersPane(Pane* root, const Rect& place)
    : DialogPane(kTitle, 1, 1),
      slide_(*this, SlideAnimator::Rules{
                        [this](int8_t step) { return SlideAnimator::ScaledThirdsFrame(slide_.FullFrame(), step); },
                        [this] { Hide(); }}) {
  Build(root, place);
  // The online users list's gauge, hidden until a load starts it.
  if (!LoadUsersPane::GetInstance()) {
    // The gauge is made only when none exists yet, and gauge_ is set only then, so the destructor
    // disposes of only a gauge this window made.
    auto* gauge = new LoadUsersPane(root);
    gauge_ = LiveRef<Pane>(gauge);
    game_screen::Record(gauge);
  }
}

ShowUsersPane::~ShowUsersPane() {
  // The gauge goes to the black hole when one exists; otherwise it is destroyed at once.
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(gauge_.Get());
  else
    BlackHole::DestroyPaneNow(gauge_.Get());
}

// The instance is cleared by its destructor, so it is never stale; the check
// refuses one already thrown away.
ShowUsersPane* ShowUsersPane::Live() {
  ShowUsersPane* window = GetInstance();
  return window && LObject::IsAlive(static_cast<InputHandler*>(window)) ? window : nullptr;
}

void ShowUsersPane::Build(Pane* root, const Rect& place) {
  GUI* gui = GUI::GetInstance();
  // Without a GUI the failure is recorded and the window is never attached or registered.
  if (!gui) {
    RecordFailure();
    return;
  }
  // Built while the game screen's layout is current, which must stay so.
  LayoutScope scope(kLayout);

  Rect window;
  gui->GetControlRect(&window, "Noname");
  if (gui->GetImageName(0, "Noname")) SetGuiBackground(GUI::ImageName.c_str());
  const int32_t right = place.right + window.left;
  // The window keeps its layout width and has its right edge at place.right + window.left. For
  // example, a right of 640 and a width of 200 put its left edge at 440, shifted down by
  // place.top.
  const Rect full{window.top + place.top, right - window.Width(), window.bottom + place.top, right};
  slide_.SetFullFrame(full);

  AddControl(gui->CreateImageButton("Close"));

  Rect first, second, count;
  gui->GetControlRect(&first, "CountryBtn");
  gui->GetControlRect(&second, "MasterBtn");
  gui->GetControlRect(&count, "CountryNum");
  gui->GetControlRect(&totalRect_, "TotalNum");
  // The other eight buttons and counts repeat at the spacing of the first two buttons: tops of 30
  // and 50 put button 9 at 190.
  const int32_t step = second.top - first.top;
  int32_t secondFrame = 0;
  std::string secondImage;
  gui->GetControlImageName(1, &buttonImage_, &buttonBase_, "CountryBtn");
  gui->GetControlImageName(1, &secondImage, &secondFrame, "MasterBtn");
  // The frames advance by the same step, so the highlight for category i is frame buttonBase_ + i
  // * buttonStep_.
  buttonStep_ = secondFrame - buttonBase_;
  for (int32_t i = 0; i < kCategories; ++i) {
    buttonRects_[i] = Rect{first.top + i * step, first.left, first.bottom + i * step, first.right};
    countRects_[i] = Rect{count.top + i * step, count.left, count.bottom + i * step, count.right};
    // The frame number is worked out in 64 bits, so it cannot overflow.
    GUI::LoadGuiFrame(buttonImage_.c_str(), int64_t{buttonBase_} + int64_t{i} * buttonStep_, &highlights_[i]);
    // The close button is control 0 and the category buttons are controls 1 to 9, which is the
    // numbering that OnControlEvent relies on.
    if (GetFatalError() == 0) AddControl(new ButtonControlPane(&buttonRects_[i]));
  }

  Rect listRect;
  gui->GetControlRect(&listRect, "UsersList");
  auto* list = new ShowUsersListPane(static_cast<int16_t>(listRect.Width()));
  if (GetFatalError() == 0) {
    AddControl(new ScrollableControlPane(&listRect, list));
    list_ = list;
  } else {
    // No control took it over.
    BlackHole::DestroyPaneNow(list);
  }

  // The icons: frame f0 + i x (f1 - f0) of the "Emoticon" control's picture.
  std::string iconImage, unused;
  int32_t f0 = 0, f1 = 0;
  // Both frames are needed to know the step; without them every icon is emptied.
  const bool hasIcons = gui->GetControlImageName(0, &iconImage, &f0, "Emoticon") &&
                        gui->GetControlImageName(1, &unused, &f1, "Emoticon");
  for (int32_t i = 0; i < ShowUsersListPane::kIcons; ++i) {
    if (hasIcons)
      GUI::LoadGuiFrame(iconImage.c_str(), int64_t{f0} + int64_t{i} * (f1 - f0), &ShowUsersListPane::icons[i]);
    else
      ShowUsersListPane::icons[i] = PixMap{};
  }

  SetDefaultControl(kCloseControl);
  SetCancelControl(kCloseControl);
  // After a fatal error the window is neither attached nor recorded.
  if (GetFatalError() != 0) return;
  // Attached at slide step 1, which is a third of the full frame.
  Attach(slide_.FrameAt(1), nullptr, root);
  RegisterInput(nullptr, root);
  SetDragRect(full);
  game_screen::Record(this);
}

void ShowUsersPane::Open() {
  slide_.SlideIn();
  Show();
  // Opening always starts the list at the top.
  RefreshList(false);
}

void ShowUsersPane::Close() {
  slide_.SlideOut();
  // The lists are emptied, so every count reads 0 until the next 0x36 packet arrives.
  ClearLists();
}

void ShowUsersPane::ClearLists() {
  for (auto& list : lists_) list.clear();
}

void ShowUsersPane::Place(const ShowUserRecord& r) {
  // Slot kCategories holds every record, and category 0 also holds every record.
  lists_[kCategories].push_back(r);
  lists_[0].push_back(r);
  if (r.group) lists_[1].push_back(r);
  // Class 0 goes with class 6 into category 7, class 7 with the marked
  // users into category 8.
  lists_[r.userClass == 0 ? 7 : r.userClass + 1].push_back(r);
  // Marked users join category 8 only while the player's flag is set.
  if (r.marked && markedFlag_) lists_[8].push_back(r);
}

bool ShowUsersPane::ReadUserCounts(const uint8_t* payload, uint32_t length) {
  UserCountsPacket packet;
  if (!UserCountsPacket::Read(payload, length, &packet)) return false;
  // The lists are cleared only after the payload has been read successfully, so a rejected payload
  // keeps the old lists.
  ClearLists();
  total_ = packet.total;
  // The player's own flag decides whether the marked users are listed; the
  // last copy stands while there is no player.
  if (const UserPane* player = UserPane::GetInstance()) markedFlag_ = player->GetStatusKind() != 0 ? 1 : 0;
  for (const ShowUserRecord& r : packet.records) Place(r);
  // Refilled once for the whole packet.
  if (IsShown()) RefreshList(true);
  Invalidate(nullptr);
  return true;
}

void ShowUsersPane::RefreshList(bool keepPosition) {
  ShowUsersListPane* list = list_;
  if (!list) return;
  // The scroll position is saved before the items are removed, because removing them would lose
  // it.
  const int32_t remembered = list->GetScrollPosition(ScrollablePane::kVertical);
  list->RemoveItems(0, list->GetItemCount());
  int32_t own = -1;
  const std::vector<ShowUserRecord>& records = lists_[selected_];
  for (size_t i = 0; i < records.size(); ++i) {
    const ShowUserRecord& r = records[i];
    ShowUsersListPane::Row row;
    row.icon = r.icon;
    row.colour = r.colour;
    if (r.name[0] && panel_hooks::IsFriend(r.name)) row.colour = kFriendColour;
    // The family colour is applied after the friend colour, so it wins for a name that is both.
    if (r.name[0] && panel_hooks::IsFamily(r.name)) row.colour = kFamilyColour;
    std::memcpy(row.label, r.label, sizeof row.label);
    std::memcpy(row.name, r.name, sizeof row.name);
    // Only the first row with the player's name counts as the player's.
    if (own < 0 && ShowUsersIsPlayer(r.name)) own = static_cast<int32_t>(i);
    list->AppendItem(&row);
  }
  const int32_t range = list->GetScrollRange(ScrollablePane::kVertical);
  // A kept position is clamped to the new range, because the list may have become shorter.
  const int32_t target = keepPosition ? std::min(remembered, range) : 0;
  const int32_t now = list->GetContentPosition(ScrollablePane::kVertical);
  if (now != target) list->ScrollTo(ScrollablePane::kVertical, now, target);
  const int32_t count = list->GetItemCount();
  // The list scrolls to the row 10 below the player's own row, or to row 10 when the player is not
  // listed, never past the last row: own row 5 with 12 rows scrolls to row 11.
  if (count > 0) list->ScrollToItem(std::min((own < 0 ? 0 : own) + kRowsBelowOwn, count - 1));
  Invalidate(nullptr);
}

void ShowUsersPane::SelectCategory(int32_t category) {
  // A category out of range is ignored, so selected_ always indexes the nine buttons.
  if (category < 0 || category >= kCategories) return;
  selected_ = category;
  RefreshList(false);
  Invalidate(nullptr);
}

void ShowUsersPane::ReleaseRow() {
  if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->ClearPressedButton();
}

void ShowUsersPane::OnControlEvent(int32_t index, int32_t) {
  if (index == kCloseControl) {
    ReleaseRow();
    Close();
  } else if (index >= 1 && index <= kCategories) {
    SelectCategory(index - 1);
  }
}

bool ShowUsersPane::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown) {
    switch (event.keyCode) {
      case 'E':
      case 'e':
        Close();
        ReleaseRow();
        return true;
      case 'Q':
      case 'q':
      case 'R':
      case 'r':
      case 'W':
      case 'w':
        // Q, R and W close this window and are then passed on to the window button row, which acts
        // on them.
        Close();
        ReleaseRow();
        if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->OnKeyEvent(event);
        return true;
      case kKeyF7:
        // The bottom buttons still see F7.
        Close();
        ReleaseRow();
        return false;
      default:
        break;
    }
  }
  return DialogPane::OnKeyEvent(event);
}

bool ShowUsersPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // The slide's own timers are handled first.
  if (slide_.OnTimer(id, a)) return true;
  return DialogPane::OnTimer(id, a, b);
}

void ShowUsersPane::DrawNumber(int32_t value, const Rect& r) {
  char text[16];
  const int n = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  // The number is right-aligned in 6-pixel cells, so 123 starts 18 pixels left of the rectangle's
  // right edge.
  MovePenTo(r.right - kCellWidth * n, r.bottom);
  DrawText(text, n, 0, 0);
}

void ShowUsersPane::Draw() {
  DialogPane::Draw();
  SetForeColorIndex(kNumberColour);
  const PixMap& highlight = highlights_[selected_];
  // The selected category's button is drawn highlighted, at the highlight's own size.
  if (highlight.pBaseAddr) {
    const Rect& at = buttonRects_[selected_];
    const Rect to{at.top, at.left, at.top + highlight.bounds.Height(), at.left + highlight.bounds.Width()};
    DrawPixMap(&highlight, &highlight.bounds, &to, 1, 0);
  }
  // The colour is set again after the picture has been drawn.
  SetForeColorIndex(kNumberColour);
  DrawNumber(total_, totalRect_);
  // Only categories 0 to 8 get counts; the total comes from the server, not from the records.
  for (int32_t i = 0; i < kCategories; ++i) DrawNumber(static_cast<int32_t>(lists_[i].size()), countRects_[i]);
}
