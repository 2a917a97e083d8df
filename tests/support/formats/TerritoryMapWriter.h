#pragma once
#include <cstdint>
#include <utility>
#include <vector>

// Writes the territory file "bw_data.dat" as the territory world map reads
// it: records back to back, every field a signed 32-bit little-endian
// integer - id, neighbour count, neighbour ids, cell count, (x, y) pairs -
// closed by an id of 0. Shared by the tests and the sample data set.
namespace qvfmt {

struct TerritoryFileRecord {
  int32_t id = 0;
  std::vector<int32_t> neighbours;
  std::vector<std::pair<int32_t, int32_t>> cells;  // (x, y)
};

// Every cell of the box x0..x1, y0..y1 (inclusive), row by row.
std::vector<std::pair<int32_t, int32_t>> TerritoryBlock(int32_t x0, int32_t y0, int32_t x1, int32_t y1);

// The records, then the closing id 0 unless terminate is false.
std::vector<uint8_t> BuildTerritoryFile(const std::vector<TerritoryFileRecord>& records, bool terminate = true);

}  // namespace qvfmt
