// The two progress bars.
#include "panes/ProgressBarControlPane.h"

#include <algorithm>

#include "display/ImageLib.h"

// Both bars redraw fully from their stored values on each Draw. The cell bar picks, for each cell,
// the full or empty frame loaded once in its constructor. The Ex bar fills a frame in
// kFrameColour, then a bar whose length is value over maximum.
const ClassInfo ProgressBarControlPane::classInfo(nullptr, &ControlPane::classInfo);
const ClassInfo ProgressBarControlPaneEx::classInfo(nullptr, &ControlPane::classInfo);

ProgressBarControlPane::ProgressBarControlPane(const Rect* rect, const char* imageName, int16_t emptyFrame,
                                               int16_t fullFrame, int16_t step, int16_t cellCount, int16_t filledCells)
    : ControlPane(kProgressBar, rect),
      imageName_(imageName ? imageName : ""),
      emptyFrame_(emptyFrame),
      fullFrame_(fullFrame),
      step_(step),
      cellCount_(cellCount),
      filledCells_(filledCells) {
  ImageLib::GetImage(imageName_.c_str(), emptyFrame_, &empty_);
  ImageLib::GetImage(imageName_.c_str(), fullFrame_, &full_);
}

void ProgressBarControlPane::Draw() {
  Rect target = *BoundsRect();
  for (int32_t cell = 0; cell < cellCount_; ++cell) {
    const PixMap& image = cell < filledCells_ ? full_ : empty_;
    if (image.pBaseAddr) {
      const Rect dst{target.top, target.left, target.top + image.bounds.Height(), target.left + image.bounds.Width()};
      DrawPixMap(&image, &image.bounds, &dst, 1, 0);
    }
    // The offset advances even for a cell whose image is missing, so later cells keep their
    // places.
    target.left += step_;
  }
}

ProgressBarControlPaneEx::ProgressBarControlPaneEx(const Rect* rect, int32_t secondColour, int32_t barColour,
                                                   int16_t maximumValue, int16_t currentValue)
    : ControlPane(kProgressBar, rect),
      maximum(maximumValue),
      value(currentValue),
      secondColour_(secondColour),
      barColour_(barColour) {}

void ProgressBarControlPaneEx::Draw() {
  const Rect r = *BoundsRect();
  SetForeColorIndex(kFrameColour);
  const Rect frame{r.top + 2, r.left + 2, r.bottom - 2, r.right - 2};
  FillRect(&frame);
  // A maximum of 0 has nothing to fill; values outside 0..maximum are
  // held at its ends.
  if (maximum <= 0) return;
  const int32_t v = std::clamp<int32_t>(value, 0, maximum);
  // The bar runs between insets of 3. Example: left 0 and right 106 give a 100-pixel span, and
  // value 25 of 50 ends the bar at 3 + 100 * 25 / 50 = 53.
  const int32_t right = r.left + 3 + ((r.right - 3) - (r.left + 3)) * v / maximum;
  SetForeColorIndex(static_cast<uint8_t>(barColour_));
  const Rect bar{r.top + 3, r.left + 3, r.bottom - 3, right};
  FillRect(&bar);
}
