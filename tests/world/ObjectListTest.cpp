// The per-cell object list: draw order, refusals, node reuse, the view
// window's walks and pruning.
#include "world/ObjectList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "panes/BlackHole.h"
#include "support/FakeMapView.h"
#include "support/TestFigure.h"
#include "world/StaticObjectPane.h"

namespace {

// The bin is purged before anything is deleted. Panes it frees then fail their LiveRef check, so
// only panes still alive are deleted here, and none is freed twice.
class ObjectListFixture : public testing::Test {
 protected:
  ~ObjectListFixture() override {
    bin.Purge();
    for (auto& [pane, ref] : made)
      if (ref.Get()) delete pane;
  }
  TestFigure* Figure(uint32_t id, uint32_t x, uint32_t y, uint8_t kind = kObjectMonster) {
    auto* f = new TestFigure(id, x, y, kind);
    made.emplace_back(f, LiveRef<LObject>(f->AsObject()));
    return f;
  }
  StaticObjectPane* Static(uint32_t x, uint32_t y, uint8_t slot = 0) {
    auto* s = new StaticObjectPane(x, y, slot, 0);
    made.emplace_back(s, LiveRef<LObject>(s->AsObject()));
    return s;
  }
  // Collects one cell's chain through GetFirstInCell and GetNextInCell; a cell off the list yields
  // an empty vector.
  std::vector<ObjectPane*> Cell(const ObjectList& list, int x, int y) {
    std::vector<ObjectPane*> out;
    int32_t node;
    for (bool more = list.GetFirstInCell(x, y, &node); more; more = list.GetNextInCell(&node))
      out.push_back(list.GetObject(node));
    return out;
  }
  BlackHole bin;
  FakeMapView view;
  std::vector<std::pair<ObjectPane*, LiveRef<LObject>>> made;
};

// Within a cell, panes are ordered by kind (item, human, monster, effect, name label) regardless
// of the order they were added. The two humans keep the order they arrived in. The label has id 0,
// and FindById still finds the monster by its id.
TEST_F(ObjectListFixture, KeepsEachCellInKindOrderThenInArrivalOrder) {
  ObjectList list(8, 8);
  TestFigure* item = Figure(1, 3, 4, kObjectItem);
  TestFigure* human = Figure(2, 3, 4, kObjectHuman);
  TestFigure* effect = Figure(3, 3, 4, kObjectEffect);
  TestFigure* monster = Figure(4, 3, 4, kObjectMonster);
  TestFigure* human2 = Figure(5, 3, 4, kObjectHuman);
  TestFigure* label = Figure(0, 3, 4, kObjectNameLabel);
  for (ObjectPane* p : std::vector<ObjectPane*>{effect, label, human, item, monster, human2}) ASSERT_TRUE(list.Add(p));
  EXPECT_EQ(Cell(list, 3, 4), (std::vector<ObjectPane*>{item, human, human2, monster, effect, label}));
  EXPECT_TRUE(Cell(list, 4, 3).empty());
  EXPECT_EQ(list.FindById(4), monster);
}

// Every refused Add must leave the free count as it was, so none of these refusals may take a node
// first and fail after. Coordinates equal to the width or the height are already out of range.
TEST_F(ObjectListFixture, RefusalsLeaveThePoolAsItWas) {
  ObjectList list(8, 6);
  TestFigure* held = Figure(7, 1, 1);
  ASSERT_TRUE(list.Add(held));
  TestFigure* dead = Figure(9, 2, 2);
  bin.ThrowPane(dead);
  struct Case {
    const char* what;
    ObjectPane* pane;
  } cases[] = {
      {"null", nullptr},
      {"the same pane again", held},
      {"an id already held", Figure(7, 2, 2)},
      {"x = width", Figure(10, 8, 0)},
      {"y = height", Figure(11, 0, 6)},
      {"a thrown pane", dead},
  };
  // The free count is taken after the figures for the cases were built, but building a figure
  // takes no nodes; only Add does.
  const int32_t free = list.GetFreeCount();
  for (const Case& c : cases) {
    EXPECT_FALSE(list.Add(c.pane)) << c.what;
    EXPECT_EQ(list.GetFreeCount(), free) << c.what;
  }
  EXPECT_EQ(list.FindById(7), held);
  EXPECT_EQ(list.GetObjectCount(), 1u);
}

// Id 0 marks an object without an id: it is listed in its cell but never returned by FindById.
// Statics are looked up by cell and slot instead.
TEST_F(ObjectListFixture, ObjectsWithoutIdAreListedButNotFoundById) {
  ObjectList list(4, 4);
  StaticObjectPane* a = Static(1, 1, 0);
  StaticObjectPane* b = Static(1, 1, 1);
  EXPECT_TRUE(list.Add(a));
  EXPECT_TRUE(list.Add(b));
  EXPECT_EQ(list.FindById(0), nullptr);
  EXPECT_EQ(list.FindStaticObject(1, 1, 1), b);
  EXPECT_EQ(list.FindStaticObject(1, 1, 0), a);
  EXPECT_EQ(list.FindStaticObject(2, 1, 0), nullptr);
  // Cells outside the list give nothing.
  int32_t node = 0;
  EXPECT_FALSE(list.GetFirstInCell(4, 0, &node));
  EXPECT_FALSE(list.GetFirstInCell(-1, 0, &node));
  EXPECT_EQ(list.FindStaticObject(0, 4, 0), nullptr);
  EXPECT_EQ(list.FindStaticObject(-3, 1, 0), nullptr);
}

// Cell heads take nodes 0 to width * height - 1, one per cell, so on a 5 x 5 list the pool starts
// at node 25. The pool also holds one node per cell plus kExtraNodes. Removing a returns node 25
// to the front of the free list, so the next Add, c in another cell, gets node 25 again. Removing
// a second time reports false.
TEST_F(ObjectListFixture, ARemovedNodeIsTheNextOneUsed) {
  ObjectList list(5, 5);
  EXPECT_EQ(list.GetNodeCount(), 2 * 25 + ObjectList::kExtraNodes);
  TestFigure* a = Figure(1, 0, 0);
  TestFigure* b = Figure(2, 4, 4);
  ASSERT_TRUE(list.Add(a));
  ASSERT_TRUE(list.Add(b));
  int32_t node;
  ASSERT_TRUE(list.GetFirstInCell(0, 0, &node));
  EXPECT_EQ(node, 25);  // the pool's first node
  ASSERT_TRUE(list.GetFirstInCell(4, 4, &node));
  EXPECT_EQ(node, 26);
  EXPECT_EQ(list.GetObject(24), nullptr);  // a cell head
  EXPECT_EQ(list.GetObject(-1), nullptr);
  EXPECT_EQ(list.GetObject(list.GetNodeCount()), nullptr);

  EXPECT_TRUE(list.Remove(a));
  EXPECT_FALSE(list.Remove(a));
  EXPECT_EQ(list.FindById(1), nullptr);
  // When a cell is empty, GetFirstInCell still leaves the node set to that cell's head, here cell
  // (0, 0), which is node 0.
  EXPECT_FALSE(list.GetFirstInCell(0, 0, &node));
  EXPECT_EQ(node, 0);  // the cell's own head
  TestFigure* c = Figure(3, 2, 3);
  ASSERT_TRUE(list.Add(c));
  ASSERT_TRUE(list.GetFirstInCell(2, 3, &node));
  EXPECT_EQ(node, 25);
}

// The drawing walk against the screen diagonals stepped cell by cell: on a
// map many 64-column bands wide, over rectangles inside, across and beyond
// its edges, up to the whole map (past what the walk keeps masks for), with
// a dead object and crowded cells.
TEST_F(ObjectListFixture, TheDrawingWalkFollowsTheDiagonalsCellByCell) {
  // The map is 500 wide and 150 tall and holds 1500 figures of random kinds, so many cells hold
  // several of them.
  ObjectList list(500, 150);
  std::mt19937 rng(7);
  std::vector<TestFigure*> placed;
  for (uint32_t id = 1; id <= 1500; ++id) {
    // Most of them where the smaller rectangles below look.
    const uint32_t x = id % 3 ? rng() % 150 : rng() % 500, y = id % 3 ? rng() % 40 : rng() % 150;
    TestFigure* f = Figure(id, x, y, static_cast<uint8_t>(rng() % 5));
    ASSERT_TRUE(list.Add(f));
    placed.push_back(f);
  }
  // Eight items share cell (64, 10), which is crowded and sits on a column-band boundary.
  for (uint32_t i = 0; i < 8; ++i) ASSERT_TRUE(list.Add(Figure(2000 + i, 64, 10, kObjectItem)));
  // The walk reports GetLiveObject for each node, so the thrown figure is compared through the
  // same accessor on both sides.
  bin.Throw(placed[17]);
  // The reference walk goes through the anti-diagonals d = x + y from the rectangle's first cell
  // to its last (right + bottom - 2), with x rising along each diagonal. For example, {0, 0, 2, 2}
  // visits (0,0), then (0,1) and (1,0), then (1,1). The first node emitted on a diagonal carries
  // kWalkDiagonalStart, and the first node of each cell carries kWalkCellStart. Empty cells emit
  // nothing, so the diagonal flag moves on to the first non-empty cell.
  const auto stepped = [&](const Rect& cells) {
    std::vector<ObjectList::WalkNode> out;
    if (cells.IsEmpty()) return out;
    for (int32_t d = cells.left + cells.top; d <= cells.right + cells.bottom - 2; ++d) {
      uint8_t diagonal = ObjectList::kWalkDiagonalStart;
      for (int32_t x = cells.left; x < cells.right; ++x) {
        const int32_t y = d - x;
        if (y < cells.top || y >= cells.bottom) continue;
        uint8_t flags = diagonal | ObjectList::kWalkCellStart;
        int32_t node;
        for (bool more = list.GetFirstInCell(x, y, &node); more; more = list.GetNextInCell(&node)) {
          out.push_back({list.GetLiveObject(node), flags});
          flags = 0;
          diagonal = 0;
        }
      }
    }
    return out;
  };
  // Rects are {top, left, bottom, right}. The cases include an empty one ({10, 10, 10, 30}), ones
  // that cross the map's edges, and ones far larger than the map; cells off the map yield nothing
  // in the reference walk.
  const Rect cases[] = {{0, 0, 40, 150},    {5, 60, 20, 70}, {9, 63, 12, 66},        {-5, -5, 3, 4},
                        {30, 120, 60, 170}, {0, 1, 40, 129}, {10, 10, 10, 30},       {41, 0, 50, 10},
                        {7, 0, 8, 150},     {0, 64, 40, 65}, {-100, -100, 200, 300}, {-10, -10, 200, 600}};
  for (const Rect& cells : cases) {
    std::vector<ObjectList::WalkNode> walked;
    list.CollectWalk(cells, &walked);
    const std::vector<ObjectList::WalkNode> expected = stepped(cells);
    ASSERT_EQ(walked.size(), expected.size())
        << cells.top << "," << cells.left << "," << cells.bottom << "," << cells.right;
    for (size_t i = 0; i < walked.size(); ++i) {
      EXPECT_EQ(walked[i].object, expected[i].object) << i;
      EXPECT_EQ(walked[i].flags, expected[i].flags) << i;
    }
  }
}

// Without a window, the view walk reports nothing. The window is derived from the given rect and
// is larger than it, as the expected {3, 3, 17, 17} shows. The walk goes row by row, then by x,
// then by the cell's kind order. Figures at x = 2 and x = 17 fall just outside the window's
// columns.
TEST_F(ObjectListFixture, BackwardWalkIsTheForwardWalkReversed) {
  ObjectList list(30, 30);
  EXPECT_FALSE(list.HasViewWindow());
  int32_t node;
  EXPECT_FALSE(list.GetFirstInView(&node));
  list.SetViewWindow(Rect{5, 5, 10, 10}, Point{7, 7});  // window {3, 3, 17, 17}
  ASSERT_TRUE(list.HasViewWindow());
  EXPECT_EQ(list.GetViewWindow(), (Rect{3, 3, 17, 17}));
  std::vector<ObjectPane*> expected;
  // Row order: (3, 3), then (16, 3), then two in (4, 9), then (3, 16).
  for (auto [x, y, kind] : std::vector<std::tuple<uint32_t, uint32_t, uint8_t>>{{3, 3, kObjectItem},
                                                                                {16, 3, kObjectMonster},
                                                                                {4, 9, kObjectItem},
                                                                                {4, 9, kObjectHuman},
                                                                                {3, 16, kObjectEffect}}) {
    TestFigure* f = Figure(static_cast<uint32_t>(expected.size() + 1), x, y, kind);
    ASSERT_TRUE(list.Add(f));
    expected.push_back(f);
  }
  // Outside the window: never walked.
  ASSERT_TRUE(list.Add(Figure(50, 2, 3)));
  ASSERT_TRUE(list.Add(Figure(51, 17, 16)));

  std::vector<ObjectPane*> forward, backward;
  for (bool more = list.GetFirstInView(&node); more; more = list.GetNextInView(&node))
    forward.push_back(list.GetObject(node));
  for (bool more = list.GetLastInView(&node); more; more = list.GetPrevInView(&node))
    backward.push_back(list.GetObject(node));
  EXPECT_EQ(forward, expected);
  std::reverse(backward.begin(), backward.end());
  EXPECT_EQ(backward, expected);
}

// Point is {v, h}. Distances are Manhattan distances from the player: (20, 12) is 10 + 2 = 12 away
// and is kept, while (21, 12) at 13 is pruned. The door in that same cell is kept, so statics
// inside the window are not pruned by distance. The player's pane survives even though it is
// listed at a cell 14 away.
TEST_F(ObjectListFixture, MovingTheWindowPrunesBeyondTheKeepDistance) {
  ObjectList list(40, 40);
  view.list = &list;
  const Point player{10, 10};
  list.SetViewWindow(Rect{5, 5, 15, 15}, player);
  TestFigure* near = Figure(1, 20, 12);  // distance 12
  TestFigure* far = Figure(2, 21, 12);   // distance 13
  StaticObjectPane* door = Static(21, 12);
  TestFigure* me = Figure(3, 22, 12, kObjectHuman);  // the player's pane, listed at a stale cell
  TestFigure* gone = Figure(4, 0, 0);                // outside the new window
  StaticObjectPane* oldDoor = Static(1, 0);          // a static outside the new window
  for (ObjectPane* p : std::vector<ObjectPane*>{near, far, door, me, gone, oldDoor}) ASSERT_TRUE(list.Add(p));
  list.SetPlayer(me);

  // The pruned panes are disposed through the view in the order checked below. Afterwards their
  // objects are no longer alive.
  list.SetViewWindow(Rect{8, 8, 18, 18}, player);  // window {6, 6, 25, 25}
  EXPECT_EQ(list.FindById(1), near);
  EXPECT_EQ(list.FindById(2), nullptr);
  EXPECT_EQ(list.FindById(3), me);
  EXPECT_EQ(list.FindById(4), nullptr);
  EXPECT_EQ(list.FindStaticObject(21, 12, 0), door);
  EXPECT_EQ(list.FindStaticObject(1, 0, 0), nullptr);
  EXPECT_EQ(view.disposed, (std::vector<ObjectPane*>{gone, oldDoor, far}));
  EXPECT_FALSE(LObject::IsAlive(far->AsObject()));
  EXPECT_TRUE(LObject::IsAlive(me->AsObject()));

  // The same window again changes nothing.
  view.disposed.clear();
  // The window is the same as before and only the player point changed, and the test expects that
  // to dispose of nothing.
  list.SetViewWindow(Rect{8, 8, 18, 18}, Point{30, 30});
  EXPECT_TRUE(view.disposed.empty());
  EXPECT_EQ(list.FindById(1), near);

  // The area runs to row and column 0 because the player's keep range around (10, 10) reaches past
  // the map's edge and is clipped there; it is then joined with the window.
  Rect area;
  list.GetObjectArea(&area);
  EXPECT_EQ(area, (Rect{0, 0, 25, 25}));  // the cells kept near the player, and the window
}

// The rule read plainly, against every cell of a map, the player anywhere
// from the middle of the area to beyond its edges: a figure stays exactly
// when it is within the keep distance, and the object area is the window
// with the kept cells' bounds.
TEST_F(ObjectListFixture, PruningKeepsExactlyTheCellsWithinTheKeepDistance) {
  constexpr int32_t kSide = 30;
  // Some players sit off the map on one axis or both, so the keep range is clipped by the map on
  // different sides in each case.
  const Point players[] = {{10, 10}, {0, 29}, {-5, 14}, {14, -12}, {40, 40}, {14, 45}};  // {y, x}
  for (const Point player : players) {
    ObjectList list(kSide, kSide);
    view.list = &list;
    list.SetViewWindow(Rect{0, 0, kSide, kSide}, player);
    uint32_t id = 1;
    for (uint32_t y = 0; y < kSide; ++y)
      for (uint32_t x = 0; x < kSide; ++x) ASSERT_TRUE(list.Add(Figure(id++, x, y)));
    list.SetViewWindow(Rect{20, 20, 28, 28}, player);  // window {18, 18, 30, 30}

    Rect expected{18, 18, kSide, kSide};
    id = 1;
    for (int32_t y = 0; y < kSide; ++y) {
      for (int32_t x = 0; x < kSide; ++x, ++id) {
        // Every cell holds one figure, so checking each id against the Manhattan rule checks
        // pruning cell by cell. The expected area grows from the window to take in each kept cell.
        const bool near = std::abs(x - player.h) + std::abs(y - player.v) <= ObjectList::kKeepDistance;
        EXPECT_EQ(list.FindById(id) != nullptr, near) << player.v << "," << player.h << ": " << x << "," << y;
        if (near)
          expected = Rect{std::min(expected.top, y), std::min(expected.left, x), std::max(expected.bottom, y + 1),
                          std::max(expected.right, x + 1)};
      }
    }
    Rect area;
    list.GetObjectArea(&area);
    EXPECT_EQ(area, expected) << player.v << "," << player.h;
  }
}

// A cell is walked while any node is in its chain, whichever leaves first.
TEST_F(ObjectListFixture, ACellIsWalkedUntilItsLastObjectLeaves) {
  ObjectList list(6, 6);
  list.SetViewWindow(Rect{0, 0, 6, 6}, Point{0, 0});
  TestFigure* a = Figure(1, 2, 3);
  TestFigure* b = Figure(2, 2, 3);
  TestFigure* c = Figure(3, 4, 4);
  for (TestFigure* f : {a, b, c}) ASSERT_TRUE(list.Add(f));
  const auto forward = [&list] {
    std::vector<ObjectPane*> out;
    int32_t node;
    for (bool more = list.GetFirstInView(&node); more; more = list.GetNextInView(&node))
      out.push_back(list.GetObject(node));
    return out;
  };
  ASSERT_TRUE(list.Remove(a));
  EXPECT_EQ(Cell(list, 2, 3), (std::vector<ObjectPane*>{b}));
  EXPECT_EQ(forward(), (std::vector<ObjectPane*>{b, c}));
  ASSERT_TRUE(list.Remove(b));
  EXPECT_TRUE(Cell(list, 2, 3).empty());
  EXPECT_EQ(forward(), (std::vector<ObjectPane*>{c}));
  int32_t node;
  ASSERT_TRUE(list.GetLastInView(&node));
  EXPECT_EQ(list.GetObject(node), c);
  // With only c left in the view, stepping back from the last node finds nothing.
  EXPECT_FALSE(list.GetPrevInView(&node));
  ASSERT_TRUE(list.Add(a));
  EXPECT_EQ(forward(), (std::vector<ObjectPane*>{a, c}));
}

// On a 1 x 1 list, the pool holds one node for the single cell plus kExtraNodes. The figures have
// id 0, so adding many of them never trips the duplicate-id refusal. Removing any one of them
// frees a node for the refused extra figure.
TEST_F(ObjectListFixture, AnExhaustedPoolRefusesUntilANodeReturns) {
  ObjectList list(1, 1);
  const int32_t capacity = 1 + ObjectList::kExtraNodes;
  ASSERT_EQ(list.GetFreeCount(), capacity);
  std::vector<TestFigure*> figures;
  for (int32_t i = 0; i < capacity; ++i) {
    figures.push_back(Figure(0, 0, 0, kObjectStatic));
    ASSERT_TRUE(list.Add(figures.back())) << i;
  }
  TestFigure* extra = Figure(0, 0, 0);
  EXPECT_FALSE(list.Add(extra));
  EXPECT_TRUE(list.Remove(figures[100]));
  EXPECT_TRUE(list.Add(extra));
}

// A zero width makes the list empty. Add, the cell walk and the view walk all report nothing, even
// after a window is set.
TEST(ObjectListSize, ASizeThatIsNotPositiveRefusesEverything) {
  ObjectList list(0, 5);
  TestFigure f(1, 0, 0);
  EXPECT_FALSE(list.Add(&f));
  int32_t node;
  EXPECT_FALSE(list.GetFirstInCell(0, 0, &node));
  list.SetViewWindow(Rect{0, 0, 5, 5}, Point{0, 0});
  EXPECT_FALSE(list.GetFirstInView(&node));
}

}  // namespace
