#pragma once
#include <cstddef>
#include <cstdint>
#include <map>

#include "Adventure/ZA_Object.h"

// The id registry of one object manager (humans, monsters or items). It hands
// out ids upward from its base, never twice, and keeps its live objects by id.
// It holds raw pointers: objects erase themselves when they are destroyed, and
// the registry deletes whatever is still registered when it goes.
class ZA_ObjectRegistry {
 public:
  using Cursor = std::map<uint32_t, ZA_Object*>::const_iterator;

  explicit ZA_ObjectRegistry(uint32_t baseId) : baseId_(baseId), lastId_(baseId) {}
  ~ZA_ObjectRegistry();
  ZA_ObjectRegistry(const ZA_ObjectRegistry&) = delete;
  ZA_ObjectRegistry& operator=(const ZA_ObjectRegistry&) = delete;

  // The next id: base + 1 first, never given out twice; never 0.
  uint32_t NewId();
  // False (and the object not taken) when its id is already registered.
  bool Insert(ZA_Object* object);
  // Removes the entry under the object's id; the object is not deleted.
  void Erase(const ZA_Object* object);
  ZA_Object* Find(uint32_t id) const;
  size_t GetCount() const { return objects_.size(); }

  // A walk in ascending id order. GetNext moves the cursor past the object it
  // returns, so the caller may erase and delete that object and go on.
  bool GetFirst(Cursor& cursor) const;
  ZA_Object* GetNext(Cursor& cursor) const;

  uint32_t GetBaseId() const { return baseId_; }
  uint32_t GetLastId() const { return lastId_; }

 private:
  uint32_t baseId_;
  uint32_t lastId_;
  std::map<uint32_t, ZA_Object*> objects_;
};
