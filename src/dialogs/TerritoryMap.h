#pragma once
// The territories of the world map: the records of the territory file
// "bw_data.dat" (which cells make up each territory and which territories
// it leads to), the grid that tells which territory covers a cell, and the
// region the player can travel through from the current territory.
//
// The file has no header: records back to back, every field a signed
// 32-bit little-endian integer - id (0 or less ends the list), neighbour
// count n, n neighbour ids, cell count m, m (x, y) pairs. The records are
// copied out of the file, so nothing points into the archive.
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "core/Geometry.h"

struct TerritoryCell {
  int32_t x = 0;
  int32_t y = 0;
};

struct TerritoryRecord {
  std::vector<int32_t> neighbours;  // the territories this one leads to, in file order
  std::vector<TerritoryCell> cells;
  int32_t owner = 0;  // 0 nobody, else the holding side + 1
  // The four values the server's list gives, numbered in its order; sent
  // back in the order 1, 2, 3, 4 to travel there.
  uint16_t travel1 = 0;
  uint16_t travel2 = 0;
  uint32_t travel4 = 0;
  uint32_t travel3 = 0;
  uint8_t listed = 0;  // the server's list named the territory
  int32_t flagFrame = 0;
};

class TerritoryMap {
 public:
  static constexpr const char* kEntryName = "bw_data.dat";
  // A record with a coordinate beyond this is refused.
  static constexpr int32_t kCoordinateLimit = 4096;
  // A file whose cells need a wider or taller grid gives an empty map.
  static constexpr int32_t kMaxGridSide = 1024;

  // Owners the sides always have in four territories, whatever the server
  // says; 0 for any other id.
  static int32_t GetFixedOwner(int32_t id);

  // Reads the records from the entry's bytes (null or empty: a missing
  // entry) and sizes both grids, all 0. Records after a cut one, a negative
  // count or the end of the bytes are not read; a duplicate id keeps the
  // first record, the later one still widening the rectangle.
  void Load(const uint8_t* bytes, size_t size);
  // The same from the entry of "setoa.dat".
  void LoadFromArchive();

  // Removes every record the server's list did not name.
  void RemoveUnlisted();
  // Writes each record's id into its cells in ascending id order, so a
  // cell that several territories list holds the highest id.
  void PaintGrid();

  // The current territory and, when it is held by the wanted owner, every
  // territory reached from it through links over territories all held by
  // that owner; then the reachable mask of their cells.
  void UpdateReachable(int32_t currentId, int32_t wantedOwner);
  // Adds id and what it leads to (the walk above) to the reachable set.
  void AddReachable(int32_t wantedOwner, int32_t id);

  void SetTerritoryCell(int32_t x, int32_t y, int32_t id);
  int32_t GetTerritoryAt(int32_t x, int32_t y) const;
  void SetReachableCell(int32_t x, int32_t y, int32_t value);
  int32_t GetReachableAt(int32_t x, int32_t y) const;
  // Without a range check: the caller keeps (x, y) inside the rectangle.
  int32_t* TerritoryCellAt(int32_t x, int32_t y) { return &grid_[Index(x, y)]; }
  int32_t* ReachableCellAt(int32_t x, int32_t y) { return &mask_[Index(x, y)]; }

  bool Contains(int32_t x, int32_t y) const {
    return x >= rect_.left && x < rect_.right && y >= rect_.top && y < rect_.bottom;
  }
  TerritoryRecord* Find(int32_t id);
  const TerritoryRecord* Find(int32_t id) const;
  bool IsReachable(int32_t id) const { return reachable_.count(id) != 0; }

  std::map<int32_t, TerritoryRecord>& Table() { return table_; }
  const std::map<int32_t, TerritoryRecord>& Table() const { return table_; }
  // top = smallest y, left = smallest x, bottom and right one past the largest.
  const Rect& GridRect() const { return rect_; }
  const std::set<int32_t>& ReachableSet() const { return reachable_; }
  size_t GridSize() const { return grid_.size(); }

 private:
  size_t Index(int32_t x, int32_t y) const {
    return static_cast<size_t>(x - rect_.left) +
           static_cast<size_t>(y - rect_.top) * static_cast<size_t>(rect_.Width());
  }
  void Clear();

  std::map<int32_t, TerritoryRecord> table_;
  Rect rect_{0, 0, 1, 1};
  std::vector<int32_t> grid_ = std::vector<int32_t>(1, 0);
  std::vector<int32_t> mask_ = std::vector<int32_t>(1, 0);
  std::set<int32_t> reachable_;
};
