#pragma once
// The health gauge shown over a living object for two seconds after a hit:
// a 27 by 5 bar whose canvas refers to the cached gauge picture of its
// level. A newer gauge on the same object replaces it at once.
#include <cstdint>

#include "world/ObjectPane.h"

class DamageEffectObjectPane : public ObjectPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kWidth = 27;
  static constexpr int32_t kHeight = 5;
  static constexpr uint32_t kExpiryTimer = 0;
  static constexpr uint32_t kLifetime = 2000;

  DamageEffectObjectPane(uint32_t targetId, uint16_t level, uint32_t y, uint32_t x);
  ~DamageEffectObjectPane() override;
  // A pooled gauge takes a new target, level and cell.
  void Reset(uint32_t targetId, uint16_t level, uint32_t y, uint32_t x);

  // Shows the gauge on its target when that is a living object.
  void Show() override;
  void GetDrawOffset(int32_t* x, int32_t* y) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  uint32_t GetTargetId() const { return targetId_; }
  uint16_t GetLevel() const { return level_; }

  // Puts the pane in its place on the target (again after the target moved).
  void PlaceOn(ObjectPane* target);

 private:
  void ArmExpiry();

  uint32_t targetId_;
  uint16_t level_;
};
