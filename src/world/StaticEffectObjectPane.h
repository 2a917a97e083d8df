#pragma once
// A lasting effect that belongs to a map cell: it loops on the static effect
// clock until the map view takes it away, and marks its cell as occupied in
// the static effect map while it stands there.
#include <cstdint>

#include "world/EffectObjectPane.h"

class StaticEffectObjectPane : public EffectObjectPane {
 public:
  DECLARE_CLASSINFO()

  // The pace the map view gives static effects.
  static constexpr uint32_t kFrameInterval = 50;

  StaticEffectObjectPane(uint16_t effectNumber, uint32_t frameInterval, uint32_t y, uint32_t x, uint16_t map);
  ~StaticEffectObjectPane() override;

  uint16_t GetMapNumber() const { return map_; }

 protected:
  bool RestartAtEnd() override { return true; }
  uint32_t TimeNow() override;

 private:
  void MarkPresence(bool present);

  uint16_t map_;
};
