// The recording map view of the object panes' tests.
#include "support/FakeMapView.h"

#include "panes/BlackHole.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"

FakeMapView::FakeMapView() { Publish(this); }

FakeMapView::~FakeMapView() { Withdraw(this); }

ObjectPane* FakeMapView::FindObject(uint32_t id) { return list ? list->FindById(id) : nullptr; }

// Disposal is depth-first. The pane is logged, and each child slot is disposed in slot order
// before the pane itself is detached, released and handed to the BlackHole. When no BlackHole
// exists, the pane is destroyed at once. Parents therefore come before their children in disposed.
void FakeMapView::DisposeObject(ObjectPane* pane) {
  if (!pane) return;
  disposed.push_back(pane);
  for (int32_t slot = 0; slot < ObjectPane::kSlotCount; ++slot)
    if (ObjectPane* child = pane->GetChild(slot)) DisposeObject(child);
  pane->DetachFromOwner();
  pane->Release();
  if (BlackHole* bin = BlackHole::GetInstance())
    bin->ThrowPane(pane);
  else
    BlackHole::DestroyPaneNow(pane);
}

// Only remove-listed timers are run; all other timers are kept in their order. Swapping first
// means timers added during disposal go into the emptied list, not the one being walked. A timer
// whose pane is no longer found is dropped without being counted.
int FakeMapView::RunRemoveTimers() {
  int removed = 0;
  std::vector<TimerCall> pending;
  pending.swap(timers);
  for (const TimerCall& t : pending) {
    if (t.id != kRemoveListedTimer) {
      timers.push_back(t);
      continue;
    }
    ObjectPane* pane = ListedPaneFromTimer(t.a, t.b);
    if (!pane) continue;
    if (list) list->Remove(pane);
    DisposeObject(pane);
    ++removed;
  }
  return removed;
}

void FakeMapView::MoveObjectCell(ObjectPane* pane, int32_t oldY, int32_t oldX, int32_t newY, int32_t newX) {
  if (!pane) return;
  cellMoves.push_back({pane, Cell{oldX, oldY}, Cell{newX, newY}});
  if (!list) return;
  // Remove sees the pane at the old cell and Add sees it at the new one; afterwards the pane gets
  // back the cell it had on entry.
  const uint32_t keptX = pane->GetCellX(), keptY = pane->GetCellY();
  pane->SetCell(static_cast<uint32_t>(oldX), static_cast<uint32_t>(oldY));
  list->Remove(pane);
  pane->SetCell(static_cast<uint32_t>(newX), static_cast<uint32_t>(newY));
  list->Add(pane);
  pane->SetCell(keptX, keptY);
}

// Without a list, nothing is listed and the result is false.
bool FakeMapView::ListObject(ObjectPane* pane) { return list && list->Add(pane); }

void FakeMapView::RemoveObject(ObjectPane* pane) {
  if (!pane) return;
  removed.push_back(pane);
  if (list) list->Remove(pane);
  DisposeObject(pane);
}
