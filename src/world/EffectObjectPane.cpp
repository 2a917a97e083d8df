// The effect pane: its identity, its frames and its timer.
#include "world/EffectObjectPane.h"

#include "core/EventDispatcher.h"
#include "display/EffectImagePool.h"
#include "display/Image.h"
#include "world/LivingObjectPane.h"
#include "world/MapGeometry.h"
#include "world/MapViewInterface.h"
#include "world/UserPane.h"

const ClassInfo EffectObjectPane::classInfo(nullptr, &ObjectPane::classInfo);

namespace {
// The speed class whose step lengths place an effect on a walking monster.
constexpr int32_t kEffectStepSpeedClass = 4;
// Dividing a cell step's pixel delta by these gives the number of half cells it spans on each
// axis, which scales the figure's step lengths in Anchor.
constexpr int32_t kEffectCellHalfWidth = 28;
constexpr int32_t kEffectCellHalfHeight = 14;
}  // namespace

// The arguments arrive as y then x and are handed to ObjectPane as x then y. The pane shows no
// image until UpdateFrame gives it a frame.
EffectObjectPane::EffectObjectPane(uint32_t targetId, uint16_t effectNumber, uint32_t frameInterval, uint32_t y,
                                   uint32_t x)
    : ObjectPane(kObjectEffect, 0, x, y),
      targetId_(targetId),
      effectNumber_(effectNumber),
      frameInterval_(frameInterval) {
  SetImageView(nullptr, Rect{});
}

// Images are released only when Acquire found a pool, so a pane that never took them gives nothing
// back.
EffectObjectPane::~EffectObjectPane() {
  if (acquired_)
    if (EffectImagePool* pool = EffectImagePool::GetInstance()) pool->ReleaseUser(effectNumber_, this);
}

// acquired_ also stays as it was.
void EffectObjectPane::Reset(uint32_t targetId, uint32_t frameInterval, uint32_t y, uint32_t x) {
  targetId_ = targetId;
  frameInterval_ = frameInterval;
  SetCell(x, y);
  step_ = 0;
}

void EffectObjectPane::Acquire() {
  if (EffectImagePool* pool = EffectImagePool::GetInstance()) {
    pool->AcquireSession(effectNumber_, this);
    acquired_ = true;
  }
}

// The pool's frame interval replaces the one given at construction unless the pool answers 0,
// which keeps the given one.
void EffectObjectPane::Start() {
  Acquire();
  if (EffectImagePool* pool = EffectImagePool::GetInstance())
    if (const int32_t interval = pool->GetFrameInterval(effectNumber_); interval != 0)
      frameInterval_ = static_cast<uint32_t>(interval);
  step_ = 0;
  MapViewInterface* view = MapViewInterface::Current();
  if (targetId_ != 0) {
    // Without a view there is no figure, and the facing is left as it was.
    auto* figure = dynamic_cast<LivingObjectPane*>(view ? view->FindObject(targetId_) : nullptr);
    if (figure) {
      // A figure carries one effect: the older one leaves the map first.
      if (ObjectPane* old = figure->GetEffect(); old && old != this) {
        // Its timers are killed first, so the old pane gets no further tick once it is detached
        // and disposed.
        if (EventDispatcher* d = EventDispatcher::GetInstance()) d->KillPaneTimers(old, TimerHandler::kAllTimers);
        figure->DetachEffect(old);
        view->DisposeObject(old);
      }
      // Checked so that a second Start on the same figure does not attach the pane twice.
      if (figure->GetEffect() != this) figure->AttachEffect(this);
      facing_ = figure->GetDirection();
    }
  } else {
    facing_ = kDefaultFacing;
  }
  UpdateFrame();
  EventDispatcher* d = EventDispatcher::GetInstance();
  // Without a dispatcher the first frame is shown, but the pane never steps and never ends.
  if (!d) return;
  startTime_ = TimeNow();
  // The interval also rides along as the timer's first value. OnTimer passes that value back to
  // Tick as the interval to re-arm with.
  d->SetPaneTimer(this, kFrameTimer, frameInterval_, frameInterval_, frameInterval_);
}

int32_t EffectObjectPane::CurrentFrame() {
  EffectImagePool* pool = EffectImagePool::GetInstance();
  // A step past the int32 range counts as ended (-1) instead of turning negative in the cast. Tick
  // reads any negative frame from the pool as the end as well.
  if (!pool || step_ > 0x7FFFFFFF) return -1;
  return pool->MapFrame(effectNumber_, static_cast<int32_t>(step_));
}

void EffectObjectPane::GetDrawOffset(int32_t* x, int32_t* y) { GetFrameOffset(x, y, CurrentFrame(), nullptr); }

// The base pane draws at no offset; the frame and the image are unused.
void EffectObjectPane::GetFrameOffset(int32_t* x, int32_t* y, int32_t, Image*) {
  *x = 0;
  *y = 0;
}

Point EffectObjectPane::Anchor() {
  MapViewInterface* view = MapViewInterface::Current();
  if (!view) return Point{};
  // An effect on a cell, or one whose target is gone or is not a living figure, sits on its own
  // cell.
  auto* figure = targetId_ != 0 ? dynamic_cast<LivingObjectPane*>(view->FindObject(targetId_)) : nullptr;
  if (!figure)
    return view->CellToPanePoint(static_cast<int32_t>(GetCellX()), static_cast<int32_t>(GetCellY()));
  Point anchor =
      view->CellToPanePoint(static_cast<int32_t>(figure->GetCellX()), static_cast<int32_t>(figure->GetCellY()));
  // Only a walking figure is between cells. In any other activity, or for a direction with no cell
  // delta, the figure's cell is the anchor.
  if (figure->GetActivity() != LivingObjectPane::kWalking) return anchor;
  Cell delta;
  if (!DirectionDelta(delta, figure->GetDirection())) return anchor;
  const Point pixels = CellDeltaToPixels(delta);
  const int32_t phase = figure->GetFrameIndex();
  // Worked numbers: frame index 3, step length 7 and a pixel delta of 28 give 3 * 7 * (28 / 28) =
  // 21 pixels along the step. A monster's anchor then lies 28 - 21 = 7 pixels short of its new
  // cell.
  const int32_t stepH = phase * figure->GetStepX(kEffectStepSpeedClass) * (pixels.h / kEffectCellHalfWidth);
  const int32_t stepV = phase * figure->GetStepY(kEffectStepSpeedClass) * (pixels.v / kEffectCellHalfHeight);
  // A player pane reports its own step offset, and stepH and stepV go unused.
  if (const auto* player = dynamic_cast<const UserPane*>(figure)) {
    Point offset;
    player->GetStepOffset(offset);
    anchor.h += offset.h;
    anchor.v += offset.v;
  } else if (figure->GetObjectKind() == kObjectMonster) {
    // A monster stands on its new cell while it walks: the whole step lies
    // behind it, and each phase brings it nearer.
    anchor.h += stepH - pixels.h;
    anchor.v += stepV - pixels.v;
  } else {
    anchor.h += stepH;
    anchor.v += stepV;
  }
  return anchor;
}

void EffectObjectPane::UpdateFrame() {
  EffectImagePool* pool = EffectImagePool::GetInstance();
  if (!pool) return;
  // While the step has no frame nothing changes, so the last frame stays where it is.
  const int32_t frame = CurrentFrame();
  if (frame < 0) return;
  Rect rect;
  int32_t hotX = 0, hotY = 0, directional = 0;
  // A frame the pool cannot describe leaves the pane as it was.
  if (!pool->GetFrameInfo(effectNumber_, frame, &rect, &hotX, &hotY, &directional)) return;
  int32_t mode = 0;
  Image* image = pool->GetFrameImage(effectNumber_, frame, &mode);
  bool flipH = false, flipV = false;
  // Only frames marked directional follow the facing. Facing 0 flips vertically, 2 flips
  // horizontally, 3 flips both, and any other facing does not flip.
  if (directional) {
    flipV = facing_ == 0 || facing_ == 3;
    flipH = facing_ == 2 || facing_ == 3;
  }
  // Mirroring moves the hot spot to the far side. With rect.left 10, rect.right 50 and hotX 20,
  // the image starts 10 pixels left of the anchor unflipped and 30 pixels left when flipped.
  const int32_t offsetH = flipH ? hotX - rect.right : rect.left - hotX;
  const int32_t offsetV = flipV ? hotY - rect.bottom : rect.top - hotY;
  if (!image) return;
  SetCopyMode(mode);
  const Point anchor = Anchor();
  const Rect& imageRect = image->GetRect();
  Rect next;
  next.top = anchor.v + offsetV + kHotSpotDrop;
  next.left = anchor.h + offsetH;
  next.bottom = next.top + (imageRect.bottom - imageRect.top);
  next.right = next.left + (imageRect.right - imageRect.left);
  MapViewInterface* view = MapViewInterface::Current();
  Rect old;
  // Both the old frame and the new one are invalidated, so the area the effect leaves is repainted
  // as well as the area where it lands.
  GetFrame(&old);
  if (view) view->InvalidateMapRect(old);
  Release();
  SetImageView(image, imageRect);
  SetViewFlip(flipH, flipV);
  SetFrame(next);
  if (view) view->InvalidateMapRect(next);
}

void EffectObjectPane::Tick(uint32_t now, uint32_t interval, uintptr_t a, uintptr_t b) {
  InvalidateMapArea(nullptr);
  // The step comes from elapsed time rather than a count of ticks, so late ticks skip frames.
  // Started at 1000 and ticked at 1350 with interval 100, the step is 3. An interval of 0 advances
  // one step per tick.
  if (frameInterval_ >= 1)
    step_ = (now - startTime_) / frameInterval_;
  else
    ++step_;
  const bool over = CurrentFrame() < 0;
  // A repeating effect takes the images again and starts over from step 0 at now.
  if (over && RestartAtEnd()) {
    Acquire();
    startTime_ = now;
    step_ = 0;
  }
  EventDispatcher* d = EventDispatcher::GetInstance();
  // An ended effect does not re-arm its timer. The map view removes it through the remove timer,
  // given its serial and the pane, and the figure stops carrying it.
  if (over && !RestartAtEnd()) {
    MapViewInterface* view = MapViewInterface::Current();
    if (!view) return;
    view->SetMapTimer(kMapRemoveTimer, 0, static_cast<uintptr_t>(AsObject()->Serial()),
                      reinterpret_cast<uintptr_t>(AsObject()));
    if (targetId_ != 0)
      if (auto* figure = dynamic_cast<LivingObjectPane*>(view->FindObject(targetId_))) figure->DetachEffect(this);
    // Cleared so that later anchor lookups place the pane on its own cell.
    targetId_ = 0;
    return;
  }
  UpdateFrame();
  // The frame timer is armed again for the next step with the same values.
  if (d) d->SetPaneTimer(this, kFrameTimer, interval, a, b);
}

bool EffectObjectPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // Timers with other ids are swallowed without effect.
  if (id != kFrameTimer) return true;
  // The timer's first value is the interval, as Start arms it.
  Tick(TimeNow(), static_cast<uint32_t>(a), a, b);
  return true;
}

uint32_t EffectObjectPane::TimeNow() {
  const EventDispatcher* d = EventDispatcher::GetInstance();
  // Without a dispatcher the clock stands at 0.
  return d ? d->Now() : 0;
}
