#pragma once
#include <cstdint>
#include <vector>

#include "platform/Display.h"
#include "platform/PictureFit.h"

// Parts of the 16-bit picture drawn into a window's own pixels at the
// picture's fit (platform/PictureFit.h): each picture pixel becomes the
// block of window pixels that the pointer finds it under, so that a window
// of any size is drawn without a rescaling of the whole picture. Knows no
// SDL: the SDL back end hands in the window's pixels and the colour of each
// picture pixel in the window's format.
namespace plat {

class PictureScaler {
 public:
  // The window's pixel for each of the 65536 picture pixels, and how many
  // bytes a window pixel takes (1 to 4).
  void SetColours(std::vector<uint32_t> colours, int bytesPerPixel);
  bool HasColours() const { return colours_.size() == 0x10000; }
  void SetFit(const PictureFit& fit);
  const PictureFit& Fit() const { return fit_; }

  struct Target {
    uint8_t* pixels = nullptr;
    int32_t pitch = 0;  // bytes from one row to the next
    int32_t width = 0, height = 0;
  };
  // Draws the picture's pixels in `part` (cut to the picture) from
  // `picture`, fit.pictureWidth pixels a row, into the target, cut to it.
  // Answers the window pixels drawn; empty when none.
  PixelRect Draw(const uint16_t* picture, PixelRect part, const Target& to) const;

 private:
  std::vector<uint32_t> colours_;
  int bytes_ = 4;
  PictureFit fit_;
  std::vector<int32_t> columnOf_;  // the picture column of each window column of the fit, from fit.x
};

}  // namespace plat
