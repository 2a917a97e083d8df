#pragma once
// The weather over the map area: falling snow (flake panes, children of this
// pane, fed from the snow schedule), rain (one picture scrolled down over
// the pane and wrapped), or night: a dark overlay in which every map object
// that carries a light class shows a lit area (WeatherPaneNight.cpp). The
// map view sets the weather on every map entry, from the map flags, and
// tells the pane of moving lights, scrolls and re-centred views.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "display/HalfEncodedAlpha.h"
#include "panes/Pane.h"
#include "world/OverviewLights.h"
#include "world/SnowSchedule.h"

class Canvas;
class MapPane;
class ObjectPane;
class SnowParticlePane;
struct PixMap;

class WeatherPane : public Pane, public Singleton<WeatherPane>, public OverviewLightSource {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kRainTimer = 0;
  static constexpr uint32_t kSnowTimer = 1;
  static constexpr uint32_t kNightTimer = 2;
  static constexpr uint32_t kNightInterval = 500;
  static constexpr uint32_t kTickInterval = 100;
  // Copy modes: not composed (clear, snow: only the flakes are seen), and
  // composed while raining.
  static constexpr int32_t kIdleCopyMode = 7;
  static constexpr int32_t kRainCopyMode = 3;
  static constexpr int32_t kRainLoadCopyMode = 0;
  // Night in light mode 1: the dark overlay is composed keyed, its cleared
  // pixels showing the map.
  static constexpr int32_t kNightCopyMode = 1;
  static constexpr int32_t kRainTickStep = 5;
  static constexpr int32_t kRainRepaintStep = 50;
  static constexpr int32_t kFlakeFallStep = 2;
  static constexpr int32_t kFlakesPerTick = 2;
  // Bands of streaks beyond this many are joined across their gaps.
  static constexpr int32_t kMaxRainRects = 16;
  // Where the game screen puts it.
  static constexpr Rect kMapArea{2, 2, 310, 618};

  // Night. Mode 1 draws the dark overlay with a light mask per source on
  // this pane; mode 0 paints the map view's two alpha layers instead (layer
  // 0 the player's light, layer 1 the others').
  static constexpr int32_t kOverlayLightMode = 1;
  static constexpr int32_t kAlphaLightMode = 0;
  // The default palette's colour of the dark overlay.
  static constexpr uint8_t kNightColourIndex = 31;
  // The dark level of the alpha layers outside every light.
  static constexpr int32_t kNightAlphaLevel = 10;
  static constexpr int32_t kAlphaLayerCreateLevel = 100;
  // A light without a mask lights a square of this side.
  static constexpr int32_t kPlainLightSide = 100;
  // Map view canvas points to this pane's points (mode 1).
  static constexpr int32_t kLightShiftH = 56;
  static constexpr int32_t kLightShiftV = 28;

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
  // While raining: the bands of rows that hold the rain's streaks as last
  // drawn (the rest of the pane is cleared, so composing it changes nothing).
  int32_t GetDrawRects(Rect* out) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // ---- Night (WeatherPaneNight.cpp) ----
  void StartNight();
  void ClearLights();
  // An object moved to another cell or changed its light class.
  void UpdateLight(ObjectPane* object);
  void AddLight(uint32_t id);
  void RemoveLight(uint32_t id);
  // The rectangle the source's light last covered; false and {0, 0, 0, 0}
  // for an id that is no source.
  bool GetLightRect(uint32_t id, Rect* out) const;
  // Where the source's light falls now; false without one.
  bool ComputeLightRect(uint32_t id, Rect* out);
  // The cached mask canvas of a class 0 to 10, or null.
  Canvas* GetLightMask(int32_t lightClass);
  // which < 0: both alpha layers, 0: layer 1, otherwise layer 0 (mode 0);
  // the rectangle of this pane (mode 1).
  void InvalidateLightArea(const Rect& rect, int32_t which);
  // The map view re-centred.
  void RefreshAllLights();
  // The map view stands (dx, dy) pixels off its home during a step.
  void ScrollLights(int32_t dx, int32_t dy);
  // Lists the lit cells for the overview map; 0 when not at night or when
  // the list is already up to date.
  int32_t ListLightsForOverview() override;
  bool IsOverviewListed() const override { return listed_ != 0; }
  const std::vector<OverviewLight>& OverviewLightList() const override { return overviewList_; }
  int32_t GetLights(int32_t* classes, Point* cells, int32_t maximum) const;
  int32_t GetLightMode() const { return lightMode_; }
  // Mode 0 and 1 are both complete; the program keeps mode 1, tests and
  // the benchmark choose.
  void SetLightModeSetting(int32_t mode) { lightModeSetting_ = mode; }
  void RebuildLightAlphas();
  int32_t LightCount() const { return lightCount_; }
  bool IsLightListed() const { return listed_ != 0; }
  // The map view stands (dx, dy) pixels off its home during a step. The
  // pane keeps covering the map area; at night the lights of the map's
  // objects ride on the scrolling map, while the player's stays on the
  // player, whom the step keeps in place on the screen.
  void FollowView(int32_t dx, int32_t dy);

  int32_t RainOffset() const { return rainOffset_; }
  const std::vector<SnowParticlePane*>& Flakes() const { return flakes_; }
  Canvas* Overlay() const { return overlay_.get(); }

 private:
  void MoveFlakes();
  void DrawRain();
  // The bands of rain in the pane for a picture row at each pane row.
  void ListRainRects(int32_t shift, int32_t upper, int32_t width);
  void DrawNight();
  void DeleteNightLayers();
  void RedrawOverview();
  // The object's light point in map view canvas points (mode 1 shifts it
  // into this pane's, where a step's scroll carries every light but the
  // player's).
  Point LightPoint(MapPane& view, const ObjectPane& object) const;
  // Paints a night alpha layer dark with placing_'s lights, unless it still
  // holds just what they painted last time.
  void PaintLightLayer(HalfEncodedAlpha* layer, int32_t which, bool keepBrighter);

  // A light as painted into an alpha layer.
  struct PaintedLight {
    Rect rect;
    const HalfEncodedAlpha* alpha = nullptr;
    uint64_t alphaStamp = 0;
    bool operator==(const PaintedLight&) const = default;
  };
  // What each night alpha layer was painted with, and its stamp after.
  struct PaintedLayer {
    const HalfEncodedAlpha* layer = nullptr;
    uint64_t stamp = 0;
    std::vector<PaintedLight> lights;
  };

  int32_t rainOffset_ = 0;
  WeatherKind kind_ = WeatherKind::Clear;
  std::unique_ptr<Canvas> overlay_;
  // The columns [left, right) between the first and the last set pixel of
  // each overlay row; empty for a row of cleared pixels.
  struct InkSpan {
    int32_t left = 0, right = 0;
  };
  std::vector<InkSpan> overlayInk_;
  std::vector<Rect> rainRects_;
  // Per pane row, 1 while the row is known to be cleared, as the rain last
  // left it; empty when nothing is known (the pane is cleared first). Only
  // the rain draws on the pane while it rains.
  std::vector<uint8_t> rainBlank_;
  int32_t rainBlankWidth_ = 0;
  int32_t lightMode_ = kOverlayLightMode;
  int32_t lightModeSetting_ = kOverlayLightMode;
  std::map<uint32_t, Rect> lights_;
  int32_t lightCount_ = 0;
  uint8_t listed_ = 0;
  std::vector<SnowParticlePane*> flakes_;
  // The map view's displacement during a step, {v, h}.
  Point viewShift_{};
  // The overview map's copy of the lit cells.
  std::vector<OverviewLight> overviewList_;
  PaintedLayer painted_[2];
  std::vector<PaintedLight> placing_;
  // The row ranges a layer's lights cover, and the lights as the layer
  // places them (kept to allocate once).
  std::vector<std::pair<int32_t, int32_t>> darkRows_;
  std::vector<HalfEncodedAlpha::Placed> placed_;

  // True, with the move, when now holds before's lights each moved alike.
  static bool MovedAlike(const std::vector<PaintedLight>& before, const std::vector<PaintedLight>& now, Point* move);
};
