// The item lying on the map: made by the map view through the panels'
// join, the deferred and double-click pick-ups, the trade hold and the late
// timer after the game screen is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panels/MapItemPane.h"
#include "panels/WindowButtonsPane.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/ScreenPane.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"
#include "world/MapPacketVectors.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

namespace {

Event MapItemMouse(EventKind kind, int32_t v = 5, int32_t h = 5) {
  Event e;
  e.kind = kind;
  e.v = v;
  e.h = h;
  return e;
}

// The game screen up: the map view and the window button row.
struct MapItemStage {
  MapItemStage() {
    row = new WindowButtonsPane(h.Panes().Root());
    h.View()->AddObject(0x1234, 10, 12, 0x8005, 0, 0);
    item = dynamic_cast<MapItemPane*>(h.View()->FindObject(0x1234));
  }
  ~MapItemStage() { BlackHole::DestroyPaneNow(row.Get()); }
  void PickUpTimer(uint32_t a) {
    h.Panes().Dispatcher()->SetPaneTimer(item, MapItemPane::kPickUpTimer, 0, a, 0);
    h.Run(1);
  }
  PanelHarness h;
  LiveRef<WindowButtonsPane> row;
  MapItemPane* item = nullptr;
};

}  // namespace

TEST(MapItemPane, TheMapViewMakesItemsThroughThePanels) {
  MapItemStage s;
  ASSERT_NE(s.item, nullptr);
  EXPECT_EQ(s.item->GetIcon(), 0x8005);
  EXPECT_EQ(s.item->GetObjectKind(), kObjectItem);
  int32_t x = 0, y = 0;
  s.item->GetDrawOffset(&x, &y);
  EXPECT_EQ(x, 32);
  EXPECT_EQ(y, 32);
  Rect frame;
  s.item->GetFrame(&frame);
  EXPECT_EQ(frame.Width(), 32);
  EXPECT_EQ(frame.Height(), 32);
}

TEST(MapItemPane, PickUpsIntoTheGivenOrFirstFreeSlot) {
  struct Case {
    uint32_t timerValue;
    int filled;  // slots 1..filled hold items
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {7, 0, {"07 07 00 0A 00 0C"}},   {0x307, 0, {"07 07 00 0A 00 0C"}},  // the low byte
      {0, 2, {"07 03 00 0A 00 0C"}},   {0, 59, {}},                        // slot 60 is the gold line
      {60, 59, {"07 3C 00 0A 00 0C"}}, {61, 0, {}},
  };
  for (const Case& c : cases) {
    MapItemStage s;
    ASSERT_NE(s.item, nullptr);
    for (int i = 1; i <= c.filled; ++i) s.h.AddInventoryItem(static_cast<uint8_t>(i), 0x8002, "x");
    s.PickUpTimer(c.timerValue);
    EXPECT_EQ(s.h.Sent(), c.sent) << c.timerValue << " " << c.filled;
  }
}

TEST(MapItemPane, DoubleClicksPickUpUnlessFullOrHeld) {
  MapItemStage s;
  ASSERT_NE(s.item, nullptr);
  Event twice = MapItemMouse(kLeftDoubleClick);
  EXPECT_TRUE(s.item->OnMouseEvent(twice));
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{"07 01 00 0A 00 0C"}));
  s.h.ClearSent();
  // A trade swallows presses and holds the pick-up.
  s.h.Windows().tradeOpen = 1;
  Event down = MapItemMouse(kLeftDown);
  EXPECT_TRUE(s.item->OnMouseEvent(down));
  EXPECT_FALSE(s.item->IsPressed());
  EXPECT_TRUE(s.item->OnMouseEvent(twice));
  s.PickUpTimer(4);
  EXPECT_TRUE(s.h.Sent().empty());
  s.h.Windows().tradeOpen = 0;
  // A full inventory: the double click is taken and sends nothing.
  for (int i = 1; i <= 60; ++i) s.h.AddInventoryItem(static_cast<uint8_t>(i), 0x8002, "x");
  EXPECT_TRUE(s.item->OnMouseEvent(twice));
  EXPECT_TRUE(s.h.Sent().empty());
  Event outside = MapItemMouse(kLeftDoubleClick, 40, 5);
  EXPECT_FALSE(s.item->OnMouseEvent(outside));
}

TEST(MapItemPane, ALateTimerWithoutTheGameScreenSendsAndFreesNothing) {
  PanelHarness h;
  // An item of a map view that is gone: it stays its owner's to free.
  auto* item = new MapItemPane(0x55, 3, 4, 0x8001);
  h.Map().DestroyView();
  h.Panes().Dispatcher()->SetPaneTimer(item, MapItemPane::kPickUpTimer, 0, 7, 0);
  h.Run(2);
  EXPECT_TRUE(h.Sent().empty());
  EXPECT_TRUE(LObject::IsAlive(item->AsObject()));
  BlackHole::DestroyPaneNow(item);
}

TEST(MapItemPane, ALateTimerWithoutTheWindowButtonRowSendsNothing) {
  MapItemStage s;
  ASSERT_NE(s.item, nullptr);
  BlackHole::DestroyPaneNow(s.row.Get());
  s.PickUpTimer(7);
  EXPECT_TRUE(s.h.Sent().empty());
  EXPECT_TRUE(LObject::IsAlive(s.item->AsObject()));
}

TEST(MapItemPane, ThePickUpKeyAndTheGroundDropMeetTheItemAndTheTradeHold) {
  MapItemStage s;
  ASSERT_NE(s.item, nullptr);
  // The player on the item's cell, its figure in place.
  s.h.Feed(PacketWriter(0x05).U32(0x99).U8(2).U8(0).U8(0).Bytes());
  s.h.Feed({0x04, 0, 10, 0, 12});
  s.h.Feed(mapvec::DrawHuman(0x99, 10, 12, "hero"));
  s.h.Run(1);
  s.h.ClearSent();
  Event b;
  b.kind = kKeyDown;
  b.keyCode = 'b';
  EXPECT_TRUE(s.h.Player()->OnKeyEvent(b));
  s.h.Run(1);
  EXPECT_EQ(s.h.Sent(), (std::vector<std::string>{"07 01 00 0A 00 0C"}));
  // While a trade is open an item finds no ground to hover over.
  Rect cell;
  s.h.View()->GetCellRect(11, 12, &cell);
  DropRecord drop{0, nullptr, (cell.top + cell.bottom) / 2, (cell.left + cell.right) / 2};
  EXPECT_FALSE(s.h.View()->AcceptDrop(&drop, 1));
  EXPECT_EQ(s.h.View()->GetDropCell(), (Cell{11, 12}));
  s.h.View()->SetDropCell(Cell{-1, -1});
  s.h.Windows().tradeOpen = 1;
  EXPECT_FALSE(s.h.View()->AcceptDrop(&drop, 1));
  EXPECT_EQ(s.h.View()->GetDropCell(), (Cell{-1, -1}));
}
