// The frame and flag tables of the animated tiles and their four
// process-wide instances.
#include "world/TileTables.h"

#include <algorithm>

namespace {
// Raw pointers: a table's destructor clears whichever record holds it.
TileFrameTable* g_staticFrames = nullptr;
TileFrameTable* g_groundFrames = nullptr;
TileFlagTable* g_staticFlags = nullptr;
TileFlagTable* g_groundFlags = nullptr;
}  // namespace

TileFrameTable::TileFrameTable(int32_t sizeHint, int32_t defaultValue)
    : hint_(std::max(1, sizeHint)), default_(defaultValue) {}

TileFrameTable::~TileFrameTable() {
  // Accessors return null after a table is deleted instead of a dangling pointer. Flag tables
  // derive from this class, so the same destructor clears their records.
  for (TileFrameTable** record : {&g_staticFrames, &g_groundFrames})
    if (*record == this) *record = nullptr;
  if (g_staticFlags == this) g_staticFlags = nullptr;
  if (g_groundFlags == this) g_groundFlags = nullptr;
}

int32_t TileFrameTable::Get(int32_t n) const {
  // Example: with default -1, Get(70000) returns 70000; a flag table returns 0.
  if (n >= 0 && n < Size()) return entries_[static_cast<size_t>(n)];
  return Outside(n);
}

bool TileFrameTable::Reserve(int32_t n) {
  if (n < 0 || n > kMaxTile) return false;
  if (Size() >= n + 1) return true;
  const int32_t old = Size();
  // Example with hint 8192 and size 0: n=10000 grows to (10000/8192+1)*8192 = 16384 entries.
  const int32_t size = (n / hint_ + 1) * hint_;
  entries_.resize(static_cast<size_t>(size));
  // FillValue is virtual and called outside the constructor, so a flag table fills with 0. A frame
  // table with default -1 fills each entry with its own index, so an untouched tile shows itself.
  for (int32_t i = old; i < size; ++i) entries_[static_cast<size_t>(i)] = FillValue(i);
  return true;
}

void TileFrameTable::Set(int32_t n, int32_t value) {
  if (Reserve(n)) entries_[static_cast<size_t>(n)] = value;
}

// Example: tiles {4,5,6} showing a,b,c become b,c,a. Tiles Set rejects (negative or above
// kMaxTile) keep nothing.
void TileFrameTable::Rotate(const int32_t* tiles, int32_t count) {
  if (!tiles || count < 2) return;
  const int32_t first = Get(tiles[0]);
  for (int32_t i = 1; i < count; ++i) Set(tiles[i - 1], Get(tiles[i]));
  Set(tiles[count - 1], first);
}

void InitStaticTileFrames() {
  // Only the first call creates a table; later calls keep it.
  if (!g_staticFrames) g_staticFrames = new TileFrameTable(kStaticTileHint, -1);
}
void InitGroundTileFrames() {
  if (!g_groundFrames) g_groundFrames = new TileFrameTable(kGroundTileHint, -1);
}
void InitStaticTileFlags() {
  if (!g_staticFlags) g_staticFlags = new TileFlagTable(kStaticTileHint);
}
void InitGroundTileFlags() {
  if (!g_groundFlags) g_groundFlags = new TileFlagTable(kGroundTileHint);
}
TileFrameTable* StaticTileFrames() { return g_staticFrames; }
TileFrameTable* GroundTileFrames() { return g_groundFrames; }
TileFlagTable* StaticTileFlags() { return g_staticFlags; }
TileFlagTable* GroundTileFlags() { return g_groundFlags; }
