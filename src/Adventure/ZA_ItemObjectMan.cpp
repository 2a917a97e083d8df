// The item manager: making item objects and their registry.
#include "Adventure/ZA_ItemObjectMan.h"

#include <typeinfo>

#include "Adventure/ZA_ItemDataTable.h"

ZA_ItemObjectMan::ZA_ItemObjectMan() : registry_(std::make_unique<ZA_ObjectRegistry>(kBaseId)) {}

ZA_ItemObjectMan::~ZA_ItemObjectMan() {
  // Items unregister themselves from the published manager while the
  // registry deletes them; the registry goes first so that they find it.
  registry_.reset();
}

ZA_ItemObject* ZA_ItemObjectMan::CreateItem(const ZA_ItemData* definition) {
  if (!definition) return nullptr;
  // The kinds with item classes of their own are made by those classes.
  if (dynamic_cast<const ZA_EquipData*>(definition) && typeid(*definition) != typeid(ZA_EquipData)) return nullptr;
  if (dynamic_cast<const ZA_PotionData*>(definition) || dynamic_cast<const ZA_DrugsData*>(definition) ||
      dynamic_cast<const ZA_MoneyData*>(definition))
    return nullptr;
  const uint32_t id = registry_->NewId();
  if (id == 0) return nullptr;
  auto* item = new ZA_ItemObject(id, definition);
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
