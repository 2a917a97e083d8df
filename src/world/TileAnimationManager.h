#pragma once
// The frame animations of map tiles: loads the animation lists "gndani.tbl"
// (floor, seo.dat) and "stcani.tbl" (wall layers, ia.dat), steps them on a
// 100 ms timer once the map view activates an animated tile, rotates the
// frame tables and tells the map view which tiles changed (its timers 8 and
// 9), and relays the palette manager's cycle steps the same way.
#include <cstdint>
#include <functional>
#include <vector>

#include "core/LObject.h"
#include "core/TimerHandler.h"
#include "world/TileAnimationRegistry.h"

class GeneralTextFile;

class TileAnimationManager : public TimerHandler, public Singleton<TileAnimationManager> {
 public:
  static constexpr int32_t kTickInterval = 100;
  static constexpr int32_t kMaxLineNumbers = 1152;
  static constexpr int32_t kGroundTimer = 8;
  static constexpr int32_t kStaticTimer = 9;
  static constexpr uint32_t kPaletteCycleBit = 1u << 24;
  static constexpr uint32_t kFrameAnimationBit = 1u << 25;

  // Arms the map view's timer 8 or 9 at once with value 1 = value and value
  // 2 = 0. The map view installs it; unset while there is none.
  using MapViewPost = std::function<void(int32_t timer, uint32_t value)>;
  static void SetMapViewPost(MapViewPost post);
  static bool HasMapView();

  TileAnimationManager();
  ~TileAnimationManager() override;

  // Reads one animation list text (kind 1 floor, 0 static): one animation
  // per line, the tiles then the interval in ticks. Tile numbers are kept to
  // 0..65535; a line of more than kMaxLineNumbers numbers is cut (the last
  // number stays the interval).
  void LoadAnimations(GeneralTextFile& text, int32_t kind);

  int32_t AddAnimation(int32_t id, const int32_t* tiles, int32_t count, int32_t interval);
  const int32_t* FindAnimation(int32_t id, int32_t* count, int32_t* interval = nullptr) const;
  void AdvanceAnimation(int32_t id, const int32_t* tiles, int32_t count);
  // The tiles that a value posted to timer 8 (ground) or 9 (static) names;
  // null and count 0 when it names none.
  const int32_t* GetGroundAnimationTiles(uint32_t value, int32_t* count) const;
  const int32_t* GetStaticAnimationTiles(uint32_t value, int32_t* count) const;

  void ActivateGroundTile(uint16_t tile);
  void ActivateStaticTile(uint16_t tile);
  void DeactivateAll();
  bool IsRunning() const { return !started_.empty(); }

  int32_t GetGroundAnimationId(int32_t tile) const { return TileAnimationRegistry::GroundId(tile); }
  int32_t GetStaticAnimationId(int32_t tile) const { return TileAnimationRegistry::StaticId(tile); }

  // Steps every animation's tick counter as OnTimer does, and hands each due
  // one to the callback instead of advancing it.
  void ForEachDueAnimation(const std::function<void(int32_t id, const int32_t* tiles, int32_t count)>& callback);

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

 private:
  void Activate(int32_t animationId);
  void Register(const std::vector<int32_t>& numbers, int32_t count, int32_t interval, int32_t kind);

  std::vector<int32_t> started_;
};

// Ask the map view to redraw the tiles of palette cycle `index`; nothing
// without a map view. The tile forms post a frame animation id.
void PostGroundPaletteAnimation(int32_t index);
void PostStaticPaletteAnimation(int32_t index);
void PostGroundTileAnimation(int32_t id);
void PostStaticTileAnimation(int32_t id);
