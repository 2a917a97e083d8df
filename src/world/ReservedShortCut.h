#pragma once
// The map view's holder of the walking path: a pane that is never shown.
// The path, its goal and its target arrive with the walking input; until
// then it holds only its state.
#include <cstdint>

#include "panes/Pane.h"

class ReservedShortCut : public Pane {
 public:
  DECLARE_CLASSINFO()

  ReservedShortCut() : Pane(0, 0) {}
  ~ReservedShortCut() override = default;

  void Draw() override {}

  int32_t GetState() const { return state_; }

 private:
  int32_t state_ = 0;
};
