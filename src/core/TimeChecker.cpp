/*
 * Keeps the stopwatch state in file-level globals: one start tick for Elapsed, plus a start tick
 * and a running total for each slot, all read from the platform tick count.
 */
#include "core/TimeChecker.h"

#include "platform/Clock.h"

namespace {
struct Slot {
  uint32_t start;
  uint32_t total;
};
uint32_t g_start = 0;
Slot g_slots[TimeChecker::kSlots] = {};

// A slot number from outside the table names no slot.
Slot* At(int32_t slot) { return slot >= 0 && slot < TimeChecker::kSlots ? &g_slots[slot] : nullptr; }
}  // namespace

void TimeChecker::Start() { g_start = plat::TickCount(); }

uint32_t TimeChecker::Elapsed() { return plat::TickCount() - g_start; }

void TimeChecker::StartSlot(int32_t slot) {
  if (Slot* s = At(slot)) s->start = plat::TickCount();
}

uint32_t TimeChecker::StopSlot(int32_t slot) {
  Slot* s = At(slot);
  if (!s) return 0;
  // Unsigned subtraction gives the right difference even when the tick count wraps. A stop with no
  // earlier StartSlot measures from tick 0.
  s->total += plat::TickCount() - s->start;
  return s->total;
}

uint32_t TimeChecker::GetSlot(int32_t slot) {
  const Slot* s = At(slot);
  return s ? s->total : 0;
}

void TimeChecker::Reset() {
  g_start = 0;
  for (Slot& s : g_slots) s = {};
}
