#pragma once
#include <cstddef>
#include <cstdint>

#include "display/DirectDrawCanvas.h"
#include "display/GrafPort.h"

// The planes of a decoded image as a copy reads them: plane 0 16-bit pixels,
// plane 1 a 16-bit level or alpha image aligned with plane 0, plane 2
// run-coded levels (u32 row offsets, then u16 codes). Every plane starts at
// the image rectangle's top-left; size is the plane's byte count (0 when
// unknown or missing). The bytes stay with the image.
struct ImagePlanes {
  const uint8_t* data[3] = {nullptr, nullptr, nullptr};
  int32_t pitch[3] = {0, 0, 0};
  int32_t size[3] = {0, 0, 0};
  Rect rect;
};

// Drawing-mode numbers shared by every copy.
namespace drawmode {
constexpr int32_t kOpaque = 0;
constexpr int32_t kKeyed = 1;
constexpr int32_t kHalf = 2;
constexpr int32_t kHalfKeyed = 3;
constexpr int32_t kMixByBrightness = 8;
constexpr int32_t kRunBlend = 9;
constexpr int32_t kFadeFirst = 10;  // to 42
constexpr int32_t kBlendKeyedFirst = 43;  // to 75
constexpr int32_t kScreen = 76;
constexpr int32_t kAdd = 77;
constexpr int32_t kBlendMap = 78;
constexpr int32_t kAlphaLayer = 79;
constexpr int32_t kGreyFirst = 80;  // to 87
constexpr int32_t kBlendFirst = 88;  // to 120
// Level L (1 to 32) times this plus a colour: fade towards the colour.
constexpr int32_t kColourLevelUnit = 65536;
}  // namespace drawmode

// What the drawing primitives share: the canvas's pixels through its owning
// surface, and a rectangle in surface coordinates cut to the clip.
namespace canvasdetail {
struct SurfaceArea {
  uint16_t* base = nullptr;
  int32_t pitch = 0;
  Rect clip;  // the clip rectangle on the surface
  Rect rect;  // the asked rectangle, moved to the surface and clipped
  int32_t originV = 0, originH = 0;
  uint16_t* Row(int32_t y) const {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(base) + static_cast<ptrdiff_t>(y) * pitch);
  }
};
// Locks the canvas (it stays locked). False when it has no pixels, is
// read-only, or the rectangle (null: the whole clip) is cut away.
bool BeginSurfaceDraw(Canvas* canvas, const Rect* rect, SurfaceArea* out);
}  // namespace canvasdetail
