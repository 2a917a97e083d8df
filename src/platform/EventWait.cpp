// The main loop's rest over the selected back end. The SDL back end rests in
// the window's event queue while the window is open, where input ends the
// wait and a wake is an event of its own; otherwise the rest is on a
// condition that a wake sets.
#include "platform/EventWait.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/Backend.h"
#include "platform/BackendParts.h"
#include "platform/Clock.h"

namespace plat {
namespace {
// Set by a wake until the main thread's next wait takes it: a wake that
// comes while the main thread is not waiting ends its next wait at once.
std::atomic<bool> g_wakePending{false};
std::mutex g_restLock;
std::condition_variable g_restCondition;

bool EventWaitInWindow() { return CurrentBackend() == Backend::Sdl && sdl::IsWindowOpen(); }

bool EventWaitOnCondition(uint32_t ms) {
  std::unique_lock<std::mutex> hold(g_restLock);
  if (ms > 0) g_restCondition.wait_for(hold, std::chrono::milliseconds(ms), [] { return g_wakePending.load(); });
  return g_wakePending.exchange(false);
}

bool EventWaitRest(uint32_t ms) {
  if (headless::HasScriptedEvent()) return true;
  if (!EventWaitInWindow()) return EventWaitOnCondition(ms);
  sdl::PrepareRest();
  if (g_wakePending.exchange(false)) return true;
  if (ms == 0) return false;
  const bool woken = sdl::RestInWindow(ms);
  // A wake during the rest has put its event in the window's queue, which
  // the next drain passes over; the next rest need not end at once for it.
  g_wakePending = false;
  return woken;
}
}  // namespace

bool WaitForEvent(uint32_t ms) {
  const bool woken = EventWaitRest(IsFakeClock() ? 0 : ms);
  headless::RecordRest(ms, woken);
  return woken;
}

void WakeMainThread() {
  if (g_wakePending.exchange(true)) return;  // one wake is on its way already
  {
    // Taken so that the notice cannot fall between the waiter's look at the
    // flag and its sleep.
    const std::lock_guard<std::mutex> hold(g_restLock);
  }
  g_restCondition.notify_one();
  sdl::PostWake();
}

}  // namespace plat
