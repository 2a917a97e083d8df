// The item page: the grid in both sizes, the slot panes from the server's
// packets, the gold line, the container mark, the drops and the pointer's
// item name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panels/DescPane.h"
#include "panels/InventoryPane.h"
#include "panels/ItemPane.h"
#include "panels/MapItemPane.h"
#include "panels/WindowButtonsPane.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/MainScreenLayout.h"
#include "panes/ScreenPane.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"
#include "world/MapPane.h"

namespace {

// The page's frames: the expanded one two rows higher.
constexpr Rect kInventoryNormalFrame{340, 100, 440, 540};
// The two frames share the bottom edge, 440. 340 - 274 = 66, which is two 33-pixel grid rows.
constexpr Rect kInventoryExpandedFrame{274, 100, 440, 540};

// Builds an add packet (opcode 0x0F): the slot, 0x8003, the name, the count, the stackable flag,
// then 9 and 4. The page reads the last value as value 1 and the one before it as value 2.
std::vector<uint8_t> InventoryAdd(uint8_t slot, const std::string& name, uint32_t count = 1, uint8_t stackable = 0) {
  return PacketWriter(0x0F).U8(slot).U16(0x8003).Str8(name).U32(count).U8(stackable).U32(9).U32(4);
}

// A status packet with the counters part (flag 0x08) and the gold.
std::vector<uint8_t> InventoryGoldStatus(uint32_t gold) {
  // The gold is the sixth 32-bit value after the flag byte.
  return PacketWriter(0x08).U8(0x08).U32(1).U32(2).U32(3).U32(4).U32(5).U32(gold);
}

// Fixture that points the shared layout at the two constant frames with zero offsets, so the
// page's frames equal those constants. It then attaches a fresh page at its normal frame.
class InventoryStage : public testing::Test {
 protected:
  InventoryStage() {
    MainScreenLayout& layout = MainLayout();
    layout.inventoryBackgroundRect = kInventoryNormalFrame;
    layout.inventoryExpandedRect = kInventoryExpandedFrame;
    layout.inventoryOffsetY = 0;
    layout.inventoryOffsetX = 0;
    page = new InventoryPane();
    h.Attach(page, InventoryPane::NormalFrame());
  }
  // Teardown frees the description box, throws the page to the bin and runs the harness so the
  // deletion happens. It then restores the layout so later tests start from the defaults.
  ~InventoryStage() override {
    DescPane::DestroyInstance();
    h.Throw(page);
    h.Run();
    ResetMainScreenLayout();
  }

  // Aims the drop 5 pixels inside the top-left corner of the target cell. The record holds the
  // kind, the source pane and then the vertical and horizontal point. A nonzero hovering asks only
  // for a highlight.
  bool Drop(uint32_t kind, const Pane* source, int32_t index, uint8_t hovering = 0) {
    const Rect cell = page->CellRect(index);
    DropRecord record{kind, source, cell.top + 5, cell.left + 5};
    return page->AcceptDrop(&record, hovering);
  }
  Rect FrameOf(Pane* pane) {
    Rect r;
    pane->GetFrame(&r);
    return r;
  }

  PanelHarness h;
  InventoryPane* page = nullptr;
};

// In the normal size only slots 35 and 60 have cells, at row 2. Expanding adds two rows, so slot
// 60 moves to row 4 and slots 36 and 59 appear.
TEST_F(InventoryStage, GridSlotsAttachAtTheirCellsInBothSizes) {
  struct Case {
    uint8_t slot;
    bool normalShown;
    int32_t normalRow, normalColumn;
    int32_t expandedRow, expandedColumn;
  };
  const Case cases[] = {
      {35, true, 2, 10, 2, 10}, {36, false, 0, 0, 2, 11}, {59, false, 0, 0, 4, 10}, {60, true, 2, 11, 4, 11}};
  for (const Case& c : cases) h.Feed(InventoryAdd(c.slot, "Item " + std::to_string(c.slot)));
  for (int expanded = 0; expanded <= 1; ++expanded) {
    page->SetExpanded(expanded, nullptr);
    for (const Case& c : cases) {
      InvItemPane* item = page->GetItem(c.slot);
      ASSERT_NE(item, nullptr);
      const bool shown = expanded || c.normalShown;
      // A slot without a cell in the current size is taken out of the tree, not merely hidden.
      EXPECT_EQ(item->IsInTree(), shown) << int{c.slot} << " expanded " << expanded;
      EXPECT_TRUE(!shown || item->IsRegisteredForInput()) << int{c.slot};
      if (!shown) continue;
      const int32_t row = expanded ? c.expandedRow : c.normalRow;
      const int32_t column = expanded ? c.expandedColumn : c.normalColumn;
      // Cells are 32x32 on a 33-pixel row pitch and a 36-pixel column pitch. For example, slot 35
      // at row 2, column 10 is {68, 364, 100, 396}.
      const Rect want{33 * row + 2, 36 * column + 4, 33 * row + 34, 36 * column + 36};
      EXPECT_EQ(FrameOf(item), want) << int{c.slot} << " expanded " << expanded;
    }
    EXPECT_EQ(FrameOf(page), expanded ? kInventoryExpandedFrame : kInventoryNormalFrame);
  }
  page->SetExpanded(0, nullptr);
  EXPECT_FALSE(page->GetItem(36)->IsInTree()) << "collapsing hides slot 36 again";
  // Slots 0 and 61 fall outside the grid, so no pane is ever made for them.
  EXPECT_EQ(page->GetItem(0), nullptr);
  EXPECT_EQ(page->GetItem(61), nullptr);
}

TEST_F(InventoryStage, AddReplacesRemoveThrowsAndBadSlotsAreIgnored) {
  // Feed returning false means the add packet is not consumed, so it still reaches other
  // listeners.
  EXPECT_FALSE(h.Feed(InventoryAdd(4, "Apple", 3, 1))) << "every page sees the packet";
  InvItemPane* first = page->GetItem(4);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetValue1(), 4) << "the packet's second value first";
  EXPECT_EQ(first->GetValue2(), 9);
  h.Feed(InventoryAdd(4, "Pear"));
  EXPECT_STREQ(page->GetItem(4)->GetName(), "Pear");
  EXPECT_FALSE(LObject::IsAlive(first)) << "the replaced pane went to the bin";
  // Adds to slots 0 and 61 are dropped without effect.
  h.Feed(InventoryAdd(0, "None"));
  h.Feed(InventoryAdd(61, "None"));
  // Opcode 0x10 removes the slot's pane, and that packet is not consumed either.
  EXPECT_FALSE(h.Feed(PacketWriter(0x10).U8(4)));
  EXPECT_EQ(page->GetItem(4), nullptr);
  h.Feed(PacketWriter(0x10).U8(61));
  // The run empties the bin of the replaced and removed panes.
  h.Run();
}

TEST_F(InventoryStage, TheFirstGoldStatusMakesSlotSixtyTheNextRenamesIt) {
  // Flag 0x10 without 0x08 carries no gold, so slot 60 is not made.
  h.Feed(PacketWriter(0x08).U8(0x10).U32(1).U32(2));  // no gold part
  EXPECT_EQ(page->GetItem(60), nullptr);
  h.Feed(InventoryGoldStatus(1234));
  InvItemPane* gold = page->GetItem(60);
  ASSERT_NE(gold, nullptr);
  EXPECT_STREQ(gold->GetName(), "Gold( 1234 )");
  EXPECT_EQ(gold->GetIcon(), InventoryPane::kGoldIcon);
  EXPECT_TRUE(gold->IsInTree());
  // The same pane is kept and only renamed. The value is above INT32_MAX and still prints as
  // unsigned.
  h.Feed(InventoryGoldStatus(4000000000u));
  EXPECT_EQ(page->GetItem(60), gold);
  EXPECT_STREQ(gold->GetName(), "Gold( 4000000000 )");
}

// The raw handlers take whole packets, opcode included, and each one acts only on its own opcode
// and a complete payload.
TEST_F(InventoryStage, RawPayloadsAddRemoveAndSetTheGoldAsTheParsedPacketsDo) {
  const std::vector<uint8_t> add = InventoryAdd(4, "Apple");
  page->OnRawAddItem(add.data(), add.size());
  ASSERT_NE(page->GetItem(4), nullptr);
  EXPECT_STREQ(page->GetItem(4)->GetName(), "Apple");
  EXPECT_EQ(page->GetItem(4)->GetValue1(), 4);
  const std::vector<uint8_t> gold = InventoryGoldStatus(1234);
  page->OnRawStatus(gold.data(), gold.size());
  ASSERT_NE(page->GetItem(60), nullptr);
  EXPECT_STREQ(page->GetItem(60)->GetName(), "Gold( 1234 )");
  // Another opcode, a cut payload or no payload: nothing moves.
  const std::vector<uint8_t> remove = PacketWriter(0x10).U8(4);
  page->OnRawAddItem(remove.data(), remove.size());
  page->OnRawRemoveItem(add.data(), add.size());
  // A length of 1 leaves only the opcode, which is too short to hold a slot.
  page->OnRawRemoveItem(remove.data(), 1);
  page->OnRawStatus(nullptr, 0);
  EXPECT_NE(page->GetItem(4), nullptr);
  EXPECT_STREQ(page->GetItem(60)->GetName(), "Gold( 1234 )");
  page->OnRawRemoveItem(remove.data(), remove.size());
  EXPECT_EQ(page->GetItem(4), nullptr);
  h.Run();
}

TEST_F(InventoryStage, DropTable) {
  // The game screen is up: a dropped map item is picked up.
  LiveRef<WindowButtonsPane> row(new WindowButtonsPane(h.Panes().Root()));
  h.Feed(InventoryAdd(3, "Sword"));
  h.Feed(InventoryGoldStatus(50));
  // Places a map item at 10, 12. Those numbers return as 0x0A and 0x0C in the pickup packet.
  h.View()->AddObject(0x4321, 10, 12, 0x8005, 0, 0);
  auto* mapItem = dynamic_cast<MapItemPane*>(h.View()->FindObject(0x4321));
  ASSERT_NE(mapItem, nullptr);
  auto* container = new ContainerItemPane(2, 7, 0x8004, "Ring", 1);
  struct Case {
    uint32_t kind;
    const Pane* source;
    int32_t targetIndex;
    int32_t trade;
    std::vector<std::string> sent;
  };
  // Target cell index n is slot n + 1, so cell 2 gives 03 and cell 10 gives 0B. Cell 59 is slot
  // 60, the gold cell, which takes no item.
  const Case cases[] = {
      {0, page->GetItem(3), 2, 0, {"30 00 03 03"}},  // its own cell: from = to
      {0, page->GetItem(3), 10, 0, {"30 00 03 0B"}},
      {0, page->GetItem(3), 59, 0, {}},  // the gold cell
      {0, page->GetItem(60), 5, 0, {}},  // the gold itself
      {0, page->GetItem(3), 10, 1, {}},  // trade: accepted, silent
      {1, container, 4, 0, {"3D 02 07 05"}},
      {1, container, 4, 1, {}},
      {2, mapItem, 6, 0, {"07 07 00 0A 00 0C"}},  // picked up on the next pass
  };
  for (const Case& c : cases) {
    h.ClearSent();
    // Each case sets the trade flag itself, so no case inherits the previous one's state.
    h.Windows().tradeOpen = c.trade;
    EXPECT_TRUE(Drop(c.kind, c.source, c.targetIndex)) << c.kind << " -> " << c.targetIndex;
    // The run is needed because the map pickup is sent only on the next pass.
    h.Run();
    EXPECT_EQ(h.Sent(), c.sent) << c.kind << " -> " << c.targetIndex << " trade " << c.trade;
  }
  h.Windows().tradeOpen = 0;
  // Kind 3 is refused even though the source is a real item.
  EXPECT_FALSE(Drop(3, page->GetItem(3), 2)) << "a spell is not an item";
  // Point 1,1 lies in the page margin above the first cell row, so no cell is hit.
  DropRecord between{0, page->GetItem(3), 1, 1};
  EXPECT_FALSE(page->AcceptDrop(&between, 0)) << "no cell under the point";
  // These panes were never attached to the page, so they are destroyed here directly.
  BlackHole::DestroyPaneNow(container);
  BlackHole::DestroyPaneNow(row.Get());
}

// A hovering drop only sets the highlight and sends nothing. A drop on no cell clears the
// highlight to -1, and so does EndDropHover.
TEST_F(InventoryStage, HoveringHighlightsTheTargetCell) {
  h.Feed(InventoryAdd(3, "Sword"));
  EXPECT_TRUE(Drop(0, page->GetItem(3), 7, 1));
  EXPECT_EQ(page->GetHighlightedCell(), 7);
  EXPECT_TRUE(h.Sent().empty());
  DropRecord between{0, page->GetItem(3), 1, 1};
  EXPECT_FALSE(page->AcceptDrop(&between, 1));
  EXPECT_EQ(page->GetHighlightedCell(), -1);
  EXPECT_TRUE(Drop(0, page->GetItem(3), 8, 1));
  page->EndDropHover();
  EXPECT_EQ(page->GetHighlightedCell(), -1);
}

TEST_F(InventoryStage, TheContainerMarkNeedsSixBytesAndOpensOnce) {
  // The writer gives only five bytes here (opcode, two bytes and a 16-bit value), one short of the
  // six the mark needs.
  EXPECT_FALSE(h.Feed(PacketWriter(0x2A).U8(1).U8(2).U16(0))) << "five bytes: bytes 3 to 5 are not there";
  EXPECT_TRUE(h.Windows().calls.empty());
  // With a nonzero last byte the packet is passed on and no window opens.
  EXPECT_FALSE(h.Feed(PacketWriter(0x2A).U8(1).U8(2).U8(0).U8(0).U8(1)));
  EXPECT_TRUE(h.Feed(PacketWriter(0x2A).U8(1).U8(2).U8(0).U8(0).U8(0)));
  EXPECT_EQ(h.Windows().calls, std::vector<std::string>{"container 6"});
  EXPECT_TRUE(page->IsContainerOpen());
  // While the container is marked open, a repeated mark is consumed without a second window call.
  EXPECT_TRUE(h.Feed(PacketWriter(0x2A).U8(1).U8(2).U8(0).U8(0).U8(0))) << "swallowed";
  EXPECT_EQ(h.Windows().calls.size(), 1u);
  // OnContainerClosed clears the open state, so the next mark opens the window again.
  page->OnContainerClosed();
  EXPECT_TRUE(h.Feed(PacketWriter(0x2A).U8(1).U8(2).U8(0).U8(0).U8(0)));
  EXPECT_EQ(h.Windows().calls.size(), 2u);
}

TEST_F(InventoryStage, ThePointerNamesTheItemAndAnEmptyCellClosesTheLine) {
  h.Feed(InventoryAdd(3, "Sword"));
  Event e;
  e.kind = kMouseMove;
  const Rect cell = page->CellRect(2);
  // The event point is page-relative, 3 pixels inside cell 2, which holds slot 3.
  e.v = cell.top + 3;
  e.h = cell.left + 3;
  // Mouse moves are not consumed, even when they name an item.
  EXPECT_FALSE(page->OnMouseEvent(e));
  EXPECT_EQ(page->GetDescribedSlot(), 2);
  // Replacing the item under the pointer re-describes the slot at once, without another move.
  h.Feed(InventoryAdd(3, "Shield"));
  EXPECT_EQ(h.Windows().calls, (std::vector<std::string>{"describe Sword", "describe Shield"}))
      << "a new item under the pointer is named at once";
  e.h = page->CellRect(5).left + 3;
  page->OnMouseEvent(e);
  EXPECT_EQ(page->GetDescribedSlot(), -1);
  EXPECT_EQ(h.Windows().calls.back(), "hide description");
  // Point 0,0 is on no cell, so it neither names an item nor hides the line again.
  e.v = 0;
  e.h = 0;
  page->OnMouseEvent(e);
  EXPECT_EQ(h.Windows().calls.size(), 3u) << "between cells nothing more";
}

TEST_F(InventoryStage, RemovingASlotUnderItsDescriptionDragAndAmountInputIsSafe) {
  h.Feed(InventoryAdd(5, "Arrows", 20, 1));
  InvItemPane* arrows = page->GetItem(5);
  ASSERT_NE(arrows, nullptr);
  DescPane::ShowText(DescPane::kItemWidth, "Arrows", 10, 10, nullptr, h.GameScreen(), arrows);
  // The stack dropped on a map cell asks for an amount.
  h.Panes().Dispatcher()->SetPaneTimer(arrows, InvItemPane::kDropOnCellTimer, 0, 0, 3u << 16 | 4u);
  h.Run();
  ASSERT_NE(InvItemPane::GetAmountInput(), nullptr);
  // A drag of the slot, then the server takes the slot away under all three.
  const Rect frame = FrameOf(arrows);
  // The screen point is the page's origin plus the slot's frame plus 5. The moves that follow, 20
  // pixels apart, start a drag.
  const int32_t v = kInventoryNormalFrame.top + frame.top + 5, x = kInventoryNormalFrame.left + frame.left + 5;
  h.Panes().MouseDown(v, x);
  h.Panes().MouseMove(v + 20, x + 20);
  // The server removes slot 5 while the description, the amount input and the drag all refer to
  // it.
  h.Feed(PacketWriter(0x10).U8(5));
  h.Run(2);
  EXPECT_EQ(page->GetItem(5), nullptr);
  EXPECT_EQ(DescPane::GetOwner(), nullptr);
  EXPECT_EQ(InvItemPane::GetAmountInput(), nullptr);
  DescPane::HideBox();
  // Enter and the later drop go to an input and a drag that are gone, so nothing may be sent.
  h.Panes().Key(13);
  h.Panes().MouseMove(v + 40, x + 40);
  h.Panes().MouseUp(v + 40, x + 40);
  h.Run(2);
  EXPECT_TRUE(h.Sent().empty());
}

}  // namespace
