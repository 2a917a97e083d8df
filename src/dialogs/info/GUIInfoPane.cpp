// The help page's interface guide: reading "llgui.txt", the "SGUIInfo"
// block grammar, choosing an area and drawing its description.
#include "dialogs/info/GUIInfoPane.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "core/Event.h"
#include "dialogs/info/InfoHint.h"
#include "dialogs/info/InfoRect.h"
#include "dialogs/info/InfoTableText.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"
#include "panes/MetaTable.h"
#include "panes/TextEditPane.h"

// Class record for the runtime type lookup, with Pane as the parent.
const ClassInfo GUIInfoPane::classInfo(nullptr, &Pane::classInfo);

namespace {

constexpr int32_t kGuideCopyMode = 1;
// Text is centred on the assumption that every byte is 6 pixels wide.
constexpr int32_t kGuideTextCell = 6;
constexpr int32_t kGuideLineHeight = 12;

// What a block has gathered.
enum GuideFlag : uint32_t { kStarted = 1, kHasName = 2, kHasArea = 4, kHasDescription = 8, kHasImage = 16 };

// Keywords are compared by their own length: a keyword that merely begins
// with one of them counts as it.
bool GuideIs(std::string_view keyword, std::string_view word) { return keyword.substr(0, word.size()) == word; }

// A decimal field; anything that is not a number counts as 0, and numbers
// are cut to what a coordinate may be.
int32_t GuideNumber(const char* field) {
  // A null field reads as empty, and so parses as 0.
  const std::string_view text(field ? field : "");
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  // std::from_chars takes no leading '+', so the spaces and one plus sign are skipped here first.
  if (at < text.size() && text[at] == '+') ++at;
  int64_t value = 0;
  // Parsing stops at the first non-digit, so "12px" gives 12. Out-of-range values take the limit
  // of their sign, so "+99999999999999999999" gives 65535. Text with no digits, such as "abc",
  // gives 0.
  const auto result = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range)
    value = text.substr(at, 1) == "-" ? -GUIInfoPane::kMaxCoordinate : GUIInfoPane::kMaxCoordinate;
  else if (result.ec != std::errc())
    value = 0;
  return static_cast<int32_t>(std::clamp<int64_t>(value, -GUIInfoPane::kMaxCoordinate, GUIInfoPane::kMaxCoordinate));
}

bool GuideHasEpfName(const char* name) {
  // The extension may stand anywhere in the name, in all-lower or all-upper case only.
  return name && (std::strstr(name, ".epf") != nullptr || std::strstr(name, ".EPF") != nullptr);
}

}  // namespace

GUIInfoPane::GUIInfoPane() : Pane(kGuideCopyMode, 0) {
  rows_.reserve(50);
  images_.reserve(5);
  GUI* gui = GUI::GetInstance();
  // Without the GUI or layout, the rectangles stay unread and text_ stays null; Draw and
  // OnMouseEvent check text_ before using it.
  if (!gui || !gui->LoadLayout(layout_file::kInfoGui)) return;
  gui->LoadControlImage(0, &background_, "Noname");
  gui->GetControlRect(&guiRect_, "GUI");
  gui->LoadControlImage(0, &guiImage_, nullptr);
  gui->GetControlRect(&descRect_, "DESC");
  gui->GetControlRect(&titleRect_, "DESC_TITLE");
  gui->GetControlRect(&contentRect_, "DESC_CONTENT");
  // The gap between the title and the content, used when DrawSelected stacks the block.
  titleGap_ = contentRect_.top - titleRect_.bottom;
  const int32_t w = contentRect_.Width(), h = contentRect_.Height();
  // The editor is only a line breaker for the description: it is sized to the content rectangle
  // and framed at the origin.
  text_ = new TextEditPane(w, h, w, h, kTextColour, 0, 0, 0, 0);
  text_->SetFrame(Rect{0, 0, h, w});
  text_->SetEditable(0);
  text_->SetAlignment(TextEditPane::kAlignCentre);
}

// The editor only lays the description out; it was never put on the screen.
GUIInfoPane::~GUIInfoPane() {
  // Destroyed at once rather than thrown to the bin.
  if (text_) BlackHole::DestroyPaneNow(text_);
}

bool GUIInfoPane::LoadRows(const MetaTable* table) {
  // A second call keeps the loaded rows and pictures, and reports success even for a null table.
  if (!rows_.empty()) return true;
  images_.clear();
  uint32_t cursor = 0;
  if (!table || !table->FirstRow(cursor)) return false;
  while (true) {
    std::optional<GuideRow> row = ParseRow(*table, cursor);
    if (row) {
      rows_.push_back(std::move(*row));
      continue;
    }
    // With kStopsAtIncompleteBlock set, the first empty result ends the reading, whether it comes
    // from an incomplete block or from the table's end.
    if (kStopsAtIncompleteBlock || cursor >= table->GetRowCount()) break;
  }
  // A selection that no longer names a row falls back to none, which shows the hint.
  if (selectedRow_ >= static_cast<int32_t>(rows_.size())) selectedRow_ = kNoRow;
  Invalidate(nullptr);
  return true;
}

// Only the text after the first '_' of a row's key is the keyword, and keys without '_' are
// skipped. Rows before "start", or with too few fields, are ignored. A new "start" clears the
// flags but not the fields gathered so far.
std::optional<GuideRow> GUIInfoPane::ParseRow(const MetaTable& table, uint32_t& cursor) {
  GuideRow row;
  uint32_t flags = 0;
  while (const MetaRow* r = table.NextRow(cursor)) {
    const std::string_view key = MetaKeyText(*r);
    const size_t bar = key.find('_');
    if (bar == std::string_view::npos) continue;
    const std::string_view word = key.substr(bar + 1);
    const int32_t fields = r->GetFieldCount();
    const bool started = (flags & kStarted) != 0;
    if (GuideIs(word, "start")) {
      flags = kStarted;
    } else if (GuideIs(word, "name")) {
      if (!started || fields < 1) continue;
      row.name = r->GetField(0);
      flags |= kHasName;
    } else if (GuideIs(word, "xywh")) {
      if (!started || fields < 4) continue;
      // The x and y values are offsets into the interface picture; the width and height are added
      // to them. With guiRect_ at left 20, top 30, "10 5 40 12" gives left 30, top 35, right 70,
      // bottom 47.
      row.area.left = GuideNumber(r->GetField(0)) + guiRect_.left;
      row.area.top = GuideNumber(r->GetField(1)) + guiRect_.top;
      row.area.right = row.area.left + GuideNumber(r->GetField(2));
      row.area.bottom = row.area.top + GuideNumber(r->GetField(3));
      flags |= kHasArea;
    } else if (GuideIs(word, "desc")) {
      if (!started || fields < 1) continue;
      // Each "desc" row adds one line ending in a line feed, so the editor breaks lines there.
      row.description += r->GetField(0);
      row.description += '\n';
      flags |= kHasDescription;
    } else if (GuideIs(word, "image")) {
      // kMaxImages of 127 keeps every index within int8_t (0 to 126). A picture that fails to load
      // leaves the block without one. A later "image" row in the same block replaces the index.
      if (!started || fields < 1 || !GuideHasEpfName(r->GetField(0)) || images_.size() >= kMaxImages) continue;
      PixMap picture;
      ImageLib::GetGuiImage(r->GetField(0), 0, &picture);
      if (!picture.pBaseAddr) continue;
      images_.push_back(picture);
      row.imageIndex = static_cast<int8_t>(images_.size() - 1);
      flags |= kHasImage;
    } else if (GuideIs(word, "end")) {
      const uint32_t complete = kStarted | kHasName | kHasArea | kHasDescription;
      // A block lacking its name, area or description is dropped here, and the cursor stays past
      // its "end".
      if ((flags & complete) != complete) return std::nullopt;
      if (!(flags & kHasImage)) row.imageIndex = -1;
      return row;
    }
  }
  // The table ran out before an "end".
  return std::nullopt;
}

int32_t GUIInfoPane::RowAtPoint(int32_t v, int32_t h) const {
  // Where areas overlap, the earliest block wins.
  for (size_t i = 0; i < rows_.size(); ++i)
    if (InfoRectHolds(rows_[i].area, v, h)) return static_cast<int32_t>(i);
  return kNoRow;
}

bool GUIInfoPane::OnMouseEvent(Event& event) {
  // Events outside the page go on to other panes. Inside it, every event is taken, but only a left
  // press can change the selection.
  if (!InfoRectHolds(*BoundsRect(), event.v, event.h)) return false;
  if (event.kind != kLeftDown) return true;
  const int32_t r = RowAtPoint(event.v, event.h);
  // Clicking the selected area again, or clicking empty space twice, changes nothing.
  if (r == selectedRow_) return true;
  selectedRow_ = r;
  if (text_) {
    text_->Clear();
    // Clicking outside every area clears the editor and selects none, so Draw shows the hint
    // again.
    if (r >= 0) text_->InsertText(rows_[static_cast<size_t>(r)].description.c_str());
  }
  Invalidate(nullptr);
  return true;
}

void GUIInfoPane::Draw() {
  if (background_.pBaseAddr) DrawPixMap(&background_, &background_.bounds, BoundsRect(), 1, 0);
  // The interface picture is drawn into guiRect_, the same rectangle that the "xywh" offsets start
  // from.
  if (guiImage_.pBaseAddr) DrawPixMap(&guiImage_, &guiImage_.bounds, &guiRect_, 1, 0);
  if (selectedRow_ >= 0 && selectedRow_ < static_cast<int32_t>(rows_.size()))
    DrawSelected(rows_[static_cast<size_t>(selectedRow_)]);
  else
    DrawHint();
}

void GUIInfoPane::DrawHint() {
  // The pen row is centred vertically: with the description area at top 100 and height 200, it is
  // at 100 + (200 - 12) / 2 = 194.
  hint_.Draw(*this, descRect_, descRect_.top + (descRect_.Height() - kGuideLineHeight) / 2, kGuideTextCell);
}

// The title, the picture and the description are centred as one block in
// the description area; the area itself is outlined on the picture.
void GUIInfoPane::DrawSelected(const GuideRow& row) {
  // The editor's last line index is its number of laid-out lines, since the sentinel sits at that
  // index.
  const int32_t lines = text_ ? text_->GetLastLineIndex() : 0;
  const PixMap* picture = row.imageIndex >= 0 && static_cast<size_t>(row.imageIndex) < images_.size()
                              ? &images_[static_cast<size_t>(row.imageIndex)]
                              : nullptr;
  // The block's height is the title line, the gap and the text lines, plus the picture and
  // kImageGap when there is one. With a gap of 4, 3 lines and a 50-pixel picture: 4 + 12 + 36 + 3
  // + 50 = 105. In an area at top 100 and height 200, y starts at 147.
  int32_t block = titleGap_ + kGuideLineHeight * lines + kGuideLineHeight;
  if (picture) block += kImageGap + picture->bounds.Height();
  int32_t y = descRect_.top + (descRect_.Height() - block) / 2;
  SetForeColorIndex(kHintColour);
  const int32_t nameLength = static_cast<int32_t>(row.name.size());
  // The title is centred at 6 pixels a byte.
  MovePenTo(descRect_.left + (descRect_.Width() - kGuideTextCell * nameLength) / 2, y);
  DrawText(row.name.data(), nameLength, 0, 0);
  y += titleGap_ + kGuideLineHeight;
  if (picture) {
    const Rect& b = picture->bounds;
    const int32_t left = descRect_.left + (descRect_.Width() - b.Width()) / 2;
    const Rect dst{b.top + y, b.left + left, b.bottom + y, b.right + left};
    DrawPixMap(picture, &b, &dst, 1, 0);
    y += b.Height() + kImageGap;
  }
  // The editor's laid-out lines, each centred; the line feeds are breaks,
  // not glyphs.
  SetForeColorIndex(static_cast<uint8_t>(kTextColour));
  // The editor's line table ends with its sentinel at index `lines`.
  for (int16_t i = 0; text_ && i < lines; ++i) {
    int16_t start = 0, end = 0;
    text_->GetLineRange(i, &start, &end);
    std::string_view line(reinterpret_cast<const char*>(text_->GetTextPointer()) + start,
                          static_cast<size_t>(std::max<int32_t>(end - start, 0)));
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    const int32_t length = static_cast<int32_t>(line.size());
    if (length == 0) continue;
    // Line i has its baseline at y + 12*(i+1) - 2, so each line sits 2 pixels above the bottom of
    // its 12-pixel slot.
    MovePenTo(descRect_.left + (descRect_.Width() - kGuideTextCell * length) / 2, y + kGuideLineHeight * (i + 1) - 2);
    DrawText(line.data(), length, 0, 0);
  }
  SetForeColorIndex(kHintColour);
  // The chosen area is outlined last, over the interface picture.
  FrameRect(&row.area);
}
