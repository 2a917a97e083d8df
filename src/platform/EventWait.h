#pragma once
#include <cstdint>

// The main loop's rest between passes: the main thread waits until the
// window has input, another thread wakes it, or the time it may rest is up,
// so that a program with nothing to do uses no processor. On the fake clock
// nothing can arrive while the program rests and time moves only when a
// test or a script moves it, so a wait there returns at once and advances
// nothing.
namespace plat {

// Main thread. Waits at most ms; true when input or a wake ended the wait
// (or was there before it began), false when the time ran out.
bool WaitForEvent(uint32_t ms);

// Any thread: ends the main thread's wait, or the next one when it is not
// waiting now.
void WakeMainThread();

}  // namespace plat
