#pragma once
#include <cstddef>
#include <cstdint>

#include "display/GrafPort.h"

// A decoded picture of up to three planes: plane 0 holds 16-bit pixels,
// planes 1 and 2 the two mask kinds of effect frames. A plane either refers
// to bytes someone else keeps alive or owns a memory-manager block that the
// image frees.
class Image {
 public:
  static constexpr int kPlaneCount = 3;

  Image() = default;
  virtual ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // Sets the rectangle and makes plane 0 an owned copy (InitCopy) or a
  // reference (InitRef) of (bottom - top) rows of pitch bytes.
  void InitCopy(const void* data, int32_t pitch, const Rect& rect);
  void InitRef(void* data, int32_t pitch, const Rect& rect);

  // Plane 3 or more is ignored; a size of 0 or less leaves the plane empty
  // after freeing it; a copy of null data allocates without copying.
  void SetPlaneCopy(int plane, const void* data, int32_t pitch, int32_t size);
  void SetPlaneRef(int plane, void* data, int32_t pitch, int32_t size);
  void FreePlane(int plane);
  void Clear();

  uint8_t* GetPlaneData(int plane) const { return Valid(plane) ? planes_[plane].data : nullptr; }
  int32_t GetPlanePitch(int plane) const { return Valid(plane) ? planes_[plane].pitch : 0; }
  int32_t GetPlaneSize(int plane) const { return Valid(plane) ? planes_[plane].size : 0; }
  bool IsPlaneOwned(int plane) const { return Valid(plane) && planes_[plane].owned != 0; }
  const Rect& GetRect() const { return rect_; }
  void SetRect(const Rect& rect) { rect_ = rect; }

  static void* Alloc(size_t size);

 private:
  struct Plane {
    uint8_t* data = nullptr;
    int32_t pitch = 0;
    int32_t size = 0;
    uint8_t owned = 0;
  };
  static bool Valid(int plane) { return plane >= 0 && plane < kPlaneCount; }

  Rect rect_;
  Plane planes_[kPlaneCount];
};
