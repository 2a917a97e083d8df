#pragma once
// A small pane that shows, scaled to its own size, where the visible window
// lies in the whole background picture: one filled rectangle. It follows one
// background picture pane, which it owns.
#include <cstdint>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/Pane.h"

class MapBackImagePane;

class MapBackImageOutPane : public Pane, public Singleton<MapBackImageOutPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kIndicatorColour = 255;

  // The whole picture's size, the scale of the indicator; a size below 1
  // counts as 1.
  MapBackImageOutPane(int32_t pictureWidth, int32_t pictureHeight);
  // Throws away the background pane it follows.
  ~MapBackImageOutPane() override;

  // The pane to follow; the indicator owns it from now on.
  void SetBackground(MapBackImagePane* background);
  MapBackImagePane* GetBackground() const { return background_.Get(); }
  // The window for the player's cell and that offset, scaled to the pane.
  void Update(int32_t offsetY, int32_t offsetX);
  void Draw() override;
  const Rect& Indicator() const { return indicator_; }

 private:
  Rect indicator_;
  LiveRef<MapBackImagePane> background_;
  int32_t pictureWidth_ = 1, pictureHeight_ = 1;
};
