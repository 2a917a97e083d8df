/*
 * Serves the wrapping millisecond clock and sleeping, from the monotonic system clock or, after
 * UseFakeClock, from an atomic counter that Sleep and AdvanceFakeClock advance.
 */
#include "platform/Clock.h"

#include <time.h>

#include <atomic>

namespace plat {
namespace {
std::atomic<bool> g_fake{false};
std::atomic<uint32_t> g_fakeNow{0};

uint32_t RealTicks() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // The cast keeps the low 32 bits, so the value wraps after 2^32 ms, about 49.7 days.
  uint64_t ms = static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<uint32_t>(ms);
}
}  // namespace

uint32_t TickCount() { return g_fake ? g_fakeNow.load() : RealTicks(); }

void Sleep(uint32_t ms) {
  if (g_fake) {
    g_fakeNow += ms;
    return;
  }
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // When nanosleep is interrupted, it leaves the time still owed in ts, so only that remainder is
  // slept again.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

void SleepRealTime(uint32_t ms) {
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

void UseFakeClock(uint32_t start) {
  g_fakeNow = start;
  g_fake = true;
}
void UseRealClock() { g_fake = false; }
bool IsFakeClock() { return g_fake; }
void AdvanceFakeClock(uint32_t ms) { g_fakeNow += ms; }

}  // namespace plat
