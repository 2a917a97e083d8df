// The dialog's routing of mouse and key events to its controls: presses
// that count only when released over the part they pressed, dragging by a
// free spot, and the Tab, Enter, Space and Escape keys.
#include <algorithm>

#include "core/Event.h"
#include "core/EventMan.h"
#include "panes/ControlPane.h"
#include "panes/DialogPane.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"

// Half-open test against the bounds rectangle, so a point on the right or bottom edge is outside.
// With left 0 and right 100, h 99 is inside and h 100 is not.
bool DialogPane::InBounds(Point p) const {
  const Rect* b = BoundsRect();
  return p.h >= b->left && p.h < b->right && p.v >= b->top && p.v < b->bottom;
}

// Keeps the point grabbed at the press (dragAnchor_, in the dialog's own coordinates) under the
// mouse. The mouse minus the pane's screen origin gives the mouse in dialog coordinates, and its
// distance from the anchor is added to the position in the parent.
void DialogPane::DragTo() {
  EventMan* events = EventMan::GetInstance();
  Screen* tree = Screen::GetInstance();
  if (!events || !tree) return;
  const Point mouse = events->GetMousePosition();
  Point origin;
  tree->GetPaneOrigin(origin, this);
  const Point at = GetPositionInParent();
  // With position 50, origin 50, anchor 10 and mouse 80, y = 50 + 80 - 50 - 10 = 70: the mouse
  // sits 30 into the dialog, 20 past the anchor, so the dialog moves down 20.
  int32_t y = at.v + mouse.v - origin.v - dragAnchor_.v;
  int32_t x = at.h + mouse.h - origin.h - dragAnchor_.h;
  // Each axis is held so that the whole dialog stays inside dragRect_. With a bottom of 400 and a
  // height of 100, a y of 350 becomes 300.
  if (hasDragRect_) {
    // The top and left limits win over a rectangle smaller than the dialog.
    y = std::max(std::min(y, dragRect_.bottom - BoundsRect()->Height()), dragRect_.top);
    x = std::max(std::min(x, dragRect_.right - BoundsRect()->Width()), dragRect_.left);
  }
  // The root sees the changed frame on its next frame and recomposes both
  // places.
  MoveTo(y, x);
}

bool DialogPane::OnMouseEvent(Event& event) {
  const Point p{event.v, event.h};
  const bool inside = InBounds(p);
  int32_t index = kNoControl;
  switch (event.kind) {
    case kLeftDown: {
      // The hit code is a set of bit flags; kHitNone means the press landed on no control.
      const uint8_t code = HitTestControls(p, &index);
      if (code == ControlPane::kHitNone) {
        // A press on a free spot inside the dialog starts a drag unless one is already running.
        if (!dragging_ && inside) {
          dragging_ = 1;
          dragAnchor_ = p;
        }
        break;
      }
      // A second press while one is held, or a press on a disabled part, is ignored.
      if (pressed_ || (code & ControlPane::kHitDisabled)) break;
      const ControlPane* c = GetControl(index);
      // Focus moves only to a focusable control, but a press on an unfocusable one still proceeds.
      if (index != focus_ && c->IsFocusable()) SetFocusControl(index);
      pressed_ = 1;
      // The control and hit code are kept so that moves and the release can be compared with the
      // press.
      pressedControl_ = index;
      pressedCode_ = code;
      SetHotControl(index, code);
      ForwardMouseEvent(event, index);
      break;
    }
    case kLeftDoubleClick:
      HitTestControls(p, &index);
      if (index != kNoControl) ForwardMouseEvent(event, index);
      break;
    case kMouseMove:
      // While dragging, moves reach no control, even when draggable_ is off.
      if (dragging_) {
        if (draggable_) DragTo();
        break;
      }
      {
        const uint8_t code = HitTestControls(p, &index);
        // During a press, the pressed control receives every move, even off itself, and is shown
        // hot only while the pointer is over the same part it pressed.
        if (pressed_) {
          if (index == pressedControl_ && code == pressedCode_)
            SetHotControl(index, code);
          else
            SetHotControl(kNoControl, ControlPane::kStateNormal);
          ForwardMouseEvent(event, pressedControl_);
        } else if (index != kNoControl) {
          ForwardMouseEvent(event, index);
        }
      }
      break;
    case kLeftUp:
      // A release always ends a drag.
      dragging_ = 0;
      if (pressed_) {
        pressed_ = 0;
        // The hot state is cleared and the release is forwarded before the hit test, so the
        // pressed control sees its release wherever the pointer ends up.
        SetHotControl(kNoControl, ControlPane::kStateNormal);
        const int32_t pressedControl = pressedControl_;
        ForwardMouseEvent(event, pressedControl);
        const uint8_t code = HitTestControls(p, &index);
        // The control acts only when the release lands on the same control with the same hit code.
        // A press on one part and a release on another part of the same control does nothing.
        if (index != kNoControl && index == pressedControl && code == pressedCode_) {
          OnControlEvent(index, code);
          RefreshDefaultButton();
        }
      }
      break;
    case kRightDown:
      // A right press inside the dialog acts as the cancel control and is always taken.
      if (inside) {
        ActivateCancelControl();
        return true;
      }
      break;
    case kWheel:
      HitTestControls(p, &index);
      // The wheel is taken only when it is over a control.
      if (index != kNoControl) {
        ForwardMouseEvent(event, index);
        return true;
      }
      break;
    default:
      break;
  }
  // Other events are claimed when the dialog takes all mouse input or the point is inside it.
  return takesAllMouse_ || inside;
}

// The return value does not depend on whether the control used the key: it is true unless
// passesUnhandledKeys_ is set.
bool DialogPane::OnOrdinaryKey(Event& event) {
  if (ControlPane* c = GetControl(focus_); c && c->IsEnabled()) {
    c->OnKeyEvent(event);
    RefreshDefaultButton();
  }
  return !passesUnhandledKeys_;
}

bool DialogPane::OnKeyEvent(Event& event) {
  // Key-ups and other kinds bypass the special keys.
  if (event.kind != kKeyDown) return OnOrdinaryKey(event);
  const ControlPane* focused = GetControl(focus_);
  switch (event.keyCode) {
    case kKeyTab: {
      // The live Shift state, not the event's: the key may have been
      // queued before Shift went down or up.
      const EventMan* events = EventMan::GetInstance();
      const bool shift = events && (events->GetModifiers() & kModShift);
      if (shift)
        FocusPreviousControl();
      else
        FocusNextControl();
      return true;
    }
    case kKeyEnter:
      // The comma expression sends the key to the control and then reports it taken.
      if (focused && focused->TakesEnter()) return OnOrdinaryKey(event), true;
      ActivateDefaultControl();
      return true;
    case kKeySpace:
      // Only a text field keeps Space; for any other focus, Space activates the default control.
      if (focused && focused->TypeCode() == ControlPane::kTextField) return OnOrdinaryKey(event), true;
      ActivateDefaultControl();
      return true;
    case kKeyEscape:
      ActivateCancelControl();
      return true;
    case ScreenPane::kScreenshotKey:
      // The screenshot key is taken even when there is no root pane.
      if (ScreenPane* root = ScreenPane::GetInstance()) root->SaveScreenshot();
      return true;
    default:
      return OnOrdinaryKey(event);
  }
}
