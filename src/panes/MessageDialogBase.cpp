// The message dialogs' common base.
#include "panes/MessageDialogBase.h"

#include "core/Event.h"
#include "panes/BlackHole.h"
#include "panes/MessageDialogPlacement.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"

const ClassInfo MessageDialogBase::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// Where the last left press on a message dialog found it, shared by all of
// them as only one can be dragged at a time.
Point g_messageDragStart;

Point MessageDialogPosition(const Pane* pane) {
  Rect f;
  pane->GetFrame(&f);
  return Point{f.top, f.left};
}

}  // namespace

MessageDialogBase::MessageDialogBase(int32_t style) : DialogPane("", 1, 1), style_(style) {}

MessageDialogBase::~MessageDialogBase() = default;

bool MessageDialogBase::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDown) {
    g_messageDragStart = MessageDialogPosition(this);
  } else if (event.kind == kLeftUp && IsDragging()) {
    const Point now = MessageDialogPosition(this);
    message_dialog::RememberDrag(style_, now.h - g_messageDragStart.h, now.v - g_messageDragStart.v);
  }
  return DialogPane::OnMouseEvent(event);
}

void MessageDialogBase::Close() {
  if (closed_) return;
  closed_ = true;
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance()) bin->ThrowPane(this);
}

void MessageDialogBase::Present(int32_t width, int32_t height, bool mainMenuFallback) {
  Pane* parent = pane_roles::BackPane();
  if (!parent && mainMenuFallback) parent = pane_roles::MainMenuPane();
  // Until the game screen names its panes, the root: a top-level pane would
  // be composed behind the root while still taking every mouse event.
  if (!parent) parent = ScreenPane::GetInstance();
  Attach(message_dialog::PlaceFrame(style_, width, height), nullptr, parent);
  RegisterInput(nullptr, parent);
}
