// The map view's walking: the breadth-first search and its tie-breaks and
// limits, the step test, the clicked path fed to the player pane (one turn
// request per turn), the chase and the turn towards a quadrant.
#include <gtest/gtest.h>

#include <vector>

#include "MapPacketVectors.h"
#include "core/FastFile.h"
#include "support/formats/MapFileWriter.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "support/ScopedArchive.h"
#include "world/LightRadius.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/PathSearch.h"
#include "world/UserPane.h"

namespace {

using PathPackets = std::vector<std::vector<uint8_t>>;

// The path's cells as {x, y}, first step first.
std::vector<Cell> PathCellsInStepOrder(PointQueue path) {
  // The queue is taken by value, so popping it here leaves the caller's path untouched. PopBack
  // yields the first step first, and each pair holds the row in a and the column in b, hence
  // Cell{p.b, p.a}.
  std::vector<Cell> cells;
  PointQueue::Pair p;
  while (path.PopBack(&p)) cells.push_back(Cell{p.b, p.a});
  return cells;
}

// The player (id 0x99, facing down) on cell (10, 10) of the fixture's map.
class PathStage {
 public:
  // The same id goes into the 0x05 packet that names the player and into every turn answer fed by
  // Turned. PathWallStage reuses it.
  static constexpr uint32_t kPlayerId = 0x99;
  // The user pane is added to the view's object list before it registers for input. The 0x05 and
  // 0x04 packets then name the player and put it on (10, 10). Clearing the sent list last leaves
  // each test only the packets its own actions cause.
  PathStage() {
    f.OpenMap();
    user = new UserPane(f.View());
    EXPECT_TRUE(f.View()->GetObjectList()->Add(user));
    user->RegisterInput(nullptr, f.View());
    f.Feed(PacketWriter(0x05).U32(kPlayerId).U8(2).U8(0).U8(0).Bytes());
    f.Feed({0x04, 0, 10, 0, 10});
    f.Run(1);
    f.Link().sent.clear();
  }
  // Feeds the server's answer to a turn request and returns whether the view consumed it.
  bool Turned(uint8_t direction) { return f.Feed(PacketWriter(0x11).U32(kPlayerId).U8(direction).Bytes()); }
  bool Moved(uint8_t direction, uint16_t x, uint16_t y) {
    return f.Feed(PacketWriter(0x0B).U8(direction).U16(x).U16(y).U32(0).U8(0).Bytes());
  }
  MapViewFixture f;
  UserPane* user = nullptr;
};

}  // namespace

// Every search starts at (5, 5). The length counts steps without the start cell, so (6, 4) takes
// two steps, and when up and right tie, up is taken first.
TEST(PathSearchTable, TiesGoUpRightDownLeftAndLimitsFail) {
  const auto open = [](Cell, uint8_t) { return true; };
  struct Case {
    const char* name;
    Cell goal;
    bool found;
    Cell firstStep;
    size_t length;
  };
  // Diagonal goals show the tie order. For (6, 6) both right-then-down and down-then-right take
  // two steps, and right comes first, so the first step is (6, 5).
  const Case cases[] = {
      {"up-right: up first", {6, 4}, true, {5, 4}, 2},
      {"down-left: down first", {4, 6}, true, {5, 6}, 2},
      {"right-down: right first", {6, 6}, true, {6, 5}, 2},
      {"straight left", {2, 5}, true, {4, 5}, 3},
      {"the start itself: empty", {5, 5}, true, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointQueue path;
    Cell reached{-1, -1};
    // Find takes four goal cells; a single goal is given by repeating it four times.
    const Cell goals[4] = {c.goal, c.goal, c.goal, c.goal};
    ASSERT_EQ(PathSearch::Find(Cell{5, 5}, goals, open, &path, &reached), c.found);
    const std::vector<Cell> cells = PathCellsInStepOrder(path);
    ASSERT_EQ(cells.size(), c.length);
    if (c.length) {
      EXPECT_EQ(cells.front(), c.firstStep);
      EXPECT_EQ(cells.back(), c.goal);
    }
    // The reached cell is reported even when the goal is the start and the path is empty.
    EXPECT_EQ(reached, c.goal);
  }

  // A walled-in goal: unreachable inside the grid.
  const Cell walled{8, 5};
  // Refuses any step whose target is the walled cell, from whichever side, so the goal has no way
  // in.
  const auto wall = [walled](Cell from, uint8_t d) {
    Cell delta;
    DirectionDelta(delta, d);
    return !(from.x + delta.x == walled.x && from.y + delta.y == walled.y);
  };
  PointQueue path;
  const Cell goals[4] = {walled, walled, walled, walled};
  // A null reached pointer is accepted, and a failed search leaves the path empty.
  EXPECT_FALSE(PathSearch::Find(Cell{5, 5}, goals, wall, &path, nullptr));
  EXPECT_TRUE(path.IsEmpty());

  // A winding corridor: 399 cells away is found, 400 is not.
  std::vector<Cell> snake;
  // Rows of 100 cells run alternately right and left, two rows apart, so neighbouring rows never
  // touch. The loop ends after five rows, since 500 is the first count that reaches 420.
  for (int32_t row = 0; snake.size() < 420; ++row)
    for (int32_t i = 0; i < 100; ++i) snake.push_back(Cell{row % 2 ? 150 - i : 51 + i, 100 + row * 2});
  // Join the rows with the cell between them.
  std::vector<Cell> corridor;
  // One joining cell is inserted below the last cell of each row, so consecutive corridor entries
  // are neighbours and corridor[i] lies exactly i steps from corridor[0].
  for (size_t i = 0; i < snake.size(); ++i) {
    corridor.push_back(snake[i]);
    if (i + 1 < snake.size() && snake[i + 1].y != snake[i].y) corridor.push_back(Cell{snake[i].x, snake[i].y + 1});
  }
  // Allows only moves between consecutive corridor entries, in either direction, so the single
  // path to corridor[i] has i steps.
  const auto along = [&corridor](Cell from, uint8_t d) {
    Cell delta;
    DirectionDelta(delta, d);
    const Cell to{from.x + delta.x, from.y + delta.y};
    for (size_t i = 0; i + 1 < corridor.size(); ++i)
      if ((corridor[i] == from && corridor[i + 1] == to) || (corridor[i + 1] == from && corridor[i] == to))
        return true;
    return false;
  };
  const Cell at399 = corridor[399];
  const Cell at400 = corridor[400];
  const Cell goals399[4] = {at399, at399, at399, at399};
  const Cell goals400[4] = {at400, at400, at400, at400};
  EXPECT_TRUE(PathSearch::Find(corridor[0], goals399, along, &path, nullptr));
  EXPECT_EQ(PathCellsInStepOrder(path).size(), 399u);
  // A goal 400 steps away is refused even though it is reachable. The path filled by the previous
  // search is left empty, so Find clears it on failure.
  EXPECT_FALSE(PathSearch::Find(corridor[0], goals400, along, &path, nullptr));
  EXPECT_TRUE(path.IsEmpty());
}

// Each case builds a fresh stage with any figure placed on (10, 9), directly above the player.
// Direction 0 is the step up into that cell. A class-3 monster lets the player pass, a class-1
// monster or a human bars the way, and status kinds 1 and 2 lift the bar for the human and the
// monster in turn.
TEST(MapPaneCanStep, FiguresStatusKindsAndTheMissingWallTable) {
  struct Case {
    const char* name;
    std::vector<uint8_t> packet;
    uint8_t statusKind;
    bool allowed;
  };
  const Case cases[] = {
      {"an empty cell", {}, 0, true},
      {"a monster of class 3", mapvec::DrawObjects({{10, 9, 0x500, 0x4001, 1, 3}}), 0, true},
      {"a monster of class 1", mapvec::DrawObjects({{10, 9, 0x500, 0x4001, 1, 1}}), 0, false},
      {"a human", mapvec::DrawHuman(0x501, 10, 9, "other"), 0, false},
      {"a human, status kind 1", mapvec::DrawHuman(0x501, 10, 9, "other"), 1, true},
      {"a monster, status kind 2", mapvec::DrawObjects({{10, 9, 0x500, 0x4001, 1, 1}}), 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathStage s;
    // An empty packet stands for the case with nothing on the target cell.
    if (!c.packet.empty()) s.f.Feed(c.packet);
    s.f.View()->SetPlayerStatusKind(c.statusKind);
    EXPECT_EQ(s.f.View()->CanStep(10, 10, 0), c.allowed);
    // The other ways are free; off the map is never.
    EXPECT_TRUE(s.f.View()->CanStep(10, 10, 1));
    // From (0, 0) a step up leaves the map, and direction 4 is refused from any cell.
    EXPECT_FALSE(s.f.View()->CanStep(0, 0, 0));
    EXPECT_FALSE(s.f.View()->CanStep(10, 10, 4));
  }
}

// The path to (8, 10) needs a left turn first, because the player faces down. The turn request
// (0x11 with direction 3) goes out once over twenty runs. After the answer, the first step goes
// out as 0x06 and no turn is asked again.
TEST(MapPanePath, ATurnOnThePathGoesOutOnceAndThePathGoesOnWithTheAnswer) {
  PathStage s;
  s.f.View()->StartWalkTo(Cell{8, 10});  // two cells left; the player faces down
  for (int i = 0; i < 20; ++i) s.f.Run(1, 16);
  EXPECT_EQ(s.f.Link().sent, (PathPackets{{0x11, 3}}));
  s.f.Link().sent.clear();
  EXPECT_TRUE(s.Turned(3));
  s.f.Run(2, 1);
  EXPECT_EQ(s.f.Sent(0x06).size(), 1u);
  EXPECT_EQ(s.f.Sent(0x11).size(), 0u);

  // Unanswered, the turn is asked again only after half a second.
  PathStage t;
  t.f.View()->StartWalkTo(Cell{8, 10});
  t.f.Run(2, 1);
  EXPECT_EQ(t.f.Sent(0x11).size(), 1u);
  t.f.Run(1, 520);
  t.f.Run(2, 1);
  EXPECT_EQ(t.f.Sent(0x11).size(), 2u);
}

// The monster stands on (10, 11), the cell the player faces. The first run of 120 ms sends one
// attack (0x13) without a turn.
TEST(MapPanePath, TheChaseAttacksATargetBesideAndEndsWhenItGoes) {
  PathStage s;
  s.f.Feed(mapvec::DrawObjects({{10, 11, 0x500, 0x4001, 1, 1}}));  // below, where the player faces
  s.f.View()->StartChase(0x500);
  EXPECT_TRUE(s.user->IsChasing());
  s.f.Run(1, 120);
  EXPECT_EQ(s.f.Sent(0x13).size(), 1u);
  EXPECT_EQ(s.f.Sent(0x11).size(), 0u);
  s.f.Feed(mapvec::RemoveObject(0x500));  // the monster plays its death first
  // After the remove packet the object stays findable while its death plays. This loop waits up to
  // 40 runs of 120 ms for it to go before checking that the chase ends and the path holder is
  // idle.
  for (int i = 0; i < 40 && s.f.View()->FindObject(0x500); ++i) s.f.Run(1, 120);
  ASSERT_EQ(s.f.View()->FindObject(0x500), nullptr);
  s.f.Run(2, 120);
  EXPECT_FALSE(s.user->IsChasing());
  EXPECT_EQ(s.f.View()->GetPathHolder().GetState(), ReservedShortCut::kIdle);
}

// The arguments are row first, then column: (10, 10) turns to 3, (200, 10) to 2, (10, 400) to 0
// and (200, 400) to 1. Each call sends one 0x11 request, in order.
TEST(MapPanePath, ShiftTurnsTowardsTheQuadrantAndTheLightRadiusGrows) {
  struct Case {
    int32_t y, x;
    uint8_t direction;
  };
  const Case cases[] = {{10, 10, 3}, {200, 10, 2}, {10, 400, 0}, {200, 400, 1}};
  PathStage s;
  for (const Case& c : cases) s.f.View()->SendTurnTowards(c.y, c.x);
  EXPECT_EQ(s.f.Sent(0x11), (PathPackets{{0x11, 3}, {0x11, 2}, {0x11, 0}, {0x11, 1}}));
  // Light values 0, 1 and 10 give radii of 2, 5 and 32 cells.
  EXPECT_EQ(LightRadius(0), 2);
  EXPECT_EQ(LightRadius(1), 5);
  EXPECT_EQ(LightRadius(10), 32);
}

// The click point is the centre of cell (8, 10)'s rect, moved into parent coordinates. It must lie
// above kMapClickRowLimit to count as a click on the map.
TEST(MapPaneMouse, ARightClickWalksAndOneBelowTheMapCancels) {
  PathStage s;
  Rect r;
  s.f.View()->GetCellRect(8, 10, &r);
  const Point at = s.f.View()->GetPositionInParent();
  const int32_t v = at.v + (r.top + r.bottom) / 2;
  const int32_t h = at.h + (r.left + r.right) / 2;
  ASSERT_LT(v, MapPane::kMapClickRowLimit);
  s.f.Harness().MouseDown(v, h, false);
  s.f.Harness().MouseUp(v, h, false);
  s.f.Run(2, 1);
  EXPECT_EQ(s.f.Sent(0x11), (PathPackets{{0x11, 3}}));
  EXPECT_TRUE(s.f.View()->HasPath());
  EXPECT_EQ(s.f.View()->GetPathHolder().GetGoal(), (Cell{8, 10}));

  // A click exactly on the limit row falls below the map. It cancels the path and returns the
  // holder to idle.
  s.f.Harness().MouseDown(MapPane::kMapClickRowLimit, h, false);
  s.f.Harness().MouseUp(MapPane::kMapClickRowLimit, h, false);
  s.f.Run(1);
  EXPECT_FALSE(s.f.View()->HasPath());
  EXPECT_EQ(s.f.View()->GetPathHolder().GetState(), ReservedShortCut::kIdle);
}

namespace {

// Wall tiles with their side bits on a 40 x 40 field ("SOTP.DAT" loaded by
// the map view), the player on (10, 10) facing down.
constexpr uint16_t kWallsTopBar = 101;     // side bit 4: closed towards up
constexpr uint16_t kWallsBottomBar = 102;  // side bit 1
constexpr uint16_t kWallsSides = 103;      // bits 2 and 8
constexpr uint16_t kWallsRightBar = 104;   // bit 2
// The closed door carries side bit 1 and the open door none, so a closed door on (10, 9) bars the
// step up from (10, 10).
constexpr uint16_t kWallsClosedDoor = 1994;
constexpr uint16_t kWallsOpenDoor = 1997;

class PathWallStage {
 public:
  // ia_ is declared before f and so is built first. The archive with the side table therefore
  // exists before the fixture builds the view that loads it.
  explicit PathWallStage(std::vector<std::pair<Cell, uint16_t>> walls, bool table = true)
      : ia_(GetIaArchive(), WallTable(table)), f(MapOptions(walls)) {
    f.OpenMap();
    user = new UserPane(f.View());
    EXPECT_TRUE(f.View()->GetObjectList()->Add(user));
    user->RegisterInput(nullptr, f.View());
    f.Feed(PacketWriter(0x05).U32(PathStage::kPlayerId).U8(2).U8(0).U8(0).Bytes());
    f.Feed({0x04, 0, 10, 0, 10});
    f.Run(1);
    f.Link().sent.clear();
  }
  // "SOTP.DAT" with the side bits of the test's tiles, or no table.
  static std::vector<qvfmt::ArchiveEntry> WallTable(bool table) {
    // Without the table, no entry is added, and the side bits play no part.
    if (!table) return {};
    return {{"SOTP.DAT", qvfmt::StaticTileFlagBytes({{kWallsTopBar, 4},
                                                     {kWallsBottomBar, 1},
                                                     {kWallsSides, 0x0A},
                                                     {kWallsRightBar, 2},
                                                     {kWallsClosedDoor, 1},
                                                     {kWallsOpenDoor, 0}})}};
  }
  // Every cell gets floor tile 1, and each listed wall tile goes into the first static layer. The
  // map bytes are stored under the fixture's map number.
  static MapViewFixture::Options MapOptions(const std::vector<std::pair<Cell, uint16_t>>& walls) {
    qvfmt::MapFileWriter map(MapViewFixture::kMapWidth, MapViewFixture::kMapHeight);
    map.FillFloor(1);
    for (const auto& [cell, tile] : walls)
      map.SetStatic1(static_cast<uint16_t>(cell.x), static_cast<uint16_t>(cell.y), tile);
    MapViewFixture::Options options;
    options.advEntries.push_back({qvfmt::MapEntryName(MapViewFixture::kMapNumber), map.Bytes()});
    return options;
  }
  qvtest::ScopedArchive ia_;
  MapViewFixture f;
  UserPane* user = nullptr;
};

}  // namespace

// A step up from (10, 10) is barred by bit 4 on the source or bit 1 on the target. The reverse
// bits and bits 2 and 8 leave it open.
TEST(MapPaneCanStep, SideBitsOfBothCellsDoorsAndWallsBeyondTheView) {
  struct Case {
    const char* name;
    std::vector<std::pair<Cell, uint16_t>> walls;
    bool table;
    bool up;  // may the player step up from (10, 10)
  };
  const Case cases[] = {
      {"bit 4 on the source bars up", {{{10, 10}, kWallsTopBar}}, true, false},
      {"bit 1 on the target bars up", {{{10, 9}, kWallsBottomBar}}, true, false},
      {"bit 1 on the source does not", {{{10, 10}, kWallsBottomBar}}, true, true},
      {"bit 4 on the target does not", {{{10, 9}, kWallsTopBar}}, true, true},
      {"bits 2 and 8 on both do not", {{{10, 10}, kWallsSides}, {{10, 9}, kWallsSides}}, true, true},
      {"no side table: no walls", {{{10, 10}, kWallsTopBar}, {{10, 9}, kWallsBottomBar}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathWallStage s(c.walls, c.table);
    EXPECT_EQ(s.f.View()->CanStep(10, 10, 0), c.up);
  }

  // Far beyond the view no static object is built: the grid's tile still
  // closes the cell, and a path goes round it.
  PathWallStage far({{{38, 30}, kWallsRightBar}});
  ASSERT_EQ(far.f.View()->GetObjectList()->FindStaticObject(38, 30, 1), nullptr);
  EXPECT_FALSE(far.f.View()->CanStep(37, 30, 1));
  EXPECT_TRUE(far.f.View()->CanStep(38, 29, 2));

  // A closed door bars the way until its picture shows it open.
  PathWallStage door({{{10, 9}, kWallsClosedDoor}});
  // The static objects are built explicitly, so the door has an object whose picture can change.
  // The 0x32 packet and 1 s of runs then let the open picture replace the closed one.
  door.f.View()->BuildStaticObjects();
  ASSERT_NE(door.f.View()->GetObjectList()->FindStaticObject(10, 9, 1), nullptr);
  EXPECT_FALSE(door.f.View()->CanStep(10, 10, 0));
  ASSERT_TRUE(door.f.Feed(PacketWriter(0x32).U8(1).U8(10).U8(9).U8(0).U8(1).Bytes()));
  door.f.Run(5, 200);
  EXPECT_TRUE(door.f.View()->CanStep(10, 10, 0));
}

// A human above and a monster to the right bar both steps until the player's appearance sets L3 to
// 2.
TEST(MapPaneCanStep, FiguresDoNotBarAPlayerWhoseL3Is2) {
  PathStage s;
  s.f.Feed(mapvec::DrawHuman(0x501, 10, 9, "other"));
  s.f.Feed(mapvec::DrawObjects({{11, 10, 0x500, 0x4001, 1, 1}}));
  EXPECT_FALSE(s.f.View()->CanStep(10, 10, 0));
  EXPECT_FALSE(s.f.View()->CanStep(10, 10, 1));
  uint32_t look[MapPane::kHumanLookWords] = {};
  // L3 is taken from bits 16 and up of the second appearance word.
  look[1] = uint32_t{2} << 16;  // L3
  s.user->SetAppearance(look);
  EXPECT_TRUE(s.f.View()->CanStep(10, 10, 0));
  EXPECT_TRUE(s.f.View()->CanStep(10, 10, 1));
}

// With light value 2, a goal counts as inside when its horizontal plus vertical distance from (10,
// 10) is below 8. (17, 10) and (14, 13) are 7 away and walk, while (18, 10) and (14, 14) are 8
// away and do not.
TEST(MapPaneMouse, AtNightAClickWalksOnlyInsideThePlayersLight) {
  struct Case {
    Cell goal;
    bool walks;
  };
  // Light value 2: radius 8.
  const Case cases[] = {{{17, 10}, true}, {{18, 10}, false}, {{14, 13}, true}, {{14, 14}, false}};
  for (const Case& c : cases) {
    // The trace label packs the goal as x * 100 + y, so (17, 10) shows as 1710.
    SCOPED_TRACE(c.goal.x * 100 + c.goal.y);
    PathStage s;
    s.f.Feed(mapvec::DrawHuman(PathStage::kPlayerId, 10, 10, "hero", 1, 2));
    s.f.View()->SetBalloonLayer(true);
    s.f.View()->StartWalkTo(c.goal);
    EXPECT_EQ(s.f.View()->HasPath(), c.walks);
  }
}

// The monster is on (11, 10), to the right of a player facing down. One turn to direction 1 is
// sent and no attack goes out until the server answers it.
TEST(MapPanePath, AChaseBesideButFacingAwayTurnsOnceThenAttacks) {
  PathStage s;
  s.f.Feed(mapvec::DrawObjects({{11, 10, 0x500, 0x4001, 1, 1}}));  // right of the player, who faces down
  s.f.View()->StartChase(0x500);
  for (int i = 0; i < 10; ++i) s.f.Run(1, 50);
  EXPECT_EQ(s.f.Sent(0x11), (PathPackets{{0x11, 1}}));
  EXPECT_TRUE(s.f.Sent(0x13).empty());
  EXPECT_TRUE(s.Turned(1));
  s.f.Run(1, 120);
  EXPECT_EQ(s.f.Sent(0x13).size(), 1u);
  // The chase goes on attacking, never turning again.
  s.f.Run(3, 120);
  EXPECT_EQ(s.f.Sent(0x13).size(), 4u);
  EXPECT_EQ(s.f.Sent(0x11).size(), 1u);
}

// The path leads straight down to (10, 14), and its first step goes out. The server then puts the
// player on (12, 10) instead.
TEST(MapPanePath, AStepThatNoLongerFitsSearchesOnceFromWhereThePlayerStands) {
  PathStage s;
  s.f.View()->StartWalkTo(Cell{10, 14});  // straight down, the way the player faces
  s.f.Run(2, 1);
  ASSERT_EQ(s.f.Sent(0x06).size(), 1u);
  // The server puts the player elsewhere instead of confirming.
  s.f.Feed({0x04, 0, 12, 0, 10});
  ASSERT_EQ(s.user->GetCellX(), 12u);
  s.f.Link().sent.clear();
  // The next step no longer starts where the player stands. The view searches anew from (12, 10)
  // and keeps the same goal.
  s.f.View()->StepAlongPath();
  s.f.Run(2, 1);
  EXPECT_TRUE(s.f.View()->HasPath());
  EXPECT_EQ(s.f.View()->GetPathHolder().GetGoal(), (Cell{10, 14}));
  // Facing down, the new path's first step (down before left) is walked.
  EXPECT_EQ(s.f.Link().sent, (PathPackets{{0x06, 2, 1}}));
}
