#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "core/LObject.h"

class ZA_Map;

// Every adventure map loaded in this run, each kept from its first use to
// the end (a map's index never changes), and the flags of the static tiles
// that decide which cells block movement.
//
// The tile flags ("SOTP.DAT" in the "ia.dat" archive): byte i is the flag of
// static tile i + 1 (tile 0 has none and never blocks); only the low four
// bits count, and a tile with any of them set blocks its cell. They are read
// once, with the first map.
class ZA_MapList : public Singleton<ZA_MapList> {
 public:
  static constexpr size_t kMaxTileFlagBytes = 65535;

  ZA_MapList();
  ~ZA_MapList();
  ZA_MapList(const ZA_MapList&) = delete;
  ZA_MapList& operator=(const ZA_MapList&) = delete;

  // The new map's index, or -1 for none.
  int32_t Add(std::unique_ptr<ZA_Map> map);
  ZA_Map* At(int32_t index) const;
  int32_t Count() const { return static_cast<int32_t>(maps_.size()); }
  // The first index holding a map of this number, or -1.
  int32_t IndexOf(uint16_t number) const;
  // Empties the first slot holding this number (the slot stays) and hands
  // the map to the caller.
  std::unique_ptr<ZA_Map> RemoveByNumber(uint16_t number);
  void DeleteAll();

  // Fills the tile flags from the bytes of "SOTP.DAT" (at most its first
  // kMaxTileFlagBytes bytes) and marks them loaded.
  void LoadStaticTileFlags(std::span<const uint8_t> bytes);
  // The same from the archive; a missing entry leaves every flag 0 and is
  // not looked for again.
  void LoadStaticTileFlagsFromArchive();
  bool StaticTileFlagsLoaded() const { return tileFlagsLoaded_; }
  uint8_t GetStaticTileFlags(uint16_t tile) const { return tileFlags_[tile]; }

 private:
  std::vector<std::unique_ptr<ZA_Map>> maps_;
  std::array<uint8_t, 65536> tileFlags_{};
  bool tileFlagsLoaded_ = false;
};

// The flags of a static tile in the published map list; 0 without one.
uint8_t ZA_StaticTileFlags(uint16_t tile);
