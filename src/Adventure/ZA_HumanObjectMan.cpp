// The human registry: making humans, finding them, deleting them.
#include "Adventure/ZA_HumanObjectMan.h"

#include <cstring>

#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ServerServices.h"

ZA_HumanObjectMan::ZA_HumanObjectMan() : registry_(std::make_unique<ZA_ObjectRegistry>(kBaseId)) {}

ZA_HumanObjectMan::~ZA_HumanObjectMan() {
  // The humans still registered are deleted with the registry; while that
  // runs the registry pointer is already null, so their own unregistering
  // does nothing.
  registry_.reset();
}

ZA_HumanObject* ZA_HumanObjectMan::CreateHuman(const ZA_HumanData& record) {
  if (!registry_) return nullptr;
  const uint32_t id = registry_->NewId();
  if (id <= kBaseId || id >= kIdLimit) return nullptr;
  auto* human = new ZA_HumanObject(id, record);
  if (!registry_->Insert(human)) {
    delete human;
    return nullptr;
  }
  return human;
}

ZA_HumanObject* ZA_HumanObjectMan::FindById(uint32_t id) const {
  return registry_ ? static_cast<ZA_HumanObject*>(registry_->Find(id)) : nullptr;
}

ZA_HumanObject* ZA_HumanObjectMan::FindByName(std::string_view name) const {
  ZA_ObjectRegistry::Cursor cursor;
  if (!GetFirst(cursor)) return nullptr;
  while (ZA_HumanObject* human = GetNext(cursor)) {
    if (name == human->GetName()) return human;
  }
  return nullptr;
}

ZA_HumanObject* ZA_HumanObjectMan::GetNext(ZA_ObjectRegistry::Cursor& cursor) const {
  return registry_ ? static_cast<ZA_HumanObject*>(registry_->GetNext(cursor)) : nullptr;
}

bool ZA_HumanObjectMan::Contains(const ZA_HumanObject* human) const {
  return human && registry_ && registry_->Find(human->GetId()) == human;
}

void ZA_HumanObjectMan::Unregister(const ZA_HumanObject* human) {
  // Only this very human's entry: a human whose insertion was refused
  // shares its id with the registered one.
  if (Contains(human)) registry_->Erase(human);
}

void ZA_HumanObjectMan::Delete(ZA_HumanObject* human) {
  if (!human) return;
  // Told while the human is whole; DeleteAll (a new game, the end) leaves
  // silently through the destructor.
  if (Contains(human)) ZA_LeaveGroup(human->GetId());
  Unregister(human);
  delete human;
}

void ZA_HumanObjectMan::DeleteAll() {
  ZA_ObjectRegistry::Cursor cursor;
  if (!GetFirst(cursor)) return;
  // The cursor is past each human before it goes, and its destructor finds
  // its entry already erased.
  while (ZA_HumanObject* human = GetNext(cursor)) {
    registry_->Erase(human);
    delete human;
  }
}
