// The notice lines: a ring of lines of coloured cells, drawn in runs of one
// colour over a shadow, faded out through the blend layers.
#include "panels/GameMessagePane.h"

#include <algorithm>

#include "platform/CodePage.h"

const ClassInfo GameMessagePane::classInfo(nullptr, &Pane::classInfo);

namespace {
uint32_t NoticeCell(uint8_t byte, uint32_t colour) { return (colour << 8) | byte; }
}  // namespace

GameMessagePane::GameMessagePane(Pane* parent, const Rect& rect) : Pane(kHiddenLayer, 0), rect_(rect) {
  // The rect sets the grid: the game frame, 28 by 297 pixels, gives 2 lines of 49 columns. A rect
  // too small for one line or one column zeroes both counts, and every entry point then does
  // nothing.
  lineCount_ = std::max(0, rect.Height() / kLineHeight);
  columns_ = std::max(0, rect.Width() / kCellWidth);
  if (lineCount_ < 1 || columns_ < 1) {
    lineCount_ = 0;
    columns_ = 0;
  }
  lines_.resize(static_cast<size_t>(lineCount_));
  for (Line& line : lines_) line.cells.assign(static_cast<size_t>(columns_), 0);
  Resize(Rect{0, 0, rect.Height(), rect.Width()});
  Attach(rect, nullptr, parent);
}

GameMessagePane::~GameMessagePane() { KillAllTimers(); }

// Writes at the cursor without a bound check. Callers keep column_ below columns_ - 1 first, so
// the terminating zero that BreakLine writes still fits.
void GameMessagePane::StoreCell(uint8_t byte, uint32_t colour) {
  Line& line = Current();
  line.cells[static_cast<size_t>(column_)] = NoticeCell(byte, colour);
  line.dirty = true;
  ++column_;
}

// Ends the current line with a zero cell and its length, then starts a new bottom line.
// pendingScroll_ counts the breaks until Draw moves the shown pixels up by that many lines.
void GameMessagePane::BreakLine() {
  Line& line = Current();
  if (column_ < columns_) line.cells[static_cast<size_t>(column_)] = 0;
  line.length = column_;
  line.dirty = true;
  // The oldest record, cells and all, becomes the new bottom line.
  std::rotate(lines_.begin(), lines_.begin() + 1, lines_.end());
  Line& bottom = Current();
  std::fill(bottom.cells.begin(), bottom.cells.end(), 0);
  bottom.length = 0;
  bottom.dirty = true;
  ++pendingScroll_;
  Invalidate(nullptr);
  column_ = 0;
}

void GameMessagePane::ScrollLine() {
  if (lineCount_ < 1) return;
  BreakLine();
}

void GameMessagePane::AddText(const char* text, uint8_t red, uint8_t green, uint8_t blue) {
  if (lineCount_ < 1) return;
  // Plain text only touches the bottom line's strip. A break inside BreakLine invalidates the
  // whole pane.
  const Rect strip{rect_.Height() - kLineHeight, 0, rect_.Height(), rect_.Width()};
  Invalidate(&strip);
  const uint32_t colour = (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
  // The last column stays free, so 49 columns hold 48 characters, as in the header's game frame.
  const int32_t room = columns_ - 1;
  for (const char* p = text ? text : ""; *p; ++p) {
    const auto byte = static_cast<uint8_t>(*p);
    if (byte == 10) {
      BreakLine();
      continue;
    }
    // A lead byte followed by a real second byte is stored as a pair or dropped as a pair. With
    // the cursor at 47 and room 48, 47 + 2 > 48, so both bytes go and the trailing byte is
    // skipped. A lead byte at the end or before a newline is stored alone.
    if (plat::IsLeadByte(*p) && p[1] != 0 && p[1] != 10) {
      // A character is kept whole or not at all.
      if (column_ + 2 <= room) {
        StoreCell(byte, colour);
        StoreCell(static_cast<uint8_t>(p[1]), colour);
      }
      ++p;
      continue;
    }
    if (column_ < room) StoreCell(byte, colour);
  }
  Current().length = column_;

  // The drawn area runs from the topmost line with text down to the bottom, 4 cells wider than the
  // widest line. firstUsed starts at the bottom line, so that line is always included. With 2
  // lines, only the bottom one holding 10 cells: top = 28 - 14 * 1 = 14, and width = min(297, 14 *
  // 6) = 84.
  int32_t widest = 0;
  int32_t firstUsed = lineCount_ - 1;
  for (int32_t i = 0; i < lineCount_; ++i) {
    const Line& line = lines_[static_cast<size_t>(i)];
    widest = std::max(widest, line.length);
    if (line.length > 0 && i < firstUsed) firstUsed = i;
  }
  textWidth_ = widest + 4;
  const int32_t top = rect_.Height() - kLineHeight * (lineCount_ - firstUsed);
  drawnArea_ = Rect{top, 0, rect_.Height(), std::min(rect_.Width(), textWidth_ * kCellWidth)};

  // Each notice bumps the generation that the fade timers carry, so the fade of an older notice
  // stops at its next tick. Coming back from a hidden or blend layer repaints everything.
  ++generation_;
  SetTimer(kFadeStartTimer, kFadeDelay, generation_, 0);
  if (GetCopyMode() != kShownLayer) Invalidate(nullptr);
  SetCopyMode(kShownLayer);
}

// Reports one rect, the text area; it is empty once the fade has finished.
int32_t GameMessagePane::GetDrawRects(Rect* out) {
  if (out) out[0] = drawnArea_;
  return 1;
}

// Draws maximal runs of one colour, at most 512 bytes each, and stops at the first zero cell. Each
// run is drawn twice: first in the shadow index 1 pixel down and right, then in its own colour.
// Text starts one cell in from the left edge.
void GameMessagePane::DrawLine(const Line& line, int32_t bottom) {
  int32_t start = 0;
  while (start < line.length && line.cells[static_cast<size_t>(start)] != 0) {
    const uint32_t colour = line.cells[static_cast<size_t>(start)] >> 8;
    char run[512];
    int32_t n = 0;
    int32_t end = start;
    while (end < line.length && line.cells[static_cast<size_t>(end)] != 0 &&
           (line.cells[static_cast<size_t>(end)] >> 8) == colour && n < static_cast<int32_t>(sizeof run)) {
      run[n++] = static_cast<char>(line.cells[static_cast<size_t>(end)] & 0xFF);
      ++end;
    }
    const int32_t left = kCellWidth * (1 + start);
    SetForeColorIndex(kShadowColour);
    MovePenTo(left + 1, bottom + 1);
    DrawText(run, n, 0, 0);
    SetForeColorRGB(static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                    static_cast<uint8_t>(colour));
    MovePenTo(left, bottom);
    DrawText(run, n, 0, 0);
    start = end;
  }
}

void GameMessagePane::Draw() {
  if (lineCount_ < 1) return;
  const int32_t width = std::min(rect_.Width(), textWidth_ * kCellWidth);
  // Fewer breaks than lines scroll the old pixels up by pendingScroll_ * 14, so one break over 2
  // lines moves them 14 pixels. A break count of lineCount_ or more leaves nothing worth keeping,
  // so everything is erased.
  if (pendingScroll_ < lineCount_) {
    if (pendingScroll_ > 0) {
      const Rect area{0, 0, rect_.Height(), width};
      ScrollRect(&area, 0, -pendingScroll_ * kLineHeight, nullptr);
    }
  } else {
    EraseAll();
  }
  pendingScroll_ = 0;
  for (int32_t i = 0; i < lineCount_; ++i) {
    Line& line = lines_[static_cast<size_t>(i)];
    const int32_t bottom = rect_.Height() - kLineHeight * (lineCount_ - 1 - i);
    const int32_t top = bottom - kLineHeight;
    // A clean line keeps its text; only the area to the right of it, from the margin cell plus its
    // length, is wiped.
    if (!line.dirty) {
      const Rect rest{top, kCellWidth + kCellWidth * line.length, bottom, rect_.Width()};
      EraseRect(&rest);
      continue;
    }
    const Rect whole{top, 0, bottom, std::max(width, kCellWidth)};
    EraseRect(&whole);
    DrawLine(line, bottom);
    line.dirty = false;
  }
}

bool GameMessagePane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id != kFadeStartTimer && id != kFadeStepTimer) return false;
  // A newer notice restarts the fade: older timers are stale.
  if (a != generation_) return true;
  // After the 2000 ms delay, the step chain starts at once with b = 32.
  if (id == kFadeStartTimer) {
    SetTimer(kFadeStepTimer, 0, a, kFadeSteps);
    return true;
  }
  // Each step sets blend layer 43 + (b - 1) and rearms every 50 ms with b - 1, so the layers go
  // 74, 73, down to 43. When b reaches 0 the pane goes to the hidden layer and its draw area
  // empties.
  Invalidate(nullptr);
  if (b == 0) {
    SetCopyMode(kHiddenLayer);
    drawnArea_ = Rect{};
    return true;
  }
  const auto level = static_cast<int32_t>(std::min<uintptr_t>(b - 1, kFadeSteps));
  SetCopyMode(kFirstBlendLayer + level);
  SetTimer(kFadeStepTimer, kFadeStepInterval, a, b - 1);
  return true;
}

std::vector<uint8_t> GameMessagePane::LineBytes(int32_t line) const {
  std::vector<uint8_t> out;
  if (line < 0 || line >= lineCount_) return out;
  const Line& l = lines_[static_cast<size_t>(line)];
  // The bottom line reads up to the cursor, other lines up to their stored length; both stop at a
  // zero cell.
  const int32_t length = line == lineCount_ - 1 ? column_ : l.length;
  for (int32_t i = 0; i < length && l.cells[static_cast<size_t>(i)] != 0; ++i)
    out.push_back(static_cast<uint8_t>(l.cells[static_cast<size_t>(i)] & 0xFF));
  return out;
}

uint32_t GameMessagePane::CellColour(int32_t line, int32_t column) const {
  // Out of range or empty cells give 0.
  if (line < 0 || line >= lineCount_ || column < 0 || column >= columns_) return 0;
  return lines_[static_cast<size_t>(line)].cells[static_cast<size_t>(column)] >> 8;
}

void ShowGameMessageOnPane(const char* text, uint8_t red, uint8_t green, uint8_t blue) {
  if (GameMessagePane* pane = GameMessagePane::GetInstance()) pane->AddText(text, red, green, blue);
}
