// The flying effect pane: its path, its frames and its arrival.
#include "world/MovingEffectObjectPane.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/EventDispatcher.h"
#include "core/ExpressionGenerator.h"
#include "core/FastFile.h"
#include "core/Random.h"
#include "display/GrafPort.h"
#include "display/ImageLib.h"
#include "display/PaletteMan.h"
#include "world/MapViewInterface.h"
#include "world/MovingEffectTable.h"

const ClassInfo MovingEffectObjectPane::classInfo(nullptr, &ObjectPane::classInfo);

namespace {
// A formula's value as whole pixels: what is not a finite number counts 0,
// and a value is kept to a range the map view's arithmetic can take.
int32_t MovingEffectPixels(double value) {
  // A value that is NaN or infinite becomes 0, and anything beyond ±10,000,000 is pinned there, so
  // 2.5e8 gives 10000000; the cast below truncates toward zero, so -3.7 gives -3.
  if (!std::isfinite(value)) return 0;
  if (value > 1e7) return 10000000;
  if (value < -1e7) return -10000000;
  return static_cast<int32_t>(value);
}

// One palette id is shared by every moving effect pane. It stays -1 until the first drawn step
// that finds a full palette file, and from then on each step loads its own effect's palette into
// that same id.
int32_t& SharedMovingEffectPaletteId() {
  static int32_t id = -1;
  return id;
}
}  // namespace

MovingEffectObjectPane::MovingEffectObjectPane(int32_t effectIndex, uint32_t sourceX, uint32_t sourceY,
                                               uint32_t targetId, Point source, Point target, Point sourceCell,
                                               Point targetCell)
    : ObjectPane(kObjectEffect, 0, sourceX, sourceY), targetId_(targetId), effectIndex_(effectIndex) {
  std::snprintf(pictureName_, sizeof pictureName_, "Mefc%03d.epf", effectIndex_);
  std::snprintf(paletteName_, sizeof paletteName_, "Mefc%03d.pal", effectIndex_);
  ComputePath(MovingEffectTable::GetRecord(effectIndex), source, target, sourceCell, targetCell);
}

MovingEffectObjectPane::~MovingEffectObjectPane() = default;

Cell MovingEffectObjectPane::PickCell(Point point) const {
  MapViewInterface* view = MapViewInterface::Current();
  // The cell is taken 10 pixels below the point (kCellPickDrop). With no current map view the cell
  // is default-constructed.
  return view ? view->PanePointToCell(Point{point.v + kCellPickDrop, point.h}) : Cell{};
}

void MovingEffectObjectPane::ComputePath(const MovingEffectRecord& record, Point source, Point target,
                                         Point sourceCell, Point targetCell) {
  framesPerCycle_ = record.framesPerCycle > 0 ? record.framesPerCycle : 1;
  directional_ = record.directional;
  // Starting at -1 makes the first drawn frame counter 0.
  frameCounter_ = -1;
  stepInterval_ = record.stepInterval > 0 ? record.stepInterval : 0;
  direction_ = 0;
  if (directional_) {
    const int32_t dx = targetCell.h - sourceCell.h, dy = targetCell.v - sourceCell.v;
    // Ties go to the horizontal case. A vertical-dominant move gives 0 when dy ≤ 0 and 2 when dy >
    // 0; a horizontal one gives 1 when dx ≥ 0 and 3 when dx < 0. For example, dx = -3 and dy = 2
    // gives 3.
    direction_ = std::abs(dx) >= std::abs(dy) ? 1 : 0;
    if (direction_ == 0 && dy > 0) direction_ = 2;
    if (direction_ == 1 && dx < 0) direction_ = 3;
  }
  // The differences are 64-bit so that squaring them for the distance cannot overflow.
  const int64_t DX = int64_t{target.h} - source.h, DY = int64_t{target.v} - source.v;
  const double dist = std::sqrt(static_cast<double>(DX * DX + DY * DY));
  points_.clear();
  cells_.clear();
  if (record.mode == MovingEffectRecord::kTime) {
    ExpressionGenerator* formulas = MovingEffectTable::GetFormulas();
    // With no engine, no formula group or no interval the path stays empty. GetStepCount is then
    // 0, and the first tick goes straight to the arrival branch of OnTimer.
    if (!formulas || record.groupCount <= 0 || stepInterval_ <= 0) return;
    formulas->SetVariable('d', dist);
    // Each flight draws one group at random; the unsigned cast keeps the remainder non-negative.
    const int32_t group = static_cast<int32_t>(static_cast<uint32_t>(NextRandom()) %
                                               static_cast<uint32_t>(record.groupCount));
    const double total = formulas->Evaluate(record.timeFormulas[group]);
    // A total time that is not a number, or beyond a minute, is kept to 0..60 s.
    const int32_t T = !std::isfinite(total) || total <= 0 ? 0
                      : total >= kMaxFlightTime          ? kMaxFlightTime
                                                         : static_cast<int32_t>(total);
    // For example, T = 1000 ms with a 50 ms interval gives 20 steps, evaluated at t = 0, 50, …,
    // 950.
    const int32_t n = T / stepInterval_;
    formulas->SetVariable('T', T);
    // This is the unit vector from source to target. Zero distance gives (0, 0), so the sideways
    // and forward offsets vanish and only the height formula moves the picture.
    const double ux = dist > 0 ? static_cast<double>(DX) / dist : 0, uy = dist > 0 ? static_cast<double>(DY) / dist : 0;
    points_.reserve(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k) {
      formulas->SetVariable('t', static_cast<double>(k) * stepInterval_);
      const double a = formulas->Evaluate(record.sidewaysFormulas[group]);
      const double b = formulas->Evaluate(record.forwardFormulas[group]);
      const double c = formulas->Evaluate(record.heightFormulas[group]);
      // Forward b runs along the flight, and sideways a runs along the perpendicular (h: uy, v:
      // -ux). For a flight to the right (ux = 1, uy = 0), a = 5 moves the point 5 pixels toward
      // smaller v.
      Point p{source.v + MovingEffectPixels(b * uy - a * ux), source.h + MovingEffectPixels(a * uy + b * ux)};
      // The cell is picked before the height is applied, so draw order follows the ground position
      // rather than the lifted picture.
      cells_.push_back(PickCell(p));
      // A height is subtracted from v, which raises the picture; a non-finite height counts as 0.
      p.v = MovingEffectPixels(static_cast<double>(p.v) - (std::isfinite(c) ? c : 0));
      points_.push_back(p);
    }
    return;
  }
  const int64_t whole = static_cast<int64_t>(dist);
  // With a step length below 1 there are no steps, and the flight ends on the first tick.
  const int64_t n = record.stepLength >= 1 ? whole / record.stepLength : 0;
  const int64_t r = whole / 2;
  // An arc needs r > 0, which means a distance of at least 2 pixels, and a positive denominator.
  const bool arc = r * r > 0 && record.arcDenominator > 0;
  const int64_t h = arc ? int64_t{record.arcNumerator} * r / record.arcDenominator : 0;
  points_.reserve(static_cast<size_t>(n));
  for (int64_t k = 0; k < n; ++k) {
    // Points fall at (k+1)/(n+1) of the way, so neither endpoint is drawn. For example, distance
    // 200 with step length 40 gives n = 5 and points at 1/6 through 5/6.
    Point p{static_cast<int32_t>(source.v + DY * (k + 1) / (n + 1)),
            static_cast<int32_t>(source.h + DX * (k + 1) / (n + 1))};
    cells_.push_back(PickCell(p));
    if (arc) {
      const int64_t ex = int64_t{p.h} - source.h, ey = int64_t{p.v} - source.v;
      const int64_t e = static_cast<int64_t>(std::sqrt(static_cast<double>(ex * ex + ey * ey)));
      // The offset (e−r)²·h/r² − h is 0 at the ends and −h at the middle, which lifts the midpoint
      // by h. For example, with r = 100, h = 30 and e = 50, this gives 75000/10000 − 30 = 7 − 30 =
      // −23.
      p.v = static_cast<int32_t>(p.v + (e - r) * (e - r) * h / (r * r) - h);
    }
    points_.push_back(p);
  }
}

void MovingEffectObjectPane::Start() {
  // The first tick comes one step interval after Start, with A and B set to 0.
  if (EventDispatcher* d = EventDispatcher::GetInstance())
    d->SetPaneTimer(this, kStepTimer, static_cast<uint32_t>(stepInterval_), 0, 0);
}

int32_t MovingEffectObjectPane::NextImageFrame() {
  // The counter cycles through 0 to framesPerCycle−1. Directional effects hold four frames per
  // counter, one per direction, so counter 2 with direction 3 gives frame 11.
  const int32_t counter = (frameCounter_ + 1) % framesPerCycle_;
  return directional_ ? counter * 4 + direction_ : counter;
}

void MovingEffectObjectPane::DrawStep() {
  MapViewInterface* view = MapViewInterface::Current();
  // The last drawn area is repainted away before the pane moves.
  if (drawn_) {
    Rect old;
    GetFrame(&old);
    if (view) view->InvalidateMapRect(old);
    drawn_ = 0;
  }
  // Past the last point only the erase above happens.
  if (currentStep_ >= GetStepCount()) return;
  const int32_t frame = NextImageFrame();
  // This advances the counter exactly as NextImageFrame computed it, so the two stay in step.
  frameCounter_ = (frameCounter_ + 1) % framesPerCycle_;
  // The frame's pixels are borrowed from the archive: never freed here.
  PixMap map;
  ImageLib::LoadEpfFrame(pictureName_, frame, &map, GetRohArchive());
  // If the frame is missing, empty or has a hot spot beyond 10000, nothing is drawn and drawn_
  // stays 0.
  if (!map.pBaseAddr || map.bounds.IsEmpty() || map.hotSpotH > kMaxHotSpot || map.hotSpotV > kMaxHotSpot) return;
  uint32_t paletteSize = 0;
  FastFile* roh = GetRohArchive();
  const uint8_t* palette = roh ? roh->FindEntryData(paletteName_, &paletteSize) : nullptr;
  // A palette file shorter than a palette is not used.
  if (palette && paletteSize >= static_cast<uint32_t>(PaletteMan::kPaletteBytes))
    if (PaletteMan* palettes = PaletteMan::GetInstance()) {
      int32_t& id = SharedMovingEffectPaletteId();
      if (id < 0) id = palettes->AllocPaletteId();
      if (id >= 0 && palettes->SetPalette(id, palette)) map.paletteId = id;
    }
  const Point& p = points_[static_cast<size_t>(currentStep_)];
  const int32_t width = map.bounds.Width(), height = map.bounds.Height();
  Rect next;
  next.left = p.h + map.bounds.left - map.hotSpotH;
  // The frame's hot spot lands on the path point, dropped by 14 pixels (kHotSpotDrop).
  next.top = p.v + kHotSpotDrop + map.bounds.top - map.hotSpotV;
  next.right = next.left + width;
  next.bottom = next.top + height;
  drawn_ = 1;
  SetFrame(next);
  const Rect* own = BoundsRect();
  // The pixel store is remade only when the frame size changes.
  if (!HasPixels() || own->Width() != width || own->Height() != height) {
    FreePixels();
    Create(width, height);
  }
  if (HasPixels()) {
    const Rect dest{0, 0, height, width};
    BeginDraw();
    EraseAll();
    DrawPixMap(&map, nullptr, &dest, 0, 0);
    EndDraw();
  }
  const Cell& cell = cells_[static_cast<size_t>(currentStep_)];
  // MoveObjectCell takes the old y and x, then the new y and x, so the pane is re-sorted among the
  // objects of the step's cell.
  if (view)
    view->MoveObjectCell(this, static_cast<int32_t>(GetCellY()), static_cast<int32_t>(GetCellX()), cell.y, cell.x);
  SetCell(static_cast<uint32_t>(cell.x), static_cast<uint32_t>(cell.y));
  if (view) view->InvalidateMapRect(next);
}

bool MovingEffectObjectPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id != kStepTimer) return true;
  // Each tick draws the current point, then schedules the next tick, passing A and B on unchanged.
  if (currentStep_ < GetStepCount()) {
    DrawStep();
    ++currentStep_;
    if (EventDispatcher* d = EventDispatcher::GetInstance())
      d->SetPaneTimer(this, kStepTimer, static_cast<uint32_t>(stepInterval_), a, b);
    return true;
  }
  // The tick after the last point only erases the last frame. The map view then gets the flash
  // timer for the target's id and removes the pane; without a view the pane is left in place.
  DrawStep();
  if (MapViewInterface* view = MapViewInterface::Current()) {
    view->SetMapTimer(kMapFlashTimer, 0, targetId_, 0);
    view->RemoveObject(this);
  }
  return true;
}
