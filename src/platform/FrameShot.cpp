// The shown frame as a BMP file.
#include "platform/FrameShot.h"

#include "platform/BackendParts.h"
#include "platform/File.h"

namespace plat {
namespace {

// Appends the low 16 bits of v as two bytes, low byte first, which is the byte order of every
// number in a BMP; PutU32 writes the low half and then the high half.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// 14 + 40 + 12 = 66 bytes come before the first pixel, so 66 is also the pixel offset written into
// the file header.
constexpr uint32_t kShotHeaderBytes = 14 + 40 + 12;  // file header, info header, three masks
constexpr uint32_t kBitFields = 3;

}  // namespace

// Returns empty when the display is closed, has a non-positive size, or has a front buffer whose
// length is not width × height; that last check keeps the row indexing below inside the buffer.
std::vector<uint8_t> ShownFrameBmp() {
  const DisplayState& d = DisplayShared();
  std::vector<uint8_t> out;
  if (!d.open || d.width <= 0 || d.height <= 0 ||
      d.front.size() != static_cast<size_t>(d.width) * static_cast<size_t>(d.height))
    return out;
  // Each row is padded to a multiple of 4 bytes. For example, width 3 gives 6 bytes, and (6 + 3) &
  // ~3 = 8, so two zero bytes follow each row.
  const uint32_t rowBytes = (static_cast<uint32_t>(d.width) * 2 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(d.height);
  out.reserve(kShotHeaderBytes + imageBytes);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, kShotHeaderBytes + imageBytes);
  PutU32(out, 0);
  PutU32(out, kShotHeaderBytes);
  PutU32(out, 40);
  PutU32(out, static_cast<uint32_t>(d.width));
  PutU32(out, static_cast<uint32_t>(d.height));  // positive: bottom row first
  PutU16(out, 1);
  PutU16(out, 16);
  // Compression 3 (bit fields) tells readers that the three masks after the info header say where
  // each colour lies in a 16-bit pixel.
  PutU32(out, kBitFields);
  PutU32(out, imageBytes);
  PutU32(out, 2835);  // 72 dots per inch
  PutU32(out, 2835);
  PutU32(out, 0);
  PutU32(out, 0);
  // RGB555 gets 5-bit masks with the top bit unused; any other format gets RGB565 masks, with 6
  // bits of green.
  const bool rgb555 = d.format == PixelFormat::Rgb555;
  PutU32(out, rgb555 ? 0x7C00 : 0xF800);
  PutU32(out, rgb555 ? 0x03E0 : 0x07E0);
  PutU32(out, 0x001F);
  for (int y = d.height - 1; y >= 0; --y) {
    const uint16_t* row = &d.front[static_cast<size_t>(y) * static_cast<size_t>(d.width)];
    for (int x = 0; x < d.width; ++x) PutU16(out, row[x]);
    for (uint32_t pad = static_cast<uint32_t>(d.width) * 2; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

// An empty picture means there is no display, so no file is touched.
bool WriteShownFrameBmp(const std::string& hostPath) {
  const std::vector<uint8_t> bytes = ShownFrameBmp();
  return !bytes.empty() && AtomicWriteFile(hostPath, bytes.data(), bytes.size());
}

}  // namespace plat
