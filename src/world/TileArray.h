#pragma once
// A grid of the map's shape that holds, per cell and layer (floor, wall
// layer 1, wall layer 2), the tile number only where that tile is animated,
// with per-row links that let a walk jump over the cells between. The map
// view fills it per map and walks the visible rows after each scroll.
#include <cstdint>
#include <vector>

class TileCellIndex;

class TileArray {
 public:
  static constexpr int kLayers = 3;

  TileArray() = default;
  void Free();
  // rows x columns cells, every link at `columns`, every tile 0.
  void Init(int32_t rows, int32_t columns);

  void SetFloorTile(int32_t row, int32_t column, uint16_t tile) { SetTile(0, row, column, tile); }
  void SetWallTile1(int32_t row, int32_t column, uint16_t tile) { SetTile(1, row, column, tile); }
  void SetWallTile2(int32_t row, int32_t column, uint16_t tile) { SetTile(2, row, column, tile); }

  // Starts a walk of columns from..to-1 of the row, cut to the grid; the
  // last column is the spare one and never walked. Nothing for a row
  // outside the grid (negative rows included).
  void BeginRow(int32_t row, int32_t fromColumn, int32_t toColumn);
  bool NextFloorTile(int32_t* row, int32_t* column, uint16_t* tile) { return Next(0, row, column, tile); }
  bool NextWallTile1(int32_t* row, int32_t* column, uint16_t* tile) { return Next(1, row, column, tile); }
  bool NextWallTile2(int32_t* row, int32_t* column, uint16_t* tile) { return Next(2, row, column, tile); }
  void EndRow() { walkActive_ = false; }

  // Counts one layer's tiles into the index and builds it; another layer
  // number leaves it empty and built.
  void BuildIndex(TileCellIndex* index, int32_t layer) const;

  int32_t Rows() const { return rows_; }
  int32_t Columns() const { return columns_; }
  // For tests: a cell's link and tile of a layer (-1 / 0 outside).
  int32_t LinkAt(int32_t layer, int32_t row, int32_t column) const;
  uint16_t TileAt(int32_t layer, int32_t row, int32_t column) const;

 private:
  struct Cell {
    int32_t link[kLayers];
    uint16_t tile[kLayers];
  };
  bool Inside(int32_t row, int32_t column) const {
    return row >= 0 && row < rows_ && column >= 0 && column < columns_;
  }
  void SetTile(int layer, int32_t row, int32_t column, uint16_t tile);
  bool Next(int layer, int32_t* row, int32_t* column, uint16_t* tile);

  int32_t rows_ = 0, columns_ = 0;
  bool walkActive_ = false;
  int32_t walkRow_ = 0, walkStart_ = 0, walkEnd_ = 0, walkCurrent_ = 0;
  std::vector<Cell> cells_;
};
