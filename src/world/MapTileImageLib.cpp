// The ground tile store: two tile sets, the frame remap and the cache of
// converted tiles.
#include "world/MapTileImageLib.h"

#include <algorithm>
#include <cstring>

#include "core/FastFile.h"
#include "display/GrafPort.h"
#include "display/ImageLib.h"
#include "display/PaletteMan.h"
#include "world/MapTileStorage.h"
#include "world/TileTables.h"

// Row r starts at x RowLeft[r] and holds RowWidth[r] pixels. Rows widen by 4 up to 56 at row 13
// and narrow again, and the 28th row is empty. The widths sum to 784.
const int16_t MapTileImageLib::RowLeft[kRows] = {26, 24, 22, 20, 18, 16, 14, 12, 10, 8,  6,  4,  2,  0,
                                                 2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 0};
const int16_t MapTileImageLib::RowWidth[kRows] = {4,  8,  12, 16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56,
                                                  52, 48, 44, 40, 36, 32, 28, 24, 20, 16, 12, 8,  4,  0};
// Filled by the constructor as the running sum of RowWidth: row 0 starts at 0, row 1 at 4 and row
// 2 at 12.
int16_t MapTileImageLib::RowOffset[kRows] = {};

namespace {
constexpr const char* kFirstSet = "tilea.bmp";
constexpr const char* kSecondSet = "tileas.bmp";

// A store whose entry fails to open is dropped, so a null store means the tile set is absent.
std::unique_ptr<MapTileStorage> OpenStore(const char* name, int32_t secondSet) {
  auto store = std::make_unique<BMPMapTileStorage>(name, secondSet);
  if (!store->IsOpen()) return nullptr;
  return store;
}
}  // namespace

bool MapUsesSecondTileSet() { return GetImageServices()->SecondTileSet(); }

MapTileImageLib::MapTileImageLib() {
  primary_ = OpenStore(kFirstSet, 0);
  second_ = OpenStore(kSecondSet, 1);
  int16_t offset = 0;
  for (int r = 0; r < kRows; ++r) {
    RowOffset[r] = offset;
    offset = static_cast<int16_t>(offset + RowWidth[r]);
  }
}

MapTileImageLib::~MapTileImageLib() = default;

bool MapTileImageLib::GetTile(uint16_t i, uint16_t* dest) {
  // r is the store index after the frame remap. The frame table is indexed by floor number (i + 1)
  // and yields a floor number, hence the -1. Index 0 is never remapped. The cache stays keyed by
  // i, so a remap change shows only after InvalidateTile or ClearCache.
  uint16_t r = i;
  if (TileFrameTable* frames = GroundTileFrames(); frames && i != 0)
    r = static_cast<uint16_t>(frames->Get(int32_t{i} + 1) - 1);
  // A valid cached tile is copied out together with whether a store held it, so a miss is cached
  // as well and is not reread.
  if (i < entries_.size() && entries_[i].valid && entries_[i].pixels) {
    std::memcpy(dest, entries_[i].pixels, kTilePixels * sizeof(uint16_t));
    return entries_[i].held != 0;
  }
  // A tile no store holds is drawn transparent rather than with whatever
  // the caller's buffer held.
  std::fill_n(dest, kTilePixels, uint16_t{0});
  bool held = false;
  // On second-set maps the second store is tried first, and the primary store serves the tiles it
  // lacks.
  if (MapUsesSecondTileSet() && second_) held = second_->ReadTile(r, dest);
  if (!held && primary_) held = primary_->ReadTile(r, dest);
  // The result is cached even when no store held it, so the transparent picture is reused.
  CacheTile(dest, i, held);
  return held;
}

const uint16_t* MapTileImageLib::TilePixels(uint16_t i) {
  if (i >= entries_.size() || !entries_[i].valid || !entries_[i].pixels) {
    uint16_t scratch[kTilePixels];
    // On a cache miss GetTile fills the cache, and the scratch copy is discarded.
    GetTile(i, scratch);
  }
  return i < entries_.size() && entries_[i].valid ? entries_[i].pixels : nullptr;
}

void MapTileImageLib::CacheTile(const uint16_t* pixels, uint16_t i, bool held) {
  // Entries grow to the next multiple of kEntryStep past i: i 1500 gives 2048 entries.
  if (size_t{i} + 1 > entries_.size()) entries_.resize(static_cast<size_t>((i / kEntryStep) * kEntryStep + kEntryStep));
  Entry& e = entries_[i];
  // An invalidated entry keeps its buffer and is rewritten in place; only an entry without a
  // buffer takes a new one.
  if (!e.pixels) {
    // Buffers are handed out in order, and a new one is allocated only when every allocated buffer
    // is in use.
    if (inUse_ == BuffersAllocated()) {
      if (buffers_.size() == buffers_.capacity())
        buffers_.reserve((buffers_.size() / kBufferStep + 1) * kBufferStep);
      buffers_.push_back(std::make_unique<uint16_t[]>(kTilePixels));
    }
    // buffers_ owns the arrays and entries only point into them; growing the vector moves the
    // unique_ptrs, not the arrays.
    e.pixels = buffers_[static_cast<size_t>(inUse_++)].get();
  }
  std::memcpy(e.pixels, pixels, kTilePixels * sizeof(uint16_t));
  e.valid = 1;
  e.held = held ? 1 : 0;
}

void MapTileImageLib::InvalidateTile(uint16_t i) {
  if (i < entries_.size()) entries_[i].valid = 0;
}

void MapTileImageLib::ClearCache() {
  // Entries go back to no buffer and inUse_ to 0, so refilling hands out the same buffers from the
  // first on.
  inUse_ = 0;
  std::fill(entries_.begin(), entries_.end(), Entry{});
}

bool MapTileImageLib::GetTilePixMap(uint16_t i, PixMap* out) {
  *out = PixMap();
  // end is the byte just past tile i, and a store must be at least this long to serve the tile.
  const int64_t end = (int64_t{i} + 1) * BMPMapTileStorage::kTileSize;
  // Each store is used only when it holds the whole tile.
  int32_t secondSet = 1;
  FastFile* archive = GetSeoArchive();
  const uint8_t* base = nullptr;
  // The second set is tried first, and it is skipped on maps that do not use it.
  for (const char* name : {kSecondSet, kFirstSet}) {
    if (secondSet == 1 && !MapUsesSecondTileSet()) {
      secondSet = 0;
      continue;
    }
    FastFileHandle* h = archive && archive->IsOpen() ? archive->OpenEntry(name) : nullptr;
    const uint8_t* data = h ? archive->GetData(h) : nullptr;
    const bool holds = data && end <= FastFile::GetSize(h);
    // The entry is closed at once, and the pixmap points into the archive's data instead of
    // copying it.
    FastFile::CloseEntry(h);
    if (holds) {
      base = data + int64_t{i} * BMPMapTileStorage::kTileSize;
      break;
    }
    secondSet = 0;
  }
  if (!base) return false;
  out->pBaseAddr = const_cast<uint8_t*>(base);
  out->rowBytes = BMPMapTileStorage::kRowBytes;
  // 27 rows of 56 bytes each, the BMP store layout, matching rowBytes 56.
  out->bounds = Rect{0, 0, 27, 56};
  PaletteMan* pm = PaletteMan::GetInstance();
  out->paletteId = pm ? pm->GetTilePaletteId(i, secondSet) : 0;
  return true;
}
