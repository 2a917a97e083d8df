// The looping effects of the map's cells that come into the map view.
#include "core/General2.h"
#include "core/LObject.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/StaticEffectMap.h"
#include "world/StaticEffectObjectPane.h"

bool MapPane::AddStaticEffectAt(int32_t x, int32_t y) {
  StaticEffectMap* statics = StaticEffectMap::GetInstance();
  // Without an effect map, without an object list, or when the effect map is for another map
  // number, nothing is added and the caller goes on.
  if (!statics || !objects_ || statics->GetCurrentMap() != grid_.GetMapNumber()) return true;
  const uint16_t value = statics->GetEffectValue(x, y);
  // A cell whose effect stands already keeps it, however often the view's
  // statics are rebuilt.
  if (value == StaticEffectMap::kNoEffect || value == 0 || statics->IsPresent(x, y)) return true;
  auto* pane = new StaticEffectObjectPane(static_cast<uint16_t>(value - 1), StaticEffectObjectPane::kFrameInterval,
                                          static_cast<uint32_t>(y), static_cast<uint32_t>(x), statics->GetCurrentMap());
  // A pane the list refuses is thrown away. Only a fatal error stops the caller.
  if (GetFatalError() || !objects_->Add(pane)) {
    DisposeObject(pane);
    return !GetFatalError();
  }
  // Start runs only after the pane is listed, so a failed start must unlist the pane before
  // disposing of it.
  pane->Start();
  if (GetFatalError()) {
    objects_->Remove(pane);
    DisposeObject(pane);
    return false;
  }
  return true;
}

void MapPane::AddStaticEffectsInView() {
  SyncGeometry();
  Rect cells;
  IntersectRect(geometry_.GetViewRect(), Rect{0, 0, grid_.GetHeight(), grid_.GetWidth()}, &cells);
  bool going = true;
  // Cells are filled row by row until one reports a fatal error.
  for (int32_t y = cells.top; going && y < cells.bottom; ++y)
    for (int32_t x = cells.left; going && x < cells.right; ++x) going = AddStaticEffectAt(x, y);
  // The cursor shape is reset even when the loop stopped early.
  if (ScreenPane* screen = ScreenPane::GetInstance()) screen->SetCursorShape(0);
}

// Returns false when there is no list or no pane.
bool MapPane::ListObject(ObjectPane* pane) { return objects_ && pane && objects_->Add(pane); }
