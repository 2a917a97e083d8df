// The placeholder panes and their ten slots.
#include "panes/DummyPane.h"

#include "core/LObject.h"
#include "panes/BlackHole.h"

const ClassInfo DummyPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// Live references: a slot whose pane went another way reads as empty.
LiveRef<InputHandler> g_slots[DummyPane::kSlots];
}  // namespace

DummyPane* GetDummyPane(int32_t slot) {
  if (slot < 0 || slot >= DummyPane::kSlots) return nullptr;
  return static_cast<DummyPane*>(static_cast<Pane*>(g_slots[slot].Get()));
}

DummyPane* CreateDummyPane(int32_t slot) {
  if (slot < 0 || slot >= DummyPane::kSlots || GetDummyPane(slot)) return nullptr;
  auto* pane = new DummyPane;
  g_slots[slot] = LiveRef<InputHandler>(pane);
  return pane;
}

void DestroyDummyPanes() {
  for (auto& slot : g_slots) {
    if (Pane* p = static_cast<Pane*>(slot.Get())) {
      if (BlackHole* bin = BlackHole::GetInstance())
        bin->ThrowPane(p);
      else
        BlackHole::DestroyPaneNow(p);
    }
    slot = LiveRef<InputHandler>();
  }
}
