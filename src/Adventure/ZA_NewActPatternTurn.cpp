// One turn of the data-driven pattern: self-cure, danger item and flag,
// group rescue and heal, then attack, chase or the idle walk.
#include <cstdint>
#include <iterator>
#include <memory>

#include "Adventure/ZA_ActPatternData.h"
#include "Adventure/ZA_AdventureRules.h"
#include "Adventure/ZA_CureSpellTable.h"
#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_NewActPattern.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_PatternTexts.h"
#include "Adventure/ZA_PatternWorld.h"
#include "Adventure/ZA_Rand.h"

namespace {

constexpr int32_t kPatternMaxMembers = 32;

// Returns null when the rules or their cure table are missing. Despell and UseAction then do
// nothing.
ZA_CureSpellTable* PatternCureTable() {
  ZA_AdventureRules* rules = ZA_AdventureRules::GetInstance();
  return rules ? rules->GetCureSpells() : nullptr;
}

// Percent of a value, computed wide: the percents come from data.
int64_t PatternPercentOf(int64_t percent, int64_t value) { return percent * value / 100; }

}  // namespace

// Each step that acts ends the turn, so self-cure outranks rescue, healing and attack. The danger
// item and danger flag run on every turn that self-cure does not end.
void ZA_NewActPattern::Act() {
  ZA_LivingObject* monster = GetMonster();
  if (!monster || !record_) return;
  // A dead or comatose monster skips the whole turn, so the danger flag keeps its last state.
  if (monster->IsDead() || (monster->GetStateFlags() & ZA_LivingObject::kComa)) return;
  if (Despell()) return;
  UseDangerItem(*monster);
  UpdateDanger(*monster);
  // Rescue runs only when the record enables it, while HealGroup runs on every turn that gets this
  // far.
  if (record_->decomaGroup && HelpComaMember()) return;
  if (HealGroup()) return;
  ZA_LivingObject* target = ChooseTarget();
  if (!target) {
    Wander();
    return;
  }
  // The last attacker answered with other-target magic takes the whole turn.
  ZA_LivingObject* attacker = monster->GetLastAttacker();
  // A spell is picked on every turn. When there is both an attacker and a spell, the turn ends
  // whether or not the attacker passes IsValidEnemy.
  ZA_Spell* spell = record_->otherTargetMagic.PickSpell();
  if (attacker && spell) {
    if (IsValidEnemy(attacker)) UseAction(*spell, *attacker);
    return;
  }
  AttackTarget(*monster, *target);
}

bool ZA_NewActPattern::Despell() {
  ZA_LivingObject* monster = GetMonster();
  ZA_CureSpellTable* cures = PatternCureTable();
  if (!monster || !cures) return false;
  // Ailments are checked in index order. The first one that is enabled, shows in the state flags,
  // has a spelled effect and has a matching spell decides the result.
  for (int32_t ailment = 0; ailment < ZA_ActPatternData::kAilments; ++ailment) {
    if (!record_->despell[static_cast<size_t>(ailment)]) continue;
    const ZA_CureSpellTable::Row& row = cures->GetRow(ailment);
    if (!(monster->GetStateFlags() & row.stateFlag)) continue;
    const ZA_Spelled* effect = monster->GetSpelled(row.spelledSlot);
    if (!effect) continue;
    ZA_Spell* chosen = nullptr;
    for (const auto& spell : row.spells) {
      if (!spell || !spell->GetSpellData()) continue;
      // A byPower row needs the spell whose power equals the effect's value: an effect of value 3
      // takes only a power 3 spell. Other rows take the first spell that has data.
      if (!row.byPower || spell->GetSpellData()->power == effect->GetValue()) {
        chosen = spell.get();
        break;
      }
    }
    if (!chosen) continue;
    // Too little mana returns false without trying later ailments, so the turn goes on to the
    // other steps.
    if (monster->GetMP() < chosen->GetSpellData()->manaCost) return false;
    UseAction(*chosen, *monster);
    return true;
  }
  return false;
}

void ZA_NewActPattern::UseDangerItem(ZA_LivingObject& monster) const {
  if (record_->dangerItemName.empty()) return;
  // The threshold is dangerItemPercent of max HP. For example, 30 with max HP 250 gives 75, so the
  // item is used at HP 75 or below.
  const int64_t threshold = PatternPercentOf(static_cast<uint32_t>(record_->dangerItemPercent),
                                             static_cast<uint32_t>(monster.GetMaxHP()));
  if (static_cast<int64_t>(static_cast<uint32_t>(monster.GetHP())) > threshold) return;
  const uint8_t slot = monster.FindItemSlot(record_->dangerItemName);
  if (slot != ZA_LivingObject::kNoSlot) monster.UseItem(slot);
}

void ZA_NewActPattern::UpdateDanger(const ZA_LivingObject& monster) {
  // The monster is calm when there is no message or its HP is above the threshold. For example, a
  // percent of 20 with max HP 500 gives 100: HP 100 raises the flag and HP 101 lowers it.
  const bool calm = record_->dangerMessage.empty() ||
                    PatternPercentOf(monster.GetMaxHP(), record_->dangerMessagePercent) < monster.GetHP();
  SetDanger(!calm);
}

bool ZA_NewActPattern::HealGroup() {
  ZA_LivingObject* monster = GetMonster();
  ZA_Map* map = monster->GetMap();
  if (!map) return false;
  uint32_t ids[kPatternMaxMembers] = {};
  // Without a group, only the monster itself is checked. With a group, the registry's list of up
  // to 32 ids replaces it.
  int32_t count = 1;
  ids[0] = monster->GetId();
  if (const ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance(); groups && groups->Find(monster->GetId()))
    count = groups->GetMembers(monster->GetId(), ids, kPatternMaxMembers);
  // The map's view range is read as a signed byte.
  const int32_t viewRange = static_cast<int8_t>(map->GetViewRange());
  for (int32_t i = 0; i < count; ++i) {
    ZA_LivingObject* member = za_pattern::FindLiving(map, ids[i]);
    if (!member || member->IsDead() || (member->GetStateFlags() & ZA_LivingObject::kComa)) continue;
    if (ZA_GetDistance(*monster, *member) > viewRange) continue;
    // The threshold is the healGroup percent of this member's max HP. For example, 50 with max HP
    // 120 gives 60.
    const int64_t threshold = PatternPercentOf(static_cast<uint32_t>(record_->healGroup),
                                               static_cast<uint32_t>(member->GetMaxHP()));
    if (static_cast<int64_t>(static_cast<uint32_t>(member->GetHP())) > threshold) continue;
    ZA_Spell* heal = nullptr;
    constexpr size_t kHealCount = std::size(za_texts::kHealSpells);
    // Every heal but the last is tried in table order, and the first one the monster knows and can
    // pay for is taken.
    for (size_t h = 0; h + 1 < kHealCount && !heal; ++h) {
      ZA_Spell* known = monster->GetSpell(monster->FindSpellSlot(za_texts::kHealSpells[h]));
      if (known && known->GetSpellData() && known->GetSpellData()->manaCost <= monster->GetMP()) heal = known;
    }
    // The weakest heal is tried whatever it costs; its own cast refuses it.
    if (!heal) heal = monster->GetSpell(monster->FindSpellSlot(za_texts::kHealSpells[kHealCount - 1]));
    // Members are served in list order. The first member at or below its threshold that has a heal
    // available ends the turn.
    if (!heal) continue;
    UseAction(*heal, *member);
    return true;
  }
  return false;
}

void ZA_NewActPattern::AttackTarget(ZA_LivingObject& monster, ZA_LivingObject& target) {
  const ZA_Offset front = ZA_DirectionToOffset(monster.GetDirection());
  // This tests whether the target stands on the faced cell. The sum is signed, so a step past x 0
  // gives -1 and never matches.
  const bool inFront = int32_t{monster.GetX()} + front.dx == int32_t{target.GetX()} &&
                       int32_t{monster.GetY()} + front.dy == int32_t{target.GetY()};
  // A chosen skill or spell is used even when the target is not adjacent. Only without one do the
  // basic attack or the chase apply.
  if (ZA_Action* action = ChooseAttackAction()) {
    UseAction(*action, target);
    return;
  }
  if (inFront) {
    if (!record_->noBasicAttack) monster.BasicAttack();
    return;
  }
  // When Chase does not move the monster, it falls back to Wander.
  if (!Chase(target)) Wander();
}

ZA_Action* ZA_NewActPattern::ChooseAttackAction() const {
  // rand(): which list.
  switch (ZA_Rand() % 3) {
    case 0:
      return record_->skillAttacks.PickSkill();
    case 1:
      return record_->magicAttacks.PickSpell();
    case 2:
      return record_->defenceMagic.PickSpell();
    default:
      return nullptr;
  }
}

void ZA_NewActPattern::UseAction(ZA_Action& action, const ZA_LivingObject& target) const {
  // Without the cure table nothing is used. The target argument lives in that shared table and is
  // overwritten on every use.
  ZA_CureSpellTable* shared = PatternCureTable();
  if (!shared) return;
  action.SetOwner(GetMonster());
  switch (action.GetArgKind()) {
    case ZA_ActionArg::kNone:
      if (ZA_AdventureRules* rules = ZA_AdventureRules::GetInstance()) action.Use(rules->NoTarget());
      break;
    case ZA_ActionArg::kTarget:
      shared->TargetArg().SetTarget(target.GetId(), target.GetX(), target.GetY());
      action.Use(shared->TargetArg());
      break;
    default:
      break;
  }
}

bool ZA_NewActPattern::Chase(const ZA_LivingObject& target) {
  ZA_LivingObject* monster = GetMonster();
  // An unmovable monster only turns to face the target. Returning false sends AttackTarget to
  // Wander, which returns at once for unmovable records.
  if (record_->unmovable) {
    za_pattern::TurnToward(*monster, target);
    return false;
  }
  if (!chasePath_) chasePath_ = std::make_unique<ZA_MovePath>(monster);
  // The path is kept across turns. The same destination keeps its steps, and a moved target drops
  // them.
  chasePath_->SetDestination(target.GetX(), target.GetY());
  const uint8_t direction = chasePath_->NextDirection();
  if (direction == ZA_MovePath::kNoStep) return false;
  monster->Move(direction);
  return true;
}

ZA_LivingObject* ZA_NewActPattern::FindLeader() const {
  const ZA_LivingObject* monster = GetMonster();
  const ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance();
  if (!groups) return nullptr;
  const ZA_ObjectGroup::Entry* entry = groups->Find(monster->GetId());
  return entry ? za_pattern::FindLiving(monster->GetMap(), entry->leader) : nullptr;
}

void ZA_NewActPattern::Wander() {
  ZA_LivingObject* monster = GetMonster();
  // Only an idle monster walks. The order is: back toward a distant leader, then home, then a
  // random step or turn.
  if (monster->GetActivity() != ZA_LivingObject::kIdle || record_->unmovable) return;
  if (record_->chaseGroupLeader > 0) {
    ZA_LivingObject* leader = FindLeader();
    if (leader && ZA_GetDistance(*monster, *leader) > record_->chaseGroupLeader) {
      if (!leaderPath_) leaderPath_ = std::make_unique<ZA_MovePath>(monster);
      leaderPath_->SetDestination(leader->GetX(), leader->GetY());
      const uint8_t direction = leaderPath_->NextDirection();
      if (direction != ZA_MovePath::kNoStep) {
        monster->Move(direction);
        return;
      }
    }
  }
  if (record_->returnHome) {
    // Once at home the monster stays there, and the random walk below is never reached while
    // returnHome is set.
    if (monster->GetX() == homeX_ && monster->GetY() == homeY_) return;
    // The home path is made and aimed once. Any later change comes from SetHome, which re-aims it.
    if (!homePath_) {
      homePath_ = std::make_unique<ZA_MovePath>(monster);
      homePath_->SetDestination(static_cast<int32_t>(homeX_), static_cast<int32_t>(homeY_));
    }
    const uint8_t direction = homePath_->NextDirection();
    // Any value below 4 is a real step, since kNoStep is 4.
    if (direction < 4) monster->Move(direction);
    return;
  }
  if (record_->noWandering) return;
  // rand(): step or turn.
  if (ZA_Rand() % 2 == 0)
    monster->Move(monster->GetDirection());
  else
    monster->ChangeDir(ZA_Rand() % 4);  // rand(): the new facing.
}
