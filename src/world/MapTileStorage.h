#pragma once
// The stores of floor tile pictures: an archive entry with no header, tile n
// at byte n x tile size, in one of three layouts: a 56 x 27 rectangle of
// palette indices (BMP), the packed diamond of palette indices (CTF) or the
// packed diamond of RGB565 pixels (DTF). Each read converts one tile into
// the 784 display pixels of the packed diamond.
#include <cstdint>

class FastFile;
struct FastFileHandle;

class MapTileStorage {
 public:
  virtual ~MapTileStorage();
  MapTileStorage(const MapTileStorage&) = delete;
  MapTileStorage& operator=(const MapTileStorage&) = delete;

  // True when tile `index` was converted into dest (784 pixels); false, dest
  // untouched, when the store does not hold it.
  virtual bool ReadTile(uint16_t index, uint16_t* dest) = 0;
  bool IsOpen() const { return handle_ != nullptr; }
  // Whole tiles only: a partial last tile is not a tile.
  int32_t TileCount() const { return tileSize_ > 0 ? size_ / tileSize_ : 0; }
  int32_t SizeInBytes() const { return size_; }
  // The entry's bytes (null when closed).
  const uint8_t* Data() const;

 protected:
  // The entry of the archive (the ground tiles' own, "seo.dat", when null).
  MapTileStorage(const char* name, int32_t tileSize, FastFile* archive);
  // The first byte of tile n, or null when the store does not hold it.
  const uint8_t* TileBytes(uint16_t n) const;

 private:
  FastFile* archive_ = nullptr;
  FastFileHandle* handle_ = nullptr;
  int32_t size_ = 0;
  int32_t tileSize_ = 0;
};

class BMPMapTileStorage : public MapTileStorage {
 public:
  static constexpr int32_t kTileSize = 1512;
  static constexpr int32_t kRowBytes = 56;
  BMPMapTileStorage(const char* name, int32_t secondSet, FastFile* archive = nullptr)
      : MapTileStorage(name, kTileSize, archive), secondSet_(secondSet) {}
  bool ReadTile(uint16_t index, uint16_t* dest) override;
  int32_t SecondSet() const { return secondSet_; }

 private:
  int32_t secondSet_;
};

class CTFMapTileStorage : public MapTileStorage {
 public:
  static constexpr int32_t kTileSize = 784;
  CTFMapTileStorage(const char* name, int32_t secondSet, FastFile* archive = nullptr)
      : MapTileStorage(name, kTileSize, archive), secondSet_(secondSet) {}
  bool ReadTile(uint16_t index, uint16_t* dest) override;

 private:
  int32_t secondSet_;
};

class DTFMapTileStorage : public MapTileStorage {
 public:
  static constexpr int32_t kTileSize = 1568;
  explicit DTFMapTileStorage(const char* name, FastFile* archive = nullptr)
      : MapTileStorage(name, kTileSize, archive) {}
  bool ReadTile(uint16_t index, uint16_t* dest) override;
};

// The palette of a tile of the store (the tile palette table's, palette 0
// for the second set); the all-transparent palette without a palette
// manager.
const uint16_t* MapTilePalette(uint16_t index, int32_t secondSet);
