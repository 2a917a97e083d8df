// The dispatcher's one-shot timers.
#include <algorithm>

#include "core/EventDispatcher.h"
#include "platform/Clock.h"

// A due time reads as now_ + interval, so a timer armed during a pass counts from the clock that
// pass last read.
void EventDispatcher::UpdateNextDue() { nextDue_ = timers_.empty() ? kNoTimer : timers_.front().due; }

void EventDispatcher::SetTimer(TimerHandler* handler, uint32_t id, uint32_t interval, uintptr_t a, uintptr_t b) {
  TimerEntry e;
  e.handler = handler;
  // The handler's serial goes with the entry so FireTimers can skip a handler that has died since,
  // even if its address is reused.
  e.serial = handler ? handler->Serial() : 0;
  e.id = id;
  e.due = now_ + interval;
  e.a = a;
  e.b = b;
  // After every timer with the same due time; times compare on the wrapping
  // clock, so the order survives the clock passing zero.
  auto pos = std::upper_bound(timers_.begin(), timers_.end(), e.due,
                              [](uint32_t due, const TimerEntry& t) { return plat::TimeDiff(due, t.due) > 0; });
  timers_.insert(pos, e);
  UpdateNextDue();
}

void EventDispatcher::SetPaneTimer(InputHandler* pane, uint32_t id, uint32_t interval, uintptr_t a, uintptr_t b) {
  SetTimer(pane, id, interval, a, b);
}

void EventDispatcher::KillTimers(TimerHandler* handler, uint32_t id) {
  if (handler) handler->OnTimersKilled(id);
  // The walk runs backward, so erasing index i moves only entries that have already been checked.
  for (size_t i = timers_.size(); i-- > 0;) {
    if (timers_[i].handler == handler && TimerHandler::SameGroup(timers_[i].id, id))
      timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  UpdateNextDue();
}

void EventDispatcher::KillPaneTimers(InputHandler* pane, uint32_t id) { KillTimers(pane, id); }

void EventDispatcher::ForgetTimersOf(const TimerHandler* handler) {
  std::erase_if(timers_, [handler](const TimerEntry& t) { return t.handler == handler; });
  UpdateNextDue();
}

void EventDispatcher::FireTimers() {
  for (int32_t budget = kMaxTimersPerPass; budget > 0 && TimerDue(now_); --budget) {
    // The entry is copied and popped before its call, so the handler may arm or kill timers
    // without touching it; the clock is read again after each call, and at most kMaxTimersPerPass
    // fire in one pass.
    TimerEntry t = timers_.front();
    timers_.pop_front();
    UpdateNextDue();
    if (t.handler && LObject::IsAlive(t.handler, t.serial)) t.handler->OnTimer(t.id, t.a, t.b);
    now_ = plat::TickCount();
  }
}
