#include "core/LObject.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_map>

#include "core/memoryman.h"

namespace {
std::atomic<int32_t> g_fatalError{0};

struct Registry {
  std::mutex lock;
  std::unordered_map<const LObject*, uint64_t> live;
  uint64_t nextSerial = 1;
};

Registry& TheRegistry() {
  static Registry* r = new Registry;  // outlives every static object
  return *r;
}
}  // namespace

const ClassInfo LObject::classInfo{nullptr, nullptr};

bool ClassInfo::IsDerivedFrom(const ClassInfo* target) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == target) return true;
  return false;
}

LObject::LObject() {
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  serial_ = r.nextSerial++;
  r.live[this] = serial_;
}

LObject::LObject(const LObject&) : LObject() {}

LObject::~LObject() {
  tag_ = 0;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  r.live.erase(this);
}

const ClassInfo* LObject::GetClassInfo() const { return &classInfo; }

bool LObject::IsAlive(const LObject* p) {
  if (!p) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  return r.live.count(p) != 0 && p->tag_ == kAliveTag;
}

bool LObject::IsAlive(const LObject* p, uint64_t serial) {
  if (!p) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> g(r.lock);
  auto it = r.live.find(p);
  return it != r.live.end() && it->second == serial && p->tag_ == kAliveTag;
}

void LObject::SetFailed() {
  status_ = 2;
  SetFatalError();
}

void* LObject::operator new(size_t size) { return operator new(size, 0); }

void* LObject::operator new(size_t size, int fill) {
  void* p = MemoryMan::Alloc(size);
  std::memset(p, fill, size);
  return p;
}

void LObject::operator delete(void* p) { MemoryMan::Free(p); }
void LObject::operator delete(void* p, int) { MemoryMan::Free(p); }

int32_t GetFatalError() { return g_fatalError; }
void SetFatalError() { g_fatalError = 2; }
void ResetFatalErrorForTests() { g_fatalError = 0; }
