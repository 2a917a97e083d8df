// The monster manager: making monsters and their registry.
#include "Adventure/ZA_MonsterObjectMan.h"

#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_MonsterDataTable.h"
#include "Adventure/ZA_ServerServices.h"

ZA_MonsterObjectMan::ZA_MonsterObjectMan() : registry_(std::make_unique<ZA_ObjectRegistry>(kBaseId)) {}

ZA_MonsterObjectMan::~ZA_MonsterObjectMan() {
  // Monsters unregister themselves from the published manager while the
  // registry deletes them; the pointer is cleared first, so that they find
  // no registry and leave it alone.
  registry_.reset();
}

ZA_MonsterObject* ZA_MonsterObjectMan::CreateMonsterByName(std::string_view name) {
  const ZA_MonsterDataTable* table = ZA_MonsterDataTable::GetInstance();
  if (!table) return nullptr;
  ZA_MonsterObject* monster = CreateMonster(table->FindByName(name));
  if (monster && name == za_texts::kRudinKingName) monster->SetTargetClass(ZA_MonsterObject::kUserTargetClass);
  return monster;
}

ZA_MonsterObject* ZA_MonsterObjectMan::CreateMonster(const ZA_MonsterData* definition) {
  if (!definition || !registry_) return nullptr;
  const uint32_t id = registry_->NewId();
  if (id == 0) return nullptr;
  auto* monster = new ZA_MonsterObject(id, definition);
  if (!registry_->Insert(monster)) {
    delete monster;
    return nullptr;
  }
  return monster;
}

ZA_MonsterObject* ZA_MonsterObjectMan::FindById(uint32_t id) const {
  return registry_ ? static_cast<ZA_MonsterObject*>(registry_->Find(id)) : nullptr;
}

ZA_MonsterObject* ZA_MonsterObjectMan::FindByName(std::string_view name) const {
  ZA_ObjectRegistry::Cursor cursor;
  if (!First(cursor)) return nullptr;
  while (ZA_MonsterObject* monster = Next(cursor))
    if (monster->GetDefinition()->name == name) return monster;
  return nullptr;
}

bool ZA_MonsterObjectMan::IsRegistered(const ZA_MonsterObject* monster) const {
  return monster && registry_ && registry_->Find(monster->GetId()) == monster;
}

ZA_MonsterObject* ZA_MonsterObjectMan::Next(ZA_ObjectRegistry::Cursor& cursor) const {
  return registry_ ? static_cast<ZA_MonsterObject*>(registry_->GetNext(cursor)) : nullptr;
}

void ZA_MonsterObjectMan::Unregister(const ZA_MonsterObject* monster) {
  // Only this very monster's entry: one whose insertion was refused shares
  // its id with the registered one and must not take it out.
  if (IsRegistered(monster)) registry_->Erase(monster);
}

void ZA_MonsterObjectMan::DeleteMonster(ZA_MonsterObject* monster) {
  if (!monster) return;
  // Told while the monster is whole; DeleteAll (a new game, the end) leaves
  // silently through the destructor.
  if (IsRegistered(monster)) ZA_LeaveGroup(monster->GetId());
  Unregister(monster);
  delete monster;
}

void ZA_MonsterObjectMan::DeleteAll() {
  ZA_ObjectRegistry::Cursor cursor;
  if (!First(cursor)) return;
  while (ZA_Object* object = registry_->GetNext(cursor)) {
    registry_->Erase(object);
    delete object;
  }
}
