#pragma once
#include <cstdint>

#include "panes/Pane.h"

// An invisible placeholder that holds a place in the drawing order: panes
// attached next to it take its place. Ten slots exist program-wide.
class DummyPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kSlots = 10;

  DummyPane() : Pane(kNeverComposed, 0) {}
};

// The pane of a slot 0 to 9; null for an empty slot or one out of range.
DummyPane* GetDummyPane(int32_t slot);
// Creates the slot's pane when the slot is in range and empty; else null.
DummyPane* CreateDummyPane(int32_t slot);
// Throws every slot's pane away and empties the slots.
void DestroyDummyPanes();
