// The event page's list: building the rows and drawing them.
#include "dialogs/info/EventListPane.h"

#include <algorithm>
#include <cstring>

#include "core/General.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"

// Class record for the runtime type lookup, with ListPane as the parent.
const ClassInfo EventListPane::classInfo(nullptr, &ListPane::classInfo);

namespace {

// Copies text into a row field and cuts it after 78 bytes, never inside a
// double-byte character.
void EventRowText(const std::string& text, char (&out)[EventRow::kTextBytes]) {
  // At most 79 bytes are copied, so the terminator at out[n] stays inside the 80-byte field.
  // TruncateText then brings the text down to kMaxText. For example, a 100-byte text copies 79
  // bytes and ends at byte 79 before it is cut to 78.
  const size_t n = std::min(text.size(), static_cast<size_t>(EventRow::kTextBytes - 1));
  std::memcpy(out, text.data(), n);
  out[n] = 0;
  TruncateText(out, EventRow::kMaxText);
}

// Makes a layout rectangle relative to origin's top-left corner. For example, an icon at top 110,
// left 40 over a base at top 100, left 30 becomes top 10, left 10, with the same size.
Rect EventRelativeTo(const Rect& r, const Rect& origin) {
  return Rect{r.top - origin.top, r.left - origin.left, r.bottom - origin.top, r.right - origin.left};
}

// Shifts a rectangle v pixels down and h pixels right; DrawItem uses it to move row-relative
// rectangles onto the row being drawn.
Rect EventMoved(const Rect& r, int32_t v, int32_t h) { return Rect{r.top + v, r.left + h, r.bottom + v, r.right + h}; }

}  // namespace

// The row starts zeroed, so a title or line with no text stays an empty string. Only the first
// four of EventLines' lines are kept, and fewer leave the rest empty. The state is stored raw and
// is only range-checked when drawn.
EventRow MakeEventRow(const EventConstraint& record, EventState state) {
  EventRow row{};
  EventRowText(record.title, row.title);
  const std::vector<std::string>& lines = EventLines(record, state);
  for (size_t i = 0; i < lines.size() && i < EventRow::kLines; ++i) EventRowText(lines[i], row.lines[i]);
  row.state = static_cast<uint32_t>(state);
  return row;
}

// Every list item is a fixed-size EventRow copy. Without the GUI or the layout, the constructor
// returns with no pictures loaded and the rectangles left as they were.
EventListPane::EventListPane(int16_t width, int16_t height)
    : ListPane(sizeof(EventRow), kGrowth, width, height, 0, 1, 1) {
  GUI* gui = GUI::GetInstance();
  if (!gui || !gui->LoadLayout(layout_file::kInfoEvent)) return;
  Rect base;
  // The icon, title and description rectangles are all stored relative to "EventBase", so DrawItem
  // can place them by adding each row's top-left corner.
  gui->GetControlRect(&base, "EventBase");
  gui->LoadControlImage(0, &rowBackground_, nullptr);
  Rect r;
  gui->GetControlRect(&r, "EventIcon");
  iconRect_ = EventRelativeTo(r, base);
  // The state icons are indexed by the state value that DrawItem checks against kStates.
  for (int32_t i = 0; i < kStates; ++i) gui->LoadControlImage(i, &stateIcons_[i], nullptr);
  gui->GetControlRect(&r, "EventTitle");
  titleRect_ = EventRelativeTo(r, base);
  gui->GetControlRect(&r, "EventDesc");
  descRect_ = EventRelativeTo(r, base);
}

// The row holds copies of the texts, so the list keeps nothing that points into the record.
void EventListPane::AddEvent(const EventConstraint& record, EventState state) {
  const EventRow row = MakeEventRow(record, state);
  AppendItem(&row);
}

void EventListPane::DrawItem(int32_t, void* item, const Rect& rect) {
  EventRow row;
  // The item is copied into a local row, so its fields can be terminated below without touching
  // the stored item.
  std::memcpy(&row, item, sizeof row);
  // Every part of the row is placed from the row rectangle's top-left corner.
  const int32_t v = rect.top, h = rect.left;
  if (rowBackground_.pBaseAddr) {
    const Rect to = EventMoved(rowBackground_.bounds, v, h);
    DrawPixMap(&rowBackground_, &rowBackground_.bounds, &to, 0, 0);
  }
  // A state from outside the three draws no icon rather than reading past them.
  if (row.state < kStates && stateIcons_[row.state].pBaseAddr) {
    const PixMap& icon = stateIcons_[row.state];
    const Rect to = EventMoved(icon.bounds, v + iconRect_.top, h + iconRect_.left);
    DrawPixMap(&icon, &icon.bounds, &to, 0, 0);
  }
  // Forcing a terminator at the last byte keeps strlen inside the field even if a stored row lacks
  // one.
  row.title[EventRow::kTextBytes - 1] = 0;
  // The title's baseline sits at the bottom of the title rectangle.
  MovePenTo(h + titleRect_.left, v + titleRect_.bottom);
  SetForeColorIndex(kTextPen);
  DrawText(row.title, static_cast<int32_t>(std::strlen(row.title)), 0, 0);
  for (int32_t i = 0; i < EventRow::kLines; ++i) {
    char* line = row.lines[i];
    line[EventRow::kTextBytes - 1] = 0;
    const int32_t length = static_cast<int32_t>(std::strlen(line));
    if (length == 0) continue;
    MovePenTo(h + descRect_.left, v + descRect_.top + kLineStep * (i + 1));
    DrawText(line, length, 0, 0);
  }
}
