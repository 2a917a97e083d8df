// The item lying on the map: drawing, press and drag, double-click and
// deferred pick-up.
#include "panels/MapItemPane.h"

#include "core/Event.h"
#include "display/ImageLib.h"
#include "link/PacketField.h"
#include "packet/Opcodes.h"
#include "panels/DraggedInvItemPane.h"
#include "panels/ItemPane.h"
#include "panels/PanelSupport.h"
#include "panels/WindowButtonsPane.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "world/MapPane.h"

const ClassInfo MapItemPane::classInfo(nullptr, &ObjectPane::classInfo);

MapItemPane::MapItemPane(uint32_t id, uint32_t x, uint32_t y, uint16_t icon)
    : ObjectPane(kObjectItem, id, x, y), icon_(icon) {
  Resize(Rect{0, 0, kItemSize, kItemSize});
}

ObjectPane* MapItemPane::Create(uint32_t id, uint32_t x, uint32_t y, uint16_t sprite) {
  return new MapItemPane(id, x, y, sprite);
}

void MapItemPane::PickUp(uint8_t slot) {
  if (panels::ItemRequestsHeld()) return;
  uint8_t packet[7];  // the field helpers write one byte past each field
  // Six bytes go out: the opcode, the slot, then the cell x and y as 16-bit fields at bytes 2 and
  // 4.
  PacketPutU8(ClientOp::PickUp, packet);
  PacketPutU8(slot, packet + 1);
  PacketPutU16(static_cast<uint16_t>(GetCellX()), packet + 2);
  PacketPutU16(static_cast<uint16_t>(GetCellY()), packet + 4);
  panels::SendPacket(packet, 6);
}

void MapItemPane::Draw() {
  PixMap icon;
  IconImageLib::GetIcon(IconImageLib::kItem, ItemPane::ItemIconNumber(icon_), &icon);
  if (icon.pBaseAddr) DrawPixMap(&icon, &icon.bounds, &icon.bounds, 0, 0);
  InvalidateBounds();
}

bool MapItemPane::OnMouseEvent(Event& event) {
  // Only press and double-click look at inside; a move or release outside the item still reaches
  // the press state.
  const bool inside = SlotPress::Inside(*BoundsRect(), event.v, event.h);
  switch (event.kind) {
    case kLeftDown:
      if (!inside) return false;
      // During a trade the press is swallowed and nothing starts.
      if (!panels::ItemRequestsHeld()) press_.Press(event.v, event.h, *BoundsRect());
      return true;
    case kLeftDoubleClick: {
      if (!inside) return false;
      const uint8_t slot = panels::FirstFreeInventorySlot();
      // With no free slot in 1 to kLastSlot nothing is sent, but the double-click is still taken.
      if (slot >= 1 && slot <= InvItemPane::kLastSlot) PickUp(slot);
      return true;
    }
    case kMouseMove:
      // A move starts the drag only once the pointer leaves the press square; until then the event
      // is not taken.
      if (!press_.LeavesSquare(event.v, event.h)) return false;
      StartDrag();
      return true;
    case kLeftUp:
      return press_.Release();
    default:
      return false;
  }
}

void MapItemPane::StartDrag() {
  // StartFrom gets a maker for the drag pane and the press point; a nonzero error it returns is
  // kept in status_.
  if (const int32_t error =
          PanelDraggedPane::StartFrom([&] { return new DraggedMapItemPane(this); }, press_.at.v, press_.at.h))
    status_ = error;
}

bool MapItemPane::GameScreenIsUp() {
  ScreenPane* root = ScreenPane::GetInstance();
  // The screen counts as up when there is a root screen with drawing not suspended, a map view and
  // a window button row.
  return root && !root->IsDrawingSuspended() && MapPane::GetInstance() && WindowButtonsPane::GetInstance();
}

bool MapItemPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t) {
  if (!GameScreenIsUp() || id != kPickUpTimer) return true;
  // The slot is the low byte of a: 0x103 gives 3, and 0 falls back to the first free slot.
  uint8_t slot = static_cast<uint8_t>(a & 0xFF);
  if (slot == 0) slot = panels::FirstFreeInventorySlot();
  if (slot >= 1 && slot <= InvItemPane::kLastSlot) PickUp(slot);
  return true;
}
