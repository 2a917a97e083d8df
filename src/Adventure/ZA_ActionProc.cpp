// The use flows the effect procedures share: the may-act test, the mana,
// the targets of the action's area, the pictures and sounds, the messages
// and the scripts' spelled event.
#include "Adventure/ZA_ActionProc.h"

#include <memory>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionDamage.h"
#include "Adventure/ZA_ActionTargetFilter.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_MapObjectList.h"
#include "Adventure/ZA_ServerServices.h"
#include "Adventure/script/ZA_Script_Def.h"
#include "core/KoreanParticle.h"

namespace {

// A skill's cool-down, reported to the player after every use of a skill
// with a delay and a slot.
void ActionProcNotifyDelay(const ZA_LivingObject& owner, const ZA_Action& action) {
  // Only skills report a delay. A spell, or a skill without data, returns at once.
  const auto* skill = dynamic_cast<const ZA_Skill*>(&action);
  if (!skill || !skill->GetData()) return;
  const int32_t delay = skill->GetData()->delay;
  // A delay of 0 or less, or a negative slot, sends nothing.
  if (delay <= 0 || skill->GetSlot() < 0) return;
  // The delay is reported divided by 8, so 40 is sent as 5 and 7 as 0.
  owner.NotifyActionDelay(1, static_cast<uint8_t>(skill->GetSlot()), static_cast<uint32_t>(delay / 8));
}

// "... 외웠습니다" to the caster, the particle after the spell's name fitting it.
void ActionProcTellCast(const ZA_LivingObject& owner, const ZA_Action& action) {
  const char* name = action.GetName();
  ZA_NotifyFormatted(owner, 1, korean::FitParticleAfter(za_action_texts::kYouCast, 0, name).c_str(), name);
}

uint32_t ActionProcTargetKinds(const ZA_Action& action) { return action.GetData() ? action.GetData()->targetKinds : 0; }
uint8_t ActionProcArea(const ZA_Action& action) { return action.GetData() ? action.GetData()->area : 0; }

}  // namespace

// Sleep is checked before coma, and either one stops the action.
bool ZA_ActionProc::CanAct(const ZA_LivingObject& owner, uint32_t stateFlags) const {
  if (owner.CheckSleep(stateFlags, true)) return false;
  if (owner.CheckComa(stateFlags, true)) return false;
  return true;
}

// ---- skills ----

void ZA_TargetSkillProc::Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
  // An owner that cannot act or has no map gets no motion, sound or delay report.
  if (!owner || !CanAct(*owner, owner->GetStateFlags())) return;
  if (!owner->GetMap()) return;
  // The areas aimed at a cell are centred on the owner's own.
  std::unique_ptr<ZA_MapObjectIterator> query = action.QueryTargets(*owner, owner->GetX(), owner->GetY());
  if (query) {
    ZA_ActionTargetFilter filter(query.get(), ActionProcTargetKinds(action), ActionProcArea(action), owner->GetId());
    // Motion and sound go out once, at the first target that passes. When no target passes,
    // neither is sent.
    bool shown = false;
    while (ZA_LivingObject* t = filter.Next()) {
      // The owner is never its own target, even inside the area.
      if (t == owner || !t->CanBeTargeted()) continue;
      if (!shown) {
        action.SendUseMotion(*owner);
        action.SendUseSound();
        shown = true;
      }
      action.SendTargetEffect(t->GetId(), owner->GetId());
      ApplyToTarget(*owner, action, arg, *t);
    }
  }
  // The delay is reported even when no target was hit or the query was empty.
  ActionProcNotifyDelay(*owner, action);
}

bool ZA_TargetSkillProc::ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                       ZA_LivingObject& target) {
  (void)owner;
  (void)action;
  (void)arg;
  (void)target;
  return true;
}

void ZA_SelfSkillProc::Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
  // Motion and sound are sent whether or not the effect applies. The effect picture appears only
  // when ApplyToSelf returns true.
  if (!owner || !owner->CanBeTargeted()) return;
  if (!CanAct(*owner, owner->GetStateFlags())) return;
  action.SendUseMotion(*owner);
  action.SendUseSound();
  if (ApplyToSelf(*owner, action, arg)) action.SendTargetEffect(owner->GetId(), owner->GetId());
  ActionProcNotifyDelay(*owner, action);
}

bool ZA_SelfSkillProc::ApplyToSelf(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)owner;
  (void)action;
  (void)arg;
  return true;
}

// ---- spells ----

bool ZA_SpellProc::CastCheck(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)arg;
  // The field is reset on every check, so a refused or free cast records 0 spent.
  spentMana_ = 0;
  const auto* spell = dynamic_cast<const ZA_Spell*>(&action);
  // A non-spell action, or a spell without data, casts for free.
  if (!spell || !spell->GetSpellData()) return true;
  const int32_t cost = spell->GetSpellData()->manaCost;
  // With 10 MP and a cost of 12, the player is told and nothing is spent. With 12 MP and a cost of
  // 12, the cast goes ahead and leaves 0.
  if (owner.GetMP() < cost) {
    owner.NotifyMessage(1, za_action_texts::kNoMana);
    return false;
  }
  owner.SetMP(owner.GetMP() - cost);
  spentMana_ = cost;
  return true;
}

void ZA_SelfSpellProc::Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
  UseOnSelf(owner, action, arg, true);
}

// Passing announce as false suppresses the cast message, but not the spelled event.
void ZA_SelfSpellProc::UseOnSelf(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg, bool announce) {
  if (!owner || !CanAct(*owner, owner->GetStateFlags())) return;
  if (!owner->CanBeTargeted()) return;
  SpentManaScope keep(*this);
  if (!CastCheck(*owner, action, arg)) return;
  // Motion, picture and sound go out even when the effect returns 0. Only the message and the
  // event need success.
  const bool ok = ApplyEffect(*owner, action, arg) != 0;
  action.SendUseMotion(*owner);
  action.SendTargetEffect(owner->GetId(), owner->GetId());
  action.SendUseSound();
  if (!ok) return;
  if (announce) ActionProcTellCast(*owner, action);
  if (owner->GetId() != 0) ZA_PostSpelledEvent(owner->GetId(), action);
}

int32_t ZA_SelfSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg) {
  (void)owner;
  (void)action;
  (void)arg;
  return 1;
}

void ZA_TargetSpellProc::Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
  if (!owner || !CanAct(*owner, owner->GetStateFlags())) return;
  ZA_Map* map = owner->GetMap();
  if (!map) return;
  SpentManaScope keep(*this);
  int32_t x = owner->GetX();
  int32_t y = owner->GetY();
  // A target argument with area 0 aims at one object. With any other area, the area is centred on
  // the chosen cell instead of on the caster.
  if (arg.GetKind() == ZA_ActionArg::kTarget) {
    if (ActionProcArea(action) != 0) {
      x = arg.GetTargetX();
      y = arg.GetTargetY();
    } else {
      ZA_LivingObject* t = nullptr;
      if (const ZA_MapObjectList* objects = map->GetObjectList())
        t = dynamic_cast<ZA_LivingObject*>(objects->FindById(arg.GetTargetId()));
      if (t) {
        // A target whose class shares no bit with the spell's kinds ends the cast before any mana
        // is spent.
        if ((ActionProcTargetKinds(action) & t->GetTargetClass()) == 0) return;
        if (!t->CanBeTargeted()) return;
        if (!CastCheck(*owner, action, arg)) return;
        action.SendUseMotion(*owner);
        action.SendUseSound();
        // The cast message goes out unless the outcome is kNoEffect.
        if (CastOn(*owner, action, arg, *t) != kNoEffect) ActionProcTellCast(*owner, action);
        return;
      }
      // An object that is not here: the spell goes off around the caster.
    }
  }
  // Mana is taken before the area is searched, so a cast that finds no target still costs mana and
  // shows nothing.
  if (!CastCheck(*owner, action, arg)) return;
  std::unique_ptr<ZA_MapObjectIterator> query = action.QueryTargets(*owner, x, y);
  if (!query) return;
  ZA_ActionTargetFilter filter(query.get(), ActionProcTargetKinds(action), ActionProcArea(action), owner->GetId());
  bool shown = false;
  while (ZA_LivingObject* t = filter.Next()) {
    if (t == owner || !t->CanBeTargeted()) continue;
    if (!shown) {
      action.SendUseMotion(*owner);
      action.SendUseSound();
      ActionProcTellCast(*owner, action);
      shown = true;
    }
    // Each target's outcome is reported on its own.
    ReportOutcome(ApplyEffect(*owner, action, arg, *t), *owner, action, *t);
  }
}

int32_t ZA_TargetSpellProc::ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                        ZA_LivingObject& target) {
  (void)owner;
  (void)action;
  (void)arg;
  (void)target;
  return kApplied;
}

int32_t ZA_TargetSpellProc::CastOn(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg,
                                   ZA_LivingObject& target) {
  // This is the one-target path: apply, then report, then return the outcome so the caller can
  // decide on the cast message.
  const int32_t outcome = ApplyEffect(owner, action, arg, target);
  ReportOutcome(outcome, owner, action, target);
  return outcome;
}

void ZA_TargetSpellProc::ReportOutcome(int32_t outcome, ZA_LivingObject& owner, ZA_Action& action,
                                       ZA_LivingObject& target) {
  // When applied, the picture is drawn on the target from the owner, the target is told unless it
  // is the caster, and the event goes to the target. When turned back, the picture is drawn on the
  // owner with source 0 and the event goes to the owner. Any other outcome sends nothing.
  if (outcome == kApplied) {
    action.SendTargetEffect(target.GetId(), owner.GetId());
    if (target.GetId() != owner.GetId())
      ZA_NotifyFormatted(target, 3, za_action_texts::kCastsOnYou, owner.GetDisplayName(), action.GetName());
    if (target.GetId() != 0) ZA_PostSpelledEvent(target.GetId(), action);
  } else if (outcome == kTurnedBack) {
    action.SendTargetEffect(owner.GetId(), 0);
    if (owner.GetId() != 0) ZA_PostSpelledEvent(owner.GetId(), action);
  }
}

void ZA_PostSpelledEvent(uint32_t objectId, const ZA_Action& action) {
  ZA_PostScriptEvent(ZA_SCRIPT_EVENT::Spelled(objectId, action.GetName()));
}

void ZA_CastTransientSpell(std::string_view key, ZA_LivingObject& user, ZA_LivingObject& object) {
  // The spell is made by procedure key and destroyed on return. An unknown key does nothing.
  std::unique_ptr<ZA_Spell> spell(ZA_Spell::CreateByProcName(key));
  if (!spell) return;
  ZA_TargetActionArg arg;
  // The argument aims at the object by id and at its current cell.
  arg.SetTarget(object.GetId(), object.GetX(), object.GetY());
  spell->SetOwner(&user);
  spell->Use(arg);
}
