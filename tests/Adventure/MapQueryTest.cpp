// Map queries: which cells each pattern visits, and in which order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Adventure/ZA_MapObjectIterator.h"
#include "support/TestObject.h"

namespace {

using MapQueryCells = std::vector<std::pair<int, int>>;

// One object on every cell of 0..11 x 0..11, plus one on each of the far
// cells (65535, 0) and (0, 65535), where negative coordinates would land if
// they were cut to 16 bits.
struct Grid {
  // 144 grid objects plus the two far ones. Each id packs the cell as y << 16 | x, so (3, 2) has
  // id 0x00020003.
  Grid() {
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) Add(x, y);
    Add(65535, 0);
    Add(0, 65535);
  }
  void Add(int x, int y) {
    auto o = std::make_unique<TestObject>(static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x));
    o->SetCell(static_cast<uint16_t>(x), static_cast<uint16_t>(y));
    // The object's cell is set before the insert, so the list and the object agree on it.
    list.Insert(o.get(), o->GetX(), o->GetY());
    objects.push_back(std::move(o));
  }
  ZA_MapObjectList list;
  std::vector<std::unique_ptr<TestObject>> objects;
};

// Records the cell of each object returned, so the cases compare cells, not ids.
MapQueryCells Walk(ZA_MapObjectIterator& it) {
  MapQueryCells out;
  while (ZA_Object* o = it.Next()) out.emplace_back(o->GetX(), o->GetY());
  // After the end it keeps returning null.
  EXPECT_EQ(it.Next(), nullptr);
  EXPECT_EQ(it.Next(), nullptr);
  return out;
}

}  // namespace

TEST(ZA_MapObjectIterator, CellOrderOfEveryPattern) {
  Grid g;
  const ZA_MapObjectList* l = &g.list;
  struct Case {
    const char* what;
    std::function<std::unique_ptr<ZA_MapObjectIterator>()> make;
    MapQueryCells expected;
  };
  // Per the naive walk below, Rect's left and top give the first cell, and right and bottom are
  // exclusive. The first cell is visited even when the rect is empty or inverted. Negative cells
  // are skipped, so the far objects at 65535 never appear. Rings list cells by distance from the
  // centre, with the cells ahead of the facing first, as the expected lists show.
  const Case cases[] = {
      {"point", [&] { return std::make_unique<ZA_PointMapObjectIterator>(l, 4, 7); }, {{4, 7}}},
      {"point off the map", [&] { return std::make_unique<ZA_PointMapObjectIterator>(l, 40, 7); }, {}},
      {"point with a negative x", [&] { return std::make_unique<ZA_PointMapObjectIterator>(l, -1, 0); }, {}},
      {"rect {0,0,2,3}", [&] { return std::make_unique<ZA_RectMapObjectIterator>(l, Rect{0, 0, 2, 3}); },
       {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}},
      {"empty rect visits its first cell",
       [&] { return std::make_unique<ZA_RectMapObjectIterator>(l, Rect{2, 3, 2, 3}); }, {{3, 2}}},
      {"inverted rect visits its first cell",
       [&] { return std::make_unique<ZA_RectMapObjectIterator>(l, Rect{3, 2, 1, 0}); }, {{2, 3}}},
      {"rect with right <= left keeps column left",
       [&] { return std::make_unique<ZA_RectMapObjectIterator>(l, Rect{0, 4, 2, 4}); }, {{4, 0}, {4, 1}}},
      {"rect over the edge",
       [&] { return std::make_unique<ZA_RectMapObjectIterator>(l, Rect{10, 10, 14, 14}); },
       {{10, 10}, {11, 10}, {10, 11}, {11, 11}}},
      {"rect with negative corners",
       [&] { return std::make_unique<ZA_RectMapObjectIterator>(l, Rect{-2, -2, 1, 2}); }, {{0, 0}, {1, 0}}},
      {"diamond r=1", [&] { return std::make_unique<ZA_DistMapObjectIterator>(l, 5, 5, 1); },
       {{5, 4}, {4, 5}, {5, 5}, {6, 5}, {5, 6}}},
      {"diamond r=0", [&] { return std::make_unique<ZA_DistMapObjectIterator>(l, 5, 5, 0); }, {{5, 5}}},
      {"diamond at the corner", [&] { return std::make_unique<ZA_DistMapObjectIterator>(l, 0, 0, 1); },
       {{0, 0}, {1, 0}, {0, 1}}},
      {"ring r=1 facing right", [&] { return std::make_unique<ZA_DistMapObjectIterator2>(l, 5, 5, 1, 0, 1); },
       {{5, 5}, {6, 5}, {5, 6}, {5, 4}, {4, 5}}},
      {"ring r=1 facing up", [&] { return std::make_unique<ZA_DistMapObjectIterator2>(l, 5, 5, 1, -1, 0); },
       {{5, 5}, {5, 4}, {6, 5}, {4, 5}, {5, 6}}},
      {"ring r=2 facing down at the corner",
       [&] { return std::make_unique<ZA_DistMapObjectIterator2>(l, 0, 0, 2, 1, 0); },
       {{0, 0}, {0, 1}, {1, 0}, {0, 2}, {1, 1}, {2, 0}}},
      {"line count 0", [&] { return std::make_unique<ZA_LineMapObjectIterator>(l, 2, 2, 0, 0, 1); }, {{2, 2}}},
      {"line count 1", [&] { return std::make_unique<ZA_LineMapObjectIterator>(l, 2, 2, 1, 0, 1); }, {{2, 2}}},
      {"line count 3 down", [&] { return std::make_unique<ZA_LineMapObjectIterator>(l, 2, 2, 3, 1, 0); },
       {{2, 2}, {2, 3}, {2, 4}}},
      {"line up across the edge", [&] { return std::make_unique<ZA_LineMapObjectIterator>(l, 2, 1, 4, -1, 0); },
       {{2, 1}, {2, 0}}},
  };
  for (const Case& c : cases) {
    auto it = c.make();
    EXPECT_EQ(Walk(*it), c.expected) << c.what;
  }
}

TEST(ZA_MapObjectIterator, SeveralObjectsOnACellComeInArrivalOrder) {
  ZA_MapObjectList list;
  TestObject a(1), b(2), c(3);
  for (TestObject* o : {&a, &b}) {
    o->SetCell(1, 1);
    list.Insert(o, 1, 1);
  }
  c.SetCell(2, 1);
  list.Insert(&c, 2, 1);
  // a and b share (1, 1) and come in insertion order, then c from the next cell.
  ZA_RectMapObjectIterator it(&list, Rect{0, 0, 3, 3});
  EXPECT_EQ(it.Next(), &a);
  EXPECT_EQ(it.Next(), &b);
  EXPECT_EQ(it.Next(), &c);
  EXPECT_EQ(it.Next(), nullptr);
}

TEST(ZA_MapObjectIterator, RectWalkMayEraseWhatItReturned) {
  Grid g;
  size_t erased = 0;
  // Covers cells 0..254 on each axis, so it holds all 144 grid objects but neither far object.
  ZA_RectMapObjectIterator it(&g.list, Rect{0, 0, 255, 255});
  while (ZA_Object* o = it.Next()) {
    g.list.Erase(o);
    ++erased;
  }
  EXPECT_EQ(erased, 144u);
}

TEST(ZA_MapObjectIterator, RectJumpsAgreeWithACellByCellWalk) {
  // The rectangle walk jumps between occupied cells; a plain walk of every
  // cell in the same order must yield the same objects.
  std::mt19937 rng(7);
  ZA_MapObjectList list;
  std::vector<std::unique_ptr<TestObject>> objects;
  for (uint32_t i = 0; i < 60; ++i) {
    auto o = std::make_unique<TestObject>(i + 1);
    o->SetCell(static_cast<uint16_t>(rng() % 16), static_cast<uint16_t>(rng() % 16));
    list.Insert(o.get(), o->GetX(), o->GetY());
    objects.push_back(std::move(o));
  }
  auto naive = [&](const Rect& r) {
    std::vector<ZA_Object*> out;
    auto cell = [&](int32_t x, int32_t y) {
      // Out-of-range cells are skipped rather than cut to 16 bits.
      if (x < 0 || y < 0 || x > 65535 || y > 65535) return;
      ZA_MapObjectList::CellCursor c;
      list.FindCell(c, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
      while (ZA_Object* o = list.NextInCell(c)) out.push_back(o);
    };
    int32_t x = r.left, y = r.top;
    cell(x, y);
    for (;;) {
      // The first cell is visited before any bound check. While x + 1 < right the walk moves
      // right; otherwise it starts the next row at left. So right <= left + 1 gives the single
      // column left, and the walk ends once y reaches bottom.
      if (x + 1 < r.right) {
        ++x;
      } else {
        ++y;
        x = r.left;
      }
      if (y >= r.bottom) break;
      cell(x, y);
    }
    return out;
  };
  for (int i = 0; i < 400; ++i) {
    // Coordinates from -3 to 18 give negative, inverted and empty rects, and rects past the
    // occupied patch.
    auto coord = [&] { return static_cast<int32_t>(rng() % 22) - 3; };
    const Rect r{coord(), coord(), coord(), coord()};
    ZA_RectMapObjectIterator it(&list, r);
    std::vector<ZA_Object*> got;
    while (ZA_Object* o = it.Next()) got.push_back(o);
    EXPECT_EQ(got, naive(r)) << r.top << "," << r.left << "," << r.bottom << "," << r.right;
  }
}

TEST(ZA_MapObjectIterator, DiamondJumpsAgreeWithACellByCellWalk) {
  // The diamond walk jumps between occupied cells as the rectangle's does;
  // every cell of the diamond looked at in its order must yield the same
  // objects, at the map's edges too (the far cells hold objects as well).
  std::mt19937 rng(11);
  ZA_MapObjectList list;
  std::vector<std::unique_ptr<TestObject>> objects;
  auto add = [&](uint16_t x, uint16_t y) {
    auto o = std::make_unique<TestObject>(static_cast<uint32_t>(objects.size() + 1));
    o->SetCell(x, y);
    list.Insert(o.get(), x, y);
    objects.push_back(std::move(o));
  };
  for (int i = 0; i < 60; ++i) add(static_cast<uint16_t>(rng() % 16), static_cast<uint16_t>(rng() % 16));
  // The far objects sit where walks centred near 65534 and 65533 can reach them.
  add(65535, 3);
  add(0, 65535);
  add(65535, 65535);
  auto naive = [&](int64_t cx, int64_t cy, int64_t d) {
    std::vector<ZA_Object*> out;
    for (int64_t y = cy - d; y <= cy + d; ++y)
      for (int64_t x = cx - d; x <= cx + d; ++x) {
        // Manhattan distance from the centre; with d = -1 no cell passes, so both walks must yield
        // nothing.
        if ((x > cx ? x - cx : cx - x) + (y > cy ? y - cy : cy - y) > d) continue;
        if (x < 0 || y < 0 || x > 65535 || y > 65535) continue;
        ZA_MapObjectList::CellCursor c;
        list.FindCell(c, static_cast<uint16_t>(x), static_cast<uint16_t>(y));
        while (ZA_Object* o = list.NextInCell(c)) out.push_back(o);
      }
    return out;
  };
  for (int i = 0; i < 400; ++i) {
    auto coord = [&] { return static_cast<int32_t>(rng() % 24) - 4; };
    // Every tenth pass centres x at 65534 and every seventh centres y at 65533, so the diamond
    // crosses the top edge of the grid.
    const int32_t cx = i % 10 == 0 ? 65534 : coord(), cy = i % 7 == 0 ? 65533 : coord();
    const int32_t d = static_cast<int32_t>(rng() % 12) - 1;
    ZA_DistMapObjectIterator it(&list, cx, cy, d);
    std::vector<ZA_Object*> got;
    while (ZA_Object* o = it.Next()) got.push_back(o);
    EXPECT_EQ(got, naive(cx, cy, d)) << cx << "," << cy << " d=" << d;
  }
}
