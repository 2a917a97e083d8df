// The contact sheet: BMP screenshots read back, tiled and written as PNG.
#include "support/formats/ContactSheetWriter.h"

#include <zlib.h>

#include <algorithm>

#include "support/formats/CaptionWriter.h"

namespace qvfmt {

namespace {

// Sides above 16384 are refused both for pictures read in and for the sheet, which keeps sizes
// computed in int small.
constexpr int kSheetLargestSide = 1 << 14;
constexpr int kSheetGap = 8;
// The caption strip under each tile; its text starts 2 rows down.
constexpr int kSheetCaptionHeight = 16;
constexpr uint8_t kSheetGround[3] = {40, 40, 48};

// A bounded little-endian reader with a sticky failure.
class BmpCursor {
 public:
  explicit BmpCursor(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  // Seeking past the end sets the failure instead of moving. Seeking to exactly the end is
  // allowed.
  void Seek(size_t at) {
    if (at > bytes_.size()) failed_ = true;
    else at_ = at;
  }
  uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
  uint16_t U16() { return static_cast<uint16_t>(Take(2)); }
  bool Failed() const { return failed_; }

 private:
  // Once failed, every read returns 0, so a parser can read a run of fields and check Failed once.
  // Comparing size minus position cannot underflow, because the position never passes the size.
  uint64_t Take(size_t n) {
    if (failed_ || bytes_.size() - at_ < n) {
      failed_ = true;
      return 0;
    }
    uint64_t v = 0;
    // Little-endian: bytes 34 12 give 0x1234.
    for (size_t i = 0; i < n; ++i) v |= static_cast<uint64_t>(bytes_[at_ + i]) << (8 * i);
    at_ += n;
    return v;
  }
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
  bool failed_ = false;
};

// The 8-bit value of a masked field.
uint8_t MaskedChannel(uint32_t pixel, uint32_t mask) {
  // A zero mask returns before the bit search, which would otherwise never end. Otherwise the
  // field is shifted down to its lowest bit and scaled to 0..255. Example: mask 0x07E0 shifts 5
  // with top 63, so a field of 63 gives 255 and 32 gives 129.
  if (mask == 0) return 0;
  int shift = 0;
  while (!((mask >> shift) & 1u)) ++shift;
  const uint32_t top = mask >> shift;
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255u / top);
}

// PNG stores integers big-endian.
void PutBigU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

void PngChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  PutBigU32(out, static_cast<uint32_t>(data.size()));
  // The CRC covers the type and data but not the length, so it starts after the length field.
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBigU32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool ReadBmpPicture(const std::vector<uint8_t>& bytes, RgbPicture* out, std::string* error) {
  auto fail = [error](const char* why) {
    if (error) *error = why;
    return false;
  };
  BmpCursor c(bytes);
  if (bytes.size() < 2 || bytes[0] != 'B' || bytes[1] != 'M') return fail("not a BMP file");
  // The pixel data offset sits at byte 10; the info header fields follow from 14.
  c.Seek(10);
  const uint32_t offset = c.U32();
  const uint32_t headerSize = c.U32();
  const int32_t width = static_cast<int32_t>(c.U32());
  const int32_t rawHeight = static_cast<int32_t>(c.U32());
  c.U16();  // planes
  const uint16_t bits = c.U16();
  const uint32_t compression = c.U32();
  // A failed cursor means the file ended inside these fields.
  if (c.Failed() || headerSize < 40) return fail("truncated BMP header");
  const bool topDown = rawHeight < 0;
  // The height is widened to 64 bits before negation, so the smallest int32 does not overflow.
  const int64_t height = topDown ? -static_cast<int64_t>(rawHeight) : rawHeight;
  if (width <= 0 || height <= 0 || width > kSheetLargestSide || height > kSheetLargestSide)
    return fail("BMP size out of range");
  // Without masks, 16-bit pixels are read as 5-5-5 and 24- or 32-bit pixels as 8-bit channels.
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bits == 24 || bits == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
  }
  if (compression == 3) {
    // The masks are read at byte 54, right after the file header and a 40-byte info header.
    c.Seek(14 + 40);
    for (uint32_t& m : masks) m = c.U32();
    if (c.Failed()) return fail("truncated BMP colour masks");
  } else if (compression != 0) {
    return fail("compressed BMP");
  }
  if (bits != 16 && bits != 24 && bits != 32) return fail("BMP depth other than 16, 24 or 32 bits");
  // Rows round up to four bytes, computed in 64 bits: a 3-pixel 24-bit row is 9 bytes, padded to
  // 12.
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * (bits / 8) + 3) & ~uint64_t{3};
  // The offset is checked first so that size minus offset cannot underflow; then all rows must
  // fit.
  if (offset > bytes.size() || rowBytes * static_cast<uint64_t>(height) > bytes.size() - offset)
    return fail("BMP pixel rows run past the file");
  RgbPicture p;
  p.width = width;
  p.height = static_cast<int>(height);
  p.rgb.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  for (int64_t y = 0; y < height; ++y) {
    // For a bottom-up file, picture row y comes from file row height-1-y.
    const uint8_t* row = bytes.data() + offset + rowBytes * static_cast<uint64_t>(topDown ? y : height - 1 - y);
    for (int32_t x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      // Each pixel is 2, 3 or 4 little-endian bytes.
      for (int k = 0; k < bits / 8; ++k) pixel |= static_cast<uint32_t>(row[x * (bits / 8) + k]) << (8 * k);
      uint8_t* to = &p.rgb[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
      for (int k = 0; k < 3; ++k) to[k] = MaskedChannel(pixel, masks[k]);
    }
  }
  *out = std::move(p);
  return true;
}

RgbPicture BuildContactSheet(const std::vector<ContactShot>& shots, int columns, int shrink) {
  RgbPicture sheet;
  // An empty list, or a columns or shrink value of zero or less, gives an empty picture.
  if (shots.empty() || columns <= 0 || shrink <= 0) return sheet;
  // Each cell is the largest shrunk size among the shots, at least 1x1, so pictures of different
  // sizes share one grid.
  int cellW = 1, cellH = 1;
  for (const ContactShot& s : shots) {
    cellW = std::max(cellW, s.picture.width / shrink);
    cellH = std::max(cellH, s.picture.height / shrink);
  }
  // Example: 3 shots of 640x480, 2 columns and shrink 2 give cells of 320x240, 2 rows and 2 used
  // columns. The sheet is 8 + 2*328 = 664 wide and 8 + 2*(240+16+8) = 536 high. With 5 columns,
  // only 3 would be used.
  const int used = std::min<int>(columns, static_cast<int>(shots.size()));
  const int rows = (static_cast<int>(shots.size()) + columns - 1) / columns;
  sheet.width = kSheetGap + used * (cellW + kSheetGap);
  sheet.height = kSheetGap + rows * (cellH + kSheetCaptionHeight + kSheetGap);
  // A sheet over the side limit gives an empty picture.
  if (sheet.width > kSheetLargestSide || sheet.height > kSheetLargestSide) return RgbPicture{};
  sheet.rgb.resize(static_cast<size_t>(sheet.width) * static_cast<size_t>(sheet.height) * 3);
  for (size_t i = 0; i < sheet.rgb.size(); i += 3) std::copy(kSheetGround, kSheetGround + 3, sheet.rgb.begin() + i);
  // Writes one RGB triple and skips any position outside the sheet.
  auto put = [&sheet](int y, int x, const uint8_t* rgb) {
    if (y < 0 || x < 0 || y >= sheet.height || x >= sheet.width) return;
    std::copy(rgb, rgb + 3, sheet.rgb.begin() + (static_cast<ptrdiff_t>(y) * sheet.width + x) * 3);
  };
  for (size_t i = 0; i < shots.size(); ++i) {
    const RgbPicture& p = shots[i].picture;
    // Shot i goes to grid row i / columns and grid column i % columns.
    const int top = kSheetGap + static_cast<int>(i) / columns * (cellH + kSheetCaptionHeight + kSheetGap);
    const int left = kSheetGap + static_cast<int>(i) % columns * (cellW + kSheetGap);
    // Each pixel of the tile is the mean of the shrink x shrink block.
    for (int y = 0; y < p.height / shrink; ++y)
      for (int x = 0; x < p.width / shrink; ++x) {
        unsigned sum[3] = {};
        for (int dy = 0; dy < shrink; ++dy)
          for (int dx = 0; dx < shrink; ++dx)
            for (int k = 0; k < 3; ++k)
              sum[k] += p.rgb[(static_cast<size_t>(y * shrink + dy) * static_cast<size_t>(p.width) +
                               static_cast<size_t>(x * shrink + dx)) * 3 + static_cast<size_t>(k)];
        // The sum is divided by the block's pixel count and truncated. Pixels left over past whole
        // blocks at the right and bottom are dropped.
        const unsigned n = static_cast<unsigned>(shrink * shrink);
        const uint8_t mean[3] = {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                                 static_cast<uint8_t>(sum[2] / n)};
        put(top + y, left + x, mean);
      }
    // The caption in white on the ground below the tile.
    EpfFrame caption = BlankFrame(cellW, kSheetCaptionHeight);
    // The caption is drawn into a scratch frame only to find its ink pixels, and each non-zero
    // index becomes white. Text wider than the cell is clipped. While a text log is installed,
    // this caption is logged too.
    DrawText(caption, 2, 0, shots[i].caption, ink::kHighlight);
    static const uint8_t kWhite[3] = {240, 240, 240};
    for (int y = 0; y < kSheetCaptionHeight; ++y)
      for (int x = 0; x < cellW; ++x)
        if (caption.pixels[static_cast<size_t>(y) * static_cast<size_t>(cellW) + static_cast<size_t>(x)] != 0)
          put(top + cellH + y, left + x, kWhite);
  }
  return sheet;
}

std::vector<uint8_t> BuildPng(const RgbPicture& picture) {
  // A side outside 1 to 16384, or a byte count other than width x height x 3, gives an empty
  // vector.
  if (picture.width <= 0 || picture.height <= 0 || picture.width > kSheetLargestSide ||
      picture.height > kSheetLargestSide ||
      picture.rgb.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3)
    return {};
  // Each row: filter byte 0, then the row's triples.
  const size_t rowBytes = static_cast<size_t>(picture.width) * 3;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    raw.push_back(0);
    const auto row = picture.rgb.begin() + static_cast<ptrdiff_t>(rowBytes) * y;
    raw.insert(raw.end(), row, row + static_cast<ptrdiff_t>(rowBytes));
  }
  // compressBound makes room for the worst case; the buffer is then cut to the size zlib wrote. A
  // failed compression gives an empty vector.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return {};
  packed.resize(packedSize);
  // The fixed PNG signature.
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutBigU32(header, static_cast<uint32_t>(picture.width));
  PutBigU32(header, static_cast<uint32_t>(picture.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, truecolour, deflate, no filter method, no interlace
  // IHDR, one IDAT holding the whole zlib stream, and an empty IEND.
  PngChunk(out, "IHDR", header);
  PngChunk(out, "IDAT", packed);
  PngChunk(out, "IEND", {});
  return out;
}

}  // namespace qvfmt
