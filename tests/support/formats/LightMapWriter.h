#pragma once
#include <cstdint>
#include <vector>

// Writers of the display's data formats: light maps ("%06d.hea") and
// run-coded alpha rows. Shared by the tests and the tools.
namespace qvfmt {

// One run code: length 1..255 in the high byte, level 0..63 below.
inline uint16_t AlphaRun(uint32_t length, uint32_t level) { return static_cast<uint16_t>((length << 8) | (level & 63)); }

struct LightMap {
  uint32_t originX = 0, originY = 0, cellOffset = 0;
  uint32_t width = 0;
  uint32_t firstColumn = 0;          // the pixel x where rows start
  uint32_t columnCount = 1;          // C: sizes both tables
  std::vector<std::vector<uint16_t>> rows;  // runs of each row
};

// Header, column table, row table (C entries per row, the first height of
// them the rows' offsets in u16 units) and the runs; little-endian.
std::vector<uint8_t> BuildLightMap(const LightMap& map);

// height u32 byte offsets from the end of the table, then each row's runs.
std::vector<uint8_t> BuildAlphaRows(const std::vector<std::vector<uint16_t>>& rows);

// A light alpha file ("healpha.bin"): u32 width and height, then the rows
// as BuildAlphaRows writes them.
std::vector<uint8_t> BuildLightAlphaFile(uint32_t width, uint32_t height,
                                         const std::vector<std::vector<uint16_t>>& rows);
// A lit disc: level `inside` within the radius, `outside` beyond, on a
// square of that side.
std::vector<std::vector<uint16_t>> LightDiscRows(int side, int radius, uint32_t inside, uint32_t outside);

}  // namespace qvfmt
