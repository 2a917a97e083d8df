#pragma once
// The base of a shadow picture: a pane of its own that the screen composes
// blended half and half with what lies below (pixel 0 transparent), made on
// the first request and resized on every later one, and the conversion of
// rectangles into the shadow's coordinates by an origin that a derived kind
// gives.
#include <cstdint>

#include "core/Geometry.h"

class Pane;

class ShadowObject {
 public:
  // The layer code of the shadow pane: half-and-half blending.
  static constexpr int32_t kShadowCopyMode = 3;

  ShadowObject() = default;
  // Releases the pane's pixels, hides it and destroys it at once: nothing
  // but this object holds it.
  virtual ~ShadowObject();
  ShadowObject(const ShadowObject&) = delete;
  ShadowObject& operator=(const ShadowObject&) = delete;

  // The shadow's origin {y, x} in the coordinates the rectangles come in.
  virtual void GetOrigin(Point* origin) = 0;
  // Draws the shadow into its pane; what that means is the derived kind's.
  virtual void DrawShadow() = 0;
  // Moves the rectangle by minus the origin.
  virtual void ToShadowRect(Rect* rect);
  // Null until PreparePane first runs.
  virtual Pane* GetPane();
  // The pane, made on the first call (system-memory pixels), sized to
  // {0, 0, height, width} on every call.
  virtual Pane* PreparePane(int32_t width, int32_t height);

 private:
  Pane* pane_ = nullptr;
};
