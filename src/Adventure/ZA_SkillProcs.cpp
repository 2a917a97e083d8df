// The skill procedures: the plain attack.
#include "Adventure/ZA_SkillProcs.h"

#include <memory>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_ActionTargetFilter.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_MapObjectIterator.h"

void ZA_PlainAttackSkillProc::Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)arg;
  // An owner that CanAct refuses for its state flags does nothing, not even the swing.
  if (!owner || !CanAct(*owner, owner->GetStateFlags())) return;
  if (!action.CanUse() || !owner->GetMap()) return;
  // The query is made before the motion but checked after it, so a null query still shows the
  // swing and the sound.
  std::unique_ptr<ZA_MapObjectIterator> query = action.QueryTargets(*owner, owner->GetX(), owner->GetY());
  // The swing shows whether or not anything stands there.
  action.SendUseMotion(*owner);
  action.SendUseSound();
  if (!query) return;
  // Without action data the filter gets a kinds mask of 0.
  const uint32_t kinds = action.GetData() ? action.GetData()->targetKinds : 0;
  ZA_ActionTargetFilter filter(query.get(), kinds, 0, 0);
  while (ZA_LivingObject* t = filter.Next()) {
    // Untargetable objects are skipped, not a reason to stop. Each hit shows its picture first,
    // with the owner's id as the source.
    if (!t->CanBeTargeted()) continue;
    action.SendTargetEffect(t->GetId(), owner->GetId());
    // Damage is worked out per target, so each target's own nature enters the calculation.
    ZA_DeliverPhysicalDamage(*owner, *t, ZA_CalcNaturedSkillDamage(*owner, action, *t, true));
  }
}
