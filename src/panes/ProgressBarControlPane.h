#pragma once
#include <cstdint>
#include <string>

#include "panes/ControlPane.h"

// Progress shown in a dialog: a row of picture cells (ProgressBarControlPane)
// or a coloured bar over a light frame (ProgressBarControlPaneEx).
class ProgressBarControlPane : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  // Frames emptyFrame and fullFrame of the named picture of the main
  // archive; filledCells full cells, then empty ones up to cellCount, each
  // step pixels right of the last.
  ProgressBarControlPane(const Rect* rect, const char* imageName, int16_t emptyFrame, int16_t fullFrame, int16_t step,
                         int16_t cellCount, int16_t filledCells);

  void Draw() override;

  void SetFilledCells(int16_t n) { filledCells_ = n; }

 private:
  PixMap empty_;
  PixMap full_;
  std::string imageName_;
  int16_t emptyFrame_;
  int16_t fullFrame_;
  int16_t step_;
  int16_t cellCount_;
  int16_t filledCells_;
};

class ProgressBarControlPaneEx : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kFrameColour = 31;

  ProgressBarControlPaneEx(const Rect* rect, int32_t secondColour, int32_t barColour, int16_t maximum, int16_t value);

  void Draw() override;
  int32_t SecondColour() const { return secondColour_; }

  // The owner writes both and invalidates the control.
  int16_t maximum;
  int16_t value;

 private:
  int32_t secondColour_;  // kept, never read
  int32_t barColour_;
};
