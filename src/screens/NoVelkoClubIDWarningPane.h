#pragma once
// The two-button warning of character creation about a missing portal
// account: each button hands its choice back to the creation dialog as a
// timer of that dialog, so that the choice runs after the alert is gone.
#include <cstdint>

#include "core/LObject.h"
#include "panes/AlertPane.h"

class NoVelkoClubIDWarningPane : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kFirstButton = 15;
  static constexpr int32_t kSecondButton = 21;
  static constexpr uint32_t kDelayMs = 200;

  // A negative timer id arms nothing for its button.
  NoVelkoClubIDWarningPane(const char* text, Pane* owner, int32_t firstTimerId, int32_t secondTimerId);
  ~NoVelkoClubIDWarningPane() override;

  void OnFirstButton() override;
  void OnSecondButton() override;

 private:
  void ArmOwnerTimer(int32_t id);

  int32_t firstTimerId_;
  int32_t secondTimerId_;
};
