/*
 * Builds EPF images in three parts: a 12-byte header (frame count, image width and height, a zero
 * word, area size), then an area holding each frame's pixels followed by its run-coded mask, then
 * a 12-byte table entry per frame. Each entry gives the frame's rectangle and the area offsets of
 * its pixels and mask. DiscFrame and DiamondFrame make one-index filled frames to feed BuildEpf.
 */
#include "support/formats/EpfWriter.h"

#include "support/formats/LittleEndian.h"

#include <cstdlib>

namespace qvfmt {
// Each row is split into maximal runs of the same visibility, and any run longer than 127 is cut
// into pieces. For example, 130 visible pixels then 3 clear ones give 0xFF, 0x83, 0x03 and the
// row's closing 0. A zero-width row yields only the 0. The pixels vector must hold width x height
// bytes.
std::vector<uint8_t> BuildEpfMask(const std::vector<uint8_t>& pixels, int width, int height) {
  std::vector<uint8_t> mask;
  for (int y = 0; y < height; ++y) {
    int x = 0;
    while (x < width) {
      const bool visible = pixels[static_cast<size_t>(y) * width + x] != 0;
      int run = 0;
      while (x < width && (pixels[static_cast<size_t>(y) * width + x] != 0) == visible) {
        ++run;
        ++x;
      }
      while (run > 0) {
        const int piece = run > 127 ? 127 : run;
        mask.push_back(static_cast<uint8_t>(piece | (visible ? 0x80 : 0)));
        run -= piece;
      }
    }
    mask.push_back(0);
  }
  return mask;
}

std::vector<uint8_t> BuildEpf(const std::vector<EpfFrame>& frames, uint16_t width, uint16_t height) {
  std::vector<uint8_t> area;
  std::vector<uint8_t> table;
  for (const EpfFrame& f : frames) {
    const uint32_t pixelStart = static_cast<uint32_t>(area.size());
    area.insert(area.end(), f.pixels.begin(), f.pixels.end());
    const uint32_t maskStart = static_cast<uint32_t>(area.size());
    // The mask is sized from the frame rectangle, so the frame's pixels must match that rectangle.
    const std::vector<uint8_t> mask = BuildEpfMask(f.pixels, f.right - f.left, f.bottom - f.top);
    area.insert(area.end(), mask.begin(), mask.end());
    PutU16(table, static_cast<uint16_t>(f.top));
    PutU16(table, static_cast<uint16_t>(f.left));
    PutU16(table, static_cast<uint16_t>(f.bottom));
    PutU16(table, static_cast<uint16_t>(f.right));
    PutU32(table, pixelStart);
    PutU32(table, maskStart);
  }
  std::vector<uint8_t> out;
  PutU16(out, static_cast<uint16_t>(frames.size()));
  PutU16(out, width);
  PutU16(out, height);
  PutU16(out, 0);
  PutU32(out, static_cast<uint32_t>(area.size()));
  out.insert(out.end(), area.begin(), area.end());
  // The table follows the area, so its file offset is 12 plus the stored area size.
  out.insert(out.end(), table.begin(), table.end());
  return out;
}

std::vector<uint8_t> BuildHotSpotTable(const std::vector<std::pair<uint16_t, uint16_t>>& spots) {
  std::vector<uint8_t> out;
  for (const auto& s : spots) {
    PutU16(out, s.first);
    PutU16(out, s.second);
  }
  return out;
}

EpfFrame DiscFrame(int width, int height, uint8_t index, int16_t top, int16_t left) {
  EpfFrame f{top, left, static_cast<int16_t>(top + height), static_cast<int16_t>(left + width), {}};
  f.pixels.assign(static_cast<size_t>(width) * height, 0);
  const double cx = (width - 1) / 2.0, cy = (height - 1) / 2.0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double dx = (x - cx) / (width / 2.0), dy = (y - cy) / (height / 2.0);
      if (dx * dx + dy * dy <= 1.0) f.pixels[static_cast<size_t>(y) * width + x] = index;
    }
  return f;
}

EpfFrame DiamondFrame(int width, int height, uint8_t index, int16_t top, int16_t left) {
  EpfFrame f{top, left, static_cast<int16_t>(top + height), static_cast<int16_t>(left + width), {}};
  f.pixels.assign(static_cast<size_t>(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (std::abs(2 * x + 1 - width) * height + std::abs(2 * y + 1 - height) * width <= width * height)
        f.pixels[static_cast<size_t>(y) * width + x] = index;
  return f;
}

}  // namespace qvfmt
