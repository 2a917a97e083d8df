// The script operations that make objects use spells and skills, show the
// effects of actions or plain effect numbers without applying anything,
// switch the basic attack, read and end timed effects and give objects a
// behaviour pattern.
#include <memory>
#include <string_view>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_ActPattern.h"
#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_EffectPackets.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_Spelled.h"

namespace {

// Runs one use of a freshly made action for the object, then frees it.
void LocalServerUseAction(std::unique_ptr<ZA_Action> action, ZA_LivingObject& user, ZA_ActionArg& arg) {
  action->SetOwner(&user);
  action->Use(arg);
}

// The action of that name, a spell before a skill; null when neither has it.
std::unique_ptr<ZA_Action> LocalServerShownAction(const char* name) {
  if (!name) return nullptr;
  if (ZA_Spell* spell = ZA_Spell::CreateByName(name)) return std::unique_ptr<ZA_Action>(spell);
  return std::unique_ptr<ZA_Action>(ZA_Skill::CreateByName(name));
}

// The ids of the living objects in the view area, in the query's order:
// the effects are sent after the walk, which nothing may disturb.
std::vector<uint32_t> LocalServerViewAreaIds(const ZA_Map& map) {
  std::vector<uint32_t> ids;
  ZA_DistMapObjectIterator query(&map, map.GetViewCentreX(), map.GetViewCentreY(), map.GetViewRange());
  while (ZA_LivingObject* living = query.NextLiving()) ids.push_back(living->GetId());
  return ids;
}

}  // namespace

ZA_NoActionArg& LocalServer::NoTargetArg() {
  if (ZA_AdventureRules* rules = ZA_AdventureRules::GetInstance()) return rules->NoTarget();
  // Only a server torn down around its rules gets here; it still aims at
  // nothing.
  static ZA_NoActionArg spare;
  return spare;
}

void LocalServer::Cast(uint32_t id, const char* spell) {
  ZA_LivingObject* living = FindLivingObject(id);
  if (!living || !spell) return;
  std::unique_ptr<ZA_Action> action(ZA_Spell::CreateByName(spell));
  if (action) LocalServerUseAction(std::move(action), *living, NoTargetArg());
}

void LocalServer::CastOther(uint32_t id, uint32_t target, const char* spell) {
  ZA_LivingObject* caster = FindLivingObject(id);
  ZA_LivingObject* aimed = FindLivingObject(target);
  if (!caster || !aimed || !spell) return;
  std::unique_ptr<ZA_Spell> action(ZA_Spell::CreateByName(spell));
  if (!action) return;
  std::unique_ptr<ZA_ActionArg> arg = action->CreateArg();
  if (arg && arg->GetKind() == ZA_ActionArg::kTarget) arg->SetTarget(aimed->GetId(), aimed->GetX(), aimed->GetY());
  // A spell whose argument has no class casts without a target.
  ZA_ActionArg& used = arg ? *arg : NoTargetArg();
  LocalServerUseAction(std::move(action), *caster, used);
}

void LocalServer::UseSkill(uint32_t id, const char* skill) {
  ZA_LivingObject* living = FindLivingObject(id);
  if (!living || !skill) return;
  std::unique_ptr<ZA_Action> action(ZA_Skill::CreateByName(skill));
  if (action) LocalServerUseAction(std::move(action), *living, NoTargetArg());
}

void LocalServer::ActionEffectSelf(uint32_t id, const char* name) {
  std::unique_ptr<ZA_Action> action = LocalServerShownAction(name);
  if (!action) return;
  action->SendTargetEffect(id, 0);
  action->SendUseSound();
}

void LocalServer::ActionEffectOther(uint32_t id, uint32_t target, const char* name) {
  std::unique_ptr<ZA_Action> action = LocalServerShownAction(name);
  if (!action) return;
  action->SendTargetEffect(target, id);
  action->SendUseSound();
}

void LocalServer::ActionEffectWorld(uint32_t id, const char* name) {
  if (!currentMap_) return;
  std::unique_ptr<ZA_Action> action = LocalServerShownAction(name);
  if (!action) return;
  for (uint32_t target : LocalServerViewAreaIds(*currentMap_)) action->SendTargetEffect(target, id);
  action->SendUseSound();
}

void LocalServer::ActionEffectPos(uint32_t, int32_t x, int32_t y, const char* name) {
  std::unique_ptr<ZA_Action> action = LocalServerShownAction(name);
  if (!action) return;
  action->SendCellEffect(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  action->SendUseSound();
}

void LocalServer::EffectSelf(uint32_t id, int32_t effect) {
  if (FindOnMap(id)) ZA_SendObjectEffect(id, static_cast<uint16_t>(effect), 0, 0);
}

void LocalServer::EffectOther(uint32_t, uint32_t target, int32_t effect) {
  if (FindOnMap(target)) ZA_SendObjectEffect(target, static_cast<uint16_t>(effect), 0, 0);
}

void LocalServer::EffectWorld(uint32_t, int32_t effect) {
  if (!currentMap_) return;
  for (uint32_t target : LocalServerViewAreaIds(*currentMap_))
    ZA_SendObjectEffect(target, static_cast<uint16_t>(effect), 0, 0);
}

void LocalServer::EffectPos(uint32_t, int32_t x, int32_t y, int32_t effect) {
  if (!currentMap_) return;
  ZA_SendPositionEffect(static_cast<uint16_t>(effect), static_cast<uint16_t>(x), static_cast<uint16_t>(y));
}

void LocalServer::SetBasicAttack(uint32_t id, int32_t enable) {
  if (ZA_LivingObject* living = FindLivingOnMap(id)) living->SetBasicAttackEnabled((enable & 0xFF) != 0);
}

int32_t LocalServer::GetObjSpelledState(uint32_t id) {
  const ZA_LivingObject* living = FindLivingOnMap(id);
  return living ? static_cast<int32_t>(living->GetStateFlags()) : 0;
}

void LocalServer::ReleaseSpell(uint32_t id, int32_t type) {
  if (ZA_LivingObject* living = FindLivingOnMap(id)) living->NotifySpelled(ZA_SpelledEvent::MakeCure(type, 0));
}

void LocalServer::DoAI(uint32_t id, const char* pattern) {
  ZA_LivingObject* living = FindLivingOnMap(id);
  if (!living) return;
  // The old pattern is detached before anything replaces it, so that it is
  // deleted exactly once whatever the name finds.
  std::unique_ptr<ZA_ActPattern> old = living->DetachPattern();
  if (!pattern || !*pattern) return;
  if (std::unique_ptr<ZA_ActPattern> made = ZA_AdventureRules::CreatePattern(pattern, *living))
    living->SetPattern(made.release());
  living->StartPattern();
}
