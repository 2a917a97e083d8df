// The weather pane: snow and rain over the map area, and the choice of the
// weather.
#include "world/WeatherPane.h"

#include <algorithm>
#include <cstdio>

#include "core/EventDispatcher.h"
#include "display/DirectDrawCanvas.h"
#include "display/GrafPort.h"
#include "display/ImageLib.h"
#include "panes/BlackHole.h"
#include "world/NightLightData.h"
#include "world/SnowParticlePane.h"

const ClassInfo WeatherPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// Every second flake visited turns its frame; the count carries over from
// tick to tick.
bool& WeatherFlakeToggle() {
  // One flag shared by every flake and every tick, so the alternation does not restart with each
  // call.
  static bool toggle = false;
  return toggle;
}
}  // namespace

// The pane registers itself as the overview light source as soon as it exists.
WeatherPane::WeatherPane() : Pane(kIdleCopyMode, 0) { OverviewLightSource::Publish(this); }

// Flakes are destroyed first; the night masks and light alphas are then freed whatever the current
// weather.
WeatherPane::~WeatherPane() {
  RemoveAllSnow();
  nightlight::FreeLightMasks();
  nightlight::FreeLightAlphas();
}

// The rain's band list and cleared-row record are dropped, so the next rain draw starts by erasing
// the pane. Every pane timer is killed, so only the new weather's timer runs.
void WeatherPane::SetWeather(WeatherKind kind) {
  rainRects_.clear();
  rainBlank_.clear();
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance())
    dispatcher->KillPaneTimers(this, TimerHandler::kAllTimers);
  // Snow to snow keeps the flakes already falling.
  if (kind != WeatherKind::Snow) RemoveAllSnow();
  const WeatherKind old = kind_;
  // Only alpha mode creates the map view's layers, so only leaving night in that mode deletes
  // them.
  if (old == WeatherKind::Night && kind != WeatherKind::Night && lightMode_ == kAlphaLightMode) DeleteNightLayers();
  kind_ = kind;
  EventDispatcher* dispatcher = EventDispatcher::GetInstance();
  switch (kind) {
    case WeatherKind::Clear:
      // Erased once, so nothing of the previous weather stays on the pane.
      SetCopyMode(kIdleCopyMode);
      BeginDraw();
      EraseAll();
      EndDraw();
      break;
    case WeatherKind::Snow:
      SetCopyMode(kIdleCopyMode);
      // From another weather the pane starts full of flakes.
      if (old != WeatherKind::Snow) AddSnow(Height());
      // The fourth argument comes back to OnTimer as a, which re-arms the timer with it as the
      // interval.
      if (dispatcher) dispatcher->SetPaneTimer(this, kSnowTimer, kTickInterval, kTickInterval, 0);
      break;
    case WeatherKind::Rain:
      // The load mode holds until the first DrawRain switches the pane to the composed rain mode.
      SetCopyMode(kRainLoadCopyMode);
      LoadRainImage();
      if (dispatcher) dispatcher->SetPaneTimer(this, kRainTimer, kTickInterval, kTickInterval, 0);
      break;
    case WeatherKind::Night:
      StartNight();
      break;
  }
  Invalidate(nullptr);
}

// flakes_ is emptied before any flake is destroyed, so the member never lists a destroyed pane.
void WeatherPane::RemoveAllSnow() {
  std::vector<SnowParticlePane*> flakes;
  flakes.swap(flakes_);
  for (SnowParticlePane* flake : flakes) BlackHole::DestroyPaneNow(flake);
}

// Each pass advances the shared schedule once, and a pass may release several flakes or none.
void WeatherPane::AddSnow(int32_t steps) {
  // A pane of no height has nowhere for flakes to fall.
  if (Height() <= 0) return;
  std::vector<SnowSchedule::Release> released;
  for (int32_t i = 0; i < steps; ++i) {
    released.clear();
    SnowSchedule::Shared().Step(&released);
    for (const SnowSchedule::Release& r : released) {
      char name[32];
      // The image name comes from the flake kind, two digits wide: kind 3 gives "snowa03.epf".
      std::snprintf(name, sizeof name, "snowa%02d.epf", static_cast<int>(r.kind));
      auto* flake = new SnowParticlePane(name, 0);
      // Flakes released in earlier passes start lower, as if they had already fallen for the
      // remaining passes. With steps 308, a release at pass 0 with age 0 gets top 302; at pass 307
      // it gets -5, just above the pane.
      const int32_t top = r.age + (steps - i) - 6;
      // Rect is {top, left, bottom, right}; the flake becomes a child of this pane.
      flake->Attach(Rect{top, r.x, top + flake->Height(), r.x + flake->Width()}, nullptr, this);
      flakes_.push_back(flake);
    }
  }
}

// The overlay canvas is made once and reused. Clearing rainBlank_ forces the next DrawRain to
// erase the whole pane first.
void WeatherPane::LoadOverlayImage(const PixMap& image) {
  if (!overlay_) overlay_ = std::make_unique<Canvas>();
  const int32_t width = image.bounds.right - image.bounds.left;
  const int32_t height = image.bounds.bottom - image.bounds.top;
  rainBlank_.clear();
  // An empty image or a failed Create returns here, before any ink spans are worked out.
  if (width <= 0 || height <= 0 || overlay_->Create(width, height) != 0) return;
  overlay_->BeginDraw();
  overlay_->EraseAll();
  const Rect dest{0, 0, height, width};
  overlay_->DrawPixMap(&image, &image.bounds, &dest, 0, 0);
  overlay_->EndDraw();
  // Every row starts as an empty span {0, 0}.
  overlayInk_.assign(static_cast<size_t>(height), InkSpan{});
  int32_t pitch = 0;
  const auto* base = reinterpret_cast<const uint8_t*>(overlay_->GetPixels(&pitch));
  if (!base) return;
  for (int32_t v = 0; v < height; ++v) {
    // Pixels are 16-bit, but pitch counts bytes, so the row address is computed on the byte
    // pointer. A zero pixel counts as cleared.
    const auto* row = reinterpret_cast<const uint16_t*>(base + static_cast<ptrdiff_t>(v) * pitch);
    int32_t left = 0, right = width;
    while (left < width && row[left] == 0) ++left;
    while (right > left && row[right - 1] == 0) --right;
    // A row inked in columns 10..19 gets {10, 20}; an all-zero row keeps {0, 0}.
    if (left < right) overlayInk_[static_cast<size_t>(v)] = InkSpan{left, right};
  }
  overlay_->Unlock();
}

void WeatherPane::LoadRainImage() {
  PixMap image;
  // Frame 0 only; a missing image leaves the overlay as it was.
  ImageLib::GetImage("Rain01.epf", 0, &image);
  if (!image.pBaseAddr) return;
  LoadOverlayImage(image);
}

void WeatherPane::LoadSnowImage() {
  PixMap image;
  ImageLib::GetImage("Snow01.epf", 0, &image);
  if (!image.pBaseAddr) return;
  LoadOverlayImage(image);
}

// Each branch re-arms only its own timer. The handler returns true for every id.
bool WeatherPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  EventDispatcher* dispatcher = EventDispatcher::GetInstance();
  if (id == kRainTimer) {
    rainOffset_ += kRainTickStep;
    // Kept within [0, Height()); with no height the offset just grows by 5.
    if (Height() > 0) rainOffset_ %= Height();
    Invalidate(nullptr);
    if (dispatcher) dispatcher->SetPaneTimer(this, kRainTimer, static_cast<uint32_t>(a), a, 0);
  } else if (id == kNightTimer) {
    // The night timer lapses unless it is still night in alpha mode, and it always re-arms at 500
    // ms.
    if (kind_ == WeatherKind::Night && lightMode_ == kAlphaLightMode) {
      RebuildLightAlphas();
      if (dispatcher) dispatcher->SetPaneTimer(this, kNightTimer, kNightInterval, 0, 0);
    }
  } else if (id == kSnowTimer) {
    // The snow timer lapses once the weather is no longer snow.
    if (kind_ == WeatherKind::Snow) {
      MoveFlakes();
      if (dispatcher) dispatcher->SetPaneTimer(this, kSnowTimer, static_cast<uint32_t>(a), a, b);
    }
  }
  return true;
}

void WeatherPane::MoveFlakes() {
  // An empty pane only gets new flakes this tick; nothing moves.
  if (flakes_.empty()) {
    AddSnow(kFlakesPerTick);
    return;
  }
  std::vector<SnowParticlePane*> kept;
  kept.reserve(flakes_.size());
  for (SnowParticlePane* flake : flakes_) {
    Rect frame;
    flake->GetFrame(&frame);
    // Each flake falls 2 pixels plus its own drift; its left edge stays where it was.
    const int32_t top = frame.top + kFlakeFallStep + flake->Drift();
    flake->MoveTo(top, frame.left);
    // With Height() 308, a flake at top 306 and drift 0 moves to 308 and is destroyed.
    if (frame.left < 0 || frame.left > Width() || top >= Height()) {
      BlackHole::DestroyPaneNow(flake);
      continue;
    }
    bool& toggle = WeatherFlakeToggle();
    toggle = !toggle;
    // Every second flake visited, counted across ticks, advances its animation frame.
    if (!toggle) flake->NextFrame();
    kept.push_back(flake);
  }
  flakes_.swap(kept);
  // A pane of no width gets no new flakes.
  if (Width() != 0) AddSnow(kFlakesPerTick);
}

// Snow draws nothing here, since its flakes are child panes. Night in alpha mode paints the map
// view's layers instead.
void WeatherPane::Draw() {
  if (kind_ == WeatherKind::Rain) DrawRain();
  if (kind_ == WeatherKind::Night && lightMode_ == kOverlayLightMode) DrawNight();
}

void WeatherPane::DrawRain() {
  SetCopyMode(kRainCopyMode);
  const int32_t height = Height();
  // A cleared pane composes nothing: one empty rectangle.
  rainRects_.assign(1, Rect{});
  // A pane of no height has no rows to scroll the rain over.
  if (height <= 0) {
    EraseAll();
    return;
  }
  // Kept modulo the height: the offset only grows otherwise.
  rainOffset_ = (rainOffset_ + kRainRepaintStep) % height;
  if (!overlay_ || overlay_->Width() <= 0 || overlay_->Height() <= 0) {
    EraseAll();
    return;
  }
  const int32_t shift = rainOffset_;
  const int32_t width = std::min(Width(), overlay_->Width());
  const int32_t imageHeight = overlay_->Height();
  // upper is the number of picture rows shown from row shift down to the pane's bottom; the rest
  // wraps to the top. With height 308, shift 42 and a 400-row picture, upper is 266 and restRows
  // is 134, so rows 0..133 show picture rows 266..399.
  const int32_t upper = std::min(height - shift, imageHeight);
  const int32_t restRows = imageHeight > upper ? imageHeight - upper : 0;
  // Each row ends as the picture row it shows (where the picture and its
  // wrapped rest meet, the rest's), or cleared; a picture row without ink is
  // as good as cleared. Only rows of ink are copied, and only rows that held
  // ink are cleared.
  if (static_cast<int32_t>(rainBlank_.size()) != height || rainBlankWidth_ != Width()) {
    EraseAll();
    rainBlank_.assign(static_cast<size_t>(height), 1);
    rainBlankWidth_ = Width();
  }
  // Without a span for each picture row, every shown row counts as inked.
  const bool inkKnown = static_cast<int32_t>(overlayInk_.size()) == imageHeight;
  // Maps a pane row to the picture row it shows, or -1. Rest rows take precedence over the main
  // picture where the two overlap.
  auto shownRow = [&](int32_t v) {
    if (v < restRows) return upper + v;
    if (v >= shift && v < shift + upper) return v - shift;
    return -1;
  };
  // A row is inked only if its span starts left of the drawn width.
  auto inked = [&](int32_t from) {
    if (from < 0) return false;
    if (!inkKnown) return true;
    const InkSpan& ink = overlayInk_[static_cast<size_t>(from)];
    return ink.left < std::min(ink.right, width);
  };
  for (int32_t v = 0; v < height;) {
    const int32_t from = shownRow(v);
    if (inked(from)) {
      // A band of rows that show consecutive picture rows of ink.
      int32_t end = v + 1;
      while (end < height && shownRow(end) == from + (end - v) && inked(from + (end - v))) ++end;
      const Rect source{from, 0, from + (end - v), width};
      const Rect dest{v, 0, end, width};
      CopyBits(overlay_.get(), &source, &dest, 0);
      std::fill(rainBlank_.begin() + v, rainBlank_.begin() + end, 0);
      v = end;
    } else if (!rainBlank_[static_cast<size_t>(v)]) {
      int32_t end = v + 1;
      while (end < height && !rainBlank_[static_cast<size_t>(end)] && !inked(shownRow(end))) ++end;
      const Rect rows{v, 0, end, width};
      EraseRect(&rows);
      std::fill(rainBlank_.begin() + v, rainBlank_.begin() + end, 1);
      v = end;
    } else {
      ++v;
    }
  }
  ListRainRects(shift, upper, width);
}

// Uses the same row mapping as DrawRain, so the bands match what was just drawn.
void WeatherPane::ListRainRects(int32_t shift, int32_t upper, int32_t width) {
  rainRects_.clear();
  const int32_t imageHeight = overlay_->Height();
  if (static_cast<int32_t>(overlayInk_.size()) != imageHeight) {
    // With the ink unknown, the whole pane is one band.
    rainRects_.push_back(Rect{0, 0, Height(), Width()});
    return;
  }
  const int32_t restRows = imageHeight - upper;
  for (int32_t v = 0; v < Height(); ++v) {
    // The wrapped rest is copied last: its rows are the ones shown.
    int32_t from = -1;
    if (v < restRows)
      from = upper + v;
    else if (v >= shift && v < shift + upper)
      from = v - shift;
    if (from < 0) continue;
    const InkSpan ink = overlayInk_[static_cast<size_t>(from)];
    const int32_t left = ink.left, right = std::min(ink.right, width);
    if (left >= right) continue;
    // Touching rows merge into one band widened to both spans; a row without ink starts a new
    // band.
    if (!rainRects_.empty() && rainRects_.back().bottom == v) {
      Rect& band = rainRects_.back();
      band.bottom = v + 1;
      band.left = std::min(band.left, left);
      band.right = std::max(band.right, right);
    } else {
      rainRects_.push_back(Rect{v, left, v + 1, right});
    }
  }
  // Joining neighbours keeps the bands apart: a pixel composed twice would
  // be blended twice.
  while (static_cast<int32_t>(rainRects_.size()) > kMaxRainRects) {
    size_t join = 0;
    for (size_t i = 1; i + 1 < rainRects_.size(); ++i)
      if (rainRects_[i + 1].top - rainRects_[i].bottom < rainRects_[join + 1].top - rainRects_[join].bottom) join = i;
    Rect& first = rainRects_[join];
    const Rect& second = rainRects_[join + 1];
    first = Rect{first.top, std::min(first.left, second.left), second.bottom, std::max(first.right, second.right)};
    rainRects_.erase(rainRects_.begin() + static_cast<ptrdiff_t>(join) + 1);
  }
  // No ink at all still leaves one empty rect, so the list is never empty.
  if (rainRects_.empty()) rainRects_.push_back(Rect{});
}

int32_t WeatherPane::GetDrawRects(Rect* out) {
  // Returns 0 until the first DrawRain of a rain has set the rain copy mode. out needs room for
  // kMaxRainRects rects.
  if (kind_ != WeatherKind::Rain || GetCopyMode() != kRainCopyMode || rainRects_.empty()) return 0;
  if (out) std::copy(rainRects_.begin(), rainRects_.end(), out);
  return static_cast<int32_t>(rainRects_.size());
}
