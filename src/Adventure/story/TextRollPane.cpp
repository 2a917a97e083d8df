// The rolling text of the story movies.
#include "Adventure/story/TextRollPane.h"

#include <algorithm>
#include <climits>

const ClassInfo TextRollPane::classInfo(nullptr, &Pane::classInfo);

TextRollPane::TextRollPane() : Pane(1, 0) {}

TextRollPane::~TextRollPane() = default;

void TextRollPane::AddLine(std::string_view text) { lines_.emplace_back(text); }

int32_t TextRollPane::GetTotalHeight() const {
  const int64_t h = static_cast<int64_t>(lines_.size()) * kLineHeight;
  return static_cast<int32_t>(std::min<int64_t>(h, INT32_MAX));
}

void TextRollPane::Scroll() {
  if (!drawn_) {
    Invalidate(nullptr);
    return;
  }
  const int64_t d = int64_t{offset_} - drawnOffset_;
  if (d == 0) return;
  const int32_t step = static_cast<int32_t>(std::clamp<int64_t>(d, -Height(), Height()));
  // Repaints still due move with the pixels; what the move uncovers is
  // repainted. The pixels now stand for the new offset, so a second step
  // before the next frame moves them by its own distance only.
  OffsetDirtyRegion(0, -step);
  Region uncovered;
  BeginDraw();
  ScrollRect(BoundsRect(), 0, -step, &uncovered);
  EndDraw();
  drawnOffset_ = offset_;
  AddDirtyRegion(uncovered);
  InvalidateOnScreen(*BoundsRect());
}

void TextRollPane::Draw() {
  EraseAll();
  const Rect* b = BoundsRect();
  for (size_t i = 0; i < lines_.size(); ++i) {
    const std::string& line = lines_[i];
    const int64_t top = static_cast<int64_t>(i) * kLineHeight - offset_;
    // Only the lines that reach into the pane.
    if (top + kLineHeight <= b->top || top >= b->bottom) continue;
    const int32_t len = static_cast<int32_t>(line.size());
    const int32_t x = (b->left + b->right - kByteWidth * len) / 2;
    // The pen stands on the text's base line, 12 pixels under its top.
    const int32_t base = static_cast<int32_t>(top) + 12;
    MovePenTo(x + 1, base + 1);
    SetForeColorIndex(kShadowIndex);
    DrawText(line.data(), len, 0, 0);
    MovePenTo(x, base);
    SetForeColorIndex(kTextIndex);
    DrawText(line.data(), len, 0, 0);
  }
  drawnOffset_ = offset_;
  drawn_ = true;
}
