/*
 * Lays out an MPF image as bytes. First comes a header: the frame count, a 16-bit word, six zero
 * bytes and eight animation bytes, plus three byte pairs when there is a motion block. Next comes
 * one 16-byte record per frame, then an optional palette record of the same size, and last the
 * pixels of all frames joined in frame order. Multi-byte values are little-endian, and each frame
 * record points into the joined pixels by offset.
 */
#include "support/MpfWriter.h"

namespace qvfmt {
namespace {
// Low byte first: 0x1234 is written as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> BuildMpf(const MpfLayout& layout) {
  std::vector<uint8_t> out;
  // The palette record is counted as a frame, so two frames plus a palette number give a count of
  // 3.
  const size_t count = layout.frames.size() + (layout.paletteNumber ? 1 : 0);
  out.push_back(static_cast<uint8_t>(count));
  Put16(out, static_cast<uint16_t>(layout.word));
  out.insert(out.end(), 6, 0);
  out.push_back(layout.walkStart);
  out.push_back(layout.walkLength);
  // 255 in the motion start byte marks that the three-pair block follows.
  out.push_back(layout.motionBlock ? 255 : layout.motionStart);
  out.push_back(layout.motionLength);
  out.push_back(layout.idleStart);
  out.push_back(layout.idleAltLength);
  out.push_back(layout.idleLength);
  out.push_back(layout.idleRate);
  if (layout.motionBlock)
    for (size_t i = 0; i < 3; ++i) {
      // The block is always six bytes: pairs past the third are dropped and missing ones are
      // written as 0,0.
      const auto pair = i < layout.motionBlock->size() ? (*layout.motionBlock)[i] : std::pair<uint8_t, uint8_t>{0, 0};
      out.push_back(pair.first);
      out.push_back(pair.second);
    }
  std::vector<uint8_t> pixels;
  for (const MpfFrame& f : layout.frames) {
    Put16(out, static_cast<uint16_t>(f.left));
    Put16(out, static_cast<uint16_t>(f.top));
    Put16(out, static_cast<uint16_t>(f.right));
    Put16(out, static_cast<uint16_t>(f.bottom));
    Put16(out, static_cast<uint16_t>(f.originX));
    Put16(out, static_cast<uint16_t>(f.originY));
    // Each record holds its frame's offset in the joined pixels: frames of 10 and 6 pixel bytes
    // get offsets 0 and 10.
    Put32(out, static_cast<uint32_t>(pixels.size()));
    pixels.insert(pixels.end(), f.pixels.begin(), f.pixels.end());
  }
  if (layout.paletteNumber) {
    // The palette record keeps the frame record's shape: four 0xFFFF coordinates, a zero offset
    // and the palette number, 16 bytes in all.
    for (int i = 0; i < 4; ++i) Put16(out, 0xFFFF);
    Put32(out, 0);
    Put32(out, *layout.paletteNumber);
  }
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

}  // namespace qvfmt
