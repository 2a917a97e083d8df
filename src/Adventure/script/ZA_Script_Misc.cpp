/*
 * Implements three runtime helpers: a bump-pointer pool of texts, the list that deletes the
 * objects of a compiled script, and the named list of a running script's map objects. The pool
 * hands out consecutive slices of its current block and starts a new block when a request does not
 * fit; Reset frees all blocks at once. The map list never erases an entry from its vector, only
 * marks it removed, so handles keep their meaning; names_ maps names to handles for lookup by
 * text.
 */
#include "Adventure/script/ZA_Script_Misc.h"

#include <algorithm>
#include <cstring>

// ---- string pool ------------------------------------------------------------

const ClassInfo ZA_Script_StringAllocator::classInfo{nullptr, &LObject::classInfo};

ZA_Script_StringAllocator::~ZA_Script_StringAllocator() { Reset(); }

// With 0x2000-byte blocks: Allocate(10) needs 11 bytes, and with no block yet it makes one of 8192
// and sets used to 11. Allocate(20) then needs 21, and since 11+21 < 8192 it returns the block
// start plus 11. Allocate(9000) needs 9001, larger than a block, so it gets a block of exactly
// 9001 that becomes current and full; the rest of the older block is never used again. The strict
// < also starts a new block for a request that would fill the last byte exactly.
char* ZA_Script_StringAllocator::Allocate(int32_t n) {
  if (n < 0) return nullptr;
  // Widened so that a request near the 32-bit limit cannot wrap.
  const int64_t need = static_cast<int64_t>(n) + 1;
  if (current_ && used_ + need < blockSize_) {
    char* p = current_ + used_;
    used_ += static_cast<int32_t>(need);
    return p;
  }
  // A request larger than the standard block gets a block of exactly its own size.
  const int64_t size = std::max<int64_t>(need, kBlockSize);
  char* block = new char[static_cast<size_t>(size)];
  blocks_.push_back(block);
  current_ = block;
  blockSize_ = static_cast<int32_t>(size);
  used_ = static_cast<int32_t>(need);
  return block;
}

// Lengths that would not fit in int32 after the terminator is added yield null before any
// allocation; memcpy copies n+1 bytes to include the terminator.
char* ZA_Script_StringAllocator::AllocString(const char* text) {
  if (!text) text = "";
  const size_t n = std::strlen(text);
  if (n > static_cast<size_t>(INT32_MAX) - 1) return nullptr;
  char* p = Allocate(static_cast<int32_t>(n));
  std::memcpy(p, text, n + 1);
  return p;
}

void ZA_Script_StringAllocator::Reset() {
  // Also zeroes the bookkeeping, so the pool can be used again after a reset.
  for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) delete[] *it;
  blocks_.clear();
  current_ = nullptr;
  blockSize_ = 0;
  used_ = 0;
}

// ---- syntax object root and the parse-time object list ----------------------

const ClassInfo ZA_Script_object::classInfo{nullptr, &LObject::classInfo};
const ClassInfo ZA_Script_ObjectDeallocator::classInfo{nullptr, &LObject::classInfo};

ZA_Script_ObjectDeallocator::~ZA_Script_ObjectDeallocator() { DeleteAll(); }

void ZA_Script_ObjectDeallocator::Register(LObject* object) { objects_.push_back(object); }

void ZA_Script_ObjectDeallocator::DeleteAll() {
  // Taken out first so that a destructor that registers (it should not) or
  // throws cannot make an object be deleted twice.
  std::vector<LObject*> objects;
  objects.swap(objects_);
  // Deleted in registration order.
  for (LObject* o : objects) delete o;
}

// ---- map objects ---------------------------------------------------------------

const ClassInfo ZA_Script_MapObject::classInfo{nullptr, &LObject::classInfo};
const ClassInfo ZA_Script_MapObjectList::classInfo{nullptr, &LObject::classInfo};

// A null name is stored as the empty text.
ZA_Script_MapObject::ZA_Script_MapObject(const char* name, uint32_t objectId)
    : name_(name ? name : ""), objectId_(objectId) {}

ZA_Script_MapObjectList::~ZA_Script_MapObjectList() {
  for (ZA_Script_MapObject* o : objects_) delete o;
}

// The handle is the vector size after the push, so the first entry is 1. emplace never overwrites:
// Add("gate", 7) gives 1, Add("gate", 9) gives 2, and FindByName("gate") still returns 1.
int32_t ZA_Script_MapObjectList::Add(const char* name, uint32_t objectId) {
  // Caps the count so that every handle fits in int32.
  if (objects_.size() >= static_cast<size_t>(INT32_MAX)) return 0;
  auto* object = new ZA_Script_MapObject(name, objectId);
  objects_.push_back(object);
  const int32_t handle = static_cast<int32_t>(objects_.size());
  names_.emplace(object->GetName(), handle);  // an indexed name keeps its handle
  return handle;
}

ZA_Script_MapObject* ZA_Script_MapObjectList::Find(int32_t handle) const {
  // Subtracting in unsigned arithmetic turns handle 0 or a negative handle into a huge index that
  // fails the bound check, e.g. 0 becomes 0xFFFFFFFF; a removed entry also yields null.
  const uint32_t index = static_cast<uint32_t>(handle) - 1u;
  if (index >= objects_.size()) return nullptr;
  ZA_Script_MapObject* o = objects_[index];
  return o->IsPresent() ? o : nullptr;
}

int32_t ZA_Script_MapObjectList::FindByName(const char* name) const {
  if (!name) return 0;
  auto it = names_.find(name);
  return it == names_.end() ? 0 : it->second;
}

// The entry stays in the vector, only marked removed, so later handles do not shift.
void ZA_Script_MapObjectList::Remove(int32_t handle) {
  const uint32_t index = static_cast<uint32_t>(handle) - 1u;
  if (index >= objects_.size()) return;
  ZA_Script_MapObject* o = objects_[index];
  names_.erase(o->GetName());
  o->SetRemoved(true);
}

// Only the first present entry with that id is removed.
void ZA_Script_MapObjectList::RemoveByObjectId(uint32_t objectId) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i]->IsPresent() && objects_[i]->GetObjectId() == objectId) {
      Remove(static_cast<int32_t>(i + 1));
      return;
    }
  }
}

// Any value that is neither a string nor an integer names nothing and gives 0.
int32_t ZA_Script_MapObjectList::Resolve(const ZA_SCRIPT_VALUE& value) const {
  if (value.GetType() == ZA_SCRIPT_VALUE::kString) return FindByName(value.GetString());
  if (value.GetType() == ZA_SCRIPT_VALUE::kInteger)
    return Find(value.GetInteger()) ? value.GetInteger() : 0;
  return 0;
}

// Leaves id untouched unless the value names a present entry.
bool ZA_Script_MapObjectList::ResolveObjectId(const ZA_SCRIPT_VALUE& value, uint32_t& id) const {
  const int32_t handle = Resolve(value);
  if (handle == 0) return false;
  ZA_Script_MapObject* o = Find(handle);
  if (!o) return false;
  id = o->GetObjectId();
  return true;
}
