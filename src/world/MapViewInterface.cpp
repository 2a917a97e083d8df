// The published map view and the timer-3 hand-over of object panes.
#include "world/MapViewInterface.h"

#include "core/LObject.h"
#include "world/ObjectPane.h"

namespace {
// One published view per process; Current returns null when none is published.
MapViewInterface*& PublishedMapView() {
  static MapViewInterface* view = nullptr;
  return view;
}
}  // namespace

// A destroyed view withdraws itself, so Current does not keep returning it.
MapViewInterface::~MapViewInterface() { Withdraw(this); }

MapViewInterface* MapViewInterface::Current() { return PublishedMapView(); }

void MapViewInterface::Publish(MapViewInterface* view) { PublishedMapView() = view; }

void MapViewInterface::Withdraw(MapViewInterface* view) {
  // Only the currently published view is cleared, so withdrawing another view leaves the published
  // one in place.
  if (PublishedMapView() == view) PublishedMapView() = nullptr;
}

void MapViewInterface::PostRemoveListed(ObjectPane* pane) {
  if (!pane) return;
  LObject* object = pane->AsObject();
  // The timer carries the object's serial and address, and ListedPaneFromTimer recovers the pane
  // from them.
  SetMapTimer(kRemoveListedTimer, 0, static_cast<uintptr_t>(object->Serial()), reinterpret_cast<uintptr_t>(object));
}

ObjectPane* MapViewInterface::ListedPaneFromTimer(uintptr_t a, uintptr_t b) {
  const LObject* object = reinterpret_cast<const LObject*>(b);
  // The serial is checked together with the address, so an object that is gone, or another object
  // at the same address, yields null.
  if (!LObject::IsAlive(object, static_cast<uint64_t>(a))) return nullptr;
  return dynamic_cast<ObjectPane*>(const_cast<LObject*>(object));
}
