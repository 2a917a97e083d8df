// The player's observer: which packets each report of the player's human
// becomes, the interval between the player's actions, and the whisper line.
#include "Adventure/ZA_User.h"

#include <string>

#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ServerServices.h"
#include "link/DeliverServerPacket.h"
#include "packet/SActionDelay.h"
#include "packet/SSpelled.h"
#include "packet/pck_writer.h"
#include "platform/Clock.h"

// Maps each reported status kind onto the status parts that carry it. Level sends the base part,
// HP or MP send base and vitals together, and armour, the natures, blindness and the spare kind
// share the misc part. Any other kind sends nothing.
void ZA_User::OnStatus(int8_t kind) {
  switch (kind) {
    case ZA_LivingObject::kStatusLevel:
      SendStatus(kStatusBase);
      break;
    case ZA_LivingObject::kStatusExperience:
      SendStatus(kStatusExperience);
      break;
    case ZA_LivingObject::kStatusHP:
    case ZA_LivingObject::kStatusMP:
      SendStatus(kStatusBase | kStatusVitals);
      break;
    case ZA_LivingObject::kStatusArmour:
    case ZA_LivingObject::kStatusSpare:
    case ZA_LivingObject::kStatusAttackNature:
    case ZA_LivingObject::kStatusDefenceNature:
    case ZA_LivingObject::kStatusBlind:
      SendStatus(kStatusMisc);
      break;
    default:
      break;
  }
}

void ZA_User::OnInventorySlot(uint8_t slot) {
  if (!human_) return;
  if (human_->GetItem(slot))
    SendInventorySlot(slot);
  else
    SendInventoryEmpty(slot);
}

void ZA_User::OnSkillSlot(uint8_t slot) {
  if (!human_) return;
  if (human_->GetSkill(slot))
    SendSkill(slot);
  else
    SendSkillEmpty(slot);
}

void ZA_User::OnSpellSlot(uint8_t slot) {
  if (!human_) return;
  if (human_->GetSpell(slot))
    SendSpell(slot);
  else
    SendSpellEmpty(slot);
}

void ZA_User::OnSpelled(uint16_t icon, uint8_t timeLevel) {
  if (!human_) return;
  // Four bytes: the opcode, the 16-bit icon and the time level.
  uint8_t packet[4];
  pck_writer out(packet);
  out.PutU8(SSpelled::kOpcode);
  out.PutU16(icon);
  out.PutU8(timeLevel);
  if (out.Ok()) DeliverServerPacket(packet, out.Length());
}

void ZA_User::OnMessage(uint8_t type, const char* text) {
  if (human_) ZA_SendMessage(type, text);
}

void ZA_User::OnActionDelay(uint8_t kind, uint8_t slot, uint32_t time) {
  if (!human_) return;
  // Seven bytes: the opcode, the kind, the slot made 1-based for the client and the 32-bit time.
  uint8_t packet[7];
  pck_writer out(packet);
  out.PutU8(SActionDelay::kOpcode);
  out.PutU8(kind);
  out.PutU8(static_cast<uint8_t>(slot + 1));
  out.PutU32(time);
  if (out.Ok()) DeliverServerPacket(packet, out.Length());
}

void ZA_User::OnValueChanged(uint8_t kind) {
  // Every value kind up to the level-up points refreshes the base and experience parts; higher
  // kinds send nothing.
  if (kind <= ZA_HumanObject::kValueLevelUpPoints) SendStatus(kStatusBase | kStatusExperience);
}

void ZA_User::OnProfile(uint8_t kind) {
  if (kind <= 5) SendSelfLook();
}

void ZA_User::OnEquipSlot(int8_t slot) {
  if (!human_ || slot < kFirstEquipSlot || slot > kLastEquipSlot) return;
  if (human_->GetEquipment(slot))
    SendEquip(slot);
  else
    SendEquipEmpty(slot);
  // The maxima and the misc stats depend on what is worn, so both parts are resent after each
  // valid slot change.
  SendStatus(kStatusBase | kStatusMisc);
  // The cast lines of every spell depend on what is held in slot 1.
  if (slot != 1) return;
  // Only filled spell slots are resent; an empty one has nothing to update.
  for (int32_t i = 0; i < ZA_HumanObject::kSpellSlots; ++i)
    if (human_->GetSpell(static_cast<uint8_t>(i))) SendSpell(static_cast<uint8_t>(i));
}

// Example: a last time of 1000 and a now of 1300 give 300, below the 500 interval, so this returns
// false and 1000 is kept. At 1600 the 600 passes and 1600 is recorded. A refused request never
// moves the next allowed time back.
bool ZA_User::CheckActionInterval() {
  const uint32_t now = plat::TickCount();
  const auto elapsed = static_cast<uint32_t>(plat::TimeDiff(lastActionTime_, now));
  if (elapsed < kActionInterval) return false;
  lastActionTime_ = now;
  return true;
}

void ZA_User::ShowWhisper(const ZA_HumanObject& speaker, std::string_view text) const {
  const char* name = speaker.GetDisplayName();
  // A speaker with no display name gives an empty name, and the line reads name, quote, space,
  // then the text, e.g. Ann" hi.
  std::string line = name ? name : "";
  line += "\" ";
  line += text;
  ZA_SendMessage(0, line.c_str());
}
