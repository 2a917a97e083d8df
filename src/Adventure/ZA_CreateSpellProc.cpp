// The create spell: a typed name becomes a skill or spell of the caster, an
// item at its feet or a monster in front of it.
#include "Adventure/ZA_CreateSpellProc.h"

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionArg.h"
#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MonsterObjectMan.h"

namespace {

// The cell in front of the owner, when the map has it. Formed wide: a step
// off the left or top edge is outside the map, never a cell far across it.
bool CreateSpellFrontCell(const ZA_LivingObject& owner, const ZA_Map& map, uint16_t& x, uint16_t& y) {
  const ZA_Offset step = ZA_DirectionToOffset(owner.GetDirection());
  const int32_t fx = int32_t{owner.GetX()} + step.dx;
  const int32_t fy = int32_t{owner.GetY()} + step.dy;
  if (fx < 0 || fy < 0 || fx >= map.GetWidth() || fy >= map.GetHeight()) return false;
  x = static_cast<uint16_t>(fx);
  y = static_cast<uint16_t>(fy);
  return true;
}

}  // namespace

void ZA_CreateSpellProc::Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)action;
  if (!owner || !CanAct(*owner, owner->GetStateFlags())) return;
  if (arg.GetKind() != ZA_ActionArg::kText || !arg.GetText()) return;
  if (!dynamic_cast<ZA_HumanObject*>(owner)) return;
  const std::string_view name = arg.GetText();

  if (ZA_Skill* skill = ZA_Skill::CreateByName(name)) {
    if (!owner->AddSkill(skill)) delete skill;
    return;
  }
  if (ZA_Spell* spell = ZA_Spell::CreateByName(name)) {
    if (!owner->AddSpell(spell)) delete spell;
    return;
  }
  // What cannot be placed is not made: an object made but never put on a
  // map would stay in its manager for good.
  ZA_Map* map = owner->GetMap();
  if (ZA_ItemObjectMan* items = ZA_ItemObjectMan::GetInstance()) {
    const ZA_ItemDataTable* table = ZA_ItemDataTable::GetInstance();
    if (const ZA_ItemData* definition = table ? table->FindByName(name) : nullptr) {
      if (!map) return;
      if (ZA_ItemObject* item = items->CreateItem(definition)) {
        if (!map->AddObject(item, owner->GetX(), owner->GetY())) items->Delete(item);
        return;
      }
    }
  }
  ZA_MonsterObjectMan* monsters = ZA_MonsterObjectMan::GetInstance();
  if (!monsters || !map) return;
  uint16_t x = 0;
  uint16_t y = 0;
  if (!CreateSpellFrontCell(*owner, *map, x, y)) return;
  if (ZA_MonsterObject* monster = monsters->CreateMonsterByName(name))
    if (!map->AddObject(monster, x, y)) monsters->DeleteMonster(monster);
}
