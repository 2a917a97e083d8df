#pragma once
#include <cstdint>
#include <vector>

// Writes 16-bit pictures as uncompressed BMP files with their colour masks
// (BI_BITFIELDS), bottom row first and rows padded to four bytes, so that a
// frame of the display can be looked at in any image viewer.
namespace qvfmt {

enum class Bmp16Format { Rgb565, Rgb555 };

// pixels: width x height values, top row first. Empty for a bad size or a
// pixel count that does not match.
std::vector<uint8_t> BuildBmp16(int width, int height, const std::vector<uint16_t>& pixels, Bmp16Format format);

}  // namespace qvfmt
