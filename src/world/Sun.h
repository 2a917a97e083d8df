#pragma once
// A pane that fills its area with one solid colour. Nothing in this edition
// creates one.
#include "panes/Pane.h"

class Sun : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kSunColourIndex = 31;

  Sun();
  ~Sun() override;
  void Draw() override;
};
