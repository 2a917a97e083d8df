#pragma once
// The per-tile tables of the map's animated tiles: which picture a tile
// number shows now (frame tables) and whether it is animated at all (flag
// tables), one pair for floor tiles and one for the tiles of the two wall
// layers. Start-up creates the four process-wide tables, shutdown deletes
// them; the tile animation and the ground tile store read them.
#include <cstdint>
#include <vector>

// A growable i32 array by tile number. The size hint is the growth step,
// not a limit.
class TileFrameTable {
 public:
  TileFrameTable(int32_t sizeHint, int32_t defaultValue);
  virtual ~TileFrameTable();
  TileFrameTable(const TileFrameTable&) = delete;
  TileFrameTable& operator=(const TileFrameTable&) = delete;

  // The entry; beyond the array the number itself for a negative default,
  // else the default. Negative numbers read as beyond the array.
  int32_t Get(int32_t n) const;
  // Grows to (n / hint + 1) x hint entries when it holds fewer than n + 1.
  // False (nothing grown) for a negative n or one past kMaxTile.
  bool Reserve(int32_t n);
  void Set(int32_t n, int32_t value);
  // Each tile of the list shows the picture of the next, the last the
  // first's.
  void Rotate(const int32_t* tiles, int32_t count);

  int32_t Size() const { return static_cast<int32_t>(entries_.size()); }
  int32_t SizeHint() const { return hint_; }
  int32_t Default() const { return default_; }

  // Tile numbers are u16 everywhere they come from; the animation lists are
  // kept to this range before they reach a table.
  static constexpr int32_t kMaxTile = 65535;

 protected:
  // New entries: the default, or their own index when it is negative.
  virtual int32_t FillValue(int32_t index) const { return default_ < 0 ? index : default_; }
  // Beyond the array.
  virtual int32_t Outside(int32_t n) const { return default_ < 0 ? n : default_; }

 private:
  std::vector<int32_t> entries_;
  int32_t hint_;
  int32_t default_;
};

// The same with default 0; bit 0 means the tile is animated, by frames or by
// a palette cycle.
class TileFlagTable : public TileFrameTable {
 public:
  static constexpr uint32_t kAnimated = 1;

  explicit TileFlagTable(int32_t sizeHint) : TileFrameTable(sizeHint, 0) {}
  void AddFlags(int32_t n, uint32_t bits) { Set(n, static_cast<int32_t>(static_cast<uint32_t>(Get(n)) | bits)); }
  void RemoveFlags(int32_t n, uint32_t bits) { Set(n, static_cast<int32_t>(static_cast<uint32_t>(Get(n)) & ~bits)); }

 protected:
  int32_t FillValue(int32_t) const override { return 0; }
  int32_t Outside(int32_t) const override { return 0; }
};

// The four process-wide tables. Each Init* creates its table (replacing
// none: a second call keeps the first) and records it; deleting a table
// clears its record. Null while absent.
constexpr int32_t kStaticTileHint = 8192;
constexpr int32_t kGroundTileHint = 20480;
void InitStaticTileFrames();
void InitGroundTileFrames();
void InitStaticTileFlags();
void InitGroundTileFlags();
TileFrameTable* StaticTileFrames();
TileFrameTable* GroundTileFrames();
TileFlagTable* StaticTileFlags();
TileFlagTable* GroundTileFlags();
