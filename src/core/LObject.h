#pragma once
#include <cstddef>
#include <cstdint>

// The root of the program's classes. Every object carries a liveness tag and
// is registered while it lives, so that code holding a pointer that may have
// gone stale (queued events, timers, the input walk) can ask whether it still
// names a live object without reading freed memory.

class LObject;

struct ClassInfo {
  using Creator = LObject* (*)();
  ClassInfo(Creator creator, const ClassInfo* base) : creator(creator), base(base) {}
  LObject* CreateInstance() const { return creator ? creator() : nullptr; }
  bool IsDerivedFrom(const ClassInfo* target) const;

  Creator creator;
  const ClassInfo* base;
};

class LObject {
 public:
  static constexpr uint32_t kAliveTag = 0x79736F62;  // "bosy" in memory order

  LObject();
  LObject(const LObject&);
  LObject& operator=(const LObject&) { return *this; }
  virtual ~LObject();
  virtual const ClassInfo* GetClassInfo() const;

  // True while the tag is set. Only meaningful on memory that is known to
  // belong to an object; for a pointer that may be stale use IsAlive(p).
  bool IsAlive() const { return tag_ == kAliveTag; }
  // True when p names a registered object whose tag is still set. Never
  // dereferences a pointer that is not registered. Valid only for a pointer
  // known to name a live object or one whose address no later object has
  // taken: a new object at a freed address answers true. A pointer kept
  // across deletions is checked with its serial (below, or LiveRef).
  static bool IsAlive(const LObject* p);
  // As above, and the object is the same one that had this serial (an
  // address reused by a later object does not count).
  static bool IsAlive(const LObject* p, uint64_t serial);
  // The serial question for many pointers under one hold of the registry:
  // sets each query's alive. A walk that asks about every object it meets
  // asks once, and the lookups overlap rather than wait on each other.
  struct LiveQuery {
    const LObject* object = nullptr;
    uint64_t serial = 0;
    bool alive = false;
  };
  static void AskAlive(LiveQuery* queries, size_t count);

  void MarkDead() { tag_ = 0; }
  bool IsKindOf(const ClassInfo* info) const { return GetClassInfo()->IsDerivedFrom(info); }
  uint64_t Serial() const { return serial_; }

  int32_t Status() const { return status_; }
  // Records a failure to obtain memory or a system object (status 2, and the
  // process-wide fatal-error code).
  void SetFailed();

  static void* operator new(size_t size);
  static void* operator new(size_t size, int fill);
  static void operator delete(void* p);
  static void operator delete(void* p, int fill);

  static const ClassInfo classInfo;

 protected:
  int32_t status_ = 0;

 private:
  uint32_t tag_ = kAliveTag;
  uint64_t serial_ = 0;
};

// A pointer to an LObject that can tell whether its object is still alive.
template <class T>
class LiveRef {
 public:
  LiveRef() = default;
  LiveRef(T* p) : p_(p), serial_(p ? p->Serial() : 0) {}
  T* Get() const { return LObject::IsAlive(p_, serial_) ? p_ : nullptr; }
  T* Raw() const { return p_; }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const LiveRef& o) const { return p_ == o.p_ && serial_ == o.serial_; }

 private:
  T* p_ = nullptr;
  uint64_t serial_ = 0;
};

// The process-wide fatal-error code: 0, or 2 once a constructor could not get
// memory or a system object. Callers test it after building objects. It is
// never cleared by the program; tests may reset it.
int32_t GetFatalError();
void SetFatalError();
void ResetFatalErrorForTests();

// Base of classes with one published instance.
// The instance is kept as the base pointer: while the base is being built or
// destroyed the object is not yet (or no longer) a T, so it is converted to T
// only when asked for.
template <class T>
class Singleton {
 public:
  static T* GetInstance() { return instance_ ? static_cast<T*>(instance_) : nullptr; }

 protected:
  // The base is recorded, not the derived object: while this constructor
  // runs the derived object does not exist yet, so it cannot be cast to.
  Singleton() { instance_ = this; }
  ~Singleton() {
    if (instance_ == this) instance_ = nullptr;
  }
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static inline Singleton* instance_ = nullptr;
};

#define DECLARE_CLASSINFO()                       \
 public:                                          \
  static const ClassInfo classInfo;               \
  const ClassInfo* GetClassInfo() const override { return &classInfo; }
