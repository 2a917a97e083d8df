#pragma once
// The two-picture flash over the page area when the side panel changes
// pages: "panel01.epf" for one step, "panel02.epf" for the next, then it
// hides. The side panel keeps a place for one; the game screen makes none.
#include <cstdint>

#include "panes/Pane.h"

class ChangePanelPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kStepMs = 150;
  static constexpr Rect kFrame{330, 85, 441, 531};

  ChangePanelPane();
  ~ChangePanelPane() override;

  // The side panel's page-change hook: step 1, shown, the next step armed.
  void Start();

  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  int32_t Step() const { return step_; }

 private:
  int32_t step_ = 0;
};
