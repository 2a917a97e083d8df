#pragma once
// The weather over the map area: falling snow (flake panes, children of this
// pane, fed from the snow schedule), or rain (one picture scrolled down over
// the pane and wrapped). The map view sets the weather on every map entry,
// from the map flags. Night keeps its kind here; its dark overlay and lights
// are drawn by the night part, which this pane does not have yet.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/Pane.h"
#include "world/SnowSchedule.h"

class Canvas;
class SnowParticlePane;
struct PixMap;

class WeatherPane : public Pane, public Singleton<WeatherPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kRainTimer = 0;
  static constexpr uint32_t kSnowTimer = 1;
  static constexpr uint32_t kTickInterval = 100;
  // Copy modes: not composed (clear, snow: only the flakes are seen), and
  // composed while raining.
  static constexpr int32_t kIdleCopyMode = 7;
  static constexpr int32_t kRainCopyMode = 3;
  static constexpr int32_t kRainLoadCopyMode = 0;
  static constexpr int32_t kRainTickStep = 5;
  static constexpr int32_t kRainRepaintStep = 50;
  static constexpr int32_t kFlakeFallStep = 2;
  static constexpr int32_t kFlakesPerTick = 2;
  // Where the game screen puts it.
  static constexpr Rect kMapArea{2, 2, 310, 618};

  WeatherPane();
  ~WeatherPane() override;

  void SetWeather(WeatherKind kind);
  WeatherKind GetWeather() const { return kind_; }

  // Destroys every flake at once.
  void RemoveAllSnow();
  // Runs that many schedule steps and makes the flakes they release.
  void AddSnow(int32_t steps);
  // The rain picture: frame 0 of "Rain01.epf"; a missing one leaves the
  // overlay empty and the rain invisible.
  void LoadRainImage();
  void LoadSnowImage();
  void LoadOverlayImage(const PixMap& image);

  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  int32_t RainOffset() const { return rainOffset_; }
  const std::vector<SnowParticlePane*>& Flakes() const { return flakes_; }
  Canvas* Overlay() const { return overlay_.get(); }

 private:
  void MoveFlakes();
  void DrawRain();

  int32_t rainOffset_ = 0;
  WeatherKind kind_ = WeatherKind::Clear;
  std::unique_ptr<Canvas> overlay_;
  std::vector<SnowParticlePane*> flakes_;
};
