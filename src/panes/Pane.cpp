// The pane base: dirty areas, the paint bracket, visibility, mouse capture
// and the forwarding of tree and handler operations.
#include "panes/Pane.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/General2.h"
#include "panes/Screen.h"

const ClassInfo Pane::classInfo(nullptr, &LObject::classInfo);

Pane::Pane(int32_t copyMode, uint8_t acceptsDrops) : copyMode_(copyMode), acceptsDrops_(acceptsDrops) {
  SetCreationMode(kCreateMemory);
}

Pane::~Pane() {
  // No node may name freed memory: a node still in the tree (a pane deleted
  // without Shutdown) leaves, and a node waiting for removal forgets the
  // pane, so that the tree's walks never have to ask the registry.
  if (hadNode_) {
    if (Screen* s = Screen::GetInstance()) s->ForgetPane(this);
  }
  inTree_ = false;
  if (hasCapture_) ReleaseCapture();
}

bool Pane::AcceptDrop(DropRecord*, uint8_t) { return false; }

void Pane::Show() {
  shown_ = 1;
  if (copyMode_ != kNeverComposed) Invalidate(nullptr);
}

void Pane::Hide() {
  shown_ = 0;
  Pane* parent = GetParent();
  if (!parent) return;
  Rect frame;
  GetFrame(&frame);
  parent->Invalidate(&frame);
  if (hasCapture_) ReleaseCapture();
}

Pane* Pane::GetParent() const {
  Screen* s = Screen::GetInstance();
  return s ? s->GetParent(this) : nullptr;
}

void Pane::AddDirtyRegion(const Region& region) {
  if (region.IsEmpty() || dirty_.Contains(region)) return;
  dirty_.Union(region);
}

int32_t Pane::GetDrawRects(Rect*) { return 0; }

void Pane::GetFrame(Rect* out) const {
  const Rect* b = BoundsRect();
  *out = Rect{b->top + v_, b->left + h_, b->bottom + v_, b->right + h_};
}

void Pane::SetFrame(const Rect& frame) {
  MoveTo(frame.top, frame.left);
  Resize(Rect{0, 0, frame.Height(), frame.Width()});
}

void Pane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  Screen* s = Screen::GetInstance();
  if (!s) return;
  // Refused (no memory, or a sibling or parent not in the tree): the pane
  // stays out, with bit 0 clear, and its own record says so.
  if (!s->AddPane(frame, this, sibling, parent)) RecordFailure();
}

void Pane::Detach() {
  if (hasCapture_) ReleaseCapture();
  inTree_ = false;
  if (Screen* s = Screen::GetInstance()) s->RemovePane(this);
}

void Pane::RegisterInput(Pane* sibling, Pane* parent) {
  EventDispatcher* d = EventDispatcher::GetInstance();
  if (!d) return;
  d->AddHandler(this, sibling, parent);
  if (!d->Handlers().Contains(this)) RecordFailure();
}

void Pane::UnregisterInput() {
  if (EventDispatcher* d = EventDispatcher::GetInstance())
    d->RemoveHandler(this);
}

void Pane::Shutdown() {
  KillAllTimers();
  if (TreeFlags() & kInTree) Detach();
  if (TreeFlags() & kRegistered) UnregisterInput();
}

bool Pane::IsVisible() const { return shown_ && !ValidArea().IsEmpty(); }

void Pane::TrackMouseCapture(const Event& event) {
  if (event.kind == kLeftDown) {
    const Rect* b = BoundsRect();
    if (event.v >= b->top && event.v < b->bottom && event.h >= b->left && event.h < b->right) SetCapture();
  } else if (event.kind == kLeftUp && hasCapture_) {
    ReleaseCapture();
  }
}

// Through the virtual, so that a pane that keeps its own record of dirty
// areas sees every rectangle a caller or the base class invalidates.
void Pane::Invalidate(const Rect* r) { AddDirtyRegion(Region(r ? *r : *BoundsRect())); }

void Pane::InvalidateOnScreen(const Rect& r) {
  if (Screen* s = Screen::GetInstance()) s->InvalidatePaneRect(this, r);
}

void Pane::ValidateRect(const Rect& r) {
  if (r.IsEmpty() || dirty_.IsEmpty()) return;
  dirty_.SubtractRect(r);
}

void Pane::ValidateRegion(const Region& region) { ValidateRect(region.GetRect()); }

bool Pane::HasDirtyArea() const { return dirty_.Intersects(ValidArea()); }

bool Pane::IsInTree() const {
  Screen* s = Screen::GetInstance();
  return s && s->Contains(this);
}

void Pane::BeginPaint() {
  savedValid_.Copy(ValidArea());
  Rect area;
  IntersectRect(*BoundsRect(), dirty_.GetRect(), &area);
  SetValidRect(area);
  painting_ = 1;
  BeginDraw();
}

void Pane::EndPaint() {
  EndDraw();
  // Outside the bracket there is no saved area to put back.
  if (painting_) SetValidArea(savedValid_);
  dirty_.SetEmpty();
  painting_ = 0;
}

void Pane::UpdateScreenOrigin() {
  if (Screen* s = Screen::GetInstance()) s->GetPaneOrigin(origin_, this);
}

void Pane::SetCapture() {
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SetCapturePane(this);
  hasCapture_ = 1;
}

void Pane::ReleaseCapture() {
  // Only the capture this pane holds is given up.
  EventDispatcher* d = EventDispatcher::GetInstance();
  if (d && d->GetCapturePane() == this) d->SetCapturePane(nullptr);
  hasCapture_ = 0;
}
