#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Geometry.h"
#include "core/LObject.h"

// A clip or dirty area: one rectangle, not a set. Union is the bounding
// rectangle; an empty region always holds the zero rectangle.
class Region : public LObject {
 public:
  Region() = default;
  explicit Region(const Rect& rect) { SetRect(rect); }

  bool IsEmpty() const { return rect_.IsEmpty(); }
  void SetEmpty() { rect_ = Rect{}; }
  void SetRect(const Rect& rect) { rect_ = rect.IsEmpty() ? Rect{} : rect; }
  void Copy(const Region& other) { SetRect(other.rect_); }
  void GetRect(Rect* out) const {
    if (out) *out = rect_;
  }
  const Rect& GetRect() const { return rect_; }

  void Intersect(const Region& other) { IntersectRect(other.rect_); }
  void IntersectRect(const Rect& rect);
  bool Intersects(const Region& other) const;
  void Union(const Region& other) { UnionRect(other.rect_); }
  void UnionRect(const Rect& rect);
  // Removes rect only where the rest stays one rectangle (a side band);
  // anything else leaves the region as it is.
  void Subtract(const Region& other) { SubtractRect(other.rect_); }
  void SubtractRect(const Rect& rect);
  void Offset(int32_t dh, int32_t dv);
  bool Contains(const Region& other) const;
  bool Equals(const Region& other) const;

 private:
  Rect rect_;
};

// An image descriptor: 8-bit palette indices (paletteId >= 0) or 16-bit
// pixels (paletteId -1). The buffer starts at the pixel (bounds.top,
// bounds.left). A PixMap is a plain value; the owner of its buffers frees
// them with Free, one that only borrows a library's pixels never does.
struct PixMap {
  uint8_t* pBaseAddr = nullptr;
  int32_t rowBytes = 0;
  Rect bounds;
  int32_t maskSize = 0;
  // Per row, run bytes (count 1..127, bit 7 set for visible pixels) and a 0.
  uint8_t* pMask = nullptr;
  int32_t hotSpotV = 0;
  int32_t hotSpotH = 0;
  int32_t paletteId = 0;
  int32_t reserved = -1;

  // Frees the pixels and the mask; the other fields stay.
  void Free();
  // Frees dest's buffers and makes it an owning copy of this map.
  void CopyTo(PixMap* dest) const;
  // A new owned 16-bit map of half the size: every pixel the mean of a
  // 2 x 2 block (through the palette for 8-bit pixels), by three 50 percent
  // blends. The caller frees it with Free.
  PixMap CreateHalfSize() const;
  // Rebuilds the mask from the 8-bit pixels (index 0 transparent). A map
  // without pixels, or whose rows do not fit its row bytes, gets no mask.
  void BuildMask();
  // Bytes of the pixel buffer as described (0 when it describes none).
  size_t PixelBytes() const;
};

// The index of the mixed colour of two palette indices (symmetric; (i, i)
// is i): the entry of the default palette nearest to the 50 percent blend of
// the two colours, worked out for every pair on first use.
uint8_t MixPaletteIndices(uint8_t a, uint8_t b);
// Forgets the table, so that the next call works it out again.
void ResetPaletteMixTable();
