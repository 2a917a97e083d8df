// Humans: the packets that show a human on the map (0x33) and its look
// window (0x34).
#include <cstring>

#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_ServerServices.h"
#include "link/DeliverServerPacket.h"
#include "packet/Opcodes.h"
#include "packet/SDrawHumanObjects.h"
#include "packet/pck_writer.h"

namespace {

// Null when the slot is empty or holds something that is not armour.
const ZA_ArmorData* WornArmour(const ZA_HumanObject& human, int8_t slot) {
  const auto* armour = dynamic_cast<const ZA_ArmorObject*>(human.GetEquipment(slot));
  return armour ? armour->GetArmorDefinition() : nullptr;
}

// none is returned when no armour is worn in that slot.
uint16_t ArmourLook(const ZA_HumanObject& human, int8_t slot, uint16_t none) {
  const ZA_ArmorData* d = WornArmour(human, slot);
  return d ? d->armorLook : none;
}

// Keeps only the low byte of the look, so a look of 0x0123 is sent as 0x23.
uint8_t ArmourLookByte(const ZA_HumanObject& human, int8_t slot) {
  return static_cast<uint8_t>(ArmourLook(human, slot, 0));
}

// Whether the player is shown a hidden human's figure: its own, or one of
// its group.
bool ShowsHiddenTo(const ZA_HumanObject& human) {
  // Without services or a logged-in user there is no player, so the figure stays hidden.
  ZA_ServerServices* services = ZA_ServerServices::Get();
  const ZA_HumanObject* player = services && services->GetUser() ? services->GetUserHuman() : nullptr;
  if (!player) return false;
  if (player == &human) return true;
  const ZA_ObjectGroup* group = ZA_ObjectGroup::GetInstance();
  return group && group->IsSameGroup(player->GetId(), human.GetId());
}

}  // namespace

// The writer is not used; the human sends its own draw packet instead.
void ZA_HumanObject::WriteDrawRecord(pck_writer&) const { SendDrawHuman(); }

// Layout: opcode, u16 x, u16 y, u8 direction, u32 id, a 13-byte look block, u8 1, u8 0, str8 name.
// Both the hidden and the visible branch write 13 look bytes, so the name always starts at the
// same offset.
void ZA_HumanObject::SendDrawHuman() const {
  uint8_t packet[26 + kNameBytes];
  pck_writer out(packet);
  out.PutU8(SDrawHumanObjects::kOpcode);
  out.PutU16(GetX());
  out.PutU16(GetY());
  out.PutU8(GetDirection());
  out.PutU32(GetId());
  if (GetStateFlags() & kHidden) {
    out.PutU16(0);
    // For a hidden human of gender 1 seen by itself or its group this gives (1+5)*16 = 96;
    // everyone else gets 0.
    out.PutU8(ShowsHiddenTo(*this) ? static_cast<uint8_t>((gender_ + 5) * 16) : uint8_t{0});
    // Ten zero bytes complete the 13-byte look block.
    for (int i = 13; i <= 22; ++i) out.PutU8(0);
  } else {
    const ZA_ArmorData* head = WornArmour(*this, ZA_EquipObject::kHeadSlot);
    const ZA_ArmorData* body = WornArmour(*this, ZA_EquipObject::kArmorSlot);
    const ZA_ArmorData* feet = WornArmour(*this, ZA_EquipObject::kFootSlot);
    const auto* weapon = dynamic_cast<const ZA_WeaponObject*>(GetEquipment(ZA_EquipObject::kWeaponSlot));
    const ZA_WeaponData* weaponData = weapon ? weapon->GetWeaponDefinition() : nullptr;
    // With no head armour, the hair number takes the look's place, and the hair colour follows
    // below.
    out.PutU16(head ? head->armorLook : hair_);
    // Gender in the high nibble plus the body armour's look offset: gender 0 with offset 2 gives
    // 18.
    out.PutU8(static_cast<uint8_t>((gender_ + 1) * 16 + (body ? body->lookOffset : 0)));
    // The body look goes out twice, with fallback 1 here and fallback 0 in the second copy.
    out.PutU16(body ? body->armorLook : uint16_t{1});
    out.PutU8(ArmourLookByte(*this, ZA_EquipObject::kFootSlot));
    out.PutU16(body ? body->armorLook : uint16_t{0});
    out.PutU8(ArmourLookByte(*this, ZA_EquipObject::kShieldSlot));
    out.PutU8(weaponData ? static_cast<uint8_t>(weaponData->weaponLook) : uint8_t{0});
    out.PutU8(head ? head->lookColor : color_);
    out.PutU8(feet ? feet->lookColor : uint8_t{0});
    out.PutU8(ArmourLookByte(*this, ZA_EquipObject::kCapeSlot));
  }
  out.PutU8(1);
  out.PutU8(0);
  out.PutString8(name_);
  // Delivered only if every field fitted the buffer.
  if (out.Ok()) DeliverServerPacket(packet, out.Length());
}

void ZA_HumanObject::SendProfile() {
  const char* className = ClassName(class_);
  // The class names are short; the name holds at most 31 bytes.
  uint8_t packet[44 + kNameBytes + 32];
  pck_writer out(packet);
  out.PutU8(ServerOp::OtherLook);
  out.PutU32(GetId());
  // One u16 sprite number per slot from the first to the last; an empty slot sends 0.
  for (int8_t slot = ZA_EquipmentSet::kFirstSlot; slot <= ZA_EquipmentSet::kLastSlot; ++slot) {
    const ZA_EquipObject* piece = GetEquipment(slot);
    out.PutU16(piece ? static_cast<uint16_t>(piece->GetSpriteNumber()) : uint16_t{0});
  }
  out.PutU8(0);
  out.PutString8(name_);
  out.PutU8(nation_);
  out.PutU8(0);
  out.PutU8(1);
  out.PutU8(0);
  out.PutString8(className);
  out.PutU8(0);
  out.PutU8(0);
  out.PutU16(0);
  if (out.Ok()) DeliverServerPacket(packet, out.Length());
}
