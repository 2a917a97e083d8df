/*
 * Serializes an EfaLayout as a 64-byte header, then one 64-byte table entry per frame, then each
 * frame's zlib-compressed block (pixels, then mask) appended in frame order. Each entry is written
 * in the same pass as its block, so the entry's data offset is simply the data area's size so far.
 */
#include "support/formats/EfaWriter.h"

#include "support/formats/LittleEndian.h"

#include <zlib.h>

#include <cstring>

namespace qvfmt {
std::vector<uint8_t> BuildEfa(const EfaLayout& layout) {
  std::vector<uint8_t> out;
  PutU32(out, 0);
  PutU32(out, static_cast<uint32_t>(layout.frames.size()));
  PutU32(out, layout.interval);
  PutU32(out, layout.blendKind);
  PutU32(out, layout.flags);
  // Zero-pads the five header words to 64 bytes, which is where EfaEntryOffset expects entry 0 to
  // start.
  out.resize(64, 0);
  std::vector<uint8_t> data;
  for (const EfaFrame& f : layout.frames) {
    std::vector<uint8_t> raw;
    for (uint16_t p : f.pixels) PutU16(raw, p);
    // Pads the pixel bytes with zeros, or cuts them, to exactly width x height x 2; a 3 x 2 frame
    // therefore puts its mask at byte 12 whatever its pixel vector held.
    raw.resize(static_cast<size_t>(f.width) * f.height * 2, 0);
    const uint32_t maskOffset = static_cast<uint32_t>(raw.size());
    raw.insert(raw.end(), f.mask.begin(), f.mask.end());
    // An empty frame still gets one zero byte to compress.
    if (raw.empty()) raw.push_back(0);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);

    PutU32(out, 0);
    // This offset counts from the start of the data area, not from the start of the file.
    PutU32(out, static_cast<uint32_t>(data.size()));
    PutU32(out, static_cast<uint32_t>(packed.size()));
    PutU32(out, static_cast<uint32_t>(raw.size()));
    PutU32(out, f.pixelFormat);
    PutU32(out, 0);                              // pixel offset
    PutU32(out, static_cast<uint32_t>(f.width) * 2);  // pitch
    PutU32(out, f.maskKind);
    PutU32(out, maskOffset);
    PutU32(out, f.maskPitch);
    PutU16(out, f.hotX);
    PutU16(out, f.hotY);
    for (int rect = 0; rect < 2; ++rect) {
      PutU16(out, f.left);
      PutU16(out, f.top);
      PutU16(out, static_cast<uint16_t>(f.left + f.width));
      PutU16(out, static_cast<uint16_t>(f.top + f.height));
    }
    PutU32(out, 0);
    data.insert(data.end(), packed.begin(), packed.end());
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace qvfmt
