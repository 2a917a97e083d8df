/*
 * Builds ground tile stores around a 27-row diamond whose rows widen by 4 pixels up to the full 56
 * at row 13 and then narrow again, 784 pixels in all. BmpTile fills a 56 x 27 rectangle, PackTile
 * keeps only the diamond's pixels row by row, DtfTile writes each 16-bit pixel low byte first, and
 * TileStore joins the finished tiles.
 */
#include "support/formats/TileStoreWriter.h"

#include <stdexcept>

namespace qvfmt {

// Row 0 starts at x 26 with 4 pixels, row 13 at 0 with 56, row 14 at 2 with 52 and row 26 at 26
// with 4, so each row is centred on the 56-pixel width.
int TileRowLeft(int r) { return r <= 13 ? 26 - 2 * r : 2 * (r - 13); }
int TileRowWidth(int r) { return r <= 13 ? 4 + 4 * r : 4 * (27 - r); }
bool InTileDiamond(int x, int y) {
  return y >= 0 && y < kTileRows && x >= TileRowLeft(y) && x < TileRowLeft(y) + TileRowWidth(y);
}

std::vector<uint8_t> BmpTile(const std::function<uint8_t(int x, int y)>& index, uint8_t outside) {
  std::vector<uint8_t> tile(size_t{kTileWidth} * kTileRows, outside);
  for (int y = 0; y < kTileRows; ++y)
    for (int x = 0; x < kTileWidth; ++x)
      if (InTileDiamond(x, y)) tile[size_t(y) * kTileWidth + x] = index(x, y);
  return tile;
}

std::vector<uint8_t> PackTile(const std::vector<uint8_t>& bmpTile) {
  if (bmpTile.size() != size_t{kTileWidth} * kTileRows) throw std::invalid_argument("PackTile: not a BMP tile");
  std::vector<uint8_t> packed;
  for (int y = 0; y < kTileRows; ++y)
    for (int k = 0; k < TileRowWidth(y); ++k) packed.push_back(bmpTile[size_t(y) * kTileWidth + TileRowLeft(y) + k]);
  return packed;
}

std::vector<uint8_t> DtfTile(const std::vector<uint16_t>& packedPixels) {
  std::vector<uint8_t> out;
  for (uint16_t p : packedPixels) {
    out.push_back(static_cast<uint8_t>(p & 0xFF));
    out.push_back(static_cast<uint8_t>(p >> 8));
  }
  return out;
}

std::vector<uint8_t> TileStore(const std::vector<std::vector<uint8_t>>& tiles) {
  std::vector<uint8_t> store;
  for (const auto& t : tiles) store.insert(store.end(), t.begin(), t.end());
  return store;
}

}  // namespace qvfmt
