#pragma once
#include <cstdint>
#include <string_view>

class ZA_Action;
class ZA_ActionArg;
class ZA_LivingObject;

// The code behind a skill or spell key: one shared object per key, made and
// deleted by the procedure registry only. The definitions of every skill and
// spell that names the key point to it; a use of the action runs Use with
// the action's owner and the caller's argument.
//
// The five bases below hold the use flows the keyed procedures share; a
// keyed procedure overrides only the step that is its own effect.
class ZA_ActionProc {
 public:
  ZA_ActionProc() = default;
  virtual ~ZA_ActionProc() = default;
  ZA_ActionProc(const ZA_ActionProc&) = delete;
  ZA_ActionProc& operator=(const ZA_ActionProc&) = delete;

  // The whole use; the owner may be null for an action nobody holds.
  virtual void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) {
    (void)owner;
    (void)action;
    (void)arg;
  }
  // The class's fixed number.
  virtual int32_t TypeCode() const { return 0; }
  // Whether the owner may act with these state flags; a sleeping or comatose
  // owner is told why not.
  virtual bool CanAct(const ZA_LivingObject& owner, uint32_t stateFlags) const;
};

// Skills that act on the objects of the action's area around the owner.
class ZA_TargetSkillProc : public ZA_ActionProc {
 public:
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override;
  // The effect on one target; the flow ignores the answer.
  virtual bool ApplyToTarget(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target);
};

// Skills that act on their owner.
class ZA_SelfSkillProc : public ZA_ActionProc {
 public:
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override;
  // The effect on the owner; true shows the effect picture on it.
  virtual bool ApplyToSelf(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg);
};

// Spells: they pay their mana before they act.
class ZA_SpellProc : public ZA_ActionProc {
 public:
  // Takes the spell's mana from the owner and keeps the amount in spentMana;
  // false (the owner told) when the owner has too little. An action that is
  // no spell costs nothing.
  virtual bool CastCheck(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg);
  int32_t GetSpentMana() const { return spentMana_; }

 protected:
  // The procedure is shared by every user, and one use may run inside
  // another of the same procedure (a reflection, a spell a skill casts): each
  // use keeps the mana of the use it interrupts and puts it back at its end.
  class SpentManaScope {
   public:
    explicit SpentManaScope(ZA_SpellProc& proc) : proc_(proc), saved_(proc.spentMana_) {}
    ~SpentManaScope() { proc_.spentMana_ = saved_; }
    SpentManaScope(const SpentManaScope&) = delete;
    SpentManaScope& operator=(const SpentManaScope&) = delete;

   private:
    ZA_SpellProc& proc_;
    int32_t saved_;
  };

  // The mana the last CastCheck of this use took; the damage spells read it.
  int32_t spentMana_ = 0;
};

// Spells cast on their owner.
class ZA_SelfSpellProc : public ZA_SpellProc {
 public:
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override;
  // The effect on the owner: 0 none, anything else applied.
  virtual int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg);

 protected:
  // The self spell flow; announce tells the owner what it cast.
  void UseOnSelf(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg, bool announce);
};

// Spells cast on one chosen object or on the objects of an area.
class ZA_TargetSpellProc : public ZA_SpellProc {
 public:
  static constexpr int32_t kNoEffect = 0;
  static constexpr int32_t kApplied = 1;
  static constexpr int32_t kTurnedBack = 2;

  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override;
  // The effect on one target: kNoEffect, kApplied, or kTurnedBack when it
  // went to the owner instead.
  virtual int32_t ApplyEffect(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target);
  // ApplyEffect on the target and the report of its outcome: the effect
  // pictures, the target told who casts, and the scripts told of the spell.
  int32_t CastOn(ZA_LivingObject& owner, ZA_Action& action, ZA_ActionArg& arg, ZA_LivingObject& target);

 private:
  void ReportOutcome(int32_t outcome, ZA_LivingObject& owner, ZA_Action& action, ZA_LivingObject& target);
};

// Tells the scripts that an object was spelled with the action.
void ZA_PostSpelledEvent(uint32_t objectId, const ZA_Action& action);

// How a skill casts a spell: a spell made for this use only from the spell
// definition whose procedure has the key, owned by user and aimed at object.
// Nothing happens when no spell definition has the key.
void ZA_CastTransientSpell(std::string_view key, ZA_LivingObject& user, ZA_LivingObject& object);
