#pragma once
// The information window's record of deeds and profile page.
#include <cstdint>

#include "panes/DialogPane.h"

// The record of deeds and the profile (tab 0, in both builds).
class NewQorvinDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()
  NewQorvinDialogPane(const char* title, uint8_t full);
  // Shows the stored profile text again.
  void ShowProfileText() {}
};
