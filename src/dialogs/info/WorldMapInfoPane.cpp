// The world-map contents' common opening and closing.
#include "dialogs/info/WorldMapInfoPane.h"

#include "dialogs/info/InfoWindowLayout.h"

const ClassInfo WorldMapInfoPane::classInfo(nullptr, &Pane::classInfo);

WorldMapInfoPane::WorldMapInfoPane() : Pane(1, 0) {}

void WorldMapInfoPane::Open(Pane* parent) {
  Attach(InfoWindowLayout().content, nullptr, parent);
  // When the attach reports a fatal error, input is never registered and Open stops, so the pane
  // does not receive events.
  if (GetFatalError() != 0) return;
  RegisterInput(nullptr, parent);
}

void WorldMapInfoPane::Close() {
  Detach();
  UnregisterInput();
}
