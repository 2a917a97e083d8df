// Steps, turns and path walks of living objects on a map, with their timers
// and the packets the client hears; the maps' rules for them: passability,
// the view bookkeeping of a step, the player's view scroll and warp, Clear.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Adventure/ZA_ActPattern.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapList.h"
#include "Adventure/ZA_MovePath.h"
#include "support/FakeServerServices.h"
#include "support/formats/MapFileWriter.h"
#include "support/PacketCapture.h"
#include "support/TestLiving.h"
#include "support/TestObject.h"
#include "support/WorldTime.h"

namespace {

using Cells = std::vector<std::pair<uint16_t, uint16_t>>;

// A 40 x 40 map whose static tile 1 blocks, on the fake clock, with the
// packets captured.
struct MoveWorld : testing::Test {
  // Marks each listed wall cell (row-major, 40 per row) with static tile 1 and builds map 9 anew.
  // Tests call it again to place walls.
  void Build(const Cells& walls = {}) {
    list.LoadStaticTileFlags(qvfmt::StaticTileFlagBytes({{1, 0x01}}));
    std::vector<ZA_Map::Cell> cells(40 * 40);
    for (auto [x, y] : walls) cells[y * 40 + x].static1 = 1;
    map = std::make_unique<ZA_Map>(9, 40, 40, std::move(cells));
  }
  void SetUp() override { Build(); }
  // The map goes before the clock, capture and tile list it was built with.
  void TearDown() override { map.reset(); }

  WorldTime time;
  PacketCapture capture;
  ZA_MapList list;
  std::unique_ptr<ZA_Map> map;
};

// Hex text of literal bytes, for comparing with the captured packets.
std::string Hex(std::initializer_list<uint8_t> bytes) { return PacketCapture::ToHex(bytes); }

}  // namespace

TEST_F(MoveWorld, StepsAreBusyFor456Ms) {
  TestLiving m(0x20000001);
  map->AddObject(&m, 3, 3);
  capture.Clear();
  // Direction 1 steps toward +x. The 0x0C packet carries the cell left, (3,3), and the direction.
  m.Move(1);
  EXPECT_EQ(m.GetX(), 4);
  EXPECT_EQ(m.GetActivity(), ZA_LivingObject::kMoving);
  EXPECT_EQ(capture.Hexes(), std::vector<std::string>{Hex({0x0c, 0x20, 0, 0, 1, 0, 3, 0, 3, 1, 0})});
  // 455 ms in, the object is still moving, so both a step and a turn are dropped.
  time.Pump(455);
  m.Move(1);
  EXPECT_EQ(m.GetX(), 4) << "still busy";
  m.ChangeDir(2);
  EXPECT_EQ(m.GetDirection(), 1) << "a turn while moving is dropped";
  // At 456 ms it is idle again and can step on.
  time.Pump(1);
  EXPECT_EQ(m.GetActivity(), ZA_LivingObject::kIdle);
  m.Move(1);
  EXPECT_EQ(m.GetX(), 5);
  map->RemoveObject(&m);
}

TEST_F(MoveWorld, BlockedStepTurnsWithoutBusy) {
  Build({{3, 4}});
  TestLiving m(0x20000001), far(0x20000002);
  map->AddObject(&m, 3, 3);
  map->AddObject(&far, 30, 30);
  capture.Clear();
  // Direction 2 points at the wall at (3,4), so the object only turns. It sends 0x11 with its id
  // and new direction, stays idle and arms no timer.
  m.Move(2);
  EXPECT_EQ(m.GetY(), 3);
  EXPECT_EQ(m.GetDirection(), 2);
  EXPECT_EQ(m.GetActivity(), ZA_LivingObject::kIdle);
  EXPECT_EQ(capture.Hexes(), std::vector<std::string>{Hex({0x11, 0x20, 0, 0, 1, 2})});
  EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);
  capture.Clear();
  far.ChangeDir(3);
  EXPECT_EQ(far.GetDirection(), 3);
  EXPECT_TRUE(capture.packets.empty()) << "far from the view centre: no 0x11";
  m.ChangeDir(2);
  EXPECT_TRUE(capture.packets.empty()) << "same direction";
  map->RemoveObject(&m);
  map->RemoveObject(&far);
}

TEST_F(MoveWorld, RefusedStepsAndBadDirections) {
  TestLiving m(0x20000001);
  map->AddObject(&m, 3, 3);
  // Directions outside 0 to 3 are ignored by both Move and ChangeDir.
  for (int d : {4, -1, 255}) {
    m.Move(d);
    m.ChangeDir(d);
  }
  EXPECT_EQ(m.GetDirection(), 1);
  EXPECT_EQ(m.GetX(), 3);
  // A coma flag blocks both steps and turns; RecalcStateFlags(false) afterwards removes it.
  m.AddStateFlags(ZA_LivingObject::kComa);
  m.Move(1);
  m.ChangeDir(0);
  EXPECT_EQ(m.GetX(), 3) << "coma";
  EXPECT_EQ(m.GetDirection(), 1);
  m.RecalcStateFlags(false);
  // A dead activity blocks them too.
  m.SetActivity(ZA_LivingObject::kDead);
  m.Move(1);
  m.ChangeDir(0);
  EXPECT_EQ(m.GetX(), 3) << "dead";
  EXPECT_EQ(m.GetDirection(), 1);
  m.SetActivity(ZA_LivingObject::kIdle);
  m.SetPendingCastLines(2);
  // Direction 0 steps toward -y, from (3,3) to (3,2).
  m.Move(0);
  EXPECT_FALSE(m.HasPendingCast()) << "a step cancels casting";
  EXPECT_EQ(m.GetY(), 2);
  map->RemoveObject(&m);
}

TEST_F(MoveWorld, PathWalkStepsEvery500MsAndSurvivesARefusedStep) {
  TestLiving m(0x20000001);
  map->AddObject(&m, 3, 3);
  // MoveTo takes its first step at once, then one step per 500 ms path timer.
  m.MoveTo(6, 3);
  EXPECT_EQ(m.GetX(), 4) << "the first step at once";
  EXPECT_TRUE(m.IsWalkingPath());
  time.Pump(456);
  // At 500 ms the path step finds the object busy and is refused, but the walk goes on.
  m.SetActivity(ZA_LivingObject::kMoving);  // busy when the path step comes
  time.Pump(44);
  EXPECT_EQ(m.GetX(), 4);
  m.SetActivity(ZA_LivingObject::kIdle);
  // The next tick searches again from (4,3) and steps.
  time.Pump(500);
  EXPECT_EQ(m.GetX(), 5) << "searched again and went on";
  time.Pump(500);
  EXPECT_EQ(m.GetX(), 6);
  EXPECT_TRUE(m.IsWalkingPath());
  // The tick after reaching (6,3) ends the walk and leaves no timer.
  time.Pump(500);
  EXPECT_FALSE(m.IsWalkingPath()) << "arrived";
  EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);

  // Stopping keeps the flag; a later walk starts cleanly.
  m.MoveTo(6, 6);
  EXPECT_EQ(m.GetY(), 4);
  m.StopActivity();
  EXPECT_TRUE(m.IsWalkingPath());
  time.Pump(2000);
  EXPECT_EQ(m.GetY(), 4);
  // A new MoveTo replaces the stopped walk and arrives normally.
  m.MoveTo(6, 5);
  time.Pump(500);
  EXPECT_EQ(m.GetY(), 5);
  time.Pump(500);
  EXPECT_FALSE(m.IsWalkingPath());

  // No way at all: nothing starts.
  m.MoveTo(6, 5);
  EXPECT_FALSE(m.IsWalkingPath());
  EXPECT_EQ(time.Dispatcher().TimerCount(), 0u);
  map->RemoveObject(&m);
}

TEST_F(MoveWorld, PassabilityItemsNeverBlockLivingObjectsDo) {
  TestObject item(0x30000001);
  TestLiving monster(0x20000001), body(0x20000002);
  // An item, a living monster and a dead body in a row.
  map->AddObject(&item, 5, 5);
  map->AddObject(&monster, 6, 5);
  map->AddObject(&body, 7, 5);
  body.SetActivity(ZA_LivingObject::kDead);
  EXPECT_TRUE(map->CanMoveTo(nullptr, 5, 5));
  EXPECT_FALSE(map->CanMoveTo(nullptr, 6, 5));
  EXPECT_FALSE(map->CanMoveTo(nullptr, 7, 5)) << "a dead body still on the map";
  EXPECT_FALSE(map->CanMoveTo(&monster, 6, 5)) << "its own cell too";
  {
    // What a search takes in one pass is what CanMoveTo says cell by cell.
    Build({{1, 1}, {39, 39}, {5, 6}});
    map->AddObject(&item, 5, 5);
    map->AddObject(&monster, 6, 5);
    map->AddObject(&body, 7, 5);
    // A 256 by 256 grid indexed y * 256 + x; MarkBlockedCells writes 9 into each blocked cell and
    // the rest stay 0.
    std::vector<uint8_t> grid(256 * 256, 0);
    map->MarkBlockedCells(grid.data(), 9);
    int blocked = 0;
    for (uint16_t y = 0; y < 40; ++y)
      for (uint16_t x = 0; x < 40; ++x) {
        EXPECT_EQ(grid[y * 256 + x] == 9, !map->CanMoveTo(nullptr, x, y)) << x << "," << y;
        blocked += grid[y * 256 + x] == 9;
      }
    // Three walls plus the monster and the dead body make 5; the item adds none.
    EXPECT_EQ(blocked, 5);
  }
  // Direction 2 moves the monster to (6,6), freeing (6,5).
  EXPECT_TRUE(map->MoveObject(&monster, 2));
  EXPECT_TRUE(map->CanMoveTo(nullptr, 6, 5));
  map->RemoveObject(&item);
  map->RemoveObject(&monster);
  map->RemoveObject(&body);
}

TEST_F(MoveWorld, StepViewBookkeeping) {
  // View centre (10, 10), range 12: the band of cells with x + y from 8 to 32.
  map->SetViewCentre(10, 10);
  struct Case {
    const char* name;
    uint16_t x, y;
    uint8_t d;
    std::vector<int> opcodes;
  } cases[] = {
      {"both cells in view", 5, 5, 1, {0x0C}},
      {"only the target", 3, 4, 1, {0x07}},
      {"only the old cell", 16, 16, 1, {0x0E}},
      {"neither", 20, 20, 1, {}},
      {"in the band, outside the diamond: moved all the same", 30, 2, 0, {0x0C}},
  };
  uint32_t id = 0x20000001;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestLiving m(id++);
    m.SetDirection(c.d);
    map->AddObject(&m, c.x, c.y);
    capture.Clear();
    m.Move(c.d);
    EXPECT_EQ(capture.Opcodes(), c.opcodes);
    map->RemoveObject(&m);
    // Lets the 456 ms step finish before the object goes.
    time.Pump(456);
  }
  // Steps of a non-player object leave the view centre where it was.
  EXPECT_EQ(map->GetViewCentreX(), 10) << "other objects leave the view alone";
}

TEST_F(MoveWorld, PlayersStepScrollsTheView) {
  FakeServerServices services;
  TestLiving hero(0x10000001, "hero"), behind(0x20000001);
  TestObject edgeA(0x30000001), edgeB(0x30000002), tip(0x30000003), inside(0x30000004);
  // The fake services name hero as the player.
  services.player = &hero;
  map->SetViewCentre(10, 10);
  map->AddObject(&hero, 10, 10);
  map->AddObject(&tip, 23, 10);
  map->AddObject(&edgeB, 22, 11);
  map->AddObject(&edgeA, 13, 0);
  map->AddObject(&inside, 12, 10);
  map->AddObject(&behind, 0, 1);
  capture.Clear();
  // The player's step logs SendMove with the direction and the cell left, moves the view centre to
  // (11,10) and sends 0x07 for what enters. behind, at (0,1), gets nothing.
  hero.Move(1);
  EXPECT_EQ(hero.log, std::vector<std::string>{"SendMove(1,10,10)"});
  EXPECT_EQ(capture.Opcodes(), std::vector<int>{0x07}) << "no 0x0C for the player, nothing for what drops out";
  // edgeA (13,0), edgeB (22,11) and tip (23,10) each lie 13 (|dx| + |dy|) from the old centre and
  // 12 from the new, so they are drawn; inside, at (12,10), was already in view.
  EXPECT_EQ(capture.DrawnIds(), (std::vector<uint32_t>{0x30000001, 0x30000002, 0x30000003}));
  EXPECT_EQ(map->GetViewCentreX(), 11);
  EXPECT_EQ(map->GetViewCentreY(), 10);
  for (ZA_Object* o : std::initializer_list<ZA_Object*>{&hero, &behind, &edgeA, &edgeB, &tip, &inside})
    map->RemoveObject(o);
}

namespace {

// Packets and the stand-in's 0x04/0x33 in one order.
struct Ordered : PacketCapture {
  // Appends each packet's opcode to the shared list, in arrival order.
  void OnServerPacket(const uint8_t* bytes, uint32_t length) override {
    PacketCapture::OnServerPacket(bytes, length);
    if (length) order->push_back(bytes[0]);
  }
  std::vector<int>* order = nullptr;
};
struct OrderedServices : FakeServerServices {
  // Appends 0x04 and 0x33 for these two calls to the same list as the packet opcodes.
  void SendPlayerPosition(uint16_t x, uint16_t y) override {
    FakeServerServices::SendPlayerPosition(x, y);
    order->push_back(0x04);
  }
  void SendPlayerDraw() override {
    FakeServerServices::SendPlayerDraw();
    order->push_back(0x33);
  }
  std::vector<int>* order = nullptr;
};

// A pattern with an empty Act, used only to see whether it stays started.
class StopLog : public ZA_ActPattern {
 public:
  void Act() override {}
};

}  // namespace

TEST_F(MoveWorld, PlayersWarpCentresTheViewOnAnyCell) {
  std::vector<int> order;
  Ordered ordered;
  ordered.order = &order;
  OrderedServices services;
  services.order = &order;
  TestLiving hero(0x10000001, "hero"), monster(0x20000001);
  services.player = &hero;
  map->AddObject(&hero, 10, 10);
  map->AddObject(&monster, 20, 20);
  // Warps to (15,12), then to (20,20), where the monster stands.
  for (auto [x, y] : {std::pair<uint16_t, uint16_t>{15, 12}, {20, 20}}) {
    SCOPED_TRACE(x);
    order.clear();
    services.calls.clear();
    ASSERT_TRUE(map->WarpObject(&hero, x, y));
    // The player's warp sends 0x15, then its position and draw, then 0x07, and never removes the
    // player.
    EXPECT_EQ(order, (std::vector<int>{0x15, 0x04, 0x33, 0x07}));
    EXPECT_EQ(services.calls, (std::vector<std::string>{"SendPlayerPosition(" + std::to_string(x) + "," +
                                                            std::to_string(y) + ")",
                                                        "SendPlayerDraw()"}));
    EXPECT_EQ(ordered.RemovedIds(), std::vector<uint32_t>{}) << "the client never removes its own character";
    EXPECT_EQ(map->GetViewCentreX(), x);
    EXPECT_EQ(map->GetViewCentreY(), y);
    EXPECT_EQ(hero.GetX(), x);
    // Hero and monster each hold one cell entry, so the warp left no stale entry.
    EXPECT_EQ(map->GetObjectList()->CellEntryCount(), 2u);
  }
  // The first 0x15 carries 9 and 40, 40, matching the map's id and size.
  EXPECT_EQ(ordered.packets[0], (std::vector<uint8_t>{0x15, 0, 9, 40, 40, 0, 0, 0, 0, 0}));

  // Anyone else goes off and on again, and its pattern stays stopped.
  map->WarpObject(&hero, 10, 10);
  auto* pattern = new StopLog;
  // SetPattern returns the previous pattern, and it is deleted.
  delete monster.SetPattern(pattern);
  monster.StartPattern();
  map->WarpObject(&monster, 11, 11);
  ordered.Clear();
  order.clear();
  // A non-player is removed (0x0E) and drawn again (0x07), and its pattern stays stopped.
  ASSERT_TRUE(map->WarpObject(&monster, 12, 10));
  EXPECT_EQ(order, (std::vector<int>{0x0E, 0x07}));
  EXPECT_FALSE(pattern->IsStarted());
  map->RemoveObject(&hero);
  map->RemoveObject(&monster);
}

TEST_F(MoveWorld, ClearDeletesMonstersAndItemsKeepsHumans) {
  FakeServerServices services;
  TestLiving hero(0x10000001, "hero"), other(0x10000002, "other");
  services.player = &hero;
  // Marks this map current, which Clear undoes.
  map->SetCurrent();
  map->SetViewCentre(10, 10);
  map->AddObject(&hero, 10, 10);
  map->AddObject(&other, 11, 10);
  bool itemGone = false;
  // Heap objects, since Clear deletes the item and the monster; onDestroy flags the item's
  // deletion.
  auto* item = new TestObject(0x30000001);
  item->onDestroy = [&](TestObject*) { itemGone = true; };
  map->AddObject(item, 12, 10);
  auto* monster = new TestLiving(0x20000001);
  map->AddObject(monster, 13, 10);
  // The monster has a pending path timer when it is deleted.
  monster->MoveTo(20, 10);  // timers of a deleted monster must go with it
  capture.Clear();
  // Clear sends removals for other, the monster and the item, none for the player, and leaves both
  // humans off the map with no id or cell entries.
  map->Clear();
  EXPECT_EQ(capture.RemovedIds(), (std::vector<uint32_t>{0x10000002, 0x20000001, 0x30000001}));
  EXPECT_TRUE(itemGone);
  EXPECT_EQ(hero.GetMap(), nullptr);
  EXPECT_EQ(other.GetMap(), nullptr);
  EXPECT_EQ(map->GetObjectList()->IdEntryCount(), 0u);
  EXPECT_EQ(map->GetObjectList()->CellEntryCount(), 0u);
  EXPECT_FALSE(map->IsCurrent());
  // Running the clock past the monster's path steps shows none of its timers remains to fire.
  time.Pump(2000);
}
