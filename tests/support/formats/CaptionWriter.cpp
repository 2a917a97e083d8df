/*
 * Draws into EPF frames with palette indices. Pixel and box fills clip to the frame; bevels and
 * text build on them, and DrawCaption combines them into a raised, pressed or disabled button
 * face. The font and the text log are function-local statics shared by all calls, so
 * SetCaptionFont and RecordDrawnTexts affect all drawing that follows. When a log is installed,
 * each DrawText first counts the indices under the text's cell, then draws glyph bits or
 * placeholder boxes.
 */
#include "support/formats/CaptionWriter.h"

#include <algorithm>

namespace qvfmt {
namespace {
GlyphMap& Font() {
  static GlyphMap font;
  return font;
}
// Returns a reference so that callers can read and also replace the log pointer. Null means
// nothing is recorded.
std::vector<DrawnText>*& TextLog() {
  static std::vector<DrawnText>* log = nullptr;
  return log;
}
}  // namespace

void RecordDrawnTexts(std::vector<DrawnText>* log) { TextLog() = log; }

void SetCaptionFont(GlyphMap glyphs) { Font() = std::move(glyphs); }
bool HasCaptionFont() { return !Font().empty(); }

EpfFrame BlankFrame(int width, int height) {
  EpfFrame f;
  f.bottom = static_cast<int16_t>(height);
  f.right = static_cast<int16_t>(width);
  f.pixels.assign(static_cast<size_t>(width) * height, 0);
  return f;
}

void PutPixel(EpfFrame& f, int row, int col, uint8_t index) {
  // Width and height come from the frame's edges. row and col count from its top-left, whatever
  // its left and top are.
  const int w = f.right - f.left, h = f.bottom - f.top;
  if (row < 0 || col < 0 || row >= h || col >= w) return;
  f.pixels[static_cast<size_t>(row) * w + col] = index;
}

void FillBox(EpfFrame& f, int top, int left, int bottom, int right, uint8_t index) {
  for (int r = top; r < bottom; ++r)
    for (int c = left; c < right; ++c) PutPixel(f, r, c, index);
}

// The outer ring lies on the box edge and the inner ring one pixel in. Example: in a 4x4 box the
// inner ring covers all four middle pixels, so no face shows.
void DrawBevel(EpfFrame& f, int top, int left, int bottom, int right, bool sunken, uint8_t face) {
  FillBox(f, top, left, bottom, right, face);
  const uint8_t outerLight = sunken ? ink::kBlack : ink::kHighlight;
  const uint8_t innerLight = sunken ? ink::kShadow : ink::kLight;
  const uint8_t outerDark = sunken ? ink::kHighlight : ink::kBlack;
  const uint8_t innerDark = sunken ? ink::kLight : ink::kShadow;
  for (int c = left; c < right; ++c) {
    PutPixel(f, top, c, outerLight);
    PutPixel(f, bottom - 1, c, outerDark);
    if (c > left && c < right - 1) {
      PutPixel(f, top + 1, c, innerLight);
      PutPixel(f, bottom - 2, c, innerDark);
    }
  }
  for (int r = top; r < bottom; ++r) {
    PutPixel(f, r, left, r == bottom - 1 ? outerDark : outerLight);
    // The top-right pixel stays light and the bottom-left pixel goes dark, splitting those two
    // corners between the colours.
    PutPixel(f, r, right - 1, r == top ? outerLight : outerDark);
    if (r > top && r < bottom - 1) {
      PutPixel(f, r, left + 1, r == bottom - 2 ? innerDark : innerLight);
      PutPixel(f, r, right - 2, r == top + 1 ? innerLight : innerDark);
    }
  }
}

int TextHeight() { return 12; }

int TextWidth(const std::string& text) {
  int w = 0;
  for (unsigned char c : text) {
    auto it = Font().find(c);
    // A character with no glyph counts 6 pixels, the same step DrawText uses for its placeholder
    // box.
    w += it != Font().end() ? it->second.advance : 6;
  }
  return w;
}

void DrawText(EpfFrame& f, int row, int col, const std::string& text, uint8_t index) {
  // The cell is TextHeight rows by the text's width, clipped to the frame. Counting comes before
  // drawing, so the log holds the background and not the text's own ink.
  if (std::vector<DrawnText>* log = TextLog()) {
    DrawnText drawn{text, index, {}};
    const int w = f.right - f.left, h = f.bottom - f.top;
    const int right = col + TextWidth(text);
    for (int r = std::max(row, 0); r < std::min(row + TextHeight(), h); ++r)
      for (int c = std::max(col, 0); c < std::min(right, w); ++c)
        if (const uint8_t under = f.pixels[static_cast<size_t>(r) * w + c]) ++drawn.under[under];
    log->push_back(std::move(drawn));
  }
  for (unsigned char c : text) {
    auto it = Font().find(c);
    if (it == Font().end()) {
      // No font: a small box per character, so that the length shows.
      if (c != ' ') {
        for (int x = 1; x < 5; ++x) {
          PutPixel(f, row + 3, col + x, index);
          PutPixel(f, row + 9, col + x, index);
        }
        for (int y = 3; y < 10; ++y) {
          PutPixel(f, row + y, col + 1, index);
          PutPixel(f, row + y, col + 4, index);
        }
      }
      col += 6;
      continue;
    }
    const FontGlyph& g = it->second;
    // Each glyph row is a 16-bit mask with the leftmost pixel in the top bit. Glyph pixels outside
    // the frame are dropped by PutPixel.
    for (size_t y = 0; y < g.rows.size(); ++y)
      for (int x = 0; x < 16; ++x)
        if (g.rows[y] & (0x8000 >> x)) PutPixel(f, row + static_cast<int>(y), col + x, index);
    col += g.advance;
  }
}

void DrawCentredText(EpfFrame& f, int top, int left, int bottom, int right, const std::string& text,
                     uint8_t index, bool pressed) {
  // Integer halving: a 20-row box and 12-row text put the text at top + 4.
  const int row = top + (bottom - top - TextHeight()) / 2 + (pressed ? 1 : 0);
  const int col = left + (right - left - TextWidth(text)) / 2 + (pressed ? 1 : 0);
  DrawText(f, row, col, text, index);
}

void DrawCaption(EpfFrame& f, const std::string& text, int look) {
  const int w = f.right - f.left, h = f.bottom - f.top;
  if (look == 2) {
    // Disabled: a flat face with a single outline and greyed, etched text.
    FillBox(f, 0, 0, h, w, ink::kFace);
    for (int c = 0; c < w; ++c) {
      PutPixel(f, 0, c, ink::kDark);
      PutPixel(f, h - 1, c, ink::kDark);
    }
    for (int r = 0; r < h; ++r) {
      PutPixel(f, r, 0, ink::kDark);
      PutPixel(f, r, w - 1, ink::kDark);
    }
    // The highlight copy drawn one pixel down and right, under the dark text, gives the etched
    // look. The log pointer is saved and restored so that recording resumes afterwards.
    std::vector<DrawnText>* const log = TextLog();
    TextLog() = nullptr;
    DrawCentredText(f, 1, 1, h + 1, w + 1, text, ink::kHighlight);
    DrawCentredText(f, 0, 0, h, w, text, ink::kDark);
    TextLog() = log;
    return;
  }
  // The pressed face uses an index four above kDark instead of kFace.
  DrawBevel(f, 0, 0, h, w, look == 1, look == 1 ? ink::kDark + 4 : ink::kFace);
  DrawCentredText(f, 0, 0, h, w, text, ink::kBlack, look == 1);
}

}  // namespace qvfmt
