// The yes/no question's answers.
#include "dialogs/info/YesNoAlertPane.h"

#include "panes/ControlPane.h"

const ClassInfo YesNoAlertPane::classInfo(nullptr, &AlertPane::classInfo);

YesNoAlertPane::YesNoAlertPane(const char* text, Pane* owner, uint32_t timerId, uint32_t value)
    : AlertPane(text, owner, kYesButton, kNoButton, nullptr), timerId_(timerId), value_(value) {}

void YesNoAlertPane::Answer(uintptr_t yes) {
  if (dismissed_) return;
  if (Pane* owner = Owner()) owner->SetTimer(timerId_, 0, value_, yes);
}

void YesNoAlertPane::Dismiss() {
  dismissed_ = true;
  // The second button closes the alert as every answer does.
  OnControlEvent(2, ControlPane::kHitButton);
}
