// The looping effect of a map cell.
#include "world/StaticEffectObjectPane.h"

#include "world/StaticEffectMap.h"

const ClassInfo StaticEffectObjectPane::classInfo(nullptr, &EffectObjectPane::classInfo);

StaticEffectObjectPane::StaticEffectObjectPane(uint16_t effectNumber, uint32_t frameInterval, uint32_t y, uint32_t x,
                                               uint16_t map)
    : EffectObjectPane(0, effectNumber, frameInterval, y, x), map_(map) {
  SetKind(kObjectStaticEffect);
  // Presence is marked only when the static effect map holds this pane's map.
  MarkPresence(true);
}

// It is cleared under the same test, so a pane that outlives a map change leaves the rebuilt grid
// untouched.
StaticEffectObjectPane::~StaticEffectObjectPane() { MarkPresence(false); }

void StaticEffectObjectPane::MarkPresence(bool present) {
  StaticEffectMap* statics = StaticEffectMap::GetInstance();
  if (statics && statics->GetCurrentMap() == map_)
    statics->SetPresent(static_cast<int32_t>(GetCellX()), static_cast<int32_t>(GetCellY()), present);
}

// Every static effect reads the shared clock, so all of them advance on the same 50 ms ticks.
uint32_t StaticEffectObjectPane::TimeNow() { return StaticEffectMap::GetClock(); }
