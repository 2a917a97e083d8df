// The recording map view of the object panes' tests.
#include "support/FakeMapView.h"

#include "panes/BlackHole.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"

FakeMapView::FakeMapView() { Publish(this); }

FakeMapView::~FakeMapView() { Withdraw(this); }

ObjectPane* FakeMapView::FindObject(uint32_t id) { return list ? list->FindById(id) : nullptr; }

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
