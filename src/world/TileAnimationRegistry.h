#pragma once
// The registry of the tiles' frame animations, one for the whole program:
// every animation line under its id, and per kind an index from tile number
// to the id of the animation that moves it. Tile animation managers
// register into it; it lives until the last one frees it.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "world/TileTables.h"

// Animation id: bits 20-23 the kind (1 floor, 0 static), the bits below the
// first tile number of its line.
constexpr int32_t kFloorAnimationKind = 1;
constexpr int32_t kStaticAnimationKind = 0;
constexpr int32_t AnimationKind(int32_t id) { return (id >> 20) & 0xF; }
constexpr int32_t MakeAnimationId(int32_t firstTile, int32_t kind) { return (firstTile & 0xFFFFF) | (kind << 20); }

struct TileAnimationEntry {
  std::vector<int32_t> tiles;
  int32_t interval = 0;  // in ticks of the manager's timer
  int32_t ticks = 0;
  int32_t Count() const { return static_cast<int32_t>(tiles.size()); }
};

class TileAnimationRegistry {
 public:
  // Creates the registry when it is not there yet.
  static void Init();
  // Forgets every animation and both indexes; keeps the registry.
  static void Reset();
  // Deletes the registry.
  static void Free();
  static bool IsInitialised();

  // -1, nothing changed, when the id is taken or there is no registry.
  static int32_t Add(int32_t id, const int32_t* tiles, int32_t count, int32_t interval);
  // Null when the id is not registered.
  static TileAnimationEntry* Find(int32_t id);
  // The id of the animation that moves the tile; 0 when none.
  static int32_t GroundId(int32_t tile);
  static int32_t StaticId(int32_t tile);
  // In ascending id order.
  static std::map<int32_t, TileAnimationEntry>* Animations();
};
