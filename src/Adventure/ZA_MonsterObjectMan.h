#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "Adventure/ZA_MonsterObject.h"
#include "Adventure/ZA_ObjectRegistry.h"
#include "core/LObject.h"

// Makes every monster of the adventure and keeps the registry of all of them
// (ids from 0x20000001 upward, never reused). Destroying the manager deletes
// every monster still registered; while it does, the manager answers as
// an empty one.
class ZA_MonsterObjectMan : public Singleton<ZA_MonsterObjectMan> {
 public:
  static constexpr uint32_t kBaseId = 0x20000000;

  ZA_MonsterObjectMan();
  ~ZA_MonsterObjectMan();
  ZA_MonsterObjectMan(const ZA_MonsterObjectMan&) = delete;
  ZA_MonsterObjectMan& operator=(const ZA_MonsterObjectMan&) = delete;

  // A new registered monster of the published monster table's first
  // definition of that name, or null. "루딘왕" made by name counts as a user
  // when targets are chosen. The caller puts it on a map.
  ZA_MonsterObject* CreateMonsterByName(std::string_view name);
  ZA_MonsterObject* CreateMonsterByName(const char* name) {
    return name ? CreateMonsterByName(std::string_view(name)) : nullptr;
  }
  // A new registered monster of the definition, or null without one.
  ZA_MonsterObject* CreateMonster(const ZA_MonsterData* definition);

  ZA_MonsterObject* FindById(uint32_t id) const;
  // The registered monster of the lowest id whose name is exactly this.
  ZA_MonsterObject* FindByName(std::string_view name) const;
  bool IsRegistered(const ZA_MonsterObject* monster) const;
  size_t GetCount() const { return registry_ ? registry_->GetCount() : 0; }
  // The walk in ascending id order; Next moves past the monster it
  // returns, which may then be deleted.
  bool First(ZA_ObjectRegistry::Cursor& cursor) const { return registry_ && registry_->GetFirst(cursor); }
  ZA_MonsterObject* Next(ZA_ObjectRegistry::Cursor& cursor) const;

  // Unregisters the monster when the registry holds it; it is not deleted.
  void Unregister(const ZA_MonsterObject* monster);
  // Unregisters and deletes.
  void DeleteMonster(ZA_MonsterObject* monster);
  // Deletes every monster; callers take them off their maps first.
  void DeleteAll();

 private:
  std::unique_ptr<ZA_ObjectRegistry> registry_;
};
