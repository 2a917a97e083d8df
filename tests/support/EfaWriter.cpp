/*
 * Builds the bytes of an EFA file from a layout, every number little-endian: a 64-byte header
 * holding the frame count, interval, blend kind and flags, then one fixed-size record per frame,
 * then each frame's zlib-compressed data back to back. A record's offset field counts from the
 * start of that data block, not from the start of the file.
 */
#include "support/EfaWriter.h"

#include <zlib.h>

#include <cstring>

namespace qvfmt {
namespace {
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

std::vector<uint8_t> BuildEfa(const EfaLayout& layout) {
  std::vector<uint8_t> out;
  Put32(out, 0);
  Put32(out, static_cast<uint32_t>(layout.frames.size()));
  Put32(out, layout.interval);
  Put32(out, layout.blendKind);
  Put32(out, layout.flags);
  // The header is zero-padded to 64 bytes, and its first word stays 0.
  out.resize(64, 0);
  std::vector<uint8_t> data;
  for (const EfaFrame& f : layout.frames) {
    std::vector<uint8_t> raw;
    for (uint16_t p : f.pixels) Put16(raw, p);
    // Pixels are cut or zero-padded to width*height 16-bit values, so the mask always starts at
    // width*height*2; a 3x2 frame puts it at byte 12.
    raw.resize(static_cast<size_t>(f.width) * f.height * 2, 0);
    const uint32_t maskOffset = static_cast<uint32_t>(raw.size());
    raw.insert(raw.end(), f.mask.begin(), f.mask.end());
    // An empty frame still gets one zero byte to compress.
    if (raw.empty()) raw.push_back(0);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    // The return code of compress is not checked; packedSize takes the length it wrote.
    compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
    packed.resize(packedSize);

    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(data.size()));
    Put32(out, static_cast<uint32_t>(packed.size()));
    Put32(out, static_cast<uint32_t>(raw.size()));
    Put32(out, f.pixelFormat);
    Put32(out, 0);                              // pixel offset
    Put32(out, static_cast<uint32_t>(f.width) * 2);  // pitch
    Put32(out, f.maskKind);
    Put32(out, maskOffset);
    Put32(out, f.maskPitch);
    Put16(out, f.hotX);
    Put16(out, f.hotY);
    // The same rectangle (left, top, left+width, top+height) is written twice, and the 16-bit sums
    // wrap.
    for (int rect = 0; rect < 2; ++rect) {
      Put16(out, f.left);
      Put16(out, f.top);
      Put16(out, static_cast<uint16_t>(f.left + f.width));
      Put16(out, static_cast<uint16_t>(f.top + f.height));
    }
    Put32(out, 0);
    data.insert(data.end(), packed.begin(), packed.end());
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

}  // namespace qvfmt
