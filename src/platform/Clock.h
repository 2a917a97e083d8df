#pragma once
#include <cstdint>

// The millisecond clock of the program. Time is a u32 that wraps, like the
// system clock it stands for; code compares times by signed difference.
// Tests switch to a fake clock that only moves when told to (Sleep on the
// fake clock advances it, so a dispatcher pass that sleeps stays exact).
namespace plat {

uint32_t TickCount();
void Sleep(uint32_t ms);

// Sleeps on the system clock even while the fake clock is on: for threads of
// tests' own (a scripted network peer) that must not move the fake clock.
void SleepRealTime(uint32_t ms);

void UseFakeClock(uint32_t start);
void UseRealClock();
bool IsFakeClock();
void AdvanceFakeClock(uint32_t ms);

// Signed distance from a to b on the wrapping clock.
inline int32_t TimeDiff(uint32_t from, uint32_t to) { return static_cast<int32_t>(to - from); }

}  // namespace plat
