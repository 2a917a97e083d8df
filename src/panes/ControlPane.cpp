// The control base: type, visual state and the enabled flag.
#include "panes/ControlPane.h"

const ClassInfo ControlPane::classInfo(nullptr, &Pane::classInfo);

// With a null rect, the frame is left as the base constructor set it.
ControlPane::ControlPane(uint8_t typeCode, const Rect* rect) : Pane(1, 0), typeCode_(typeCode) {
  if (rect) SetFrame(*rect);
}

// These setters redraw the whole control only on an actual change.
void ControlPane::SetState(uint8_t state) {
  if (state == state_) return;
  state_ = state;
  Invalidate(nullptr);
}

void ControlPane::Enable() {
  if (enabled_) return;
  enabled_ = 1;
  Invalidate(nullptr);
}

void ControlPane::Disable() {
  if (!enabled_) return;
  enabled_ = 0;
  Invalidate(nullptr);
}

uint8_t ControlPane::HitTest(Point) const { return kHitNone; }
