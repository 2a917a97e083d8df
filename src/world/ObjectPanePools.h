#pragma once
// The map view's pools of effect panes, health gauges and name labels. The
// map view creates them (or empties them when they exist); the application
// deletes them at shutdown. Their idle panes leave through the bin.
#include "core/LObject.h"
#include "world/DamageEffectObjectPane.h"
#include "world/EffectObjectPane.h"
#include "world/NameObjectPane.h"
#include "world/Pool.h"

class EffectObjectPool : public Pool<EffectObjectPane>, public Singleton<EffectObjectPool> {
 public:
  EffectObjectPool() = default;
  ~EffectObjectPool() override = default;
  void DisposeIdle(EffectObjectPane* pane) override;
  // An idle pane of that effect number, taken out of its cell; null when
  // there is none.
  EffectObjectPane* TakeIdleEffect(uint16_t effectNumber);
  // An idle pane of that effect number reset for the target, else a new
  // pane.
  EffectObjectPane* Acquire(uint32_t targetId, uint16_t effectNumber, uint32_t frameInterval, uint32_t y, uint32_t x);
};

class DamageEffectObjectPool : public Pool<DamageEffectObjectPane>, public Singleton<DamageEffectObjectPool> {
 public:
  DamageEffectObjectPool() = default;
  ~DamageEffectObjectPool() override = default;
  void DisposeIdle(DamageEffectObjectPane* pane) override;
  // Any idle gauge reset for the target, else a new one.
  DamageEffectObjectPane* Acquire(uint32_t targetId, uint16_t level, uint32_t y, uint32_t x);
};

class NameObjectPool : public Pool<NameObjectPane>, public Singleton<NameObjectPool> {
 public:
  NameObjectPool() = default;
  ~NameObjectPool() override = default;
  void DisposeIdle(NameObjectPane* pane) override;
  // Any idle label reset for the target, else a new one.
  NameObjectPane* Acquire(uint32_t targetId, const char* name, size_t length, uint32_t y, uint32_t x);
};

// From the pool when it exists, else built: what the map view shows.
EffectObjectPane* AcquireEffectPane(uint32_t targetId, uint16_t effectNumber, uint32_t frameInterval, uint32_t y,
                                    uint32_t x);
DamageEffectObjectPane* AcquireDamageEffectPane(uint32_t targetId, uint16_t level, uint32_t y, uint32_t x);
NameObjectPane* AcquireNamePane(uint32_t targetId, const char* name, size_t length, uint32_t y, uint32_t x);

// Creates each pool that is absent and empties each that exists.
void PrepareObjectPanePools();
// Deletes the pools (what is idle is deleted at once).
void DeleteObjectPanePools();
