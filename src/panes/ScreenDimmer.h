#pragma once
#include <cstdint>

#include "panes/Pane.h"

// Darkens the whole screen behind a modal dialog and swallows every mouse
// and key event that reaches it; the dialog lies in front and hears them
// first. It lives under the bottom bar when there is one, else under the
// root.
class ScreenDimmer : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kCopyMode = 2;
  // The default palette's colour of each shade 0 to 5.
  static constexpr uint8_t kShadeColours[6] = {255, 18, 20, 28, 30, 31};

  explicit ScreenDimmer(uint8_t shade);
  ~ScreenDimmer() override;

  bool OnMouseEvent(Event&) override { return true; }
  bool OnKeyEvent(Event&) override { return true; }
  void Draw() override;

  uint8_t Shade() const { return shade_; }

 private:
  static Pane* Host();

  uint8_t shade_;
};
