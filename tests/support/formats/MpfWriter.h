#pragma once
#include <cstdint>
#include <optional>
#include <vector>

// Writes monster sprite files as MpfImage reads them (display/MpfImage.h
// has the layout). Shared by the tests and the tools.
namespace qvfmt {

struct MpfFrame {
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t originX = 0, originY = 0;
  std::vector<uint8_t> pixels;  // (bottom - top) rows of (right - left)
};

struct MpfLayout {
  int16_t word = 0;
  uint8_t walkStart = 0, walkLength = 0;
  uint8_t motionStart = 0, motionLength = 0;
  uint8_t idleStart = 0, idleAltLength = 0, idleLength = 0, idleRate = 0;
  // Written as the motion block (and byte 11 set to 255) when present.
  std::optional<std::vector<std::pair<uint8_t, uint8_t>>> motionBlock;
  std::vector<MpfFrame> frames;
  // A closing entry of four 0xFFFF words naming the palette.
  std::optional<uint32_t> paletteNumber;
};

std::vector<uint8_t> BuildMpf(const MpfLayout& layout);

}  // namespace qvfmt
