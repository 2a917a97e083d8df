#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Writes effect frame files as DecodeEfaFrame reads them (display/EFAImage.h
// has the layout): each frame's pixels (pitch = width x 2) then its mask,
// compressed with zlib. Shared by the tests and the tools.
namespace qvfmt {

struct EfaFrame {
  uint16_t left = 0, top = 0, width = 0, height = 0;  // rectangle B
  std::vector<uint16_t> pixels;  // height rows of width RGB565 pixels
  uint32_t pixelFormat = 1;
  uint32_t maskKind = 6;
  std::vector<uint8_t> mask;  // placed after the pixels
  uint32_t maskPitch = 0;
  uint16_t hotX = 0, hotY = 0;
};

struct EfaLayout {
  uint32_t interval = 100;
  uint32_t blendKind = 1;
  uint32_t flags = 0;
  std::vector<EfaFrame> frames;
};

std::vector<uint8_t> BuildEfa(const EfaLayout& layout);

// Offsets of a frame's table entry and of the compressed data area, for
// tests that damage files.
inline size_t EfaEntryOffset(size_t frame) { return 64 + 64 * frame; }

}  // namespace qvfmt
