// The pools of effect panes, health gauges and name labels.
#include "world/ObjectPanePools.h"

namespace {
// Idle panes go through the bin when there is one.
void ObjectPanePoolThrow(Pane* pane) {
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(pane);
  else
    BlackHole::DestroyPaneNow(pane);
}
}  // namespace

void EffectObjectPool::DisposeIdle(EffectObjectPane* pane) { ObjectPanePoolThrow(pane); }

EffectObjectPane* EffectObjectPool::TakeIdleEffect(uint16_t effectNumber) {
  return TakeIdle([effectNumber](const EffectObjectPane& pane) { return pane.GetEffectNumber() == effectNumber; });
}

void DamageEffectObjectPool::DisposeIdle(DamageEffectObjectPane* pane) { ObjectPanePoolThrow(pane); }

void NameObjectPool::DisposeIdle(NameObjectPane* pane) { ObjectPanePoolThrow(pane); }

void PrepareObjectPanePools() {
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
  delete EffectObjectPool::GetInstance();
  delete DamageEffectObjectPool::GetInstance();
  delete NameObjectPool::GetInstance();
}
