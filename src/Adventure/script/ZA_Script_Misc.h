#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Adventure/script/ZA_Script_Def.h"
#include "core/LObject.h"

// A pool of script texts carved out of large blocks and freed only as a
// whole, so that compiling and running scripts makes no heap allocation per
// text.
class ZA_Script_StringAllocator : public LObject {
  DECLARE_CLASSINFO()

 public:
  static constexpr int32_t kBlockSize = 0x2000;

  ZA_Script_StringAllocator() = default;
  ~ZA_Script_StringAllocator() override;
  ZA_Script_StringAllocator(const ZA_Script_StringAllocator&) = delete;
  ZA_Script_StringAllocator& operator=(const ZA_Script_StringAllocator&) = delete;

  // Room for n bytes and a terminator; null for a negative n.
  char* Allocate(int32_t n);
  // A copy of the text, terminator included (a null text copies as empty).
  char* AllocString(const char* text);
  // Frees every block; every text handed out before becomes invalid.
  void Reset();

  int32_t BlockCount() const { return static_cast<int32_t>(blocks_.size()); }
  int32_t CurrentBlockSize() const { return blockSize_; }
  int32_t Used() const { return used_; }

 private:
  char* current_ = nullptr;
  int32_t blockSize_ = 0;
  int32_t used_ = 0;
  std::vector<char*> blocks_;
};

// Root of the objects of a compiled script (statements, blocks, expressions),
// which the parse-time object list deletes through this one destructor.
class ZA_Script_object : public LObject {
  DECLARE_CLASSINFO()

 public:
  ZA_Script_object() = default;
  ~ZA_Script_object() override = default;
};

// Every object made while one script was compiled; deleting the list deletes
// them all, each once, in registration order. Nothing else deletes them.
class ZA_Script_ObjectDeallocator : public LObject {
  DECLARE_CLASSINFO()

 public:
  ZA_Script_ObjectDeallocator() = default;
  ~ZA_Script_ObjectDeallocator() override;
  ZA_Script_ObjectDeallocator(const ZA_Script_ObjectDeallocator&) = delete;
  ZA_Script_ObjectDeallocator& operator=(const ZA_Script_ObjectDeallocator&) = delete;

  void Register(LObject* object);
  void DeleteAll();
  size_t Count() const { return objects_.size(); }

 private:
  std::vector<LObject*> objects_;
};

// A game object that a running script made or brought in, under the name the
// script gave it.
class ZA_Script_MapObject : public LObject {
  DECLARE_CLASSINFO()

 public:
  ZA_Script_MapObject(const char* name, uint32_t objectId);

  const char* GetName() const { return name_.c_str(); }
  uint32_t GetObjectId() const { return objectId_; }
  void SetObjectId(uint32_t id) { objectId_ = id; }
  bool IsPresent() const { return present_; }
  void SetRemoved(bool removed) { present_ = !removed; }

 private:
  std::string name_;
  uint32_t objectId_ = 0;
  bool present_ = true;
};

// The map objects of one running script. A handle is the 1-based position of
// an entry, never reused; 0 means none.
class ZA_Script_MapObjectList : public LObject {
  DECLARE_CLASSINFO()

 public:
  ZA_Script_MapObjectList() = default;
  ~ZA_Script_MapObjectList() override;
  ZA_Script_MapObjectList(const ZA_Script_MapObjectList&) = delete;
  ZA_Script_MapObjectList& operator=(const ZA_Script_MapObjectList&) = delete;

  int32_t Add(const char* name, uint32_t objectId);
  ZA_Script_MapObject* Find(int32_t handle) const;
  int32_t FindByName(const char* name) const;
  void Remove(int32_t handle);
  void RemoveByObjectId(uint32_t objectId);
  int32_t Count() const { return static_cast<int32_t>(objects_.size()); }

  // The handle a value names: a string value by its name, an integer value
  // when it is a present handle; 0 otherwise.
  int32_t Resolve(const ZA_SCRIPT_VALUE& value) const;
  // The game id a value names; false (and id untouched) when it names none.
  bool ResolveObjectId(const ZA_SCRIPT_VALUE& value, uint32_t& id) const;

 private:
  std::vector<ZA_Script_MapObject*> objects_;
  std::map<std::string, int32_t> names_;  // byte order, unsigned
};
