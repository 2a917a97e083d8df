/*
 * Implements Image planes: InitCopy and InitRef set the rectangle, work out plane 0's byte size
 * from its row count and pitch, and pass it to SetPlaneCopy or SetPlaneRef. Both of those free
 * whatever the plane held before. Owned blocks come from MemoryMan and go back to it in FreePlane,
 * and Clear and the destructor free every plane.
 */
#include "display/Image.h"

#include <cstring>

#include "core/memoryman.h"

Image::~Image() { Clear(); }

void* Image::Alloc(size_t size) { return MemoryMan::Alloc(size); }

namespace {
// The size is (bottom - top) rows times pitch, computed in 64 bits. It is 0 when that product is
// zero, negative or above INT32_MAX, which leaves the plane empty. For example, top 10, bottom 30
// and pitch 640 give 12800 bytes.
int32_t RowsBytes(int32_t pitch, const Rect& rect) {
  const int64_t bytes = static_cast<int64_t>(rect.bottom - static_cast<int64_t>(rect.top)) * pitch;
  return bytes > 0 && bytes <= INT32_MAX ? static_cast<int32_t>(bytes) : 0;
}
}  // namespace

void Image::InitCopy(const void* data, int32_t pitch, const Rect& rect) {
  rect_ = rect;
  SetPlaneCopy(0, data, pitch, RowsBytes(pitch, rect));
}

void Image::InitRef(void* data, int32_t pitch, const Rect& rect) {
  rect_ = rect;
  SetPlaneRef(0, data, pitch, RowsBytes(pitch, rect));
}

void Image::SetPlaneCopy(int plane, const void* data, int32_t pitch, int32_t size) {
  if (!Valid(plane)) return;
  FreePlane(plane);
  if (size <= 0) return;
  Plane& p = planes_[plane];
  p.data = static_cast<uint8_t*>(Alloc(static_cast<size_t>(size)));
  if (data) std::memcpy(p.data, data, static_cast<size_t>(size));
  p.pitch = pitch;
  p.size = size;
  p.owned = 1;
}

void Image::SetPlaneRef(int plane, void* data, int32_t pitch, int32_t size) {
  if (!Valid(plane)) return;
  FreePlane(plane);
  if (size <= 0) return;
  Plane& p = planes_[plane];
  p.data = static_cast<uint8_t*>(data);
  p.pitch = pitch;
  p.size = size;
  p.owned = 0;
}

void Image::FreePlane(int plane) {
  if (!Valid(plane)) return;
  Plane& p = planes_[plane];
  if (p.owned && p.data) MemoryMan::Free(p.data);
  // Resetting to defaults clears owned, so freeing the plane again does nothing.
  p = Plane{};
}

void Image::Clear() {
  for (int i = 0; i < kPlaneCount; ++i) FreePlane(i);
}
