// The effect pane's identity: effect number, target, pace and facing.
#include "world/EffectObjectPane.h"

const ClassInfo EffectObjectPane::classInfo(nullptr, &ObjectPane::classInfo);

EffectObjectPane::EffectObjectPane(uint32_t targetId, uint16_t effectNumber, uint32_t frameInterval, uint32_t y,
                                   uint32_t x)
    : ObjectPane(kObjectEffect, 0, x, y),
      targetId_(targetId),
      effectNumber_(effectNumber),
      frameInterval_(frameInterval) {}

EffectObjectPane::~EffectObjectPane() = default;

void EffectObjectPane::Reset(uint32_t targetId, uint32_t frameInterval, uint32_t y, uint32_t x) {
  targetId_ = targetId;
  frameInterval_ = frameInterval;
  SetCell(x, y);
  step_ = 0;
}
