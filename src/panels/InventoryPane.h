#pragma once
// The side panel's item page: one item slot pane per occupied inventory
// slot, made and thrown away by the server's add-item and remove-item
// packets, the gold line in the grid's last cell, a grid of 12 columns and
// 3 or 5 rows (normal or expanded), the drops that move an item, take one
// out of a container or pick one up from the map, and the name of the item
// under the pointer for the side panel's description line.
#include <cstddef>
#include <cstdint>

#include "core/Geometry.h"
#include "panes/Pane.h"

class ContainerItemPane;
class InvItemPane;
class SStatus;
class server_pck;

class InventoryPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kSlotCount = 60;
  static constexpr uint8_t kGoldSlot = 60;
  static constexpr uint16_t kGoldIcon = 0x8088;
  static constexpr int32_t kColumns = 12;
  static constexpr int32_t kNormalRows = 3;
  static constexpr int32_t kExpandedRows = 5;
  // A cell is 32 pixels square, one every 33 pixels down and 36 across.
  static constexpr int32_t kCellSize = 32;
  static constexpr int32_t kRowStep = 33;
  static constexpr int32_t kColumnStep = 36;
  static constexpr int32_t kCellTop = 2;
  static constexpr int32_t kCellLeft = 4;
  static constexpr uint8_t kHighlightColour = 0x1F;

  InventoryPane();
  // The slot panes leave through the bin.
  ~InventoryPane() override;

  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override;
  void EndDropHover() override;
  void Hide() override;
  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  bool OnMouseEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;
  // The add-item, remove-item and status (gold) packets from their raw
  // payloads (opcode first), handled as the parsed ones; a payload of
  // another opcode is left alone.
  void OnRawAddItem(const uint8_t* bytes, size_t size);
  void OnRawRemoveItem(const uint8_t* bytes, size_t size);
  void OnRawStatus(const uint8_t* bytes, size_t size);

  // The pane of slot 1 to 60; null for an empty slot or another number.
  InvItemPane* GetItem(uint8_t slot) const;
  // Attaches the panel again at the normal or expanded frame under the game
  // screen's root pane next to sibling; nothing when unchanged.
  void SetExpanded(int32_t expanded, Pane* sibling);
  int32_t IsExpanded() const { return expanded_; }
  int32_t GetRows() const { return rows_; }
  // The container window opened from this panel has closed.
  void OnContainerClosed() { containerOpen_ = 0; }
  bool IsContainerOpen() const { return containerOpen_ != 0; }
  int32_t GetDescribedSlot() const { return describedSlot_; }
  int32_t GetHighlightedCell() const { return static_cast<int32_t>(highlighted_) - 1; }

  // The cell of index 0 to 59 (slot - 1) relative to the panel; the gold
  // (index 59) always takes the grid's last cell.
  Rect CellRect(int32_t index) const;
  // Whether the cell of the index is shown in the current grid.
  bool IsCellVisible(int32_t index) const;
  // The index whose visible cell holds the point, -1 for none.
  int32_t CellAt(int32_t y, int32_t x) const;
  // The frames of the two states (screen coordinates).
  static Rect NormalFrame();
  static Rect ExpandedFrame();

  // Client 0x30 {0, from, to}; nothing for the gold slot or while trade or
  // manufacture holds item requests.
  void MoveItem(uint8_t from, uint8_t to);
  // Client 0x3D {container, container slot, to}; nothing while held.
  void TakeFromContainer(const ContainerItemPane& item, uint8_t to);

 private:
  void AddItem(const server_pck& packet);
  void RemoveItem(uint8_t slot);
  void SetGold(uint32_t amount);
  // The gold line from a status packet that carries its counters.
  void OnStatus(const SStatus& status);
  bool OpenContainerMark(const uint8_t* payload, uint32_t length);
  // Puts a new slot pane into its place: attached when its cell is shown,
  // registered in any case; on a fatal error it goes and the slot stays
  // empty.
  void PlaceItem(int32_t index, InvItemPane* item);
  // Takes a slot pane out of both trees and hands it to the bin.
  void ThrowItem(int32_t index);
  void AttachItem(int32_t index);
  void RedrawCell(int32_t index);
  void SetHighlight(int32_t index);

  int32_t describedSlot_ = -1;
  uint8_t containerOpen_ = 0;
  InvItemPane* items_[kSlotCount] = {};
  uint8_t highlighted_ = 0;
  int32_t columns_ = kColumns;
  int32_t rows_ = kNormalRows;
  int32_t expanded_ = 0;
};
