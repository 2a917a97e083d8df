#pragma once
// The map download's progress picture: a background centred in the map
// view's canvas and a bar that grows with each received row. The pictures
// come from the layout "lzymmap.txt"; it draws into a plain canvas.
#include <cstdint>

#include "core/Geometry.h"
#include "display/GrafPort.h"

class Canvas;

class MapProgressDisplay {
 public:
  static constexpr const char* kLayout = "lzymmap.txt";

  MapProgressDisplay() = default;
  ~MapProgressDisplay() { Free(); }
  MapProgressDisplay(const MapProgressDisplay&) = delete;
  MapProgressDisplay& operator=(const MapProgressDisplay&) = delete;

  // Reads the layout's four pictures; the layout current before is current
  // again afterwards, also when the layout is broken (then it throws as
  // the layout manager does). Nothing without a layout manager.
  void Load();
  void Free();
  bool IsLoaded() const { return loaded_; }

  // The picture after row y of a map of `height` rows; false, nothing
  // drawn, for the last row (which finishes the map) and outside the map.
  bool Draw(Canvas& canvas, int32_t y, int32_t height) const;

  bool HasHeadImage() const { return hasHead_; }
  const Rect& Bar() const { return bar_; }

 private:
  PixMap background_, head_, body_, tail_;
  bool loaded_ = false;
  bool hasHead_ = false;
  int32_t headColour_ = 0;
  int32_t minLength_ = 0;
  Rect bar_{};
};
