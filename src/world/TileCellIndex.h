#pragma once
// For one layer of the map (the floor or a wall layer): every distinct
// animated tile number with how many cells show it on the whole map, and the
// cells that show it inside the current view. The map view counts the cells
// once per map (TileArray::BuildIndex) and refills the visible cells after
// each scroll without allocating.
#include <cstdint>
#include <vector>

struct TileCellPosition {
  int32_t row = 0;
  int32_t column = 0;
};

class TileCellIndex {
 public:
  struct Entry {
    uint16_t tile = 0;
    int32_t first = 0;   // first slot in the position array
    int32_t filled = 0;  // slots used
    int32_t total = 0;   // cells of the layer that show the tile
  };
  static constexpr int32_t kEntryStep = 128;

  TileCellIndex() = default;
  void Clear();

  const Entry* Find(uint16_t tile) const;
  // The entry's index, or where it would be inserted.
  int32_t IndexOf(uint16_t tile) const;
  // While counting: one more cell for the tile.
  void CountTile(uint16_t tile);
  // Ends counting: slots are laid out by the totals.
  void Build();
  void ResetPositions();
  // Once built: the cell goes into the tile's next slot; more cells than
  // its total are ignored.
  void AddPosition(int32_t row, int32_t column, uint16_t tile);
  // The tile's visible cells; null (count untouched) when it has no entry.
  const TileCellPosition* FindCells(uint16_t tile, int32_t* count) const;

  bool IsBuilt() const { return state_ == 1; }
  int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }

 private:
  Entry* FindMutable(uint16_t tile);

  std::vector<Entry> entries_;
  std::vector<TileCellPosition> positions_;
  int32_t state_ = 0;
};
