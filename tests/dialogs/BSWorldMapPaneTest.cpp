// The territory world map pane: what the server's list makes of the sample
// file, the hit test, the clicks and keys of both modes, the travel
// request's bytes, the toggles and side buttons, and the blink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Error.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "support/formats/LayoutWriter.h"
#include "support/formats/TerritoryMapWriter.h"
#include "WorldMapStage.h"

namespace {

using worldmap_test::CellCentre;
using worldmap_test::ListEntry;
using worldmap_test::MakeList;
using worldmap_test::WorldMapStage;
namespace ts = territory_sample;

// A cell of each sample territory (the middle of its 3 x 3 block).
const Point kHomeCell = CellCentre(9, 1);
const Point kNeighbourCell = CellCentre(12, 1);
const Point kEnemyCell = CellCentre(9, 4);
const Point kBeyondCell = CellCentre(12, 4);
const Point kOneWayCell = CellCentre(15, 1);
// Grid cell (2, 2) lies in no territory, so the tests use it as an empty place to press or
// release.
const Point kNowhere = CellCentre(2, 2);

// Integer midpoint of a rectangle given as top, left, bottom, right. It is used to aim at side
// buttons and toggles, and lands well inside each of them.
Point WorldMapMiddle(const Rect& r) { return Point{(r.top + r.bottom) / 2, (r.left + r.right) / 2}; }

// Copies the reachable set into a vector so one comparison checks it whole. The expected vectors
// must list ids in the set's own iteration order.
std::vector<int32_t> WorldMapReachable(const BSWorldMapPane* p) {
  return std::vector<int32_t>(p->Territories().ReachableSet().begin(), p->Territories().ReachableSet().end());
}

// With the sample list in travel mode, the pane opens over the whole 480 by 640 screen and takes
// input at once. Rects here read top, left, bottom, right.
TEST(BSWorldMapPane, TheSamplePacketOpensTheSampleMap) {
  WorldMapStage s;
  BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(1));
  ASSERT_NE(p, nullptr);
  Rect frame;
  p->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{0, 0, 480, 640}));
  EXPECT_TRUE(p->IsRegisteredForInput());
  EXPECT_TRUE(p->IsShown());
  EXPECT_EQ(p->TravelMode(), 1);
  EXPECT_EQ(p->CurrentTerritory(), ts::kHome);
  EXPECT_EQ(p->Territories().Table().size(), 5u) << "the unknown id is skipped";
  const TerritoryRecord* home = p->Territories().Find(ts::kHome);
  const TerritoryRecord* enemy = p->Territories().Find(ts::kEnemy);
  ASSERT_TRUE(home && enemy);
  EXPECT_EQ(home->owner, 1);
  EXPECT_EQ(enemy->owner, 2);
  EXPECT_EQ(home->travel1, ts::TravelValue(ts::kHome, 1));
  EXPECT_EQ(home->travel2, ts::TravelValue(ts::kHome, 2));
  EXPECT_EQ(home->travel3, ts::TravelValue(ts::kHome, 3));
  EXPECT_EQ(home->travel4, ts::TravelValue(ts::kHome, 4));
  // Reachable holds the current territory plus the two the region allows. The enemy and the
  // territory beyond it are left out, which is why clicks and hovers there do nothing later.
  EXPECT_EQ(WorldMapReachable(p), (std::vector<int32_t>{ts::kHome, ts::kNeighbour, ts::kOneWay}));
  EXPECT_EQ(p->Territories().GetTerritoryAt(9, 4), ts::kEnemy);
  EXPECT_EQ(p->ShowFlags(), 1) << "the first pane of a run shows flags";
  EXPECT_EQ(p->ShowColours(), 0) << "and no colours";
  EXPECT_EQ(p->OwnerFilter(), -1);
  EXPECT_EQ(p->HoveredSideButton(), -1);
  EXPECT_EQ(p->CellOriginRect(), ts::kCellOrigin);
  // Side buttons are numbered from 1 while the sample array starts at 0, so button 3 is
  // kSideButton[2].
  EXPECT_EQ(p->SideButtonRect(3), ts::kSideButton[2]);
}

TEST(BSWorldMapPane, ListEntriesSetOwnersCurrentAndRemoveWhatTheyLack) {
  // A file with the four fixed-owner territories and two others.
  const std::vector<uint8_t> file = qvfmt::BuildTerritoryFile({{1, {}, {{0, 0}}},
                                                               {61, {}, {{1, 0}}},
                                                               {75, {}, {{2, 0}}},
                                                               {114, {}, {{3, 0}}},
                                                               {7, {}, {{4, 0}}},
                                                               {8, {}, {{5, 0}}}});
  WorldMapStage s({{"bw_data.dat", file}});
  // Entries are {id, side, held}, followed by the current index and the mode. A held entry's owner
  // is its side plus one (side 2 gives 3, side 9 gives 10), and an unheld one gets 0. Ids 1, 61,
  // 75 and 114 keep owners 1, 4, 3 and 2 whatever the packet sends.
  const struct {
    const char* what;
    BSWorldMapList list;
    std::vector<int32_t> owners;  // of 1, 61, 75, 114, 7; -1 removed
    int32_t current;
  } cases[] = {
      {"fixed owners whatever the packet says",
       MakeList({{1, 3, 1}, {61, 0, 0}, {75, 1, 1}, {114, 0, 1}, {7, 2, 1}}, 4, 0), {1, 4, 3, 2, 3}, 7},
      {"unheld entries have no owner; unlisted records go",
       MakeList({{1, 0, 0}, {7, 3, 0}}, 1, 0), {1, -1, -1, -1, 0}, 7},
      {"a side above 3 gives an owner above 4", MakeList({{7, 9, 1}}, 0, 0), {-1, -1, -1, -1, 10}, 7},
      {"a current index at N", MakeList({{7, 0, 1}}, 1, 0), {-1, -1, -1, -1, 1}, 0},
      {"a negative current index", MakeList({{7, 0, 1}}, -1, 0), {-1, -1, -1, -1, 1}, 0},
      {"the current id may be missing from the file", MakeList({{7, 0, 1}, {500, 0, 1}}, 1, 0),
       {-1, -1, -1, -1, 1}, 500},
  };
  // One stage serves every case. Each pane is destroyed at the end of its case, so the next Open
  // starts afresh.
  for (const auto& c : cases) {
    BSWorldMapPane* p = s.Open(c.list);
    ASSERT_NE(p, nullptr) << c.what;
    const int32_t ids[] = {1, 61, 75, 114, 7};
    for (size_t i = 0; i < 5; ++i) {
      const TerritoryRecord* r = p->Territories().Find(ids[i]);
      EXPECT_EQ(r ? r->owner : -1, c.owners[i]) << c.what << ", id " << ids[i];
    }
    // Territory 8 is in the file but in no list, so every case drops its record.
    EXPECT_EQ(p->Territories().Find(8), nullptr) << c.what;
    EXPECT_EQ(p->CurrentTerritory(), c.current) << c.what;
    // In these lists reachable is just the current id, even when that id is 0 or absent from the
    // file.
    EXPECT_EQ(WorldMapReachable(p), std::vector<int32_t>{c.current}) << c.what;
    BlackHole::DestroyPaneNow(p);
  }
}

// The count is clamped twice: to the entries the arrays actually hold, and to 255.
TEST(BSWorldMapPane, CountsBeyondTheArraysOr255AreCut) {
  WorldMapStage s;
  BSWorldMapList list = MakeList({{ts::kHome}, {ts::kNeighbour}}, 1, 0);
  list.count = 300;  // more than the arrays hold
  BSWorldMapPane* p = s.Open(list);
  ASSERT_NE(p, nullptr);
  // Current index 1 still lands on the neighbour, because the clamp keeps the two real entries.
  EXPECT_EQ(p->CurrentTerritory(), ts::kNeighbour);
  EXPECT_EQ(p->Territories().Table().size(), 2u);
  BlackHole::DestroyPaneNow(p);

  list = MakeList({}, 0, 0);
  // Builds 300 entries whose ids the sample file lacks, except entry 260, which names home. Only
  // the first 255 count, so home is never seen: the current id stays 0 and every record is
  // removed.
  for (int i = 0; i < 300; ++i) {
    list.ids.push_back({0, static_cast<uint32_t>(i == 260 ? ts::kHome : 1000 + i)});
    list.travel1.push_back(0);
    list.travel2.push_back(0);
    list.travel43.push_back({});
    list.sides.push_back(0);
    list.held.push_back(1);
  }
  list.count = 300;
  list.currentIndex = 260;
  p = s.Open(list);
  EXPECT_EQ(p->CurrentTerritory(), 0) << "entry 260 lies past the 255 a list holds";
  EXPECT_TRUE(p->Territories().Table().empty());
}

// Cell (x, y) has its centre at px = 28 + (x - y) * 28 and py = 31 + (x + y) * 14. For example,
// (2, 1) sits at (56, 73). Nudges of 12 across or 6 down still fall inside its diamond.
TEST(BSWorldMapPane, PointToCellRoundTripsEveryCellCentre) {
  for (int32_t x = 0; x < 10; ++x)
    for (int32_t y = 0; y < 10; ++y) {
      const int32_t px = 28 + (x - y) * 28, py = 31 + (x + y) * 14;
      for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{-12, 0}, std::pair{12, 0}, std::pair{0, -6},
                                   std::pair{0, 6}}) {
        const TerritoryCell c = BSWorldMapPane::PointToCell(px + dx, py + dy);
        EXPECT_EQ(c.x, x) << x << "," << y << " moved " << dx << "," << dy;
        EXPECT_EQ(c.y, y) << x << "," << y << " moved " << dx << "," << dy;
      }
    }
  // Halfway between cells goes to the even integer.
  const TerritoryCell tie = BSWorldMapPane::PointToCell(56, 31);
  EXPECT_EQ(tie.x, 0);
  EXPECT_EQ(tie.y, 0);
}

// A layout that moves TOPPOS to {60, 100, 87, 156} shifts every cell box by that offset, and the
// hit test must shift the same way.
TEST(BSWorldMapPane, TheHitFollowsTheDrawingWhenTheCellBoxMoves) {
  qvfmt::LayoutText t;
  const Rect moved{60, 100, 87, 156};
  t.Control("Noname", Rect{0, 0, 480, 640}).Image(ts::kBackgroundImage, 0);
  t.Control("TOPPOS", moved);
  // Parks the other controls in a one-pixel box at the far corner, so nothing overlaps the cells
  // being probed.
  for (const char* name : {"CHECK_FLAG", "CHECK_TERRITORY", "FLAG", "TERRITORY", "FLAGPOS", "DB1", "DB2", "DB3", "DB4"})
    t.Control(name, Rect{470, 630, 471, 631});
  t.Control("FLAGIMAGE", ts::kFlagImage).Image(ts::kFlagImageFile, 0);
  WorldMapStage s({{"lbworld.txt", t.Bytes()}});
  BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(0));
  ASSERT_NE(p, nullptr);
  for (const auto& [x, y] : {std::pair{9, 1}, std::pair{12, 1}, std::pair{15, 2}, std::pair{8, 0}}) {
    // Each step is 14 down per unit of x + y and 28 across per unit of x - y. For (9, 1), the box
    // top is 60 + 140 = 200 and its left is 100 + 224 = 324.
    const Rect box = p->GetCellRect(x, y);
    EXPECT_EQ(box, (Rect{moved.top + (x + y) * 14, moved.left + (x - y) * 28, moved.bottom + (x + y) * 14,
                         moved.right + (x - y) * 28}));
    // The middle of the diamond drawn in the box is the cell.
    const TerritoryCell c = p->CellAt(box.left + 28, box.top + 13);
    EXPECT_EQ(c.x, x);
    EXPECT_EQ(c.y, y);
  }
  const Rect home = p->GetCellRect(9, 1);
  // MouseMove takes vertical then horizontal, so this points at the diamond's middle in the moved
  // layout.
  s.h.MouseMove(home.top + 13, home.left + 28);
  EXPECT_EQ(p->HoveredTerritory(), ts::kHome);
}

TEST(BSWorldMapPane, AClickInTheRegionSendsTheTravelValuesOnceAndCloses) {
  WorldMapStage s;
  // Entries add four travel values after {id, side, held}. The final 1 puts the pane in travel
  // mode with home as current.
  BSWorldMapPane* p = s.Open(MakeList({{ts::kHome, 0, 1, 10, 20, 30, 40}, {ts::kNeighbour, 0, 1, 1, 2, 3, 4}}, 0, 1));
  const LiveRef<BSWorldMapPane> ref(p);
  s.Click(kHomeCell);
  ASSERT_EQ(s.link.sent.size(), 1u);
  // The byte 0x3F starts the request. Home's four travel values follow as big-endian 16-bit
  // numbers: 10 is 00 0A, 20 is 00 14, 30 is 00 1E and 40 is 00 28.
  EXPECT_EQ(s.link.sent[0], (std::vector<uint8_t>{0x3F, 0x00, 0x0A, 0x00, 0x14, 0x00, 0x1E, 0x00, 0x28}));
  // A second click, before the pass that closes the pane, must not send again.
  s.Click(kHomeCell);
  s.h.RunPasses(1);
  EXPECT_FALSE(ref.Get()) << "gone after a pass";
  EXPECT_EQ(s.link.sent.size(), 1u);
}

// A travel click counts only if press and release hit the same territory and that territory is in
// the reachable region.
TEST(BSWorldMapPane, PressAndReleaseMustMeetOnOneTerritoryOfTheRegion) {
  WorldMapStage s;
  BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(1));
  const LiveRef<BSWorldMapPane> ref(p);
  const struct {
    const char* what;
    Point press, release;
  } cases[] = {
      {"press on one territory, release on another", kHomeCell, kNeighbourCell},
      {"an enemy territory", kEnemyCell, kEnemyCell},
      {"the side's territory beyond the enemy", kBeyondCell, kBeyondCell},
      {"no territory", kNowhere, kNowhere},
      {"press outside, release on a territory", kNowhere, kHomeCell},
  };
  for (const auto& c : cases) {
    s.Press(c.press);
    s.Release(c.release);
    EXPECT_TRUE(s.link.sent.empty()) << c.what;
    EXPECT_TRUE(ref.Get()) << c.what;
  }
  // The one-way territory is reachable, so clicking it sends its own values. Bytes 1 and 2 carry
  // its first travel value, high byte first.
  s.Click(kOneWayCell);
  ASSERT_EQ(s.link.sent.size(), 1u);
  EXPECT_EQ(s.link.sent[0][1], ts::TravelValue(ts::kOneWay, 1) >> 8);
  EXPECT_EQ(s.link.sent[0][2], ts::TravelValue(ts::kOneWay, 1) & 0xFF);
}

// Hover marks only reachable territories. The enemy, the territory beyond it and empty cells all
// report 0.
TEST(BSWorldMapPane, OnlyTheRegionIsHovered) {
  WorldMapStage s;
  BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(0));
  const struct {
    Point at;
    int32_t hovered;
  } cases[] = {{kHomeCell, ts::kHome}, {kEnemyCell, 0}, {kNeighbourCell, ts::kNeighbour},
               {kBeyondCell, 0},       {kNowhere, 0},   {kOneWayCell, ts::kOneWay}};
  for (const auto& c : cases) {
    s.h.MouseMove(c.at.v, c.at.h);
    EXPECT_EQ(p->HoveredTerritory(), c.hovered) << c.at.v << "," << c.at.h;
  }
  const Point button = WorldMapMiddle(ts::kSideButton[1]);
  s.h.MouseMove(button.v, button.h);
  // Hovering kSideButton[1] reports button 2, in keeping with the numbering from 1.
  EXPECT_EQ(p->HoveredSideButton(), 2);
  s.h.MouseMove(kHomeCell.v, kHomeCell.h);
  // Moving back onto the map clears the side-button hover to -1.
  EXPECT_EQ(p->HoveredSideButton(), -1);
}

// In view mode, clicks, 'x' and Enter do nothing. Escape, 't' and 'T' each close the pane after
// one pass, and nothing is ever sent.
TEST(BSWorldMapPane, ViewModeSendsNothingAndClosesOnItsKeys) {
  for (const uint8_t key : {uint8_t{0x1B}, uint8_t{'t'}, uint8_t{'T'}}) {
    WorldMapStage s;
    BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(0));
    const LiveRef<BSWorldMapPane> ref(p);
    s.Click(kHomeCell);
    s.Key('x');
    s.Key(0x0D);
    EXPECT_TRUE(s.link.sent.empty());
    EXPECT_TRUE(ref.Get());
    s.Key(key);
    s.h.RunPasses(1);
    EXPECT_FALSE(ref.Get()) << "key " << int{key};
    EXPECT_TRUE(s.link.sent.empty());
  }
}

// In travel mode, 't', 'T', 'a' and Enter never close the pane. Escape closes it only when there
// is no current territory to travel from: an index past the entry count, or an id the file lacks.
TEST(BSWorldMapPane, TravelModeKeysDoNothingUnlessNothingCanBeClicked) {
  const struct {
    const char* what;
    BSWorldMapList list;
    bool escapeCloses;
  } cases[] = {
      {"a valid current territory", WorldMapStage::SampleList(1), false},
      {"current index past N", MakeList({{ts::kHome}, {ts::kNeighbour}}, 2, 1), true},
      {"current id missing from the file", MakeList({{ts::kHome}, {ts::kUnknown}}, 1, 1), true},
  };
  for (const auto& c : cases) {
    WorldMapStage s;
    BSWorldMapPane* p = s.Open(c.list);
    const LiveRef<BSWorldMapPane> ref(p);
    for (const uint8_t key : {uint8_t{'t'}, uint8_t{'T'}, uint8_t{'a'}, uint8_t{0x0D}}) s.Key(key);
    s.h.RunPasses(1);
    EXPECT_TRUE(ref.Get()) << c.what;
    EXPECT_EQ(p->HasCurrentTerritory(), !c.escapeCloses) << c.what;
    s.Key(0x1B);
    s.h.RunPasses(1);
    EXPECT_EQ(!ref.Get(), c.escapeCloses) << c.what;
    EXPECT_TRUE(s.link.sent.empty()) << c.what;
  }
}

// OnKeyEvent takes every key but 0x90, which is then left for the dispatcher. Every mouse event
// kind is taken wherever it lands.
TEST(BSWorldMapPane, EveryEventIsTakenButTheScreenshotKey) {
  WorldMapStage s;
  BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(0));
  const struct {
    int8_t kind;
    uint8_t code;
    bool handled;
  } cases[] = {{kKeyDown, 0x90, false}, {kKeyDown, 0x8F, true}, {kKeyDown, 'a', true},
               {kText, 0x90, true},     {kImeKey, 'x', true}};
  for (const auto& c : cases) {
    Event e;
    e.kind = c.kind;
    e.keyCode = c.code;
    EXPECT_EQ(p->OnKeyEvent(e), c.handled) << int{c.kind} << " " << int{c.code};
  }
  for (const int8_t kind : {kMouseMove, kLeftDown, kLeftUp, kRightDown, kRightUp, kWheel, kLeftDoubleClick}) {
    Event e;
    e.kind = kind;
    e.v = 5;
    e.h = 5;
    EXPECT_TRUE(p->OnMouseEvent(e)) << int{kind};
  }
  // Through the dispatcher, F12 still reaches the screen and saves a shot.
  s.Key(0x90);
  s.h.RunFrame();
  bool shot = false;
  // A written file whose name begins with this prefix counts as the saved screenshot.
  for (const std::string& f : s.h.WrittenFiles()) shot |= f.rfind("daz", 0) == 0;
  EXPECT_TRUE(shot);
}

// A side button sets the filter to its number, so kSideButton[2] gives 3. A toggle changes only
// when press and release are both inside it. Changing either toggle resets the filter to -1.
TEST(BSWorldMapPane, SideButtonsFilterAndTheTogglesResetTheFilter) {
  WorldMapStage s;
  BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(0));
  s.Click(WorldMapMiddle(ts::kSideButton[2]));
  EXPECT_EQ(p->OwnerFilter(), 3);
  // A press in the flag toggle released outside it changes nothing.
  s.Press(WorldMapMiddle(ts::kFlagToggle));
  s.Release(kNowhere);
  EXPECT_EQ(p->ShowFlags(), 1);
  EXPECT_EQ(p->OwnerFilter(), 3);
  // A release in the toggle after a press elsewhere changes nothing either.
  s.Press(kNowhere);
  s.Release(WorldMapMiddle(ts::kFlagToggle));
  EXPECT_EQ(p->ShowFlags(), 1);
  s.Click(WorldMapMiddle(ts::kFlagToggle));
  EXPECT_EQ(p->ShowFlags(), 0);
  EXPECT_EQ(p->OwnerFilter(), -1);
  s.Click(WorldMapMiddle(ts::kSideButton[0]));
  EXPECT_EQ(p->OwnerFilter(), 1);
  s.Click(WorldMapMiddle(ts::kColourToggle));
  EXPECT_EQ(p->ShowColours(), 1);
  EXPECT_EQ(p->OwnerFilter(), -1);
  EXPECT_TRUE(s.link.sent.empty());

  // The next pane starts with the remembered toggles.
  BSWorldMapPane* next = s.Open(WorldMapStage::SampleList(0));
  EXPECT_EQ(next->ShowFlags(), 0);
  EXPECT_EQ(next->ShowColours(), 1);
  EXPECT_EQ(next->OwnerFilter(), -1);
}

// The blink phase starts at 0 and flips each time 300 ms pass.
TEST(BSWorldMapPane, TheCurrentTerritoryBlinksEvery300Ms) {
  WorldMapStage s;
  BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(0));
  const int32_t start = p->BlinkPhase();
  EXPECT_EQ(start, 0);
  // Elapsed time stays just under 300 ms, so the phase holds. One more millisecond flips it, and
  // 300 more flip it back.
  s.h.RunPasses(1, 299 - ScreenPane::kFrameInterval);
  EXPECT_EQ(p->BlinkPhase(), 0);
  s.h.RunPasses(1, 1);
  EXPECT_EQ(p->BlinkPhase(), 1);
  s.h.RunPasses(1, 300);
  EXPECT_EQ(p->BlinkPhase(), 0);
  // The flag timer is answered though nothing arms it.
  EXPECT_TRUE(p->OnTimer(BSWorldMapPane::kFlagTimer, 0x7FFFFFFF, 0));
  // The flag timer advanced home's flag animation frame from its start to 1.
  EXPECT_EQ(p->Territories().Find(ts::kHome)->flagFrame, 1);
  // Timer ids the pane does not know are left unhandled.
  EXPECT_FALSE(p->OnTimer(2, 300, 0));
}

// The archive holds only the layout, so the territory file is missing.
TEST(BSWorldMapPane, AMissingFileOpensAnEmptyMap) {
  WorldMapStage s;
  const std::string layout = ts::Layout();
  qvtest::ScopedArchive bare(GetSetoaArchive(), {{"lbworld.txt", std::vector<uint8_t>(layout.begin(), layout.end())}});
  BSWorldMapPane* p = s.Open(WorldMapStage::SampleList(1));
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->Territories().Table().empty());
  // With no territories, the grid rect falls back to {0, 0, 1, 1}.
  EXPECT_EQ(p->Territories().GridRect(), (Rect{0, 0, 1, 1}));
  EXPECT_FALSE(p->HasCurrentTerritory());
  // With no current territory, Escape closes the pane even in travel mode.
  s.Key(0x1B);
  s.h.RunPasses(1);
  EXPECT_FALSE(LObject::IsAlive(p)) << "Escape is the way out of a map without territories";
}

// The archive lacks the layout file. Open throws an Error pointer that the catcher owns and
// deletes, and its text names the missing file.
TEST(BSWorldMapPane, AMissingLayoutIsTheLayoutManagersError) {
  WorldMapStage s;
  qvtest::ScopedArchive bare(GetSetoaArchive(), {{"bw_data.dat", ts::TerritoryFile()}});
  try {
    BSWorldMapPane::Open(WorldMapStage::SampleList(1));
    FAIL() << "no error";
  } catch (Error* e) {
    EXPECT_NE(e->Text().find("lbworld.txt"), std::string::npos) << e->Text();
    delete e;
  }
}

}  // namespace
