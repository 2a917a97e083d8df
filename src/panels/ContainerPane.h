#pragma once
// The window of an open bag or chest: a small dialog over the map view with
// a grid of item cells (InventoryControlPane) and a close button. The grid
// keeps one container item pane per occupied cell, filled and emptied by
// the server's raw 0x2A and 0x2B payloads, takes dropped inventory and
// container items, and shows the name of the item under the pointer for a
// moment in the line at the bottom of the screen. While the window is open
// the map view takes no mouse input.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/ControlPane.h"
#include "panes/DialogPane.h"

class ContainerItemPane;
class InventoryPane;
class TextEditPane;
struct DropRecord;

// A raw 0x2A payload read whole: {opcode, container, slot, u16 icon, u8 name
// length, name}. An opening mark has icon 0 and no name (bytes 3 to 5 zero).
struct ContainerMark {
  uint8_t container = 0;
  uint8_t slot = 0;
  uint16_t icon = 0;
  std::string name;

  bool IsOpening() const { return icon == 0 && name.empty(); }
  // False, out untouched, for another opcode or a payload that ends before
  // its fields (a name length that lies included).
  static bool Read(const uint8_t* payload, uint32_t length, ContainerMark* out);
};

// A raw 0x2B payload read whole: {opcode, container, slot}.
struct ContainerEmptying {
  uint8_t container = 0;
  uint8_t slot = 0;
  static bool Read(const uint8_t* payload, uint32_t length, ContainerEmptying* out);
};

// The grid's shape for a slot count: columns the rounded-up square root,
// rows as many as the cells need; the window around it.
struct ContainerGeometry {
  // A container has at most this many cells; larger counts are cut to it.
  static constexpr int32_t kMaxCells = 60;
  static constexpr int32_t kCellSize = 32;
  static constexpr int32_t kColumnStep = 40;
  static constexpr int32_t kRowStep = 35;
  static constexpr int32_t kCellLeft = 8;
  static constexpr int32_t kCellTop = 4;

  int32_t cells = 0;
  int32_t columns = 0;
  int32_t rows = 0;

  // Zero cells for a count of 0 (nothing can be laid out).
  static ContainerGeometry For(int32_t slotCount);
  int32_t Width() const { return static_cast<int16_t>(kColumnStep * columns + 24); }
  int32_t Height() const { return static_cast<int16_t>(kRowStep * rows + 59); }
  // Cell i (from 0) in the grid's coordinates.
  Rect CellRect(int32_t index) const;
  // The cell whose 32 x 32 square holds the point (grid coordinates), -1
  // for a gap or a point outside the rows and columns.
  int32_t CellAt(int32_t y, int32_t x) const;
  // The grid control and the close button in the window's coordinates.
  Rect GridRect() const { return Rect{10, 10, Height() - 42, Width() - 10}; }
  Rect CloseRect() const { return Rect{Height() - 32, Width() - 80, Height() - 10, Width() - 10}; }
};

class InventoryControlPane : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kTypeCode = 5;
  static constexpr uint32_t kNameLineTimer = 0;
  static constexpr uint32_t kNameLineMs = 1400;
  static constexpr Rect kNameLineFrame{444, 91, 456, 529};
  static constexpr int32_t kNameLineMaxBytes = 255;
  static constexpr uint8_t kHighlightColour = 31;
  static constexpr int32_t kHighlightGrowth = 2;

  InventoryControlPane(uint8_t container, const ContainerGeometry& geometry, const Rect* rect);
  // The item panes and the name line leave through the bin.
  ~InventoryControlPane() override;

  // Attaches the grid and then its item panes; detaches the item panes and
  // then the grid.
  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  // Fills and empties cells from raw 0x2A and 0x2B; never handled.
  bool HandlePacket(Event& event) override;
  // The name line of the item under the pointer; never handled.
  bool OnMouseEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // Inventory (kind 0) and container (kind 1) items: the hover highlight
  // follows the cell; a release on a cell asks the server to move the item
  // and is taken, so that no pane beneath sees it.
  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override;
  void EndDropHover() override { SetHighlight(-1); }
  void Draw() override;

  // Takes the name line away and kills the grid's timers.
  void Close();

  uint8_t GetContainer() const { return container_; }
  const ContainerGeometry& Geometry() const { return geometry_; }
  // The pane of cell index (slot - 1), null for an empty cell or another index.
  ContainerItemPane* GetItem(int32_t index) const;
  int32_t GetHighlightedCell() const { return static_cast<int32_t>(highlighted_) - 1; }
  // The name line while it is shown.
  TextEditPane* NameLine() const;

 private:
  void Fill(const ContainerMark& mark);
  void ThrowItem(int32_t index);
  void ShowName(const char* name);
  void HideName();
  void RedrawCell(int32_t index);
  void SetHighlight(int32_t index);

  ContainerItemPane* items_[ContainerGeometry::kMaxCells] = {};
  LiveRef<TextEditPane> nameLine_;
  uint8_t nameShown_ = 0;
  uint8_t highlighted_ = 0;
  uint8_t container_;
  ContainerGeometry geometry_;
};

class ContainerPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kGridControl = 0;
  static constexpr int32_t kCloseControl = 1;
  static constexpr int32_t kCloseButtonNumber = 3;
  static constexpr int32_t kCopyMode = 2;
  static constexpr Rect kDragArea{15, 23, 323, 651};
  // Preference entries of the window's offset from the centre.
  static constexpr int32_t kLeftPreference = 10;
  static constexpr int32_t kTopPreference = 11;
  static constexpr int32_t kScreenWidth = 640;
  static constexpr int32_t kScreenHeight = 480;

  // The window for an opening 0x2A payload, attached under the map view;
  // false (nothing made) without a map view, for a payload that is no
  // whole opening mark, or for a slot count of 0.
  static bool Open(const uint8_t* payload, uint32_t length, InventoryPane* inventory);
  // The open window, or null.
  static ContainerPane* GetOpen();

  ContainerPane(const ContainerMark& mark, const ContainerGeometry& geometry, InventoryPane* inventory);
  ~ContainerPane() override;

  // The close button (also Enter and Escape): the inventory learns that the
  // container closed, and the window goes.
  void OnControlEvent(int32_t index, int32_t code) override;
  // The drop moved into the grid's coordinates.
  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override;
  void EndDropHover() override;
  // A drag of the window moves the next window too.
  bool OnMouseEvent(Event& event) override;
  // Gives the map view its mouse back, leaves both trees and goes to the bin.
  void Close();

  InventoryControlPane* Grid() const { return grid_; }
  uint8_t GetContainer() const { return container_; }
  // The window's place relative to the map view: centred, moved by the two
  // preference entries, kept whole on the screen (the map view's screen
  // origin given).
  static Rect PlaceFor(const ContainerGeometry& geometry, Point mapOrigin);

 private:
  LiveRef<InventoryPane> inventory_;
  InventoryControlPane* grid_ = nullptr;
  uint8_t container_;
  Point pressedAt_;
  bool closed_ = false;
};
