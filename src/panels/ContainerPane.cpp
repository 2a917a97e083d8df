// The container window: reading its raw payloads, the grid's geometry, the
// cells and their item panes, the drops, the name line, and the window's
// place, which follows the player's last drag.
#include "panels/ContainerPane.h"

#include <algorithm>

#include "core/Event.h"
#include "core/Preference.h"
#include "packet/Opcodes.h"
#include "packet/Packet.h"
#include "panels/GameScreenPanes.h"
#include "panels/InventoryPane.h"
#include "panels/ItemPane.h"
#include "panels/PanelSupport.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/DraggedPane.h"
#include "panes/Screen.h"
#include "panes/TextEditPane.h"
#include "world/MapPane.h"

const ClassInfo InventoryControlPane::classInfo(nullptr, &ControlPane::classInfo);
const ClassInfo ContainerPane::classInfo(nullptr, &DialogPane::classInfo);

namespace {

// The name line's editor values: a 438 x 12 text in colour 20 on 31.
constexpr int32_t kContainerNameWidth = 438;
constexpr int32_t kContainerNameHeight = 12;
constexpr uint32_t kContainerNameText = 20;
constexpr uint32_t kContainerNameBack = 31;
// The window's offset from the centre before the player ever moved one.
constexpr int32_t kContainerDefaultLeft = 0;
constexpr int32_t kContainerDefaultTop = -90;
// The drop point moves from the window into the grid.
constexpr int32_t kContainerGridOffset = 10;
// Sent as the second byte of every SwapSlots packet the grid sends.
constexpr uint8_t kContainerMoveType = 3;

LiveRef<ContainerPane>& OpenContainerWindow() {
  // Set by the window's constructor; Open refuses a second window while it still reads back a
  // window.
  static LiveRef<ContainerPane> open;
  return open;
}

int32_t ContainerPreference(int32_t index, int32_t fallback) {
  const int32_t* value = g_preference ? g_preference->GetValue(index) : nullptr;
  // Without a preference store, or without a value at the index, the fallback is used.
  return value ? *value : fallback;
}

void SetContainerPreference(int32_t index, int64_t value) {
  // Only an existing entry is written; callers pass offsets already clamped, which fit 32 bits.
  if (int32_t* entry = g_preference ? g_preference->GetValue(index) : nullptr) *entry = static_cast<int32_t>(value);
}

// An offset from the centred place kept so that a window of the given size
// stays whole on a screen of the given size, the parent's screen origin
// given.
int64_t ContainerClampOffset(int64_t offset, int32_t screen, int32_t size, int32_t origin) {
  // Example: screen 640, window 200, origin 0 gives centred 220 and a range of -220 to 220, so the
  // left edge stays between 0 and 440. A window of 700 gives centred -30 and the range collapses
  // to 30, pinning the left edge at 0.
  const int64_t centred = (screen - size) / 2;
  const int64_t lowest = -int64_t{origin} - centred;
  const int64_t highest = std::max<int64_t>(0, int64_t{screen} - size) - origin - centred;
  // The outer max keeps the range non-empty when the window is larger than the screen.
  return std::clamp(offset, lowest, std::max(lowest, highest));
}

// Rect fields run top, left, bottom, right; each side moves out by the given amount.
Rect ContainerGrown(const Rect& r, int32_t by) { return Rect{r.top - by, r.left - by, r.bottom + by, r.right + by}; }

}  // namespace

// ---------------------------------------------------------------- payloads

bool ContainerMark::Read(const uint8_t* payload, uint32_t length, ContainerMark* out) {
  pck_reader in(payload, length);
  // A payload of another opcode is refused before any field is read.
  if (in.ReadU8() != ServerOp::InventoryMark) return false;
  ContainerMark mark;
  mark.container = in.ReadU8();
  mark.slot = in.ReadU8();
  mark.icon = in.ReadU16();
  const pck_block name = in.ReadBlock8();
  // One overrun check after all reads covers a payload cut short anywhere.
  if (in.Overrun()) return false;
  // The name stops at a zero byte, as the text it becomes would.
  const auto* end = std::find(name.data, name.data + name.length, uint8_t{0});
  mark.name.assign(reinterpret_cast<const char*>(name.data), static_cast<size_t>(end - name.data));
  // A null out just validates the payload.
  if (out) *out = std::move(mark);
  return true;
}

bool ContainerEmptying::Read(const uint8_t* payload, uint32_t length, ContainerEmptying* out) {
  pck_reader in(payload, length);
  if (in.ReadU8() != ServerOp::ContainerInventory) return false;
  ContainerEmptying emptying;
  emptying.container = in.ReadU8();
  emptying.slot = in.ReadU8();
  if (in.Overrun()) return false;
  if (out) *out = emptying;
  return true;
}

// ---------------------------------------------------------------- geometry

ContainerGeometry ContainerGeometry::For(int32_t slotCount) {
  ContainerGeometry g;
  // Zero or negative slots give zero cells, which Open turns down.
  if (slotCount <= 0) return g;
  g.cells = std::min(slotCount, kMaxCells);
  g.columns = 1;
  while (g.columns * g.columns < g.cells) ++g.columns;
  g.rows = (g.cells + g.columns - 1) / g.columns;
  return g;
}

Rect ContainerGeometry::CellRect(int32_t index) const {
  if (columns <= 0) return Rect{};
  const int32_t row = index / columns, column = index % columns;
  const int32_t top = kRowStep * row + kCellTop, left = kColumnStep * column + kCellLeft;
  return Rect{top, left, top + kCellSize, left + kCellSize};
}

int32_t ContainerGeometry::CellAt(int32_t y, int32_t x) const {
  if (columns <= 0) return -1;
  // Division truncates toward zero, so a point a little above or left of the first cell still
  // gives row or column 0; the rect test below turns it down.
  const int32_t row = (y - kCellTop) / kRowStep, column = (x - kCellLeft) / kColumnStep;
  if (row < 0 || row >= rows || column < 0 || column >= columns) return -1;
  const int32_t index = row * columns + column;
  // The spots after the last cell of the last row hold no cell.
  if (index >= cells) return -1;
  const Rect r = CellRect(index);
  // Also turns down points in a cell's grid spot but outside its square, such as the space between
  // cells.
  return y >= r.top && y < r.bottom && x >= r.left && x < r.right ? index : -1;
}

// ---------------------------------------------------------------- the grid

InventoryControlPane::InventoryControlPane(uint8_t container, const ContainerGeometry& geometry, const Rect* rect)
    : ControlPane(kTypeCode, rect), container_(container), geometry_(geometry) {}

InventoryControlPane::~InventoryControlPane() {
  // Timers stop and the name line goes before the items are thrown away.
  Close();
  for (int32_t i = 0; i < ContainerGeometry::kMaxCells; ++i) ThrowItem(i);
}

ContainerItemPane* InventoryControlPane::GetItem(int32_t index) const {
  return index >= 0 && index < ContainerGeometry::kMaxCells ? items_[index] : nullptr;
}

TextEditPane* InventoryControlPane::NameLine() const { return nameLine_.Get(); }

void InventoryControlPane::Attach(const Rect& frame, Pane* sibling, Pane* parent) {
  ControlPane::Attach(frame, sibling, parent);
  // Fill attaches items only while the grid is in the tree, so items filled earlier are attached
  // here at their cells.
  for (int32_t i = 0; i < ContainerGeometry::kMaxCells; ++i)
    if (items_[i]) items_[i]->Attach(geometry_.CellRect(i), nullptr, this);
}

void InventoryControlPane::Detach() {
  // Items leave before the grid itself.
  for (ContainerItemPane* item : items_)
    if (item) item->Detach();
  ControlPane::Detach();
}

void InventoryControlPane::ThrowItem(int32_t index) {
  ContainerItemPane* item = items_[index];
  if (!item) return;
  // The slot is cleared first, so nothing reaches the item through the grid while it is taken
  // down.
  items_[index] = nullptr;
  // A drag of the item holds it by a live reference: it leaves through the
  // bin.
  item->Detach();
  item->UnregisterInput();
  panels::ThrowAway(item);
}

void InventoryControlPane::Fill(const ContainerMark& mark) {
  // Slots are 1-based: slot 0 or one past the cells is ignored.
  if (mark.slot < 1 || mark.slot > geometry_.cells) return;
  const int32_t index = mark.slot - 1;
  // An item already in the cell is replaced.
  ThrowItem(index);
  auto* item = new ContainerItemPane(container_, mark.slot, mark.icon, mark.name.c_str(), 1);
  items_[index] = item;
  if (IsInTree()) item->Attach(geometry_.CellRect(index), nullptr, this);
  item->RegisterInput(nullptr, this);
  // On a failed registration the cell is left empty.
  if (GetFatalError() != 0) ThrowItem(index);
}

bool InventoryControlPane::HandlePacket(Event& event) {
  // An empty payload is not looked at; the first byte picks the reader.
  if (!event.buffer || event.length <= 0) return false;
  const auto length = static_cast<uint32_t>(event.length);
  if (event.buffer[0] == ServerOp::InventoryMark) {
    ContainerMark mark;
    // The opening mark belongs to the inventory page.
    if (ContainerMark::Read(event.buffer, length, &mark) && !mark.IsOpening()) Fill(mark);
  } else if (event.buffer[0] == ServerOp::ContainerInventory) {
    ContainerEmptying emptying;
    if (ContainerEmptying::Read(event.buffer, length, &emptying) && emptying.slot >= 1 &&
        emptying.slot <= geometry_.cells)
      ThrowItem(emptying.slot - 1);
  }
  // The other panes see the same payloads.
  return false;
}

// ---- The name line ----------------------------------------------------------------

bool InventoryControlPane::OnMouseEvent(Event& event) {
  const int32_t index = geometry_.CellAt(event.v, event.h);
  // Hovering a filled cell shows its name; the event still goes on.
  if (index >= 0 && items_[index]) ShowName(items_[index]->GetName());
  return false;
}

void InventoryControlPane::ShowName(const char* name) {
  const std::string text = panels::CutText(name, kNameLineMaxBytes);
  TextEditPane* editor = nameLine_.Get();
  // A new editor is made when none is shown or the last one no longer exists.
  if (!nameShown_ || !editor) {
    editor = new TextEditPane(kContainerNameWidth, kContainerNameHeight, kContainerNameWidth, kContainerNameHeight,
                              kContainerNameText, kContainerNameBack, 0, 0, 0);
    if (GetFatalError() != 0) {
      // Never attached, so it is destroyed at once instead of going through the bin.
      BlackHole::DestroyPaneNow(editor);
      return;
    }
    editor->SetEditable(0);
    editor->InsertText(text.c_str());
    editor->Attach(kNameLineFrame, nullptr, panels::FloatingParent());
    nameLine_ = LiveRef<TextEditPane>(editor);
    nameShown_ = 1;
  } else {
    editor->SetSelection(0, editor->GetTextLength());
    editor->InsertText(text.c_str());
    editor->SetFrame(kNameLineFrame);
    // Stopping the old timer pushes the hiding back: each hover gives the name another
    // kNameLineMs.
    KillAllTimers();
  }
  SetTimer(kNameLineTimer, kNameLineMs);
}

void InventoryControlPane::HideName() {
  TextEditPane* editor = nameLine_.Get();
  nameShown_ = 0;
  // The reference is cleared before the editor goes, so a later ShowName builds a new one.
  nameLine_ = LiveRef<TextEditPane>();
  if (!editor) return;
  editor->Detach();
  panels::ThrowAway(editor);
}

bool InventoryControlPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id == kNameLineTimer && nameShown_) HideName();
  // Every timer counts as handled, including ones for other ids.
  return true;
}

void InventoryControlPane::Close() {
  KillAllTimers();
  HideName();
}

// ---- Drops -------------------------------------------------------------------------

void InventoryControlPane::RedrawCell(int32_t index) {
  if (index < 0) return;
  // Grown so the frames drawn outside the cell are repainted as well.
  const Rect r = ContainerGrown(geometry_.CellRect(index), kHighlightGrowth);
  Invalidate(&r);
}

void InventoryControlPane::SetHighlight(int32_t index) {
  const int32_t old = GetHighlightedCell();
  if (old == index) return;
  RedrawCell(old);
  RedrawCell(index);
  // Stored as index + 1, so -1 (no cell) is stored as 0.
  highlighted_ = static_cast<uint8_t>(index + 1);
}

bool InventoryControlPane::AcceptDrop(DropRecord* drop, uint8_t hovering) {
  // Only inventory and container items can be dropped here.
  if (!drop || (drop->kind != InvItemPane::kInventoryItem && drop->kind != InvItemPane::kContainerItem)) return false;
  const int32_t index = geometry_.CellAt(drop->v, drop->h);
  if (hovering) {
    // Hover offers stay untaken, so that the panes beneath keep theirs.
    SetHighlight(index);
    return false;
  }
  // A release always clears the hover highlight, even outside any cell.
  SetHighlight(-1);
  if (index < 0) return false;
  const auto* source = static_cast<const Pane*>(drop->source);
  // The record's source cannot be stale (see DropRecord).
  if (LObject::IsAlive(source) && !panels::ItemRequestsHeld()) {
    if (drop->kind == InvItemPane::kInventoryItem) {
      if (auto* item = dynamic_cast<const InvItemPane*>(source)) {
        // The cell goes out as index + 1 in this request.
        const uint8_t packet[4] = {ClientOp::ContainerRequest, container_, item->GetSlot(),
                                   static_cast<uint8_t>(index + 1)};
        panels::SendPacket(packet, 4);
      }
    } else if (auto* item = dynamic_cast<const ContainerItemPane*>(source)) {
      // Here the cell goes out as its 0-based index, between the source slot and the two container
      // numbers.
      const uint8_t packet[6] = {ClientOp::SwapSlots,         kContainerMoveType,   item->GetSlot(),
                                 static_cast<uint8_t>(index), item->GetContainer(), container_};
      panels::SendPacket(packet, 6);
    }
  }
  // A release on a cell is the grid's: the map view beneath would drop the
  // item on the ground besides.
  return true;
}

void InventoryControlPane::Draw() {
  SetBackColor(0);
  EraseAll();
  const int32_t index = GetHighlightedCell();
  if (index < 0) return;
  SetForeColorIndex(kHighlightColour);
  const Rect cell = geometry_.CellRect(index);
  // Three frames, grown by 2, 1 and 0, draw a three-pixel border around the highlighted cell.
  for (int32_t by : {2, 1, 0}) {
    const Rect r = ContainerGrown(cell, by);
    FrameRect(&r);
  }
}

// ---------------------------------------------------------------- the window

ContainerPane* ContainerPane::GetOpen() { return OpenContainerWindow().Get(); }

bool ContainerPane::Open(const uint8_t* payload, uint32_t length, InventoryPane* inventory) {
  ContainerMark mark;
  // Only an opening mark opens a window; its slot number is the cell count.
  if (!ContainerMark::Read(payload, length, &mark) || !mark.IsOpening()) return false;
  // No cells: nothing to lay out.
  const ContainerGeometry geometry = ContainerGeometry::For(mark.slot);
  // One window at a time, and none without a map view.
  if (geometry.cells == 0 || !MapPane::GetInstance() || GetOpen()) return false;
  // The window attaches, registers and records itself in its constructor; on a fatal error Close
  // takes it down again.
  auto* window = new ContainerPane(mark, geometry, inventory);
  if (GetFatalError() != 0) {
    window->Close();
    return false;
  }
  return true;
}

Rect ContainerPane::PlaceFor(const ContainerGeometry& geometry, Point mapOrigin) {
  const int32_t w = geometry.Width(), h = geometry.Height();
  // With no saved preference the offsets start at 0 and -90, then get clamped like any saved one.
  const int64_t dx =
      ContainerClampOffset(ContainerPreference(kLeftPreference, kContainerDefaultLeft), kScreenWidth, w, mapOrigin.h);
  const int64_t dy =
      ContainerClampOffset(ContainerPreference(kTopPreference, kContainerDefaultTop), kScreenHeight, h, mapOrigin.v);
  // Centred place plus the clamped offset.
  const auto left = static_cast<int32_t>((kScreenWidth - w) / 2 + dx);
  const auto top = static_cast<int32_t>((kScreenHeight - h) / 2 + dy);
  return Rect{top, left, top + h, left + w};
}

ContainerPane::ContainerPane(const ContainerMark& mark, const ContainerGeometry& geometry, InventoryPane* inventory)
    : DialogPane("", kCopyMode, 0), inventory_(inventory), container_(mark.container) {
  SetAcceptsDrops(1);
  // Enter and Escape close the window; other keys stay with the game.
  SetPassesUnhandledKeys(1);
  const Rect gridRect = geometry.GridRect();
  // If the grid cannot be built the window runs without it, and AcceptDrop then takes nothing.
  grid_ = new InventoryControlPane(container_, geometry, &gridRect);
  if (GetFatalError() == 0) {
    AddControl(grid_);
  } else {
    BlackHole::DestroyPaneNow(grid_);
    grid_ = nullptr;
  }
  const Rect closeRect = geometry.CloseRect();
  if (GetFatalError() == 0)
    AddControl(new ImageButtonControlPane(kCloseButtonNumber, &closeRect, nullptr, nullptr, nullptr));
  // Enter and Escape both act on the close button.
  SetFocusControl(kGridControl);
  SetDefaultControl(kCloseControl);
  SetCancelControl(kCloseControl);
  SetDragRect(kDragArea);

  // Open opens none without a map view; built without one, the window
  // stands under the game screen's root.
  MapPane* map = MapPane::GetInstance();
  Pane* parent = map ? static_cast<Pane*>(map) : panels::FloatingParent();
  if (map) {
    // The map view takes no mouse while the window is open; Close, or the destructor when Close
    // never ran, turns it back on.
    map->DisableMouse();
    map->DisableObjectMouse();
  }
  Point origin;
  // Without a screen the origin stays at its default.
  if (Screen* screen = Screen::GetInstance()) screen->GetPaneOrigin(origin, parent);
  Attach(PlaceFor(geometry, origin), nullptr, parent);
  RegisterInput(nullptr, parent);
  // The grid gets input under the window, not the window's parent.
  if (grid_) grid_->RegisterInput(nullptr, this);
  // Taken down with the game screen; without one it would stand as the
  // registry's root.
  if (!game_screen::Recorded().empty()) game_screen::Record(this);
  OpenContainerWindow() = LiveRef<ContainerPane>(this);
}

ContainerPane::~ContainerPane() {
  // Taken down with the game screen rather than closed.
  if (!closed_) {
    if (MapPane* map = MapPane::GetInstance()) {
      map->EnableMouse();
      map->EnableObjectMouse();
    }
    if (grid_) grid_->Close();
  }
}

void ContainerPane::OnControlEvent(int32_t index, int32_t) {
  if (index != kCloseControl || closed_) return;
  // The inventory hears of the close only through the close button.
  if (InventoryPane* inventory = inventory_.Get()) inventory->OnContainerClosed();
  Close();
}

void ContainerPane::Close() {
  if (closed_) return;
  // Set first, so a second Close and the destructor do nothing more.
  closed_ = true;
  if (MapPane* map = MapPane::GetInstance()) {
    map->EnableMouse();
    map->EnableObjectMouse();
  }
  if (grid_) {
    grid_->Close();
    grid_->UnregisterInput();
  }
  Detach();
  UnregisterInput();
  // The window is thrown away here; nothing may touch it after Close returns.
  panels::ThrowAway(this);
}

bool ContainerPane::AcceptDrop(DropRecord* drop, uint8_t hovering) {
  if (!drop || !grid_ || closed_) return false;
  // The drop point moves into the grid's coordinates and back afterwards, so panes asked later see
  // the original point.
  drop->v -= kContainerGridOffset;
  drop->h -= kContainerGridOffset;
  const bool taken = grid_->AcceptDrop(drop, hovering);
  drop->v += kContainerGridOffset;
  drop->h += kContainerGridOffset;
  return taken;
}

void ContainerPane::EndDropHover() {
  if (grid_) grid_->EndDropHover();
}

bool ContainerPane::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDown) {
    // The place at the press is the start of the drag's distance.
    pressedAt_ = GetPositionInParent();
  } else if (event.kind == kLeftUp && IsDragging()) {
    // The next window opens where this one was left, kept on the screen.
    const Point now = GetPositionInParent();
    const int32_t w = BoundsRect()->Width(), h = BoundsRect()->Height();
    Point origin;
    if (Screen* screen = Screen::GetInstance())
      if (Pane* parent = GetParent()) screen->GetPaneOrigin(origin, parent);
    // The saved offset grows by the drag: saved 0 and a drag from h 100 to 160 give 60, clamped
    // before it is stored.
    const int64_t left = int64_t{ContainerPreference(kLeftPreference, kContainerDefaultLeft)} + now.h - pressedAt_.h;
    const int64_t top = int64_t{ContainerPreference(kTopPreference, kContainerDefaultTop)} + now.v - pressedAt_.v;
    SetContainerPreference(kLeftPreference, ContainerClampOffset(left, kScreenWidth, w, origin.h));
    SetContainerPreference(kTopPreference, ContainerClampOffset(top, kScreenHeight, h, origin.v));
  }
  // Every mouse event still reaches the dialog, which does the dragging itself.
  return DialogPane::OnMouseEvent(event);
}
