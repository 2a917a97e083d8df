// The portal account check's waiting alert.
#include "screens/VelkoClubAuthAlertPane.h"

const ClassInfo VelkoClubAuthAlertPane::classInfo(nullptr, &AlertPane::classInfo);

VelkoClubAuthAlertPane* VelkoClubAuthAlertPane::instance_ = nullptr;

VelkoClubAuthAlertPane::VelkoClubAuthAlertPane(const char* text, Pane* owner)
    : AlertPane(text, owner, kButton, kNoSecondButton, kDefaultLineChars) {
  // A newer alert replaces the record of an older one.
  instance_ = this;
}

VelkoClubAuthAlertPane::~VelkoClubAuthAlertPane() {
  // Cleared only while still recorded, so destroying an older alert leaves a newer one's record.
  if (instance_ == this) instance_ = nullptr;
}
