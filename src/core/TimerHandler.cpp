/*
 * Passes timer requests to the event dispatcher singleton and does nothing when there is none; the
 * default callbacks ignore every timer.
 */
#include "core/TimerHandler.h"

#include "core/EventDispatcher.h"

TimerHandler::~TimerHandler() {
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->ForgetTimersOf(this);
}

bool TimerHandler::OnTimer(uint32_t, uintptr_t, uintptr_t) { return false; }

void TimerHandler::OnTimersKilled(uint32_t) {}

void TimerHandler::SetTimer(uint32_t id, uint32_t interval, uintptr_t a, uintptr_t b) {
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SetTimer(this, id, interval, a, b);
}

void TimerHandler::KillAllTimers() {
  // kAllTimers matches every id through SameGroup, whatever its group bits are.
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->KillTimers(this, kAllTimers);
}
