#pragma once
// The effect launcher of the running program: a packet's effect pane starts
// its own animation, and a flight becomes a moving effect pane in the map
// view's object list.
#include "world/EffectLauncher.h"

class EffectAnimations : public EffectLauncher {
 public:
  EffectAnimations() = default;
  ~EffectAnimations() override = default;

  void Start(EffectObjectPane& pane) override;
  void Fly(uint32_t effectIndex, ObjectPane& source, ObjectPane& target, Point from, Point to) override;
};
