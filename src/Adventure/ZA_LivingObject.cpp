// Living objects: construction and destruction, hit points, mana and the
// values reported as status, the state checks, attacker and target, the
// behaviour pattern and the observer.
#include "Adventure/ZA_LivingObject.h"

#include <algorithm>

#include "Adventure/ZA_ActPattern.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MovePath.h"
#include "Adventure/ZA_ObjectObserver.h"

// The rebuild sends no notices: the observer is still null and nothing has been drawn yet, so only
// the flags and armour adjustment are taken from the new regeneration effect.
ZA_LivingObject::ZA_LivingObject(uint32_t id) : ZA_Object(id) {
  CreateRegeneration();
  RecalcStateFlags(false);
}

ZA_LivingObject::~ZA_LivingObject() {
  // A pattern still started stops here with the object half destroyed: its
  // death operation (drops) must find no monster to act for.
  if (pattern_) pattern_->SetMonster(nullptr);
  // Inside the destructor this calls this class's StopActivity and CancelCasting, never a
  // subclass's override.
  StopActivity();
  pattern_.reset();
  for (auto& effect : spelled_) effect.reset();
  KillAllTimers();
  inventory_.reset();
  skills_.reset();
  spells_.reset();
  basicAttack_ = nullptr;
}

void ZA_LivingObject::NotifyStatus(int8_t kind) const {
  if (observer_) observer_->OnStatus(kind);
}

// The cap is maxHP_, not the virtual GetMaxHP. With maxHP_ 50, a value of 80 becomes 50 and a
// value of -5 becomes 0.
void ZA_LivingObject::SetHP(int32_t value, bool sendBar) {
  if (IsDead()) return;
  hp_ = value < 1 ? 0 : std::min(value, maxHP_);
  if (sendBar) SendHPBar(-1);
  NotifyStatus(kStatusHP);
}

void ZA_LivingObject::AddHP(ZA_LivingObject* attacker, int32_t delta, int32_t extra, bool sendBar) {
  (void)attacker;
  (void)extra;
  // A comatose object silently ignores both healing and damage, because the check passes tell as
  // false.
  if (IsDead() || CheckComa(stateFlags_, false)) return;
  // The sum is taken in 64 bits. With hp_ at 2,000,000,000 and delta at 2,000,000,000, it
  // saturates at INT32_MAX instead of wrapping negative, and SetHP then caps it to maxHP_.
  SetHP(static_cast<int32_t>(std::clamp<int64_t>(int64_t{hp_} + delta, INT32_MIN, INT32_MAX)), sendBar);
  // OnHPExhausted arms the death timer only once, however many hits land at 0 HP.
  if (hp_ < 1) OnHPExhausted();
}

void ZA_LivingObject::SetMP(int32_t value) {
  if (IsDead()) return;
  mp_ = value < 1 ? 0 : std::min(value, maxMP_);
  NotifyStatus(kStatusMP);
}

void ZA_LivingObject::SetMaxHP(int32_t value) {
  // A negative maximum would leave no HP value between 0 and it.
  maxHP_ = std::max(value, 0);
  // Lowering the maximum cuts the current value to it; raising the maximum leaves the current
  // value unchanged.
  if (hp_ > maxHP_) hp_ = maxHP_;
  NotifyStatus(kStatusHP);
}

void ZA_LivingObject::SetMaxMP(int32_t value) {
  maxMP_ = std::max(value, 0);
  if (mp_ > maxMP_) mp_ = maxMP_;
  NotifyStatus(kStatusMP);
}

void ZA_LivingObject::SetLevel(uint8_t level) {
  level_ = level;
  NotifyStatus(kStatusLevel);
}

void ZA_LivingObject::SetExperience(uint32_t experience) {
  experience_ = experience;
  NotifyStatus(kStatusExperience);
}

void ZA_LivingObject::SetArmorClass(int8_t armour) {
  // Values outside the range are pinned to its ends, so 120 becomes 100 and -128 becomes -100.
  armour_ = std::clamp(armour, kMinArmour, kMaxArmour);
  NotifyStatus(kStatusArmour);
}

void ZA_LivingObject::SetSpareValue(int8_t value) {
  spare_ = value;
  NotifyStatus(kStatusSpare);
}

void ZA_LivingObject::SetAttackNature(uint8_t nature) {
  attackNature_ = nature;
  NotifyStatus(kStatusAttackNature);
}

void ZA_LivingObject::SetDefenceNature(uint8_t nature) {
  defenceNature_ = nature;
  NotifyStatus(kStatusDefenceNature);
}

// The flags come in as an argument, so a caller can test a flag set other than the object's own.
// The message is sent with type 1.
bool ZA_LivingObject::CheckSleep(uint32_t flags, bool tell) const {
  if (!(flags & kAsleep)) return false;
  if (tell) NotifyMessage(1, za_texts::kSleepMessage);
  return true;
}

bool ZA_LivingObject::CheckComa(uint32_t flags, bool tell) const {
  if (!(flags & kComa)) return false;
  if (tell) NotifyMessage(1, za_texts::kComaMessage);
  return true;
}

bool ZA_LivingObject::CheckFreeze(uint32_t flags, bool tell) const {
  if (!(flags & kFrozen)) return false;
  if (tell) NotifyMessage(1, za_texts::kFreezeMessage);
  return true;
}

void ZA_LivingObject::NotifyMessage(uint8_t type, const char* text) const {
  if (observer_) observer_->OnMessage(type, text ? text : "");
}

void ZA_LivingObject::NotifyActionDelay(uint8_t kind, uint8_t slot, uint32_t time) const {
  if (observer_) observer_->OnActionDelay(kind, slot, time);
}

// An id of 0 means none. If there is no map or no object with that id, the stored id is reset to 0
// so later calls skip the search. An object that exists but is not living returns null and keeps
// its id.
ZA_LivingObject* ZA_LivingObject::FindLivingOnMap(uint32_t& id) {
  if (id == 0) return nullptr;
  ZA_Map* map = GetMap();
  ZA_Object* found = map ? map->GetObjectList()->FindById(id) : nullptr;
  if (!found) {
    id = 0;
    return nullptr;
  }
  return dynamic_cast<ZA_LivingObject*>(found);
}

ZA_LivingObject* ZA_LivingObject::GetLastAttacker() { return FindLivingOnMap(lastAttackerId_); }

ZA_LivingObject* ZA_LivingObject::GetAttackTarget() { return FindLivingOnMap(attackTargetId_); }

std::unique_ptr<ZA_ActPattern> ZA_LivingObject::DetachPattern() {
  StopActivity();
  return std::move(pattern_);
}

ZA_ActPattern* ZA_LivingObject::SetPattern(ZA_ActPattern* pattern) {
  StopActivity();
  if (!pattern) return pattern_.get();
  // The old pattern is released before the reset, so the reset does not delete it; ownership
  // passes to the caller.
  ZA_ActPattern* previous = pattern_.release();
  pattern_.reset(pattern);
  pattern->SetMonster(this);
  return previous;
}

void ZA_LivingObject::StartPattern() {
  // A dead object never starts its pattern.
  if (!IsDead() && pattern_) pattern_->Start();
}

void ZA_LivingObject::StopActivity() {
  CancelCasting();
  StopPathWalk();
  if (pattern_) pattern_->Stop();
}

// The hook is not owned: SetHook neither deletes the previous one nor the new one, and returns the
// previous one to the caller.
ZA_LivingObjectHook* ZA_LivingObject::SetHook(ZA_LivingObjectHook* hook) {
  ZA_LivingObjectHook* previous = hook_;
  hook_ = hook;
  return previous;
}

void ZA_LivingObject::RunHook() {
  if (hook_) hook_->Run();
}
