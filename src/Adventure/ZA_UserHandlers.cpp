// The client's requests that act as the player: speech, whispers, attacks,
// skills, spells, items, slot swaps, taking equipment off, level-up points,
// motions and the spoken lines of a cast. Packets come from outside: every
// field is read through the bounded reader and a packet too short for its
// fields is dropped.
#include <string>
#include <string_view>

#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_ServerServices.h"
#include "Adventure/ZA_User.h"
#include "packet/Packet.h"

namespace {

// A text of the request: at most 255 bytes, ended on a character boundary.
struct UserRequestText {
  uint8_t bytes[256] = {};
  uint32_t length = 0;
  std::string_view View() const { return {reinterpret_cast<const char*>(bytes), length}; }
};

UserRequestText ReadUserText(pck_reader& in) {
  UserRequestText text;
  text.length = in.ReadString8(text.bytes);
  return text;
}

// A 1-based slot of a list, 0-based; false for 0 or one past the list.
template <class T>
bool UserListSlot(const ZA_SlotList<T>* list, uint8_t wireSlot, uint8_t& slot) {
  if (!list || wireSlot == 0 || wireSlot > list->GetCapacity()) return false;
  slot = static_cast<uint8_t>(wireSlot - 1);
  return true;
}

// Slot swaps move entries between the two slots and nothing else: items
// are placed, so a stack never runs into another stack of its kind. An
// item the other slot refuses stays in its own.
void SwapUserItems(ZA_HumanObject& h, uint8_t a, uint8_t b) {
  ZA_ItemObject* first = h.RemoveItem(a);
  ZA_ItemObject* second = h.RemoveItem(b);
  if (first && !h.PlaceItem(b, first) && !h.PlaceItem(a, first)) ZA_DeleteItem(first);
  if (second && !h.PlaceItem(a, second) && !h.PlaceItem(b, second)) ZA_DeleteItem(second);
}

void SwapUserSkills(ZA_HumanObject& h, uint8_t a, uint8_t b) {
  ZA_Skill* first = h.RemoveSkill(a);
  ZA_Skill* second = h.RemoveSkill(b);
  if (first && !h.PutSkill(b, first) && !h.PutSkill(a, first) && !h.AddSkill(first)) delete first;
  if (second && !h.PutSkill(a, second) && !h.PutSkill(b, second) && !h.AddSkill(second)) delete second;
}

void SwapUserSpells(ZA_HumanObject& h, uint8_t a, uint8_t b) {
  ZA_Spell* first = h.RemoveSpell(a);
  ZA_Spell* second = h.RemoveSpell(b);
  if (first && !h.PutSpell(b, first) && !h.PutSpell(a, first) && !h.AddSpell(first)) delete first;
  if (second && !h.PutSpell(a, second) && !h.PutSpell(b, second) && !h.AddSpell(second)) delete second;
}

// Asleep or in coma: the tests tell the player why.
bool UserCannotAct(const ZA_HumanObject& h) { return h.IsAsleep() || h.IsInComa(); }

}  // namespace

void ZA_User::HandleSay(const uint8_t* bytes, uint32_t length) {
  if (!human_) return;
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  const int8_t mode = in.ReadI8();
  const UserRequestText text = ReadUserText(in);
  if (in.Overrun() || (mode != 0 && mode != 1)) return;
  human_->Say(mode, text.View());
}

void ZA_User::HandleCastSpell(const uint8_t* bytes, uint32_t length) {
  if (!human_) return;
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  uint8_t slot = 0;
  const uint8_t wireSlot = in.ReadU8();
  if (in.Overrun() || !UserListSlot(human_->GetSpellList(), wireSlot, slot)) return;
  if (!CheckActionInterval()) return;
  human_->CastSpell(slot, bytes + 2, length - 2);
}

void ZA_User::HandleBasicAttack(const uint8_t* bytes, uint32_t length) {
  (void)bytes;
  (void)length;
  if (!human_ || !CheckActionInterval()) return;
  if (UserCannotAct(*human_)) return;
  human_->BasicAttack();
}

void ZA_User::HandleWhisper(const uint8_t* bytes, uint32_t length) {
  if (!human_) return;
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  const UserRequestText name = ReadUserText(in);
  const UserRequestText text = ReadUserText(in);
  if (in.Overrun()) return;
  const ZA_HumanObjectMan* humans = ZA_HumanObjectMan::GetInstance();
  const ZA_HumanObject* target = humans ? humans->FindByName(name.View()) : nullptr;
  if (!target) return;
  if (target == human_) ShowWhisper(*human_, text.View());
  std::string line(name.View());
  line += "> ";
  line += text.View();
  ZA_SendMessage(0, line.c_str());
}

void ZA_User::HandleUseItem(const uint8_t* bytes, uint32_t length) {
  if (!human_) return;
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  uint8_t slot = 0;
  const uint8_t wireSlot = in.ReadU8();
  if (in.Overrun() || !UserListSlot(human_->GetInventory(), wireSlot, slot)) return;
  human_->UseItem(slot);
}

void ZA_User::HandleMotion(const uint8_t* bytes, uint32_t length) {
  if (!human_) return;
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  const uint8_t n = in.ReadU8();
  if (in.Overrun()) return;
  human_->SendMotion(static_cast<uint8_t>(n + 9), 100);
}

void ZA_User::HandleSwapSlots(const uint8_t* bytes, uint32_t length) {
  if (!human_) return;
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  const int8_t pane = in.ReadI8();
  const uint8_t from = in.ReadU8();
  const uint8_t to = in.ReadU8();
  if (in.Overrun() || pane < 0 || pane > 2) return;
  if (UserCannotAct(*human_)) return;
  // Both slots are checked before anything is taken out.
  uint8_t a = 0, b = 0;
  switch (pane) {
    case 0:
      if (UserListSlot(human_->GetInventory(), from, a) && UserListSlot(human_->GetInventory(), to, b))
        SwapUserItems(*human_, a, b);
      break;
    case 1:
      if (UserListSlot(human_->GetSpellList(), from, a) && UserListSlot(human_->GetSpellList(), to, b))
        SwapUserSpells(*human_, a, b);
      break;
    default:
      if (UserListSlot(human_->GetSkillList(), from, a) && UserListSlot(human_->GetSkillList(), to, b))
        SwapUserSkills(*human_, a, b);
      break;
  }
}

void ZA_User::HandleUseSkill(const uint8_t* bytes, uint32_t length) {
  if (!human_) return;
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  uint8_t slot = 0;
  const uint8_t wireSlot = in.ReadU8();
  if (in.Overrun() || !UserListSlot(human_->GetSkillList(), wireSlot, slot)) return;
  if (!CheckActionInterval()) return;
  human_->UseSkill(slot);
}

void ZA_User::HandleTakeOff(const uint8_t* bytes, uint32_t length) {
  if (!human_) return;
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  const int8_t slot = in.ReadI8();
  if (in.Overrun() || slot < kFirstEquipSlot || slot > kLastEquipSlot) return;
  if (UserCannotAct(*human_)) return;
  ZA_EquipObject* piece = human_->TakeOffEquipment(slot);
  if (!piece || human_->AddItem(piece) || human_->PutOnEquipment(piece, false)) return;
  // Neither the inventory nor the body takes it: it goes where a piece
  // that cannot be kept goes.
  ZA_Map* map = human_->GetMap();
  if (!map || !map->AddObject(piece, human_->GetX(), human_->GetY())) ZA_DeleteItem(piece);
}

void ZA_User::HandleSpendLevelPoint(const uint8_t* bytes, uint32_t length) {
  if (!human_) return;
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  const uint8_t bit = in.ReadU8();
  if (in.Overrun() || human_->GetLevelUpPoints() < 1) return;
  ZA_HumanObject& h = *human_;
  uint8_t before = 0, after = 0;
  switch (bit) {
    case 1:
      before = h.GetBaseStrength();
      h.SetStrength(static_cast<int16_t>(before + 1));
      after = h.GetBaseStrength();
      break;
    case 2:
      before = h.GetBaseDexterity();
      h.SetDexterity(static_cast<int16_t>(before + 1));
      after = h.GetBaseDexterity();
      break;
    case 4:
      before = h.GetBaseIntelligence();
      h.SetIntelligence(static_cast<int16_t>(before + 1));
      after = h.GetBaseIntelligence();
      break;
    case 8:
      before = h.GetBaseWisdom();
      h.SetWisdom(static_cast<int16_t>(before + 1));
      after = h.GetBaseWisdom();
      break;
    case 16:
      before = h.GetBaseConstitution();
      h.SetConstitution(static_cast<int16_t>(before + 1));
      after = h.GetBaseConstitution();
      break;
    default:
      return;
  }
  if (after > before) h.SetLevelUpPoints(static_cast<int16_t>(h.GetLevelUpPoints() - 1));
}

void ZA_User::HandleCastLines(const uint8_t* bytes, uint32_t length) {
  if (!human_) return;
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  const int8_t lines = in.ReadI8();
  if (in.Overrun()) return;
  human_->SetPendingCastLines(lines);
}

void ZA_User::HandleCastLine(const uint8_t* bytes, uint32_t length) {
  if (!human_) return;
  pck_reader in(bytes, length);
  in.Skip(1);  // the opcode
  const UserRequestText text = ReadUserText(in);
  if (in.Overrun()) return;
  SendSay(2, text.View());
}
