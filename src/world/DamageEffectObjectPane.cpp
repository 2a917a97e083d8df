// The health gauge over a living object.
#include "world/DamageEffectObjectPane.h"

#include "core/EventDispatcher.h"
#include "display/ImageCache.h"
#include "world/MapViewInterface.h"

const ClassInfo DamageEffectObjectPane::classInfo(nullptr, &ObjectPane::classInfo);

// The parameters come y before x, while the base and SetCell take x first.
DamageEffectObjectPane::DamageEffectObjectPane(uint32_t targetId, uint16_t level, uint32_t y, uint32_t x)
    : ObjectPane(kObjectHealthGauge, 0, x, y), targetId_(targetId), level_(level) {}

DamageEffectObjectPane::~DamageEffectObjectPane() = default;

void DamageEffectObjectPane::Reset(uint32_t targetId, uint16_t level, uint32_t y, uint32_t x) {
  targetId_ = targetId;
  level_ = level;
  SetCell(x, y);
}

void DamageEffectObjectPane::GetDrawOffset(int32_t* x, int32_t* y) {
  *x = kWidth;
  *y = kHeight;
}

void DamageEffectObjectPane::PlaceOn(ObjectPane* target) {
  Rect frame;
  target->GetFrame(&frame);
  // The gauge is centred over the target with its top on the target's top, and the sum is taken in
  // 64 bits. Example: left 100 and right 148 give (248 - 27) / 2 = 110.
  const int32_t left = static_cast<int32_t>((int64_t{frame.left} + frame.right - kWidth) / 2);
  SetFrame(Rect{frame.top, left, frame.top + kHeight, left + kWidth});
}

void DamageEffectObjectPane::ArmExpiry() {
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SetPaneTimer(this, kExpiryTimer, kLifetime);
}

void DamageEffectObjectPane::Show() {
  Pane::Show();
  MapViewInterface* view = MapViewInterface::Current();
  ObjectPane* target = view ? view->FindObject(targetId_) : nullptr;
  // Without a living target the gauge stays shown but gets no picture, place, expiry timer or
  // slot.
  if (!target || !target->IsLiving()) return;
  ImageCacheKey key;
  DamageEffectImageCache::MakeKey(level_, &key);
  AttachCacheKey(static_cast<uint32_t>(key.kind), static_cast<uint32_t>(key.value));
  PlaceOn(target);
  ObjectPane* old = target->GetChild(kHealthGaugeSlot);
  // An older gauge in the slot has its timers killed, so that its own expiry cannot run later, and
  // is removed before this one takes the slot. A pooled gauge shown again only repaints and
  // rearms.
  if (old && old != this) {
    if (EventDispatcher* d = EventDispatcher::GetInstance()) d->KillPaneTimers(old, TimerHandler::kAllTimers);
    view->PostRemoveListed(old);
    InvalidateOnMap(nullptr);
    target->DetachChild(old);
  } else {
    InvalidateOnMap(nullptr);
  }
  ArmExpiry();
  // On a fatal error the status is recorded and the gauge is not attached.
  if (GetFatalError()) {
    status_ = GetFatalError();
    return;
  }
  target->AttachChild(kHealthGaugeSlot, this);
}

bool DamageEffectObjectPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kExpiryTimer) return false;
  InvalidateOnMap(nullptr);
  MapViewInterface* view = MapViewInterface::Current();
  if (!view) return false;
  // Removal is posted to the view, and the target is looked up by id because it may be gone.
  view->PostRemoveListed(this);
  if (ObjectPane* target = view->FindObject(targetId_)) target->DetachChild(this);
  return false;
}
