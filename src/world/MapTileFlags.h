#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The tile flag tables of the map view, loaded when the map view is built
// and freed when it goes (process-wide, as every map view shares them):
//  - static tile side flags: "SOTP.DAT" in "ia.dat", bits 0-3 (the edges of
//    the cell a wall tile closes; see DirectionSideBit);
//  - static tile draw flags: the same file, bits 4-7 (bit 7 and bit 6 choose
//    how the static object is drawn);
//  - ground tile flags: "GOTP.DAT" in "seo.dat", bits 4-7.
// Both files hold one byte per tile number from tile 1 on, no header; entry
// 0 (tile 0) is always 0.

// One table: count + 1 entries, where count is the file's size.
class TileFlagArray {
 public:
  TileFlagArray() = default;
  // Keeps the bits of mask of every byte.
  TileFlagArray(const uint8_t* bytes, size_t size, uint8_t mask);
  // A table without a file: count -1, no flags.
  static TileFlagArray Missing();

  // The tile's flags; 0 for a tile number above the count.
  uint8_t Get(uint16_t tile) const { return tile < entries_.size() ? entries_[tile] : 0; }
  int32_t Count() const { return static_cast<int32_t>(entries_.size()) - 1; }

 private:
  std::vector<uint8_t> entries_;
};

class MapTileFlags {
 public:
  // Files longer than this are read for their first tiles only: tile numbers
  // are u16.
  static constexpr size_t kMaxTiles = 65535;

  // Loads each table that is absent. A missing "SOTP.DAT" gives empty static
  // tables (count -1); a missing "GOTP.DAT" leaves the ground table absent.
  static void LoadAbsent();
  static void FreeAll();

  static uint8_t GetStaticTileSideFlags(uint16_t tile);
  static uint8_t GetStaticTileDrawFlags(uint16_t tile);
  static uint8_t GetGroundTileFlags(uint16_t tile);
  // The static tables' count; -1 without "SOTP.DAT" or before loading.
  static int32_t StaticTileCount();
  static bool HasGroundTable();
};
