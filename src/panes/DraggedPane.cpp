// The dragged pane: capture, following the mouse, the hover and drop walks
// over the panes beneath, and the end of a drag.
#include "panes/DraggedPane.h"

#include "core/Event.h"
#include "core/EventMan.h"
#include "panes/BlackHole.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"

const ClassInfo DraggedPane::classInfo(nullptr, &Pane::classInfo);

DraggedPane::DraggedPane(const void* source, uint8_t mode)
    : Pane(kNeverComposed, 0), source_(source), mode_(mode), armed_(mode == kPressDragRelease ? 1 : 0) {
  SetCapture();
  // The press under a drag was no click. Left as the first half of a pair,
  // the next press at the same spot within the double-click time (the same
  // slot dragged again after the drop's dialog was closed by a key) would
  // arrive as a double click and start no drag.
  if (mode == kPressDragRelease)
    if (EventMan* events = EventMan::GetInstance()) events->ForgetPress();
}

DraggedPane::~DraggedPane() {
  // The picture leaves both trees before it goes.
  BlackHole::DestroyPaneNow(picture_);
  picture_ = nullptr;
  // Only a capture this pane still holds is given up, never one taken since
  // by another pane.
  ReleaseCapture();
}

void DraggedPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  Pane::Attach(frame, sibling, parent);
  if (GetFatalError() != 0) return;
  // The dispatcher makes captured points relative to the cached origin: it
  // must follow the pane at once, not at the next frame.
  UpdateScreenOrigin();
  if ((mode_ == kPressDragRelease || showsPicture_) && picture_) {
    picture_->Attach(*BoundsRect(), nullptr, this);
    if (GetFatalError() != 0) {
      RecordFailure();
      Pane::Detach();
    }
  }
}

void DraggedPane::Detach() {
  if ((mode_ == kPressDragRelease || showsPicture_) && picture_ && picture_->IsInTree()) picture_->Detach();
  Pane::Detach();
}

bool DraggedPane::OnKeyEvent(Event& event) {
  if (event.kind == kKeyDown && event.keyCode == ScreenPane::kScreenshotKey) {
    // Keys reach a capturing pane alone: the screenshot key still works
    // mid-drag. Without the capture the walk reaches the root pane itself.
    if (HasCapture())
      if (ScreenPane* root = ScreenPane::GetInstance()) root->SaveScreenshot();
    return false;
  }
  return takesKeys_ != 0;
}

bool DraggedPane::WalkTargets(int32_t v, int32_t h, uint8_t hovering, bool dropTargetsOnly) {
  Screen* screen = Screen::GetInstance();
  if (!screen) return false;
  Pane* candidate = dropTargetsOnly ? screen->DropTargetBelow(v, h, this) : screen->PaneAtPointBelow(v, h, this);
  while (candidate) {
    if (dropTargetsOnly || candidate->AcceptsDrops()) {
      Point origin;
      screen->GetPaneOrigin(origin, candidate);
      const bool taken = OfferDrop(candidate, v - origin.v, h - origin.h, hovering);
      if (GetFatalError() != 0) return true;
      if (taken) return false;
    }
    candidate = dropTargetsOnly ? screen->DropTargetBelow(v, h, candidate) : screen->PaneAtPointBelow(v, h, candidate);
  }
  return false;
}

bool DraggedPane::OnMouseEvent(Event& event) {
  Screen* screen = Screen::GetInstance();
  switch (event.kind) {
    case kLeftDown: {
      armed_ = 1;
      const Rect* b = BoundsRect();
      return event.v >= b->top && event.v < b->bottom && event.h >= b->left && event.h < b->right;
    }
    case kMouseMove: {
      if (!screen) return true;
      Point origin;
      screen->GetPaneOrigin(origin, this);
      const int32_t mv = origin.v + event.v, mh = origin.h + event.h;
      const Point at = GetPositionInParent();
      MoveTo(at.v + event.v - grabV_, at.h + event.h - grabH_);
      UpdateScreenOrigin();
      WalkTargets(mv, mh, 1, true);
      return true;
    }
    case kLeftUp: {
      if (!armed_) return false;
      if (!screen) return true;
      Point origin;
      screen->GetPaneOrigin(origin, this);
      const int32_t mv = origin.v + event.v, mh = origin.h + event.h;
      // A walk stopped by a fatal error leaves the drag as it is.
      if (WalkTargets(mv, mh, 0, offerToAll_ != 0)) return true;
      Detach();
      UnregisterInput();
      if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
      if (GetFatalError() != 0) RecordFailure();
      return true;
    }
    default: return false;
  }
}
