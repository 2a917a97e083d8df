// The dragged album picture and its drop on the album view.
#include "dialogs/info/DraggedPicPane.h"

#include <algorithm>

#include "core/Event.h"
#include "dialogs/info/AlbumViewPane.h"
#include "panes/BlackHole.h"
#include "panes/Screen.h"

const ClassInfo AlbumPicturePane::classInfo(nullptr, &Pane::classInfo);
const ClassInfo DraggedPicPane::classInfo(nullptr, &DraggedPane::classInfo);

AlbumPicturePane::AlbumPicturePane(const uint16_t* pixels, int32_t w, int32_t h)
    : Pane(2, 0), width_(pixels ? PartWidth(std::max(w, 0)) : 0), height_(pixels ? PartHeight(std::max(h, 0)) : 0) {
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (int32_t y = 0; y < height_; ++y)
    std::copy_n(pixels + static_cast<size_t>(y) * static_cast<size_t>(w), width_,
                pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_);
}

void AlbumPicturePane::Draw() {
  if (pixels_.empty()) return;
  PixMap map;
  map.pBaseAddr = reinterpret_cast<uint8_t*>(pixels_.data());
  map.rowBytes = width_ * 2;
  map.bounds = Rect{0, 0, height_, width_};
  map.paletteId = -1;
  DrawPixMap(&map, &map.bounds, &map.bounds, 0, 0);
}

DraggedPicPane::DraggedPicPane(int32_t slot, AlbumViewPane* sourceView, Pane* picture)
    : DraggedPane(sourceView, kPressDragRelease), sourceView_(sourceView), slot_(slot) {
  SetPicture(picture);
}

bool DraggedPicPane::OfferDrop(Pane* target, int32_t v, int32_t h, uint8_t moving) {
  AlbumViewPane* view = sourceView_.Get();
  if (!view || target != view) return false;
  if (!moving) dropTaken_ = true;
  view->OnPictureDrop(slot_, Point{v, h}, moving);
  return true;
}

bool DraggedPicPane::OnMouseEvent(Event& event) {
  if (event.kind != kLeftUp || !IsArmed()) return DraggedPane::OnMouseEvent(event);
  Point at;
  if (Screen* screen = Screen::GetInstance()) screen->GetPaneOrigin(at, this);
  at.v += event.v;
  at.h += event.h;
  dropTaken_ = false;
  const bool handled = DraggedPane::OnMouseEvent(event);
  // Dropped where no pane took it: out of the view's cells. A walk that a
  // fatal error stopped leaves the drag on the screen.
  if (!dropTaken_ && !IsInTree())
    if (AlbumViewPane* view = sourceView_.Get()) {
      Point origin;
      if (Screen* screen = Screen::GetInstance()) screen->GetPaneOrigin(origin, view);
      view->OnPictureDrop(slot_, Point{at.v - origin.v, at.h - origin.h}, 0);
    }
  return handled;
}

void DraggedPicPane::Dismiss() {
  // Once released it has left the tree on its own way to the bin.
  if (!IsInTree()) return;
  Detach();
  UnregisterInput();
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(this);
  else
    BlackHole::DestroyPaneNow(this);
}
