#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "Adventure/ZA_ObjectRegistry.h"
#include "core/LObject.h"

class ZA_HumanObject;
struct ZA_HumanData;

// The one registry of the adventure's humans: ids from 0x10000001 upward
// (below the monsters' range, never given twice), lookups by id and name,
// a walk in id order. A human unregisters itself when it is deleted;
// destroying the registry deletes the humans still in it.
class ZA_HumanObjectMan : public Singleton<ZA_HumanObjectMan> {
 public:
  static constexpr uint32_t kBaseId = 0x10000000;
  // Ids from here on would no longer read as humans.
  static constexpr uint32_t kIdLimit = 0x1FFFFFFF;

  ZA_HumanObjectMan();
  ~ZA_HumanObjectMan();
  ZA_HumanObjectMan(const ZA_HumanObjectMan&) = delete;
  ZA_HumanObjectMan& operator=(const ZA_HumanObjectMan&) = delete;

  // A new registered human built from the record, or null when no human id
  // is left.
  ZA_HumanObject* CreateHuman(const ZA_HumanData& record);
  ZA_HumanObject* FindById(uint32_t id) const;
  // The registered human of the lowest id whose name is exactly this
  // (letter case counts), or null.
  ZA_HumanObject* FindByName(std::string_view name) const;
  bool GetFirst(ZA_ObjectRegistry::Cursor& cursor) const { return registry_ && registry_->GetFirst(cursor); }
  ZA_HumanObject* GetNext(ZA_ObjectRegistry::Cursor& cursor) const;
  size_t Count() const { return registry_ ? registry_->GetCount() : 0; }
  bool Contains(const ZA_HumanObject* human) const;

  // Erases this very human's entry; anything else is ignored.
  void Unregister(const ZA_HumanObject* human);
  // Unregisters and deletes.
  void Delete(ZA_HumanObject* human);
  void DeleteAll();

 private:
  std::unique_ptr<ZA_ObjectRegistry> registry_;
};
