// The program's effect launcher.
#include "world/EffectAnimations.h"

#include "world/EffectObjectPane.h"

void EffectAnimations::Start(EffectObjectPane& pane) { pane.Start(); }

void EffectAnimations::Fly(uint32_t, ObjectPane&, ObjectPane&, Point, Point) {}
