// The pools of health gauges and name labels.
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

void DamageEffectObjectPool::DisposeIdle(DamageEffectObjectPane* pane) { ObjectPanePoolThrow(pane); }

void NameObjectPool::DisposeIdle(NameObjectPane* pane) { ObjectPanePoolThrow(pane); }

void PrepareObjectPanePools() {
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
  delete DamageEffectObjectPool::GetInstance();
  delete NameObjectPool::GetInstance();
}
