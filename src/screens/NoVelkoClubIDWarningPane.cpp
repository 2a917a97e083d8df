// The portal-account warning and the timers its buttons arm.
#include "screens/NoVelkoClubIDWarningPane.h"

#include "core/EventDispatcher.h"

const ClassInfo NoVelkoClubIDWarningPane::classInfo(nullptr, &AlertPane::classInfo);

NoVelkoClubIDWarningPane::NoVelkoClubIDWarningPane(const char* text, Pane* owner, int32_t firstTimerId,
                                                   int32_t secondTimerId)
    : AlertPane(text, owner, kFirstButton, kSecondButton, nullptr),
      firstTimerId_(firstTimerId),
      secondTimerId_(secondTimerId) {}

NoVelkoClubIDWarningPane::~NoVelkoClubIDWarningPane() = default;

// Each button only arms a timer on the owner; the choice itself runs when that timer fires
// kDelayMs later.
void NoVelkoClubIDWarningPane::OnFirstButton() { ArmOwnerTimer(firstTimerId_); }

void NoVelkoClubIDWarningPane::OnSecondButton() { ArmOwnerTimer(secondTimerId_); }

void NoVelkoClubIDWarningPane::ArmOwnerTimer(int32_t id) {
  Pane* owner = Owner();
  EventDispatcher* dispatcher = EventDispatcher::GetInstance();
  // A negative id, a missing owner or no dispatcher arms nothing; the id is cast to unsigned only
  // after the sign check.
  if (id < 0 || !owner || !dispatcher) return;
  dispatcher->SetPaneTimer(owner, static_cast<uint32_t>(id), kDelayMs);
}
