// Lines, rectangles, pixels, spans, the map-cell diamond, text in the
// edition's bitmap font and row distortion. Every primitive works on the
// owning surface's pixels in surface coordinates: a sub-canvas draws
// through its parent's pixels, cut to its own visible area and clip.
#include <algorithm>
#include <cstring>
#include <string>

#include "display/DirectDrawCanvas.h"
#include "display/DirectDrawCanvasCopyBits.h"
#include "display/DistortionMap.h"
#include "display/FontImageLib.h"
#include "display/PixelTables.h"
#include "platform/CodePage.h"

namespace {

// Height of one text line in pixels. DrawChar places a glyph in the 12 rows above the pen, so the
// pen marks the bottom of the cell. DrawTextBox moves down by this amount for each line.
constexpr int32_t kCellHeight = 12;
// Pixels counted per byte of text by TextWidth, DrawTextBox and EllipsizeText. A two-byte
// character counts as 12 pixels, so widths follow the byte count rather than the glyphs.
constexpr int32_t kByteWidth = 6;

// Mixes two pixels for the half modes. It adds the HalfTable entries of both pixels and then adds
// the bits their LowBitsTable entries share. Both tables are indexed by a full 16-bit pixel. Every
// caller checks HalfTable before it gets here.
uint16_t CanvasDrawingHalfOf(uint16_t a, uint16_t b) {
  return static_cast<uint16_t>(HalfTable[a] + HalfTable[b] + (LowBitsTable[a] & LowBitsTable[b]));
}

// One pixel by the pen mode; vertical lines in mode 3 leave 0 pixels alone.
void PenWrite(int32_t mode, uint16_t c, uint16_t* px, bool vertical) {
  // Mode 0 overwrites the pixel. Mode 1 writes only a nonzero colour, so 0 acts as the key. Mode 2
  // mixes with the existing pixel. Mode 3 mixes only a nonzero colour. Modes 2 and 3 do nothing
  // while HalfTable is null, and any other mode writes nothing.
  switch (mode) {
    case 0:
      *px = c;
      break;
    case 1:
      if (c) *px = c;
      break;
    case 2:
      if (HalfTable) *px = CanvasDrawingHalfOf(c, *px);
      break;
    case 3:
      if (c && HalfTable && (!vertical || *px)) *px = CanvasDrawingHalfOf(c, *px);
      break;
    default:
      break;
  }
}

// Lets callers skip locking the surface when the pen would change nothing. For example, mode 1 or
// 3 with colour 0 gives false.
bool PenDraws(int32_t mode, uint16_t c) { return mode == 0 || mode == 2 || ((mode == 1 || mode == 3) && c != 0); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Bytes of text up to length, stopping at a 0 byte.
int32_t RunLength(const char* text, int32_t length) {
  if (!text || length <= 0) return 0;
  const void* nul = std::memchr(text, 0, static_cast<size_t>(length));
  // Example: "ab\0cd" with length 5 gives 2. The memchr search never looks past length.
  return nul ? static_cast<int32_t>(static_cast<const char*>(nul) - text) : length;
}

// Bytes of the character at text[i] within n bytes.
int32_t CharBytes(const char* text, int32_t i, int32_t n) {
  // A lead byte counts as two bytes only when a nonzero byte follows it inside n. A lead byte at
  // the last position, or one followed by 0, counts as one, so callers never step past n.
  return i + 1 < n && plat::IsLeadByte(text[i]) && text[i + 1] != 0 ? 2 : 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Lines and rectangles.

void Canvas::DrawLine(int32_t hStart, int32_t vStart, int32_t hEnd, int32_t vEnd) {
  // Only horizontal and vertical lines are drawn; a diagonal returns without drawing. When both
  // ends are equal, the horizontal branch draws one pixel.
  if (vStart != vEnd && hStart != hEnd) return;
  if (!PenDraws(penMode, foreColor_)) return;
  canvasdetail::SurfaceArea a;
  if (!canvasdetail::BeginSurfaceDraw(this, nullptr, &a)) return;
  const Rect& c = a.clip;
  if (vStart == vEnd) {
    // The origin is added in 64 bits so that coordinates near the int32 limits cannot overflow
    // before clipping.
    const int64_t v = int64_t{vStart} + a.originV;
    if (v < c.top || v >= c.bottom) return;
    // Both ends are inclusive and are cut to the clip. Example: h 5 to -3, originH 10, clip
    // columns 0 to 12 give from 7 and to 11. If from ends up past to, the loop draws nothing.
    const int64_t from = std::max<int64_t>(int64_t{std::min(hStart, hEnd)} + a.originH, c.left);
    const int64_t to = std::min<int64_t>(int64_t{std::max(hStart, hEnd)} + a.originH, c.right - 1);
    uint16_t* row = a.Row(static_cast<int32_t>(v));
    for (int64_t h = from; h <= to; ++h) PenWrite(penMode, foreColor_, &row[h], false);
  } else {
    const int64_t h = int64_t{hStart} + a.originH;
    if (h < c.left || h >= c.right) return;
    const int64_t from = std::max<int64_t>(int64_t{std::min(vStart, vEnd)} + a.originV, c.top);
    const int64_t to = std::min<int64_t>(int64_t{std::max(vStart, vEnd)} + a.originV, c.bottom - 1);
    // Passes vertical=true so that mode 3 leaves 0 pixels alone on this path.
    for (int64_t v = from; v <= to; ++v) PenWrite(penMode, foreColor_, &a.Row(static_cast<int32_t>(v))[h], true);
  }
}

void Canvas::LineTo(int32_t h, int32_t v) {
  // The pen moves to the end even when DrawLine drew nothing, for example on a diagonal or a line
  // cut away by the clip.
  DrawLine(penH_, penV_, h, v);
  MovePenTo(h, v);
}

void Canvas::Line(int32_t dh, int32_t dv) { LineTo(penH_ + dh, penV_ + dv); }

// A null rect means the whole canvas, with Rect fields in the order top, left, bottom, right. The
// first BeginSurfaceDraw only checks that something shows. The four edges run along the inner
// border (right-1, bottom-1), and the pen is put back afterwards.
void Canvas::FrameRect(const Rect* rect) {
  const Rect r = rect ? *rect : Rect{0, 0, height_, width_};
  canvasdetail::SurfaceArea a;
  if (!canvasdetail::BeginSurfaceDraw(this, &r, &a)) return;
  const int32_t savedH = penH_, savedV = penV_;
  MovePenTo(r.left, r.top);
  LineTo(r.right - 1, r.top);
  LineTo(r.right - 1, r.bottom - 1);
  LineTo(r.left, r.bottom - 1);
  LineTo(r.left, r.top);
  MovePenTo(savedH, savedV);
}

namespace {
template <class Fn>
void ForArea(Canvas* canvas, const Rect* rect, Fn fn) {
  // a.rect is already in surface coordinates and cut to the clip, so fn sees only pixels that may
  // be written.
  canvasdetail::SurfaceArea a;
  if (!canvasdetail::BeginSurfaceDraw(canvas, rect, &a)) return;
  for (int32_t y = a.rect.top; y < a.rect.bottom; ++y) {
    uint16_t* row = a.Row(y);
    for (int32_t x = a.rect.left; x < a.rect.right; ++x) row[x] = fn(row[x]);
  }
}
}  // namespace

void Canvas::FillRect(const Rect* rect) {
  const uint16_t c = foreColor_;
  // Uses foreColor_ directly and ignores penMode.
  ForArea(this, rect, [c](uint16_t) { return c; });
}

void Canvas::EraseRect(const Rect* rect) {
  ForArea(this, rect, [](uint16_t) { return uint16_t{0}; });
}

void Canvas::EraseAll() { EraseRect(nullptr); }

void Canvas::InvertRect(const Rect* rect) {
  const uint16_t pen = foreColor_, back = backColor_;
  // A pixel equal to the pen colour becomes the back colour, and any other pixel becomes the pen
  // colour.
  ForArea(this, rect, [pen, back](uint16_t p) { return p == pen ? back : pen; });
}

// ---------------------------------------------------------------------------
// Pixels, spans and the diamond.

void Canvas::SetPixel(int32_t h, int32_t v, uint16_t pixel) {
  // A one-pixel rectangle lets BeginSurfaceDraw do the clipping and the move to the surface;
  // a.rect.top and a.rect.left are then the surface position.
  const Rect one{v, h, v + 1, h + 1};
  canvasdetail::SurfaceArea a;
  if (!canvasdetail::BeginSurfaceDraw(this, &one, &a)) return;
  a.Row(a.rect.top)[a.rect.left] = pixel;
}

void Canvas::SetPixelPen(int32_t h, int32_t v) { SetPixel(h, v, foreColor_); }

// Takes v before h, the reverse of SetPixel.
void Canvas::SetPixelIndex(int32_t v, int32_t h, uint8_t index) { SetPixel(h, v, PaletteIndexToPixel(index)); }

void Canvas::DrawSpan(int32_t hEnd, uint16_t colour, bool checker) {
  // Draws along the pen row, both ends inclusive. The pen moves to hEnd before any check, so it
  // moves even when nothing is drawn.
  const int32_t v = penV_, from = std::min(penH_, hEnd), to = std::max(penH_, hEnd);
  penH_ = hEnd;
  if (!PenDraws(penMode, colour) || !HasPixels() || IsReadOnly()) return;
  // Spans are kept to the canvas's own pixels (not the clip) so that a span
  // passing the edge cannot write outside the surface.
  Rect visible;
  GetVisibleRect(&visible);
  // The visible rect is compared in canvas coordinates. The origin is added only when the row
  // address is formed.
  if (v < visible.top || v >= visible.bottom) return;
  const int32_t left = std::max(from, visible.left), right = std::min(to, visible.right - 1);
  if (left > right) return;
  canvasdetail::SurfaceArea a;
  Rect clip;
  GetClipRectOnSurface(&clip);
  const Point origin = GetOrigin();
  int32_t pitch = 0;
  uint16_t* base = GetPixels(&pitch);
  if (!base) return;
  a.base = base;
  a.pitch = pitch;
  // Offsetting the row by origin.h lets row[h] be indexed with canvas columns.
  uint16_t* row = a.Row(v + origin.v) + origin.h;
  for (int32_t h = left; h <= right; ++h) {
    if (checker) {
      // Checker spans write only pixels whose column parity matches the row's; for example, row 4
      // gets the even columns. These writes bypass penMode.
      if ((h & 1) != (v & 1)) continue;
      row[h] = colour;
    } else {
      PenWrite(penMode, colour, &row[h], false);
    }
  }
}

void Canvas::DrawSpanPen(int32_t hEnd, bool checker) { DrawSpan(hEnd, foreColor_, checker); }

// Draws a diamond of 2n+1 rows centred on (h, v). Example with n=2: row v-2 covers h..h, v-1
// covers h-2..h+2, v covers h-4..h+4, v+1 covers h-3..h+3, and v+2 covers h-1..h+1.
void Canvas::FillDiamond(int32_t v, int32_t h, uint8_t index, int32_t halfHeight, bool checker) {
  SetForeColorIndex(index);
  Rect visible;
  GetVisibleRect(&visible);
  // A negative halfHeight acts as 0, which gives a single pixel at the centre.
  const int32_t n = std::max(0, halfHeight);
  auto span = [&](int32_t row, int32_t left, int32_t right) {
    left = std::max(left, visible.left);
    right = std::min(right, visible.right - 1);
    if (left > right) return;
    MovePenTo(left, row);
    DrawSpan(right, foreColor_, checker);
  };
  for (int32_t row = v - n; row <= v + n; ++row) {
    if (row < visible.top) continue;
    // Rows come in increasing order, so the first row below the visible area ends the loop.
    if (row >= visible.bottom) break;
    if (row <= v) {
      const int32_t k = row - (v - n);
      span(row, h - 2 * k, h + 2 * k);
    } else {
      const int32_t j = row - v;
      span(row, h - 2 * n + 2 * j - 1, h + 2 * n - 2 * j + 1);
    }
  }
  // The pen is left at the centre, whatever the spans did to it.
  MovePenTo(h, v);
}

// ---------------------------------------------------------------------------
// Text.

void Canvas::DrawGlyph(const uint8_t* bits, const Rect& rect, int32_t mode) {
  // The bits hold one row per 1 byte (width up to 8) or 2 bytes, with the high bit leftmost. Mode
  // 0 paints fore and back colours, 1 paints fore on set bits, 2 mixes fore or back with the
  // pixel, and 3 mixes fore on set bits.
  if (!bits || mode < 0 || mode > 3) return;
  canvasdetail::SurfaceArea a;
  if (!canvasdetail::BeginSurfaceDraw(this, &rect, &a)) return;
  if ((mode == 2 || mode == 3) && !HalfTable) return;
  const int32_t bytesPerRow = rect.Width() <= 8 ? 1 : 2;
  // This is the glyph's surface origin. Clipping may have trimmed a.rect, so glyph indexes are
  // taken relative to it.
  const int32_t top = rect.top + a.originV, left = rect.left + a.originH;
  for (int32_t y = a.rect.top; y < a.rect.bottom; ++y) {
    const uint8_t* glyphRow = bits + static_cast<ptrdiff_t>(y - top) * bytesPerRow;
    uint16_t* row = a.Row(y);
    for (int32_t x = a.rect.left; x < a.rect.right; ++x) {
      const int32_t gx = x - left;
      // Columns past the stored bits read as unset. Example: a width of 10 uses 2 bytes per row,
      // and gx 9 tests bit 0x40 of byte 1.
      const bool set = gx < bytesPerRow * 8 && (glyphRow[gx / 8] & (0x80 >> (gx % 8)));
      uint16_t& p = row[x];
      switch (mode) {
        case 0:
          p = set ? foreColor_ : backColor_;
          break;
        case 1:
          if (set) p = foreColor_;
          break;
        case 2:
          p = CanvasDrawingHalfOf(set ? foreColor_ : backColor_, p);
          break;
        case 3:
          if (set) p = CanvasDrawingHalfOf(foreColor_, p);
          break;
      }
    }
  }
}

void Canvas::DrawChar(uint16_t code) {
  FontImageLib* font = FontImageLib::GetInstance();
  if (!font) return;
  const int32_t advance = font->GetCharWidth(code);
  // A zero advance draws nothing and leaves the pen where it is.
  if (advance == 0) return;
  PixMap glyph;
  font->GetGlyph(0, code, &glyph);
  // The glyph is read from the font's buffer that GetGlyph just filled, and it fills the 12 rows
  // above the pen.
  DrawGlyph(font->GlyphBuffer(), Rect{penV_ - kCellHeight, penH_, penV_, penH_ + advance}, textMode);
  penH_ += advance;
}

void Canvas::DrawText(const char* text, int32_t length, int32_t justification, int32_t) {
  const int32_t n = RunLength(text, length);
  if (n == 0) return;
  // The run is copied so that rotating blanks never changes the caller's text. The fourth argument
  // is ignored.
  std::string run(text, static_cast<size_t>(n));
  // With justification 1 or 3, the leading spaces are moved to the end before drawing.
  if (justification == 1 || justification == 3) RotateLeadingBlanks(run.data(), n);
  for (int32_t i = 0; i < n;) {
    const int32_t bytes = CharBytes(run.data(), i, n);
    const uint8_t lead = static_cast<uint8_t>(run[static_cast<size_t>(i)]);
    // Two-byte codes put the lead byte high; for example, bytes 0x88 0x9F give 0x889F.
    const uint16_t code =
        bytes == 2 ? static_cast<uint16_t>(lead << 8 | static_cast<uint8_t>(run[static_cast<size_t>(i) + 1])) : lead;
    DrawChar(code);
    i += bytes;
  }
}

void Canvas::DrawTextBox(const char* text, int32_t length, const Rect& rect) {
  const int32_t n = RunLength(text, length);
  // Lines wrap by byte count. Example: a width of 40 gives 6 columns. A two-byte character that
  // would pass the last column goes to the next line whole.
  const int32_t columns = rect.Width() / kByteWidth;
  const int32_t savedH = penH_, savedV = penV_;
  int32_t pos = 0;
  // Each line's pen row is the bottom of its cell. The row is kept in 64 bits and clamped so that
  // many lines cannot overflow.
  int64_t lineTop = int64_t{rect.top} + kCellHeight;
  while (pos < n) {
    int32_t taken = 0;
    while (pos + taken < n) {
      const int32_t bytes = CharBytes(text, pos + taken, n);
      if (taken + bytes > columns) break;
      taken += bytes;
    }
    // A box narrower than one character still takes one a line, so the
    // text always comes to an end.
    if (taken == 0) taken = CharBytes(text, pos, n);
    MovePenTo(rect.left, static_cast<int32_t>(std::clamp<int64_t>(lineTop, INT32_MIN, INT32_MAX)));
    DrawText(text + pos, taken, 0, 0);
    pos += taken;
    // One space at a break is dropped so that the next line does not start with it.
    if (pos < n && text[pos] == ' ') ++pos;
    lineTop += kCellHeight;
  }
  MovePenTo(savedH, savedV);
}

// Always 6 pixels per byte; the text itself is not read.
int32_t Canvas::TextWidth(const char*, int32_t length) { return length * kByteWidth; }

// Text that fits (6 pixels per byte) is left alone. Otherwise whole characters are kept within
// maxWidth-18, room for three 6-pixel dots. Example: "abcdefghij" with maxWidth 40 has limit 22,
// keeps 3 characters and becomes "abc...".
void Canvas::EllipsizeText(char* text, int32_t maxWidth) {
  if (!text) return;
  const int64_t n = static_cast<int64_t>(std::strlen(text));
  if (n * kByteWidth <= maxWidth) return;
  const int64_t limit = int64_t{maxWidth} - 18;
  int64_t pos = 0, x = 0;
  while (pos < n) {
    const int32_t bytes = CharBytes(text, static_cast<int32_t>(pos), static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)));
    if (x + bytes * kByteWidth > limit) break;
    x += bytes * kByteWidth;
    pos += bytes;
  }
  // The dots and the terminator stay inside the text: a cut too near its
  // end moves back to a character boundary that leaves room.
  while (pos > 0 && pos + 3 > n) {
    int64_t prev = 0;
    for (int64_t i = 0; i < pos;) {
      prev = i;
      i += CharBytes(text, static_cast<int32_t>(i), static_cast<int32_t>(n));
    }
    pos = prev;
  }
  const int64_t dots = std::min<int64_t>(3, n - pos);
  for (int64_t i = 0; i < dots; ++i) text[pos + i] = '.';
  text[pos + dots] = 0;
}

int32_t Canvas::LastNonBlank(const char* text, int32_t length) {
  // Returns -1 for null text, a length of 0 or less, or text that is all spaces, tabs and CRs.
  if (!text) return -1;
  for (int32_t i = length - 1; i >= 0; --i)
    if (!IsBlank(text[i])) return i;
  return -1;
}

void Canvas::CountBlanks(const char* text, int32_t length, int32_t* trailing, int32_t* blanks) {
  int32_t t = 0, b = 0;
  if (text && length > 0) {
    // Only spaces count, not tabs. Example: "a b  " gives 2 trailing and 1 blank before them. Null
    // output pointers are skipped.
    int32_t end = length;
    while (end > 0 && text[end - 1] == ' ') --end;
    t = length - end;
    for (int32_t i = 0; i < end; ++i)
      if (text[i] == ' ') ++b;
  }
  if (trailing) *trailing = t;
  if (blanks) *blanks = b;
}

void Canvas::RotateLeadingBlanks(char* text, int32_t length) {
  if (!text || length <= 0) return;
  int32_t lead = 0;
  while (lead < length && text[lead] == ' ') ++lead;
  // Keeps the order of the other bytes: "  ab" becomes "ab  ". Text that is all spaces is left
  // unchanged.
  std::rotate(text, text + lead, text + length);
}

// ---------------------------------------------------------------------------
// Distortion.

void Canvas::ApplyDistortion(const DistortionFrame* frame) {
  // Shifts each row sideways by its displacement and fills the vacated pixels with 0.
  if (!frame || frame->GetCount() <= 0 || !HasPixels() || IsReadOnly()) return;
  // The whole canvas, not the clip; kept to the pixels it can reach.
  Rect visible;
  GetVisibleRect(&visible);
  if (visible.IsEmpty()) return;
  Rect clip;
  GetClipRectOnSurface(&clip);
  const Point origin = GetOrigin();
  int32_t pitch = 0;
  uint16_t* base = GetPixels(&pitch);
  if (!base) return;
  const int32_t count = frame->GetCount();
  const int32_t height = bounds_.Height();
  const int32_t w = visible.Width();
  for (int32_t r = std::max(0, visible.top); r < std::min(height, visible.bottom); ++r) {
    // The frame is aligned to the bottom row, which takes the last element; rows above go
    // backwards and wrap. Example: with count 4 and height 10, row 9 uses 3, row 6 uses 0, and row
    // 5 uses 3 again.
    const int32_t d = frame->ElementAt(count - 1 - (height - 1 - r) % count);
    if (d == 0) continue;
    uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(base) +
                                                static_cast<ptrdiff_t>(r + origin.v) * pitch) +
                    visible.left + origin.h;
    // The shift is capped at the width, so a displacement of at least the width clears the row.
    // Example: w 100 and d -30 move pixels 30..99 to 0..69 and zero 70..99.
    const int64_t shift = std::min<int64_t>(std::abs(int64_t{d}), w);
    const int32_t s = static_cast<int32_t>(shift);
    if (d < 0) {
      // memmove, because the source and the destination overlap within the row.
      std::memmove(row, row + s, static_cast<size_t>(w - s) * 2);
      std::fill(row + (w - s), row + w, 0);
    } else {
      std::memmove(row + s, row, static_cast<size_t>(w - s) * 2);
      std::fill(row, row + s, 0);
    }
  }
}
