// Things dragged onto the map view: the humans and monsters in view are
// asked first; an item nobody takes goes on the ground of the cell under the
// pointer, marked by the drop ring while it hovers. The map items of a cell
// for the pick-up key.
#include "core/EventDispatcher.h"
#include "panes/DraggedPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/PlayerPanels.h"

namespace {

constexpr uint32_t kDropSourceTimer = 0;

void RemoveDropRing(MapPane& view) {
  const Cell cell = view.GetDropCell();
  if (cell.x == -1 && cell.y == -1) return;
  view.AddDirtyCell(cell.y, cell.x);
  view.SetDropCell(Cell{-1, -1});
}

}  // namespace

ObjectPane* MapPane::FindItemAt(int32_t x, int32_t y) {
  if (!objects_ || !IsInsideMap(x, y)) return nullptr;
  int32_t node = 0;
  for (bool more = objects_->GetFirstInCell(x, y, &node); more; more = objects_->GetNextInCell(&node)) {
    ObjectPane* object = objects_->GetLiveObject(node);
    if (object && object->GetObjectKind() == kObjectItem) return object;
  }
  return nullptr;
}

bool MapPane::AcceptDrop(DropRecord* drop, uint8_t hovering) {
  if (!drop) return false;
  if (drop->kind == LivingObjectPane::kDropItemKind) {
    PlayerPanels* panels = PlayerPanels::Installed();
    if (panels && panels->IsItemDropBlocked()) return false;
  } else if (drop->kind != LivingObjectPane::kDropSpellKind) {
    return false;
  }
  if (OfferMouseToLiving(drop, hovering)) {
    RemoveDropRing(*this);
    return false;
  }
  if (drop->kind == LivingObjectPane::kDropItemKind) return DropOnGround(drop, hovering);
  return false;
}

bool MapPane::DropOnGround(DropRecord* drop, uint8_t hovering) {
  if (!drop) return false;
  SyncGeometry();
  const Cell cell = geometry_.PanePointToCell(Point{drop->v, drop->h});
  Rect bounds;
  GetFrame(&bounds);
  const bool inside = drop->v >= 0 && drop->h >= 0 && drop->v < bounds.Height() && drop->h < bounds.Width();
  // A cell off the map is no place to drop on and has no ring: its
  // coordinates would not fit the drop value either.
  const bool onMap = geometry_.IsInsideMap(cell);
  if (hovering) {
    if (!inside || !onMap) {
      RemoveDropRing(*this);
      return false;
    }
    if (cell == dropCell_) return false;
    AddDirtyCell(cell.y, cell.x);
    if (dropCell_.x != -1 || dropCell_.y != -1) AddDirtyCell(dropCell_.y, dropCell_.x);
    dropCell_ = cell;
    return false;
  }
  if (onMap) {
    // The source slot sends the drop request on its own timer. The record's
    // source cannot be stale (see DropRecord).
    auto* source = static_cast<Pane*>(const_cast<void*>(drop->source));
    EventDispatcher* dispatcher = EventDispatcher::GetInstance();
    const uintptr_t value = (uintptr_t{static_cast<uint16_t>(cell.x)} << 16) + static_cast<uint16_t>(cell.y);
    if (source && dispatcher && LObject::IsAlive(source))
      dispatcher->SetPaneTimer(source, kDropSourceTimer, 0, 0, value);
    if (GetFatalError()) {
      status_ = GetFatalError();
      return true;
    }
  }
  RemoveDropRing(*this);
  return false;
}
