// Deferred deletion of panes and other objects.
#include "panes/BlackHole.h"

#include <cstring>

#include "core/memoryman.h"
#include "panes/Pane.h"


BlackHole::~BlackHole() { MemoryMan::Free(items_); }

void BlackHole::Reserve(int32_t n) {
  if (n <= capacity_) return;
  const int32_t capacity = n / kGrowth * kGrowth + kGrowth;
  LObject** grown = static_cast<LObject**>(MemoryMan::AllocClear(static_cast<uint32_t>(capacity) * sizeof(LObject*)));
  if (items_) std::memcpy(grown, items_, static_cast<size_t>(count_) * sizeof(LObject*));
  MemoryMan::Free(items_);
  items_ = grown;
  capacity_ = capacity;
}

void BlackHole::Push(LObject* item) {
  if (count_ >= capacity_) Reserve(count_ + 1);
  items_[count_++] = item;
}

void BlackHole::ThrowPane(Pane* pane) {
  // A dead pane is either in the bin already or deleted: throwing it again
  // would delete it twice.
  if (!pane || !LObject::IsAlive(static_cast<InputHandler*>(pane))) return;
  pane->Shutdown();
  LObject* item = static_cast<InputHandler*>(pane);
  Push(item);
  item->MarkDead();
}

// Callers throw what they hold, never a kept pointer; a thrown object is marked dead at once, so
// the check turns a second throw before the flush into nothing.
void BlackHole::Throw(LObject* object) {
  if (!object || !LObject::IsAlive(object)) return;
  Push(object);
  object->MarkDead();
}

void BlackHole::DestroyPaneNow(Pane* pane) {
  if (!pane || !LObject::IsAlive(static_cast<InputHandler*>(pane))) return;
  pane->Shutdown();
  delete pane;
}

void BlackHole::Purge() {
  // Count and array are read again after every deletion: a destructor may
  // throw more objects, which go in the same purge.
  for (int32_t i = 0; i < count_; ++i) {
    LObject* item = items_[i];
    items_[i] = nullptr;
    delete item;
  }
  count_ = 0;
}

void BlackHole::PurgeInstance() {
  if (BlackHole* bin = GetInstance()) bin->Purge();
}
