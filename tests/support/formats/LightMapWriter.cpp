/*
 * Serialises light maps and run-coded alpha rows into little-endian bytes, each u16 run written
 * low byte first. BuildLightAlphaFile puts width and height before BuildAlphaRows' output, and
 * LightDiscRows makes rows of AlphaRun codes for either writer.
 */
#include "support/formats/LightMapWriter.h"

#include "support/formats/ArchiveWriter.h"

namespace qvfmt {

std::vector<uint8_t> BuildLightMap(const LightMap& map) {
  std::vector<uint8_t> out;
  const uint32_t height = static_cast<uint32_t>(map.rows.size());
  // Ten header words; the height is the number of rows, and words 0, 3, 4 and 5 are always zero.
  const uint32_t words[10] = {0, map.originX, map.originY, 0, 0, 0, map.cellOffset, map.width, height, map.columnCount};
  for (uint32_t w : words) PutU32(out, w);
  // Only the first column entry carries firstColumn; the rest are zero.
  for (uint32_t c = 0; c < map.columnCount; ++c) PutU32(out, c == 0 ? map.firstColumn : 0);
  uint32_t offset = 0;
  // Offsets are running totals in u16 units for the first height entries only; rows of 3 and 2
  // runs with two columns give 0, 3, 0, 0.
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
    // Here offsets are in bytes, two per run, unlike the u16 units of BuildLightMap.
    offset += static_cast<uint32_t>(row.size() * 2);
  }
  for (const auto& row : rows)
    for (uint16_t r : row) {
      out.push_back(static_cast<uint8_t>(r));
      out.push_back(static_cast<uint8_t>(r >> 8));
    }
  return out;
}

std::vector<uint8_t> BuildLightAlphaFile(uint32_t width, uint32_t height,
                                         const std::vector<std::vector<uint16_t>>& rows) {
  std::vector<uint8_t> out;
  PutU32(out, width);
  PutU32(out, height);
  const std::vector<uint8_t> body = BuildAlphaRows(rows);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<std::vector<uint16_t>> LightDiscRows(int side, int radius, uint32_t inside, uint32_t outside) {
  std::vector<std::vector<uint16_t>> rows;
  const int centre = side / 2;
  for (int y = 0; y < side; ++y) {
    std::vector<uint16_t> row;
    uint32_t level = 0xFFFF, length = 0;
    for (int x = 0; x < side; ++x) {
      const int dx = x - centre, dy = y - centre;
      // Strictly less than the radius, so a pixel exactly on the circle takes the outside level;
      // side 8 puts the centre at 4.
      const uint32_t l = dx * dx + dy * dy < radius * radius ? inside : outside;
      // A run closes at 255 because the length fills the high byte; a row of 600 outside pixels
      // gives runs of 255, 255 and 90, and the length check skips an empty first run.
      if (l != level || length == 255) {
        if (length) row.push_back(AlphaRun(length, level));
        level = l;
        length = 0;
      }
      ++length;
    }
    if (length) row.push_back(AlphaRun(length, level));
    rows.push_back(row);
  }
  return rows;
}

}  // namespace qvfmt
