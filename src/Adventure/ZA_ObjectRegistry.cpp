// Object ids and the live objects of one manager.
#include "Adventure/ZA_ObjectRegistry.h"

ZA_ObjectRegistry::~ZA_ObjectRegistry() {
  // The successor is taken before the object is deleted, because an object's
  // destructor may erase its own entry.
  auto it = objects_.begin();
  while (it != objects_.end()) {
    ZA_Object* object = it->second;
    ++it;
    delete object;
  }
  objects_.clear();
}

uint32_t ZA_ObjectRegistry::NewId() {
  ++lastId_;
  if (lastId_ == 0) ++lastId_;
  return lastId_;
}

bool ZA_ObjectRegistry::Insert(ZA_Object* object) {
  if (!object) return false;
  return objects_.emplace(object->GetId(), object).second;
}

void ZA_ObjectRegistry::Erase(const ZA_Object* object) {
  if (object) objects_.erase(object->GetId());
}

ZA_Object* ZA_ObjectRegistry::Find(uint32_t id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second;
}

bool ZA_ObjectRegistry::GetFirst(Cursor& cursor) const {
  cursor = objects_.begin();
  return cursor != objects_.end();
}

ZA_Object* ZA_ObjectRegistry::GetNext(Cursor& cursor) const {
  if (cursor == objects_.end()) return nullptr;
  ZA_Object* object = cursor->second;
  ++cursor;
  return object;
}
