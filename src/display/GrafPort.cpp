/*
 * Holds regions as one bounding rectangle each and gives PixMap its buffer helpers: size, freeing,
 * deep copy, a run-length visibility mask and a half-size 16-bit downscale. Union grows the box to
 * the bounds of both; subtract trims only when the cut covers a full side, so a region may cover
 * more than its true area. A lazily built triangular table maps each pair of palette-0 indices to
 * the nearest colour of their blend. That table is kept until ResetPaletteMixTable clears it.
 */
#include "display/GrafPort.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "core/General2.h"
#include "core/memoryman.h"
#include "display/PaletteMan.h"
#include "display/PixelTables.h"
#include "display/VideoSystem.h"

void Region::IntersectRect(const Rect& rect) { ::IntersectRect(rect_, rect, &rect_); }

bool Region::Intersects(const Region& other) const { return ::IntersectRect(rect_, other.rect_, nullptr) != 0; }

// Empty inputs are ignored and an empty region takes the rect as given, so stale empty coordinates
// never widen the box.
void Region::UnionRect(const Rect& rect) {
  if (rect.IsEmpty()) return;
  if (IsEmpty()) {
    rect_ = rect;
    return;
  }
  rect_.top = std::min(rect_.top, rect.top);
  rect_.left = std::min(rect_.left, rect.left);
  rect_.bottom = std::max(rect_.bottom, rect.bottom);
  rect_.right = std::max(rect_.right, rect.right);
}

// A cut through the middle, or one spanning neither axis fully, leaves the rectangle unchanged.
void Region::SubtractRect(const Rect& r) {
  Rect& c = rect_;
  bool spansV = r.top <= c.top && c.bottom <= r.bottom;
  bool spansH = r.left <= c.left && c.right <= r.right;
  // With c {0, 0, 10, 10} and r {0, 0, 10, 4}, r spans the height and covers the left edge, so
  // c.left becomes 4.
  if (spansV) {
    if (spansH)
      SetEmpty();
    else if (r.left <= c.left && r.right < c.right)
      c.left = r.right;
    else if (c.left < r.left && c.right <= r.right)
      c.right = r.left;
  } else if (spansH) {
    if (r.top <= c.top && r.bottom < c.bottom)
      c.top = r.bottom;
    else if (c.top < r.top && c.bottom <= r.bottom)
      c.bottom = r.top;
  }
  // Collapsed results are reset to the canonical empty region.
  if (c.IsEmpty()) SetEmpty();
}

void Region::Offset(int32_t dh, int32_t dv) {
  // Empty regions are not moved, so they stay canonical.
  if (IsEmpty()) return;
  rect_.top += dv;
  rect_.bottom += dv;
  rect_.left += dh;
  rect_.right += dh;
}

bool Region::Contains(const Region& other) const {
  if (other.IsEmpty()) return true;
  if (IsEmpty()) return false;
  const Rect& o = other.rect_;
  return o.top >= rect_.top && o.left >= rect_.left && o.bottom <= rect_.bottom && o.right <= rect_.right;
}

bool Region::Equals(const Region& other) const {
  // Empty regions compare equal whatever coordinates they hold.
  if (IsEmpty() && other.IsEmpty()) return true;
  return rect_ == other.rect_;
}

size_t PixMap::PixelBytes() const {
  // Computed in 64 bits so bottom - top cannot overflow.
  int64_t height = int64_t{bounds.bottom} - bounds.top;
  if (height <= 0 || rowBytes <= 0) return 0;
  return static_cast<size_t>(height) * static_cast<size_t>(rowBytes);
}

void PixMap::Free() {
  MemoryMan::Free(pBaseAddr);
  MemoryMan::Free(pMask);
  pBaseAddr = nullptr;
  pMask = nullptr;
  maskSize = 0;
}

void PixMap::CopyTo(PixMap* dest) const {
  // Copying into itself would free the buffers it is about to read.
  if (!dest || dest == this) return;
  // The destination's own buffers are freed before the struct copy overwrites its pointers.
  dest->Free();
  *dest = *this;
  dest->pBaseAddr = nullptr;
  dest->pMask = nullptr;
  size_t bytes = PixelBytes();
  if (pBaseAddr && bytes) {
    dest->pBaseAddr = static_cast<uint8_t*>(MemoryMan::Alloc(bytes));
    std::memcpy(dest->pBaseAddr, pBaseAddr, bytes);
  }
  if (pMask && maskSize > 0) {
    dest->pMask = static_cast<uint8_t*>(MemoryMan::Alloc(static_cast<size_t>(maskSize)));
    std::memcpy(dest->pMask, pMask, static_cast<size_t>(maskSize));
  } else {
    dest->maskSize = 0;
  }
}

void PixMap::BuildMask() {
  MemoryMan::Free(pMask);
  pMask = nullptr;
  maskSize = 0;
  int64_t width = int64_t{bounds.right} - bounds.left;
  int64_t height = int64_t{bounds.bottom} - bounds.top;
  if (!pBaseAddr || width <= 0 || height <= 0 || rowBytes < width) return;

  std::vector<uint8_t> out;
  // Each byte holds a run length in its low 7 bits and 0x80 for visible; longer runs split, so 300
  // visible pixels give 0xFF, 0xFF, 0xAE.
  auto put = [&out](bool visible, int64_t count) {
    // A zero-length run writes nothing, since the loop tests count > 0 first.
    for (; count > 0; count -= 127) out.push_back(static_cast<uint8_t>((count > 127 ? 127 : count) | (visible ? 0x80 : 0)));
  };
  for (int64_t y = 0; y < height; ++y) {
    const uint8_t* row = pBaseAddr + y * rowBytes;
    int64_t run = 0;
    bool visible = false;
    for (int64_t x = 0; x < width; ++x) {
      bool v = row[x] != 0;
      if (run > 0 && v != visible) {
        put(visible, run);
        run = 0;
      }
      visible = v;
      ++run;
    }
    put(visible, run);
    // Every row ends with a 0 byte: the row 0, 0, 5, 5, 5 encodes as 0x02, 0x83, 0x00.
    out.push_back(0);
  }
  if (out.size() > INT32_MAX) return;
  pMask = static_cast<uint8_t*>(MemoryMan::Alloc(out.size()));
  std::memcpy(pMask, out.data(), out.size());
  maskSize = static_cast<int32_t>(out.size());
}

namespace {
uint16_t Blend(uint16_t a, uint16_t b) {
  // Sums the halved parts of both pixels and adds the low bits both share, using the precomputed
  // tables when present and otherwise halving per the 555 or 565 format.
  if (HalfTable && LowBitsTable) return static_cast<uint16_t>(HalfTable[a] + HalfTable[b] + (LowBitsTable[a] & LowBitsTable[b]));
  uint16_t ha, la, hb, lb;
  const bool is565 = VideoSystem::GetPixelFormat() != kPixelFormat555;
  HalvePixel(a, &ha, &la, is565);
  HalvePixel(b, &hb, &lb, is565);
  return static_cast<uint16_t>(ha + hb + (la & lb));
}
}  // namespace

PixMap PixMap::CreateHalfSize() const {
  PixMap out;
  out.paletteId = -1;
  const int32_t srcWidth = bounds.right - bounds.left, srcHeight = bounds.bottom - bounds.top;
  // Bounds are halved and odd edges dropped: {3, 5, 10, 12} becomes {1, 2, 4, 5}, 3 by 3.
  out.bounds.top = bounds.top / 2;
  out.bounds.left = bounds.left / 2;
  out.bounds.bottom = out.bounds.top + std::max(0, srcHeight / 2);
  out.bounds.right = out.bounds.left + std::max(0, srcWidth / 2);
  const int32_t w = out.bounds.right - out.bounds.left, h = out.bounds.bottom - out.bounds.top;
  out.rowBytes = 2 * w;
  // The result is always direct 16-bit (paletteId -1); from here on an unreadable source returns a
  // zeroed buffer of the right size.
  if (w <= 0 || h <= 0) return out;
  out.pBaseAddr = static_cast<uint8_t*>(MemoryMan::AllocClear(static_cast<size_t>(h) * out.rowBytes));
  const bool indexed = paletteId != -1;
  // Rows that do not fit the row bytes describe no pixels to read.
  if (!pBaseAddr || rowBytes < (indexed ? srcWidth : 2 * srcWidth)) return out;
  const uint16_t* palette = nullptr;
  if (indexed) {
    PaletteMan* pm = PaletteMan::GetInstance();
    if (!pm) return out;
    palette = pm->GetPalette(paletteId);
  }
  // Reads pixels relative to pBaseAddr, not to the bounds origin; indexed sources go through the
  // palette.
  auto at = [&](int32_t y, int32_t x) -> uint16_t {
    const uint8_t* row = pBaseAddr + static_cast<size_t>(y) * rowBytes;
    if (indexed) return palette[row[x]];
    uint16_t v;
    std::memcpy(&v, row + 2 * static_cast<size_t>(x), 2);
    return v;
  };
  for (int32_t y = 0; y < h; ++y) {
    uint16_t* dst = reinterpret_cast<uint16_t*>(out.pBaseAddr + static_cast<size_t>(y) * out.rowBytes);
    for (int32_t x = 0; x < w; ++x) {
      // Each output pixel blends the two pixels of its lower row, then the two of its upper row,
      // and then blends the two results.
      const uint16_t lower = Blend(at(2 * y + 1, 2 * x), at(2 * y + 1, 2 * x + 1));
      const uint16_t upper = Blend(at(2 * y, 2 * x), at(2 * y, 2 * x + 1));
      dst[x] = Blend(lower, upper);
    }
  }
  return out;
}

namespace {
// Lower triangle: entry (a, b) at max * (max + 1) / 2 + min.
constexpr size_t kMixEntries = 256 * 257 / 2;
// A function-local static, so the table exists on first use, and ResetPaletteMixTable can empty it
// in place.
std::vector<uint8_t>& PaletteMixTable() {
  static std::vector<uint8_t> table;
  return table;
}

// Built from palette 0; without a PaletteMan every pair maps to its lower index.
void BuildPaletteMixTable() {
  std::vector<uint8_t>& table = PaletteMixTable();
  table.assign(kMixEntries, 0);
  PaletteMan* pm = PaletteMan::GetInstance();
  const uint16_t* pal = pm ? pm->GetPalette(0) : nullptr;
  const bool is565 = VideoSystem::GetPixelFormat() != kPixelFormat555;
  // Brings each colour to three 5-bit channels; 565 green drops its lowest bit.
  auto channels = [is565](uint16_t p, int c[3]) {
    c[0] = is565 ? p >> 11 : (p >> 10) & 31;
    c[1] = is565 ? ((p >> 5) & 63) >> 1 : (p >> 5) & 31;
    c[2] = p & 31;
  };
  int colours[256][3];
  for (int i = 0; i < 256; ++i) channels(pal ? pal[i] : 0, colours[i]);
  for (int hi = 0; hi < 256; ++hi)
    for (int lo = 0; lo <= hi; ++lo) {
      uint8_t best = static_cast<uint8_t>(lo);
      // Equal indices keep their own index.
      if (pal && lo != hi) {
        const uint16_t mixed = Blend(pal[lo], pal[hi]);
        int want[3];
        channels(mixed, want);
        int bestDistance = INT32_MAX;
        // Only strictly smaller squared distances replace the best, so ties keep the lower index.
        for (int i = 1; i < 256; ++i) {  // index 0 is transparent
          int d = 0;
          for (int c = 0; c < 3; ++c) d += (colours[i][c] - want[c]) * (colours[i][c] - want[c]);
          if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<uint8_t>(i);
          }
        }
      }
      // For the pair (3, 5): 5 * 6 / 2 + 3 = 18.
      table[static_cast<size_t>(hi) * (hi + 1) / 2 + lo] = best;
    }
}
}  // namespace

uint8_t MixPaletteIndices(uint8_t a, uint8_t b) {
  // Equal indices return at once, without building the table.
  if (a == b) return a;
  // Built on first need from the palette and pixel format of that moment.
  if (PaletteMixTable().empty()) BuildPaletteMixTable();
  const size_t hi = std::max(a, b), lo = std::min(a, b);
  return PaletteMixTable()[hi * (hi + 1) / 2 + lo];
}

// Empties the table so the next mix rebuilds it, for instance after the palette or pixel format
// changes.
void ResetPaletteMixTable() { PaletteMixTable() = {}; }
