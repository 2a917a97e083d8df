// The program's effect launcher.
#include "world/EffectAnimations.h"

#include "core/LObject.h"
#include "world/EffectObjectPane.h"
#include "world/MapViewInterface.h"
#include "world/MovingEffectObjectPane.h"

void EffectAnimations::Start(EffectObjectPane& pane) { pane.Start(); }

// Without a current map view nothing is built. The two cells are packed row first, as Point takes
// its vertical part first, while the pane's constructor takes column then row.
void EffectAnimations::Fly(uint32_t effectIndex, ObjectPane& source, ObjectPane& target, Point from, Point to) {
  MapViewInterface* view = MapViewInterface::Current();
  if (!view) return;
  const Point sourceCell{static_cast<int32_t>(source.GetCellY()), static_cast<int32_t>(source.GetCellX())};
  const Point targetCell{static_cast<int32_t>(target.GetCellY()), static_cast<int32_t>(target.GetCellX())};
  // The pane is made with new. From here it either goes into the view's object list or is handed
  // to the view's DisposeObject, never both.
  auto* pane = new MovingEffectObjectPane(static_cast<int32_t>(effectIndex), source.GetCellX(), source.GetCellY(),
                                          target.GetId(), from, to, sourceCell, targetCell);
  // A flight that could not be made or listed is dropped; the packet goes on.
  if (GetFatalError() || !view->ListObject(pane)) {
    view->DisposeObject(pane);
    return;
  }
  // Started only once it is listed, so its start finds it on the map.
  pane->Start();
}
