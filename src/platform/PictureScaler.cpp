// The picture drawn into a window's pixels a part at a time: one window row
// is made from each picture row and copied to the rest of that row's block.
#include "platform/PictureScaler.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace plat {
namespace {
// One window row of the part: columns first to end - 1 of the window, each
// the colour of the picture pixel under it.
template <typename Pixel>
void PictureScalerRow(const uint16_t* from, const int32_t* columnOf, const uint32_t* colours, int32_t count,
                      uint8_t* to) {
  Pixel* out = reinterpret_cast<Pixel*>(to);
  for (int32_t i = 0; i < count; ++i) out[i] = static_cast<Pixel>(colours[from[columnOf[i]]]);
}

// Three-byte (or one-byte) window pixels: the low bytes of the colour, as
// they lie in memory on the little-endian machines this runs on.
void PictureScalerBytes(const uint16_t* from, const int32_t* columnOf, const uint32_t* colours, int32_t count,
                        int bytes, uint8_t* to) {
  for (int32_t i = 0; i < count; ++i)
    std::memcpy(to + static_cast<size_t>(i) * bytes, &colours[from[columnOf[i]]], bytes);
}
}  // namespace

void PictureScaler::SetColours(std::vector<uint32_t> colours, int bytesPerPixel) {
  colours_ = std::move(colours);
  bytes_ = std::clamp(bytesPerPixel, 1, 4);
}

void PictureScaler::SetFit(const PictureFit& fit) {
  fit_ = fit;
  columnOf_.assign(static_cast<size_t>(std::max(fit.width, 0)), 0);
  for (int32_t p = 0; p < fit.pictureWidth; ++p) {
    const int32_t from = PictureEdgeInWindow(0, fit.width, fit.pictureWidth, p);
    const int32_t end = PictureEdgeInWindow(0, fit.width, fit.pictureWidth, p + 1);
    for (int32_t w = from; w < end && w < fit.width; ++w) columnOf_[static_cast<size_t>(w)] = p;
  }
}

PixelRect PictureScaler::Draw(const uint16_t* picture, PixelRect part, const Target& to) const {
  if (!HasColours() || !picture || !to.pixels) return {};
  part.top = std::max(part.top, 0);
  part.left = std::max(part.left, 0);
  part.bottom = std::min(part.bottom, fit_.pictureHeight);
  part.right = std::min(part.right, fit_.pictureWidth);
  if (part.bottom <= part.top || part.right <= part.left) return {};
  const int32_t left = std::max(PictureEdgeInWindow(fit_.x, fit_.width, fit_.pictureWidth, part.left), 0);
  const int32_t right = std::min(PictureEdgeInWindow(fit_.x, fit_.width, fit_.pictureWidth, part.right), to.width);
  if (right <= left) return {};
  const int32_t count = right - left;
  const int32_t* columnOf = columnOf_.data() + (left - fit_.x);
  const size_t rowBytes = static_cast<size_t>(count) * bytes_;
  PixelRect drawn{0, left, 0, right};
  for (int32_t y = part.top; y < part.bottom; ++y) {
    const int32_t top = std::max(PictureEdgeInWindow(fit_.y, fit_.height, fit_.pictureHeight, y), 0);
    const int32_t bottom = std::min(PictureEdgeInWindow(fit_.y, fit_.height, fit_.pictureHeight, y + 1), to.height);
    if (bottom <= top) continue;
    const uint16_t* from = picture + static_cast<size_t>(y) * fit_.pictureWidth;
    uint8_t* first = to.pixels + static_cast<size_t>(top) * to.pitch + static_cast<size_t>(left) * bytes_;
    if (bytes_ == 4) {
      PictureScalerRow<uint32_t>(from, columnOf, colours_.data(), count, first);
    } else if (bytes_ == 2) {
      PictureScalerRow<uint16_t>(from, columnOf, colours_.data(), count, first);
    } else {
      PictureScalerBytes(from, columnOf, colours_.data(), count, bytes_, first);
    }
    for (int32_t row = top + 1; row < bottom; ++row)
      std::memcpy(first + static_cast<size_t>(row - top) * to.pitch, first, rowBytes);
    if (drawn.bottom == 0) drawn.top = top;
    drawn.bottom = bottom;
  }
  return drawn.bottom > drawn.top ? drawn : PixelRect{};
}

}  // namespace plat
