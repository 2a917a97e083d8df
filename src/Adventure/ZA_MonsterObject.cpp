// Monsters: construction from a definition, the draw record, attack power,
// armour, the stun of a grouped monster and death.
#include "Adventure/ZA_MonsterObject.h"

#include <algorithm>
#include <memory>

#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_Rand.h"
#include "Adventure/ZA_ServerServices.h"
#include "packet/pck_writer.h"

namespace {

// Natures of 7 and more make each monster draw its own, 1 to 4. Negative
// ones stay: the nature table leaves values outside it unchanged.
uint8_t MonsterNature(int8_t nature) {
  if (nature >= 7) return static_cast<uint8_t>(static_cast<uint32_t>(ZA_Rand()) % 4 + 1);
  return static_cast<uint8_t>(nature);
}

}  // namespace

ZA_MonsterObject::ZA_MonsterObject(uint32_t id, const ZA_MonsterData* definition)
    : ZA_LivingObject(id), definition_(definition) {
  const ZA_MonsterData& d = *definition_;
  SetTargetClass(kMonsterTargetClass);
  SetMaxHP(static_cast<int32_t>(d.maxHP));
  SetHP(static_cast<int32_t>(d.maxHP), false);
  SetMaxMP(static_cast<int32_t>(d.maxMP));
  SetMP(static_cast<int32_t>(d.maxMP));
  SetArmorClass(static_cast<int8_t>(d.armour));
  SetSpareValue(static_cast<int8_t>(d.spareValue));
  // In 64 bits: two large levels must not overflow their sum.
  SetLevel(static_cast<uint8_t>((int64_t{d.levelA} + d.levelB) / 2));
  SetAttackNature(MonsterNature(d.attackNature));
  SetDefenceNature(MonsterNature(d.defenceNature));
  SetSkillList(std::make_unique<ZA_SlotList<ZA_Skill>>(1));
  if (ZA_Skill* skill = ZA_Skill::CreateByName(za_texts::kBasicAttackName))
    if (!AddSkill(skill)) delete skill;
  if (ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance()) groups->Register(GetId());
}

ZA_MonsterObject::~ZA_MonsterObject() {
  // Leaves its group silently: the told leave belongs to the manager's
  // delete, which runs while the monster is whole.
  if (ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance()) groups->Unregister(GetId());
  if (ZA_MonsterObjectMan* man = ZA_MonsterObjectMan::GetInstance()) man->Unregister(this);
}

void ZA_MonsterObject::WriteDrawRecord(pck_writer& record) const {
  if (GetStateFlags() & kHidden) return;
  ZA_Object::WriteDrawRecord(record);
  record.PutU8(0);
}

int32_t ZA_MonsterObject::GetAttackPower() const {
  return definition_->damageSteps[static_cast<uint32_t>(ZA_Rand()) % ZA_MonsterData::kDamageSteps];
}

void ZA_MonsterObject::RecalcArmour() {
  // Clamped before it is narrowed: the low byte of a sum beyond the range
  // would turn the best armour into the worst.
  const int64_t sum = int64_t{definition_->armour} + GetArmourAdjustment();
  SetArmorClass(static_cast<int8_t>(std::clamp<int64_t>(sum, kMinArmour, kMaxArmour)));
}

void ZA_MonsterObject::OnHPExhausted() {
  const ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance();
  if (groups && groups->GetMembers(GetId(), nullptr, kMaxGroupMembers) > 1 && FallIntoComa()) return;
  // Alone, or the stun could not happen: it dies, or it would stay at 0 HP
  // for ever and scripts waiting for its death would wait with it.
  ZA_LivingObject::OnHPExhausted();
}

void ZA_MonsterObject::Die() {
  ZA_LivingObject::Die();
  if (ZA_Map* map = GetMap()) map->RemoveObject(this);
  KillAllTimers();
  // Told while the monster is whole.
  ZA_LeaveGroup(GetId());
  delete this;
}
