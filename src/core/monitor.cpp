/*
 * Builds every primitive on std::mutex and condition variables. A Semaphore keeps a bounded count;
 * once it is added to a WaitSet, each release moves the set's generation. WaitAny polls its
 * handles in order and sleeps until that generation changes. Monitor uses a semaphore with maximum
 * 1 as its lock and a second, urgent semaphore for signallers. A condition waits on its own
 * semaphore, and Signal hands the monitor to the woken waiter, then blocks on urgent until that
 * waiter leaves.
 */
#include "core/monitor.h"

// <chrono> itself holds a literal that has no CP949 form; the clock types
// come with <condition_variable>.
#include <condition_variable>

Semaphore::Semaphore(int32_t initial, int32_t maximum)
    : count_(initial < 0 ? 0 : initial), maximum_(maximum < 1 ? 1 : maximum) {}

void Semaphore::Acquire() {
  std::unique_lock<std::mutex> g(lock_);
  changed_.wait(g, [this] { return count_ > 0; });
  --count_;
}

bool Semaphore::TryAcquire() {
  std::lock_guard<std::mutex> g(lock_);
  if (count_ < 1) return false;
  --count_;
  return true;
}

bool Semaphore::Release() {
  WaitSet* set = nullptr;
  {
    std::lock_guard<std::mutex> g(lock_);
    // At the maximum, a release is refused; for Monitor's lock, with maximum 1, a second release
    // returns false.
    if (count_ >= maximum_) return false;
    ++count_;
    set = set_;
  }
  // Both notifications happen outside the semaphore's lock. WaitAny holds the set's lock while it
  // takes semaphore locks, so telling the set while holding this lock would take the two locks in
  // the opposite order.
  changed_.notify_one();
  if (set) set->Notify();
  return true;
}

int32_t Semaphore::Count() const {
  std::lock_guard<std::mutex> g(lock_);
  return count_;
}

int32_t WaitSet::Add(Semaphore* handle) {
  std::lock_guard<std::mutex> g(lock_);
  // A null handle gives -1, just as a full set does.
  if (!handle || static_cast<int32_t>(handles_.size()) >= kMaxHandles) return -1;
  {
    std::lock_guard<std::mutex> h(handle->lock_);
    handle->set_ = this;
  }
  handles_.push_back(handle);
  return static_cast<int32_t>(handles_.size()) - 1;
}

int32_t WaitSet::Count() const {
  std::lock_guard<std::mutex> g(lock_);
  return static_cast<int32_t>(handles_.size());
}

void WaitSet::Notify() {
  // Taking the set's lock orders this release after a waiter's last look at
  // the handles, so the waiter is either told or has already seen it.
  {
    std::lock_guard<std::mutex> g(lock_);
    ++generation_;
  }
  changed_.notify_all();
}

int32_t WaitSet::WaitAny(uint32_t timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::unique_lock<std::mutex> g(lock_);
  while (true) {
    // The lowest index is taken first: if handles 0 and 2 both have a count, 0 is taken and 2
    // keeps its count.
    for (size_t i = 0; i < handles_.size(); ++i)
      if (handles_[i]->TryAcquire()) return static_cast<int32_t>(i);
    // The generation is read under the set's lock after the scan, so any release made after the
    // scan changes it and ends the wait.
    const uint64_t seen = generation_;
    auto changed = [this, seen] { return generation_ != seen; };
    if (timeoutMs == kInfinite) {
      changed_.wait(g, changed);
    } else if (!changed_.wait_until(g, deadline, changed)) {
      return kTimedOut;
    }
  }
}

Monitor::Monitor() : mutex(1, 1), urgent(0) {}

Monitor::~Monitor() = default;

void Monitor::Enter() { mutex.Acquire(); }

void Monitor::Leave() {
  // A signaller blocked in Signal resumes first and takes over the monitor, so the lock semaphore
  // stays taken on its behalf.
  if (urgentCount > 0)
    urgent.Release();
  else
    mutex.Release();
}

MonitorCondition::MonitorCondition(Monitor* monitor) : monitor(monitor), semaphore(0) {}

MonitorCondition::~MonitorCondition() = default;

void MonitorCondition::Wait() {
  ++waitCount;
  // waitCount is raised before leaving, so a Signal made once the monitor is free sees this
  // waiter.
  monitor->Leave();
  semaphore.Acquire();
  --waitCount;
}

void MonitorCondition::Signal() {
  // With no waiter, the semaphore is not raised, so a signal is never kept for a later Wait.
  if (waitCount <= 0) return;
  ++monitor->urgentCount;
  semaphore.Release();
  // The signaller blocks until the woken waiter leaves or waits again; either way, Leave releases
  // urgent for it.
  monitor->urgent.Acquire();
  --monitor->urgentCount;
}
