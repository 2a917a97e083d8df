// The human pane in motion: walking, motions, skill motions and emotions,
// the idle animation of animated parts, and the creature shape that walks,
// idles and draws like a monster.
#include <algorithm>

#include "core/Random.h"
#include "core/SkillMotionTable.h"
#include "panes/BlackHole.h"
#include "panes/PaneRoles.h"
#include "world/HumanPane.h"
#include "world/MapGeometry.h"
#include "world/MapViewInterface.h"
#include "world/MonsterPane2.h"

namespace {

int32_t& HumanMotion22Counter() {
  static int32_t counter = HumanPane::kMotion22FirstRepeats;
  return counter;
}

}  // namespace

int32_t HumanPane::GetMotion22Counter() { return HumanMotion22Counter(); }
void HumanPane::ResetMotion22Counter() { HumanMotion22Counter() = kMotion22FirstRepeats; }

void HumanPane::StopHumanAnimation() {
  SetActivity(kIdle);
  SetFrameIndex(-1);
  if (anyPartAnimated_) {
    KillTimerGroup(kIdleTimer);
    ArmTimer(kIdleTimer, 0, 0, kIdleInterval);
  }
}

// ---- Walking ----

void HumanPane::WalkTo(int16_t x, int16_t y, int8_t direction, int16_t interval) {
  // A creature-shaped figure walks here without the base WalkTo. It jumps to (x, y) and then at
  // once one further cell in the direction. OnCreatureTimer's walk ticks only advance the frame,
  // so the cell is already final when the walk starts.
  if (!composite_) {
    KillTimerGroup(kWalkGroup);
    SetActivity(kIdle);
    SetDirectionField(static_cast<uint8_t>(direction));
    SetActivity(kWalking);
    SetFrameIndex(0);
    ArmTimer(kWalkTimer, static_cast<uint16_t>(interval), static_cast<uint8_t>(direction),
             static_cast<uint16_t>(interval));
    // Both sides are compared as unsigned 16-bit values, as the base WalkTo does, so a negative x
    // such as -1 reads as 65535.
    if (static_cast<uint32_t>(static_cast<uint16_t>(x)) != GetCellX() ||
        static_cast<uint32_t>(static_cast<uint16_t>(y)) != GetCellY())
      MoveToCell(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
    Cell delta;
    // When DirectionDelta reports no step for this direction, the figure stays on (x, y).
    if (DirectionDelta(delta, static_cast<uint8_t>(direction)))
      MoveToCell(static_cast<int32_t>(GetCellX()) + delta.x, static_cast<int32_t>(GetCellY()) + delta.y);
    Redraw();
    return;
  }
  // The idle animation's timer shares the walk's group and goes with it.
  LivingObjectPane::WalkTo(x, y, direction, interval);
  Redraw();
}

// Negative cells are ignored. The view is told the old and new cell row first, then the stored
// cell and the placement follow.
void HumanPane::MoveToCell(int32_t x, int32_t y) {
  if (x < 0 || y < 0) return;
  if (MapViewInterface* view = MapViewInterface::Current())
    view->MoveObjectCell(this, static_cast<int32_t>(GetCellY()), static_cast<int32_t>(GetCellX()), y, x);
  SetCell(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  Replace();
}

// Composite figures step by the shared table row n at the current frame index; a creature shape
// takes its step from the creature code and ignores n.
int32_t HumanPane::GetStepX(int32_t n) {
  return composite_ ? LivingObjectPane::GetStepX(n) : GetCreatureStepX();
}

int32_t HumanPane::GetStepY(int32_t n) {
  return composite_ ? LivingObjectPane::GetStepY(n) : GetCreatureStepY();
}

// ---- Motions ----

void HumanPane::PlayMotion(uint32_t m, int16_t interval) {
  // A creature shape knows only motion 1 and the skill motions; see PlayCreatureMotion.
  if (!composite_) {
    PlayCreatureMotion(m);
    return;
  }
  // A composite figure starts a motion only from idle; a walk, motion or emotion in progress drops
  // the request.
  if (GetActivity() != kIdle) return;
  // The interval is read as unsigned 16 bits, so -1 becomes 65535.
  const uintptr_t value = static_cast<uint16_t>(interval);
  // Each motion kills the walk group, which also holds the idle timer, and fires its first tick at
  // once. It keeps the repeat interval in a and the pose count, floored at 0, in b; a count of 0
  // ends the motion on its first tick.
  auto start = [&](uint32_t activity, uintptr_t repeatInterval, int16_t poses) {
    KillTimerGroup(kWalkGroup);
    SetActivity(activity);
    SetFrameIndex(0);
    ArmTimer(kMotionTimer, 0, repeatInterval, static_cast<uintptr_t>(std::max<int16_t>(poses, 0)));
    Redraw();
  };
  if (m == 1) {
    start(kMotion, value, motion_.motion1Poses);
  } else if (m == 6) {
    start(kMotion6, value, motion_.motion6Poses);
  } else if ((m >= 9 && m <= 17) || (m >= 23 && m <= 33)) {
    // Emotions are shown only in directions 1 and 2; in any other direction the motion is ignored.
    if (GetDirection() != 1 && GetDirection() != 2) return;
    const int32_t k = static_cast<int32_t>(m);
    // Mapping: 9..15 give 1..7, 16 gives 8, 17 gives 10, 23..33 give 12..22. The slow pair gets
    // three poses, and the emotion timer adds one at pose 2, so 16 shows 8 then 9 and 17 shows 10
    // then 11.
    motion_.emotion = static_cast<int16_t>(m <= 15 ? k - 8 : m <= 17 ? 2 * k - 24 : k - 11);
    const bool slow = m == 16 || m == 17;
    KillTimerGroup(kWalkGroup);
    SetActivity(kEmotion);
    SetFrameIndex(0);
    // First tick at once; later ticks at 1000 with 3 poses for the slow pair, at 1500 with 2 poses
    // otherwise.
    ArmTimer(kEmotionTimer, 0, slow ? 1000 : 1500, slow ? 3 : 2);
    Redraw();
  } else if (m == 21) {
    start(kMotion21, value, motion_.motion21Poses);
  } else if (m == 22) {
    // Motion 22 runs its poses at a third of the interval, e.g. 300 gives 100.
    start(kMotion22, value / 3, motion_.motion22Poses);
  } else if (m >= kFirstSkillMotion) {
    const uint32_t k = m - kFirstSkillMotion;
    // The skill number is stored before the checks, so a refused skill motion still changes it.
    motion_.skillNumber = static_cast<int16_t>(k);
    // The weapon is read from look value L9 as the table was written for.
    const uint16_t weapon = look_.partU;
    // Both the row index and the weapon must fall inside the table; the weapon is bounded by the
    // byte size of the row's allowed array.
    if (k >= static_cast<uint32_t>(kSkillMotionRows) || weapon >= sizeof SkillMotionTable[0].allowed) return;
    const SkillMotionRow& row = SkillMotionTable[k];
    // A weapon not allowed for this skill starts nothing.
    if (!row.allowed[weapon]) return;
    motion_.skillImage = static_cast<int16_t>(row.value1);
    motion_.skillFirst = static_cast<int16_t>(row.value2);
    motion_.skillPoses = static_cast<int16_t>(row.value3);
    start(kSkillMotion, value, motion_.skillPoses);
  }
}

// ---- Timers ----

bool HumanPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // The base class takes its own timers (health bar, flash, distortion) first.
  if (LivingObjectPane::OnTimer(id, a, b)) return true;
  if (!composite_) return OnCreatureTimer(id, a, b);
  // A reset left pending by SetCreatureShape eats this tick whatever its id: the figure goes idle,
  // its idle timer is rearmed, and it is redrawn.
  if (resetPending_) {
    StopHumanAnimation();
    resetPending_ = false;
    Redraw();
    return true;
  }
  int32_t pose = GetFrameIndex();
  switch (id) {
    case kIdleTimer:
      if (GetActivity() != kIdle) return true;
      // The pose wraps with the idle pose count when it is drawn.
      SetFrameIndex(static_cast<int8_t>((std::max(pose, -1) + 1) % std::max<int32_t>(motion_.idlePoses, 1)));
      // Idle ticks repeat at interval b.
      ArmTimer(kIdleTimer, static_cast<uint32_t>(b), a, b);
      Redraw();
      return true;
    case kWalkTimer: {
      // Each walk tick advances the pose, and the walk ends when it wraps to 0. With 5 poses,
      // poses 1..4 each step by table row 4: 7+7+7+7 = 28 across and 3+4+4+3 = 14 down, one full
      // cell.
      const int32_t poses = std::max<int32_t>(motion_.walkPoses, 1);
      pose = (std::max(pose, 0) + 1) % poses;
      SetFrameIndex(static_cast<int8_t>(pose));
      const int8_t direction = static_cast<int8_t>(GetDirection());
      if (pose != 0) {
        ArmTimer(kWalkTimer, static_cast<uint32_t>(b), a, b);
        StepFrame(direction, 4);
      } else {
        // The base WalkTo put the figure on the target cell at the start. At the end it moves one
        // more cell in the direction, tells the view, and places it again.
        StopHumanAnimation();
        Cell delta;
        if (DirectionDelta(delta, static_cast<uint8_t>(direction))) {
          const int32_t x = static_cast<int32_t>(GetCellX()) + delta.x;
          const int32_t y = static_cast<int32_t>(GetCellY()) + delta.y;
          if (x >= 0 && y >= 0) {
            if (MapViewInterface* view = MapViewInterface::Current())
              view->MoveObjectCell(this, static_cast<int32_t>(GetCellY()), static_cast<int32_t>(GetCellX()), y, x);
            SetCell(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
          }
        }
        Replace();
      }
      Redraw();
      return true;
    }
    case kMotionTimer: {
      // For motion ticks a holds the interval and b the pose count.
      const int32_t poses = static_cast<int32_t>(b);
      const int32_t p = poses > 0 ? (std::max(pose, 0) + 1) % poses : 0;
      if (p != 0) {
        SetFrameIndex(static_cast<int8_t>(p));
        ArmTimer(kMotionTimer, static_cast<uint32_t>(a), a, b);
      } else if (GetActivity() == kMotion22 && HumanMotion22Counter() > 0) {
        SetFrameIndex(1);
        ArmTimer(kMotionTimer, static_cast<uint32_t>(a), a, b);
        --HumanMotion22Counter();
      } else {
        // The next motion 22 of any human pane starts with kMotion22Repeats replays.
        if (GetActivity() == kMotion22) HumanMotion22Counter() = kMotion22Repeats;
        StopHumanAnimation();
      }
      // The pending hit is sent when pose 2 appears; after a stop the frame is -1, so it is not
      // sent then.
      if (GetFrameIndex() == 2) FlushPendingHit();
      Redraw();
      return true;
    }
    case kEmotionTimer: {
      // b is 2 or 3 here. With 3 poses the emotion number rises by one on pose 2, and the wrap to
      // 0 ends the emotion.
      const int32_t poses = std::max(static_cast<int32_t>(b), 1);
      pose = (std::max(pose, 0) + 1) % poses;
      SetFrameIndex(static_cast<int8_t>(pose));
      if (pose > 1) ++motion_.emotion;
      if (pose == 0)
        StopHumanAnimation();
      else
        ArmTimer(kEmotionTimer, static_cast<uint32_t>(a), a, b);
      Redraw();
      return true;
    }
    case kDirectionTimer:
      // a holds the direction given when the timer was armed.
      SetDirection(static_cast<uint8_t>(a));
      return true;
    default:
      return false;
  }
}

// ---- Creature shape ----

void HumanPane::SetCreatureShape(uint16_t sprite) {
  // Switching to a creature shape frees the cached image and forgets the last drawn state. A
  // composite figure in motion is stopped and marked for a reset on its next tick.
  FreeCacheSlot();
  lastDrawnValid_ = false;
  if (GetActivity() != kIdle && composite_) {
    KillTimerGroup(kWalkGroup);
    SetActivity(kIdle);
    resetPending_ = true;
  }
  composite_ = false;
  spriteNumber_ = sprite;
  creatureNumber_ = static_cast<uint32_t>(sprite) - MonsterPane2::kFirstSprite;
  ReloadCreatureSprite();
  // The walk and motion-1 pose counts now come from the creature sprite.
  motion_.walkPoses = static_cast<int16_t>(sprite_.GetWalkLength());
  motion_.motion1Poses = static_cast<int16_t>(sprite_.GetMotionLength(0));
  // After kCreatureDirectionDelay the present direction is set again, which invalidates and
  // redraws the figure.
  ArmTimer(kDirectionTimer, kCreatureDirectionDelay, GetDirection());
}

void HumanPane::ReloadCreatureSprite() {
  // Numbers below the first sprite wrap far past the last monster file.
  MonsterPane2::LoadSprite(creatureNumber_, &sprite_, &paletteId_);
}

int32_t HumanPane::GetCreatureFrame() const {
  // The frame depends on activity, frame index, direction, the sprite, and creatureMotion_ as
  // chosen by PlayCreatureMotion.
  return MonsterPane2::ChooseFrame(GetActivity(), GetFrameIndex(), GetDirection(), sprite_, creatureMotion_);
}

void HumanPane::LayoutCreature(int32_t* width, int32_t* height) {
  MapViewInterface* view = MapViewInterface::Current();
  const Point at =
      view ? view->CellToPanePoint(static_cast<int32_t>(GetCellX()), static_cast<int32_t>(GetCellY())) : Point{};
  const bool own = view && view->GetPlayer() == this;
  const SpriteFrameLayout layout =
      MonsterPane2::LayoutSpriteFrame(sprite_, GetCreatureFrame(), GetDirection(), at, GetActivity() == kWalking,
                                      GetFrameIndex(), own, 0, MonsterPane2::kMinFrameWidth);
  creatureDrawX_ = layout.drawX;
  Rect old;
  GetFrame(&old);
  // When the frame changes, the old and new rectangles are both invalidated so both spots repaint.
  // Nothing happens when they are equal or both empty.
  if ((!old.IsEmpty() || !layout.frame.IsEmpty()) && !(old == layout.frame)) {
    if (view) {
      view->InvalidateMapRect(old);
      view->InvalidateMapRect(layout.frame);
    }
    SetFrame(layout.frame);
  }
  *width = layout.width;
  *height = layout.height;
  // Riding panes follow the new frame.
  MoveAttachments(static_cast<int8_t>(GetDirection()));
}

void HumanPane::DrawCreature() {
  int32_t w = 0, h = 0;
  // Layout runs first so the frame and creatureDrawX_ match this frame before drawing.
  LayoutCreature(&w, &h);
  EraseAll();
  inkUnknown_ = true;
  PixMap frame;
  if (sprite_.GetFramePixMap(GetCreatureFrame(), &frame)) {
    frame.paletteId = paletteId_;
    // The sprite frame is drawn at creatureDrawX_, from the top, at its own size.
    const Rect dest{0, creatureDrawX_, frame.bounds.Height(), creatureDrawX_ + frame.bounds.Width()};
    // Directions 2 and 3 are drawn mirrored.
    const uint8_t mirror = GetDirection() == 2 || GetDirection() == 3 ? 1 : 0;
    DrawPixMap(&frame, nullptr, &dest, 0, mirror);
  }
  ApplyDistortion();
  if (IsHovered()) {
    SetForeColorIndex(kHoverColour);
    BlendRect(nullptr);
  } else {
    ApplyTint();
  }
  // The base Draw then adds the shade and any flash over the creature.
  LivingObjectPane::Draw();
}

void HumanPane::PlayCreatureMotion(uint32_t m) {
  // Entry choice: motion 1 uses entry 0; skill motion 131 uses 1, 133 uses 2, and any other skill
  // uses 0. Other motions are ignored.
  int32_t entry;
  if (m == 1)
    entry = 0;
  else if (m >= kFirstSkillMotion)
    entry = m == 131 ? 1 : m == 133 ? 2 : 0;
  else
    return;
  // A running idle animation is cut off so the motion can start; a walk or motion is not.
  if (GetActivity() == kIdleAnimation) {
    KillTimerGroup(kWalkGroup);
    SetActivity(kIdle);
  }
  if (GetActivity() != kIdle) return;
  SetActivity(kMotion);
  SetFrameIndex(0);
  creatureMotion_ = entry;
  ArmTimer(kCreatureMotionTimer, MonsterPane2::kMotionFrameInterval);
  Redraw();
}

void HumanPane::ScheduleCreatureIdle() {
  const int32_t length = sprite_.GetIdleLength();
  // An idle animation starts only from idle and only when the sprite has idle frames.
  if (GetActivity() != kIdle || length == 0) return;
  const int32_t alternative = sprite_.GetIdleAltLength();
  const uint32_t rate = static_cast<uint32_t>(sprite_.GetIdleRate());
  // Equal lengths: a fixed pace of rate times kIdleRateUnit, which needs a rate and more than one
  // frame.
  if (length == alternative) {
    if (rate == 0 || length <= 1) return;
    const uint32_t interval = rate * MonsterPane2::kIdleRateUnit;
    ArmTimer(kMotionTimer, interval, interval, static_cast<uint32_t>(length));
  } else {
    // Different lengths: the rate acts as a percentage. With rate 30, a roll of 0..29 plays the
    // main idle length and 30..99 plays the alternative, at kMixedIdleInterval.
    const uint32_t roll = static_cast<uint32_t>(NextRandom()) % 100;
    ArmTimer(kMotionTimer, MonsterPane2::kMixedIdleInterval, MonsterPane2::kMixedIdleInterval,
             static_cast<uint32_t>(roll < rate ? length : alternative));
  }
  SetActivity(kIdleAnimation);
}

bool HumanPane::OnCreatureTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // Ticks that arrive before the sprite is loaded are consumed doing nothing.
  if (!sprite_.IsLoaded()) return true;
  // While panes are closing, or without a map view, the pane is handed to the BlackHole and the
  // tick is consumed.
  if (pane_roles::IsClosing() || !MapViewInterface::Current()) {
    if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
    return true;
  }
  if (resetPending_) {
    resetPending_ = false;
    SetActivity(kIdle);
  }
  int32_t k = GetFrameIndex();
  switch (id) {
    case kWalkTimer:
      StepWalkFrame(sprite_.GetWalkLength(), a, b);
      break;
    case kMotionTimer: {
      // Motion ticks only step the idle animation; b is its frame count, and a count of 0 or less
      // drops back to idle.
      if (GetActivity() != kIdleAnimation) break;
      const int32_t count = static_cast<int32_t>(b);
      if (count <= 0) {
        SetActivity(kIdle);
      } else {
        k = (std::max(k, 0) + 1) % count;
        SetFrameIndex(static_cast<int8_t>(k));
        if (k == 0)
          SetActivity(kIdle);
        else
          ArmTimer(kMotionTimer, static_cast<uint32_t>(a), a, b);
      }
      Redraw();
      break;
    }
    case kCreatureMotionTimer: {
      const int32_t length = sprite_.GetMotionLength(creatureMotion_);
      // With length 4 the frames run 0, 1, 2, 3 and back to 0, which ends the motion. A length of
      // 0 leaves the frame index as it was.
      if (length != 0) k = (std::max(k, 0) + 1) % length;
      SetFrameIndex(static_cast<int8_t>(k));
      if (k == 0)
        SetActivity(kIdle);
      else
        ArmTimer(kCreatureMotionTimer, MonsterPane2::kMotionFrameInterval);
      Redraw();
      // The pending hit is sent as frame 1 appears.
      if (k == 1) FlushPendingHit();
      break;
    }
    case kDirectionTimer:
      SetDirection(static_cast<uint8_t>(a));
      break;
    default:
      return false;
  }
  // After every handled tick an idle animation is tried again; it starts only if the figure is
  // idle.
  ScheduleCreatureIdle();
  return true;
}
