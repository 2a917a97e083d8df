// The map object pane: attachments, tint, shade band and redrawing on the
// map view.
#include "world/ObjectPane.h"

#include <algorithm>

#include "display/PixelTables.h"
#include "world/MapViewInterface.h"
#include "world/WeatherPane.h"

const ClassInfo ObjectPane::classInfo(nullptr, &Pane::classInfo);

namespace {
Rect ObjectPaneOffsetRect(const Rect& r, Point by) {
  return Rect{r.top + by.v, r.left + by.h, r.bottom + by.v, r.right + by.h};
}
}  // namespace

ObjectPane::ObjectPane(uint8_t kind, uint32_t id, uint32_t x, uint32_t y)
    : Pane(kObjectLayer, 0), kind_(kind), id_(id), cellX_(x), cellY_(y) {}

ObjectPane::~ObjectPane() {
  DetachFromOwner();
  // A pane that rode on this one must not keep the address of a freed owner.
  for (ObjectPane*& child : slots_) {
    if (child && child->owner_ == this) child->owner_ = nullptr;
    child = nullptr;
  }
}

void ObjectPane::SetOverlayValue(uint32_t value) {
  overlayValue_ = value;
  if (WeatherPane* weather = WeatherPane::GetInstance()) weather->UpdateLight(this);
}

void ObjectPane::SetTint(uint8_t red, uint8_t green, uint8_t blue) {
  tintRed_ = red;
  tintGreen_ = green;
  tintBlue_ = blue;
  tintOn_ = (red | green | blue) != 0 ? 1 : 0;
}

void ObjectPane::ApplyTint() {
  if (!tintOn_) return;
  SetForeColorRGB(tintRed_, tintGreen_, tintBlue_);
  BlendRect(nullptr);
}

bool ObjectPane::AttachChild(int32_t slot, ObjectPane* child) {
  if (slot < 0 || slot >= kSlotCount || slots_[slot] || !child || child == this) return false;
  child->DetachFromOwner();
  slots_[slot] = child;
  child->owner_ = this;
  return true;
}

bool ObjectPane::DetachChild(ObjectPane* child) {
  if (!child) return false;
  for (ObjectPane*& slot : slots_) {
    if (slot != child) continue;
    slot = nullptr;
    if (child->owner_ == this) child->owner_ = nullptr;
    return true;
  }
  return false;
}

ObjectPane* ObjectPane::GetChild(int32_t slot) const { return slot >= 0 && slot < kSlotCount ? slots_[slot] : nullptr; }

void ObjectPane::DetachFromOwner() {
  if (!owner_) return;
  ObjectPane* owner = owner_;
  owner_ = nullptr;
  for (ObjectPane*& slot : owner->slots_)
    if (slot == this) slot = nullptr;
}

void ObjectPane::GetPartRect(int32_t part, Rect* out) { *out = part == 0 ? *BoundsRect() : Rect{}; }

void ObjectPane::SetShade(uint8_t red, uint8_t green, uint8_t blue, uint8_t level, int32_t depth) {
  shadeColour_ = MakePixel(red, green, blue);
  shadeLevel_ = static_cast<uint16_t>(level / 8);
  SetShadeDepth(depth);
}

void ObjectPane::SetShadeDepth(int32_t depth) {
  Rect r = *BoundsRect();
  const int64_t top = int64_t{r.bottom} - depth - kShadeBandExtra;
  r.top = top < 0 ? 0 : static_cast<int32_t>(top);
  SetShadeRect(r, true);
}

void ObjectPane::SetShadeRect(const Rect& rect, bool redraw) {
  const bool changed = rect.IsEmpty() != shadeRect_.IsEmpty() || (!rect.IsEmpty() && !(rect == shadeRect_));
  shadeRect_ = rect;
  if (redraw && changed) InvalidateOnMap(nullptr);
}

void ObjectPane::InvalidateBounds() {
  if (!shadeRect_.IsEmpty()) FadeRect(&shadeRect_, shadeColour_, shadeLevel_);
}

void ObjectPane::InvalidateMapArea(const Rect* r) {
  const Rect rect = r ? *r : *BoundsRect();
  MapViewInterface* view = MapViewInterface::Current();
  if (!view || !HasPixels() || rect.IsEmpty()) return;
  view->InvalidateMapRect(ObjectPaneOffsetRect(rect, GetPositionInParent()));
}

void ObjectPane::InvalidateOnMap(const Rect* r) {
  const Rect rect = r ? *r : *BoundsRect();
  MapViewInterface* view = MapViewInterface::Current();
  if (!view || !HasPixels()) return;
  // A canvas that only refers to a cached picture (the gauge) has nothing
  // to repaint, but its place on the map must still be drawn again.
  Rect onMap = rect;
  if (!IsReadOnly() && UpdateFrames()) {
    // The canvas is painted whole: the repaint test skips later passes on
    // the promise that it holds the current picture, and the rect asked for
    // may be the bounds of the picture before (empty before the first).
    Invalidate(nullptr);
    BeginPaint();
    Draw();
    RefreshImages();
    EndPaint();
    Rect now;
    GetBounds(&now);
    if (onMap.IsEmpty())
      onMap = now;
    else if (!now.IsEmpty())
      onMap = Rect{std::min(onMap.top, now.top), std::min(onMap.left, now.left), std::max(onMap.bottom, now.bottom),
                   std::max(onMap.right, now.right)};
  }
  if (!onMap.IsEmpty() && mapRedraw_) view->InvalidateMapRect(ObjectPaneOffsetRect(onMap, GetPositionInParent()));
}
