// The script operations that change an object's values and give it items,
// skills, spells and equipment. Every change goes through the world model's
// setters, so the player's client hears of it through the observer.
#include <memory>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"

namespace {

constexpr int32_t kPossessionJobCount = 6;
constexpr int32_t kPossessionPartCount = 14;

// The indexes of SetAttribute.
enum LocalServerAttribute : int32_t {
  kAttrLevel = 0,
  kAttrJob = 1,
  kAttrStrength = 2,
  kAttrIntelligence = 3,
  kAttrWisdom = 4,
  kAttrConstitution = 5,
  kAttrDexterity = 6,
  kAttrHP = 7,
  kAttrMaxHP = 8,
  kAttrMP = 9,
  kAttrMaxMP = 10,
  kAttrExperience = 11,
  kAttrMoney = 12,
  kAttrInvincible = 13,
  kAttrUntargetable = 14,
  kAttrLevelUpPoints = 15,
};

// The attributes only a human has.
void LocalServerSetHumanAttribute(ZA_HumanObject& human, int32_t index, int32_t value) {
  const auto stat = static_cast<int16_t>(value);
  switch (index) {
    case kAttrJob:
      // A job past the last one would index past the class tables.
      if (value >= 0 && value < kPossessionJobCount) human.SetClass(static_cast<uint8_t>(value));
      break;
    case kAttrStrength: human.SetStrength(stat); break;
    case kAttrIntelligence: human.SetIntelligence(stat); break;
    case kAttrWisdom: human.SetWisdom(stat); break;
    case kAttrConstitution: human.SetConstitution(stat); break;
    case kAttrDexterity: human.SetDexterity(stat); break;
    case kAttrMoney: human.SetMoney(static_cast<uint32_t>(value)); break;
    case kAttrLevelUpPoints: human.SetLevelUpPoints(stat); break;
    default: break;
  }
}

// The add merges a stack only into the first stack of its kind; what that
// one could not take goes into a free slot of its own, so that a count of
// several stacks arrives whole.
bool LocalServerPlaceRest(ZA_LivingObject& living, ZA_ItemObject* item) {
  const ZA_SlotList<ZA_ItemObject>* inventory = living.GetInventory();
  if (!item->IsStackable() || !inventory || inventory->IsFull()) return false;
  return living.PlaceItem(static_cast<uint8_t>(inventory->GetFirstFree()), item);
}

}  // namespace

void LocalServer::SetAttribute(uint32_t id, int32_t code, const ZA_SCRIPT_VALUE* value) {
  ZA_LivingObject* living = FindLivingObject(id);
  if (!living || !value) return;
  const int32_t v = value->GetInteger();
  switch (code) {
    case kAttrLevel: living->SetLevel(static_cast<uint8_t>(static_cast<int8_t>(v))); break;
    case kAttrHP: living->SetHP(v, true); break;
    case kAttrMaxHP: living->SetMaxHP(v); break;
    case kAttrMP: living->SetMP(v); break;
    case kAttrMaxMP: living->SetMaxMP(v); break;
    case kAttrExperience: living->SetExperience(static_cast<uint32_t>(v)); break;
    case kAttrInvincible: living->SetInvincible(v != 0); break;
    case kAttrUntargetable: living->SetCanBeTargeted(v == 0); break;
    default:
      if (auto* human = dynamic_cast<ZA_HumanObject*>(living)) LocalServerSetHumanAttribute(*human, code, v);
      break;
  }
}

void LocalServer::AddItem(uint32_t id, const char* item, int32_t count) {
  ZA_LivingObject* living = FindLivingObject(id);
  const ZA_ItemDataTable* table = ZA_ItemDataTable::GetInstance();
  const ZA_ItemData* definition = table ? table->FindByName(item) : nullptr;
  ZA_ItemObjectMan* items = ZA_ItemObjectMan::GetInstance();
  if (!living || !definition || !items || count <= 0) return;
  int32_t handedOut = 0;
  while (handedOut < count) {
    ZA_ItemObject* made = items->CreateItem(definition);
    if (!made) return;
    made->SetCount(count - handedOut);
    const int32_t held = made->GetCount();
    // A stack that holds nothing would never reach the count.
    if (held <= 0) {
      ZA_DeleteItem(made);
      return;
    }
    handedOut += held;
    if (!living->AddItem(made) && !LocalServerPlaceRest(*living, made)) ZA_DeleteItem(made);
  }
}

void LocalServer::AddSkill(uint32_t id, const char* skill) {
  ZA_LivingObject* living = FindLivingObject(id);
  if (!living || !skill) return;
  std::unique_ptr<ZA_Skill> made(ZA_Skill::CreateByName(skill));
  if (made && living->AddSkill(made.get())) made.release();
}

void LocalServer::AddSpell(uint32_t id, const char* spell) {
  ZA_LivingObject* living = FindLivingObject(id);
  if (!living || !spell) return;
  std::unique_ptr<ZA_Spell> made(ZA_Spell::CreateByName(spell));
  if (made && living->AddSpell(made.get())) made.release();
}

void LocalServer::AddEquip(uint32_t id, const char* item) {
  ZA_HumanObject* human = FindHuman(id);
  ZA_ItemObjectMan* items = ZA_ItemObjectMan::GetInstance();
  if (!human || !items || !item) return;
  ZA_ItemObject* made = items->CreateItemByName(item);
  if (!made) return;
  auto* piece = dynamic_cast<ZA_EquipObject*>(made);
  // Not equipment, or equipment that cannot be put on: nothing would ever
  // find it again.
  if (!piece || !human->PutOnEquipment(piece, false)) ZA_DeleteItem(made);
}

void LocalServer::RemoveEquip(uint32_t id, int32_t part) {
  ZA_HumanObject* human = FindHuman(id);
  if (!human || part < 0 || part >= kPossessionPartCount) return;
  ZA_DeleteItem(human->TakeOffEquipment(static_cast<int8_t>(part + 1)));
}
