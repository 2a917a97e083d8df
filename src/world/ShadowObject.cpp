// The shadow base: its pane and the move into its coordinates.
#include "world/ShadowObject.h"

#include "panes/BlackHole.h"
#include "panes/Pane.h"

// The pane is released and hidden, then destroyed at once rather than through the bin.
ShadowObject::~ShadowObject() {
  if (!pane_) return;
  pane_->Release();
  pane_->Hide();
  BlackHole::DestroyPaneNow(pane_);
  pane_ = nullptr;
}

void ShadowObject::ToShadowRect(Rect* rect) {
  if (!rect) return;
  Point origin;
  GetOrigin(&origin);
  rect->top -= origin.v;
  rect->bottom -= origin.v;
  rect->left -= origin.h;
  rect->right -= origin.h;
}

Pane* ShadowObject::GetPane() { return pane_; }

Pane* ShadowObject::PreparePane(int32_t width, int32_t height) {
  if (!pane_) {
    pane_ = new Pane(kShadowCopyMode, 0);
    pane_->SetCreationMode(Canvas::kCreateMemory);
  }
  // The pane is created once with a memory canvas, and resized on every call whatever size it had
  // before.
  pane_->Resize(Rect{0, 0, height, width});
  return pane_;
}
