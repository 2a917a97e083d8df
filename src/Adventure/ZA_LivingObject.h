#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ItemObject.h"
#include "Adventure/ZA_Object.h"
#include "Adventure/ZA_SlotList.h"
#include "Adventure/ZA_Spelled.h"
#include "core/TimerHandler.h"

class ZA_ActPattern;
class ZA_MovePath;
class ZA_ObjectObserver;

// Something a living object runs on request; nothing in the game sets one.
class ZA_LivingObjectHook {
 public:
  virtual ~ZA_LivingObjectHook() = default;
  virtual void Run() = 0;
};

// What every human and monster of the adventure world shares: hit points and
// mana, armour, natures, level and experience, sixteen timed-effect slots
// with the state flags rebuilt from them, the inventory, skill and spell
// lists (made by the subclass with capacities of its own), a behaviour
// pattern, the last attacker and the attack target (kept by id, so an
// object that has gone reads as none) and an observer told of every change.
//
// Timers arrive on the TimerHandler part: 1 step finished (456 ms), 2 hit
// points exhausted (0 ms), 3 death (1000 ms), 0x20000000 path step (500 ms).
// An object must be off its map before it is destroyed.
class ZA_LivingObject : public ZA_Object, public TimerHandler {
 public:
  // State flags, rebuilt from the timed effects.
  static constexpr uint32_t kPhysicalImmortal = 0x0001;
  static constexpr uint32_t kImmortal = 0x0002;
  static constexpr uint32_t kAsleep = 0x0004;
  static constexpr uint32_t kPoisoned = 0x0008;
  static constexpr uint32_t kCursed = 0x0010;
  static constexpr uint32_t kBlessed = 0x0020;
  static constexpr uint32_t kReflectSpell = 0x0040;
  static constexpr uint32_t kComa = 0x0080;
  static constexpr uint32_t kReflectDamage = 0x0100;
  static constexpr uint32_t kHidden = 0x0200;
  static constexpr uint32_t kBlind = 0x0400;
  static constexpr uint32_t kShielded = 0x0800;
  static constexpr uint32_t kFrozen = 0x1000;

  // Activity.
  static constexpr uint8_t kIdle = 0;
  static constexpr uint8_t kMoving = 1;
  static constexpr uint8_t kDead = 3;

  // Status kinds told to the observer.
  static constexpr int8_t kStatusLevel = 0;
  static constexpr int8_t kStatusExperience = 1;
  static constexpr int8_t kStatusHP = 2;
  static constexpr int8_t kStatusMP = 3;
  static constexpr int8_t kStatusArmour = 4;
  static constexpr int8_t kStatusSpare = 5;
  static constexpr int8_t kStatusAttackNature = 6;
  static constexpr int8_t kStatusDefenceNature = 7;
  static constexpr int8_t kStatusBlind = 8;

  static constexpr int32_t kSpelledSlots = 16;
  static constexpr int32_t kRegenerationSlot = 15;
  static constexpr int32_t kRegenerationPeriod = 80;
  static constexpr int32_t kRegenerationDivisor = 10;
  static constexpr int8_t kMaxArmour = 100;
  static constexpr int8_t kMinArmour = -100;
  static constexpr uint8_t kNoSlot = 255;
  // The longest key name a stored record carries.
  static constexpr size_t kMaxRecordName = 127;

  static constexpr uint32_t kHPExhaustedTimer = 2;
  static constexpr uint32_t kDeathTimer = 3;
  static constexpr uint32_t kHPExhaustedDelay = 0;
  static constexpr uint32_t kDeathDelay = 1000;
  static constexpr uint32_t kStepTimer = 1;
  static constexpr uint32_t kStepDelay = 456;
  static constexpr uint32_t kPathTimer = 0x20000000;
  static constexpr uint32_t kPathDelay = 500;

  // With the regeneration effect in slot 15; the subclass makes the lists.
  explicit ZA_LivingObject(uint32_t id);
  ~ZA_LivingObject() override;

  // ---- the world object ----
  // The lists: inventory, skills, spells, each a count and its entries
  // (name, slot, the thing's own record).
  void Store(ZA_ByteWriter& out) const override;
  // Reads that record; a record that is cut, lies about a length or names
  // something unknown is refused and changes nothing.
  void Load(ZA_ByteReader& in) override;
  void OnLeaveMap() override { StopActivity(); }
  uint8_t GetDirection() const override { return direction_; }

  // ---- what subclasses answer ----
  virtual bool IsMonster() const = 0;
  virtual void StartPattern();
  // Ends casting and the behaviour pattern.
  virtual void StopActivity();
  // True when the basic-attack skill was used.
  virtual bool BasicAttack();
  // Dead: effects cleared, the observer told, the death timer armed.
  virtual void SetDead();
  // Tells the scripts of the death.
  virtual void Die();
  virtual void SetMaxHP(int32_t value);
  virtual int32_t GetMaxHP() const { return maxHP_; }
  virtual void SetMaxMP(int32_t value);
  virtual int32_t GetMaxMP() const { return maxMP_; }
  virtual int32_t GetAttackPower() const { return 0; }
  virtual int32_t ScaleByIntelligence(int32_t value) const {
    (void)value;
    return 0;
  }
  virtual int32_t ScaleByWisdom(int32_t value) const { return value; }
  virtual int32_t GetRatingA() const { return 0; }
  virtual int32_t GetRatingB() const { return 0; }
  virtual int32_t GetRatingC() const { return 0; }
  virtual int32_t GetRatingD() const { return 0; }
  virtual void RecalcArmour() {}
  virtual void CancelCasting() { pendingCastLines_ = 0; }
  virtual bool PutItem(uint8_t slot, ZA_ItemObject* item);
  virtual bool AddItem(ZA_ItemObject* item);
  // Puts the item into exactly that free slot, never onto a stack of its
  // kind elsewhere; false leaves it the caller's.
  bool PlaceItem(uint8_t slot, ZA_ItemObject* item);
  virtual ZA_ItemObject* RemoveItem(uint8_t slot);
  virtual bool PutSkill(uint8_t slot, ZA_Skill* skill);
  virtual bool AddSkill(ZA_Skill* skill);
  virtual ZA_Skill* RemoveSkill(uint8_t slot);
  virtual bool PutSpell(uint8_t slot, ZA_Spell* spell);
  virtual bool AddSpell(ZA_Spell* spell);
  virtual ZA_Spell* RemoveSpell(uint8_t slot);
  // Packet 0x0C.
  virtual void SendMoveObject(uint16_t x, uint16_t y, int8_t direction) const;
  virtual void SendProfile() {}
  // One world tick of the timed effects; true.
  virtual bool WorldTick();
  // Death follows at the next dispatcher pass, after the hit that caused it.
  virtual void OnHPExhausted();

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // ---- steps, turns, path walks ----
  // One step in a direction 0 to 3 (others are ignored); the object is then
  // busy for 456 ms. A refused step still turns it.
  void Move(int32_t direction);
  // Turns an idle object; the client hears of it near the view centre.
  void ChangeDir(int32_t direction);
  // Packet 0x11.
  void SendChangeDirection() const;
  // Walks toward the cell, one step every 500 ms; false when no path leads
  // nearer to it.
  bool MoveTo(int32_t x, int32_t y);
  // Kills the path timer; the walking flag keeps its value.
  void StopPathWalk();
  bool IsWalkingPath() const { return walkingPath_ != 0; }
  ZA_MovePath* GetMovePath() const { return movePath_.get(); }

  // ---- hit points, mana, status ----
  void SetHP(int32_t value, bool sendBar);
  int32_t GetHP() const { return hp_; }
  void AddHP(ZA_LivingObject* attacker, int32_t delta, int32_t extra, bool sendBar);
  void SetMP(int32_t value);
  int32_t GetMP() const { return mp_; }
  // The maxima that bound HP and MP, whatever GetMaxHP and GetMaxMP answer.
  int32_t GetMaxHPValue() const { return maxHP_; }
  int32_t GetMaxMPValue() const { return maxMP_; }
  void SetLevel(uint8_t level);
  uint8_t GetLevel() const { return level_; }
  void SetExperience(uint32_t experience);
  uint32_t GetExperience() const { return experience_; }
  void SetArmorClass(int8_t armour);
  int8_t GetArmorClass() const { return armour_; }
  void SetSpareValue(int8_t value);
  int8_t GetSpareValue() const { return spare_; }
  void SetAttackNature(uint8_t nature);
  uint8_t GetAttackNature() const { return attackNature_; }
  void SetDefenceNature(uint8_t nature);
  uint8_t GetDefenceNature() const { return defenceNature_; }
  void SetPendingCastLines(int8_t lines) { pendingCastLines_ = lines < 0 ? int8_t{0} : lines; }
  bool HasPendingCast() const { return pendingCastLines_ > 0; }
  int8_t GetPendingCastLines() const { return pendingCastLines_; }
  uint8_t GetActivity() const { return activity_; }
  bool IsDead() const { return activity_ == kDead; }
  void SetDirection(uint8_t direction) { direction_ = direction; }

  // ---- state ----
  uint32_t GetStateFlags() const { return stateFlags_; }
  int32_t GetArmourAdjustment() const { return armourAdjustment_; }
  // For the effects' ApplyFlag during a rebuild.
  void AddStateFlags(uint32_t bits) { stateFlags_ |= bits; }
  // Saturates: a sum of effect values never wraps into its opposite.
  void AddArmourAdjustment(int64_t amount) {
    armourAdjustment_ = static_cast<int32_t>(std::clamp<int64_t>(armourAdjustment_ + amount, INT32_MIN, INT32_MAX));
  }
  // The check forms tell the observer the state's message when the bit is
  // set and tell is true; the plain forms check the object's own flags and
  // tell.
  bool CheckSleep(uint32_t flags, bool tell) const;
  bool CheckComa(uint32_t flags, bool tell) const;
  bool CheckFreeze(uint32_t flags, bool tell) const;
  bool IsAsleep() const { return CheckSleep(stateFlags_, true); }
  bool IsInComa() const { return CheckComa(stateFlags_, true); }
  bool IsFrozen() const { return CheckFreeze(stateFlags_, true); }

  // ---- timed effects ----
  // The slot the effect went to (the object owns it then), or -1 (the
  // caller keeps it): invincible, or all sixteen slots taken.
  int32_t AddSpelled(ZA_Spelled* effect);
  ZA_Spelled* GetSpelled(int32_t slot) const;
  bool FindSpelledSlot(int32_t code, int32_t& slot) const;
  void RemoveSpelled(int32_t slot);
  void ClearSpelled(bool rebuild);
  // Offers the event to every effect in slot order; those it ends are
  // reported with level 0 and deleted. The answer of the last effect asked.
  bool NotifySpelled(const ZA_SpelledEvent& event);
  void RecalcStateFlags() { RecalcStateFlags(true); }
  void RecalcStateFlags(bool notify);
  // A new regeneration effect in slot 15 (one already there is deleted).
  void CreateRegeneration();

  // ---- actions, damage, death ----
  void UseItem(uint8_t slot);
  void UseSkill(uint8_t slot);
  // bytes are what follows the spell slot in the client's cast request.
  void CastSpell(uint8_t slot, const uint8_t* bytes, uint32_t length);
  void TakeDamage(ZA_LivingObject* attacker, int32_t damage, int32_t extra, bool sendBar);
  void Revive();
  // Mode 0 "name: text", 1 "name! text"; other modes say nothing.
  void Say(int8_t mode, std::string_view text) const;
  // Packet 0x1A.
  void SendMotion(uint8_t motion, int16_t duration) const;
  // Packet 0x13.
  void SendHPBar(int8_t sound) const;
  bool IsDeathPending() const { return deathPending_; }

  // ---- lists ----
  ZA_SlotList<ZA_ItemObject>* GetInventory() const { return inventory_.get(); }
  ZA_SlotList<ZA_Skill>* GetSkillList() const { return skills_.get(); }
  ZA_SlotList<ZA_Spell>* GetSpellList() const { return spells_.get(); }
  ZA_ItemObject* GetItem(uint8_t slot) const { return inventory_ ? inventory_->Get(slot) : nullptr; }
  ZA_Skill* GetSkill(uint8_t slot) const { return skills_ ? skills_->Get(slot) : nullptr; }
  ZA_Spell* GetSpell(uint8_t slot) const { return spells_ ? spells_->Get(slot) : nullptr; }
  // The lowest slot whose thing has that name, or 255.
  uint8_t FindItemSlot(std::string_view name) const;
  uint8_t FindSkillSlot(std::string_view name) const;
  uint8_t FindSpellSlot(std::string_view name) const;
  ZA_Skill* GetBasicAttackSkill() const { return basicAttack_; }

  // ---- others ----
  ZA_LivingObject* GetLastAttacker();
  uint32_t GetLastAttackerId() const { return lastAttackerId_; }
  uint32_t GetLastAttackTime() const { return lastAttackTime_; }
  void SetAttackTarget(const ZA_LivingObject* target) { attackTargetId_ = target ? target->GetId() : 0; }
  ZA_LivingObject* GetAttackTarget();
  uint32_t GetAttackTargetId() const { return attackTargetId_; }
  // Stops the current activity first. Null keeps the pattern and returns
  // it; otherwise the new one is bound to this object and the previous one
  // returned (the caller deletes it).
  ZA_ActPattern* SetPattern(ZA_ActPattern* pattern);
  // Stops the current activity and hands the pattern over (null without
  // one); the object is left without a pattern.
  std::unique_ptr<ZA_ActPattern> DetachPattern();
  ZA_ActPattern* GetPattern() const { return pattern_.get(); }
  ZA_LivingObjectHook* SetHook(ZA_LivingObjectHook* hook);
  void RunHook();

  ZA_ObjectObserver* GetObserver() const { return observer_; }
  void SetObserver(ZA_ObjectObserver* observer) { observer_ = observer; }
  void NotifyMessage(uint8_t type, const char* text) const;
  void NotifyActionDelay(uint8_t kind, uint8_t slot, uint32_t time) const;

  bool IsBasicAttackEnabled() const { return basicAttackEnabled_ != 0; }
  void SetBasicAttackEnabled(bool enabled) { basicAttackEnabled_ = enabled ? 1 : 0; }
  bool CanBeTargeted() const { return canBeTargeted_ != 0; }
  void SetCanBeTargeted(bool can) { canBeTargeted_ = can ? 1 : 0; }
  bool IsInvincible() const { return invincible_ != 0; }
  void SetInvincible(bool invincible) { invincible_ = invincible ? 1 : 0; }
  uint32_t GetTargetClass() const { return targetClass_; }
  void SetTargetClass(uint32_t bits) { targetClass_ = bits; }

 protected:
  // For the subclass's constructor.
  void SetInventory(std::unique_ptr<ZA_SlotList<ZA_ItemObject>> list) { inventory_ = std::move(list); }
  void SetSkillList(std::unique_ptr<ZA_SlotList<ZA_Skill>> list) { skills_ = std::move(list); }
  void SetSpellList(std::unique_ptr<ZA_SlotList<ZA_Spell>> list) { spells_ = std::move(list); }
  void SetActivity(uint8_t activity) { activity_ = activity; }
  void NotifyStatus(int8_t kind) const;
  // The coma of a group member whose HP ran out: the stun spell cast on
  // itself for this one use. True when the stun's effect is on it
  // afterwards; false when there is no stun spell or it did not take.
  bool FallIntoComa();

 private:
  void OfferEvent(const ZA_SpelledEvent& event, bool& last);
  void SetBasicAttackFromList();
  ZA_LivingObject* FindLivingOnMap(uint32_t& id);
  void OnStepFinished();
  void OnPathStep();

  std::unique_ptr<ZA_Spelled> spelled_[kSpelledSlots];
  uint32_t reportedLevels_[kSpelledSlots] = {};
  uint32_t stateFlags_ = 0;
  int32_t armourAdjustment_ = 0;
  uint8_t activity_ = kIdle;
  uint8_t direction_ = 1;
  uint8_t level_ = 0;
  uint32_t experience_ = 0;
  int32_t hp_ = 0;
  int32_t maxHP_ = 0;
  int32_t mp_ = 0;
  int32_t maxMP_ = 0;
  int8_t armour_ = kMaxArmour;
  int8_t spare_ = 0;
  uint8_t attackNature_ = 0;
  uint8_t defenceNature_ = 0;
  std::unique_ptr<ZA_SlotList<ZA_ItemObject>> inventory_;
  std::unique_ptr<ZA_SlotList<ZA_Skill>> skills_;
  std::unique_ptr<ZA_SlotList<ZA_Spell>> spells_;
  ZA_Skill* basicAttack_ = nullptr;
  std::unique_ptr<ZA_ActPattern> pattern_;
  uint32_t lastAttackerId_ = 0;
  uint32_t lastAttackTime_ = 0;
  uint32_t attackTargetId_ = 0;
  ZA_LivingObjectHook* hook_ = nullptr;
  ZA_ObjectObserver* observer_ = nullptr;
  uint8_t basicAttackEnabled_ = 1;
  uint8_t canBeTargeted_ = 1;
  uint8_t invincible_ = 0;
  int8_t pendingCastLines_ = 0;
  uint32_t targetClass_ = 7;
  // Timer 2 is armed and has not fired yet: further hits at 0 HP arm no
  // second one, so the object dies once.
  bool deathPending_ = false;
  uint8_t walkingPath_ = 0;
  std::unique_ptr<ZA_MovePath> movePath_;
};
