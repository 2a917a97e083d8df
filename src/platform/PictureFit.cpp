// The picture's place in the window, shared by the SDL back end's drawing
// and its pointer: both sides of one rule, so that they never part.
#include "platform/PictureFit.h"

namespace plat {
namespace {
// Rounds towards minus infinity, so that the window pixels just left of or
// above the picture fall outside it rather than on its first column or row.
int64_t PictureFitFloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// One axis: false outside; *out is the picture coordinate, or its nearest edge.
bool PictureFitAxis(int32_t window, int32_t origin, int32_t shown, int32_t picture, int32_t* out) {
  if (shown <= 0 || picture <= 0) {
    *out = 0;
    return false;
  }
  const int64_t p = PictureFitFloorDiv(static_cast<int64_t>(window - origin) * picture, shown);
  if (p < 0) {
    *out = 0;
    return false;
  }
  if (p >= picture) {
    *out = picture - 1;
    return false;
  }
  *out = static_cast<int32_t>(p);
  return true;
}
}  // namespace

PictureFit FitPicture(int32_t windowWidth, int32_t windowHeight, int32_t pictureWidth, int32_t pictureHeight) {
  PictureFit fit;
  fit.pictureWidth = pictureWidth;
  fit.pictureHeight = pictureHeight;
  if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return fit;
  const int32_t scale = windowWidth / pictureWidth < windowHeight / pictureHeight ? windowWidth / pictureWidth
                                                                                  : windowHeight / pictureHeight;
  if (scale >= 1) {
    fit.width = pictureWidth * scale;
    fit.height = pictureHeight * scale;
  } else if (static_cast<int64_t>(windowWidth) * pictureHeight <= static_cast<int64_t>(windowHeight) * pictureWidth) {
    // Narrower than the picture's shape: the width decides.
    fit.width = windowWidth;
    fit.height = static_cast<int32_t>(static_cast<int64_t>(windowWidth) * pictureHeight / pictureWidth);
  } else {
    fit.height = windowHeight;
    fit.width = static_cast<int32_t>(static_cast<int64_t>(windowHeight) * pictureWidth / pictureHeight);
  }
  fit.x = (windowWidth - fit.width) / 2;
  fit.y = (windowHeight - fit.height) / 2;
  return fit;
}

bool WindowToPicture(const PictureFit& fit, int32_t windowX, int32_t windowY, int32_t* pictureX, int32_t* pictureY) {
  const bool inX = PictureFitAxis(windowX, fit.x, fit.width, fit.pictureWidth, pictureX);
  const bool inY = PictureFitAxis(windowY, fit.y, fit.height, fit.pictureHeight, pictureY);
  return inX && inY;
}

int32_t PictureEdgeInWindow(int32_t origin, int32_t shown, int32_t picture, int32_t p) {
  if (picture <= 0) return origin;
  // The least window offset whose picture pixel (offset * picture / shown,
  // rounded down) is p or more: p * shown / picture, rounded up.
  return origin + static_cast<int32_t>((static_cast<int64_t>(p) * shown + picture - 1) / picture);
}

int32_t PointToPixel(int32_t point, int32_t points, int32_t pixels) {
  if (points <= 0 || points == pixels) return point;
  return static_cast<int32_t>(PictureFitFloorDiv((2 * static_cast<int64_t>(point) + 1) * pixels, 2 * int64_t{points}));
}

}  // namespace plat
