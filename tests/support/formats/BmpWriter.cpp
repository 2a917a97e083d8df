// The 16-bit BMP writer.
#include "support/formats/BmpWriter.h"

#include "support/formats/LittleEndian.h"

namespace qvfmt {

namespace {
constexpr uint32_t kBmpFileHeaderBytes = 14;
constexpr uint32_t kBmpInfoHeaderBytes = 40;
constexpr uint32_t kBmpMaskBytes = 12;
constexpr uint32_t kBmpBitfields = 3;
constexpr int kBmpLargestSide = 1 << 14;
}  // namespace

std::vector<uint8_t> BuildBmp16(int width, int height, const std::vector<uint16_t>& pixels, Bmp16Format format) {
  // Sides up to 16384 keep rowBytes * height and the file size within 32 bits. A pixel count other
  // than width x height gives an empty vector.
  if (width <= 0 || height <= 0 || width > kBmpLargestSide || height > kBmpLargestSide ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    return {};
  // Rows round up to four bytes: width 3 gives 6 bytes, padded to 8.
  const uint32_t rowBytes = (static_cast<uint32_t>(width) * 2 + 3) & ~3u;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height);
  // Pixels start after the 14-byte file header, the 40-byte info header and three 4-byte masks, at
  // byte 66.
  const uint32_t offset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + kBmpMaskBytes;
  std::vector<uint8_t> out;
  out.reserve(offset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, offset + imageBytes);
  PutU32(out, 0);
  PutU32(out, offset);
  PutU32(out, kBmpInfoHeaderBytes);
  PutU32(out, static_cast<uint32_t>(width));
  PutU32(out, static_cast<uint32_t>(height));
  PutU16(out, 1);   // planes
  PutU16(out, 16);  // bits per pixel
  // Compression 3 means the three masks written below define the channels.
  PutU32(out, kBmpBitfields);
  PutU32(out, imageBytes);
  PutU32(out, 2835);  // 72 dpi
  PutU32(out, 2835);
  PutU32(out, 0);
  PutU32(out, 0);
  const bool is565 = format == Bmp16Format::Rgb565;
  // The 565 masks are 5-6-5 bits. The 555 masks leave the top bit unused. Blue is the low five
  // bits in both.
  PutU32(out, is565 ? 0xF800 : 0x7C00);
  PutU32(out, is565 ? 0x07E0 : 0x03E0);
  PutU32(out, 0x001F);
  // A positive height means bottom-up, so the last picture row is written first.
  for (int y = height - 1; y >= 0; --y) {
    const uint16_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) PutU16(out, row[x]);
    for (uint32_t pad = static_cast<uint32_t>(width) * 2; pad < rowBytes; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace qvfmt
