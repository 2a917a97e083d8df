// The weather pane's night: the light sources by object id, the dark overlay
// with a mask per source (mode 1), the map view's two alpha layers painted
// from the light alphas (mode 0), and the overview map's list of lit cells.
#include <algorithm>

#include "core/EventDispatcher.h"
#include "display/DirectDrawCanvas.h"
#include "display/HalfEncodedAlpha.h"
#include "world/MapPane.h"
#include "world/MapViewPane.h"
#include "world/NightLightData.h"
#include "world/ObjectPane.h"
#include "world/WeatherPane.h"

namespace {
// With an odd size the extra pixel falls right or below. For a point (v 100, h 200) and size 101
// by 51, the rect is {75, 150, 126, 251}.
Rect NightCentred(Point at, int32_t width, int32_t height) {
  const int32_t top = at.v - height / 2;
  const int32_t left = at.h - width / 2;
  return Rect{top, left, top + height, left + width};
}
}  // namespace

// Compares the lists entry by entry in order: the same alpha and stamp, with all four edges moved
// by one shared (dv, dh).
bool WeatherPane::MovedAlike(const std::vector<PaintedLight>& before, const std::vector<PaintedLight>& now,
                             Point* move) {
  if (before.size() != now.size() || now.empty()) return false;
  const int64_t dv = int64_t{now[0].rect.top} - before[0].rect.top;
  const int64_t dh = int64_t{now[0].rect.left} - before[0].rect.left;
  // Differences are taken in 64 bits, so a move too large for int32 is refused rather than
  // wrapped.
  if (dv < INT32_MIN || dv > INT32_MAX || dh < INT32_MIN || dh > INT32_MAX) return false;
  for (size_t i = 0; i < now.size(); ++i) {
    const PaintedLight& a = before[i];
    const PaintedLight& b = now[i];
    if (a.alpha != b.alpha || a.alphaStamp != b.alphaStamp) return false;
    if (int64_t{b.rect.top} - a.rect.top != dv || int64_t{b.rect.left} - a.rect.left != dh ||
        int64_t{b.rect.bottom} - a.rect.bottom != dv || int64_t{b.rect.right} - a.rect.right != dh)
      return false;
  }
  *move = Point{static_cast<int32_t>(dv), static_cast<int32_t>(dh)};
  return true;
}

void WeatherPane::StartNight() {
  // The setting is read at each night start, so changing it takes effect at the next night.
  lightMode_ = lightModeSetting_;
  if (lightMode_ == kAlphaLightMode) {
    nightlight::LoadLightAlphas();
    SetCopyMode(kIdleCopyMode);
    if (EventDispatcher* dispatcher = EventDispatcher::GetInstance())
      dispatcher->SetPaneTimer(this, kNightTimer, kNightInterval, 0, 0);
    if (MapPane* view = MapPane::GetInstance()) {
      view->CreateAlphaLayer(0, kAlphaLayerCreateLevel, kAlphaLayerCreateLevel);
      view->CreateAlphaLayer(1, kAlphaLayerCreateLevel, kAlphaLayerCreateLevel);
    }
  } else {
    // Mode 1: the pane itself is composed keyed over the map.
    SetCopyMode(kNightCopyMode);
  }
  // Sources are listed again through UpdateLight as objects report.
  ClearLights();
  listed_ = 0;
  // The layers start dark rather than at the creation level until the
  // first timer.
  if (lightMode_ == kAlphaLightMode) RebuildLightAlphas();
}

void WeatherPane::ClearLights() {
  lights_.clear();
  lightCount_ = 0;
  // Clearing listed_ makes the next ListLightsForOverview rebuild the overview list.
  listed_ = 0;
}

void WeatherPane::DeleteNightLayers() {
  if (MapPane* view = MapPane::GetInstance()) {
    view->DeleteAlphaLayer(0);
    view->DeleteAlphaLayer(1);
    // The map view is repainted so the darkness of the deleted layers goes away.
    view->InvalidateOnScreen(*view->BoundsRect());
  }
}

void WeatherPane::AddLight(uint32_t id) {
  // A duplicate id keeps its stored rect; the count always follows the map's size.
  lights_.emplace(id, Rect{});
  lightCount_ = static_cast<int32_t>(lights_.size());
}

void WeatherPane::RemoveLight(uint32_t id) {
  lights_.erase(id);
  lightCount_ = static_cast<int32_t>(lights_.size());
}

bool WeatherPane::GetLightRect(uint32_t id, Rect* out) const {
  const auto it = lights_.find(id);
  if (it == lights_.end()) {
    if (out) *out = Rect{};
    return false;
  }
  if (out) *out = it->second;
  return true;
}

Point WeatherPane::LightPoint(MapPane& view, const ObjectPane& object) const {
  Point at = view.CellToPanePoint(static_cast<int32_t>(object.GetCellX()), static_cast<int32_t>(object.GetCellY()));
  // Mode 1 shifts by (56, 28) into pane points. Lights other than the player's then ride the map's
  // scroll via viewShift_.
  if (lightMode_ == kOverlayLightMode) {
    at.h -= kLightShiftH;
    at.v -= kLightShiftV;
    if (&object != view.GetPlayer()) {
      at.h += viewShift_.h;
      at.v += viewShift_.v;
    }
  }
  return at;
}

Canvas* WeatherPane::GetLightMask(int32_t lightClass) { return nightlight::GetLightMask(lightClass); }

// Nothing is stored in lights_. The result is false without the view or object, or in alpha mode
// when the class has no alpha. Mode 1 always succeeds, falling back to a 100-pixel square.
bool WeatherPane::ComputeLightRect(uint32_t id, Rect* out) {
  MapPane* view = MapPane::GetInstance();
  ObjectPane* object = view ? view->FindObject(id) : nullptr;
  if (!object) return false;
  const Point at = LightPoint(*view, *object);
  const int32_t lightClass = static_cast<int32_t>(object->GetOverlayValue());
  if (lightMode_ == kAlphaLightMode) {
    const HalfEncodedAlpha* alpha = nightlight::GetLightAlpha(lightClass);
    if (!alpha) return false;
    *out = NightCentred(at, alpha->GetWidth(), alpha->GetHeight());
    return true;
  }
  if (Canvas* mask = GetLightMask(lightClass))
    *out = NightCentred(at, mask->Width(), mask->Height());
  else
    *out = NightCentred(at, kPlainLightSide, kPlainLightSide);
  return true;
}

void WeatherPane::InvalidateLightArea(const Rect& rect, int32_t which) {
  // In alpha mode the rect is ignored and whole layers are invalidated: which -1 both, 0 layer 1,
  // anything else layer 0.
  if (lightMode_ == kAlphaLightMode) {
    MapPane* view = MapPane::GetInstance();
    if (!view) return;
    HalfEncodedAlpha* layer0 = view->GetAlphaLayer(0);
    HalfEncodedAlpha* layer1 = view->GetAlphaLayer(1);
    if (which != 0 && layer0) layer0->InvalidateAll();
    if (which <= 0 && layer1) layer1->InvalidateAll();
    return;
  }
  Invalidate(&rect);
}

void WeatherPane::UpdateLight(ObjectPane* object) {
  if (kind_ != WeatherKind::Night || !object) return;
  // listed_ is cleared even for id 0, which is never tracked.
  listed_ = 0;
  const uint32_t id = object->GetId();
  MapPane* view = MapPane::GetInstance();
  ObjectPane* player = view ? view->GetPlayer() : nullptr;
  const uint32_t playerId = player ? player->GetId() : 0;
  if (id == 0) return;
  const bool isPlayer = id == playerId;
  Rect old;
  const bool known = GetLightRect(id, &old);
  // A light class of 0 drops a non-player source; the player keeps an entry at every class.
  if (object->GetOverlayValue() == 0 && !isPlayer) {
    if (known) {
      InvalidateLightArea(old, 0);
      RemoveLight(id);
    }
    RedrawOverview();
    return;
  }
  // The player's light lives on layer 0 (which 1), the others' on layer 1.
  const int32_t which = isPlayer ? 1 : 0;
  if (known) {
    InvalidateLightArea(old, which);
    // The player's move rebuilds the alpha layers at once; other sources wait for the 500 ms
    // timer.
    if (isPlayer && lightMode_ == kAlphaLightMode) RebuildLightAlphas();
  } else {
    AddLight(id);
  }
  Rect now;
  // The stored rect is not updated here; DrawNight and RebuildLightAlphas write it.
  if (ComputeLightRect(id, &now)) InvalidateLightArea(now, which);
  RedrawOverview();
}

void WeatherPane::RefreshAllLights() {
  if (kind_ != WeatherKind::Night) return;
  listed_ = 0;
  InvalidateLightArea(Rect{0, 0, Height(), Width()}, -1);
  // A zero scroll resets the player layer's displacement after re-centring.
  ScrollLights(0, 0);
  if (lightMode_ == kAlphaLightMode) RebuildLightAlphas();
  RedrawOverview();
}

void WeatherPane::ScrollLights(int32_t dx, int32_t dy) {
  if (kind_ != WeatherKind::Night || lightMode_ != kAlphaLightMode) return;
  MapPane* view = MapPane::GetInstance();
  if (!view) return;
  // The player stays in the middle of the screen while the map view moves
  // under it: the player's layer is read displaced by the view's move.
  view->SetAlphaLayerParams(0, dy, dx, static_cast<uint8_t>(kNightAlphaLevel));
}

// viewShift_ is kept as {v, h}, and an unchanged shift does nothing.
void WeatherPane::FollowView(int32_t dx, int32_t dy) {
  const Point shift{dy, dx};
  if (shift == viewShift_) return;
  MapPane* view = MapPane::GetInstance();
  const bool moving = kind_ == WeatherKind::Night && lightMode_ == kOverlayLightMode && view;
  const ObjectPane* player = view ? view->GetPlayer() : nullptr;
  const uint32_t playerId = player ? player->GetId() : 0;
  // Only overlay-mode nights redraw: each non-player light's old area is invalidated before the
  // shift changes.
  if (moving)
    for (const auto& [id, rect] : lights_)
      if (id != playerId) Invalidate(&rect);
  viewShift_ = shift;
  if (!moving) return;
  for (const auto& [id, rect] : lights_) {
    Rect now;
    // ComputeLightRect reads the new viewShift_ through LightPoint, so the store above must come
    // first.
    if (id != playerId && ComputeLightRect(id, &now)) Invalidate(&now);
  }
}

int32_t WeatherPane::ListLightsForOverview() {
  // Returns 0 when not night, and again for as long as no change has cleared listed_.
  if (kind_ != WeatherKind::Night || listed_) return 0;
  MapPane* view = MapPane::GetInstance();
  nightlight::OverviewLight* list = nightlight::OverviewLights();
  int32_t count = 0;
  for (const auto& [id, rect] : lights_) {
    if (count >= nightlight::kMaxOverviewLights) break;
    ObjectPane* object = view ? view->FindObject(id) : nullptr;
    // A source whose object is gone would leave the previous night's cell
    // lit on the overview.
    if (!object) continue;
    // The shared list keeps cells as {v = y, h = x}; overviewList_ below takes x first.
    list[count].cell = Point{static_cast<int32_t>(object->GetCellY()), static_cast<int32_t>(object->GetCellX())};
    list[count].lightClass = static_cast<int32_t>(object->GetOverlayValue());
    ++count;
  }
  nightlight::OverviewLightCount() = count;
  overviewList_.clear();
  for (int32_t i = 0; i < count; ++i)
    overviewList_.push_back(OverviewLight{list[i].cell.h, list[i].cell.v, list[i].lightClass});
  // The list is marked up to date until a light change or a new night clears listed_.
  listed_ = 1;
  return count;
}

int32_t WeatherPane::GetLights(int32_t* classes, Point* cells, int32_t maximum) const {
  // Reads the shared overview list, not lights_. A negative maximum gives 0, and null arrays are
  // skipped.
  const int32_t n = std::min(maximum, nightlight::OverviewLightCount());
  const nightlight::OverviewLight* list = nightlight::OverviewLights();
  for (int32_t i = 0; i < n; ++i) {
    if (classes) classes[i] = list[i].lightClass;
    if (cells) cells[i] = list[i].cell;
  }
  return std::max(n, 0);
}

void WeatherPane::RedrawOverview() { MapViewPane::RedrawIfOpen(); }

void WeatherPane::DrawNight() {
  SetForeColorIndex(kNightColourIndex);
  // The whole pane is filled with the dark colour before the lights are cut out.
  FillRect(nullptr);
  MapPane* view = MapPane::GetInstance();
  for (auto& [id, rect] : lights_) {
    // A source whose object is missing is left with a rect that has no area.
    rect = Rect{0, 0, 0, -1};
    ObjectPane* object = id != 0 && view ? view->FindObject(id) : nullptr;
    if (!object) continue;
    const Point at = LightPoint(*view, *object);
    if (Canvas* mask = GetLightMask(static_cast<int32_t>(object->GetOverlayValue()))) {
      rect = NightCentred(at, mask->Width(), mask->Height());
      const Rect source{0, 0, mask->Height(), mask->Width()};
      // The mask is copied keyed, so its cleared pixels show the map beneath.
      CopyBits(mask, &source, &rect, 1);
    } else {
      rect = NightCentred(at, kPlainLightSide, kPlainLightSide);
      // A light without a mask is a plain erased square, showing the map.
      EraseRect(&rect);
    }
  }
}

void WeatherPane::RebuildLightAlphas() {
  if (lightMode_ != kAlphaLightMode) return;
  MapPane* view = MapPane::GetInstance();
  if (!view) return;
  HalfEncodedAlpha* layer0 = view->GetAlphaLayer(0);
  HalfEncodedAlpha* layer1 = view->GetAlphaLayer(1);
  // Nothing is painted until both layers exist on the map view.
  if (!layer0 || !layer1) return;
  ObjectPane* player = view->GetPlayer();
  placing_.clear();
  if (player) {
    if (const HalfEncodedAlpha* alpha = nightlight::GetLightAlpha(static_cast<int32_t>(player->GetOverlayValue()))) {
      const Rect r = NightCentred(LightPoint(*view, *player), alpha->GetWidth(), alpha->GetHeight());
      placing_.push_back(PaintedLight{r, alpha, alpha->GetStamp()});
    }
  }
  // Layer 0 holds only the player's light; the player's stored rect is not touched here.
  PaintLightLayer(layer0, 0, false);
  placing_.clear();
  const uint32_t playerId = player ? player->GetId() : 0;
  for (auto& [id, rect] : lights_) {
    if (id == playerId) continue;
    // Every other source's stored rect is reset, so one without an object or alpha keeps an empty
    // rect.
    rect = Rect{};
    ObjectPane* object = view->FindObject(id);
    if (!object) continue;
    const HalfEncodedAlpha* alpha = nightlight::GetLightAlpha(static_cast<int32_t>(object->GetOverlayValue()));
    if (!alpha) continue;
    rect = NightCentred(LightPoint(*view, *object), alpha->GetWidth(), alpha->GetHeight());
    placing_.push_back(PaintedLight{rect, alpha, alpha->GetStamp()});
  }
  // Where two lights meet, the brighter one shows.
  PaintLightLayer(layer1, 1, true);
  Rect dirty0, dirty1;
  layer0->GetDirtyRect(&dirty0);
  layer1->GetDirtyRect(&dirty1);
  // The changed area is the union of both layers' dirty rects; an empty one takes the other's.
  Rect changed = dirty1;
  if (!dirty0.IsEmpty()) {
    changed = dirty0;
    if (!dirty1.IsEmpty())
      changed = Rect{std::min(dirty0.top, dirty1.top), std::min(dirty0.left, dirty1.left),
                     std::max(dirty0.bottom, dirty1.bottom), std::max(dirty0.right, dirty1.right)};
  }
  if (!changed.IsEmpty()) view->InvalidateOnScreen(changed);
  // Dirty rects are cleared after each rebuild, so the next union holds only the next changes.
  layer0->ClearDirtyRect();
  layer1->ClearDirtyRect();
}

// which picks the record in painted_: 0 for the player's layer, 1 for the others'.
void WeatherPane::PaintLightLayer(HalfEncodedAlpha* layer, int32_t which, bool keepBrighter) {
  PaintedLayer& last = painted_[which];
  // Every painting changes the stamp, so a layer made anew or painted by
  // another hand is painted again.
  const bool ours = last.layer == layer && last.stamp == layer->GetStamp();
  if (ours && last.lights == placing_) return;
  placed_.clear();
  for (const PaintedLight& light : placing_) placed_.push_back({light.alpha, light.rect.left, light.rect.top});
  if (!ours) {
    layer->PaintRows(0, layer->GetHeight(), kNightAlphaLevel, placed_.data(), placed_.size(), keepBrighter);
  } else {
    // Rows no light reaches, now or last time, still hold the dark level
    // alone, as painting them would make them: only the lights' rows are
    // made again.
    darkRows_.clear();
    for (const std::vector<PaintedLight>* lights : {&last.lights, &placing_})
      for (const PaintedLight& light : *lights) {
        // Light rows are clamped to the layer, and rows both lit last time and lit now are
        // collected.
        const int32_t top = std::max(light.rect.top, 0), bottom = std::min(light.rect.bottom, layer->GetHeight());
        if (top < bottom) darkRows_.emplace_back(top, bottom);
      }
    std::sort(darkRows_.begin(), darkRows_.end());
    size_t ranges = 0;
    // Sorted ranges are merged where they overlap or touch: (10, 50), (40, 80) and (90, 120)
    // become (10, 80) and (90, 120).
    for (size_t i = 0; i < darkRows_.size();) {
      const int32_t top = darkRows_[i].first;
      int32_t bottom = darkRows_[i].second;
      for (++i; i < darkRows_.size() && darkRows_[i].first <= bottom; ++i)
        bottom = std::max(bottom, darkRows_[i].second);
      darkRows_[ranges++] = {top, bottom};
    }
    darkRows_.resize(ranges);
    // Re-centring the view moves every light alike: the rows lit last time
    // are moved with them rather than painted again.
    Point move;
    if (MovedAlike(last.lights, placing_, &move)) {
      // For a downward move the merged ranges are handled from the bottom range up.
      if (move.v > 0) std::reverse(darkRows_.begin(), darkRows_.end());
      for (const auto& [top, bottom] : darkRows_)
        layer->MoveRows(top, bottom, move.h, move.v, kNightAlphaLevel, placed_.data(), placed_.size(), keepBrighter);
    } else {
      for (const auto& [top, bottom] : darkRows_)
        layer->PaintRows(top, bottom, kNightAlphaLevel, placed_.data(), placed_.size(), keepBrighter);
    }
  }
  last.layer = layer;
  // The stamp is read after painting, so the next call can tell whether anything else painted the
  // layer since.
  last.stamp = layer->GetStamp();
  last.lights = placing_;
}
