#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Writes the adventure's map files ("%06d.map"), the static and ground tile
// flags ("SOTP.DAT", "GOTP.DAT") and the tile attribute text ("gndattr.tbl").
// Shared by the tests and the tools.
//
// Map file, big-endian: u16 width, u16 height, then width x height cells in
// row-major order, each u16 floor tile, u16 first and u16 second static tile.
namespace qvfmt {

struct MapFileCell {
  uint16_t floor = 0;
  uint16_t static1 = 0;
  uint16_t static2 = 0;
};

class MapFileWriter {
 public:
  MapFileWriter(uint16_t width, uint16_t height) : width_(width), height_(height), cells_(size_t{width} * height) {}

  // The cell, which must lie in the grid.
  MapFileCell& At(uint16_t x, uint16_t y) { return cells_[size_t{y} * width_ + x]; }
  MapFileWriter& FillFloor(uint16_t tile);
  MapFileWriter& SetStatic1(uint16_t x, uint16_t y, uint16_t tile) {
    At(x, y).static1 = tile;
    return *this;
  }

  // The file. A header can lie: declaredWidth and declaredHeight are written
  // in place of the real size (the cells stay as they are), and the bytes
  // can be cut to at most maxBytes.
  std::vector<uint8_t> Bytes() const { return Bytes(width_, height_); }
  std::vector<uint8_t> Bytes(uint16_t declaredWidth, uint16_t declaredHeight, size_t maxBytes = SIZE_MAX) const;

  uint16_t Width() const { return width_; }
  uint16_t Height() const { return height_; }

 private:
  uint16_t width_, height_;
  std::vector<MapFileCell> cells_;
};

// "%06d.map".
std::string MapEntryName(int number);

// "SOTP.DAT": one byte per static tile from tile 1 on, each the tile's flag;
// tiles not named get 0. The file is as long as the highest tile named, or
// length bytes when that is longer.
std::vector<uint8_t> StaticTileFlagBytes(const std::vector<std::pair<uint16_t, uint8_t>>& flags, size_t length = 0);
// "GOTP.DAT": the same layout for the ground tiles (only bits 4-7 are read).
inline std::vector<uint8_t> GroundTileFlagBytes(const std::vector<std::pair<uint16_t, uint8_t>>& flags,
                                                size_t length = 0) {
  return StaticTileFlagBytes(flags, length);
}

// "gndattr.tbl", in the table-text syntax:
//   [set_attr "Water":
//       [ATTR_gnd_paint: (red, green, blue, level), depth]
//       apply_to: 5 7 (100, 140)
//   ]
// A range whose from equals its to is written as one number.
struct TileShade {
  int32_t red = 0, green = 0, blue = 0, level = 0;
  int64_t depth = 0;
};
struct TileAttrSet {
  std::string name;
  std::vector<TileShade> shades;
  std::vector<std::pair<int64_t, int64_t>> ranges;
};
std::string TileAttrText(const std::vector<TileAttrSet>& sets);

}  // namespace qvfmt
