/*
 * Serialises an MpfLayout into one sprite buffer: a header of counts and animation bytes, an
 * optional three-pair motion block, one 16-byte entry per frame, an optional palette entry, then
 * all frames' pixels joined in frame order.
 */
#include "support/formats/MpfWriter.h"

#include "support/formats/LittleEndian.h"

namespace qvfmt {
std::vector<uint8_t> BuildMpf(const MpfLayout& layout) {
  std::vector<uint8_t> out;
  // The palette entry counts as a frame, so two frames plus a palette number give 3.
  const size_t count = layout.frames.size() + (layout.paletteNumber ? 1 : 0);
  out.push_back(static_cast<uint8_t>(count));
  PutU16(out, static_cast<uint16_t>(layout.word));
  out.insert(out.end(), 6, 0);
  out.push_back(layout.walkStart);
  out.push_back(layout.walkLength);
  out.push_back(layout.motionBlock ? 255 : layout.motionStart);
  out.push_back(layout.motionLength);
  out.push_back(layout.idleStart);
  out.push_back(layout.idleAltLength);
  out.push_back(layout.idleLength);
  out.push_back(layout.idleRate);
  if (layout.motionBlock)
    for (size_t i = 0; i < 3; ++i) {
      // Exactly three pairs are written; missing ones become zeros and any past the third are
      // dropped.
      const auto pair = i < layout.motionBlock->size() ? (*layout.motionBlock)[i] : std::pair<uint8_t, uint8_t>{0, 0};
      out.push_back(pair.first);
      out.push_back(pair.second);
    }
  std::vector<uint8_t> pixels;
  for (const MpfFrame& f : layout.frames) {
    PutU16(out, static_cast<uint16_t>(f.left));
    PutU16(out, static_cast<uint16_t>(f.top));
    PutU16(out, static_cast<uint16_t>(f.right));
    PutU16(out, static_cast<uint16_t>(f.bottom));
    PutU16(out, static_cast<uint16_t>(f.originX));
    PutU16(out, static_cast<uint16_t>(f.originY));
    // Offsets point into the pixel area that follows all entries, so frames of 6 and 4 pixel bytes
    // get offsets 0 and 6.
    PutU32(out, static_cast<uint32_t>(pixels.size()));
    pixels.insert(pixels.end(), f.pixels.begin(), f.pixels.end());
  }
  if (layout.paletteNumber) {
    for (int i = 0; i < 4; ++i) PutU16(out, 0xFFFF);
    PutU32(out, 0);
    PutU32(out, *layout.paletteNumber);
  }
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

}  // namespace qvfmt
