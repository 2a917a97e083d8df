// The online users list: its packet, its rows and its dialog.
#include "panels/UsersList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Event.h"
#include "core/General.h"
#include "core/Preference.h"
#include "packet/Packet.h"
#include "panels/PanelSupport.h"
#include "panels/WindowButtonsPane.h"
#include "panes/ButtonControlPane.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"

const ClassInfo UsersListPane::classInfo(nullptr, &ListPane::classInfo);
const ClassInfo UsersListDialogPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// A missing preference store or index reads as 0.
int32_t UsersListPreference(int32_t index) {
  const int32_t* value = g_preference ? g_preference->GetValue(index) : nullptr;
  return value ? *value : 0;
}

void AddUsersListPreference(int32_t index, int32_t by) {
  // The stored value moves by the given amount; nothing happens without a preference store.
  if (int32_t* entry = g_preference ? g_preference->GetValue(index) : nullptr) *entry += by;
}

}  // namespace

// ---------------------------------------------------------------- the packet

std::string UsersListColumns::Cell(const std::string& name) {
  // The name is cut to kCellBytes and centred. In a 12-byte cell, "Ann" gets (12 − 3) / 2 = 4
  // spaces before it and 5 after.
  std::string cut = panels::CutText(name.c_str(), kCellBytes);
  const size_t before = (kCellBytes - cut.size()) / 2;
  std::string cell(before, ' ');
  cell += cut;
  cell.resize(kCellBytes, ' ');
  return cell;
}

UsersListColumns UsersListColumns::Read(const uint8_t* buffer, uint32_t length) {
  UsersListColumns out;
  pck_reader in(buffer, length);
  in.ReadBlock8();  // the heading, not shown
  out.total = in.ReadU16();
  // A packet cut before the total reads as total 0, so the loop reads no group.
  if (in.Overrun()) out.total = 0;
  uint16_t sum = 0;
  // Groups are read until their declared counts reach the total, kMaxColumns groups are held, or
  // the data ends.
  while (!in.Overrun() && static_cast<int16_t>(sum) < static_cast<int16_t>(out.total) &&
         static_cast<int32_t>(out.columns.size()) < kMaxColumns && in.Remaining() > 0) {
    in.ReadBlock8();  // the group's name, not shown
    const uint16_t k = in.ReadU16();
    // A group of no names would never reach the total.
    if (in.Overrun() || k == 0) break;
    std::vector<std::string> column;
    for (uint32_t i = 0; i < k; ++i) {
      const pck_block name = in.ReadBlock8();
      // A name cut short ends the group, keeping the names read before it.
      if (in.Overrun()) break;
      // A name stops at its first zero byte.
      const auto* end = std::find(name.data, name.data + name.length, uint8_t{0});
      column.push_back(Cell(std::string(reinterpret_cast<const char*>(name.data), static_cast<size_t>(end - name.data))));
    }
    out.longest = std::max(out.longest, static_cast<int32_t>(column.size()));
    out.columns.push_back(std::move(column));
    // sum adds the group's declared count even when fewer names were read.
    sum = static_cast<uint16_t>(sum + k);
  }
  // Shorter columns are padded with blank cells to the tallest column, so every row has one cell
  // from each column.
  for (auto& column : out.columns) column.resize(static_cast<size_t>(out.longest), std::string(kCellBytes, ' '));
  return out;
}

std::string UsersListColumns::RowText(int32_t row) const {
  std::string text;
  for (const auto& column : columns)
    if (row >= 0 && row < static_cast<int32_t>(column.size())) text += column[static_cast<size_t>(row)];
  return text;
}

// ---------------------------------------------------------------- the rows

UsersListPane::UsersListPane()
    : ListPane(static_cast<int32_t>(sizeof(Row)), kGrowth, kRowWidth, kRowHeight, 0, 1, 1) {}

void UsersListPane::AddRow(const std::string& text) {
  Row row;
  // The text is cut so that the last byte of row.text is never written.
  std::memcpy(row.text, text.data(), std::min(text.size(), sizeof row.text - 1));
  AppendItem(&row);
}

void UsersListPane::DrawItem(int32_t, void* item, const Rect& cell) {
  if (!item) return;
  const auto* row = static_cast<const Row*>(item);
  // Only rows of kTextKind are drawn.
  if (row->kind != kTextKind) return;
  SetBackColorIndex(kBackColour);
  int32_t red = 0, green = 0, blue = 0;
  // A leading rank digit chooses the colour and is not drawn; other rows use kTextColour.
  if (GetIndexColor(GetDigitPrefix(row->text), &red, &green, &blue))
    SetForeColorRGB(static_cast<uint8_t>(red), static_cast<uint8_t>(green), static_cast<uint8_t>(blue));
  else
    SetForeColorIndex(kTextColour);
  const char* text = SkipDigitPrefix(row->text);
  // The pen starts at the cell's left edge, kBaselineBelowMiddle below the cell's vertical middle.
  MovePenTo(cell.left, (cell.top + cell.bottom) / 2 + kBaselineBelowMiddle);
  DrawText(text, static_cast<int32_t>(std::strlen(text)), 0, 0);
}

// ---------------------------------------------------------------- the dialog

UsersListDialogPane::UsersListDialogPane(const uint8_t* buffer, uint32_t length) : DialogPane("", 1, 1) {
  columns_ = UsersListColumns::Read(buffer, length);
  BuildControls();
  // A failed build leaves the dialog unattached and unregistered; Close checks the tree flags for
  // this case.
  if (GetFatalError() != 0) return;
  Pane* parent = panels::FloatingParent();
  Attach(FrameFor(UsersListPreference(kXPreference), UsersListPreference(kYPreference)), nullptr, parent);
  RegisterInput(nullptr, parent);
}

UsersListDialogPane::~UsersListDialogPane() {
  if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->ClearPressedButton();
}

Rect UsersListDialogPane::FrameFor(int32_t x, int32_t y) {
  // A place dragged or written off the screen comes back so that the whole
  // dialog shows.
  x = std::clamp(x, -kLeft, kScreenWidth - kRight);
  y = std::clamp(y, -kTop, kScreenHeight - kBottom);
  return Rect{y + kTop, x + kLeft, y + kBottom, x + kRight};
}

void UsersListDialogPane::BuildControls() {
  SetBackgroundImage(kBackground);
  list_ = new UsersListPane;
  FillControls();
  char total[16];
  // The total is right-aligned in eight characters, so 42 shows as six spaces followed by 42.
  std::snprintf(total, sizeof total, "%8d", static_cast<int>(columns_.total));
  // Each control is added only while no fatal error is recorded; after one, the remaining controls
  // are skipped.
  if (GetFatalError() == 0)
    AddControl(new StaticTextControlPane(total, kTextStyle, kTextColour, kTextBack, &kTotalRect, 0, 0, -1));
  if (GetFatalError() == 0) AddControl(new ScrollableControlPane(&kListRect, list_));
  if (GetFatalError() == 0)
    AddControl(new ImageButtonControlPane(kCloseButton, &kCloseRect, nullptr, nullptr, nullptr));
  const Rect title{kTitleTop, kTitleLeft, kTitleBottom,
                   kTitleLeft + kTitleCharWidth * static_cast<int32_t>(std::strlen(kTitle))};
  if (GetFatalError() == 0)
    AddControl(new StaticTextControlPane(kTitle, kTextStyle, kTextColour, kTextBack, &title, 0, kTitleAlign, -1));
  if (GetFatalError() != 0) return;
  SetFocusControl(kListControl);
  SetDefaultControl(kCloseControl);
  SetCancelControl(kCloseControl);
}

void UsersListDialogPane::FillControls() {
  if (!list_) return;
  // All rows are removed before the refill, so a later packet replaces the rows instead of adding
  // to them.
  list_->RemoveItems(0, list_->GetItemCount());
  for (int32_t r = 0; r < columns_.longest; ++r) list_->AddRow(columns_.RowText(r));
}

void UsersListDialogPane::SetFromPacket(const uint8_t* buffer, uint32_t length) {
  columns_ = UsersListColumns::Read(buffer, length);
  FillControls();
  // The total is found by its control index and rewritten from the new packet.
  if (auto* total = dynamic_cast<StaticTextControlPane*>(GetControl(kTotalControl))) {
    char text[16];
    std::snprintf(text, sizeof text, "%8d", static_cast<int>(columns_.total));
    total->SetText(text);
  }
  Invalidate(nullptr);
}

void UsersListDialogPane::OnControlEvent(int32_t index, int32_t) {
  if (index == kCloseControl) Close();
}

bool UsersListDialogPane::OnMouseEvent(Event& event) {
  Rect before;
  GetFrame(&before);
  const bool handled = DialogPane::OnMouseEvent(event);
  Rect after;
  GetFrame(&after);
  // Wherever the drag took it, the next dialog opens there.
  AddUsersListPreference(kXPreference, after.left - before.left);
  AddUsersListPreference(kYPreference, after.top - before.top);
  return handled;
}

void UsersListDialogPane::Close() {
  if (closed_) return;
  closed_ = true;
  // Detach and UnregisterInput run only for steps that took place, which matters when the build
  // stopped early.
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
  panels::ThrowAway(this);
}
