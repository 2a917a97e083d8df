#pragma once
// The alert that stands while a portal account check runs. Its owner, the
// portal dialog, takes it away when the check ends or the dialog closes;
// its one button only hides it (the check goes on). The one instance is
// recorded while it exists.
#include <cstdint>

#include "panes/AlertPane.h"

class VelkoClubAuthAlertPane : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kButton = 15;

  VelkoClubAuthAlertPane(const char* text, Pane* owner);
  ~VelkoClubAuthAlertPane() override;

  // The alert while it exists, else null.
  static VelkoClubAuthAlertPane* Instance() { return instance_; }

 private:
  static VelkoClubAuthAlertPane* instance_;
};
