#pragma once
// The pictures of the map's floor tiles: reads them from the tile store
// "tilea.bmp" of "seo.dat" (or, on maps of the second tile set, from
// "tileas.bmp"), converts them to display pixels through the tile palettes
// and keeps every converted tile until the map changes. A tile leaves as the
// packed diamond: 784 pixels, row after row, described by the row tables.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/LObject.h"

class MapTileStorage;
struct PixMap;

class MapTileImageLib : public LObject, public Singleton<MapTileImageLib> {
 public:
  static constexpr int kRows = 28;
  static constexpr int kDiamondRows = 27;
  static constexpr int kTilePixels = 784;
  static constexpr int32_t kEntryStep = 1024;
  static constexpr int32_t kBufferStep = 1024;
  // Per row of the cell: x of the first pixel, pixels, index of the first
  // pixel in the packed diamond.
  static const int16_t RowLeft[kRows];
  static const int16_t RowWidth[kRows];
  static int16_t RowOffset[kRows];

  MapTileImageLib();
  ~MapTileImageLib() override;

  // Fills dest (784 pixels) with the current picture of store index i
  // (the floor number - 1). False, and the transparent tile, when no store
  // holds it.
  bool GetTile(uint16_t i, uint16_t* dest);
  // The same picture read in place from the cache (filled first when it
  // lacks the tile), for a caller that copies it at once: the pointer holds
  // until the cache next changes. Null when the tile could not be cached.
  const uint16_t* TilePixels(uint16_t i);
  void InvalidateTile(uint16_t i);
  // Forgets every cached tile; the buffers are kept and handed out again.
  void ClearCache();
  // The tile's 56 x 27 rectangle of palette indices straight from its store
  // (the second set's on its maps when it holds the tile). False, the map
  // emptied, when no store holds it.
  bool GetTilePixMap(uint16_t i, PixMap* out);

  bool HasPrimaryStore() const { return primary_ != nullptr; }
  bool HasSecondStore() const { return second_ != nullptr; }
  int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
  int32_t BuffersAllocated() const { return static_cast<int32_t>(buffers_.size()); }
  int32_t BuffersInUse() const { return inUse_; }
  // The buffer assigned to entry i, or null.
  const uint16_t* CachedBuffer(uint16_t i) const { return i < entries_.size() ? entries_[i].pixels : nullptr; }

 private:
  struct Entry {
    uint16_t* pixels = nullptr;
    uint8_t valid = 0;
    uint8_t held = 0;  // a store held the tile
  };
  void CacheTile(const uint16_t* pixels, uint16_t i, bool held);

  std::unique_ptr<MapTileStorage> primary_;
  std::unique_ptr<MapTileStorage> second_;
  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<uint16_t[]>> buffers_;
  int32_t inUse_ = 0;
};

// Whether the current map uses the second tile set (bit 7 of its flags).
bool MapUsesSecondTileSet();
