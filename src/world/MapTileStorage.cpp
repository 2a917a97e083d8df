// The three tile store layouts and their conversion to display pixels.
#include "world/MapTileStorage.h"

#include <cstring>

#include "core/FastFile.h"
#include "display/ImageLib.h"
#include "display/PaletteMan.h"
#include "display/PixelTables.h"
#include "world/MapTileImageLib.h"

MapTileStorage::MapTileStorage(const char* name, int32_t tileSize, FastFile* archive) : tileSize_(tileSize) {
  archive_ = archive ? archive : GetSeoArchive();
  if (!archive_ || !archive_->IsOpen() || !name) return;
  handle_ = archive_->OpenEntry(name);
  if (handle_) size_ = FastFile::GetSize(handle_);
  // A negative size counts as an empty entry, so TileBytes finds no tile.
  if (size_ < 0) size_ = 0;
}

MapTileStorage::~MapTileStorage() { FastFile::CloseEntry(handle_); }

const uint8_t* MapTileStorage::Data() const { return handle_ ? archive_->GetData(handle_) : nullptr; }

const uint8_t* MapTileStorage::TileBytes(uint16_t n) const {
  const uint8_t* data = Data();
  // A tile counts only when its last byte lies inside the entry. With size 3024 and tile size
  // 1512, tiles 0 and 1 exist and tile 2 does not.
  if (!data || int64_t{n} * tileSize_ + tileSize_ > size_) return nullptr;
  return data + int64_t{n} * tileSize_;
}

const uint16_t* MapTilePalette(uint16_t index, int32_t secondSet) {
  // All zeros, so every index maps to pixel 0.
  static const uint16_t kTransparent[256] = {};
  PaletteMan* pm = PaletteMan::GetInstance();
  return pm ? pm->GetPalette(pm->GetTilePaletteId(index, secondSet)) : kTransparent;
}

bool BMPMapTileStorage::ReadTile(uint16_t index, uint16_t* dest) {
  const uint8_t* tile = TileBytes(index);
  if (!tile) return false;
  const uint16_t* palette = MapTilePalette(index, secondSet_);
  for (int r = 0; r < MapTileImageLib::kDiamondRows; ++r) {
    // Each BMP row is 56 bytes, and only its diamond part from RowLeft[r] is converted into the
    // packed slot at RowOffset[r]. RowOffset is filled by MapTileImageLib's constructor.
    const uint8_t* row = tile + r * kRowBytes + MapTileImageLib::RowLeft[r];
    uint16_t* out = dest + MapTileImageLib::RowOffset[r];
    for (int k = 0; k < MapTileImageLib::RowWidth[r]; ++k) out[k] = palette[row[k]];
  }
  return true;
}

bool CTFMapTileStorage::ReadTile(uint16_t index, uint16_t* dest) {
  const uint8_t* tile = TileBytes(index);
  if (!tile) return false;
  const uint16_t* palette = MapTilePalette(index, secondSet_);
  // CTF tiles are already packed, so byte k maps straight to pixel k.
  for (int k = 0; k < MapTileImageLib::kTilePixels; ++k) dest[k] = palette[tile[k]];
  return true;
}

bool DTFMapTileStorage::ReadTile(uint16_t index, uint16_t* dest) {
  const uint8_t* tile = TileBytes(index);
  if (!tile) return false;
  const bool rgb555 = GetImageServices()->PixelFormat() == kPixelFormat555;
  for (int k = 0; k < MapTileImageLib::kTilePixels; ++k) {
    // The low byte comes first.
    const uint16_t p = static_cast<uint16_t>(tile[2 * k] | tile[2 * k + 1] << 8);
    // RGB555 drops green's lowest bit.
    dest[k] = rgb555 ? static_cast<uint16_t>(((p & 0xF800) >> 1) | (((p & 0x07E0) >> 6) << 5) | (p & 0x1F)) : p;
  }
  return true;
}
