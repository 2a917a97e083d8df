// The tile animation manager: the animation lists, the 100 ms step and the
// notices to the map view.
#include "world/TileAnimationManager.h"

#include <algorithm>

#include "core/FastFile.h"
#include "core/GeneralTextFile.h"
#include "core/Seams.h"
#include "display/PaletteMan.h"
#include "world/WorldLog.h"

namespace {
// A function-local static, so it exists on first use; it stays empty until SetMapViewPost installs
// the map view's function.
TileAnimationManager::MapViewPost& Post() {
  static TileAnimationManager::MapViewPost post;
  return post;
}

// Does nothing while no map view has installed a post, so notices sent before then are lost.
void PostTo(int32_t timer, uint32_t value) {
  if (Post()) Post()(timer, value);
}

// "%d" of a token: leading digits, saturated; false when it starts with none.
bool Convert(const char* token, int32_t* out) {
  if (*token < '0' || *token > '9') return false;
  int64_t v = 0;
  // Each digit step is clamped to INT32_MAX, so "99999999999" gives 2147483647; reading stops at
  // the first non-digit, so "12x" gives 12.
  for (; *token >= '0' && *token <= '9'; ++token) v = std::min<int64_t>(v * 10 + (*token - '0'), INT32_MAX);
  *out = static_cast<int32_t>(v);
  return true;
}
}  // namespace

void TileAnimationManager::SetMapViewPost(MapViewPost post) { Post() = std::move(post); }
bool TileAnimationManager::HasMapView() { return static_cast<bool>(Post()); }

TileAnimationManager::TileAnimationManager() {
  TileAnimationRegistry::Init();
  // The ground list loads before the static list; each list's kind comes only from the argument,
  // not from the file.
  GeneralTextFile ground = GeneralTextFile::FromArchiveEntry("gndani.tbl", GetSeoArchive());
  LoadAnimations(ground, kFloorAnimationKind);
  GeneralTextFile statics = GeneralTextFile::FromArchiveEntry("stcani.tbl", GetIaArchive());
  LoadAnimations(statics, kStaticAnimationKind);
}

TileAnimationManager::~TileAnimationManager() {
  KillAllTimers();
  TileAnimationRegistry::Free();
}

// Tokens inside a line collect as tiles, and the token that ends a line becomes the interval and
// is not stored. For the line "100 101 102 5", tiles {100, 101, 102} are registered with interval
// 5.
void TileAnimationManager::LoadAnimations(GeneralTextFile& text, int32_t kind) {
  std::vector<int32_t> numbers(kMaxLineNumbers);
  int32_t count = 0, value = 0;
  bool cut = false;
  char token[1024];
  for (;;) {
    const int r = text.ReadToken(token, sizeof token - 1);
    if (r == GeneralTextFile::kNoToken) break;
    Convert(token, &value);  // a token that is no number repeats the previous value
    if (r == GeneralTextFile::kToken) {
      if (count < kMaxLineNumbers) numbers[count++] = value;
      else cut = true;
      continue;
    }
    if (cut) WorldLog(WorldLogLevel::Warning, "tile animations: a line of more than %d numbers is cut", kMaxLineNumbers);
    // A line needs at least one tile before its interval; a line holding a single number registers
    // nothing.
    if (count >= 1) Register(numbers, count, value, kind);
    count = 0;
    cut = false;
  }
  if (cut) WorldLog(WorldLogLevel::Warning, "tile animations: a line of more than %d numbers is cut", kMaxLineNumbers);
  // A last line with no line end is handled here: its final collected number serves as the
  // interval, so it needs two numbers.
  if (count >= 2) Register(numbers, count - 1, numbers[count - 1], kind);
}

void TileAnimationManager::Register(const std::vector<int32_t>& numbers, int32_t count, int32_t interval,
                                    int32_t kind) {
  // The tiles are copied so that clamping leaves the caller's numbers unchanged.
  std::vector<int32_t> tiles(numbers.begin(), numbers.begin() + count);
  for (int32_t& t : tiles)
    if (t > TileFrameTable::kMaxTile) {
      WorldLog(WorldLogLevel::Warning, "tile animations: tile %d kept to %d", t, TileFrameTable::kMaxTile);
      t = TileFrameTable::kMaxTile;
    }
  // The id comes from the clamped first tile: tile 100 of kind 1 gives 100 | 1 << 20 = 1048676. A
  // line whose first tile repeats an earlier line's gets -1 and is dropped. A static line starting
  // at tile 0 gets id 0 and marks no flags.
  const int32_t result = AddAnimation(MakeAnimationId(tiles[0], kind), tiles.data(), count, interval);
  if (result <= 0) return;
  TileFlagTable* flags = AnimationKind(result) == kFloorAnimationKind ? GroundTileFlags() : StaticTileFlags();
  if (flags)
    for (int32_t t : tiles) flags->AddFlags(t, TileFlagTable::kAnimated);
}

int32_t TileAnimationManager::AddAnimation(int32_t id, const int32_t* tiles, int32_t count, int32_t interval) {
  return TileAnimationRegistry::Add(id, tiles, count, interval);
}

const int32_t* TileAnimationManager::FindAnimation(int32_t id, int32_t* count, int32_t* interval) const {
  const TileAnimationEntry* e = TileAnimationRegistry::Find(id);
  *count = e ? e->Count() : 0;
  if (interval && e) *interval = e->interval;
  // Null both for an unknown id and for an entry registered without tiles.
  return e && !e->tiles.empty() ? e->tiles.data() : nullptr;
}

// The id's kind picks the frame table and the map view timer (8 or 9); any other kind does
// nothing. A single-tile animation is not rotated but is still posted.
void TileAnimationManager::AdvanceAnimation(int32_t id, const int32_t* tiles, int32_t count) {
  if (!tiles || count <= 0) return;
  const int32_t kind = AnimationKind(id);
  TileFrameTable* frames = nullptr;
  int32_t timer = 0;
  if (kind == kFloorAnimationKind) {
    frames = GroundTileFrames();
    timer = kGroundTimer;
  } else if (kind == kStaticAnimationKind) {
    frames = StaticTileFrames();
    timer = kStaticTimer;
  }
  if (!frames) return;
  if (count >= 2) frames->Rotate(tiles, count);
  PostTo(timer, static_cast<uint32_t>(id) | kFrameAnimationBit);
}

const int32_t* TileAnimationManager::GetGroundAnimationTiles(uint32_t value, int32_t* count) const {
  *count = 0;
  // The low 24 bits hold the cycle index or the animation id; an id's kind bits 20-23 lie inside
  // them, so an id survives the round trip. Bit 24 is tested first, so a value with both bits set
  // reads as a palette cycle.
  const int32_t low = static_cast<int32_t>(value & 0xFFFFFF);
  if (value & kPaletteCycleBit) {
    const PaletteMan* pm = PaletteMan::GetInstance();
    return pm ? pm->GetTileAnimation(low, count) : nullptr;
  }
  if (value & kFrameAnimationBit) return FindAnimation(low, count);
  return nullptr;
}

const int32_t* TileAnimationManager::GetStaticAnimationTiles(uint32_t value, int32_t* count) const {
  *count = 0;
  const int32_t low = static_cast<int32_t>(value & 0xFFFFFF);
  if (value & kPaletteCycleBit) {
    const PaletteMan* pm = PaletteMan::GetInstance();
    return pm ? pm->GetObjectAnimation(low, count) : nullptr;
  }
  if (value & kFrameAnimationBit) return FindAnimation(low, count);
  return nullptr;
}

void TileAnimationManager::ActivateGroundTile(uint16_t tile) {
  // The palette manager is told in any case. A tile with no frame animation gives id 0, which
  // Activate ignores.
  if (PaletteMan* pm = PaletteMan::GetInstance()) pm->ActivateTileAnimation(tile);
  Activate(TileAnimationRegistry::GroundId(tile));
}

void TileAnimationManager::ActivateStaticTile(uint16_t tile) {
  if (PaletteMan* pm = PaletteMan::GetInstance()) pm->ActivateObjectAnimation(tile);
  Activate(TileAnimationRegistry::StaticId(tile));
}

void TileAnimationManager::Activate(int32_t animationId) {
  // Only the first activation arms timer 0; later ids are ignored while started_ is non-empty.
  // Each tick still steps every registered animation, not only started ones.
  if (animationId < 1 || !started_.empty()) return;
  SetTimer(0, kTickInterval, kTickInterval, 0);
  started_.insert(started_.begin(), animationId);
}

void TileAnimationManager::DeactivateAll() {
  if (PaletteMan* pm = PaletteMan::GetInstance()) pm->DeactivateAnimations();
  // Clearing started_ lets the next Activate arm the timer again.
  KillAllTimers();
  started_.clear();
}

void TileAnimationManager::ForEachDueAnimation(
    const std::function<void(int32_t id, const int32_t* tiles, int32_t count)>& callback) {
  auto* animations = TileAnimationRegistry::Animations();
  if (!animations) return;
  for (auto& [id, e] : *animations) {
    // A tick comes every 100 ms. An animation with interval 3 is due on every third tick, so every
    // 300 ms; intervals of 0 or 1 are due on every tick.
    if (++e.ticks < e.interval) continue;
    e.ticks = 0;
    if (callback) callback(id, e.tiles.empty() ? nullptr : e.tiles.data(), e.Count());
  }
}

bool TileAnimationManager::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id != 0) return false;
  ForEachDueAnimation([this](int32_t animation, const int32_t* tiles, int32_t count) {
    AdvanceAnimation(animation, tiles, count);
  });
  // Re-arms timer 0 with the a it received, which Activate set to kTickInterval; without this,
  // stepping would stop after one tick.
  SetTimer(0, static_cast<uint32_t>(a), a, b);
  return true;
}

// The palette forms set bit 24 and the frame forms set bit 25 on the value, then send it to timer
// 8 (ground) or 9 (static).
void PostGroundPaletteAnimation(int32_t index) {
  PostTo(TileAnimationManager::kGroundTimer, static_cast<uint32_t>(index) | TileAnimationManager::kPaletteCycleBit);
}
void PostStaticPaletteAnimation(int32_t index) {
  PostTo(TileAnimationManager::kStaticTimer, static_cast<uint32_t>(index) | TileAnimationManager::kPaletteCycleBit);
}
void PostGroundTileAnimation(int32_t id) {
  PostTo(TileAnimationManager::kGroundTimer, static_cast<uint32_t>(id) | TileAnimationManager::kFrameAnimationBit);
}
void PostStaticTileAnimation(int32_t id) {
  PostTo(TileAnimationManager::kStaticTimer, static_cast<uint32_t>(id) | TileAnimationManager::kFrameAnimationBit);
}

QV_SEAM("TileAnimationManager.MapViewPost", [] { return bool(Post()); });
