#pragma once
// A question with a yes and a no button that answers its owner by timer:
// the owner's timer fires with the stored value and 1 for yes, 0 for no,
// on the next dispatcher pass, never inside the click. An owner that goes
// first dismisses its questions, which then answer nothing.
#include <cstdint>

#include "panes/AlertPane.h"

class YesNoAlertPane : public AlertPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kYesButton = 15;
  static constexpr int32_t kNoButton = 21;

  YesNoAlertPane(const char* text, Pane* owner, uint32_t timerId, uint32_t value);

  void OnFirstButton() override { Answer(1); }
  void OnSecondButton() override { Answer(0); }
  // Closes the question without an answer.
  void Dismiss();

  uint32_t TimerId() const { return timerId_; }
  uint32_t Value() const { return value_; }

 private:
  void Answer(uintptr_t yes);

  uint32_t timerId_;
  uint32_t value_;
  bool dismissed_ = false;
};
