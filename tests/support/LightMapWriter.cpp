/*
 * Builds test bytes for light maps and alpha row tables: 32-bit header and offset words, then each
 * row's 16-bit values written low byte first.
 */
#include "support/LightMapWriter.h"

#include "support/ArchiveWriter.h"

namespace qvfmt {

std::vector<uint8_t> BuildLightMap(const LightMap& map) {
  std::vector<uint8_t> out;
  const uint32_t height = static_cast<uint32_t>(map.rows.size());
  const uint32_t words[10] = {0, map.originX, map.originY, 0, 0, 0, map.cellOffset, map.width, height, map.columnCount};
  for (uint32_t w : words) PutU32(out, w);
  for (uint32_t c = 0; c < map.columnCount; ++c) PutU32(out, c == 0 ? map.firstColumn : 0);
  uint32_t offset = 0;
  // Only the first height slots hold offsets, and they count values: rows of 3 and 2 values give 0
  // and 3. The slots for further columns stay zero.
  for (uint32_t i = 0; i < height * map.columnCount; ++i) {
    PutU32(out, i < height ? offset : 0);
    if (i < height) offset += static_cast<uint32_t>(map.rows[i].size());
  }
  for (const auto& row : map.rows)
    for (uint16_t r : row) {
      out.push_back(static_cast<uint8_t>(r));
      out.push_back(static_cast<uint8_t>(r >> 8));
    }
  return out;
}

std::vector<uint8_t> BuildAlphaRows(const std::vector<std::vector<uint16_t>>& rows) {
  std::vector<uint8_t> out;
  uint32_t offset = 0;
  for (const auto& row : rows) {
    PutU32(out, offset);
    // Offsets here count bytes instead: the same rows of 3 and 2 values give 0 and 6.
    offset += static_cast<uint32_t>(row.size() * 2);
  }
  for (const auto& row : rows)
    for (uint16_t r : row) {
      out.push_back(static_cast<uint8_t>(r));
      out.push_back(static_cast<uint8_t>(r >> 8));
    }
  return out;
}

}  // namespace qvfmt
