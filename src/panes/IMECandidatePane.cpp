// The candidate list: reading the input method's block within its bounds,
// placing the box at the caret and drawing the numbered rows.
#include "panes/IMECandidatePane.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "core/Event.h"
#include "core/Language.h"
#include "panes/ScreenPane.h"
#include "platform/CodePage.h"

const ClassInfo IMECandidatePane::classInfo(nullptr, &Pane::classInfo);

namespace {
// The header holds six u32 fields; the offset table follows it.
constexpr size_t kCandidateHeaderBytes = 24;
constexpr uint32_t kCandidateDefaultPage = 9;

uint32_t CandidateU32(const uint8_t* p) {
  // Assembled byte by byte, so the value is little-endian on any host and needs no alignment.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
}  // namespace

namespace {
bool ReadIMECandidatePage(const uint8_t* block, size_t size, IMECandidatePage* out) {
  if (!block || size < kCandidateHeaderBytes) return false;
  const uint64_t declared = CandidateU32(block);
  // The declared size must cover the header and fit in the bytes given. Offsets are then checked
  // against the declared size, so with 100 bytes given and 80 declared, an offset of 90 is
  // outside.
  if (declared < kCandidateHeaderBytes || declared > size) return false;
  const size_t limit = static_cast<size_t>(declared);
  const uint64_t count = CandidateU32(block + 8);
  const uint64_t selection = CandidateU32(block + 12);
  uint64_t pageStart = CandidateU32(block + 16);
  uint64_t pageSize = CandidateU32(block + 20);
  // In 64 bits, 4 × count cannot overflow for any u32 count.
  if (kCandidateHeaderBytes + 4 * count > limit) return false;
  if (pageSize == 0) pageSize = kCandidateDefaultPage;
  // A zero page size becomes 9. A zero page start, given or not, becomes the start of the page
  // holding the selection: selection 20 with size 9 gives 18.
  if (pageStart == 0) pageStart = selection / pageSize * pageSize;
  // An empty list or a page starting past the end is valid and shows no rows.
  if (count == 0 || pageStart >= count) return true;
  // With start 18, size 9 and count 22, the page holds rows 18 to 21.
  const uint64_t last = std::min(pageStart + pageSize - 1, count - 1);
  for (uint64_t i = pageStart; i <= last; ++i) {
    const uint32_t offset = CandidateU32(block + kCandidateHeaderBytes + 4 * i);
    // An offset past the block leaves that candidate out.
    if (offset >= limit) continue;
    const char* s = reinterpret_cast<const char*>(block + offset);
    const size_t room = limit - offset;
    const size_t n = strnlen(s, room);
    if (n == room) return false;  // no terminator inside the block
    // Past kSlots rows, strings are still checked for a terminator but are not kept.
    if (out->candidates.size() >= static_cast<size_t>(IMECandidatePane::kSlots)) continue;
    if (i == selection) {
      // The selection index is made relative to the page: selection 20 on a page starting at 18
      // gives row 2.
      out->selected = static_cast<uint32_t>(i - pageStart);
      out->selectionOnPage = true;
    }
    out->candidates.emplace_back(plat::CutText(std::string_view(s, n), IMECandidatePane::kSlotText));
  }
  return true;
}

}  // namespace

bool ParseIMECandidateBlock(const uint8_t* block, size_t size, IMECandidatePage* out) {
  *out = IMECandidatePage{};
  if (ReadIMECandidatePage(block, size, out)) return true;
  *out = IMECandidatePage{};
  return false;
}

IMECandidatePane::IMECandidatePane() : Pane(0, 0) {
  RegisterInput(nullptr, ScreenPane::GetInstance());
}

IMECandidatePane::~IMECandidatePane() {
  SetShown(false);
  UnregisterInput();
}

void IMECandidatePane::SetCaretPos(int32_t h, int32_t v) {
  caretH_ = h;
  caretV_ = v;
}

void IMECandidatePane::SetShown(bool show) {
  if ((listShown_ != 0) == show) return;
  // The box is attached only once the caret is known, with an empty frame that Place sizes later.
  if (show && caretH_ >= 0) {
    Attach(Rect{0, 0, 0, 0}, nullptr, ScreenPane::GetInstance());
    listShown_ = 1;
    return;
  }
  Detach();
  listShown_ = show ? 1 : 0;
  // Hiding also drops the rows.
  count_ = 0;
}

bool IMECandidatePane::OnImeEvent(Event& event) {
  if (event.kind == kCandidatesClosed) {
    SetShown(false);
    return true;
  }
  if (event.kind != kCandidateList) return false;
  if (!event.candidates) {
    // An event without a block shows the list with the rows it already has.
    SetShown(true);
    return true;
  }
  IMECandidatePage page;
  if (!ParseIMECandidateBlock(static_cast<const uint8_t*>(event.candidates), event.candidateBytes, &page)) {
    SetShown(false);
    return true;
  }
  SetShown(true);
  count_ = 0;
  for (const std::string& c : page.candidates) {
    // Each kept string is at most kSlotText bytes, so it fits its slot with the terminator, and
    // there are at most kSlots strings.
    std::memcpy(slots_[count_], c.data(), c.size());
    slots_[count_][c.size()] = 0;
    ++count_;
  }
  // A page without the selection keeps the row chosen before.
  if (page.selectionOnPage) selected_ = page.selected;
  if (caretH_ >= 0) Place();
  return true;
}

void IMECandidatePane::Place() {
  rowHeight_ = kRowHeight;
  charWidth_ = kCharWidth;
  size_t longest = 0;
  for (int32_t i = 0; i < count_; ++i) longest = std::max(longest, std::strlen(slots_[i]));
  // Three extra characters are allowed for the "N. " prefix. A longest row of 10 characters gives
  // 13 × 6 + 4 = 82, and 5 rows give 5 × 14 + 2 = 72.
  const int32_t width = (static_cast<int32_t>(longest) + 3) * charWidth_ + 4;
  const int32_t height = count_ * rowHeight_ + 2;
  int32_t left = caretH_, right = left + width;
  // The box is shifted left to keep its right edge at 640: with the caret at 600 and a width of
  // 82, right 682 becomes 640 and left 558.
  if (right >= 640) {
    left -= right - 640;
    right = 640;
  }
  // The box goes above the caret when there is room: caretV_ 200 and height 72 give top 200 - 14 -
  // 72 = 114. Otherwise it goes one row below the caret.
  const int32_t top = caretV_ - 6 >= height ? caretV_ - rowHeight_ - height : caretV_ + rowHeight_;
  SetFrame(Rect{top, left, top + height, right});
  Invalidate(nullptr);
}

void IMECandidatePane::Draw() {
  // Nothing is drawn until a caret position is known.
  if (caretH_ < 0) return;
  SetForeColorIndex(255);
  FillRect(BoundsRect());
  SetForeColorIndex(31);
  FrameRect(BoundsRect());
  // The selected row is highlighted only when the current language is not 0.
  const bool highlight = Language::CurrentLanguage() != 0;
  for (int32_t i = 0; i < count_; ++i) {
    // Row i's text starts 2 pixels in, at (i + 1) × 14 down.
    MovePenTo(2, kRowHeight + kRowHeight * i);
    char row[kSlotText + 16];
    const int n = std::snprintf(row, sizeof row, "%d. %s", i + 1, slots_[i]);
    const bool chosen = highlight && static_cast<uint32_t>(i) == selected_;
    if (chosen) {
      textMode = 0;
      SetBackColorIndex(92);
      SetForeColorIndex(255);
    }
    // snprintf returns the length it wanted, so the length is clamped to what fit in row.
    DrawText(row, std::clamp(n, 0, static_cast<int>(sizeof row) - 1), 0, 0);
    if (chosen) {
      SetBackColorIndex(255);
      SetForeColorIndex(31);
    }
  }
}
