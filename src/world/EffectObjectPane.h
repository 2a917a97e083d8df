#pragma once
// An effect animation on a living object or on a cell: the effect's number
// in the effect images, the object it plays on (0 for a cell), the step it
// has reached, its pace and its facing. The pool of idle effect panes reuses
// one only for the same effect number.
#include <cstdint>

#include "world/ObjectPane.h"

class EffectObjectPane : public ObjectPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kDefaultFacing = 1;

  EffectObjectPane(uint32_t targetId, uint16_t effectNumber, uint32_t frameInterval, uint32_t y, uint32_t x);
  ~EffectObjectPane() override;
  // Ready for reuse with the same effect: a new target, pace and cell, from
  // step 0; the facing stays.
  void Reset(uint32_t targetId, uint32_t frameInterval, uint32_t y, uint32_t x);

  uint16_t GetEffectNumber() const { return effectNumber_; }
  uint32_t GetTargetId() const { return targetId_; }
  uint32_t GetFrameInterval() const { return frameInterval_; }
  uint8_t GetStep() const { return step_; }
  void SetFacing(int32_t facing) { facing_ = facing; }
  int32_t GetFacing() const { return facing_; }

 private:
  uint32_t targetId_;
  uint16_t effectNumber_;
  uint8_t step_ = 0;
  uint32_t frameInterval_;
  int32_t facing_ = kDefaultFacing;
};
