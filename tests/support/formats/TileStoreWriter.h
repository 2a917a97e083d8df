#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Writes the ground tile stores ("tilea.bmp" and the like): no header, tile
// n at byte n x tile size. BMP tiles are 56 x 27 rectangles of palette
// indices (only the diamond's pixels are read), CTF tiles the packed
// diamond's 784 indices, DTF tiles its 784 little-endian RGB565 pixels.
// Shared by the tests and the tools.
namespace qvfmt {

constexpr int kTileWidth = 56;
constexpr int kTileRows = 27;
constexpr int kPackedTilePixels = 784;

// Row r of the diamond: first x and pixel count (rows 0..26).
int TileRowLeft(int r);
int TileRowWidth(int r);
bool InTileDiamond(int x, int y);

// One BMP tile from a function of (x, y); pixels outside the diamond get
// `outside`.
std::vector<uint8_t> BmpTile(const std::function<uint8_t(int x, int y)>& index, uint8_t outside = 0);
// The diamond's pixels of a BMP tile, row after row.
std::vector<uint8_t> PackTile(const std::vector<uint8_t>& bmpTile);
std::vector<uint8_t> DtfTile(const std::vector<uint16_t>& packedPixels);

// Tiles one after the other; each must have its layout's size.
std::vector<uint8_t> TileStore(const std::vector<std::vector<uint8_t>>& tiles);

}  // namespace qvfmt
