#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

// Threading primitives: a counting semaphore, a set of semaphores a thread
// can wait on together, and a monitor with condition variables built from
// semaphores (signal-and-wait: a signalled waiter runs at once inside the
// monitor, so a condition that held at the signal still holds for it).

class WaitSet;

class Semaphore {
 public:
  static constexpr int32_t kMaxCount = 0x7FFFFFFF;

  explicit Semaphore(int32_t initial = 0, int32_t maximum = kMaxCount);
  Semaphore(const Semaphore&) = delete;
  Semaphore& operator=(const Semaphore&) = delete;

  void Acquire();
  bool TryAcquire();
  // False (and no change) when the count would pass the maximum.
  bool Release();
  int32_t Count() const;

 private:
  friend class WaitSet;
  mutable std::mutex lock_;
  std::condition_variable changed_;
  int32_t count_;
  int32_t maximum_;
  WaitSet* set_ = nullptr;  // told of every release
};

// Waits until any of its semaphores can be taken. A semaphore belongs to at
// most one set, and is added before anyone waits.
class WaitSet {
 public:
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;
  static constexpr int32_t kTimedOut = -1;
  static constexpr int32_t kMaxHandles = 64;

  WaitSet() = default;
  WaitSet(const WaitSet&) = delete;
  WaitSet& operator=(const WaitSet&) = delete;

  // Index of the new handle, or -1 when the set is full.
  int32_t Add(Semaphore* handle);
  int32_t Count() const;
  // Takes one count from the first semaphore (lowest index) that has one and
  // returns its index; kTimedOut after timeoutMs.
  int32_t WaitAny(uint32_t timeoutMs);

 private:
  friend class Semaphore;
  void Notify();

  mutable std::mutex lock_;
  std::condition_variable changed_;
  uint64_t generation_ = 0;
  std::vector<Semaphore*> handles_;
};

class Monitor {
 public:
  Monitor();
  virtual ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  void Enter();
  // Hands the monitor straight to a signaller that waits for it, if any.
  void Leave();
  int32_t UrgentCount() const { return urgentCount; }

 private:
  friend class MonitorCondition;
  Semaphore mutex;
  int32_t urgentCount = 0;
  Semaphore urgent;
};

class MonitorCondition {
 public:
  explicit MonitorCondition(Monitor* monitor);
  virtual ~MonitorCondition();
  MonitorCondition(const MonitorCondition&) = delete;
  MonitorCondition& operator=(const MonitorCondition&) = delete;

  // Called inside the monitor; holds it again on return.
  void Wait();
  // Called inside the monitor; does nothing without a waiter.
  void Signal();
  int32_t WaitCount() const { return waitCount; }

 private:
  Monitor* monitor;
  int32_t waitCount = 0;
  Semaphore semaphore;
};
