// The article list's rows: merging, marking, paging and drawing.
#include "bulletin/ArticleListPane.h"

#include <cstdio>
#include <cstring>

#include "bulletin/BulletinListDialog.h"
#include "bulletin/BulletinProtocol.h"
#include "core/Event.h"
#include "core/EventMan.h"
#include "panes/ScreenPane.h"

const ClassInfo BulletinRowsPane::classInfo(nullptr, &ListPane::classInfo);
const ClassInfo ArticleListPane::classInfo(nullptr, &BulletinRowsPane::classInfo);

// Each item is one ArticleRow, 518 bytes.
BulletinRowsPane::BulletinRowsPane(int32_t growth, int16_t rowWidth, int16_t rowHeight, int16_t firstCount)
    : ListPane(sizeof(ArticleRow), growth, rowWidth, rowHeight, 0, 1, 1), firstCount_(firstCount) {}

BulletinListDialog* BulletinRowsPane::ListDialog() const {
  Pane* host = GetParent();
  // The rows sit in a scroller whose parent is the dialog, so the dialog is the grandparent; it is
  // null for any other host.
  return dynamic_cast<BulletinListDialog*>(host ? host->GetParent() : nullptr);
}

bool BulletinRowsPane::OnMouseEvent(Event& event) {
  const bool taken = ListPane::OnMouseEvent(event);
  // An older page is asked for only when the event was taken and the vertical scroll stands at its
  // full range, that is, at the bottom.
  if (taken && GetScrollPosition(kVertical) == GetScrollRange(kVertical))
    if (BulletinListDialog* dialog = ListDialog()) dialog->RequestOlder();
  return taken;
}

void BulletinRowsPane::OnItemDoubleClick() {
  if (BulletinListDialog* dialog = ListDialog()) dialog->ViewSelected();
}

// A linear scan that returns the first row with that number.
int32_t BulletinRowsPane::IndexOfNumber(int16_t number) const {
  const int32_t n = GetItemCount();
  for (int32_t i = 0; i < n; ++i)
    if (Row(i)->number == number) return i;
  return -1;
}

void BulletinRowsPane::RemoveNumber(int16_t number) {
  const int32_t index = IndexOfNumber(number);
  if (index >= 0) RemoveItems(index, 1);
}

ArticleListPane::ArticleListPane(int16_t rowWidth, int16_t firstCount, int16_t board, bool privileged)
    : BulletinRowsPane(kGrowth, rowWidth, kRowHeight, firstCount),
      marks_(privileged ? std::make_unique<MarkedRows>() : nullptr),
      board_(board) {}

ArticleListPane::~ArticleListPane() = default;

bool ArticleListPane::OnKeyEvent(Event& event) {
  const bool listTook = ListPane::OnKeyEvent(event);
  ScreenPane* screen = ScreenPane::GetInstance();
  // The screen gets the key even when the list already took it.
  const bool screenTook = screen && screen->OnKeyEvent(event);
  const bool taken = listTook || screenTook;
  // Asks for older rows while fewer than the first page's count are shown, or after moving past
  // the last row.
  if (taken && (GetItemCount() < FirstCount() || MovedPastEnd()))
    if (BulletinListDialog* dialog = ListDialog()) dialog->RequestOlder();
  return taken;
}

void ArticleListPane::InvalidateRow(int32_t index) {
  // An index out of range, such as -1 from IndexOfNumber, draws nothing.
  if (!Row(index)) return;
  Rect r;
  GetRowRect(index, &r);
  Invalidate(&r);
}

void ArticleListPane::SetMark(int32_t index, bool unmark) {
  const ArticleRow* row = Row(index);
  if (!row || !marks_) return;
  if (unmark)
    marks_->Remove(row->number);
  else
    marks_->Add(row->number);
  InvalidateRow(index);
}

void ArticleListPane::SetSelection(int32_t index) {
  // Captured before the base moves the selection, because the Shift range starts here.
  const int32_t previous = Selection();
  ListPane::SetSelection(index);
  if (!marks_) return;
  EventMan* events = EventMan::GetInstance();
  const uint8_t modifiers = events ? events->GetModifiers() : 0;
  // A plain click clears every mark, after redrawing the marked rows.
  if (!(modifiers & (kModAlt | kModCtrl | kModShift))) {
    for (int16_t number : marks_->Entries()) InvalidateRow(IndexOfNumber(number));
    marks_->Clear();
  }
  const bool unmark = (modifiers & kModAlt) != 0;
  // For example, with previous 2 and index 5, rows 2, 3 and 4 are marked here and row 5 on the
  // line below; with Alt held they are unmarked instead.
  if ((modifiers & kModShift) && Row(previous) && Row(index) && previous != index) {
    const int32_t step = previous < index ? 1 : -1;
    for (int32_t r = previous; r != index; r += step) SetMark(r, unmark);
  }
  SetMark(index, unmark);
}

void ArticleListPane::DrawItem(int32_t index, void* item, const Rect& rect) {
  int16_t number = 0;
  // Copied byte by byte because the item may be unaligned.
  std::memcpy(&number, item, sizeof number);
  // A privileged player sees marked rows emphasised; any other player sees the selected row
  // emphasised.
  DrawRowText(*this, item, rect, marks_ ? marks_->Contains(number) : index == Selection());
}

void ArticleListPane::DrawRowText(Canvas& canvas, const void* item, const Rect& rect, bool emphasised) {
  ArticleRow row;
  // A local copy lets the terminators be forced without writing into the list's storage.
  std::memcpy(&row, item, sizeof row);
  row.author[sizeof row.author - 1] = 0;
  row.title[sizeof row.title - 1] = 0;
  // Emphasis takes precedence over the server's highlight flag, which takes precedence over the
  // plain pen.
  canvas.SetForeColorIndex(emphasised ? kEmphasisPen : row.highlight != 0 ? kHighlightPen : kPen);
  canvas.SetBackColorIndex(kBackColour);
  // For example, a row from top 0 to bottom 18 gets its baseline at 9 + 6 = 15.
  const int32_t baseline = (rect.top + rect.bottom) / 2 + kBaselineDrop;
  char text[16];
  int n = std::snprintf(text, sizeof text, "%5d", static_cast<int>(row.number));
  canvas.MovePenTo(rect.left, baseline);
  canvas.DrawText(text, n, 0, 0);
  Canvas::EllipsizeText(row.author, kAuthorWidth);
  canvas.MovePenTo(rect.left + kAuthorX, baseline);
  canvas.DrawText(row.author, static_cast<int32_t>(std::strlen(row.author)), 0, 0);
  n = std::snprintf(text, sizeof text, "%2d/%2d", static_cast<int>(row.month), static_cast<int>(row.day));
  canvas.MovePenTo(rect.left + kDateX, baseline);
  canvas.DrawText(text, n, 0, 0);
  Canvas::EllipsizeText(row.title, kTitleWidth);
  canvas.MovePenTo(rect.left + kTitleX, baseline);
  canvas.DrawText(row.title, static_cast<int32_t>(std::strlen(row.title)), 0, 0);
}

ArticleRow ArticleListPane::MakeRow(const bulletin::ListEntry& entry) {
  // Zeroed first, so strncpy's truncation of a longer name or title still leaves the copy
  // terminated.
  ArticleRow row{};
  row.number = entry.number;
  row.highlight = entry.highlight;
  row.month = entry.month;
  row.day = entry.day;
  std::strncpy(row.author, entry.name.c_str(), sizeof row.author - 1);
  std::strncpy(row.title, entry.title.c_str(), sizeof row.title - 1);
  return row;
}

void ArticleListPane::MergeEntry(const bulletin::ListEntry& entry) {
  const ArticleRow row = MakeRow(entry);
  const int32_t n = GetItemCount();
  // Rows are kept in descending number order. With rows 9, 7, 4: entry 7 replaces index 1, entry 8
  // inserts at index 1, and entry 2 appends.
  for (int32_t i = 0; i < n; ++i) {
    const int16_t shown = Row(i)->number;
    if (shown == entry.number) {
      const int32_t selected = Selection();
      // Removing and reinserting can move the selection, so it is put back on the same index.
      RemoveItems(i, 1);
      InsertItem(i, &row);
      // The base's selection, not this list's: a merge marks nothing.
      if (Selection() != selected) ListPane::SetSelection(selected);
      return;
    }
    if (shown < entry.number) {
      InsertItem(i, &row);
      return;
    }
  }
  AppendItem(&row);
}
