// The item manager: making item objects and their registry.
#include "Adventure/ZA_ItemObjectMan.h"

#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_PotionObject.h"

ZA_ItemObjectMan::ZA_ItemObjectMan() : registry_(std::make_unique<ZA_ObjectRegistry>(kBaseId)) {}

ZA_ItemObjectMan::~ZA_ItemObjectMan() {
  // Items unregister themselves from the published manager while the
  // registry deletes them; the registry goes first so that they find it.
  registry_.reset();
}

namespace {

// The object class of a definition's class, tested from the most derived
// down; plain, bundle and equipment definitions make a plain item.
ZA_ItemObject* MakeItem(uint32_t id, const ZA_ItemData* d) {
  if (auto* staff = dynamic_cast<const ZA_StaffData*>(d)) return new ZA_StaffObject(id, staff);
  if (auto* twoHanded = dynamic_cast<const ZA_TwoHandedWeaponData*>(d))
    return new ZA_TwoHandedWeaponObject(id, twoHanded);
  if (auto* monk = dynamic_cast<const ZA_MonkWeaponData*>(d)) return new ZA_MonkWeaponObject(id, monk);
  if (auto* projectile = dynamic_cast<const ZA_ProjectileData*>(d)) return new ZA_ProjectileObject(id, projectile);
  if (auto* weapon = dynamic_cast<const ZA_WeaponData*>(d)) return new ZA_WeaponObject(id, weapon);
  if (auto* armor = dynamic_cast<const ZA_ArmorData*>(d)) return new ZA_ArmorObject(id, armor);
  if (auto* potion = dynamic_cast<const ZA_PotionData*>(d)) return new ZA_PotionObject(id, potion);
  if (auto* drugs = dynamic_cast<const ZA_DrugsData*>(d)) return new ZA_DrugsObject(id, drugs);
  if (auto* money = dynamic_cast<const ZA_MoneyData*>(d)) return new ZA_MoneyObject(id, money);
  return new ZA_ItemObject(id, d);
}

}  // namespace

ZA_ItemObject* ZA_ItemObjectMan::CreateItem(const ZA_ItemData* definition) {
  if (!definition) return nullptr;
  const uint32_t id = registry_->NewId();
  if (id == 0) return nullptr;
  ZA_ItemObject* item = MakeItem(id, definition);
  if (!registry_->Insert(item)) {
    delete item;
    return nullptr;
  }
  return item;
}

ZA_ItemObject* ZA_ItemObjectMan::CreateItemByName(std::string_view name) {
  const ZA_ItemDataTable* table = ZA_ItemDataTable::GetInstance();
  return table ? CreateItem(table->FindByName(name)) : nullptr;
}

ZA_MoneyObject* ZA_ItemObjectMan::CreateMoneyPile(uint32_t amount) {
  const char* name = amount >= 1000 ? za_texts::kGoldPileName
                     : amount >= 100 ? za_texts::kSilverPileName
                     : amount >= 2   ? za_texts::kCopperPileName
                     : amount == 1   ? za_texts::kCoinName
                                     : nullptr;
  if (!name) return nullptr;
  ZA_ItemObject* item = CreateItemByName(name);
  auto* pile = dynamic_cast<ZA_MoneyObject*>(item);
  // A pile name given to another kind of definition makes no pile, and the
  // item made from it is not left behind in the registry.
  if (!pile) Delete(item);
  return pile;
}

ZA_ItemObject* ZA_ItemObjectMan::FindById(uint32_t id) const {
  return static_cast<ZA_ItemObject*>(registry_->Find(id));
}

bool ZA_ItemObjectMan::IsRegistered(const ZA_ItemObject* item) const {
  return item && registry_->Find(item->GetId()) == item;
}

ZA_ItemObject* ZA_ItemObjectMan::GetNext(ZA_ObjectRegistry::Cursor& cursor) const {
  return static_cast<ZA_ItemObject*>(registry_->GetNext(cursor));
}

void ZA_ItemObjectMan::Remove(const ZA_ItemObject* item) {
  // Only this very item's entry: an item whose insertion was refused shares
  // its id with the registered one and must not take it out.
  if (registry_ && IsRegistered(item)) registry_->Erase(item);
}

void ZA_ItemObjectMan::Delete(ZA_ItemObject* item) {
  if (!item) return;
  Remove(item);
  delete item;
}

void ZA_ItemObjectMan::DeleteAll() {
  ZA_ObjectRegistry::Cursor cursor;
  if (!registry_->GetFirst(cursor)) return;
  while (ZA_Object* object = registry_->GetNext(cursor)) {
    registry_->Erase(object);
    delete object;
  }
}

void ZA_DeleteItem(ZA_ItemObject* item) {
  if (ZA_ItemObjectMan* man = ZA_ItemObjectMan::GetInstance()) {
    man->Delete(item);
  } else {
    delete item;
  }
}
