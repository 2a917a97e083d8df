// The linked grid of animated tiles.
#include "world/TileArray.h"

#include <algorithm>

#include "world/TileCellIndex.h"

// Empties the grid and ends any walk in progress.
void TileArray::Free() {
  cells_ = {};
  rows_ = columns_ = 0;
  walkActive_ = false;
}

// Negative sizes become 0. The product is taken in 64 bits so that large sizes cannot overflow; an
// empty product leaves no cells.
void TileArray::Init(int32_t rows, int32_t columns) {
  Free();
  rows_ = std::max(rows, 0);
  columns_ = std::max(columns, 0);
  if (int64_t{rows_} * columns_ < 1) return;
  // Each cell's link in a layer gives the column of the next non-zero tile to its right, or
  // columns_ when there is none.
  Cell blank{{columns_, columns_, columns_}, {0, 0, 0}};
  cells_.assign(static_cast<size_t>(rows_) * static_cast<size_t>(columns_), blank);
}

void TileArray::SetTile(int layer, int32_t row, int32_t column, uint16_t tile) {
  if (!Inside(row, column)) return;
  Cell* line = &cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_)];
  line[column].tile[layer] = tile;
  // Links to the left are pulled in until a cell already links at or before this column. With 10
  // columns and a tile at 5, cells 0-4 link to 5; a later tile at 7 updates cells 6 and 5 and
  // stops at cell 4.
  for (int32_t j = column - 1; j >= 0; --j) {
    if (line[j].link[layer] <= column) break;
    line[j].link[layer] = column;
  }
}

void TileArray::BeginRow(int32_t row, int32_t fromColumn, int32_t toColumn) {
  // A refused row also ends the previous walk, so that its cells are not
  // given again for the refused row.
  walkActive_ = false;
  if (row < 0 || row >= rows_) return;
  walkRow_ = row;
  walkStart_ = walkCurrent_ = std::max(fromColumn, 0);
  walkEnd_ = std::min(toColumn, columns_ - 1);
  walkActive_ = true;
}

bool TileArray::Next(int layer, int32_t* row, int32_t* column, uint16_t* tile) {
  if (!walkActive_ || walkCurrent_ >= walkEnd_) return false;
  const Cell* line = &cells_[static_cast<size_t>(walkRow_) * static_cast<size_t>(columns_)];
  int32_t c = walkCurrent_;
  while (c < walkEnd_ && line[c].tile[layer] == 0) c = line[c].link[layer];
  if (c >= walkEnd_) {
    walkCurrent_ = c;
    return false;
  }
  *row = walkRow_;
  *column = c;
  *tile = line[c].tile[layer];
  // The next call resumes at the next non-zero tile after the one returned.
  walkCurrent_ = line[c].link[layer];
  return true;
}

void TileArray::BuildIndex(TileCellIndex* index, int32_t layer) const {
  if (!index) return;
  // Each occurrence of a non-zero tile is counted. An out-of-range layer still clears and builds
  // the index, leaving it empty.
  index->Clear();
  if (layer >= 0 && layer < kLayers)
    for (const Cell& cell : cells_)
      if (cell.tile[layer]) index->CountTile(cell.tile[layer]);
  index->Build();
}

int32_t TileArray::LinkAt(int32_t layer, int32_t row, int32_t column) const {
  // Returns -1 outside the grid or the layers; TileAt returns 0 there instead.
  if (!Inside(row, column) || layer < 0 || layer >= kLayers) return -1;
  return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)].link[layer];
}

uint16_t TileArray::TileAt(int32_t layer, int32_t row, int32_t column) const {
  if (!Inside(row, column) || layer < 0 || layer >= kLayers) return 0;
  return cells_[static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(column)].tile[layer];
}
