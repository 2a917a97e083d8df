// The sun pane's drawing.
#include "world/Sun.h"

const ClassInfo Sun::classInfo(nullptr, &Pane::classInfo);

Sun::Sun() : Pane(0, 0) {}

Sun::~Sun() = default;

void Sun::Draw() {
  penMode = 0;
  SetForeColorIndex(kSunColourIndex);
  // With a null rectangle, the fill covers the pane's area in colour index 31.
  FillRect(nullptr);
}
