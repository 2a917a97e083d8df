#pragma once
// The line a help page shows while nothing on it is chosen.
#include <cstdint>
#include <string>

#include "core/Geometry.h"

class Canvas;

class InfoHint {
 public:
  InfoHint(int message, uint8_t colour) : message_(message), colour_(colour) {}

  // Draws the message centred across `across`, `cell` pixels a byte, with
  // the pen at row `top`. The message is looked up on the first drawing
  // only, not on every repaint.
  void Draw(Canvas& canvas, const Rect& across, int32_t top, int32_t cell);

 private:
  int message_;
  uint8_t colour_;
  std::string text_;
  bool fetched_ = false;
};
