// The static and ground tile flag tables.
#include "world/MapTileFlags.h"

#include <algorithm>
#include <memory>

#include "core/FastFile.h"
#include "world/WorldLog.h"

namespace {

// Each table is held by pointer so that null means not loaded; LoadAbsent fills only the null
// ones.
struct Tables {
  std::unique_ptr<TileFlagArray> staticSides;
  std::unique_ptr<TileFlagArray> staticDraw;
  std::unique_ptr<TileFlagArray> ground;
};

// One set of tables per process, shared by every caller of MapTileFlags.
Tables& TheTables() {
  static Tables tables;
  return tables;
}

// The table of an archive entry, or null when the entry is missing.
std::unique_ptr<TileFlagArray> LoadTable(FastFile* archive, const char* name, uint8_t mask) {
  uint32_t size = 0;
  const uint8_t* data = archive->FindEntryData(name, &size);
  if (!data) return nullptr;
  // size is a byte count, and each byte is one tile's flags.
  if (size > MapTileFlags::kMaxTiles)
    WorldLog(WorldLogLevel::Warning, "%s holds %u tiles; tiles above %zu are ignored\n", name, unsigned{size},
             MapTileFlags::kMaxTiles);
  // The table copies the masked bytes, so it does not point into the archive entry.
  return std::make_unique<TileFlagArray>(data, std::min<size_t>(size, MapTileFlags::kMaxTiles), mask);
}

// An absent table answers 0 for every tile.
uint8_t Lookup(const std::unique_ptr<TileFlagArray>& table, uint16_t tile) { return table ? table->Get(tile) : 0; }

}  // namespace

TileFlagArray::TileFlagArray(const uint8_t* bytes, size_t size, uint8_t mask) : entries_(size + 1, 0) {
  // Entry i + 1 holds byte i, so tile 1 reads the file's first byte and entry 0 stays 0. For
  // example, bytes {0x35} with mask 0x0F give entries {0, 0x05}.
  for (size_t i = 0; i < size; ++i) entries_[i + 1] = bytes[i] & mask;
}

// A default table has no entries, so Count gives -1 and Get gives 0 for every tile.
TileFlagArray TileFlagArray::Missing() { return TileFlagArray(); }

void MapTileFlags::LoadAbsent() {
  Tables& t = TheTables();
  if (!t.staticSides) {
    // Both static tables read the same file with complementary masks: 0x0F keeps bits 0-3 and 0xF0
    // keeps bits 4-7.
    t.staticSides = LoadTable(GetIaArchive(), "SOTP.DAT", 0x0F);
    if (!t.staticSides) {
      WorldLog(WorldLogLevel::Warning, "SOTP.DAT is not in ia.dat; no static tile has flags\n");
      t.staticSides = std::make_unique<TileFlagArray>(TileFlagArray::Missing());
    }
  }
  if (!t.staticDraw) {
    t.staticDraw = LoadTable(GetIaArchive(), "SOTP.DAT", 0xF0);
    if (!t.staticDraw) t.staticDraw = std::make_unique<TileFlagArray>(TileFlagArray::Missing());
  }
  // The ground table has no fallback and stays null when the file is missing, which HasGroundTable
  // reports.
  if (!t.ground) t.ground = LoadTable(GetSeoArchive(), "GOTP.DAT", 0xF0);
}

// Assigning an empty Tables frees all three tables, and the next LoadAbsent reads them again.
void MapTileFlags::FreeAll() { TheTables() = Tables{}; }

uint8_t MapTileFlags::GetStaticTileSideFlags(uint16_t tile) { return Lookup(TheTables().staticSides, tile); }
uint8_t MapTileFlags::GetStaticTileDrawFlags(uint16_t tile) { return Lookup(TheTables().staticDraw, tile); }
uint8_t MapTileFlags::GetGroundTileFlags(uint16_t tile) { return Lookup(TheTables().ground, tile); }

int32_t MapTileFlags::StaticTileCount() {
  const Tables& t = TheTables();
  return t.staticSides ? t.staticSides->Count() : -1;
}

bool MapTileFlags::HasGroundTable() { return TheTables().ground != nullptr; }
