// The one registry of the frame animations and its two tile indexes.
#include "world/TileAnimationRegistry.h"

namespace {
// Animations are keyed by id. The two indexes map a tile number to an animation id; a tile with no
// animation reads 0.
struct Registry {
  std::map<int32_t, TileAnimationEntry> animations;
  std::unique_ptr<TileFrameTable> groundIndex = std::make_unique<TileFrameTable>(kGroundTileHint, 0);
  std::unique_ptr<TileFrameTable> staticIndex = std::make_unique<TileFrameTable>(kStaticTileHint, 0);
};
// Null until Init and again after Free; every accessor below checks it first.
std::unique_ptr<Registry>& TheRegistry() {
  static std::unique_ptr<Registry> registry;
  return registry;
}
}  // namespace

void TileAnimationRegistry::Init() {
  // A repeated Init keeps the existing registry and its animations.
  if (!TheRegistry()) TheRegistry() = std::make_unique<Registry>();
}

namespace {
// Only kinds 0 and 1 have an index; tiles of any other kind are registered but never indexed.
TileFrameTable* RegistryIndexOf(Registry& r, int32_t id) {
  if (AnimationKind(id) == kFloorAnimationKind) return r.groundIndex.get();
  if (AnimationKind(id) == kStaticAnimationKind) return r.staticIndex.get();
  return nullptr;
}
}  // namespace

// The indexes keep their storage: only the entries of the forgotten
// animations go back to 0, which costs what was registered rather than the
// tables' whole size.
void TileAnimationRegistry::Reset() {
  Registry* r = TheRegistry().get();
  if (!r) return;
  for (const auto& [id, entry] : r->animations)
    if (TileFrameTable* index = RegistryIndexOf(*r, id))
      for (int32_t t : entry.tiles) index->Set(t, 0);
  r->animations.clear();
}

void TileAnimationRegistry::Free() { TheRegistry().reset(); }

bool TileAnimationRegistry::IsInitialised() { return TheRegistry() != nullptr; }

int32_t TileAnimationRegistry::Add(int32_t id, const int32_t* tiles, int32_t count, int32_t interval) {
  Registry* r = TheRegistry().get();
  // The first registration of an id wins; a later one changes nothing.
  if (!r || r->animations.count(id)) return -1;
  TileAnimationEntry& entry = r->animations[id];
  // With null tiles or a count of 0 or less, the entry is still registered, without tiles.
  if (tiles && count > 0) entry.tiles.assign(tiles, tiles + count);
  entry.interval = interval;
  if (TileFrameTable* index = RegistryIndexOf(*r, id))
    for (int32_t t : entry.tiles) index->Set(t, id);
  return id;
}

TileAnimationEntry* TileAnimationRegistry::Find(int32_t id) {
  Registry* r = TheRegistry().get();
  if (!r) return nullptr;
  auto it = r->animations.find(id);
  return it == r->animations.end() ? nullptr : &it->second;
}

int32_t TileAnimationRegistry::GroundId(int32_t tile) {
  return TheRegistry() ? TheRegistry()->groundIndex->Get(tile) : 0;
}

int32_t TileAnimationRegistry::StaticId(int32_t tile) {
  return TheRegistry() ? TheRegistry()->staticIndex->Get(tile) : 0;
}

std::map<int32_t, TileAnimationEntry>* TileAnimationRegistry::Animations() {
  return TheRegistry() ? &TheRegistry()->animations : nullptr;
}
