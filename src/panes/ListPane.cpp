// The list pane: geometry in rows and cells, hit tests, selection by mouse
// and keys, and drawing through the subclasses' items.
#include "panes/ListPane.h"

#include <algorithm>

#include "core/Event.h"
#include "core/General2.h"
#include "core/EventMan.h"
#include "core/List.h"
#include "panes/ScrollPane.h"

const ClassInfo ListPane::classInfo(nullptr, &ScrollablePane::classInfo);

// Negative row sizes are stored as 0, and every method that divides by the row height or width
// returns early when it is 0. The items are kept in a List that each insert copies into.
ListPane::ListPane(int32_t itemSize, int32_t growthStep, int16_t rowWidth, int16_t rowHeight, uint8_t hasHorizontal,
                   uint8_t hasVertical, int8_t columns)
    : ScrollablePane(hasHorizontal, hasVertical),
      items_(new List(itemSize, growthStep)),
      rowHeight_(std::max<int32_t>(rowHeight, 0)),
      rowWidth_(std::max<int32_t>(rowWidth, 0)),
      // A list of no columns would divide by zero on every lookup.
      columns_(std::max<int8_t>(columns, 1)) {}

ListPane::~ListPane() { delete items_; }

int32_t ListPane::GetItemCount() const { return items_->GetCount(); }

// This is a ceiling division of the item count by the column count. For example, 7 items in 3
// columns give (7 - 1) / 3 + 1 = 3 rows, and 6 items give 2 rows.
int32_t ListPane::GetRowCount() const {
  const int32_t n = GetItemCount();
  return n > 0 ? (n - 1) / columns_ + 1 : 0;
}

void* ListPane::GetItem(int32_t index) const {
  return index >= 0 && index < GetItemCount() ? items_->ElementAt(index) : nullptr;
}

// The row is the index divided by the column count and the column is the remainder, offset from
// content_'s top-left corner, which moves as the list scrolls. For example, index 5 with 3 columns
// and 20×100 cells is at row 1, column 2: 20 pixels down and 200 pixels across. The index is not
// range-checked.
void ListPane::GetRowRect(int32_t index, Rect* out) {
  const int32_t top = (index / columns_) * rowHeight_ + content_.top;
  const int32_t left = (index % columns_) * rowWidth_ + content_.left;
  *out = Rect{top, left, top + rowHeight_, left + rowWidth_};
}

Point ListPane::GetContentSize() { return Point{GetRowCount() * rowHeight_, rowWidth_}; }

// The vertical range is the overflow of content over view, rounded up to whole rows. For example,
// 10 rows of 20 pixels in a 90-pixel view give (200 - 90 - 1) / 20 + 1 = 6 positions. The
// horizontal range does the same in 20-pixel steps. The result is clamped to the scroll pane's
// maximum.
int32_t ListPane::GetContentRange(uint8_t axis) {
  int32_t r = 0;
  if (axis == kVertical) {
    if (rowHeight_ == 0) return 0;
    r = (GetRowCount() * rowHeight_ - view_.Height() - 1) / rowHeight_ + 1;
  } else {
    r = (rowWidth_ - view_.Width() - 1) / kHorizontalStep + 1;
  }
  return std::clamp(r, 0, ScrollPane::kMaxRange);
}

int32_t ListPane::GetContentPosition(uint8_t axis) {
  if (axis == kVertical) {
    // The position counts the rows scrolled off the top, rounded up. Content 45 pixels above the
    // view with 20-pixel rows gives (45 - 1) / 20 + 1 = 3.
    if (rowHeight_ != 0 && content_.top < view_.top) return (view_.top - content_.top - 1) / rowHeight_ + 1;
    return 0;
  }
  return content_.left < view_.left ? (view_.left - content_.left - 1) / kHorizontalStep + 1 : 0;
}

int32_t ListPane::GetPageStep(uint8_t axis) {
  if (axis == kHorizontal) return 1;
  if (rowHeight_ == 0) return 0;
  // Positions count rows, so a page is the rows in view less one, and
  // never less than one row.
  return std::max(view_.Height() / rowHeight_ - 1, 1);
}

int32_t ListPane::StepsToPixels(uint8_t axis, int32_t steps) {
  return steps * (axis == kVertical ? rowHeight_ : kHorizontalStep);
}

// Moving from position 2 to position 5 with 20-pixel rows gives (2 - 5) × 20 = -60, so the content
// shifts 60 pixels up. The Point is {vertical, horizontal}.
Point ListPane::GetScrollDelta(uint8_t axis, int32_t oldPosition, int32_t newPosition) {
  if (axis == kVertical) return Point{(oldPosition - newPosition) * rowHeight_, 0};
  return Point{0, (oldPosition - newPosition) * kHorizontalStep};
}

// The content rectangle never ends short of the view, so a list shorter or narrower than its view
// still covers it.
void ListPane::OnScrollBarsChanged() {
  content_.bottom = std::max(content_.top + GetRowCount() * rowHeight_, view_.bottom);
  content_.right = std::max(content_.left + rowWidth_, view_.right);
}

// An index equal to the count appends; any other out-of-range index is ignored. The selection
// shifts by one so it keeps naming the same item. A failed insert is recorded and leaves the
// selection and the scroll bars as they were.
void ListPane::InsertItem(int32_t index, const void* item) {
  if (index < 0 || index > GetItemCount()) return;
  items_->Insert(index, 1, item);
  if (GetFatalError() != 0) {
    RecordFailure();
    return;
  }
  if (selection_ >= index) ++selection_;
  UpdateScrollBars();
  Invalidate(&view_);
}

// The count is trimmed to the end of the list: removing 5 items from index 8 of 10 removes 2. A
// selection inside the removed span becomes -1, and one after it moves down by the count.
void ListPane::RemoveItems(int32_t index, int32_t count) {
  const int32_t n = GetItemCount();
  if (index < 0 || index >= n || count <= 0) return;
  count = std::min(count, n - index);
  items_->Remove(index, count);
  if (selection_ >= index && selection_ < index + count) {
    selection_ = -1;
  } else if (selection_ >= index + count) {
    selection_ = std::clamp(selection_ - count, 0, GetItemCount() - 1);
  }
  UpdateScrollBars();
  Invalidate(&view_);
}

bool ListPane::InView(int32_t v, int32_t h) const {
  return v >= view_.top && v < view_.bottom && h >= view_.left && h < view_.right;
}

// The point is clamped into the content: above the top it hits row 0, below the bottom it hits the
// last row, and left of the content it hits column 0. With 20×100 cells and 3 columns, an offset
// of (45, 250) is row 2, column 2, index 8, which is -1 when there are only 8 items. The product
// is taken in 64 bits.
int32_t ListPane::ItemAtPoint(int32_t v, int32_t h) {
  const int32_t n = GetItemCount();
  if (n == 0 || rowHeight_ == 0 || rowWidth_ == 0) return -1;
  v = std::clamp(v, content_.top, std::max(content_.top, content_.bottom - 1));
  h = std::max(h, content_.left);
  // Cells are a regular grid: the cell under the point is computed, not
  // searched, so long lists hit-test in constant time.
  const int32_t row = (v - content_.top) / rowHeight_;
  const int32_t column = (h - content_.left) / rowWidth_;
  if (column >= columns_) return -1;
  const int64_t index = int64_t{row} * columns_ + column;
  return index < n ? static_cast<int32_t>(index) : -1;
}

// Only the visible part of the cell is repainted; a cell wholly outside the view repaints nothing.
void ListPane::InvalidateCell(int32_t index) {
  Rect cell;
  GetRowRect(index, &cell);
  Rect visible;
  if (IntersectRect(cell, view_, &visible)) Invalidate(&visible);
}

// Both the old and the new cell are invalidated, so the old highlight is erased and the new one
// drawn. -1 means no selection.
void ListPane::SetSelection(int32_t index) {
  if (index == selection_) return;
  if (selection_ != -1) InvalidateCell(selection_);
  if (index != -1) InvalidateCell(index);
  selection_ = index;
}

// This scrolls by the fewest whole rows that bring the cell into view. A cell 30 pixels above the
// view with 20-pixel rows scrolls up (30 - 1) / 20 + 1 = 2 rows.
void ListPane::ScrollToItem(int32_t index) {
  if (rowHeight_ == 0) return;
  Rect cell;
  GetRowRect(index, &cell);
  const int32_t p = GetScrollPosition(kVertical);
  if (cell.top < view_.top) {
    ScrollTo(kVertical, p, p - (view_.top - 1 - cell.top) / rowHeight_ - 1);
  } else if (view_.bottom < cell.bottom) {
    ScrollTo(kVertical, p, p + (cell.bottom - view_.bottom - 1) / rowHeight_ + 1);
  }
}

void ListPane::SelectPrevious() {
  const int32_t n = GetItemCount();
  // From a valid selection it moves up one, stopping at 0. With no valid selection it jumps to the
  // last item, or to -1 on an empty list.
  const int32_t next = selection_ >= 0 && selection_ < n ? std::max(selection_ - 1, 0) : n - 1;
  if (next >= 0) ScrollToItem(next);
  SetSelection(next);
}

// movedPastEnd_ is set only when Next is pressed on the last item, which stays selected. With no
// valid selection, the first item is chosen.
void ListPane::SelectNext() {
  movedPastEnd_ = 0;
  const int32_t n = GetItemCount();
  int32_t next;
  if (selection_ >= 0 && selection_ < n) {
    next = selection_ + 1;
    if (next >= n) {
      movedPastEnd_ = 1;
      next = n - 1;
    }
  } else {
    next = n > 0 ? 0 : -1;
  }
  if (next >= 0) ScrollToItem(next);
  SetSelection(next);
}

bool ListPane::OnContentMouseEvent(Event& event) {
  // The scrollable pane gives view-relative points; geometry is pane-local.
  const int32_t v = event.v + view_.top, h = event.h + view_.left;
  // Move events are not limited to the view. While a drag is tracked, a point past the view's edge
  // selects a hidden row, and ScrollToItem brings it in. StartMoveRepeat here is paired with
  // StopMoveRepeat on the button's release.
  switch (event.kind) {
    case kLeftDown: {
      if (tracking_ || !InView(v, h)) return false;
      const int32_t item = ItemAtPoint(v, h);
      if (item < 0) return false;
      SetSelection(item);
      tracking_ = 1;
      if (EventMan* m = EventMan::GetInstance()) m->StartMoveRepeat();
      return true;
    }
    case kMouseMove: {
      const int32_t item = ItemAtPoint(v, h);
      if (item >= 0) {
        if (tracking_) {
          SetSelection(item);
          ScrollToItem(item);
        } else {
          OnItemHover(item);
        }
      }
      return true;
    }
    case kLeftDoubleClick: {
      if (!InView(v, h)) return false;
      const int32_t item = ItemAtPoint(v, h);
      if (item < 0) return false;
      SetSelection(item);
      OnItemDoubleClick();
      return true;
    }
    case kLeftUp: {
      if (!tracking_) return false;
      if (InView(v, h)) {
        const int32_t item = ItemAtPoint(v, h);
        if (item >= 0) {
          SetSelection(item);
          ScrollToItem(item);
        }
      }
      tracking_ = 0;
      if (EventMan* m = EventMan::GetInstance()) m->StopMoveRepeat();
      return true;
    }
    default: return false;
  }
}

bool ListPane::OnContentKeyEvent(Event& event) {
  // The flag is cleared on every key event, so MovedPastEnd only reflects the latest key.
  movedPastEnd_ = 0;
  if (event.kind != kKeyDown) return false;
  switch (event.keyCode) {
    case 0x80:
    case 0x81: SelectPrevious(); return true;
    case 0x82:
    case 0x83: SelectNext(); return true;
    default: return false;
  }
}

void ListPane::DrawContent() {
  EraseRect(&view_);
  const int32_t n = GetItemCount();
  if (n == 0 || rowHeight_ == 0) return;
  // Only cells that overlap both the view and the area being repainted are
  // drawn: after a scroll that is the strip that came into view, and a long
  // list draws in time proportional to what is shown.
  Rect area;
  if (!IntersectRect(view_, ValidArea().GetRect(), &area)) return;
  // With the area starting 45 pixels below the content top and 20-pixel rows, drawing starts at
  // row 2, which is index 6 with 3 columns. Indices grow row by row, so the loop stops at the
  // first cell whose top is at or below the area's bottom.
  const int32_t firstRow = std::max(0, (area.top - content_.top) / rowHeight_);
  for (int64_t i = int64_t{firstRow} * columns_; i < n; ++i) {
    Rect cell;
    GetRowRect(static_cast<int32_t>(i), &cell);
    if (cell.top >= area.bottom) break;
    Rect overlap;
    if (IntersectRect(cell, area, &overlap)) DrawItem(static_cast<int32_t>(i), items_->ElementAt(static_cast<int32_t>(i)), cell);
  }
}
