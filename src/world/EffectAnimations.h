#pragma once
// The effect launcher of the running program: a packet's effect pane starts
// its own animation. Flights between objects wait for the moving effects;
// until those exist a flight shows nothing.
#include "world/EffectLauncher.h"

class EffectAnimations : public EffectLauncher {
 public:
  EffectAnimations() = default;
  ~EffectAnimations() override = default;

  void Start(EffectObjectPane& pane) override;
  void Fly(uint32_t effectIndex, ObjectPane& source, ObjectPane& target, Point from, Point to) override;
};
