#include "display/PixelTables.h"

#include <algorithm>
#include <cmath>

uint16_t MakePixel565(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint16_t>(((red << 8) & 0xF800) | ((green << 3) & 0x07E0) | (blue >> 3));
}

uint16_t MakePixel555(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint16_t>(((red << 7) & 0x7C00) | ((green << 2) & 0x03E0) | (blue >> 3));
}

void HalvePixel(uint16_t pixel, uint16_t* half, uint16_t* lowBits, bool is565) {
  *half = static_cast<uint16_t>((pixel & (is565 ? 0xF7DE : 0x7BDE)) >> 1);
  *lowBits = static_cast<uint16_t>(pixel & (is565 ? 0x0821 : 0x0421));
}

void FillHalfTables(bool is565, uint16_t* half, uint16_t* lowBits) {
  for (uint32_t i = 0; i < 65536; ++i) {
    // RGB555 ignores bit 15, which makes the upper half a copy of the lower.
    HalvePixel(static_cast<uint16_t>(is565 ? i : (i & 0x7FFF)), &half[i], &lowBits[i], is565);
  }
}

bool PixelTables::Build(int32_t format) {
  Free();
  if (format != kPixelFormat565 && format != kPixelFormat555) return false;
  const bool is565 = format == kPixelFormat565;
  makePixel_ = is565 ? &MakePixel565 : &MakePixel555;
  half_.assign(65536, 0);
  low_.assign(65536, 0);
  FillHalfTables(is565, half_.data(), low_.data());

  mix5_.assign(kMixSize * kMixSize, 0);
  mix6_.assign(kMixSize * kMixSize, 0);
  const long limit6 = is565 ? 63 : 31;
  for (int r = 0; r < kMixSize; ++r) {
    for (int c = 0; c < kMixSize; ++c) {
      // Default rounding mode: an exact half goes to the even neighbour.
      const long v = std::lrint(static_cast<double>(c * r) * 0.1 + 0.5);
      const long twice = 2L * r;
      mix5_[r * kMixSize + c] = static_cast<uint8_t>(std::min({v, twice, 31L}));
      mix6_[r * kMixSize + c] = static_cast<uint8_t>(std::min({v, twice, limit6}));
    }
  }
  format_ = format;
  return true;
}

void PixelTables::Free() {
  format_ = kPixelFormatNone;
  makePixel_ = nullptr;
  half_ = {};
  low_ = {};
  mix5_ = {};
  mix6_ = {};
}
