// The scrollable host control: a list or text view inside a dialog.
#include "panes/ScrollableControlPane.h"

#include "core/LObject.h"
#include "panes/BlackHole.h"
#include "panes/ScrollablePane.h"

const ClassInfo ScrollableControlPane::classInfo(nullptr, &ControlPane::classInfo);

// The frame goes to the host only when both the rect and the host exist; with a null rect the host
// keeps whatever frame it already had.
ScrollableControlPane::ScrollableControlPane(const Rect* rect, ScrollablePane* host)
    : ControlPane(kScrollableHost, rect), host_(host) {
  if (host_ && rect) host_->SetFrame(*rect);
  SetFocusable(1);
}

// A null host leaves nothing to free; otherwise the host goes to the bin when one exists and is
// destroyed at once when none does.
ScrollableControlPane::~ScrollableControlPane() {
  if (!host_) return;
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(host_);
  else
    BlackHole::DestroyPaneNow(host_);
}

// These setters and getters go straight to the host's bars; with no host the setters do nothing
// and the getters answer 0.
void ScrollableControlPane::SetScrollRange(int32_t value, uint8_t axis) {
  if (host_) host_->SetScrollBarRange(value, axis);
}

void ScrollableControlPane::SetScrollPosition(int32_t value, uint8_t axis) {
  if (host_) host_->SetScrollBarPosition(value, axis);
}

int32_t ScrollableControlPane::GetScrollRange(uint8_t axis) const { return host_ ? host_->GetScrollRange(axis) : 0; }

int32_t ScrollableControlPane::GetScrollPosition(uint8_t axis) const {
  return host_ ? host_->GetScrollPosition(axis) : 0;
}

// The host gets the same rect as this pane, so it lays out its bars and view in the control's own
// local coordinates.
void ScrollableControlPane::Resize(const Rect& r) {
  Canvas::Resize(r);
  if (host_) host_->Resize(r);
}

// The host is placed at the control's origin with the control's size; for a frame {40, 20, 140,
// 220} the local rect is {0, 0, 100, 200}. A fatal error after attaching the host records a
// failure and detaches the whole control, host included.
void ScrollableControlPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  Pane::Attach(frame, sibling, parent);
  if (!host_) return;
  const Rect local{0, 0, frame.Height(), frame.Width()};
  Resize(local);
  host_->Attach(local, nullptr, this);
  if (GetFatalError()) {
    RecordFailure();
    Detach();
  }
}

// The host leaves the tree first, while this pane is still its parent.
void ScrollableControlPane::Detach() {
  if (host_) host_->Detach();
  Pane::Detach();
}

// Events reach the host unchanged; with no host nothing is handled.
bool ScrollableControlPane::OnMouseEvent(Event& event) { return host_ && host_->OnMouseEvent(event); }
bool ScrollableControlPane::OnKeyEvent(Event& event) { return host_ && host_->OnKeyEvent(event); }
bool ScrollableControlPane::HandlePacket(Event& event) { return host_ && host_->HandlePacket(event); }

bool ScrollableControlPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) { return host_ && host_->OnTimer(id, a, b); }

// The host draws itself as a child, so the control only erases its own area.
void ScrollableControlPane::Draw() { EraseAll(); }

// The repaint happens only on a real change of focus.
void ScrollableControlPane::LoseFocus() {
  if (!focused_) return;
  focused_ = 0;
  Invalidate(nullptr);
}

void ScrollableControlPane::GainFocus() {
  if (focused_) return;
  focused_ = 1;
  Invalidate(nullptr);
}

uint8_t ScrollableControlPane::HitTest(Point) const { return kHitScrollableHost; }
