// The item page: its grid, the slot panes from the server's packets, the
// gold line, the container mark, the pointer's item name and the drops.
#include "panels/InventoryPane.h"

#include <algorithm>
#include <cstdio>

#include "core/Event.h"
#include "core/LObject.h"
#include "link/PacketField.h"
#include "packet/AllPackets.h"
#include "packet/Opcodes.h"
#include "packet/RawPacket.h"
#include "panels/DraggedInvItemPane.h"
#include "panels/GameWindows.h"
#include "panels/ItemPane.h"
#include "panels/MapItemPane.h"
#include "panels/PanelSupport.h"
#include "panes/DraggedPane.h"
#include "panes/MainScreenLayout.h"

const ClassInfo InventoryPane::classInfo(nullptr, &Pane::classInfo);

namespace {
// The container mark's payload: the opcode, two bytes, then three zero
// bytes when the mark opens the container window.
constexpr uint32_t kInventoryMarkMinLength = 6;
// Redraws cover the cell grown by 2 on each side, the outermost of the three frames Draw puts
// around a highlighted cell.
constexpr int32_t kInventoryHighlightGrowth = 2;

Rect InventoryGrown(const Rect& r, int32_t by) { return Rect{r.top - by, r.left - by, r.bottom + by, r.right + by}; }
}  // namespace

InventoryPane::InventoryPane() : Pane(1, 1) { SetInputLevel(1); }

InventoryPane::~InventoryPane() {
  // Every slot pane, including any in hidden rows, is detached and handed to the bin.
  for (int32_t i = 0; i < kSlotCount; ++i) ThrowItem(i);
}

Rect InventoryPane::NormalFrame() { return MainLayout().inventoryBackgroundRect; }

Rect InventoryPane::ExpandedFrame() { return MainLayout().inventoryExpandedRect; }

// The index is mapped to a row and column of the grid, except the gold slot, which always takes
// the grid's bottom-right cell. With 4 columns, index 5 lands in row 1, column 1, at kCellTop +
// kRowStep plus the layout offset.
Rect InventoryPane::CellRect(int32_t index) const {
  int32_t row = index / columns_, column = index % columns_;
  if (index == kSlotCount - 1) {
    row = rows_ - 1;
    column = columns_ - 1;
  }
  const MainScreenLayout& layout = MainLayout();
  const int32_t top = kRowStep * row + kCellTop + layout.inventoryOffsetY;
  const int32_t left = kColumnStep * column + kCellLeft + layout.inventoryOffsetX;
  return Rect{top, left, top + kCellSize, left + kCellSize};
}

// A cell is hidden when its row is past rows_ (for example, a folded row after un-expanding) or
// when it is the bottom-right grid index, which the gold slot covers.
bool InventoryPane::IsCellVisible(int32_t index) const {
  if (index < 0 || index >= kSlotCount) return false;
  if (index == kSlotCount - 1) return true;
  // The grid's last cell belongs to the gold.
  return index / columns_ < rows_ && index != rows_ * columns_ - 1;
}

// This inverts CellRect: offsets and margins are removed, the point is divided by the steps, and
// the bottom-right grid index is mapped to the gold slot. The final test returns -1 for a point
// inside a step but outside the cell itself.
int32_t InventoryPane::CellAt(int32_t y, int32_t x) const {
  const MainScreenLayout& layout = MainLayout();
  const int32_t dy = y - layout.inventoryOffsetY - kCellTop, dx = x - layout.inventoryOffsetX - kCellLeft;
  if (dy < 0 || dx < 0) return -1;
  const int32_t row = dy / kRowStep, column = dx / kColumnStep;
  if (row >= rows_ || column >= columns_) return -1;
  int32_t index = row * columns_ + column;
  if (index == rows_ * columns_ - 1) index = kSlotCount - 1;
  if (!IsCellVisible(index)) return -1;
  const Rect cell = CellRect(index);
  return y >= cell.top && y < cell.bottom && x >= cell.left && x < cell.right ? index : -1;
}

// Slots are 1-based; 0 or any number past kSlotCount gives null.
InvItemPane* InventoryPane::GetItem(uint8_t slot) const {
  return slot >= 1 && slot <= kSlotCount ? items_[slot - 1] : nullptr;
}

// ---- Trees -------------------------------------------------------------------------

void InventoryPane::AttachItem(int32_t index) {
  InvItemPane* item = items_[index];
  // Items in hidden rows stay in items_ but are not attached.
  if (!item || !IsCellVisible(index)) return;
  item->Attach(CellRect(index), nullptr, this);
}

// The pane and then its visible items are attached; hidden items get no input registration here.
void InventoryPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  Pane::Attach(frame, sibling, parent);
  for (int32_t i = 0; i < kSlotCount; ++i) {
    if (!items_[i] || !IsCellVisible(i)) continue;
    AttachItem(i);
    items_[i]->RegisterInput(nullptr, this);
  }
}

void InventoryPane::Detach() {
  // Every item is detached, including hidden ones, so none stays in the tree after the pane leaves
  // it.
  for (InvItemPane* item : items_) {
    if (!item) continue;
    item->Detach();
    item->UnregisterInput();
  }
  Pane::Detach();
}

void InventoryPane::Hide() {
  Pane::Hide();
  GameWindows::Current().HideEquipWindow();
}

// The value is normalised to 0 or 1, and a repeat does nothing. rows_ changes between Detach and
// Attach, so the reattach uses the new set of visible cells; the separator is then put in front
// again.
void InventoryPane::SetExpanded(int32_t expanded, Pane* sibling) {
  expanded = expanded ? 1 : 0;
  if (expanded == expanded_) return;
  expanded_ = expanded;
  Detach();
  UnregisterInput();
  rows_ = expanded ? kExpandedRows : kNormalRows;
  Pane* root = panels::FloatingParent();
  RegisterInput(sibling, root);
  Attach(expanded ? ExpandedFrame() : NormalFrame(), sibling, root);
  GameWindows::Current().ReattachSeparator();
}

// The item is attached only when its cell is visible and the pane is in the tree, but its input is
// always registered. On a fatal error the new pane is thrown away at once, leaving the slot empty.
void InventoryPane::PlaceItem(int32_t index, InvItemPane* item) {
  items_[index] = item;
  if (IsCellVisible(index) && IsInTree()) AttachItem(index);
  item->RegisterInput(nullptr, this);
  if (GetFatalError() != 0) ThrowItem(index);
}

void InventoryPane::ThrowItem(int32_t index) {
  InvItemPane* item = items_[index];
  if (!item) return;
  // The slot is cleared first, so the pane is no longer reachable through GetItem while it leaves.
  items_[index] = nullptr;
  // Holders of the pane (a drag, the description box, an amount input)
  // keep live references: it leaves through the bin.
  item->Detach();
  item->UnregisterInput();
  panels::ThrowAway(item);
}

// ---- Packets ----------------------------------------------------------------------

bool InventoryPane::HandlePacket(Event& event) {
  // The container mark is read from raw bytes before the typed packet is looked at.
  if (event.buffer && event.length > 0 && event.buffer[0] == ServerOp::InventoryMark)
    return OpenContainerMark(event.buffer, static_cast<uint32_t>(event.length));
  const server_pck* packet = event.packet;
  if (!packet) return false;
  switch (packet->GetOpcode()) {
    case SAddInventory::kOpcode:
      AddItem(*packet);
      break;
    case SRemoveInventory::kOpcode:
      if (auto* p = dynamic_cast<const SRemoveInventory*>(packet)) RemoveItem(p->slot);
      break;
    case SStatus::kOpcode:
      if (auto* p = dynamic_cast<const SStatus*>(packet)) OnStatus(*p);
      break;
    default:
      break;
  }
  // Every page sees the same packet.
  return false;
}

void InventoryPane::OnStatus(const SStatus& status) {
  // Gold changes only when the status carries counters.
  if (status.hasCounters) SetGold(status.Money());
}

// The raw entry points parse the bytes into typed packets and then join the same paths; a failed
// read changes nothing.
void InventoryPane::OnRawAddItem(const uint8_t* bytes, size_t size) {
  SAddInventory packet;
  if (ReadRawPacket(packet, bytes, size)) AddItem(packet);
}

void InventoryPane::OnRawRemoveItem(const uint8_t* bytes, size_t size) {
  SRemoveInventory packet;
  if (ReadRawPacket(packet, bytes, size)) RemoveItem(packet.slot);
}

void InventoryPane::OnRawStatus(const uint8_t* bytes, size_t size) {
  SStatus packet;
  if (ReadRawPacket(packet, bytes, size)) OnStatus(packet);
}

void InventoryPane::AddItem(const server_pck& packet) {
  auto* p = dynamic_cast<const SAddInventory*>(&packet);
  // Slots outside 1 to kSlotCount are ignored, and a filled slot has its old pane replaced.
  if (!p || p->slot < 1 || p->slot > kSlotCount) return;
  const int32_t index = p->slot - 1;
  ThrowItem(index);
  // The name is bounded by both nameLength and the array size minus one, so an overlong length
  // cannot read past the field.
  const std::string name(reinterpret_cast<const char*>(p->name), std::min<size_t>(p->nameLength, sizeof p->name - 1));
  auto* item = new InvItemPane(p->slot, p->picture, name.c_str(), static_cast<int32_t>(p->count), p->stackFlag,
                               static_cast<int32_t>(p->currentValue), static_cast<int32_t>(p->maxValue),
                               InvItemPane::kInventoryItem);
  PlaceItem(index, item);
  // If the pointer rests on this slot, the description is updated to the new name; the null check
  // covers a pane that PlaceItem threw away.
  if (index == describedSlot_ && items_[index]) GameWindows::Current().ShowPanelDescription(items_[index]->GetName());
}

void InventoryPane::RemoveItem(uint8_t slot) {
  if (slot < 1 || slot > kSlotCount) return;
  ThrowItem(slot - 1);
}

void InventoryPane::SetGold(uint32_t amount) {
  char text[32];
  // For example, 1500 gives "Gold( 1500 )".
  std::snprintf(text, sizeof text, "Gold( %u )", amount);
  const int32_t index = kGoldSlot - 1;
  if (InvItemPane* gold = items_[index]) {
    gold->SetName(text);
    RedrawCell(index);
    return;
  }
  // The first status creates the gold pane with count 1; later ones only rename the pane and
  // redraw it.
  PlaceItem(index, new InvItemPane(kGoldSlot, kGoldIcon, text, 1, 0, 0, 0, InvItemPane::kInventoryItem));
}

bool InventoryPane::OpenContainerMark(const uint8_t* payload, uint32_t length) {
  // Bytes 3 to 5 exist only in a payload of six bytes or more.
  if (length < kInventoryMarkMinLength || payload[3] != 0 || payload[4] != 0 || payload[5] != 0) return false;
  // A second mark while the window is open is swallowed.
  if (!containerOpen_ && GameWindows::Current().OpenContainer(payload, length, this)) containerOpen_ = 1;
  // True is returned for any well-formed mark, whether or not a window opened.
  return true;
}

// ---- Pointer and drops ------------------------------------------------------------

bool InventoryPane::OnMouseEvent(Event& event) {
  // The event's v is the row coordinate and h the column coordinate, matching CellAt's (y, x).
  const int32_t index = CellAt(event.v, event.h);
  if (index < 0) {
    // Leaving the grid only forgets the slot, while an empty cell also asks for the description to
    // close on the next pass. The event is never consumed.
    describedSlot_ = -1;
  } else if (!items_[index]) {
    describedSlot_ = -1;
    GameWindows::Current().HidePanelDescriptionSoon();
  } else {
    describedSlot_ = index;
    GameWindows::Current().ShowPanelDescription(items_[index]->GetName());
  }
  return false;
}

void InventoryPane::RedrawCell(int32_t index) {
  if (index < 0 || !IsCellVisible(index)) return;
  const Rect r = InventoryGrown(CellRect(index), kInventoryHighlightGrowth);
  Invalidate(&r);
}

void InventoryPane::SetHighlight(int32_t index) {
  // highlighted_ stores the index plus one, so -1 becomes 0, meaning no highlight; both the old
  // and the new cell are repainted.
  const int32_t old = GetHighlightedCell();
  if (old == index) return;
  RedrawCell(old);
  RedrawCell(index);
  highlighted_ = static_cast<uint8_t>(index + 1);
}

void InventoryPane::EndDropHover() { SetHighlight(-1); }

bool InventoryPane::AcceptDrop(DropRecord* drop, uint8_t hovering) {
  // Kinds above kDropMapItem are not items this page takes.
  if (!drop || drop->kind > kDropMapItem) return false;
  const auto* source = static_cast<const Pane*>(drop->source);
  // The record's source cannot be stale (see DropRecord).
  if (!LObject::IsAlive(source)) return false;
  const int32_t index = CellAt(drop->v, drop->h);
  // While hovering, the cell is only highlighted and the answer says whether the point is over a
  // cell; no request is sent.
  if (hovering) {
    SetHighlight(index);
    return index >= 0;
  }
  if (index >= 0) {
    const auto to = static_cast<uint8_t>(index + 1);
    if (drop->kind == InvItemPane::kInventoryItem) {
      // An inventory item moves between slots, a container item is taken into the cell, and a map
      // item's pickup is started through the map item's own timer with the target slot as its
      // argument.
      if (auto* item = dynamic_cast<const InvItemPane*>(source)) MoveItem(item->GetSlot(), to);
    } else if (drop->kind == InvItemPane::kContainerItem) {
      if (auto* item = dynamic_cast<const ContainerItemPane*>(source)) TakeFromContainer(*item, to);
    } else if (auto* mapItem = dynamic_cast<const MapItemPane*>(source)) {
      const_cast<MapItemPane*>(mapItem)->SetTimer(MapItemPane::kPickUpTimer, 0, to);
    }
  }
  SetHighlight(-1);
  return index >= 0;
}

void InventoryPane::MoveItem(uint8_t from, uint8_t to) {
  // The gold slot never takes part in a move, and nothing is sent while a trade or the manufacture
  // window holds requests back.
  if (from == kGoldSlot || to == kGoldSlot || panels::ItemRequestsHeld()) return;
  // The packet is the opcode, a 0 byte, the source slot and the target slot.
  const uint8_t packet[4] = {ClientOp::SwapSlots, 0, from, to};
  panels::SendPacket(packet, 4);
}

void InventoryPane::TakeFromContainer(const ContainerItemPane& item, uint8_t to) {
  if (panels::ItemRequestsHeld()) return;
  // The packet is the opcode, the container, the slot in the container and the target inventory
  // slot.
  const uint8_t packet[4] = {ClientOp::ItemPaneRequest, item.GetContainer(), item.GetSlot(), to};
  panels::SendPacket(packet, 4);
}

// ---- Drawing -------------------------------------------------------------------------

void InventoryPane::Draw() {
  const Rect* bounds = BoundsRect();
  // The whole pane is filled with colour 0 before the picture, so areas the picture leaves
  // uncovered are cleared.
  SetForeColor(0);
  FillRect(bounds);
  const MainScreenLayout& layout = MainLayout();
  const PixMap& picture = expanded_ ? layout.inventoryExpandedImage : layout.inventoryBackgroundImage;
  if (picture.pBaseAddr) DrawPixMap(&picture, &picture.bounds, &picture.bounds, 1, 0);
  const int32_t index = GetHighlightedCell();
  if (index < 0 || !IsCellVisible(index)) return;
  SetForeColorIndex(kHighlightColour);
  const Rect cell = CellRect(index);
  // Three frames at 2, 1 and 0 pixels out draw a 3-pixel border around the highlighted cell.
  for (int32_t by : {2, 1, 0}) {
    const Rect r = InventoryGrown(cell, by);
    FrameRect(&r);
  }
}
