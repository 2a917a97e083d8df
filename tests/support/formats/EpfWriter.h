#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// Writes EPF frame files and their hot-spot tables as ImageLib reads them
// (display/epfutil.h has the layout). Shared by the tests and the tools.
namespace qvfmt {

struct EpfFrame {
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  std::vector<uint8_t> pixels;  // (bottom - top) rows of (right - left) indices
};

// The run-coded mask of 8-bit pixels: per row, runs of up to 127 (bit 7 for
// visible, index not 0) and a 0.
std::vector<uint8_t> BuildEpfMask(const std::vector<uint8_t>& pixels, int width, int height);

// Frame pixels then their masks, in frame order; width and height are the
// header's image size.
std::vector<uint8_t> BuildEpf(const std::vector<EpfFrame>& frames, uint16_t width, uint16_t height);

// The ".tbl" companion of effect EPFs: {u16 x, u16 y} per frame.
std::vector<uint8_t> BuildHotSpotTable(const std::vector<std::pair<uint16_t, uint16_t>>& spots);

// A frame of a simple shape: a filled disc (or a diamond) of one index.
EpfFrame DiscFrame(int width, int height, uint8_t index, int16_t top = 0, int16_t left = 0);
EpfFrame DiamondFrame(int width, int height, uint8_t index, int16_t top = 0, int16_t left = 0);

}  // namespace qvfmt
