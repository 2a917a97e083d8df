#pragma once
#include <cstdint>

#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Spelled.h"

// A timed effect whose behaviour a test scripts: the slot it asks for, how
// many ticks it lives (-1 for ever), the level it shows, whether a hit or a
// cure of its code ends it, and the state bits and armour it applies.
class FakeSpelled : public ZA_Spelled {
 public:
  explicit FakeSpelled(uint16_t kind, int32_t code = 500, int32_t fixedSlot = -1)
      : ZA_Spelled(code, "fake", kind, 0), fixedSlot(fixedSlot) {}

  int32_t GetTimeLevel() const override { return level; }
  bool Tick(ZA_LivingObject&) override {
    ++tickCount;
    if (ticks == 0) return false;
    if (ticks > 0) --ticks;
    return true;
  }
  bool HandleEvent(const ZA_SpelledEvent& event) override {
    if (event.kind == ZA_SpelledEvent::kHit) return !endsOnHit;
    return !(event.kind == ZA_SpelledEvent::kCure && event.code == GetCode());
  }
  void ApplyFlag(ZA_LivingObject& owner) override {
    owner.AddStateFlags(flags);
    owner.AddArmourAdjustment(armour);
  }
  int32_t GetFixedSlot() const override { return fixedSlot; }

  int32_t fixedSlot;
  int32_t ticks = -1;
  int32_t level = 6;
  bool endsOnHit = false;
  uint32_t flags = 0;
  int32_t armour = 0;
  int32_t tickCount = 0;
};
