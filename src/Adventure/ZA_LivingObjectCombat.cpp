// Living objects: attacks, item, skill and spell use, damage, death and
// revival, speech, and the packets that show moves, motions and the HP bar.
#include <algorithm>
#include <cmath>
#include <string>

#include "Adventure/ZA_ActionProc.h"
#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_ObjectObserver.h"
#include "Adventure/ZA_ServerServices.h"
#include "Adventure/ZA_Spelled_Standard.h"
#include "Adventure/script/ZA_Script_Def.h"
#include "core/EventDispatcher.h"
#include "link/DeliverServerPacket.h"
#include "packet/Packet.h"
#include "packet/SDamageEffect.h"
#include "packet/SMotion.h"
#include "packet/SMoveObject.h"
#include "packet/pck_writer.h"
#include "platform/Clock.h"

namespace {

// The empty arguments of basic attacks and of skill uses; they hold nothing
// and live for the whole run.
ZA_NoActionArg& BasicAttackArg() {
  static ZA_NoActionArg arg;
  return arg;
}
ZA_NoActionArg& SkillArg() {
  static ZA_NoActionArg arg;
  return arg;
}

int32_t Clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

bool ZA_LivingObject::BasicAttack() {
  if (IsDead() || IsInComa()) return false;
  CancelCasting();
  if (activity_ != kIdle || !basicAttackEnabled_ || !basicAttack_) return false;
  basicAttack_->Use(BasicAttackArg());
  // The use may have moved or removed this object; look from where it is.
  ZA_Map* map = GetMap();
  if (!map) return true;
  const ZA_Offset step = ZA_DirectionToOffset(direction_);
  ZA_PointMapObjectIterator query(map, int32_t{GetX()} + step.dx, int32_t{GetY()} + step.dy);
  if (ZA_LivingObject* target = query.NextLiving()) SetAttackTarget(target);
  return true;
}

void ZA_LivingObject::UseItem(uint8_t slot) {
  if (IsDead() || IsInComa()) return;
  CancelCasting();
  if (ZA_ItemObject* item = GetItem(slot)) item->Use();
}

void ZA_LivingObject::UseSkill(uint8_t slot) {
  if (IsDead() || IsInComa()) return;
  CancelCasting();
  if (ZA_Skill* skill = GetSkill(slot)) skill->Use(SkillArg());
}

void ZA_LivingObject::CastSpell(uint8_t slot, const uint8_t* bytes, uint32_t length) {
  if (IsDead() || IsInComa()) return;
  CancelCasting();
  ZA_Spell* spell = GetSpell(slot);
  if (!spell) return;
  std::unique_ptr<ZA_ActionArg> arg = spell->CreateArg();
  if (!arg) return;
  pck_reader reader(bytes, bytes ? length : 0);
  // A request too short for its argument is refused before anything is used.
  if (!arg->ReadFromPacket(reader)) return;
  // The use may take the spell out of the list; what the target rule needs
  // is read first.
  const ZA_SpellData* data = spell->GetSpellData();
  const bool hostile = data && data->hostile == 1;
  spell->Use(*arg);
  if (!hostile || arg->GetKind() != ZA_ActionArg::kTarget) return;
  ZA_Map* map = GetMap();
  ZA_Object* found = map ? map->GetObjectList()->FindById(arg->GetTargetId()) : nullptr;
  if (auto* target = dynamic_cast<ZA_LivingObject*>(found)) SetAttackTarget(target);
}

void ZA_LivingObject::TakeDamage(ZA_LivingObject* attacker, int32_t damage, int32_t extra, bool sendBar) {
  (void)extra;
  if (IsDead() || CheckComa(stateFlags_, false)) return;
  if (attacker) {
    lastAttackerId_ = attacker->GetId();
    lastAttackTime_ = plat::TickCount();
  }
  if (invincible_) return;
  if (damage > 0) NotifySpelled(ZA_SpelledEvent::MakeHit());
  SetHP(Clamp32(int64_t{hp_} - damage), sendBar);
  if (hp_ <= 0) OnHPExhausted();
}

void ZA_LivingObject::OnHPExhausted() {
  if (deathPending_) return;
  deathPending_ = true;
  SetTimer(kHPExhaustedTimer, kHPExhaustedDelay);
}

bool ZA_LivingObject::FallIntoComa() {
  ZA_CastTransientSpell(za_texts::kStunSpellProc, *this, *this);
  int32_t slot = -1;
  return FindSpelledSlot(ZA_StunSpelled::kCode, slot);
}

bool ZA_LivingObject::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  (void)a;
  (void)b;
  switch (id) {
    case kHPExhaustedTimer:
      // Other roads may arm this timer as well (a coma running out): the
      // object dies once.
      deathPending_ = false;
      if (!IsDead()) SetDead();
      return true;
    case kDeathTimer:
      Die();
      return true;
    case kStepTimer:
      OnStepFinished();
      return true;
    case kPathTimer:
      OnPathStep();
      return true;
    default:
      return false;
  }
}

void ZA_LivingObject::SetDead() {
  activity_ = kDead;
  StopActivity();
  ClearSpelled(true);
  if (observer_) observer_->OnDeath();
  SetTimer(kDeathTimer, kDeathDelay);
}

void ZA_LivingObject::Die() { ZA_PostScriptEvent(ZA_SCRIPT_EVENT::Died(GetId())); }

void ZA_LivingObject::Revive() {
  if (!IsDead()) return;
  // A death still on its way must not follow the revival (a monster's death
  // deletes it).
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->KillTimers(this, 0);
  deathPending_ = false;
  activity_ = kIdle;
  SetHP(GetMaxHP(), true);
  SetMP(GetMaxMP());
  CreateRegeneration();
  RecalcStateFlags(false);
}

void ZA_LivingObject::Say(int8_t mode, std::string_view text) const {
  const char* format = mode == 0 ? ": " : mode == 1 ? "! " : nullptr;
  if (!format) return;
  std::string line = GetDisplayName() ? GetDisplayName() : "";
  line += format;
  line += text;
  // The text goes out under a one-byte length.
  line.resize(ZA_CutText(line, 255).size());
  ZA_SendSay(static_cast<uint8_t>(mode), GetId(), line.c_str());
}

void ZA_LivingObject::SendMoveObject(uint16_t x, uint16_t y, int8_t direction) const {
  uint8_t packet[11];
  pck_writer out(packet);
  out.PutU8(SMoveObject::kOpcode);
  out.PutU32(GetId());
  out.PutU16(x);
  out.PutU16(y);
  out.PutI8(direction);
  out.PutU8(0);
  if (out.Ok()) DeliverServerPacket(packet, out.Length());
}

void ZA_LivingObject::SendMotion(uint8_t motion, int16_t duration) const {
  uint8_t packet[8];
  pck_writer out(packet);
  out.PutU8(SMotion::kOpcode);
  out.PutU32(GetId());
  out.PutU8(motion);
  out.PutI16(duration);
  if (out.Ok()) DeliverServerPacket(packet, out.Length());
}

void ZA_LivingObject::SendHPBar(int8_t sound) const {
  const int32_t maxHP = GetMaxHP();
  const long percent = maxHP == 0 ? 100 : std::lround(static_cast<double>(hp_) / maxHP * 100.0);
  uint8_t packet[8];
  pck_writer out(packet);
  out.PutU8(SDamageEffect::kOpcode);
  out.PutU32(GetId());
  out.PutU8(0);
  out.PutU8(static_cast<uint8_t>(std::clamp<long>(percent, 0, 255)));
  out.PutI8(sound);
  if (out.Ok()) DeliverServerPacket(packet, out.Length());
}
