/*
 * Tests RectList, which keeps added rectangles as a list read back through BeginIteration,
 * NextRect and EndIteration. The listed cases pin the exact pieces and their order. The random
 * test instead lays each result out row by row and compares it, after every Add, with RowModel, a
 * reference that merges spans within each row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "core/RectList.h"

namespace {
// NextRect yields nothing unless BeginIteration came first, as IterationAndClear checks, so every
// read goes through this bracket.
std::vector<Rect> Rects(RectList& l) {
  std::vector<Rect> out;
  Rect r;
  l.BeginIteration();
  while (l.NextRect(&r)) out.push_back(r);
  l.EndIteration();
  return out;
}

using Spans = std::vector<std::pair<int32_t, int32_t>>;  // [left, right) per row, sorted

// The reference: every row keeps its spans; a new span merges with every
// span of its row that it meets (touching counts) into one.
struct RowModel {
  std::map<int32_t, Spans> rows;
  void Add(const Rect& r) {
    if (r.IsEmpty()) return;
    for (int32_t y = r.top; y < r.bottom; ++y) {
      Spans& s = rows[y];
      int32_t l = r.left, rt = r.right;
      Spans kept;
      for (auto [a, b] : s) {
        // Spans are half-open, but the strict comparisons let touching spans meet: adding [5, 8)
        // to a row holding [0, 5) leaves the single span [0, 8).
        if (b < r.left || r.right < a) {
          kept.push_back({a, b});
        } else {
          l = std::min(l, a);
          rt = std::max(rt, b);
        }
      }
      // The merged span replaces every span it met, and the spans kept neither overlap nor touch
      // it, so each row stays sorted and minimal.
      kept.push_back({l, rt});
      std::sort(kept.begin(), kept.end());
      s = kept;
    }
  }
};

// Lists spans without merging. Two list rectangles that overlap, or that touch side by side on a
// row, give spans the reference never has, so the comparison fails.
std::map<int32_t, Spans> RowsOf(const std::vector<Rect>& rects) {
  std::map<int32_t, Spans> rows;
  for (const Rect& r : rects)
    for (int32_t y = r.top; y < r.bottom; ++y) rows[y].push_back({r.left, r.right});
  for (auto& [y, s] : rows) std::sort(s.begin(), s.end());
  return rows;
}

std::vector<Rect> AddAll(std::initializer_list<Rect> rects) {
  RectList l(2);
  for (const Rect& r : rects) l.Add(r);
  return Rects(l);
}
}  // namespace

TEST(RectList, ListedCases) {
  using V = std::vector<Rect>;
  // Each rectangle has a zero extent, so nothing is stored.
  EXPECT_EQ(AddAll({{0, 0, 0, 10}, {0, 0, 10, 0}}), V{});
  EXPECT_EQ(AddAll({{0, 0, 10, 10}, {0, 0, 10, 10}}), (V{{0, 0, 10, 10}}));
  EXPECT_EQ(AddAll({{0, 0, 10, 10}, {2, 2, 5, 5}}), (V{{0, 0, 10, 10}}));
  EXPECT_EQ(AddAll({{2, 2, 5, 5}, {0, 0, 10, 10}}), (V{{0, 0, 10, 10}}));
  EXPECT_EQ(AddAll({{0, 0, 10, 10}, {5, 5, 15, 15}}), (V{{0, 0, 5, 10}, {5, 0, 10, 15}, {10, 5, 15, 15}}));
  EXPECT_EQ(AddAll({{0, 0, 10, 10}, {0, 10, 10, 20}}), (V{{0, 0, 10, 20}}));
  // A gap of two keeps them apart, and with equal first coordinates the later rectangle is read
  // first.
  EXPECT_EQ(AddAll({{0, 0, 10, 10}, {0, 12, 10, 20}}), (V{{0, 12, 10, 20}, {0, 0, 10, 10}}));
  EXPECT_EQ(AddAll({{0, 0, 10, 10}, {10, 0, 20, 10}}), (V{{0, 0, 20, 10}}));
  // The same pair added in the other order stays as two rectangles, so whether touching rectangles
  // are joined depends on order; the row comparison in the random test accepts either form.
  EXPECT_EQ(AddAll({{10, 0, 20, 10}, {0, 0, 10, 10}}), (V{{0, 0, 10, 10}, {10, 0, 20, 10}}));
  EXPECT_EQ(AddAll({{0, 0, 20, 10}, {10, 20, 30, 30}, {10, 5, 15, 25}}),
            (V{{0, 0, 10, 10}, {10, 0, 15, 30}, {15, 0, 20, 10}, {15, 20, 30, 30}}));
}

TEST(RectList, IterationAndClear) {
  RectList l(1);
  Rect r;
  EXPECT_EQ(l.NextRect(&r), 0);  // no iteration running
  l.Add({0, 0, 1, 1});
  EXPECT_EQ(l.NextRect(&r), 0);
  for (int32_t i = 0; i < 5; ++i) l.Add({i * 10, 0, i * 10 + 5, 5});  // grows past one record
  EXPECT_GE(l.Capacity(), 5);
  // Five, not six: the first rectangle of the loop contains the earlier {0, 0, 1, 1}, and gaps of
  // five keep the rest apart.
  EXPECT_EQ(Rects(l).size(), 5u);
  l.Clear();
  EXPECT_TRUE(Rects(l).empty());
  l.Add({1, 2, 3, 4});
  EXPECT_EQ(Rects(l), (std::vector<Rect>{{1, 2, 3, 4}}));
}

TEST(RectList, MatchesRowReferenceOnRandomRectangles) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 200; ++round) {
    // The constructor argument cycles through 1..4 and the add count through 1..25; round 30, for
    // example, uses argument 3 and six adds.
    RectList list(1 + round % 4);
    RowModel model;
    std::uniform_int_distribution<int32_t> coord(0, 40), size(0, 15);
    int n = 1 + round % 25;
    for (int k = 0; k < n; ++k) {
      int32_t t = coord(rng), l = coord(rng);
      Rect r{t, l, t + size(rng), l + size(rng)};
      list.Add(r);
      model.Add(r);
      std::vector<Rect> got = Rects(list);
      SCOPED_TRACE("round " + std::to_string(round) + " add " + std::to_string(k));
      // Sorted by top, nothing empty.
      for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_FALSE(got[i].IsEmpty());
        if (i) {
          ASSERT_LE(got[i - 1].top, got[i].top);
        }
      }
      // Row spans equal the reference exactly: same coverage, and since the
      // reference's spans never overlap, no two rectangles overlap.
      std::map<int32_t, Spans> want;
      for (auto& [y, s] : model.rows)
        if (!s.empty()) want[y] = s;
      ASSERT_EQ(RowsOf(got), want);
    }
  }
}
