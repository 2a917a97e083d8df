#include "display/GrafPort.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/General2.h"
#include "core/memoryman.h"

void Region::IntersectRect(const Rect& rect) { ::IntersectRect(rect_, rect, &rect_); }

bool Region::Intersects(const Region& other) const { return ::IntersectRect(rect_, other.rect_, nullptr) != 0; }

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

void Region::SubtractRect(const Rect& r) {
  Rect& c = rect_;
  bool spansV = r.top <= c.top && c.bottom <= r.bottom;
  bool spansH = r.left <= c.left && c.right <= r.right;
  if (spansV) {
    if (spansH)
      SetEmpty();
    else if (r.left <= c.left && r.right < c.right)
      c.left = r.right + 1;
    else if (c.left < r.left && c.right <= r.right)
      c.right = r.left - 1;
  } else if (spansH) {
    if (r.top <= c.top && r.bottom < c.bottom)
      c.top = r.bottom + 1;
    else if (c.top < r.top && c.bottom <= r.bottom)
      c.bottom = r.top - 1;
  }
  if (c.IsEmpty()) SetEmpty();
}

void Region::Offset(int32_t dh, int32_t dv) {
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
  if (IsEmpty() && other.IsEmpty()) return true;
  return rect_ == other.rect_;
}

size_t PixMap::PixelBytes() const {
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
  if (!dest || dest == this) return;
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
  auto put = [&out](bool visible, int64_t count) {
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
    out.push_back(0);
  }
  if (out.size() > INT32_MAX) return;
  pMask = static_cast<uint8_t*>(MemoryMan::Alloc(out.size()));
  std::memcpy(pMask, out.data(), out.size());
  maskSize = static_cast<int32_t>(out.size());
}
