// The one published light source of the overview map.
#include "world/OverviewLights.h"

namespace {
OverviewLightSource*& OverviewLightCurrent() {
  // A function-local static holds the published source, so it is null before any Publish whatever
  // the initialisation order.
  static OverviewLightSource* current = nullptr;
  return current;
}
}  // namespace

// A published source withdraws itself when destroyed, so Current does not keep pointing at it.
OverviewLightSource::~OverviewLightSource() { Withdraw(this); }

OverviewLightSource* OverviewLightSource::Current() { return OverviewLightCurrent(); }

void OverviewLightSource::Publish(OverviewLightSource* source) { OverviewLightCurrent() = source; }

void OverviewLightSource::Withdraw(OverviewLightSource* source) {
  if (OverviewLightCurrent() == source) OverviewLightCurrent() = nullptr;
}
