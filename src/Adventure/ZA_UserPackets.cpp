// The player's packets: position, appearance, own step, status, the slots
// of the inventory, skill and spell books and the equipment, speech over
// the player, the self look and the cancelled cast, and the bulk senders
// that show a player entering a map.
#include <cstdio>
#include <string>

#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_ServerServices.h"
#include "Adventure/ZA_Storable.h"
#include "Adventure/ZA_User.h"
#include "link/DeliverServerPacket.h"
#include "packet/SAddEquip.h"
#include "packet/SAddInventory.h"
#include "packet/SAddSkill.h"
#include "packet/SAddSpell.h"
#include "packet/SMove.h"
#include "packet/SRemoveEquip.h"
#include "packet/SRemoveInventory.h"
#include "packet/SRemoveSkill.h"
#include "packet/SRemoveSpell.h"
#include "packet/SSay.h"
#include "packet/SSelfLook.h"
#include "packet/SSpellDelayCancel.h"
#include "packet/SStatus.h"
#include "packet/SUserAppearance.h"
#include "packet/SUserPosition.h"
#include "packet/pck_writer.h"

namespace {

// Every packet here fits: the fixed fields and at most two texts of 255.
constexpr uint32_t kUserPacketBytes = 600;

// Sends only when the writer reports Ok; otherwise the whole packet is dropped, never delivered in
// part.
void UserDeliver(const pck_writer& out, const uint8_t* packet) {
  if (out.Ok()) DeliverServerPacket(packet, out.Length());
}

// Two fixed bytes, the opcode and the wire slot, need no writer and go out directly.
void SendSlotOnly(uint8_t opcode, uint8_t wireSlot) {
  const uint8_t packet[2] = {opcode, wireSlot};
  DeliverServerPacket(packet, 2);
}

// Keeps the low eight bits, so 300 goes as 44 and -1 as 255.
uint8_t LowByte(int32_t value) { return static_cast<uint8_t>(value & 0xFF); }

}  // namespace

void ZA_User::SendUserPosition() const {
  if (!human_) return;
  // Five bytes: the opcode and the 16-bit x and y.
  uint8_t packet[5];
  pck_writer out(packet);
  out.PutU8(SUserPosition::kOpcode);
  out.PutU16(human_->GetX());
  out.PutU16(human_->GetY());
  UserDeliver(out, packet);
}

void ZA_User::SendUserAppearance() const {
  if (!human_) return;
  // Eight bytes: the opcode, the 32-bit id, the direction, a zero byte and the class.
  uint8_t packet[8];
  pck_writer out(packet);
  out.PutU8(SUserAppearance::kOpcode);
  out.PutU32(human_->GetId());
  out.PutU8(human_->GetDirection());
  out.PutU8(0);
  out.PutU8(human_->GetClass());
  UserDeliver(out, packet);
}

void ZA_User::SendMove(uint16_t x, uint16_t y, int8_t direction) const {
  if (!human_) return;
  // Eleven bytes: the opcode, the direction, x, y, two zero 16-bit fields and a zero byte. The
  // cell comes from the arguments, not from the human's current position.
  uint8_t packet[11];
  pck_writer out(packet);
  out.PutU8(SMove::kOpcode);
  out.PutU8(static_cast<uint8_t>(direction));
  out.PutU16(x);
  out.PutU16(y);
  out.PutU16(0);
  out.PutU16(0);
  out.PutU8(0);
  UserDeliver(out, packet);
}

void ZA_User::SendStatus(uint8_t flags) const {
  if (!human_) return;
  const ZA_HumanObject& h = *human_;
  // Sized for every part at once: 2 bytes for the opcode and flags, 32 base, 8 vitals, 24
  // experience and 13 misc, 79 in all. The parts always go in the order base, vitals, experience,
  // misc, each only when its flag is set. kStatusImport sets all four.
  uint8_t packet[2 + 32 + 8 + 24 + 13];
  pck_writer out(packet);
  out.PutU8(SStatus::kOpcode);
  out.PutU8(flags);
  if (flags & kStatusBase) {
    out.PutU8(h.GetNation());
    out.PutU8(0);
    out.PutU8(0);
    out.PutU8(h.GetLevel());
    out.PutU8(0);
    // The maxima with what is worn.
    out.PutU32(static_cast<uint32_t>(h.GetMaxHPValue()));
    out.PutU32(static_cast<uint32_t>(h.GetMaxMPValue()));
    out.PutU8(LowByte(h.GetStrength()));
    out.PutU8(LowByte(h.GetIntelligence()));
    out.PutU8(LowByte(h.GetWisdom()));
    out.PutU8(LowByte(h.GetConstitution()));
    out.PutU8(LowByte(h.GetDexterity()));
    // A flag byte of 1 when any point is left, then the count itself as one byte.
    out.PutU8(h.GetLevelUpPoints() >= 1 ? 1 : 0);
    out.PutU8(LowByte(h.GetLevelUpPoints()));
    for (int i = 0; i < 3; ++i) out.PutU32(0);
  }
  if (flags & kStatusVitals) {
    out.PutU32(static_cast<uint32_t>(h.GetHP()));
    out.PutU32(static_cast<uint32_t>(h.GetMP()));
  }
  if (flags & kStatusExperience) {
    out.PutU32(h.GetExperience());
    for (int i = 0; i < 4; ++i) out.PutU32(0);
    out.PutU32(h.GetMoney());
  }
  if (flags & kStatusMisc) {
    out.PutU8(h.GetDirection());
    // Blindness is the only state carried here, sent as the value 8 or 0.
    out.PutU8((h.GetStateFlags() & ZA_LivingObject::kBlind) ? 8 : 0);
    for (int i = 0; i < 4; ++i) out.PutU8(0);
    out.PutU8(h.GetAttackNature());
    out.PutU8(h.GetDefenceNature());
    out.PutU8(LowByte(h.GetRatingD()));
    out.PutU8(0);
    out.PutU8(static_cast<uint8_t>(h.GetArmorClass()));
    out.PutU8(LowByte(h.GetEquipmentSet().GetFourthTotal()));
    out.PutU8(LowByte(h.GetEquipmentSet().GetThirdTotal()));
  }
  UserDeliver(out, packet);
}

void ZA_User::SendInventorySlot(uint8_t slot) const {
  const ZA_ItemObject* item = human_ ? human_->GetItem(slot) : nullptr;
  if (!item) return;
  uint8_t packet[kUserPacketBytes];
  pck_writer out(packet);
  out.PutU8(SAddInventory::kOpcode);
  // The wire slot is 1-based, so slot 0 goes as 1.
  out.PutU8(static_cast<uint8_t>(slot + 1));
  out.PutU16(static_cast<uint16_t>(item->GetSpriteNumber()));
  out.PutString8(item->GetDisplayName());
  out.PutU32(static_cast<uint32_t>(item->GetCount()));
  out.PutU8(item->IsStackable() ? 1 : 0);
  out.PutU32(item->GetMaxValue());
  out.PutU32(item->GetCurrentValue());
  UserDeliver(out, packet);
}

void ZA_User::SendInventoryEmpty(uint8_t slot) const {
  if (human_) SendSlotOnly(SRemoveInventory::kOpcode, static_cast<uint8_t>(slot + 1));
}

void ZA_User::SendSkill(uint8_t slot) const {
  const ZA_Skill* skill = human_ ? human_->GetSkill(slot) : nullptr;
  if (!skill) return;
  uint8_t packet[kUserPacketBytes];
  pck_writer out(packet);
  out.PutU8(SAddSkill::kOpcode);
  out.PutU8(static_cast<uint8_t>(slot + 1));
  // A skill without data still sends its packet, with icon 0.
  out.PutU16(skill->GetData() ? skill->GetData()->icon : uint16_t{0});
  out.PutString8(skill->GetName());
  UserDeliver(out, packet);
}

void ZA_User::SendSkillEmpty(uint8_t slot) const {
  if (human_) SendSlotOnly(SRemoveSkill::kOpcode, static_cast<uint8_t>(slot + 1));
}

void ZA_User::SendSpell(uint8_t slot) const {
  const ZA_Spell* spell = human_ ? human_->GetSpell(slot) : nullptr;
  if (!spell) return;
  const ZA_SpellData* data = spell->GetSpellData();
  uint8_t packet[kUserPacketBytes];
  pck_writer out(packet);
  out.PutU8(SAddSpell::kOpcode);
  out.PutU8(static_cast<uint8_t>(slot + 1));
  // A spell without data still sends its slot, with icon 0 and an empty prompt.
  out.PutU16(data ? data->icon : uint16_t{0});
  out.PutU8(static_cast<uint8_t>(spell->GetArgKind()));
  out.PutString8(spell->GetName());
  out.PutString8(data ? std::string_view(data->prompt) : std::string_view());
  out.PutU8(static_cast<uint8_t>(spell->GetCastLines()));
  UserDeliver(out, packet);
}

void ZA_User::SendSpellEmpty(uint8_t slot) const {
  if (human_) SendSlotOnly(SRemoveSpell::kOpcode, static_cast<uint8_t>(slot + 1));
}

void ZA_User::SendEquip(int8_t slot) const {
  const ZA_EquipObject* piece = human_ ? human_->GetEquipment(slot) : nullptr;
  if (!piece) return;
  uint8_t packet[kUserPacketBytes];
  pck_writer out(packet);
  out.PutU8(SAddEquip::kOpcode);
  // Equipment slots are already 1 to 14, so unlike the book slots no 1 is added.
  out.PutU8(static_cast<uint8_t>(slot));
  out.PutU16(static_cast<uint16_t>(piece->GetSpriteNumber()));
  out.PutString8(piece->GetDisplayName());
  out.PutU8(0);
  out.PutU32(piece->GetMaxValue());
  out.PutU32(piece->GetCurrentValue());
  UserDeliver(out, packet);
}

void ZA_User::SendEquipEmpty(int8_t slot) const {
  if (human_) SendSlotOnly(SRemoveEquip::kOpcode, static_cast<uint8_t>(slot));
}

void ZA_User::SendSay(uint8_t mode, std::string_view text) const {
  if (!human_) return;
  uint8_t packet[kUserPacketBytes];
  pck_writer out(packet);
  out.PutU8(SSay::kOpcode);
  // The mode and the human's id come before the text; HandleCastLine sends the spoken lines of a
  // cast with mode 2.
  out.PutU8(mode);
  out.PutU32(human_->GetId());
  out.PutString8(text);
  UserDeliver(out, packet);
}

void ZA_User::SendSelfLook() const {
  if (!human_) return;
  // The group list: one line per member the server finds, the leader
  // marked; only whole lines, within the one-byte length.
  std::string group;
  const ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance();
  ZA_ServerServices* services = ZA_ServerServices::Get();
  uint32_t members[kMaxGroupMembers];
  // Without a group service the count is 0, and the list stays empty.
  const int32_t n = groups ? groups->GetMembers(human_->GetId(), members, kMaxGroupMembers) : 0;
  // A count of 1 or less shows no group, so a lone player gets an empty list. The bound on
  // kMaxGroupMembers also caps any count larger than the array.
  for (int32_t i = 0; n > 1 && i < n && i < kMaxGroupMembers; ++i) {
    const ZA_LivingObject* member = services ? services->FindLivingObject(members[i]) : nullptr;
    if (!member) continue;
    const char* name = member->GetDisplayName();
    // The first member returned carries the leader mark. Members the server cannot find are
    // skipped without a line.
    std::string line = i == 0 ? "* " : "  ";
    line += name ? name : "";
    line += '\n';
    // Example: with 250 bytes already listed, the line for Bob (two spaces, the name and a
    // newline) adds 6 for 256. That is over 255, so the loop stops and every later member is left
    // out too.
    if (group.size() + line.size() > kMaxGroupText) break;
    group += line;
  }
  uint8_t packet[kUserPacketBytes];
  pck_writer out(packet);
  out.PutU8(SSelfLook::kOpcode);
  out.PutU8(human_->GetNation());
  out.PutU8(0);
  out.PutU8(0);
  out.PutString8(group);
  out.PutU8(0);
  out.PutU8(human_->GetClass());
  out.PutU8(0);
  out.PutU8(0);
  out.PutString8(ZA_HumanObject::ClassName(human_->GetClass()));
  out.PutU8(0);
  out.PutU8(0);
  UserDeliver(out, packet);
}

void ZA_User::SendSpellDelayCancel() const {
  if (!human_) return;
  // One byte, the opcode alone.
  const uint8_t packet[1] = {SSpellDelayCancel::kOpcode};
  DeliverServerPacket(packet, 1);
}

void ZA_User::SendAllInventory() const {
  // Empty slots send nothing here, so on entering a map only filled inventory, skill and spell
  // slots reach the client.
  for (int32_t i = 0; human_ && i < ZA_HumanObject::kInventorySlots; ++i) SendInventorySlot(static_cast<uint8_t>(i));
}

void ZA_User::SendAllSkills() const {
  for (int32_t i = 0; human_ && i < ZA_HumanObject::kSkillSlots; ++i) SendSkill(static_cast<uint8_t>(i));
}

void ZA_User::SendAllSpells() const {
  for (int32_t i = 0; human_ && i < ZA_HumanObject::kSpellSlots; ++i) SendSpell(static_cast<uint8_t>(i));
}

void ZA_User::SendAllEquipment() const {
  for (int8_t slot = kFirstEquipSlot; human_ && slot <= kLastEquipSlot; ++slot) {
    // Equipment instead sends the empty packet for each unworn slot, so all fourteen slots are
    // stated.
    if (human_->GetEquipment(slot))
      SendEquip(slot);
    else
      SendEquipEmpty(slot);
  }
}
