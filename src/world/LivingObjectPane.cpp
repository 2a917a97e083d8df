// The living figure's base: walks, motions, the bar, flash and ripple,
// selection under the mouse, drops and the click request.
#include "world/LivingObjectPane.h"

#include <algorithm>
#include <utility>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/Seams.h"
#include "display/DistortionMap.h"
#include "display/ImageCache.h"
#include "link/PacketField.h"
#include "link/Socket.h"
#include "panes/DraggedPane.h"
#include "panes/ScreenPane.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "world/BalloonPane.h"
#include "world/DamageEffectObjectPane.h"
#include "world/EffectObjectPane.h"
#include "world/MapGeometry.h"
#include "world/MapViewInterface.h"
#include "world/NameObjectPane.h"

// Registers the class with ObjectPane as its parent.
const ClassInfo LivingObjectPane::classInfo(nullptr, &ObjectPane::classInfo);

namespace {

// One selected figure is shared by all living panes; the destructor and OnRemove clear it when it
// is this pane.
LivingObjectPane*& LivingSelectedFigure() {
  static LivingObjectPane* selected = nullptr;
  return selected;
}

// Empty until SetDropSourceKindQuery installs one; while it is empty every spell drop is refused.
LivingObjectPane::DropSourceKindQuery& LivingDropSourceKindQuery() {
  static LivingObjectPane::DropSourceKindQuery query;
  return query;
}

void LivingSetCursorShape(int8_t shape) {
  if (ScreenPane* screen = ScreenPane::GetInstance()) screen->SetCursorShape(shape);
}

// Row n holds the steps of frame indices 0 to n; frames 1 to n add up to one
// cell (28 across, 14 down).
// clang-format off
constexpr int8_t kLivingStepX[8][8] = {
    {0},
    {28, 28},
    {14, 14, 14},
    {9, 9, 10, 9},
    {7, 7, 7, 7, 7},
    {6, 6, 5, 6, 5, 6},
    {5, 5, 5, 4, 5, 5, 4},
    {4, 4, 4, 4, 4, 4, 4, 4},
};
constexpr int8_t kLivingStepY[8][8] = {
    {0},
    {14, 14},
    {7, 7, 7},
    {5, 4, 5, 5},
    {4, 3, 4, 4, 3},
    {3, 3, 2, 3, 3, 3},
    {2, 3, 2, 2, 3, 2, 2},
    {2, 2, 2, 2, 2, 2, 2, 2},
};
// clang-format on
constexpr int32_t kLivingLongWalkX = 4;
constexpr int32_t kLivingLongWalkY = 2;

}  // namespace

LivingObjectPane* LivingObjectPane::GetSelected() { return LivingSelectedFigure(); }

void LivingObjectPane::SetDropSourceKindQuery(DropSourceKindQuery query) {
  LivingDropSourceKindQuery() = std::move(query);
}

LivingObjectPane::LivingObjectPane(uint8_t kind, uint32_t id, uint32_t x, uint32_t y, uint8_t direction)
    : ObjectPane(kind, id, x, y), direction_(direction) {}

// Balloons are removed from the view, and one beep sounds for each child slot that is still
// occupied.
LivingObjectPane::~LivingObjectPane() {
  if (MapViewInterface* view = MapViewInterface::Current()) {
    if (Pane* balloon = balloon_.Get()) view->RemoveBalloon(balloon);
    // A riding pane still attached here was not disposed of with its figure.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
      if (GetChild(slot)) plat::Beep(kLeftoverBeepFrequency, kLeftoverBeepMs);
  }
  balloon_ = LiveRef<Pane>();
  if (LivingSelectedFigure() == this) {
    ClearSelection();
    Redraw();
  }
}

// ---- Timers ----

void LivingObjectPane::ArmTimer(uint32_t id, uint32_t interval, uintptr_t a, uintptr_t b) {
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->SetPaneTimer(this, id, interval, a, b);
  // Copies GetFatalError() into status_ after arming when it is nonzero.
  if (GetFatalError()) status_ = GetFatalError();
}

void LivingObjectPane::StepWalkFrame(int32_t walkLength, uintptr_t a, uintptr_t b) {
  int32_t k = GetFrameIndex() + 1;
  // The walk ends when the next frame reaches a multiple of walkLength. With length 4, frame 3
  // gives k = 4, and the figure goes idle on frame 0. Otherwise it steps again after interval b.
  if (walkLength == 0 || k % walkLength == 0) {
    SetActivity(kIdle);
    k = 0;
  } else {
    ArmTimer(kWalkTimer, static_cast<uint32_t>(b), a, b);
  }
  SetFrameIndex(static_cast<int8_t>(k));
  Redraw();
}

void LivingObjectPane::KillTimerGroup(uint32_t group) {
  if (EventDispatcher* dispatcher = EventDispatcher::GetInstance()) dispatcher->KillPaneTimers(this, group);
}

bool LivingObjectPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  switch (id) {
    case kHealthBarTimer:
      // A bar shown again since this timer was armed has a later end.
      if (plat::TimeDiff(plat::TickCount(), healthBarEnd_) <= 0) ShowHealthBar(false, 0);
      return true;
    case kFlashTimer:
      // Only the timer of the latest Flash carries the current serial, so an older timer does not
      // end a newer flash.
      if (flashOn_ && static_cast<uint32_t>(a) == flashSerial_) {
        flashOn_ = 0;
        Redraw();
      }
      return true;
    case kDistortionTimer: {
      DistortionMapMan* maps = DistortionMapMan::GetInstance();
      if (!maps) {
        // Raising the serial makes any distortion timers still queued fail the serial check below.
        distortionSerial_ += 10;
        StopDistortion();
        Redraw();
        return true;
      }
      if (!distortionOn_ || static_cast<uint32_t>(a) != distortionSerial_) return true;
      ++distortionFrame_;
      if (static_cast<int64_t>(distortionFrame_) >= maps->GetFrameCount(static_cast<int32_t>(distortionMap_)))
        distortionFrame_ = 0;
      // b counts the ticks left. With repeats 3 the distortion advances on three ticks and then
      // stops; with 0 or 1 it stops on the first tick.
      if (b > 1) {
        ArmTimer(kDistortionTimer, distortionInterval_, a, b - 1);
      } else {
        StopDistortion();
      }
      Redraw();
      return true;
    }
    default:
      return false;
  }
}

void LivingObjectPane::OnTimersKilled(uint32_t id) {
  // Only the effect group's kill (or all) ends the bar and the flash: a new
  // walk kills its own group at every step and must not take the bar away.
  if (SameGroup(kHealthBarTimer, id)) {
    if (healthBarEnd_ != 0) ShowHealthBar(false, 0);
    if (flashOn_) {
      flashOn_ = 0;
      Redraw();
    }
  }
  // Killing the distortion's group also ends the distortion.
  if (SameGroup(kDistortionTimer, id) && distortionOn_) {
    StopDistortion();
    Redraw();
  }
}

// ---- Walking and motions ----

void LivingObjectPane::WalkTo(int16_t x, int16_t y, int8_t direction, int16_t interval) {
  // A walk interrupts any activity by killing the walk group first.
  if (activity_ != kIdle) {
    KillTimerGroup(kWalkGroup);
    activity_ = kIdle;
  }
  direction_ = static_cast<uint8_t>(direction);
  activity_ = kWalking;
  frameIndex_ = 0;
  ArmTimer(kWalkTimer, static_cast<uint16_t>(interval), static_cast<uint8_t>(direction),
           static_cast<uint16_t>(interval));
  const uint32_t newX = static_cast<uint16_t>(x), newY = static_cast<uint16_t>(y);
  // The cell jumps to the target at the start of the walk, and the view gets the old and new cell
  // row first. The frames then move only the pixel offset.
  if (newX != GetCellX() || newY != GetCellY()) {
    if (MapViewInterface* view = MapViewInterface::Current())
      view->MoveObjectCell(this, static_cast<int32_t>(GetCellY()), static_cast<int32_t>(GetCellX()),
                           static_cast<int32_t>(newY), static_cast<int32_t>(newX));
    SetCell(newX, newY);
  }
}

void LivingObjectPane::PlayMotion(uint32_t motion, int16_t interval) {
  // Only motion 1 is known here. Its frame count comes from motionFrames_[1], and a running idle
  // animation is cut off to start it.
  if (motion != 1) return;
  if (activity_ == kIdleAnimation) {
    KillTimerGroup(kWalkGroup);
    activity_ = kIdle;
  }
  if (activity_ != kIdle) return;
  activity_ = kMotion;
  frameIndex_ = 0;
  ArmTimer(kMotionTimer, static_cast<uint16_t>(interval), static_cast<uint16_t>(interval), motionFrames_[1]);
  Redraw();
}

int32_t LivingObjectPane::StepTableX(int32_t n, int32_t k) {
  // A walk longer than 7 frames uses a flat 4 across and 2 down per frame. An out-of-range n or k
  // gives 0; for example n = 3, k = 2 gives 10.
  if (n > 7) return kLivingLongWalkX;
  if (n < 0 || k < 0 || k > n) return 0;
  return kLivingStepX[n][k];
}

int32_t LivingObjectPane::StepTableY(int32_t n, int32_t k) {
  if (n > 7) return kLivingLongWalkY;
  if (n < 0 || k < 0 || k > n) return 0;
  return kLivingStepY[n][k];
}

int32_t LivingObjectPane::GetStepX(int32_t n) { return StepTableX(n, frameIndex_); }

int32_t LivingObjectPane::GetStepY(int32_t n) { return StepTableY(n, frameIndex_); }

void LivingObjectPane::StepFrame(int8_t direction, int32_t n) {
  if (activity_ == kIdle) {
    // An idle figure is placed on its cell by the view instead of stepping.
    if (MapViewInterface* view = MapViewInterface::Current()) view->PlaceObject(this);
  } else {
    InvalidateMapArea(nullptr);
    Cell delta;
    if (DirectionDelta(delta, static_cast<uint8_t>(direction))) {
      const Point pixels = CellDeltaToPixels(delta);
      const Point at = GetPositionInParent();
      // The step is scaled by the cell delta's pixels over 28 and 14. A full cell of 28 across
      // multiplies it by 1, and -28 by -1.
      MoveTo(at.v + GetStepY(n) * (pixels.v / 14), at.h + GetStepX(n) * (pixels.h / 28));
    }
    InvalidateOnMap(nullptr);
  }
  MoveAttachments(direction);
}

void LivingObjectPane::SetDirection(uint8_t direction) {
  InvalidateMapArea(nullptr);
  direction_ = direction;
  Redraw();
}

uint16_t LivingObjectPane::GetMotionValue(int32_t motion) const {
  return motion >= 0 && motion < kMotionCount ? motionValues_[motion] : 0;
}

uint16_t LivingObjectPane::GetMotionFrameCount(int32_t motion) const {
  return motion >= 0 && motion < kMotionCount ? motionFrames_[motion] : 0;
}

// ---- Riding panes ----

void LivingObjectPane::MoveAttachments(int8_t) {
  // The gauge and the name label are invalidated before and after they move, so both their old and
  // new spots repaint.
  if (auto* effect = dynamic_cast<EffectObjectPane*>(GetEffect())) effect->UpdateFrame();
  if (auto* balloon = dynamic_cast<BalloonPane*>(balloon_.Get())) balloon->Place();
  if (auto* gauge = dynamic_cast<DamageEffectObjectPane*>(GetHealthGauge())) {
    gauge->InvalidateMapArea(nullptr);
    gauge->PlaceOn(this);
    gauge->InvalidateMapArea(nullptr);
  }
  if (auto* label = dynamic_cast<NameObjectPane*>(GetNameLabel())) {
    label->InvalidateMapArea(nullptr);
    label->PlaceOn(this);
    label->InvalidateMapArea(nullptr);
  }
}

void LivingObjectPane::Replace() {
  MapViewInterface* view = MapViewInterface::Current();
  if (!view) return;
  view->NoteObjectMoved(this);
  view->PlaceObject(this);
}

void LivingObjectPane::OnRemove() {
  MapViewInterface* view = MapViewInterface::Current();
  if (view) {
    if (Pane* balloon = balloon_.Get()) view->RemoveBalloon(balloon);
    // Unlike the destructor, removal has the view dispose of the riding panes.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
      if (ObjectPane* child = GetChild(slot)) view->DisposeObject(child);
  }
  balloon_ = LiveRef<Pane>();
  if (LivingSelectedFigure() == this) {
    ClearSelection();
    Redraw();
  }
}

// ---- Health bar, flash, distortion ----

void LivingObjectPane::ShowHealthBar(bool on, uint32_t level) {
  const bool wasShown = healthBarShown_ != 0;
  if (on) {
    healthBarShown_ = 1;
    // The level is capped at kMaxHealthBarLevel. The timer hides the bar only once the end time
    // has passed, so showing the bar again keeps it past an older timer.
    healthBarLevel_ = std::min(level, kMaxHealthBarLevel);
    healthBarEnd_ = plat::TickCount() + kHealthBarHold;
    ArmTimer(kHealthBarTimer, kHealthBarShown);
  } else {
    healthBarShown_ = 0;
    healthBarEnd_ = 0;
  }
  // Repaints only when the bar was or now is shown.
  if (wasShown || healthBarShown_) InvalidateHealthBar();
}

void LivingObjectPane::DrawHealthBar(int32_t x, int32_t y) {
  if (!healthBarShown_) return;
  if (DamageEffectImageCache* cache = DamageEffectImageCache::GetInstance())
    cache->Draw(static_cast<int32_t>(healthBarLevel_), this, x, y);
}

void LivingObjectPane::InvalidateHealthBar() {
  const Rect* b = BoundsRect();
  // The repainted band runs from the top of the bounds, kHealthBarBand high.
  const Rect band{0, b->left, static_cast<int32_t>(kHealthBarBand), b->right};
  InvalidateOnMap(&band);
}

void LivingObjectPane::Redraw() { InvalidateOnMap(nullptr); }

void LivingObjectPane::Flash(uint8_t colourIndex, uint32_t duration) {
  ++flashSerial_;
  flashColour_ = colourIndex;
  flashEnd_ = plat::TickCount() + duration;
  flashOn_ = 1;
  ArmTimer(kFlashTimer, duration, flashSerial_);
  Redraw();
}

void LivingObjectPane::EndFlash() {
  // A flash is kept while the figure is dying or before its end time.
  if (activity_ == kDying || !flashOn_ || plat::TimeDiff(flashEnd_, plat::TickCount()) > 0) return;
  flashOn_ = 0;
  Redraw();
}

void LivingObjectPane::StartDistortion(uint32_t map, uint32_t interval, uint32_t repeats) {
  distortionOn_ = 1;
  ++distortionSerial_;
  // Intervals are floored at kMinDistortionInterval; the first tick fires at once with the repeats
  // in b.
  distortionInterval_ = std::max(interval, kMinDistortionInterval);
  distortionFrame_ = 0;
  distortionMap_ = map;
  ArmTimer(kDistortionTimer, 0, distortionSerial_, repeats);
}

void LivingObjectPane::StopDistortion() { distortionOn_ = 0; }

void LivingObjectPane::ApplyDistortion() {
  if (!distortionOn_) return;
  DistortionMapMan* maps = DistortionMapMan::GetInstance();
  if (!maps) return;
  Canvas::ApplyDistortion(maps->GetFrame(static_cast<int32_t>(distortionMap_), static_cast<int32_t>(distortionFrame_)));
}

void LivingObjectPane::FlushPendingHit() {
  // The pending hit goes to the map view's flash timer and is cleared. It stays queued while there
  // is no view.
  if (pendingHit_ == 0) return;
  MapViewInterface* view = MapViewInterface::Current();
  if (!view) return;
  view->SetMapTimer(MapViewInterface::kFlashTimer, 0, pendingHit_, 0);
  pendingHit_ = 0;
}

// ---- Drawing ----

void LivingObjectPane::Draw() {
  if (shadeDepth_ > 0) {
    UpdateShadeRect();
    InvalidateBounds();
  }
  // A flash that has expired is cleared here, at draw time.
  if (flashOn_ && plat::TimeDiff(flashEnd_, plat::TickCount()) > 0) flashOn_ = 0;
  if (flashOn_) {
    SetForeColorIndex(flashColour_);
    BlendRect(nullptr);
  }
}

void LivingObjectPane::SetShadeDepth(int32_t depth) {
  if (depth == shadeDepth_) return;
  shadeDepth_ = depth;
  Redraw();
}

void LivingObjectPane::UpdateShadeRect() {
  Rect r = *BoundsRect();
  // Computed in 64 bits and clamped at 0. For example, bottom 80 and depth 30 give a top of 50
  // minus kShadeBandExtra.
  const int64_t top = int64_t{r.bottom} - shadeDepth_ - kShadeBandExtra;
  r.top = top < 0 ? 0 : static_cast<int32_t>(top);
  SetShadeRect(r, false);
}

// ---- Selection, highlight and names ----

bool LivingObjectPane::SetHighlight(uint8_t on) {
  if (on == highlight_) return true;
  // Unless the figure is selected, the name is shown only while the highlight is exactly 1.
  if (!selected_) nameShown_ = on == 1 ? 1 : 0;
  if (ObjectPane* label = GetNameLabel()) label->SetHighlight(on);
  highlight_ = on;
  Redraw();
  return true;
}

void LivingObjectPane::SetNamePinned(uint8_t pinned) {
  namePinned_ = pinned;
  // Pinning forces the name on; unpinning does not hide it.
  if (pinned) nameShown_ = 1;
}

void LivingObjectPane::Select() {
  LivingSelectedFigure() = this;
  selected_ = 1;
}

void LivingObjectPane::ClearSelection() {
  // The old selection loses its flag before the shared pointer is cleared.
  if (LivingObjectPane* figure = LivingSelectedFigure()) figure->selected_ = 0;
  LivingSelectedFigure() = nullptr;
}

void LivingObjectPane::SetHover(uint8_t on) {
  if (hover_ == on) return;
  hover_ = on;
  Redraw();
}

void LivingObjectPane::EndDropHover() { SetHover(0); }

// ---- Input ----

bool LivingObjectPane::InMouseBox(const Event& event) const {
  const Rect* b = BoundsRect();
  const int32_t middle = b->Width() / 2;
  // The hit box is centred on the bounds' width, kHitHalfWidth each side. Tall figures lose
  // kTallMargin at the top and bottom; others lose kHitTopMargin at the top only.
  if (event.h < middle - kHitHalfWidth || event.h >= middle + kHitHalfWidth) return false;
  if (b->Height() >= kTallFigure) return event.v >= b->top + kTallMargin && event.v < b->bottom - kTallMargin;
  return event.v >= b->top + kHitTopMargin && event.v < b->bottom;
}

bool LivingObjectPane::OnMouseEvent(Event& event) {
  if (IsDead()) return true;
  const bool inside = InMouseBox(event);
  // The row is taken in parent coordinates, in 64 bits.
  const int64_t row = int64_t{event.v} + GetPositionInParent().v;
  const bool isSelected = LivingSelectedFigure() == this;
  MapViewInterface* view = MapViewInterface::Current();
  switch (event.kind) {
    case kMouseMove:
      if (inside && row < kMouseRowLimit) {
        // A figure takes the selection only when none is selected; one that refuses selection
        // clears it and resets the cursor.
        if (!LivingSelectedFigure()) {
          if (RefusesSelection()) {
            ClearSelection();
            LivingSetCursorShape(0);
          } else {
            Select();
            LivingSetCursorShape(1);
          }
        }
        if (GetObjectKind() == kObjectHuman && LivingSelectedFigure() == this) {
          nameShown_ = 1;
          if (ObjectPane* label = GetNameLabel()) label->SetHighlight(1);
        }
      } else {
        if (!highlight_) {
          nameShown_ = 0;
          if (ObjectPane* label = GetNameLabel()) label->SetHighlight(0);
        }
        if (isSelected) {
          ClearSelection();
          LivingSetCursorShape(0);
        }
      }
      // Mouse moves are never consumed, so other panes see them too.
      return false;
    case kRightDoubleClick:
    case kRightDown:
      if (!inside || !isSelected) return false;
      // A right button press needs Ctrl to start a chase; a right double click does not.
      if (event.kind == kRightDown && (event.modifiers & kModCtrl) == 0) return false;
      if (view) {
        view->CancelPath();
        view->StartChase(GetId());
      }
      return true;
    case kLeftDoubleClick:
      if (!inside || row > kMouseRowLimit || !isSelected) return false;
      // Double-clicking another figure sends a click to the server. On the player's own figure it
      // toggles the equipment panel, unless Shift is held.
      if (!view || view->GetPlayer() != this) {
        SendClick();
        return true;
      }
      if ((event.modifiers & kModShift) == 0) {
        view->ToggleEquipmentPanel();
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool LivingObjectPane::AcceptDrop(DropRecord* drop, uint8_t hovering) {
  if (IsDead() || !drop) return false;
  const Rect* b = BoundsRect();
  const int32_t middle = b->Width() / 2;
  // The drop box uses the same horizontal band as the mouse box, over the bottom kDropHeight rows.
  const bool inBox = drop->h >= middle - kHitHalfWidth && drop->h < middle + kHitHalfWidth &&
                     drop->v >= b->Height() - kDropHeight && drop->v < b->Height();
  MapViewInterface* view = MapViewInterface::Current();
  bool takes = false;
  if (inBox && drop->kind == kDropItemKind) {
    // Items are never taken on the player's own figure.
    takes = !(view && view->GetPlayer() == this);
  } else if (inBox && drop->kind == kDropSpellKind) {
    const DropSourceKindQuery& query = LivingDropSourceKindQuery();
    takes = query && query(drop->source) == kTargetedSpellKind;
  }
  if (!takes) {
    SetHover(0);
    return false;
  }
  if (hovering) {
    SetHover(1);
    return true;
  }
  // The source slot pane does the giving or casting on its own timer. The
  // record's source cannot be stale (see DropRecord).
  InputHandler* source = static_cast<Pane*>(const_cast<void*>(drop->source));
  EventDispatcher* dispatcher = EventDispatcher::GetInstance();
  if (source && dispatcher && LObject::IsAlive(source))
    dispatcher->SetPaneTimer(source, drop->kind == kDropItemKind ? 1 : 0, 0, 0, GetId());
  if (GetFatalError()) status_ = GetFatalError();
  SetHover(0);
  return true;
}

void LivingObjectPane::SendClick() {
  MapViewInterface* view = MapViewInterface::Current();
  Socket* link = Socket::GetLink();
  if (!view || view->IsBusy() || !link) return;
  // The packet holds the opcode, the kind, and the 32-bit id at offset 2.
  uint8_t packet[kClickBytes + 1];  // the field helpers write one byte past each field
  PacketPutU8(kClickOpcode, packet);
  PacketPutU8(kClickKind, packet + 1);
  PacketPutU32(GetId(), packet + 2);
  link->SendPacket(packet, kClickBytes);
}

// The seam reports whether a drop source query has been installed.
QV_SEAM("LivingObjectPane.DropSourceKindQuery", [] { return bool(LivingDropSourceKindQuery()); });
