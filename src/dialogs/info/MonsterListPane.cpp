// The monster book's list: row geometry, filling and drawing.
#include "dialogs/info/MonsterListPane.h"

#include <algorithm>
#include <cstring>

#include "core/General2.h"
#include "display/MpfImage.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"

const ClassInfo MonsterListPane::classInfo(nullptr, &ListPane::classInfo);

MonsterListPane::MonsterListPane(int16_t width, int16_t rowHeight)
    : ListPane(sizeof(MonsterRow), kGrowth, width, rowHeight, 0, 1, 1) {
  GUI* gui = GUI::GetInstance();
  if (!gui || !gui->LoadLayout(layout_file::kInfoDi)) return;
  Rect content, r;
  gui->GetControlRect(&content, "CONTENT");
  struct Column {
    const char* name;
    int32_t* x;
    int32_t* width;
  };
  const Column columns[] = {{"CNAME", &nameX_, &nameWidth_},
                            {"CPIC", &picX_, &picWidth_},
                            {"CDESC", &descX_, &descWidth_},
                            {"CLEV", &levelX_, &levelWidth_}};
  for (const Column& c : columns) {
    gui->GetControlRect(&r, c.name);
    *c.x = r.left - content.left;
    *c.width = r.Width();
  }
  picCentre_ = picX_ + picWidth_ / 2;
  // A description column narrower than one character still takes one per
  // line, so that no row height divides by zero.
  charsPerLine_ = std::max(descWidth_ / kCharWidth, 1);
  // The separator picture is frame 0 of the LINE control.
  gui->GetControlRect(&r, "LINE");
  gui->LoadControlImage(0, &separator_, nullptr);
}

PixMap MonsterListPane::Picture(uint16_t sprite) {
  PixMap frame;
  MonsterImageLib::GetFrame(sprite, 0, 1, 0, &frame);
  // A sprite without pixels gives an empty picture, so its height counts as 0 when rows are sized.
  return frame.pBaseAddr ? frame : PixMap{};
}

int32_t MonsterListPane::TextHeight(const MonsterRecord& record) const {
  // The line count is one per full charsPerLine_ characters, plus one: 95 characters at 30 a line
  // give 3 + 1 = 4 lines, capped at kMaxContentHeight.
  const int64_t lines = static_cast<int64_t>(record.description.size()) / charsPerLine_;
  return static_cast<int32_t>(std::min<int64_t>(lines * kLineHeight + kLineHeight, kMaxContentHeight));
}

std::string MonsterListPane::LevelText(const MonsterRecord& record) {
  // Levels 12 to 15 give "12~15"; with both levels at 20 the text is just "20".
  std::string text = std::to_string(record.minLevel);
  if (record.minLevel != record.maxLevel) {
    text += '~';
    text += std::to_string(record.maxLevel);
  }
  return text;
}

const MonsterRecord* MonsterListPane::RecordOf(const MonsterRow& row) const {
  // Returns null when the list has no records or the stored index falls outside them.
  if (!records_ || row.record < 0 || static_cast<size_t>(row.record) >= records_->size()) return nullptr;
  return &(*records_)[static_cast<size_t>(row.record)];
}

void MonsterListPane::SetMonsters(const std::vector<MonsterRecord>* records) {
  // Scrolls back to the top before the old rows are removed, so the new group starts at its first
  // row.
  ScrollTo(kVertical, GetScrollPosition(kVertical), 0);
  SetScrollBarPosition(0, kVertical);
  RemoveItems(0, GetItemCount());
  records_ = records;
  int64_t y = 0;
  int32_t count = 0;
  if (records) {
    for (size_t i = 0; i < records->size(); ++i) {
      const MonsterRecord& record = (*records)[i];
      const int32_t picture = Picture(record.sprite).bounds.Height();
      const int64_t height = std::max(picture, TextHeight(record)) + int64_t{kRowPadding};
      // The rows that would pass the limit are left out.
      if (y + height > kMaxContentHeight) break;
      // A row's top is the sum of the heights before it, so tops strictly increase; DrawContent's
      // search depends on that.
      const MonsterRow row{static_cast<int32_t>(i), static_cast<int32_t>(y), static_cast<int32_t>(height)};
      AppendItem(&row);
      if (GetItemCount() != ++count) break;  // no memory for more
      y += height;
    }
  }
  if (count > 0) {
    // The uniform row height becomes the mean height plus one, so three rows totalling 150 give
    // 51. An empty or null group keeps the old value.
    SetRowHeight(static_cast<int32_t>(y / count + 1));
    OnScrollBarsChanged();
  }
  UpdateScrollBars();
  Invalidate(nullptr);
}

void MonsterListPane::ScrollBy(int32_t delta) {
  const int32_t old = GetScrollPosition(kVertical);
  // Clamping to 0 and the scroll range stops the arrow keys at either end.
  const int32_t next = std::clamp(old + delta, 0, GetScrollRange(kVertical));
  if (next == old) return;
  ScrollTo(kVertical, old, next);
  SetScrollBarPosition(next, kVertical);
}

void MonsterListPane::GetRowRect(int32_t index, Rect* out) {
  const MonsterRow* row = Row(index);
  if (!row) {
    *out = Rect{};
    return;
  }
  const int32_t top = content_.top + row->top;
  *out = Rect{top, content_.left, top + row->height, content_.left + GetRowSize().h};
}

void MonsterListPane::DrawContent() {
  EraseRect(&view_);
  const int32_t n = GetItemCount();
  Rect area;
  // Only the part of the view that needs redrawing is drawn; an empty list stays erased.
  if (n == 0 || !IntersectRect(view_, ValidArea().GetRect(), &area)) return;
  // The first row whose bottom lies below the area's top: tops increase.
  int32_t low = 0, high = n;
  while (low < high) {
    const int32_t mid = low + (high - low) / 2;
    const MonsterRow* row = Row(mid);
    // With tops 0, 60, 130, heights 60, 70, 50 and an area top 100 below the content top, row 0
    // ends at 60 and row 1 at 130, so drawing starts at row 1.
    if (content_.top + row->top + row->height <= area.top) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  for (int32_t i = low; i < n; ++i) {
    Rect cell;
    GetRowRect(i, &cell);
    if (cell.top >= area.bottom) break;
    DrawItem(i, GetItem(i), cell);
  }
}

void MonsterListPane::DrawItem(int32_t, void* item, const Rect& rect) {
  MonsterRow row;
  // The row is read out of the list's raw item bytes.
  std::memcpy(&row, item, sizeof row);
  const MonsterRecord* record = RecordOf(row);
  if (!record) return;
  const int32_t h = rect.bottom - rect.top;
  const int32_t inner = h - kRowPadding;
  // For a row 60 high and a padding of 10, the name and level sit at top + 35. The picture and the
  // description are centred in the 50 above the padding.
  const int32_t textY = rect.top + (h + kRowPadding) / 2;
  SetForeColorIndex(kTextPen);

  const int32_t nameLength = static_cast<int32_t>(std::min<size_t>(record->name.size(), 0x7FFF));
  // A name wider than its column starts left of it, because the centring offset turns negative.
  MovePenTo(rect.left + nameX_ + (nameWidth_ - kCharWidth * nameLength) / 2, textY);
  DrawText(record->name.data(), nameLength, 0, 0);

  int32_t pictureRight = 0;
  const PixMap picture = Picture(record->sprite);
  if (picture.pBaseAddr) {
    const Rect& b = picture.bounds;
    // The picture is placed so that its hot spot falls on the centre of the picture column.
    const int32_t left = picCentre_ + b.left - picture.hotSpotH;
    const int32_t top = rect.top + (inner - b.Height()) / 2;
    const Rect to{top, rect.left + left, top + b.Height(), rect.left + left + b.Width()};
    DrawPixMap(&picture, &b, &to, 1, 0);
    pictureRight = left + b.Width();
  }

  const int32_t textHeight = TextHeight(*record);
  Rect box;
  // When the picture reaches past the start of the description column, the description begins
  // after the picture instead.
  box.left = rect.left + std::max(pictureRight, descX_);
  box.right = rect.left + descX_ + descWidth_;
  box.top = rect.top + (inner - textHeight) / 2;
  box.bottom = box.top + textHeight;
  const size_t descLength = std::min<size_t>(record->description.size(), INT32_MAX);
  DrawTextBox(record->description.data(), static_cast<int32_t>(descLength), box);

  const std::string level = LevelText(*record);
  const int32_t levelLength = static_cast<int32_t>(level.size());
  MovePenTo(rect.left + levelX_ + (levelWidth_ - kCharWidth * levelLength) / 2, textY);
  DrawText(level.data(), levelLength, 0, 0);

  if (separator_.pBaseAddr) {
    const Rect& b = separator_.bounds;
    // The separator is drawn 5 pixels above the row's bottom, from the row's left edge.
    const Rect to{rect.bottom - 5, rect.left, rect.bottom - 5 + b.Height(), rect.left + b.Width()};
    DrawPixMap(&separator_, &b, &to, 1, 0);
  }
}
