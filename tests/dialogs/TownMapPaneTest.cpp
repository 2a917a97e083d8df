// The town map: the marker's place on the table's diamonds, the opening
// steps and the blinking marker on the fake clock, the one alert of a map
// the table does not know, the keys and the click that close it, and a
// world that is missing.
#include "dialogs/TownMapPane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FastFile.h"
#include "core/Language.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "support/PanelHarness.h"
#include "support/ScopedArchive.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/TownMapSampleData.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

namespace {

constexpr const char* kTownMapNoMapText = "No map of here.";

std::vector<uint8_t> TownMapMessages() {
  std::string table;
  for (int i = 0; i < Language::kMessageCount; ++i)
    table += (i == TownMapPane::kNoMapMessage ? std::string(kTownMapNoMapText) : "Message " + std::to_string(i)) +
             "\r\n";
  return std::vector<uint8_t>(table.begin(), table.end());
}

std::vector<qvfmt::ArchiveEntry> TownMapNational() {
  std::vector<qvfmt::ArchiveEntry> entries = town_map_sample::Entries("national.dat");
  entries.push_back({"msg.tbl", TownMapMessages()});
  return entries;
}

// The panel harness (map view on map 1, the player's pane, the game
// screen's stand-in) with the sample town pictures and the message table.
struct TownMapStage {
  TownMapStage() : national(GetNationalArchive(), TownMapNational()), language(std::make_unique<Language>()) {
    Language::SetLanguage(0);
  }
  ~TownMapStage() {
    if (TownMapPane* open = TownMapPane::GetInstance()) open->Close();
    for (AlertPane* a : Alerts()) BlackHole::DestroyPaneNow(a);
    panels.Run(1);
  }
  // Every alert in the pane tree.
  std::vector<AlertPane*> Alerts() {
    std::vector<AlertPane*> out;
    std::vector<Pane*> todo = {static_cast<Pane*>(panels.Panes().Root())};
    while (!todo.empty()) {
      Pane* p = todo.back();
      todo.pop_back();
      if (auto* a = dynamic_cast<AlertPane*>(p)) out.push_back(a);
      for (Pane* c : Screen::GetInstance()->ChildPanes(p)) todo.push_back(c);
    }
    return out;
  }
  // One dispatcher pass after ms more of the clock.
  void Step(uint32_t ms) { panels.Run(1, ms); }

  PanelHarness panels;
  qvtest::ScopedArchive national;
  std::unique_ptr<Language> language;
};

TEST(TownMapTable, MarkerStandsOnTheDiamond) {
  TownMapEntry map500, map502;
  ASSERT_TRUE(TownMapPane::FindTown(500, &map500));
  ASSERT_TRUE(TownMapPane::FindTown(502, &map502));
  struct Case {
    const TownMapEntry* row;
    int32_t py, px;
    Point marker;  // {y, x}
  };
  const Case cases[] = {
      {&map500, 0, 0, {22, 354}},    // the top corner
      {&map500, 0, 100, {130, 569}},  // x = 100: the right corner
      {&map500, 100, 0, {130, 138}},  // y = 100: the left corner
      // 70 cells along x, 78 along y: each direction divides by its own.
      {&map502, 0, 70, {119, 485}},
      {&map502, 78, 0, {128, 166}},
      {&map502, 39, 35, {123, 325}},
  };
  for (const Case& c : cases) {
    const Point at = TownMapPane::MarkerAt(*c.row, c.py, c.px);
    EXPECT_EQ(at.v, c.marker.v) << c.row->map << " " << c.py << "," << c.px;
    EXPECT_EQ(at.h, c.marker.h) << c.row->map << " " << c.py << "," << c.px;
  }
}

TEST(TownMapTable, KnowsItsTwentyEightMaps) {
  TownMapEntry row;
  ASSERT_TRUE(TownMapPane::FindTown(1, &row));
  EXPECT_EQ(row.town, 15);
  ASSERT_TRUE(TownMapPane::FindTown(995, &row));
  EXPECT_EQ(row.town, 27);
  EXPECT_EQ(row.cellsX, 30);
  EXPECT_FALSE(TownMapPane::FindTown(2, &row));
  EXPECT_FALSE(TownMapPane::FindTown(0, &row));
  EXPECT_TRUE(TownMapPane::TownAt(27, &row));
  EXPECT_FALSE(TownMapPane::TownAt(28, &row));
  EXPECT_FALSE(TownMapPane::TownAt(-1, &row));
}

// The sample start map is as large as its row says (the size sits in the
// map file's first four bytes, big-endian), so that the marker of a player
// in the village stands on the village's part of the town.
TEST(TownMapTable, SampleStartMapHasItsRowsSize) {
  TownMapEntry row;
  ASSERT_TRUE(TownMapPane::FindTown(adventure_sample::kStartMapNumber, &row));
  const std::vector<uint8_t> map = adventure_sample::StartMap();
  ASSERT_GE(map.size(), 4u);
  EXPECT_EQ(map[0] << 8 | map[1], row.cellsX);
  EXPECT_EQ(map[2] << 8 | map[3], row.cellsY);
}

// Every row of the town table, in table order, as the town map and the town
// card find them.
TEST(TownMapTable, HoldsEveryRowInOrder) {
  const TownMapEntry rows[TownMapPane::kTownCount] = {
      {1, 15, 137, 23, 433, 217, 100, 100, 14, 31},
      {500, 1, 138, 22, 432, 217, 100, 100, 14, 31},
      {2001, 2, 138, 22, 432, 217, 100, 100, 14, 31},
      {2002, 3, 138, 22, 432, 217, 100, 100, 14, 31},
      {2003, 4, 138, 22, 432, 217, 100, 100, 14, 31},
      {502, 5, 166, 44, 320, 160, 70, 78, 14, 31},
      {2011, 6, 166, 44, 320, 160, 70, 78, 14, 31},
      {2012, 7, 166, 44, 320, 160, 70, 78, 14, 31},
      {2013, 8, 166, 44, 320, 160, 70, 78, 14, 31},
      {504, 9, 138, 22, 432, 217, 100, 100, 14, 31},
      {663, 10, 138, 22, 432, 217, 100, 100, 14, 31},
      {503, 11, 138, 22, 432, 217, 100, 100, 14, 31},
      {662, 12, 138, 22, 432, 217, 100, 100, 14, 31},
      {666, 13, 138, 22, 432, 217, 100, 100, 14, 31},
      {501, 14, 203, 55, 302, 152, 70, 70, 14, 31},
      {664, 15, 137, 23, 433, 217, 100, 100, 14, 31},
      {665, 16, 138, 22, 432, 217, 100, 100, 14, 31},
      {667, 17, 137, 23, 433, 217, 100, 100, 14, 31},
      {505, 18, 246, 77, 216, 109, 50, 50, 14, 31},
      {2006, 19, 246, 77, 216, 109, 50, 50, 14, 31},
      {2007, 20, 246, 77, 216, 109, 50, 50, 14, 31},
      {2008, 21, 246, 77, 216, 109, 50, 50, 14, 31},
      {600, 22, 196, 49, 314, 159, 40, 35, 14, 87},
      {700, 23, 196, 49, 314, 159, 40, 35, 14, 87},
      {441, 24, 196, 49, 314, 159, 40, 35, 14, 87},
      {6228, 25, 141, 58, 316, 158, 133, 200, 14, 13},
      {6700, 26, 197, 53, 312, 155, 70, 70, 14, 13},
      {995, 27, 177, 40, 352, 177, 30, 30, 14, 13},
  };
  for (int32_t i = 0; i < TownMapPane::kTownCount; ++i) {
    const TownMapEntry& want = rows[i];
    TownMapEntry at, found;
    ASSERT_TRUE(TownMapPane::TownAt(i, &at)) << i;
    ASSERT_TRUE(TownMapPane::FindTown(want.map, &found)) << want.map;
    for (const TownMapEntry* got : {&at, &found}) {
      SCOPED_TRACE("row " + std::to_string(i) + ", map " + std::to_string(want.map));
      EXPECT_EQ(got->map, want.map);
      EXPECT_EQ(got->town, want.town);
      EXPECT_EQ(got->left, want.left);
      EXPECT_EQ(got->top, want.top);
      EXPECT_EQ(got->width, want.width);
      EXPECT_EQ(got->height, want.height);
      EXPECT_EQ(got->cellsX, want.cellsX);
      EXPECT_EQ(got->cellsY, want.cellsY);
      EXPECT_EQ(got->value9, want.value9);
      EXPECT_EQ(got->value10, want.value10);
    }
  }
}

TEST(TownMapPane, OpensOverTheGameScreenAndUnrollsIntoTheTown) {
  TownMapStage s;
  s.panels.Player()->SetCell(20, 10);
  s.Step(0);  // the dispatcher's time is the clock's
  TownMapPane* map = TownMapPane::Open();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(TownMapPane::Open(), map);  // one at a time
  Rect frame;
  map->GetFrame(&frame);
  EXPECT_EQ(frame, TownMapPane::kFrame);
  EXPECT_EQ(Screen::GetInstance()->GetParent(map), s.panels.GameScreen());
  EXPECT_TRUE(map->KnowsTown());
  EXPECT_EQ(map->TownPictureName(), "tmap15.epf");

  // 100 ms, then five steps of 50 ms unroll the sheet.
  EXPECT_EQ(map->FrameCounter(), 0);
  s.Step(100);
  EXPECT_EQ(map->FrameCounter(), 1);
  for (int i = 0; i < 4; ++i) s.Step(50);
  EXPECT_EQ(map->Phase(), 0);
  EXPECT_EQ(map->FrameCounter(), 5);
  s.Step(50);
  EXPECT_EQ(map->Phase(), 1);
  EXPECT_EQ(map->FrameCounter(), 0);

  // The marker stands at the player's cell (y 10, x 20) and blinks.
  s.panels.Panes().RunFrame();
  TownMapEntry town;
  ASSERT_TRUE(TownMapPane::FindTown(1, &town));
  const Point expected = TownMapPane::MarkerAt(town, 10, 20);
  EXPECT_EQ(map->Marker(), expected);
  const uint16_t sheet = PaneHarness::PanePixel(map, 10, 10);
  const uint16_t foot = PaneHarness::PanePixel(map, expected.v, expected.h);
  EXPECT_NE(foot, sheet);
  EXPECT_NE(PaneHarness::PanePixel(map, town.top + 108, town.left + 216), sheet);  // the town's middle
  const int32_t counter = map->FrameCounter();
  for (int i = 1; i <= 7; ++i) {
    s.Step(50);
    EXPECT_EQ(map->FrameCounter(), (counter + i) % 7);
  }
  EXPECT_TRUE(s.Alerts().empty());
}

TEST(TownMapPane, UnknownMapGivesOneAlertAndCloses) {
  TownMapStage s;
  s.panels.View()->GetGrid().LoadFromArchive(7);
  TownMapPane* map = TownMapPane::Open();
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->KnowsTown());
  // Painted twice before and after it closes: still one alert.
  s.panels.Panes().RunFrame();
  s.panels.Panes().RunFrame();
  s.panels.Run(2);
  EXPECT_EQ(TownMapPane::GetInstance(), nullptr);
  const std::vector<AlertPane*> alerts = s.Alerts();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->Text(), kTownMapNoMapText);
  EXPECT_EQ(alerts[0]->Owner(), s.panels.View());
}

TEST(TownMapPane, EscapeTAndALeftReleaseClose) {
  struct Case {
    const char* what;
    int8_t kind;
    uint8_t key;
    bool closes;
  };
  const Case cases[] = {
      {"Escape", kKeyDown, 0x1B, true}, {"T", kKeyDown, 'T', true},   {"t", kKeyDown, 't', true},
      {"a", kKeyDown, 'a', false},      {"left up", kLeftUp, 0, true}, {"left down", kLeftDown, 0, false},
      {"right up", kRightUp, 0, false},
  };
  for (const Case& c : cases) {
    TownMapStage s;
    TownMapPane* map = TownMapPane::Open();
    ASSERT_NE(map, nullptr) << c.what;
    s.Step(0);
    Event e;
    e.kind = c.kind;
    e.keyCode = c.key;
    e.v = 100;
    e.h = 100;
    const bool handled = e.IsKey() ? map->OnKeyEvent(e) : map->OnMouseEvent(e);
    EXPECT_TRUE(handled) << c.what;
    EXPECT_EQ(map->IsClosed(), c.closes) << c.what;
    s.panels.Run(1);
    EXPECT_EQ(TownMapPane::GetInstance() == nullptr, c.closes) << c.what;
  }
}

TEST(TownMapPane, TheHarnessKeyTClosesTheOpenMap) {
  TownMapStage s;
  ASSERT_NE(TownMapPane::Open(), nullptr);
  s.Step(0);
  s.panels.Panes().Key('t');
  s.panels.Run(1);
  EXPECT_EQ(TownMapPane::GetInstance(), nullptr);
}

TEST(TownMapPane, WithoutThePlayerNothingIsDrawn) {
  PanelHarness::Options options;
  options.player = false;
  PanelHarness panels(options);
  qvtest::ScopedArchive national(GetNationalArchive(), TownMapNational());
  TownMapPane* map = TownMapPane::Open();
  ASSERT_NE(map, nullptr);
  for (int i = 0; i < 8; ++i) {
    panels.Run(1, 50);
    panels.Panes().RunFrame();
  }
  EXPECT_EQ(map->Phase(), 1);
  EXPECT_EQ(map->Marker(), Point{});
  map->Close();
  panels.Run(1);
}

TEST(TownMapPane, WithoutAWorldItClosesWithoutAnAlert) {
  PaneHarness h;
  TownMapPane* map = TownMapPane::Open();
  ASSERT_NE(map, nullptr);
  h.RunPasses(2);
  EXPECT_EQ(TownMapPane::GetInstance(), nullptr);
  EXPECT_EQ(h.DumpTree().find("AlertPane"), std::string::npos);
}

}  // namespace
