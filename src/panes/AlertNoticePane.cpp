// The notice alert: the guard time after it opens and the keys that may
// close it.
#include "panes/AlertNoticePane.h"

#include "core/Event.h"
#include "platform/Clock.h"

const ClassInfo AlertNoticePane::classInfo(nullptr, &AlertPane::classInfo);

AlertNoticePane::AlertNoticePane(const char* text, Pane* owner, int32_t button)
    : AlertPane(text, owner, button, kNoSecondButton, nullptr), openedAt_(plat::TickCount()) {}

bool AlertNoticePane::Guarding() const {
  return plat::TimeDiff(openedAt_, plat::TickCount()) < static_cast<int32_t>(kGuardMs);
}

bool AlertNoticePane::OnKeyEvent(Event& event) {
  // Taken and dropped: a key for the game behind the alert must not act
  // there either while the player has not seen the notice.
  if (event.kind == kKeyDown && (Guarding() || event.keyCode == kKeySpace)) return true;
  return AlertPane::OnKeyEvent(event);
}

bool AlertNoticePane::OnMouseEvent(Event& event) {
  // A press inside the guard time is dropped, so its release later finds
  // no press to make a click of.
  if (Guarding() && event.kind != kMouseMove && event.kind != kWheel) return true;
  return AlertPane::OnMouseEvent(event);
}
