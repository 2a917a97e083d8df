// The container window: opened by the inventory page's mark, its grid's
// geometry and hit test, the cells filled and emptied by raw payloads, the
// drops and what they send, the name line, the window's place, and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/Preference.h"
#include "panels/ContainerPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/InventoryPane.h"
#include "panels/ItemPane.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/Screen.h"
#include "panes/TextEditPane.h"
#include "support/formats/PacketWriter.h"
#include "support/PanelHarness.h"
#include "world/MapPane.h"

namespace {

// Rects are top, left, bottom, right. The page's top-left corner turns its cell rects into screen
// points further down.
constexpr Rect kContainerPageFrame{340, 100, 440, 540};
constexpr uint8_t kContainerNumber = 7;

// The opening uses the same 0x2A layout as an item mark, with a slot count where the slot goes, a
// zero icon and a zero name length.
std::vector<uint8_t> ContainerOpening(uint8_t slots, uint8_t container = kContainerNumber) {
  return PacketWriter(0x2A).U8(container).U8(slots).U16(0).U8(0).Bytes();
}

std::vector<uint8_t> ContainerItem(uint8_t slot, const std::string& name, uint16_t icon = 0x8004) {
  return PacketWriter(0x2A).U8(kContainerNumber).U8(slot).U16(icon).Str8(name).Bytes();
}

// An emptying is 0x2B with the container number and a 1-based slot.
std::vector<uint8_t> ContainerEmpty(uint8_t slot) { return PacketWriter(0x2B).U8(kContainerNumber).U8(slot).Bytes(); }

Rect ContainerFrameOf(const Pane* pane) {
  Rect r;
  pane->GetFrame(&r);
  return r;
}

class ContainerStage : public testing::Test {
 protected:
  // The global preference and the real-container flag are set before the inventory page is
  // attached.
  ContainerStage() {
    g_preference = &preference;
    h.Windows().realContainer = true;
    page = new InventoryPane();
    h.Attach(page, kContainerPageFrame);
  }
  // Any open window is closed before the page is thrown away. The run pass then frees both, and
  // only after that are the game screen and the preference let go.
  ~ContainerStage() override {
    if (ContainerPane* open = ContainerPane::GetOpen()) open->Close();
    h.Throw(page);
    h.Run();
    game_screen::Forget();
    g_preference = nullptr;
  }

  // Feed returns true when the page takes the mark. The window is null when nothing opened.
  ContainerPane* Open(uint8_t slots) {
    EXPECT_TRUE(h.Feed(ContainerOpening(slots))) << "the page takes the mark";
    return ContainerPane::GetOpen();
  }
  // A cell's centre (or another point of it) on the screen.
  Point OnScreen(ContainerPane* window, int32_t v, int32_t x) {
    Point origin;
    h.Panes().Tree()->GetPaneOrigin(origin, window->Grid());
    return Point{origin.v + v, origin.h + x};
  }
  Point CellCentre(ContainerPane* window, int32_t index) {
    const Rect cell = window->Grid()->Geometry().CellRect(index);
    // Cells are 32-pixel squares, so 16 in from the top-left corner is the centre.
    return OnScreen(window, cell.top + 16, cell.left + 16);
  }
  // A drop at a point of the grid, offered to the window.
  bool DropAt(ContainerPane* window, uint32_t kind, const Pane* source, int32_t v, int32_t x, uint8_t hovering = 0) {
    // The grid sits 10 pixels in from the window's top and left. Adding 10 turns a grid point into
    // the window point the drop record carries.
    DropRecord record{kind, source, v + 10, x + 10};
    return window->AcceptDrop(&record, hovering);
  }

  Preference preference{"container"};
  PanelHarness h;
  InventoryPane* page = nullptr;
};

TEST_F(ContainerStage, GeometryOfTheWindowFollowsTheSlotCount) {
  struct Case {
    uint8_t slots;
    int32_t cells, columns, rows, width, height;
  };
  // From these rows, width is 40 per column plus 24 and height is 35 per row plus 59. For example,
  // 10 slots give 4 columns and 3 rows, so 184 by 164.
  const Case cases[] = {
      {1, 1, 1, 1, 64, 94},     {5, 5, 3, 2, 144, 129},   {9, 9, 3, 3, 144, 164},
      {10, 10, 4, 3, 184, 164}, {60, 60, 8, 8, 344, 339}, {61, 60, 8, 8, 344, 339},  // cut to the 60-cell table
  };
  EXPECT_TRUE(h.View()->AcceptsDrops()) << "the map view is a drop target while no window covers it";
  for (const Case& c : cases) {
    ContainerPane* window = Open(c.slots);
    ASSERT_NE(window, nullptr) << int{c.slots};
    const ContainerGeometry& g = window->Grid()->Geometry();
    EXPECT_EQ(g.cells, c.cells) << int{c.slots};
    EXPECT_EQ(g.columns, c.columns) << int{c.slots};
    EXPECT_EQ(g.rows, c.rows) << int{c.slots};
    const Rect frame = ContainerFrameOf(window);
    EXPECT_EQ(frame.Width(), c.width) << int{c.slots};
    EXPECT_EQ(frame.Height(), c.height) << int{c.slots};
    // The grid keeps a 10-pixel margin at the top, left and right, and leaves 42 pixels at the
    // bottom for the 70-by-22 close control.
    EXPECT_EQ(ContainerFrameOf(window->Grid()), (Rect{10, 10, c.height - 42, c.width - 10})) << int{c.slots};
    EXPECT_EQ(ContainerFrameOf(window->GetControl(ContainerPane::kCloseControl)),
              (Rect{c.height - 32, c.width - 80, c.height - 10, c.width - 10}));
    EXPECT_EQ(window->GetParent(), h.View()) << "the window stands over the map view";
    // While the window is open, the map view takes no drops and no object mouse; closing restores
    // both.
    EXPECT_FALSE(h.View()->AcceptsDrops());
    EXPECT_FALSE(h.View()->IsObjectMouseEnabled());
    EXPECT_TRUE(page->IsContainerOpen());
    window->OnControlEvent(ContainerPane::kCloseControl, 7);
    EXPECT_FALSE(page->IsContainerOpen());
    EXPECT_TRUE(h.View()->AcceptsDrops());
    EXPECT_TRUE(h.View()->IsObjectMouseEnabled());
    h.Run();
    // The closed window only dies after a run pass empties the bin.
    EXPECT_FALSE(LObject::IsAlive(static_cast<InputHandler*>(window))) << "thrown away";
  }
  // No cells: the geometry would divide by zero, so nothing opens and the
  // page stays ready for the next mark.
  EXPECT_TRUE(h.Feed(ContainerOpening(0)));
  EXPECT_EQ(ContainerPane::GetOpen(), nullptr);
  EXPECT_FALSE(page->IsContainerOpen());
  EXPECT_TRUE(h.View()->AcceptsDrops());
  EXPECT_NE(Open(2), nullptr);
}

TEST_F(ContainerStage, ASecondOpeningWhileOneIsOpenIsIgnored) {
  ContainerPane* window = Open(4);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(h.Feed(ContainerOpening(9, 8)));
  EXPECT_EQ(ContainerPane::GetOpen(), window);
  EXPECT_EQ(window->GetContainer(), kContainerNumber);
  EXPECT_EQ(window->Grid()->Geometry().cells, 4);
}

TEST(ContainerGeometryTest, HitTestFindsOnlyTheCellSquares) {
  // In this geometry, column c starts at x = 8 + 40c and row r at y = 4 + 35r, each cell 32 wide.
  // That leaves gaps of 8 across and 3 down.
  const ContainerGeometry g = ContainerGeometry::For(5);  // 3 columns, 2 rows
  struct Case {
    int32_t y, x, index;
  };
  const Case cases[] = {
      {20, 24, 0},   {20, 104, 2},  {55, 64, 4},  // centres
      {4, 8, 0},     {35, 39, 0},   {4, 40, -1},  // a cell's corners and the first pixel after it
      {20, 44, -1},  {37, 24, -1},                // the 8-pixel gap across, the 3-pixel gap down
      {55, 104, -1},                              // the spot after the fifth cell holds none
      {80, 24, -1},  {20, 130, -1},               // below the rows, right of the columns
      {-5, 24, -1},  {20, -5, -1},  {2, 6, -1},   // above and left (division truncates to 0)
  };
  // Points at -5, and at 2,6 (above and left of cell 0's corner at 4,8), must miss even though
  // dividing their small negative offsets by the stride gives 0.
  for (const Case& c : cases) EXPECT_EQ(g.CellAt(c.y, c.x), c.index) << c.y << "," << c.x;
  // With no cells, every point misses.
  EXPECT_EQ(ContainerGeometry::For(0).CellAt(20, 24), -1);
}

TEST_F(ContainerStage, MarksFillReplaceAndEmptyCellsWithinTheSlotCount) {
  ContainerPane* window = Open(5);
  ASSERT_NE(window, nullptr);
  InventoryControlPane* grid = window->Grid();
  // Slots are 1-based, so slot 3 fills cell 2. Feed returns false because the mark is also left
  // for other panes.
  EXPECT_FALSE(h.Feed(ContainerItem(3, "Axe", 0x8010))) << "the other panes see it too";
  ContainerItemPane* first = grid->GetItem(2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetContainer(), kContainerNumber);
  EXPECT_EQ(first->GetSlot(), 3);
  EXPECT_EQ(first->GetIcon(), 0x8010);
  EXPECT_EQ(ContainerFrameOf(first), (Rect{4, 88, 36, 120}));
  EXPECT_EQ(first->GetParent(), grid);
  EXPECT_TRUE(first->IsRegisteredForInput());
  // A second mark for a filled slot replaces the pane. The old one is freed at the next run pass.
  h.Feed(ContainerItem(3, "Bow"));
  ContainerItemPane* second = grid->GetItem(2);
  ASSERT_NE(second, nullptr);
  EXPECT_STREQ(second->GetName(), "Bow");
  h.Run();
  EXPECT_FALSE(LObject::IsAlive(static_cast<InputHandler*>(first))) << "the replaced pane went to the bin";

  struct Case {
    const char* what;
    std::vector<uint8_t> payload;
  };
  const Case ignored[] = {
      {"slot 0", ContainerItem(0, "Nil")},
      {"slot n + 1", ContainerItem(6, "Six")},
      {"slot 255", ContainerItem(255, "Far")},
      {"a name length that lies", PacketWriter(0x2A).U8(kContainerNumber).U8(1).U16(0x8004).U8(10).U8('A').U8('B')},
      {"a mark cut before its name length", PacketWriter(0x2A).U8(kContainerNumber).U8(1).U16(0x8004)},
      {"an emptying cut short", PacketWriter(0x2B).U8(kContainerNumber)},
      {"an emptying of slot 0", ContainerEmpty(0)},
      {"an emptying of slot n + 1", ContainerEmpty(6)},
      {"an emptying of an empty cell", ContainerEmpty(1)},
  };
  // After each ignored payload, cell 2 is still the only filled cell.
  for (const Case& c : ignored) {
    EXPECT_FALSE(h.Feed(c.payload)) << c.what;
    for (int32_t i = 0; i < ContainerGeometry::kMaxCells; ++i)
      EXPECT_EQ(grid->GetItem(i) != nullptr, i == 2) << c.what << " cell " << i;
  }
  EXPECT_EQ(grid->GetItem(2), second);
  h.Feed(ContainerEmpty(3));
  EXPECT_EQ(grid->GetItem(2), nullptr);
}

TEST_F(ContainerStage, NamesAreCutAtTheItemNameCapOnACharacterBoundary) {
  ContainerPane* window = Open(2);
  ASSERT_NE(window, nullptr);
  // Two plain bytes, then double-byte characters: byte 129 would split one.
  std::string name = "xy";
  // The name is "xy" followed by two-byte characters, so each character's first byte sits at an
  // even index. The expected 128-byte cut ends on a character's second byte; cutting at 129 bytes
  // would leave a lone first byte.
  for (int i = 0; i < 100; ++i) name += "\xB0\xA1";
  h.Feed(ContainerItem(1, name));
  ContainerItemPane* item = window->Grid()->GetItem(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::string(item->GetName()), name.substr(0, 128));
  // A zero byte inside the name ends it.
  h.Feed(PacketWriter(0x2A).U8(kContainerNumber).U8(2).U16(0x8004).U8(5).U8('A').U8('b').U8(0).U8('c').U8('d').Bytes());
  ASSERT_NE(window->Grid()->GetItem(1), nullptr);
  EXPECT_STREQ(window->Grid()->GetItem(1)->GetName(), "Ab");
}

TEST_F(ContainerStage, DropsSendTheirRequestsAndAReleaseOnACellIsTaken) {
  h.AddInventoryItem(3, 0x8003, "Sword");
  ContainerPane* window = Open(5);
  ASSERT_NE(window, nullptr);
  h.Feed(ContainerItem(2, "Gem"));
  const Pane* sword = page->GetItem(3);
  const Pane* gem = window->Grid()->GetItem(1);
  ASSERT_NE(sword, nullptr);
  ASSERT_NE(gem, nullptr);
  const Rect cell3 = window->Grid()->Geometry().CellRect(3);
  struct Case {
    const char* what;
    uint32_t kind;
    const Pane* source;
    int32_t v, x;
    int32_t trade;
    bool manufacture;
    std::vector<std::string> sent;
    bool taken;
  };
  // The last byte of the "3C" request is the cell index plus one: cell 3 sends 04 here and cell 4
  // sends 05 further down. While trading or manufacturing, the drop is taken but nothing is sent.
  const Case cases[] = {
      {"item on cell 3", 0, sword, cell3.top + 5, cell3.left + 5, 0, false, {"3C 07 03 04"}, true},
      {"container item on cell 3", 1, gem, cell3.top + 5, cell3.left + 5, 0, false, {"30 03 02 03 07 07"}, true},
      {"item in the gap", 0, sword, cell3.top + 5, cell3.left - 4, 0, false, {}, false},
      {"item outside the rows", 0, sword, 90, 20, 0, false, {}, false},
      {"item while trading", 0, sword, cell3.top + 5, cell3.left + 5, 1, false, {}, true},
      {"container item while manufacturing", 1, gem, cell3.top + 5, cell3.left + 5, 0, true, {}, true},
      {"a spell", 3, sword, cell3.top + 5, cell3.left + 5, 0, false, {}, false},
      {"a map item", 2, sword, cell3.top + 5, cell3.left + 5, 0, false, {}, false},
  };
  for (const Case& c : cases) {
    h.ClearSent();
    h.Windows().tradeOpen = c.trade;
    h.Windows().manufacture = c.manufacture;
    // Drop kinds 0 and 1 are inventory and container items. Kinds 2 and 3, a map item and a spell,
    // are refused.
    EXPECT_EQ(DropAt(window, c.kind, c.source, c.v, c.x), c.taken) << c.what;
    h.Run();
    EXPECT_EQ(h.Sent(), c.sent) << c.what;
  }
}

TEST_F(ContainerStage, HoveringMovesTheHighlightWithoutTakingTheOffer) {
  h.AddInventoryItem(3, 0x8003, "Sword");
  ContainerPane* window = Open(9);
  ASSERT_NE(window, nullptr);
  const ContainerGeometry& g = window->Grid()->Geometry();
  const Pane* sword = page->GetItem(3);
  // A hovering offer returns false and only moves the highlight to the cell under it.
  for (int32_t index : {4, 8, 0}) {
    const Rect cell = g.CellRect(index);
    EXPECT_FALSE(DropAt(window, 0, sword, cell.top + 1, cell.left + 1, 1)) << index;
    EXPECT_EQ(window->Grid()->GetHighlightedCell(), index);
  }
  EXPECT_FALSE(DropAt(window, 0, sword, 2, 2, 1));
  EXPECT_EQ(window->Grid()->GetHighlightedCell(), -1) << "between cells none";
  DropAt(window, 1, sword, g.CellRect(2).top + 1, g.CellRect(2).left + 1, 1);
  // Ending the hover clears the highlight even though the last offer's kind was 1.
  window->EndDropHover();
  EXPECT_EQ(window->Grid()->GetHighlightedCell(), -1);
  DropAt(window, 0, sword, g.CellRect(2).top + 1, g.CellRect(2).left + 1, 1);
  // A release outside every cell clears the highlight, and no hover or release here sends
  // anything.
  DropAt(window, 0, sword, 2, 2, 0);
  EXPECT_EQ(window->Grid()->GetHighlightedCell(), -1) << "a release outside every cell removes it";
  EXPECT_TRUE(h.Sent().empty());
}

TEST_F(ContainerStage, ADraggedItemReleasedOnACellDoesNotReachTheMapViewBeneath) {
  h.AddInventoryItem(3, 0x8003, "Sword");
  ContainerPane* window = Open(5);
  ASSERT_NE(window, nullptr);
  // The map view taking drops again stands for any drop target beneath.
  h.View()->EnableMouse();
  struct Case {
    const char* what;
    bool onCell;
    std::string request;
  };
  const Case cases[] = {{"a cell", true, "3C 07 03 05"}, {"the window's edge", false, "08 03"}};
  for (const Case& c : cases) {
    // Far enough apart that the two presses make no double click.
    h.Run(1, 1000);
    h.ClearSent();
    const Rect slot = page->CellRect(2);
    // The press starts on the page's cell 2, turned into screen coordinates with the page's frame.
    const int32_t v = kContainerPageFrame.top + slot.top + 5, x = kContainerPageFrame.left + slot.left + 5;
    h.Panes().MouseDown(v, x);
    h.Panes().MouseMove(v + 20, x + 20);
    // Five pixels above and left of the grid is the window's margin, outside every cell.
    const Point to = c.onCell ? CellCentre(window, 4) : OnScreen(window, -5, -5);
    h.Panes().MouseMove(to.v, to.h);
    h.Panes().MouseUp(to.v, to.h);
    h.Run(2);
    const std::vector<std::string> sent = h.Sent();
    // Exactly one request either way: the cell sends the container request, the edge sends "08
    // 03", and nothing also goes to the view beneath.
    ASSERT_EQ(sent.size(), 1u) << c.what;
    EXPECT_EQ(sent[0].substr(0, c.request.size()), c.request) << c.what;
  }
}

TEST_F(ContainerStage, TheNameLineFollowsThePointerAndGoesAfterItsTime) {
  ContainerPane* window = Open(5);
  ASSERT_NE(window, nullptr);
  h.Feed(ContainerItem(1, "Axe"));
  h.Feed(ContainerItem(2, "Bow"));
  InventoryControlPane* grid = window->Grid();
  const Point axe = CellCentre(window, 0), bow = CellCentre(window, 1);
  h.Panes().MouseMove(axe.v, axe.h);
  h.Run();
  TextEditPane* line = grid->NameLine();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetString(), "Axe");
  // The name line is a child of the game screen, not of the window, at a fixed frame.
  EXPECT_EQ(line->GetParent(), h.GameScreen());
  EXPECT_EQ(ContainerFrameOf(line), InventoryControlPane::kNameLineFrame);
  h.Run(1, 1000);
  h.Panes().MouseMove(bow.v, bow.h);
  h.Run();
  EXPECT_EQ(grid->NameLine(), line) << "the same line, refreshed";
  EXPECT_EQ(line->GetString(), "Bow");
  h.Run(1, 1000);
  EXPECT_NE(grid->NameLine(), nullptr) << "1.4 s from the last move, not the first";
  // The point 20,44 is in the gap between cells 0 and 1.
  const Point gap = OnScreen(window, 20, 44);
  h.Panes().MouseMove(gap.v, gap.h);
  // Timeline: 1000 ms after the Bow move the line is still there, and at 1300 ms too. By 1500 ms
  // it is gone.
  h.Run(1, 300);
  EXPECT_NE(grid->NameLine(), nullptr) << "a move over no item does not refresh it";
  h.Run(1, 200);
  EXPECT_EQ(grid->NameLine(), nullptr);
  h.Run();
  EXPECT_FALSE(LObject::IsAlive(static_cast<InputHandler*>(line)));
}

TEST_F(ContainerStage, ACellEmptiedUnderItsDragAndNameLineIsSafe) {
  ContainerPane* window = Open(5);
  ASSERT_NE(window, nullptr);
  h.Feed(ContainerItem(1, "Axe"));
  const Point axe = CellCentre(window, 0);
  h.Panes().MouseMove(axe.v, axe.h);
  // The pointer is over Axe before the press, so its name line is up when the drag starts.
  h.Panes().MouseDown(axe.v, axe.h);
  h.Panes().MouseMove(axe.v + 20, axe.h + 20);
  h.Run();
  ASSERT_NE(window->Grid()->NameLine(), nullptr);
  // The emptying arrives while the drag and the name line still refer to the cell.
  h.Feed(ContainerEmpty(1));
  h.Run(2);
  const Point cell = CellCentre(window, 3);
  h.Panes().MouseMove(cell.v, cell.h);
  h.Panes().MouseUp(cell.v, cell.h);
  h.Run(2);
  EXPECT_TRUE(h.Sent().empty()) << "a drag whose item went sends nothing";
  window->OnControlEvent(ContainerPane::kCloseControl, 7);
  // Closing, plus two seconds of passes, leaves no window open.
  h.Run(2, 2000);
  EXPECT_EQ(ContainerPane::GetOpen(), nullptr);
}

TEST_F(ContainerStage, TheWindowOpensWhereTheLastWasLeftAndStaysOnTheScreen) {
  ContainerPane* window = Open(5);
  ASSERT_NE(window, nullptr);
  // (640 - 144) / 2 across, (480 - 129) / 2 - 90 down, inside the map view.
  EXPECT_EQ(ContainerFrameOf(window), (Rect{85, 248, 214, 392}));
  // A drag by a free spot of the window (above the grid).
  const Point at = OnScreen(window, -6, 40);
  h.Panes().MouseDown(at.v, at.h);
  h.Run();
  h.Panes().MouseMove(at.v + 30, at.h + 40);
  h.Run();
  h.Panes().MouseUp(at.v + 30, at.h + 40);
  h.Run();
  // The drag moved the window 30 down and 40 across. The stored offsets are measured from the
  // centred spot: 288 - 248 = 40 across and 115 - 175 = -60 down.
  EXPECT_EQ(ContainerFrameOf(window), (Rect{115, 288, 244, 432}));
  EXPECT_EQ(preference.values[ContainerPane::kLeftPreference], 40);
  EXPECT_EQ(preference.values[ContainerPane::kTopPreference], -60);
  h.Panes().Key(27);  // Escape closes
  h.Run();
  EXPECT_EQ(ContainerPane::GetOpen(), nullptr);
  EXPECT_FALSE(page->IsContainerOpen());
  window = Open(1);
  ASSERT_NE(window, nullptr);
  // A one-slot window (64 by 94) is centred and then shifted by the same stored offsets.
  EXPECT_EQ(ContainerFrameOf(window),
            (Rect{(480 - 94) / 2 - 60, (640 - 64) / 2 + 40, (480 - 94) / 2 - 60 + 94, (640 - 64) / 2 + 40 + 64}));
  window->Close();
  // Closing by hand also tells the page, as Escape did, so the next mark can open a window.
  page->OnContainerClosed();
  h.Run();

  // Offsets that would put the window off the screen are cut back to it.
  for (int32_t far : {100000, -100000, INT32_MAX, INT32_MIN}) {
    preference.values[ContainerPane::kLeftPreference] = far;
    preference.values[ContainerPane::kTopPreference] = far;
    // The 60-slot window is 344 by 339, so these limits keep it wholly on the 640-by-480 screen
    // whatever the stored offsets.
    window = Open(60);
    ASSERT_NE(window, nullptr) << far;
    Point origin;
    h.Panes().Tree()->GetPaneOrigin(origin, window);
    EXPECT_GE(origin.v, 0) << far;
    EXPECT_GE(origin.h, 0) << far;
    EXPECT_LE(origin.v + 339, 480) << far;
    EXPECT_LE(origin.h + 344, 640) << far;
    window->Close();
    page->OnContainerClosed();
    h.Run();
  }
}

}  // namespace
