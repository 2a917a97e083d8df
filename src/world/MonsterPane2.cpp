// The monster pane: sprite frames, their layout on the map, the idle
// schedule, the attack motion and the death.
#include "world/MonsterPane2.h"

#include <algorithm>
#include <cstdio>

#include "core/FastFile.h"
#include "core/Random.h"
#include "panes/BlackHole.h"
#include "panes/PaneRoles.h"
#include "world/MapGeometry.h"
#include "world/MapViewInterface.h"

// Shows a monster figure on the map from the frames of an mpf sprite file. ChooseFrame picks a
// frame by activity, frame index and direction, and LayoutSpriteFrame turns it into a pane
// rectangle around the cell's canvas point. LayoutFrame applies that rectangle through the map
// view published by MapViewInterface and invalidates the old and new areas. Timers drive walking,
// the motion and idle cycles; ScheduleIdle is retried after each handled timer. Die widens the
// pane, and DeathStep fades and shears it step by step until the map view removes it.
const ClassInfo MonsterPane2::classInfo(nullptr, &LivingObjectPane::classInfo);

MonsterPane2::MonsterPane2(uint32_t id, uint32_t x, uint32_t y, int8_t direction, uint16_t sprite)
    : LivingObjectPane(kObjectMonster, id, x, y, static_cast<uint8_t>(direction)),
      monsterNumber_(sprite - kFirstSprite),
      spriteNumber_(sprite) {
  LoadSprite(monsterNumber_, &sprite_, &paletteId_);
  // The first redraw timer carries the direction, which OnTimer applies with SetDirection when it
  // fires.
  ArmTimer(kFirstRedrawTimer, kFirstRedrawDelay, static_cast<uint8_t>(direction));
}

MonsterPane2::~MonsterPane2() = default;

// Numbers above kMaxMonsterNumber leave an empty image and return false without opening the
// archive. Others load the name with the number in three digits (7 gives mns007.mpf) and return
// the loader's result.
bool MonsterPane2::LoadSprite(uint32_t number, MpfImage* image, int32_t* paletteId) {
  if (number > kMaxMonsterNumber) {
    *image = MpfImage{};
    return false;
  }
  char name[32];
  std::snprintf(name, sizeof name, "mns%03u.mpf", number);
  return image->Load(GetHadesArchive(), name, paletteId);
}

void MonsterPane2::ReloadSprite() { LoadSprite(monsterNumber_, &sprite_, &paletteId_); }

// ---- Frames ----

int32_t MonsterPane2::ChooseFrame(uint32_t activity, int32_t k, uint8_t direction, const MpfImage& sprite,
                                  int32_t motion) {
  // An empty sprite gives frame 0, and a negative frame index counts as 0.
  const int32_t count = sprite.GetFrameCount();
  if (count <= 0) return 0;
  k = std::max(k, 0);
  const int32_t walkStart = sprite.GetWalkStart(), walkLength = sprite.GetWalkLength();
  // Walk start and length are the fallback: an idle or motion sequence of length 0 shows the walk
  // start frame. Example: idle start 4, length 3, index 5 gives frame 6; facing 1 or 2 it becomes
  // 9, or stays 6 when the sprite has no frame 9.
  int32_t f = walkStart, length = walkLength;
  switch (activity) {
    case kIdle:
    case kIdleAnimation:
      if (sprite.GetIdleLength() != 0) {
        length = sprite.GetIdleLength();
        f = sprite.GetIdleStart() + k % length;
      }
      break;
    case kWalking:
      if (walkLength != 0) f = walkStart + k % walkLength;
      break;
    case kMotion:
      if (sprite.GetMotionLength(motion) != 0) {
        length = sprite.GetMotionLength(motion);
        f = sprite.GetMotionStart(motion) + k % length;
      }
      break;
    default:
      // Other activities, dying among them, answer frame 0.
      return 0;
  }
  // Right and down show the second set of frames.
  if (direction == 1 || direction == 2) {
    f += length;
    if (f >= count) f -= length;
  }
  return f;
}

SpriteFrameLayout MonsterPane2::LayoutSpriteFrame(const MpfImage& sprite, int32_t f, uint8_t direction, Point cellPoint,
                                                  bool walking, int32_t k, bool ownFigure, int32_t lift,
                                                  int32_t minWidth) {
  SpriteFrameLayout out;
  // Without frames the layout stays at its defaults and hasFrames stays false.
  if (sprite.GetFrameCount() <= 0) return out;
  out.hasFrames = true;
  Rect e;
  Point origin;
  // A frame whose pixels the file does not hold is laid out as an empty
  // one, so that a damaged table cannot ask for a canvas of any size.
  PixMap pixels;
  if (sprite.GetFramePixMap(f, &pixels)) {
    sprite.GetFrameRect(f, &e);
    sprite.GetFrameOrigin(f, &origin);
  }
  int32_t left, right;
  // Directions 2 and 3 flip the extent about the origin, so left comes from the frame's right
  // edge; Draw mirrors the pixels for the same directions.
  if (direction == 2 || direction == 3) {
    left = cellPoint.h + origin.h - e.right;
    right = cellPoint.h + origin.h - e.left;
  } else {
    left = cellPoint.h + e.left - origin.h;
    right = cellPoint.h + e.right - origin.h;
  }
  // The origin stands on the middle of the diamond.
  int32_t top = cellPoint.v + e.top - origin.v + 14;
  int32_t bottom = cellPoint.v + e.bottom - origin.v + 14;
  const int32_t n = sprite.GetWalkLength();
  Cell delta;
  // While walking, the figure is offset by (2k + 1) / (2n) of one cell step, the middle of step k
  // of n: with n = 4, k = 0 and a 32-pixel step the offset is 4. Figures other than the player's
  // own are shifted one full step back, so they appear to come from the cell they left.
  if (walking && n > 0 && DirectionDelta(delta, direction)) {
    const Point d = CellDeltaToPixels(delta);
    const int32_t ox = static_cast<int16_t>(((2 * k + 1) * d.h) / (2 * n));
    const int32_t oy = static_cast<int16_t>(((2 * k + 1) * d.v) / (2 * n));
    const int32_t mx = ownFigure ? ox : ox - d.h;
    const int32_t my = ownFigure ? oy : oy - d.v;
    left += mx;
    right += mx;
    top += my;
    bottom += my;
  }
  // lift raises only the top edge.
  top -= lift;
  // A frame narrower than minWidth is widened around its centre, and drawX records where the real
  // frame starts. With left 100, right 120 and minWidth 40, widened is 90, drawX is 10 and the
  // span is 90..130.
  if (right - left < minWidth) {
    const int32_t widened = (left + right) / 2 - minWidth / 2;
    out.drawX = left - widened;
    left = widened;
    right = widened + minWidth;
  }
  out.frame = Rect{top, left, bottom, right};
  // Width and height are the frame's own extent, without lift, widening or walk offset.
  out.width = e.right - e.left;
  out.height = e.bottom - e.top;
  return out;
}

void MonsterPane2::LayoutFrame(int32_t lift, int32_t minWidth, int32_t* width, int32_t* height) {
  MapViewInterface* view = MapViewInterface::Current();
  // Without a map view the cell point is (0, 0) and nothing is invalidated, but the frame is still
  // set.
  const Point at =
      view ? view->CellToPanePoint(static_cast<int32_t>(GetCellX()), static_cast<int32_t>(GetCellY())) : Point{};
  const bool own = view && view->GetPlayer() == this;
  const SpriteFrameLayout layout = LayoutSpriteFrame(sprite_, GetMotionFrame(), GetDirection(), at,
                                                     GetActivity() == kWalking, GetFrameIndex(), own, lift, minWidth);
  // A wide frame starts at the frame's left edge, whatever narrow frame
  // came before it.
  drawX_ = layout.drawX;
  Rect old;
  GetFrame(&old);
  // The frame is replaced only when it differs from the current one and the two are not both
  // empty. Both areas are invalidated so that the figure's former place repaints.
  if ((!old.IsEmpty() || !layout.frame.IsEmpty()) && !(old == layout.frame)) {
    if (view) {
      view->InvalidateMapRect(old);
      view->InvalidateMapRect(layout.frame);
    }
    SetFrame(layout.frame);
  }
  *width = layout.width;
  *height = layout.height;
  MoveAttachments(static_cast<int8_t>(GetDirection()));
}

// Reports a width and height: from the layout while alive, from the current bounds while dead.
void MonsterPane2::GetDrawOffset(int32_t* x, int32_t* y) {
  if (IsDead()) {
    // The dying figure keeps its widened frame.
    *x = BoundsRect()->Width();
    *y = BoundsRect()->Height();
    return;
  }
  LayoutFrame(0, kMinFrameWidth, x, y);
}

int32_t MonsterPane2::GetMotionFrame() {
  return ChooseFrame(GetActivity(), GetFrameIndex(), GetDirection(), sprite_, motionEntry_);
}

// The walk step comes from the step tables by walk length and frame index; the argument is
// ignored.
int32_t MonsterPane2::GetStepX(int32_t) { return StepTableX(sprite_.GetWalkLength(), GetFrameIndex()); }

int32_t MonsterPane2::GetStepY(int32_t) { return StepTableY(sprite_.GetWalkLength(), GetFrameIndex()); }

void MonsterPane2::UpdateShadeRect() {
  const int32_t f = GetMotionFrame();
  Point origin;
  Rect e;
  sprite_.GetFrameOrigin(f, &origin);
  sprite_.GetFrameRect(f, &e);
  Rect r = *BoundsRect();
  // The shade's top edge lies at the origin's depth below the frame top, minus the shade depth,
  // and never above 0.
  r.top = std::max(0, origin.v - e.top - GetShadeDepth());
  SetShadeRect(r, false);
}

// ---- Drawing ----

void MonsterPane2::InvalidateOnMap(const Rect* r) {
  // While alive the layout is recomputed first, so the invalidated area matches the current frame;
  // a dying figure keeps the frame Die widened.
  if (!IsDead()) {
    int32_t w = 0, h = 0;
    LayoutFrame(0, kMinFrameWidth, &w, &h);
  }
  ObjectPane::InvalidateOnMap(r);
}

void MonsterPane2::Draw() {
  // A dying monster's canvas keeps what its death steps made of it.
  if (IsDead()) return;
  const int32_t f = GetMotionFrame();
  EraseAll();
  PixMap frame;
  if (sprite_.GetFramePixMap(f, &frame)) {
    frame.paletteId = paletteId_;
    // The frame is drawn at drawX_, so a narrow frame keeps its place inside a widened pane.
    const Rect dest{0, drawX_, frame.bounds.Height(), drawX_ + frame.bounds.Width()};
    const uint8_t mirror = GetDirection() == 2 || GetDirection() == 3 ? 1 : 0;
    DrawPixMap(&frame, nullptr, &dest, 0, mirror);
  }
  ApplyDistortion();
  // Hovering blends the hover colour over the whole pane instead of applying the tint.
  if (IsHovered()) {
    SetForeColorIndex(kHoverColour);
    BlendRect(nullptr);
  } else {
    ApplyTint();
  }
  LivingObjectPane::Draw();
}

void MonsterPane2::RefreshImages() {
  const Rect* b = BoundsRect();
  // The health bar is centred across the bounds, at the top.
  DrawHealthBar((b->left + b->right) / 2 - kHealthBarHalfWidth, 0);
}

// ---- Walking, motion, idle ----

void MonsterPane2::MoveToCell(int32_t x, int32_t y) {
  // Negative cells are refused before anything changes. The list entry moves before SetCell,
  // because MoveObjectCell is given the old cell from the pane's own fields.
  if (x < 0 || y < 0) return;
  if (MapViewInterface* view = MapViewInterface::Current())
    view->MoveObjectCell(this, static_cast<int32_t>(GetCellY()), static_cast<int32_t>(GetCellX()), y, x);
  SetCell(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  Replace();
}

void MonsterPane2::WalkTo(int16_t x, int16_t y, int8_t direction, int16_t interval) {
  // A walk timer still running is killed, and a figure that is not idle is redrawn idle, before
  // the new step starts from frame 0.
  KillTimerGroup(kWalkGroup);
  if (GetActivity() != kIdle) {
    SetActivity(kIdle);
    Redraw();
  }
  SetDirectionField(static_cast<uint8_t>(direction));
  SetActivity(kWalking);
  SetFrameIndex(0);
  // The walk timer carries the direction and the interval, which StepWalkFrame receives as a and
  // b.
  ArmTimer(kWalkTimer, static_cast<uint16_t>(interval), static_cast<uint8_t>(direction),
           static_cast<uint16_t>(interval));
  // The cell given is where the step starts; the monster stands on the one
  // it steps to, and the layout shows it coming from the first.
  if (static_cast<uint32_t>(static_cast<uint16_t>(x)) != GetCellX() ||
      static_cast<uint32_t>(static_cast<uint16_t>(y)) != GetCellY())
    MoveToCell(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
  Cell delta;
  // A direction without a delta leaves the figure on the start cell. Start (10, 10) with delta (1,
  // 0) leaves it listed on (11, 10).
  if (DirectionDelta(delta, static_cast<uint8_t>(direction)))
    MoveToCell(static_cast<int32_t>(GetCellX()) + delta.x, static_cast<int32_t>(GetCellY()) + delta.y);
  Redraw();
}

void MonsterPane2::PlayMotion(uint32_t motion, int16_t) {
  // Only motion 1 plays, and only from idle: a running idle animation is cut off, while walking or
  // another motion ignores the request.
  if (motion != 1) return;
  if (GetActivity() == kIdleAnimation) {
    KillTimerGroup(kWalkGroup);
    SetActivity(kIdle);
  }
  if (GetActivity() != kIdle) return;
  SetActivity(kMotion);
  SetFrameIndex(0);
  motionEntry_ = 0;
  ArmTimer(kMotionTimer, kMotionFrameInterval);
  Redraw();
}

void MonsterPane2::ScheduleIdle() {
  const int32_t length = sprite_.GetIdleLength();
  // Runs only while idle and only when the sprite has an idle sequence.
  if (GetActivity() != kIdle || length == 0) return;
  const int32_t alternative = sprite_.GetIdleAltLength();
  const uint32_t rate = static_cast<uint32_t>(sprite_.GetIdleRate());
  // When the two lengths match, the cycle repeats every rate times kIdleRateUnit.
  if (length == alternative) {
    if (rate != 0 && length > 1)
      ArmTimer(kIdleTimer, rate * kIdleRateUnit, rate * kIdleRateUnit, static_cast<uint32_t>(length));
  } else {
    // The rate is the chance in percent of the longer cycle.
    const uint32_t roll = static_cast<uint32_t>(NextRandom()) % 100;
    // With rate 30, a roll of 0..29 plays the idle length and 30..99 the alternative.
    const int32_t cycle = roll < rate ? length : alternative;
    ArmTimer(kIdleTimer, kMixedIdleInterval, kMixedIdleInterval, static_cast<uint32_t>(cycle));
  }
  SetActivity(kIdleAnimation);
}

bool MonsterPane2::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // A dead monster consumes every timer and acts only on the death timer.
  if (IsDead()) {
    if (id == kDeathTimer) DeathStep();
    return true;
  }
  // Timers the base class handles, and every timer while the sprite is not loaded, are reported as
  // handled.
  if (LivingObjectPane::OnTimer(id, a, b) || !sprite_.IsLoaded()) return true;
  // Without the game screen the monster has nowhere to be shown.
  if (pane_roles::IsClosing() || !MapViewInterface::Current() || pane_roles::WindowButtonsGone()) {
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
    return true;
  }
  int32_t k = GetFrameIndex();
  switch (id) {
    case kWalkTimer:
      StepWalkFrame(sprite_.GetWalkLength(), a, b);
      break;
    case kIdleTimer: {
      if (GetActivity() != kIdleAnimation) break;
      // b is the cycle length and a the interval, as ScheduleIdle armed them. The index advances
      // modulo b; reaching 0 returns to idle, otherwise the timer is re-armed with the same
      // values.
      const int32_t count = static_cast<int32_t>(static_cast<uint32_t>(b));
      if (count <= 0) {
        SetActivity(kIdle);
      } else {
        k = (k + 1) % count;
        SetFrameIndex(static_cast<int8_t>(k));
        if (k == 0)
          SetActivity(kIdle);
        else
          ArmTimer(kIdleTimer, static_cast<uint32_t>(a), a, b);
      }
      Redraw();
      break;
    }
    case kMotionTimer: {
      const int32_t length = sprite_.GetMotionLength(motionEntry_);
      if (length != 0) k = (k + 1) % length;
      SetFrameIndex(static_cast<int8_t>(k));
      // The motion ends when its index wraps to 0, and the pending hit is flushed on frame 1, the
      // first after the motion starts.
      if (k == 0)
        SetActivity(kIdle);
      else
        ArmTimer(kMotionTimer, kMotionFrameInterval);
      Redraw();
      // The target flashes as the blow lands.
      if (k == 1) FlushPendingHit();
      break;
    }
    case kFirstRedrawTimer:
      SetDirection(static_cast<uint8_t>(a));
      Redraw();
      break;
    default:
      return false;
  }
  // ScheduleIdle arms a timer only once the figure is back at kIdle, so a running cycle is left
  // alone.
  ScheduleIdle();
  return true;
}

// ---- Death ----

bool MonsterPane2::Die() {
  // Dying twice does nothing.
  if (IsDead()) return true;
  // With index -1 the first DeathStep counts step 0.
  SetFrameIndex(-1);
  SetActivity(kDying);
  ArmTimer(kDeathTimer, 0);
  const int32_t w = BoundsRect()->Width();
  // The pane grows right by deathSlice_ per step: a share of the width (a fifth from 301, a half
  // below 121, a third otherwise) divided by deathSteps_, at least 2 and rounded down to even.
  // Width 150 over 10 steps gives 50 / 10 = 5, so slice 4 and growth 40.
  const int32_t share = w >= 301 ? w / 5 : w < 121 ? w / 2 : w / 3;
  deathSlice_ = std::max(share / deathSteps_, 2) & ~1;
  MapViewInterface* view = MapViewInterface::Current();
  Rect old;
  GetFrame(&old);
  // The frames before and after the resize are both invalidated, so the old and the grown areas
  // repaint.
  if (view) view->InvalidateMapRect(old);
  const Rect* b = BoundsRect();
  Resize(Rect{b->top, b->left, b->bottom, b->right + deathSlice_ * deathSteps_});
  Rect grown;
  GetFrame(&grown);
  if (view) view->InvalidateMapRect(grown);
  // The added strip to the right of the old width is erased, so it starts blank.
  const Rect strip{BoundsRect()->top, old.Width(), BoundsRect()->bottom, BoundsRect()->right};
  BeginDraw();
  EraseRect(&strip);
  EndDraw();
  return true;
}

// Shifts each odd row right by deathSlice_ pixels and blanks the vacated left part, which shears
// the picture. A slice of 0 or at least the width, or a pane without pixels, is left alone.
void MonsterPane2::ShiftOddRows() {
  const int32_t width = BoundsRect()->Width();
  if (deathSlice_ <= 0 || deathSlice_ >= width || !HasPixels()) return;
  BeginDraw();
  int32_t pitch = 0;
  uint16_t* base = GetPixels(&pitch);
  if (base) {
    const Point origin = GetOrigin();
    for (int32_t row = 1; row < BoundsRect()->Height(); row += 2) {
      // Rows are found through the byte pitch and the pane's origin in the pixel buffer.
      uint16_t* line = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(base) +
                                                   static_cast<ptrdiff_t>(row + origin.v) * pitch) +
                       origin.h;
      std::copy_backward(line, line + width - deathSlice_, line + width);
      std::fill(line, line + deathSlice_, uint16_t{0});
    }
  }
  EndDraw();
}

// Each step moves the pane left by half a slice while the odd rows shift right by a whole one.
void MonsterPane2::DeathStep() {
  MapViewInterface* view = MapViewInterface::Current();
  InvalidateMapArea(nullptr);
  const Point at = GetPositionInParent();
  MoveTo(at.v, at.h - deathSlice_ / 2);
  const int32_t k = GetFrameIndex() + 1;
  SetFrameIndex(static_cast<int8_t>(k));
  // Over the first ten steps the copy mode drops from kDeathFirstLayer by 32k/10: step 5 takes 16
  // off, step 10 takes 32.
  if (k <= 10) SetCopyMode(kDeathFirstLayer - (32 * k) / 10);
  // Past the last step the map view, when there is one, removes the figure, and no timer is
  // re-armed.
  if (k > deathSteps_) {
    Redraw();
    if (view) view->RemoveObject(this);
    return;
  }
  // Once per step, so that the picture does not depend on how often the
  // pane is repainted.
  if (k < deathSteps_) ShiftOddRows();
  ArmTimer(kDeathTimer, deathInterval_);
  Redraw();
}
