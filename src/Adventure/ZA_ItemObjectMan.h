#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "Adventure/ZA_ItemObject.h"
#include "Adventure/ZA_MoneyObject.h"
#include "Adventure/ZA_ObjectRegistry.h"
#include "core/LObject.h"

// Makes every item object of the adventure and keeps the registry of all of
// them (ids from 0x30000001 upward, never reused). Destroying the manager
// deletes every item still registered.
class ZA_ItemObjectMan : public Singleton<ZA_ItemObjectMan> {
 public:
  static constexpr uint32_t kBaseId = 0x30000000;

  ZA_ItemObjectMan();
  ~ZA_ItemObjectMan();
  ZA_ItemObjectMan(const ZA_ItemObjectMan&) = delete;
  ZA_ItemObjectMan& operator=(const ZA_ItemObjectMan&) = delete;

  // A new registered item of the class its definition calls for (weapons
  // of each kind, armour, potions, drugs, money), or null without a
  // definition. Plain, bundle and equipment definitions make a plain item.
  ZA_ItemObject* CreateItem(const ZA_ItemData* definition);
  // CreateItem of the published item table's definition of that name.
  ZA_ItemObject* CreateItemByName(std::string_view name);
  // The coin pile that fits the amount (none for 0), holding its
  // definition's initial amount; null when that pile's definition is
  // missing or not money.
  ZA_MoneyObject* CreateMoneyPile(uint32_t amount);

  ZA_ItemObject* FindById(uint32_t id) const;
  bool IsRegistered(const ZA_ItemObject* item) const;
  size_t GetCount() const { return registry_->GetCount(); }
  bool GetFirst(ZA_ObjectRegistry::Cursor& cursor) const { return registry_->GetFirst(cursor); }
  ZA_ItemObject* GetNext(ZA_ObjectRegistry::Cursor& cursor) const;

  // Unregisters the item when the registry holds it; it is not deleted.
  void Remove(const ZA_ItemObject* item);
  // Unregisters and deletes.
  void Delete(ZA_ItemObject* item);
  void DeleteAll();

 private:
  std::unique_ptr<ZA_ObjectRegistry> registry_;
};

// Deletes an item through the published manager (unregistering it), or
// plainly when there is none; null is ignored.
void ZA_DeleteItem(ZA_ItemObject* item);
