// Path plans: the breadth-first search, its fallback to the nearest
// reachable cell, and the step-by-step walk with its searches again.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapList.h"
#include "Adventure/ZA_MovePath.h"
#include "support/formats/MapFileWriter.h"
#include "support/TestLiving.h"

namespace {

using Cells = std::vector<std::pair<uint16_t, uint16_t>>;

// A 10 x 10 field whose static tile 1 blocks.
struct PathField {
  // Tile 1 is the only tile given flag bits here, so every wall cell simply gets static1 = 1. The
  // flags go into the list before the map is built from the cells.
  explicit PathField(const Cells& walls) {
    list.LoadStaticTileFlags(qvfmt::StaticTileFlagBytes({{1, 0x01}}));
    std::vector<ZA_Map::Cell> cells(100);
    // Cells are stored row by row, so the wall (6, 5) lands at index 5 * 10 + 6 = 56.
    for (auto [x, y] : walls) cells[y * 10 + x].static1 = 1;
    map = std::make_unique<ZA_Map>(1, 10, 10, std::move(cells));
  }
  ZA_MapList list;
  std::unique_ptr<ZA_Map> map;
};

// Turns a brace list into the deque type that GetSteps returns, so expected paths compare with
// EXPECT_EQ.
std::deque<uint8_t> Steps(std::initializer_list<uint8_t> s) { return s; }

}  // namespace

// Direction 0 is up, 1 is right and 2 is down. In the walled-in case, (6, 6) is ringed on all four
// sides, so the search fails but keeps the two right steps to (4, 6). In the outside case, seven
// right steps end at (9, 2), the last column toward x = 20.
TEST(ZA_MovePath, SearchTable) {
  const Cells ring = {{6, 5}, {7, 6}, {6, 7}, {5, 6}};
  struct Case {
    const char* name;
    Cells walls;
    Cells others;  // living objects standing in the way
    std::pair<uint16_t, uint16_t> start, dest;
    bool found;
    std::deque<uint8_t> steps;
  } cases[] = {
      {"open field: right is tried before down", {}, {}, {2, 2}, {4, 3}, true, Steps({1, 1, 2})},
      {"start is the destination", {}, {}, {3, 3}, {3, 3}, false, {}},
      {"walled in: the first nearest reachable cell", ring, {}, {2, 6}, {6, 6}, false, Steps({1, 1})},
      {"occupied destination is the last step", {}, {{4, 3}}, {2, 2}, {4, 3}, true, Steps({1, 1, 2})},
      {"around a blocker, up first", {}, {{3, 2}}, {2, 2}, {5, 2}, true, Steps({0, 1, 1, 1, 2})},
      {"outside the grid", {}, {}, {2, 2}, {20, 2}, false, Steps({1, 1, 1, 1, 1, 1, 1})},
  };
  // Each case builds a new field, so walls and objects never carry over to the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathField f(c.walls);
    TestLiving mover(0x20000001);
    std::vector<std::unique_ptr<TestLiving>> others;
    for (auto [x, y] : c.others) {
      // Adding the vector's size to the base gives every blocker in a case its own id.
      others.push_back(std::make_unique<TestLiving>(0x20000100 + static_cast<uint32_t>(others.size())));
      f.map->AddObject(others.back().get(), x, y);
    }
    // The mover is placed after the blockers, so any of them stands on the map before the search
    // begins.
    f.map->AddObject(&mover, c.start.first, c.start.second);
    ZA_MovePath path(&mover);
    path.SetDestination(c.dest.first, c.dest.second);
    EXPECT_EQ(path.Search(), c.found);
    EXPECT_EQ(path.GetSteps(), c.steps);
    // The tracked X stays at the start, so Search plans the path without moving the mover.
    EXPECT_EQ(path.GetTrackedX(), c.start.first);
    // Objects are taken off the map before they are destroyed, which happens in reverse order of
    // declaration, ahead of the field.
    for (auto& o : others) f.map->RemoveObject(o.get());
    f.map->RemoveObject(&mover);
  }
}

// A direction below 4 is a move that the loop carries out on the map; 4 is what the walk returns
// once it has nowhere left to go.
TEST(ZA_MovePath, NextDirectionFollowsSearchesAgainAndEnds) {
  PathField f({{6, 5}, {7, 6}, {6, 7}, {5, 6}});
  TestLiving mover(0x20000001);
  ZA_MovePath path(&mover);
  EXPECT_EQ(path.NextDirection(), ZA_MovePath::kNoStep) << "no map";
  f.map->AddObject(&mover, 3, 3);
  path.SetDestination(3, 3);
  EXPECT_EQ(path.NextDirection(), ZA_MovePath::kNoStep) << "already there";

  // Walled in: the walk ends on the nearest cell.
  f.map->WarpObject(&mover, 2, 6);
  path.SetDestination(6, 6);
  std::vector<int> walked;
  for (int i = 0; i < 5; ++i) {
    const uint8_t d = path.NextDirection();
    walked.push_back(d);
    if (d < 4) f.map->MoveObject(&mover, d);
  }
  EXPECT_EQ(walked, (std::vector<int>{1, 1, 4, 4, 4}));
  // The walk stops at (4, 6), two cells short of the walled-in destination.
  EXPECT_EQ(mover.GetX(), 4);

  // A blocker that arrives after the search: the next step searches again.
  f.map->WarpObject(&mover, 2, 2);
  path.SetDestination(5, 2);
  ASSERT_TRUE(path.Search());
  EXPECT_EQ(path.GetSteps(), Steps({1, 1, 1}));
  TestLiving blocker(0x20000002);
  f.map->AddObject(&blocker, 3, 2);
  // The blocker now stands on the planned (3, 2), so the path searches again. It hands out the new
  // path's first step, up, and keeps the other four.
  EXPECT_EQ(path.NextDirection(), 0);
  EXPECT_EQ(path.GetSteps(), Steps({1, 1, 1, 2}));

  // The occupied destination is handed out as the last step; the map
  // refuses it, and the path keeps asking for it.
  f.map->RemoveObject(&blocker);
  f.map->WarpObject(&mover, 3, 2);
  f.map->AddObject(&blocker, 5, 2);
  // (5, 2) is already the destination, and a repeated destination keeps the old steps. Setting (5,
  // 3) first drops them, so the next call searches afresh.
  path.SetDestination(5, 3);
  path.SetDestination(5, 2);
  EXPECT_EQ(path.NextDirection(), 1);
  EXPECT_TRUE(f.map->MoveObject(&mover, 1));
  EXPECT_EQ(path.NextDirection(), 1);
  EXPECT_FALSE(f.map->MoveObject(&mover, 1));
  // The refused move leaves the mover on (4, 2), not on the cell the path expected, so it searches
  // again and again asks to step right.
  EXPECT_EQ(path.NextDirection(), 1) << "not where the path expected: searched again";
  f.map->RemoveObject(&blocker);
  f.map->RemoveObject(&mover);
}

// Setting the same destination keeps the two steps from (0, 0) to (2, 0). Setting a new
// destination, or calling SetMover even with the same mover, empties them.
TEST(ZA_MovePath, SameDestinationKeepsTheSteps) {
  PathField f({});
  TestLiving mover(0x20000001);
  f.map->AddObject(&mover, 0, 0);
  ZA_MovePath path(&mover);
  path.SetDestination(2, 0);
  ASSERT_TRUE(path.Search());
  path.SetDestination(2, 0);
  EXPECT_EQ(path.GetSteps().size(), 2u);
  path.SetDestination(3, 0);
  EXPECT_TRUE(path.GetSteps().empty());
  path.Search();
  path.SetMover(&mover);
  EXPECT_TRUE(path.GetSteps().empty());
  f.map->RemoveObject(&mover);
}
