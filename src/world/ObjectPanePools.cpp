// The pools of effect panes, health gauges and name labels.
#include "world/ObjectPanePools.h"

namespace {
// Idle panes go through the bin when there is one.
void ObjectPanePoolThrow(Pane* pane) {
  // With a bin present the idle pane is thrown into it; without one it is destroyed on the spot,
  // so disposal still works when no bin exists.
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(pane);
  else
    BlackHole::DestroyPaneNow(pane);
}
}  // namespace

void EffectObjectPool::DisposeIdle(EffectObjectPane* pane) { ObjectPanePoolThrow(pane); }

// Only a pane with the same effect number is taken; idle panes of other effects stay pooled, so
// the result can be null even when the pool is not empty.
EffectObjectPane* EffectObjectPool::TakeIdleEffect(uint16_t effectNumber) {
  return TakeIdle([effectNumber](const EffectObjectPane& pane) { return pane.GetEffectNumber() == effectNumber; });
}

EffectObjectPane* EffectObjectPool::Acquire(uint32_t targetId, uint16_t effectNumber, uint32_t frameInterval,
                                            uint32_t y, uint32_t x) {
  // A matched pane keeps its effect number and gets only the target, frame interval and cell
  // through Reset; the cell arrives as y before x.
  if (EffectObjectPane* pane = TakeIdleEffect(effectNumber)) {
    pane->Reset(targetId, frameInterval, y, x);
    return pane;
  }
  return new EffectObjectPane(targetId, effectNumber, frameInterval, y, x);
}

void DamageEffectObjectPool::DisposeIdle(DamageEffectObjectPane* pane) { ObjectPanePoolThrow(pane); }

DamageEffectObjectPane* DamageEffectObjectPool::Acquire(uint32_t targetId, uint16_t level, uint32_t y, uint32_t x) {
  // A null match takes the first idle gauge in list order, since any gauge can be reset to any
  // target and level.
  if (DamageEffectObjectPane* pane = TakeIdle(nullptr)) {
    pane->Reset(targetId, level, y, x);
    return pane;
  }
  return new DamageEffectObjectPane(targetId, level, y, x);
}

void NameObjectPool::DisposeIdle(NameObjectPane* pane) { ObjectPanePoolThrow(pane); }

NameObjectPane* NameObjectPool::Acquire(uint32_t targetId, const char* name, size_t length, uint32_t y, uint32_t x) {
  if (NameObjectPane* pane = TakeIdle(nullptr)) {
    pane->Reset(targetId, name, length, y, x);
    return pane;
  }
  return new NameObjectPane(targetId, name, length, y, x);
}

// When GetInstance yields no pool the pane is built new, so callers get a pane either way.
EffectObjectPane* AcquireEffectPane(uint32_t targetId, uint16_t effectNumber, uint32_t frameInterval, uint32_t y,
                                    uint32_t x) {
  if (EffectObjectPool* pool = EffectObjectPool::GetInstance())
    return pool->Acquire(targetId, effectNumber, frameInterval, y, x);
  return new EffectObjectPane(targetId, effectNumber, frameInterval, y, x);
}

DamageEffectObjectPane* AcquireDamageEffectPane(uint32_t targetId, uint16_t level, uint32_t y, uint32_t x) {
  if (DamageEffectObjectPool* pool = DamageEffectObjectPool::GetInstance()) return pool->Acquire(targetId, level, y, x);
  return new DamageEffectObjectPane(targetId, level, y, x);
}

NameObjectPane* AcquireNamePane(uint32_t targetId, const char* name, size_t length, uint32_t y, uint32_t x) {
  if (NameObjectPool* pool = NameObjectPool::GetInstance()) return pool->Acquire(targetId, name, length, y, x);
  return new NameObjectPane(targetId, name, length, y, x);
}

void PrepareObjectPanePools() {
  // An existing pool is emptied, its idle panes leaving through the bin by DisposeIdle; a missing
  // one is created, and its pointer is not stored here, so it is reached later only through
  // GetInstance.
  if (EffectObjectPool* effects = EffectObjectPool::GetInstance())
    effects->Empty();
  else
    new EffectObjectPool();
  if (DamageEffectObjectPool* gauges = DamageEffectObjectPool::GetInstance())
    gauges->Empty();
  else
    new DamageEffectObjectPool();
  if (NameObjectPool* labels = NameObjectPool::GetInstance())
    labels->Empty();
  else
    new NameObjectPool();
}

void DeleteObjectPanePools() {
  // Deleting a null instance does nothing; a live pool's destructor destroys its idle panes at
  // once, not through the bin.
  delete EffectObjectPool::GetInstance();
  delete DamageEffectObjectPool::GetInstance();
  delete NameObjectPool::GetInstance();
}
