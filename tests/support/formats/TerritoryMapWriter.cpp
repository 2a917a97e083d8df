// The territory file writer (see TerritoryMapWriter.h).
#include "support/formats/TerritoryMapWriter.h"

#include "support/formats/LittleEndian.h"

namespace qvfmt {

// The cells are listed row by row. For example, TerritoryBlock(8, 0, 10, 2) yields (8, 0), (9, 0),
// (10, 0), (8, 1) and so on, nine cells. x0 > x1 or y0 > y1 yields none.
std::vector<std::pair<int32_t, int32_t>> TerritoryBlock(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t y = y0; y <= y1; ++y)
    for (int32_t x = x0; x <= x1; ++x) cells.emplace_back(x, y);
  return cells;
}

std::vector<uint8_t> BuildTerritoryFile(const std::vector<TerritoryFileRecord>& records, bool terminate) {
  std::vector<uint8_t> out;
  // The cast keeps the bit pattern, so -1 is written as FF FF FF FF.
  const auto put = [&out](int32_t v) { PutU32(out, static_cast<uint32_t>(v)); };
  for (const TerritoryFileRecord& r : records) {
    put(r.id);
    put(static_cast<int32_t>(r.neighbours.size()));
    for (int32_t n : r.neighbours) put(n);
    put(static_cast<int32_t>(r.cells.size()));
    for (const auto& [x, y] : r.cells) {
      put(x);
      put(y);
    }
  }
  // Because 0 closes the file, a record whose id is 0 would read as the end.
  if (terminate) put(0);
  return out;
}

}  // namespace qvfmt
