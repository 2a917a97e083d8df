#include "display/pcxutil.h"

#include <cstring>

#include "core/ByteOrder.h"
#include "core/memoryman.h"
#include "display/PixelTables.h"

namespace {
constexpr size_t kDataStart = 128;
constexpr size_t kPaletteBytes = 768;
constexpr uint8_t kPaletteMarker = 12;
// No picture of the program is near this; it bounds what a header can ask.
constexpr int64_t kPcxMaxPixels = 4096 * 4096;
// The longest run a count byte gives, and so the most values two bytes of
// run data can stand for.
constexpr int64_t kPcxMaxRun = 0x3F;

}  // namespace

int DecodePcx16(const uint8_t* data, size_t size, uint16_t** buffer, int32_t* width, int32_t* height,
                int32_t transparentIndex, const uint8_t* remap, PcxColorFn color) {
  if (!buffer || *buffer || !data || size < kDataStart + kPaletteBytes + 1) return -1;
  if (data[size - kPaletteBytes - 1] != kPaletteMarker || data[3] != 8) return -1;
  const int32_t w = LoadLE16(data + 8) - LoadLE16(data + 4) + 1;
  const int32_t h = LoadLE16(data + 10) - LoadLE16(data + 6) + 1;
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kPcxMaxPixels) return -1;
  const size_t end = size - kPaletteBytes - 1;  // the run data stops at the marker
  const int64_t total = static_cast<int64_t>(w) * h;
  // A header asking for more pixels than its run data could stand for even
  // in the longest runs is damage; it is refused before allocating for it.
  const auto runBytes = static_cast<int64_t>(end - kDataStart);
  if (total > runBytes / 2 * kPcxMaxRun + runBytes % 2) return -1;
  if (!color) color = DisplayMakePixel();
  const uint8_t* palette = data + size - kPaletteBytes;

  // Decoded pixels are written in order; only what the run data leaves
  // unwritten at the end is cleared afterwards.
  uint16_t* out = static_cast<uint16_t*>(MemoryMan::Alloc(static_cast<size_t>(total) * 2));
  const int32_t line = w + (w & 1);
  int64_t written = 0;
  int32_t column = 0;
  size_t pos = kDataStart;
  while (written < total && pos < end) {
    uint8_t value = data[pos++];
    int32_t run = 1;
    if ((value & 0xC0) == 0xC0) {
      run = value & 0x3F;
      if (pos >= end) break;
      value = data[pos++];
    }
    for (; run > 0 && written < total; --run) {
      if (column < w) {
        const uint8_t index = remap ? remap[value * 4] : value;
        uint16_t pixel = 0;
        if (index != transparentIndex) {
          const uint8_t* c = palette + index * 3;
          pixel = color(c[0] & 0xF8, c[1] & 0xF8, c[2] & 0xF8);
          if (transparentIndex >= 0 && pixel == 0) pixel = 1;
        }
        out[written++] = pixel;
      }
      if (++column == line) column = 0;
    }
  }
  std::memset(out + written, 0, static_cast<size_t>(total - written) * 2);
  *buffer = out;
  *width = w;
  *height = h;
  return 0;
}

bool FuzzPcx(const uint8_t* data, size_t size) {
  uint16_t* pixels = nullptr;
  int32_t w = 0, h = 0;
  static uint8_t remap[1024];
  for (int i = 0; i < 256; ++i) remap[i * 4] = static_cast<uint8_t>(255 - i);
  if (DecodePcx16(data, size, &pixels, &w, &h, 0, nullptr, nullptr) == 0) MemoryMan::Free(pixels);
  pixels = nullptr;
  if (DecodePcx16(data, size, &pixels, &w, &h, -1, remap, nullptr) == 0) MemoryMan::Free(pixels);
  return true;
}
