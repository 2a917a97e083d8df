#pragma once
#include <cstdint>

// A stopwatch for measuring elapsed times in numbered slots, in milliseconds
// of the program clock. Not locked: one thread at a time.
class TimeChecker {
 public:
  static constexpr int32_t kSlots = 32;

  static void Start();
  // Milliseconds since Start.
  static uint32_t Elapsed();
  static void StartSlot(int32_t slot);
  // Adds the time since the slot's start to its total and returns the total.
  static uint32_t StopSlot(int32_t slot);
  static uint32_t GetSlot(int32_t slot);
  // Clears every slot's start and total.
  static void Reset();
};
