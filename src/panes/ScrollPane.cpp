// The scroll bar: its parts, tracking with repeat, and its pictures.
#include "panes/ScrollPane.h"

#include <algorithm>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "panes/Screen.h"
#include "panes/ScrollablePane.h"

const ClassInfo ScrollPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// Shared scroll-bar piece numbers.
enum Piece : int32_t {
  // These are indices into scrollBarImages; each arrow's pressed picture sits just before its
  // normal one.
  kLeftPressed = 0, kLeft = 1, kRightPressed = 2, kRight = 3, kUpPressed = 4,
  kUp = 5, kDownPressed = 6, kDown = 7, kThumbPiece = 8, kTrackPiece = 9,
};

// Half-open: a point on the bottom or right edge is outside the rectangle.
bool ScrollPaneInside(const Rect& r, int32_t v, int32_t h) {
  return v >= r.top && v < r.bottom && h >= r.left && h < r.right;
}
}  // namespace

// Axis 0 lays the bar out from top to bottom and any other value from left to right, as PartRect
// shows.
ScrollPane::ScrollPane(uint8_t axis) : Pane(1, 0), axis_(axis) {}

ScrollPane::~ScrollPane() = default;

void ScrollPane::SetPosition(int32_t p) {
  // Out-of-range values are ignored rather than clamped, and an unchanged value causes no repaint.
  if (p < 0 || p > range_ || p == position_) return;
  position_ = p;
  Invalidate(nullptr);
}

void ScrollPane::SetRange(int32_t r) {
  // The range is held between 0 and kMaxRange; when the range shrinks, the position is pulled down
  // to stay within it.
  r = std::clamp(r, 0, kMaxRange);
  if (r == range_) return;
  if (position_ > r) position_ = r;
  range_ = r;
  Invalidate(nullptr);
}

void ScrollPane::Enable() {
  if (enabled_) return;
  enabled_ = 1;
  Invalidate(nullptr);
}

void ScrollPane::Disable() {
  if (!enabled_) return;
  enabled_ = 0;
  Invalidate(nullptr);
}

Rect ScrollPane::PartRect(int32_t part) const {
  const Rect b = *BoundsRect();
  const int32_t s = scrollBarThickness;
  // Along the bar: a .. z; across it: the bar's full thickness.
  const int32_t a = axis_ == 0 ? b.top : b.left;
  const int32_t z = axis_ == 0 ? b.bottom : b.right;
  int32_t from = 0, to = 0;
  const bool idle = !IsActive();
  // 64-bit product: a long bar with a large range must not overflow.
  const int64_t travel = int64_t{z - 2 * s} - (a + s);
  // Example: a vertical bar from 0 to 200 with thickness 16, range 100 and position 50 has a
  // travel of 152, so the thumb starts at 16 + 76 = 92 and the track parts run from 16 to 92 and
  // from 108 to 184.
  const int32_t t = idle ? 0 : static_cast<int32_t>(a + s + travel * position_ / range_);
  switch (part) {
    case kFirstArrow: from = a, to = a + s; break;
    case kSecondArrow: from = z - s, to = z; break;
    case kThumb:
      // An inactive bar shows no position: its thumb spans the whole track between the arrows and
      // both track parts are empty.
      if (idle) from = a + s, to = z - s;
      else from = t, to = t + s;
      break;
    case kTrackBefore:
      if (idle) return Rect{};
      from = a + s, to = t;
      break;
    case kTrackAfter:
      if (idle) return Rect{};
      from = t + s, to = z - s;
      break;
    default: return Rect{};
  }
  return axis_ == 0 ? Rect{from, b.left, to, b.right} : Rect{b.top, from, b.bottom, to};
}

int8_t ScrollPane::PartAt(int32_t v, int32_t h) const {
  // Returns the first part, in number order from kFirstArrow to kSecondArrow, whose rectangle
  // holds the point.
  for (int8_t p = kFirstArrow; p <= kSecondArrow; ++p)
    if (ScrollPaneInside(PartRect(p), v, h)) return p;
  return kNoPart;
}

void ScrollPane::SetHighlight(int8_t part) {
  if (part == highlighted_) return;
  if (highlighted_ != kNoPart) {
    const Rect old = PartRect(highlighted_);
    Invalidate(&old);
  }
  highlighted_ = part;
  if (part != kNoPart) {
    const Rect r = PartRect(part);
    Invalidate(&r);
  }
}

void ScrollPane::CancelTracking() {
  // Asks the dispatcher to kill this pane's timers, which stops the repeat before the pressed
  // state is cleared.
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->KillPaneTimers(this, 0x7FFFFFFF);
  pressed_ = kNoPart;
  SetHighlight(kNoPart);
}

bool ScrollPane::OnMouseEvent(Event& event) {
  switch (event.kind) {
    case kLeftDown:
      // A press outside the bar or on an inactive bar is left for other panes; a second press
      // while a part is held is swallowed.
      if (!ScrollPaneInside(*BoundsRect(), event.v, event.h) || !IsActive()) return false;
      if (pressed_ == kNoPart) {
        const int8_t part = PartAt(event.v, event.h);
        if (part != kNoPart) Press(part, event.v, event.h);
      }
      return true;
    // Moves are consumed only while a part is held.
    case kMouseMove: return pressed_ != kNoPart;
    case kLeftUp:
      if (pressed_ == kNoPart) return false;
      CancelTracking();
      return true;
    default: return false;
  }
}

void ScrollPane::Press(int8_t part, int32_t v, int32_t h) {
  pressed_ = part;
  if (part == kThumb) {
    SetHighlight(kThumb);
    const Rect t = PartRect(kThumb);
    // Records where in the thumb the press landed, so that dragging keeps that point under the
    // pointer.
    grabV_ = v - t.top;
    grabH_ = h - t.left;
  }
  TrackStep();
  // One step is taken at once, then the repeat starts after kFirstRepeatMs; IsAlive is checked
  // because the owner's scroll may have destroyed the bar.
  if (IsAlive() && pressed_ != kNoPart) SetTimer(kRepeatTimer, kFirstRepeatMs);
}

bool ScrollPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id == kRepeatTimer && pressed_ != kNoPart) {
    TrackStep();
    if (IsAlive() && pressed_ != kNoPart) SetTimer(kRepeatTimer, kRepeatMs);
  }
  // Every timer id is reported as handled.
  return true;
}

void ScrollPane::TrackStep() {
  auto* owner = dynamic_cast<ScrollablePane*>(GetParent());
  EventMan* events = EventMan::GetInstance();
  Screen* screen = Screen::GetInstance();
  if (!owner || !events || !screen) return;
  Point mouse = events->GetMousePosition();
  Point origin;
  screen->GetPaneOrigin(origin, this);
  // The pointer is read afresh and converted to the bar's own coordinates, so a repeat without any
  // mouse move still follows it.
  const int32_t v = mouse.v - origin.v, h = mouse.h - origin.h;
  int32_t next = position_;
  if (pressed_ == kThumb) {
    const Rect first = PartRect(kFirstArrow), second = PartRect(kSecondArrow);
    const int32_t a = axis_ == 0 ? first.bottom : first.right;
    const int32_t b = axis_ == 0 ? second.top : second.left;
    const int32_t length = scrollBarThickness;
    const int32_t span = b - length - a;
    // A bar too short for its thumb to travel: dragging moves nothing.
    if (span <= 0) return;
    const int32_t x = std::clamp((axis_ == 0 ? v : h) - (axis_ == 0 ? grabV_ : grabH_), a, b - length);
    // Example: the arrows end at 16 and start at 184 and the thumb is 16 long, so span is 152; a
    // pointer at 100 that grabbed the thumb 4 below its top gives x 96 and position 80 * 100 / 152
    // = 52.
    next = static_cast<int32_t>(int64_t{x - a} * range_ / span);
  } else {
    const int8_t under = PartAt(v, h);
    // When the pointer leaves the held part, its highlight goes and stepping pauses; it resumes on
    // return, because the timer keeps running while a part is held.
    if (under != pressed_) {
      SetHighlight(kNoPart);
      return;
    }
    SetHighlight(pressed_);
    switch (pressed_) {
      case kFirstArrow: next -= 1; break;
      case kTrackBefore: next -= owner->GetPageStep(axis_); break;
      case kTrackAfter: next += owner->GetPageStep(axis_); break;
      case kSecondArrow: next += 1; break;
      default: break;
    }
    next = std::clamp(next, 0, range_);
  }
  // position_ is not changed here; the owner receives both the old and the new position through
  // ScrollTo.
  if (next != position_) owner->ScrollTo(axis_, position_, next);
}

void ScrollPane::Draw() {
  const PixMap* pieces = scrollBarImages;
  // Empty rectangles and pieces without pixels are skipped.
  auto put = [this](const Rect& r, const PixMap& piece) {
    if (r.IsEmpty() || !piece.pBaseAddr) return;
    DrawPixMap(&piece, &piece.bounds, &r, 0, 0);
  };
  auto tile = [this](const Rect& r, const PixMap& piece) {
    if (r.IsEmpty() || !piece.pBaseAddr) return;
    TilePixMap(&r, &piece);
  };
  const bool vertical = axis_ == 0;
  // Inactive: the whole bar is tiled with the track piece, with plain arrows on top and no thumb.
  if (!IsActive()) {
    tile(*BoundsRect(), pieces[kTrackPiece]);
    put(PartRect(kFirstArrow), pieces[vertical ? kUp : kLeft]);
    put(PartRect(kSecondArrow), pieces[vertical ? kDown : kRight]);
    return;
  }
  const bool first = highlighted_ == kFirstArrow, second = highlighted_ == kSecondArrow;
  put(PartRect(kFirstArrow), pieces[vertical ? (first ? kUpPressed : kUp) : (first ? kLeftPressed : kLeft)]);
  put(PartRect(kSecondArrow), pieces[vertical ? (second ? kDownPressed : kDown) : (second ? kRightPressed : kRight)]);
  tile(PartRect(kTrackBefore), pieces[kTrackPiece]);
  tile(PartRect(kTrackAfter), pieces[kTrackPiece]);
  // The thumb is drawn last, so it lies over the track tiles.
  put(PartRect(kThumb), pieces[kThumbPiece]);
}
