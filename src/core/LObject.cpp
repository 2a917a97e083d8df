#include "core/LObject.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <new>
#include <thread>

#include "core/memoryman.h"

namespace {
std::atomic<int32_t> g_fatalError{0};

// A lock for holds a few probes long: a waiter gives up its time slice
// rather than queue in the kernel.
class LiveSpinLock {
 public:
  explicit LiveSpinLock(std::atomic<bool>& held) : held_(held) {
    while (held_.exchange(true, std::memory_order_acquire))
      while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  ~LiveSpinLock() { held_.store(false, std::memory_order_release); }
  LiveSpinLock(const LiveSpinLock&) = delete;
  LiveSpinLock& operator=(const LiveSpinLock&) = delete;

 private:
  std::atomic<bool>& held_;
};

struct LiveSlot {
  const LObject* object;  // null: a free slot
  uint64_t serial;
};

// The addresses of the living objects with their serials: an open-addressing
// table with linear probing, at most three quarters full. A removal moves the
// later entries of its probe run back into the gap, so the table holds no
// tombstones and keeps its short probes however many objects come and go.
// It is constant-initialised and never destroyed, so objects built and
// destroyed by other static objects' constructors and destructors find it in
// place. The caller holds the lock.
class LiveTable {
 public:
  constexpr LiveTable() = default;

  std::atomic<bool>& Lock() { return lock_; }

  uint64_t Add(const LObject* p) {
    if ((count_ + 1) * 4 > capacity_ * 3) Grow();
    size_t i = Home(p);
    while (slots_[i].object && slots_[i].object != p) i = (i + 1) & (capacity_ - 1);
    if (!slots_[i].object) ++count_;
    slots_[i] = LiveSlot{p, nextSerial_};
    return nextSerial_++;
  }

  const LiveSlot* Find(const LObject* p) const {
    if (count_ == 0) return nullptr;
    for (size_t i = Home(p);; i = (i + 1) & (capacity_ - 1)) {
      if (slots_[i].object == p) return &slots_[i];
      if (!slots_[i].object) return nullptr;
    }
  }

  void Remove(const LObject* p) {
    const LiveSlot* found = Find(p);
    if (!found) return;
    const size_t mask = capacity_ - 1;
    size_t gap = static_cast<size_t>(found - slots_);
    // An entry after the gap moves into it unless its home lies cyclically
    // in (gap, j]: then the gap does not cut its probe path.
    for (size_t j = (gap + 1) & mask; slots_[j].object; j = (j + 1) & mask) {
      const size_t home = Home(slots_[j].object);
      if (((j - home) & mask) < ((j - gap) & mask)) continue;
      slots_[gap] = slots_[j];
      gap = j;
    }
    slots_[gap] = LiveSlot{nullptr, 0};
    --count_;
  }

 private:
  static constexpr size_t kFirstCapacity = 1024;

  // Fibonacci hashing: the top bits of the address times 2^64 / phi, so
  // objects that sit at regular strides still spread over the table.
  size_t Home(const LObject* p) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) * UINT64_C(0x9E3779B97F4A7C15)) >> shift_);
  }

  void Grow() {
    const size_t capacity = capacity_ ? capacity_ * 2 : kFirstCapacity;
    LiveSlot* old = slots_;
    const size_t oldCapacity = capacity_;
    slots_ = new LiveSlot[capacity]();
    capacity_ = capacity;
    shift_ = 64 - static_cast<unsigned>(std::countr_zero(capacity));
    for (size_t k = 0; k < oldCapacity; ++k) {
      if (!old[k].object) continue;
      size_t i = Home(old[k].object);
      while (slots_[i].object) i = (i + 1) & (capacity_ - 1);
      slots_[i] = old[k];
    }
    delete[] old;
  }

  std::atomic<bool> lock_{false};
  LiveSlot* slots_ = nullptr;
  size_t capacity_ = 0;  // a power of two, or 0 before the first object
  size_t count_ = 0;
  unsigned shift_ = 64;
  uint64_t nextSerial_ = 1;
};

constinit LiveTable g_live;
}  // namespace

const ClassInfo LObject::classInfo{nullptr, nullptr};

bool ClassInfo::IsDerivedFrom(const ClassInfo* target) const {
  for (const ClassInfo* c = this; c; c = c->base)
    if (c == target) return true;
  return false;
}

LObject::LObject() {
  LiveSpinLock g(g_live.Lock());
  serial_ = g_live.Add(this);
}

LObject::LObject(const LObject&) : LObject() {}

LObject::~LObject() {
  // Cleared under the lock, so that no other thread reads the tag while it
  // changes.
  LiveSpinLock g(g_live.Lock());
  tag_ = 0;
  g_live.Remove(this);
}

const ClassInfo* LObject::GetClassInfo() const { return &classInfo; }

// The tag is read under the lock: a registered object's memory cannot be
// freed before its destructor has taken the lock to leave the table.
bool LObject::IsAlive(const LObject* p) {
  if (!p) return false;
  LiveSpinLock g(g_live.Lock());
  return g_live.Find(p) != nullptr && p->tag_ == kAliveTag;
}

bool LObject::IsAlive(const LObject* p, uint64_t serial) {
  if (!p) return false;
  LiveSpinLock g(g_live.Lock());
  const LiveSlot* slot = g_live.Find(p);
  return slot != nullptr && slot->serial == serial && p->tag_ == kAliveTag;
}

void LObject::AskAlive(LiveQuery* queries, size_t count) {
  if (count == 0) return;
  LiveSpinLock g(g_live.Lock());
  for (size_t i = 0; i < count; ++i) {
    LiveQuery& q = queries[i];
    const LiveSlot* slot = q.object ? g_live.Find(q.object) : nullptr;
    q.alive = slot != nullptr && slot->serial == q.serial && q.object->tag_ == kAliveTag;
  }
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
