// Equipment objects: the weapons' damage rolls.
#include "Adventure/ZA_EquipObject.h"

#include "Adventure/ZA_Rand.h"

int32_t ZA_WeaponObject::Roll(int form) const {
  int32_t step = ZA_Rand() % kDamageSteps;
  if (step < 0) step += kDamageSteps;
  return weapon_ ? weapon_->damageTable[form][step] : 0;
}
