/*
 * Tests HalfEncodedAlpha, a map of alpha levels kept per row as 16-bit runs with the length in the
 * high byte and a 6-bit level in the low bits, and HEASession, which loads such rows from a
 * light-map file inside an archive. Painting calls are checked against two references: Flat, a
 * plain grid of levels compared pixel by pixel through LevelAt, and StraightAlphaRows, which
 * rebuilds rows by cutting and splicing run lists and must agree run for run. ExpectWellFormed
 * guards the row invariants after each step. The randomised tests use fixed mt19937 seeds, so a
 * failure repeats with the same sequence of operations.
 */
#include "display/HalfEncodedAlpha.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "core/FastFile.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/LightMapWriter.h"

using qvfmt::AlphaRun;

namespace {

// GetRunCount bounds the copy, so only the row's live runs are compared, not whatever storage lies
// after them.
std::vector<uint16_t> Runs(const HalfEncodedAlpha& m, int y) {
  const uint16_t* r = m.GetRow(y);
  return std::vector<uint16_t>(r, r + m.GetRunCount(y));
}

// Every row covers exactly the width with runs of 1 to 255 pixels.
void ExpectWellFormed(const HalfEncodedAlpha& m) {
  for (int y = 0; y < m.GetHeight(); ++y) {
    int sum = 0;
    // Each run covers at least one pixel, so a row can never hold more runs than the map is wide.
    ASSERT_LE(m.GetRunCount(y), m.GetWidth());
    for (uint16_t r : Runs(m, y)) {
      // r >> 8 is the run's length; a zero-length run would be an entry covering nothing.
      ASSERT_GE(r >> 8, 1u);
      // Bits 6 and 7 lie between the 6-bit level and the length byte and must stay clear.
      ASSERT_EQ(r & 0xC0, 0);
      sum += r >> 8;
    }
    ASSERT_EQ(sum, m.GetWidth()) << "row " << y;
  }
}

using Flat = std::vector<std::vector<int>>;

// Stops at the first differing pixel and reports its x,y, so one mismatch does not flood the
// output.
void ExpectMatches(const HalfEncodedAlpha& m, const Flat& flat) {
  for (int y = 0; y < m.GetHeight(); ++y)
    for (int x = 0; x < m.GetWidth(); ++x) ASSERT_EQ(m.LevelAt(x, y), flat[y][x]) << x << "," << y;
}

// The model's block operation with the clipping of the map operations.
void FlatCombine(Flat& dst, const Flat& src, int x, int y, int w, int h, int sx, int sy, bool keepMax) {
  // Clipping is done per pixel on both sides: with sx = -2 and w = 5, columns i = 0 and 1 fall
  // before the source and are skipped, so only source columns 0..2 land at x+2..x+4.
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const int fy = sy + j, fx = sx + i, ty = y + j, tx = x + i;
      if (fy < 0 || fx < 0 || fy >= static_cast<int>(src.size()) || fx >= static_cast<int>(src[0].size())) continue;
      if (ty < 0 || tx < 0 || ty >= static_cast<int>(dst.size()) || tx >= static_cast<int>(dst[0].size())) continue;
      dst[ty][tx] = keepMax ? std::max(dst[ty][tx], src[fy][fx]) : src[fy][fx];
    }
}

// The run rows as painted by the straightforward way: every painted span is
// cut out of the source row, combined pixel run by pixel run, and the row
// built anew around it. The map's rows must match these run for run.
struct StraightAlphaRows {
  // Row width in pixels; fills are clipped to it and a span this long starting at 0 replaces a row
  // outright.
  int width = 0;
  // One run list per row; a new row is level-0 runs of 255 plus the remainder, so width 600 starts
  // as 255, 255, 90.
  std::vector<std::vector<uint16_t>> rows;

  StraightAlphaRows(int w, int h) : width(w), rows(static_cast<size_t>(h)) {
    for (auto& row : rows)
      for (int rest = w; rest > 0; rest -= 255) row.push_back(AlphaRun(static_cast<uint32_t>(std::min(rest, 255)), 0));
  }
  int Height() const { return static_cast<int>(rows.size()); }

  // Grows the last run only when its level matches and the sum stays within 255; otherwise a new
  // run starts, so a merge never splits a run. A zero length adds nothing.
  static void AppendMerged(std::vector<uint16_t>& out, uint32_t length, uint32_t level) {
    if (length == 0) return;
    if (!out.empty() && alpharun::Level(out.back()) == level && alpharun::Length(out.back()) + length <= 255u) {
      out.back() = AlphaRun(alpharun::Length(out.back()) + length, level);
      return;
    }
    out.push_back(AlphaRun(length, level));
  }

  // Intersects each run's interval [start, start+length) with [x, x+n) and keeps the overlap at
  // the run's level, without merging; a row of 10@0, 20@5, 70@0 read at x = 15, n = 20 gives 15@5,
  // 5@0.
  std::vector<uint16_t> Extract(int y, int x, int n) const {
    std::vector<uint16_t> out;
    int start = 0;
    for (uint16_t run : rows[static_cast<size_t>(y)]) {
      const int length = static_cast<int>(alpharun::Length(run)), a = std::max(start, x),
                b = std::min(start + length, x + n);
      if (a < b) out.push_back(AlphaRun(static_cast<uint32_t>(b - a), alpharun::Level(run)));
      start += length;
    }
    return out;
  }

  // Replaces pixels [x, x+n) of row y with span, n being the span's total length. The result is
  // the runs wholly before x, the head of the run that straddles x, the span with only its first
  // run merged into what precedes it, the tail of the first run reaching past x+n merged onto the
  // span's end, then the rest of the row as it was.
  void Splice(int y, int x, const std::vector<uint16_t>& span) {
    int n = 0;
    for (uint16_t run : span) n += static_cast<int>(alpharun::Length(run));
    if (n <= 0) return;
    std::vector<uint16_t>& row = rows[static_cast<size_t>(y)];
    if (x == 0 && n >= width) {
      row = span;
      return;
    }
    std::vector<uint16_t> out;
    int start = 0;
    size_t i = 0;
    // After this loop, start is where run i begins, and run i is the first run reaching past x.
    for (; i < row.size() && start + static_cast<int>(alpharun::Length(row[i])) <= x; ++i) {
      out.push_back(row[i]);
      start += static_cast<int>(alpharun::Length(row[i]));
    }
    // The part of the straddling run before x keeps that run's level.
    if (i < row.size() && start < x) out.push_back(AlphaRun(static_cast<uint32_t>(x - start), alpharun::Level(row[i])));
    for (size_t k = 0; k < span.size(); ++k) {
      if (k == 0)
        AppendMerged(out, alpharun::Length(span[k]), alpharun::Level(span[k]));
      else
        out.push_back(span[k]);
    }
    bool first = true;
    for (; i < row.size(); ++i) {
      const int length = static_cast<int>(alpharun::Length(row[i])), runEnd = start + length;
      start = runEnd;
      // Runs ending inside the replaced span are dropped whole; start still advances so later run
      // ends stay right.
      if (runEnd <= x + n) continue;
      if (first) {
        // The tail length is min(length, runEnd - x - n): a run over [20, 40) with the span over
        // [10, 25) keeps 15 pixels, while a run lying wholly past the span keeps its full length.
        AppendMerged(out, static_cast<uint32_t>(std::min(length, runEnd - x - n)), alpharun::Level(row[i]));
        first = false;
      } else {
        out.push_back(row[i]);
      }
    }
    row = out;
  }

  // Builds a single span of 255-pixel runs plus a remainder at level & 63, so level 70 is stored
  // as 6, and splices it into every row the clipped rectangle covers.
  void FillRect(int x, int y, int w, int h, int level) {
    const int left = std::max(x, 0), right = std::min(x + w, width);
    if (left >= right) return;
    std::vector<uint16_t> span;
    for (int rest = right - left; rest > 0; rest -= 255)
      span.push_back(AlphaRun(static_cast<uint32_t>(std::min(rest, 255)), static_cast<uint32_t>(level & 63)));
    for (int row = std::max(y, 0); row < std::min(y + h, Height()); ++row) Splice(row, left, span);
  }

  // The source rectangle is clipped to the source, shifted by the same amount into place, clipped
  // to this map, and the source origin then advanced by whatever the second clip cut off.
  void Combine(int x, int y, int w, int h, const StraightAlphaRows& source, int sx, int sy, bool keepMax) {
    // Clipped to the source, then placed and clipped to this map.
    const int fromLeft = std::max(sx, 0), fromTop = std::max(sy, 0);
    const int fromRight = std::min(sx + w, source.width), fromBottom = std::min(sy + h, source.Height());
    if (fromLeft >= fromRight || fromTop >= fromBottom) return;
    // With sx = -3 and x = 10, fromLeft becomes 0 and the first copied column lands at 13.
    const int placedLeft = x + fromLeft - sx, placedTop = y + fromTop - sy;
    const int toLeft = std::max(placedLeft, 0), toTop = std::max(placedTop, 0);
    const int toRight = std::min(placedLeft + fromRight - fromLeft, width);
    const int toBottom = std::min(placedTop + fromBottom - fromTop, Height());
    if (toLeft >= toRight || toTop >= toBottom) return;
    // If placement starts at -4, toLeft is 0 and reading starts four columns further into the
    // source.
    const int sxx = fromLeft + toLeft - placedLeft, syy = fromTop + toTop - placedTop, n = toRight - toLeft;
    for (int row = 0; row < toBottom - toTop; ++row) {
      const std::vector<uint16_t> theirs = source.Extract(syy + row, sxx, n);
      // A plain combine splices the source's runs as they are cut, so their boundaries carry over
      // into this row.
      if (!keepMax) {
        Splice(toTop + row, toLeft, theirs);
        continue;
      }
      // Both run lists cover exactly n > 0 pixels, so mine[0] and theirs[0] exist and the two
      // walks run out together.
      const std::vector<uint16_t> mine = Extract(toTop + row, toLeft, n);
      std::vector<uint16_t> combined;
      size_t a = 0, b = 0;
      uint32_t leftA = alpharun::Length(mine[0]), leftB = alpharun::Length(theirs[0]);
      while (a < mine.size() && b < theirs.size()) {
        // Each step advances to the nearer run end and takes the larger level; the inner loop
        // folds equal-level steps into the last run up to 255 before opening another.
        const uint32_t step = std::min(leftA, leftB),
                       level = std::max(alpharun::Level(mine[a]), alpharun::Level(theirs[b]));
        for (uint32_t rest = step; rest > 0;) {
          if (!combined.empty() && alpharun::Level(combined.back()) == level &&
              alpharun::Length(combined.back()) < 255) {
            const uint32_t add = std::min(rest, 255 - alpharun::Length(combined.back()));
            combined.back() = AlphaRun(alpharun::Length(combined.back()) + add, level);
            rest -= add;
          } else {
            combined.push_back(AlphaRun(std::min(rest, 255u), level));
            rest -= std::min(rest, 255u);
          }
        }
        leftA -= step;
        leftB -= step;
        // The next run's length is loaded only while one remains; otherwise the while condition
        // ends the walk.
        if (leftA == 0 && ++a < mine.size()) leftA = alpharun::Length(mine[a]);
        if (leftB == 0 && ++b < theirs.size()) leftB = alpharun::Length(theirs[b]);
      }
      Splice(toTop + row, toLeft, combined);
    }
  }
};

}  // namespace

// Hand-traced cases: the first map's dirty rectangle, given as top, left, bottom, right, covers
// the whole 2 by 600 map right after Create.
TEST(HalfEncodedAlpha, WorkedRuns) {
  HalfEncodedAlpha m;
  ASSERT_EQ(m.Create(600, 2, 0, 0, 0), 1);
  EXPECT_EQ(Runs(m, 0), (std::vector<uint16_t>{AlphaRun(255, 0), AlphaRun(255, 0), AlphaRun(90, 0)}));
  Rect dirty;
  m.GetDirtyRect(&dirty);
  EXPECT_EQ(dirty, (Rect{0, 0, 2, 600}));

  HalfEncodedAlpha r;
  ASSERT_EQ(r.Create(100, 1, 0, 0, 0), 1);
  // A fill in the middle of a blank row splits it into three runs.
  r.FillRect(10, 0, 10, 1, 5);
  EXPECT_EQ(Runs(r, 0), (std::vector<uint16_t>{AlphaRun(10, 0), AlphaRun(10, 5), AlphaRun(80, 0)}));
  r.FillRect(20, 0, 10, 1, 5);
  // A same-level fill right next to an existing run extends it to 20@5 instead of adding another
  // run.
  EXPECT_EQ(Runs(r, 0), (std::vector<uint16_t>{AlphaRun(10, 0), AlphaRun(20, 5), AlphaRun(70, 0)}));
  r.FillRect(0, 0, 3, 1, 70);
  // Level 70 is kept as 70 & 63, which is 6.
  EXPECT_EQ(r.LevelAt(2, 0), 6);
  EXPECT_EQ(r.FillRect(-50, -5, 10, 3, 9), 1);  // wholly outside
  EXPECT_EQ(r.LevelAt(0, 0), 6);

  // Keeping the larger level: a span at 3 and a pattern at 1 then 7.
  HalfEncodedAlpha span, pattern;
  span.Create(8, 1, 0, 0, 0);
  span.FillRect(0, 0, 8, 1, 3);
  pattern.Create(8, 1, 0, 0, 0);
  pattern.FillRect(0, 0, 4, 1, 1);
  pattern.FillRect(4, 0, 4, 1, 7);
  // Pixel by pixel the larger level wins: max(3, 1) gives 3 for the first four pixels and max(3,
  // 7) gives 7 for the rest.
  span.CombineRowsMax(0, 0, 8, 1, pattern, 0, 0);
  EXPECT_EQ(Runs(span, 0), (std::vector<uint16_t>{AlphaRun(4, 3), AlphaRun(4, 7)}));

  // A zero-width map is refused.
  EXPECT_EQ(HalfEncodedAlpha().Create(0, 5, 0, 0, 0), 0);
  // Clear reports 1 only when there was something to free; afterwards rows read as null.
  EXPECT_EQ(m.Clear(), 1);
  EXPECT_EQ(m.Clear(), 0);
  EXPECT_EQ(m.GetRow(0), nullptr);
}

TEST(HalfEncodedAlpha, PaddingRowsAliasTheEdgeRows) {
  HalfEncodedAlpha m;
  // The last two Create arguments add two row-list entries above the map and one below, each
  // pointing at the nearest edge row.
  ASSERT_EQ(m.Create(4, 3, 0, 2, 1), 1);
  uint16_t* const* rows = m.GetRows();
  EXPECT_EQ(rows[-2], m.GetRow(0));
  EXPECT_EQ(rows[-1], m.GetRow(0));
  EXPECT_EQ(rows[3], m.GetRow(2));
  m.ClearDirtyRect();
  // Dirty rectangles are clipped to the 3 by 4 map and joined, so the union is {0, 0, 3, 4} and
  // the fully outside one adds nothing.
  m.AddDirtyRect(Rect{-5, -5, 1, 1});
  m.AddDirtyRect(Rect{2, 3, 9, 9});
  m.AddDirtyRect(Rect{10, 10, 20, 20});  // outside: nothing
  Rect d;
  m.GetDirtyRect(&d);
  EXPECT_EQ(d, (Rect{0, 0, 3, 4}));

  // Rows of many runs and of few, made by every kind of painting: the row
  // list and its padding follow each row wherever its runs are kept.
  HalfEncodedAlpha wide, stripes;
  ASSERT_EQ(wide.Create(300, 3, 0, 2, 2), 1);
  ASSERT_EQ(stripes.Create(300, 1, 0, 0, 0), 1);
  for (int x = 0; x < 300; x += 2) stripes.FillRect(x, 0, 1, 1, 20);
  // Placed pairs a source map with the position of its top-left pixel in the painted map.
  const HalfEncodedAlpha::Placed striped[] = {{&stripes, 0, 0}, {&stripes, 0, 2}};
  // Checks every list entry, padding included, against the row it must alias; clamping y gives the
  // edge row for the padding entries.
  auto expectListed = [&wide](const char* after) {
    uint16_t* const* list = wide.GetRows();
    for (int y = -2; y < 5; ++y) EXPECT_EQ(list[y], wide.GetRow(std::clamp(y, 0, 2))) << after << " row " << y;
  };
  wide.PaintRows(0, 3, 10, striped, 2, true);
  // Stripes at 20 over a fill of 10 with the larger level kept alternate 20 and 10, giving one run
  // per pixel.
  EXPECT_EQ(wide.GetRunCount(0), 300);
  expectListed("painting many");
  wide.PaintRows(0, 3, 10, nullptr, 0, true);
  // With no sources a 300-pixel row of one level is 255 plus 45, two runs.
  EXPECT_EQ(wide.GetRunCount(2), 2);
  expectListed("painting few");
  wide.CombineRows(0, 0, 300, 3, stripes, 0, 0);
  expectListed("combining");
  wide.FillRect(0, 0, 300, 3, 4);
  expectListed("filling");
  // Copying the striped runs into a row that holds few runs checks that the row list follows the
  // row's runs to larger storage.
  wide.SetRowRuns(2, 0, 300, stripes.GetRow(0), stripes.GetRunCount(0));
  expectListed("setting runs");
  EXPECT_EQ(Runs(wide, 2), Runs(stripes, 0));
}

// Random painting against a flat per-pixel model.
TEST(HalfEncodedAlpha, SplicingMatchesAFlatModel) {
  std::mt19937 rng(7);
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int width : {1, 7, 255, 256, 600}) {
    const int height = 4;
    HalfEncodedAlpha m, pattern;
    m.Create(width, height, 0, 0, 0);
    pattern.Create(width / 2 + 3, 3, 0, 0, 0);
    Flat flat(height, std::vector<int>(width, 0));
    Flat pflat(3, std::vector<int>(width / 2 + 3, 0));
    for (int i = 0; i < 30; ++i) {  // a pattern with many runs
      // Fills start up to three pixels off each edge and can run far past the pattern's width.
      const int x = rnd(-3, width / 2 + 3), y = rnd(-1, 3), w = rnd(1, 300), h = rnd(1, 3), level = rnd(0, 63);
      pattern.FillRect(x, y, w, h, level);
      for (int yy = std::max(y, 0); yy < std::min(y + h, 3); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, width / 2 + 3); ++xx) pflat[yy][xx] = level;
    }
    ExpectMatches(pattern, pflat);
    for (int step = 0; step < 300; ++step) {
      const int op = rnd(0, 3);
      const int x = rnd(-20, width + 5), y = rnd(-2, height), w = rnd(1, width + 30), h = rnd(1, 3);
      if (op == 0) {
        // Levels up to 127 check that the map keeps only the low six bits, as the model does with
        // level & 63.
        const int level = rnd(0, 127);
        m.FillRect(x, y, w, h, level);
        for (int yy = std::max(y, 0); yy < std::min(y + h, height); ++yy)
          for (int xx = std::max(x, 0); xx < std::min(x + w, width); ++xx) flat[yy][xx] = level & 63;
      } else if (op == 3) {
        // SetRowRuns is exercised only at non-negative positions; it is expected to succeed
        // exactly when the row and start column lie inside the map.
        if (y < 0 || x < 0) continue;
        std::vector<uint16_t> runs;
        std::vector<int> levels;
        for (int k = rnd(1, 5); k > 0; --k) {
          // Run lengths may be 0 or capped at 255, so the given pixels can fall short of w; the
          // model then leaves the pixels past them as they were.
          const int len = rnd(0, 300), level = rnd(0, 63);
          runs.push_back(AlphaRun(static_cast<uint32_t>(std::min(len, 255)), static_cast<uint32_t>(level)));
          for (int p = 0; p < std::min(len, 255); ++p) levels.push_back(level);
        }
        const int ok = m.SetRowRuns(y, x, w, runs.data(), static_cast<int>(runs.size()));
        EXPECT_EQ(ok, y < height && x < width ? 1 : 0);
        if (ok)
          for (int p = 0; p < std::min({w, width - x, static_cast<int>(levels.size())}); ++p) flat[y][x + p] = levels[p];
      } else {
        const int sx = rnd(-10, width / 2 + 5), sy = rnd(-2, 3);
        if (op == 1)
          m.CombineRows(x, y, w, h, pattern, sx, sy);
        else
          m.CombineRowsMax(x, y, w, h, pattern, sx, sy);
        FlatCombine(flat, pflat, x, y, w, h, sx, sy, op == 2);
      }
      ExpectWellFormed(m);
      ExpectMatches(m, flat);
      // One fatal mismatch would make every later step fail as well, so the width loop stops
      // there.
      if (HasFatalFailure()) return;
    }
  }
}

// Painting lights into a dark layer, as the night does, and random spans:
// the rows come out run for run as the straightforward painting makes them,
// lights placed whole and cut at every edge alike.
TEST(HalfEncodedAlpha, PaintedRowsMatchTheStraightPainting) {
  std::mt19937 rng(132);
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int width : {1, 9, 255, 256, 700}) {
    const int height = 6, lightW = std::max(1, width / 3), lightH = 4;
    HalfEncodedAlpha m, light;
    StraightAlphaRows ref(width, height), refLight(lightW, lightH);
    m.Create(width, height, 0, 0, 0);
    light.Create(lightW, lightH, 0, 0, 0);
    for (int i = 0; i < 12; ++i) {  // a light of a few runs per row, some at the layer's level
      const int x = rnd(0, lightW - 1), y = rnd(0, lightH - 1), w = rnd(1, lightW), h = rnd(1, lightH);
      // Many fills use level 10, so runs of equal level meet and must merge exactly as the
      // reference merges them.
      const int level = rnd(0, 2) == 0 ? 10 : rnd(0, 63);
      light.FillRect(x, y, w, h, level);
      refLight.FillRect(x, y, w, h, level);
    }
    for (int step = 0; step < 400; ++step) {
      // Op 0 fills; ops 1 and 2 place a whole light, 3 and 4 a part of one; even ops keep the
      // larger level.
      const int op = rnd(0, 4);
      if (op == 0) {
        const int x = rnd(-5, width), y = rnd(-1, height), w = rnd(1, width + 10), h = rnd(1, height),
                  level = rnd(0, 2) ? 10 : rnd(0, 63);
        m.FillRect(x, y, w, h, level);
        ref.FillRect(x, y, w, h, level);
      } else {
        // Whole lights anywhere, including over every edge; or a part of one.
        const bool whole = op <= 2;
        const int x = rnd(-lightW, width), y = rnd(-lightH, height);
        const int sx = whole ? 0 : rnd(-3, lightW), sy = whole ? 0 : rnd(-2, lightH);
        const int w = whole ? lightW : rnd(1, lightW + 3), h = whole ? lightH : rnd(1, lightH + 2);
        const bool keepMax = op % 2 == 0;
        if (keepMax)
          m.CombineRowsMax(x, y, w, h, light, sx, sy);
        else
          m.CombineRows(x, y, w, h, light, sx, sy);
        ref.Combine(x, y, w, h, refLight, sx, sy, keepMax);
      }
      // Rows are compared as run lists, not pixels, so a split where the reference keeps one run
      // fails here.
      for (int y = 0; y < height; ++y)
        ASSERT_EQ(Runs(m, y), ref.rows[static_cast<size_t>(y)]) << width << " step " << step << " row " << y;
    }
  }
}

// Rows made anew over a map painted before, with sources of many runs
// (some darker than the fill) placed whole, overlapping, over every edge and
// far off, the map itself among them: the painted rows hold the levels of a
// fill and the sources combined in order, each stretch of one level as runs
// of 255 and the rest; the rows outside are left as they were.
TEST(HalfEncodedAlpha, PaintedRowsHoldTheFillAndTheSourcesInOrder) {
  std::mt19937 rng(1320);
  auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Random fills of levels up to maxLevel, mirrored into the flat grid; sources are painted up to
  // 40 so some stay darker than the fill.
  auto paint = [&](HalfEncodedAlpha& m, Flat& flat, int w, int h, int maxLevel) {
    for (int i = 0; i < 12; ++i) {
      const int x = rnd(-3, w), y = rnd(-1, h), fw = rnd(1, w + 3), fh = rnd(1, h), level = rnd(0, maxLevel);
      m.FillRect(x, y, fw, fh, level);
      for (int yy = std::max(y, 0); yy < std::min(y + fh, h); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + fw, w); ++xx) flat[yy][xx] = level;
    }
  };
  for (int width : {1, 9, 255, 256, 700}) {
    const int height = 12;
    HalfEncodedAlpha m;
    m.Create(width, height, 0, 0, 0);
    Flat flat(height, std::vector<int>(width, 0));
    paint(m, flat, width, height, 63);
    HalfEncodedAlpha sources[3];
    Flat sourceFlats[3];
    for (int k = 0; k < 3; ++k) {
      const int w = std::max(1, width / (k + 2)) + k, h = 3 + k;
      sources[k].Create(w, h, 0, 0, 0);
      sourceFlats[k] = Flat(h, std::vector<int>(w, 0));
      paint(sources[k], sourceFlats[k], w, h, 40);
    }
    for (int step = 0; step < 150; ++step) {
      // bottom is never above top, and both may fall outside the map.
      const int level = rnd(0, 2) ? 10 : rnd(0, 63), top = rnd(-2, height), bottom = rnd(top, height + 2);
      const bool keepMax = rnd(0, 1) == 1;
      std::vector<HalfEncodedAlpha::Placed> placed;
      for (int n = rnd(0, 4); n > 0; --n) {
        const int k = rnd(0, 3);
        if (k == 3) {
          // A source that is the map itself; the model below skips such entries, so they must
          // change nothing.
          placed.push_back({&m, rnd(-width, width), rnd(-height, height)});
          continue;
        }
        const bool far = rnd(0, 9) == 0;
        // A far placement has no overlap, and the model works in int64 so 100000 offsets stay
        // exact.
        placed.push_back({&sources[k], far ? 100000 : rnd(-sources[k].GetWidth(), width),
                          far ? -100000 : rnd(-sources[k].GetHeight(), height)});
      }
      const uint64_t stamp = m.GetStamp();
      // With from < to at least one row was repainted, so the stamp must differ from the one taken
      // before.
      EXPECT_EQ(m.PaintRows(top, bottom, level, placed.data(), placed.size(), keepMax), 1);
      const int from = std::max(top, 0), to = std::min(bottom, height);
      if (from < to) {
        EXPECT_NE(m.GetStamp(), stamp);
      }
      for (int y = from; y < to; ++y) std::fill(flat[y].begin(), flat[y].end(), level & 63);
      for (const HalfEncodedAlpha::Placed& p : placed) {
        if (p.source == &m) continue;
        // The pointer difference gives the index of the source's flat grid.
        const Flat& source = sourceFlats[p.source - sources];
        for (int y = from; y < to; ++y)
          for (int x = 0; x < width; ++x) {
            const int64_t fy = int64_t{y} - p.y, fx = int64_t{x} - p.x;
            if (fy < 0 || fx < 0 || fy >= p.source->GetHeight() || fx >= p.source->GetWidth()) continue;
            const int lit = source[static_cast<size_t>(fy)][static_cast<size_t>(fx)];
            flat[y][x] = keepMax ? std::max(flat[y][x], lit) : lit;
          }
      }
      ExpectWellFormed(m);
      ExpectMatches(m, flat);
      for (int y = from; y < to; ++y) {
        std::vector<uint16_t> canonical;
        // The expected row splits each stretch of one level into runs of at most 255, e.g. 300
        // equal pixels become 255 then 45.
        for (int x = 0; x < width;) {
          int end = x;
          while (end < width && flat[y][end] == flat[y][x] && end - x < 255) ++end;
          canonical.push_back(AlphaRun(static_cast<uint32_t>(end - x), static_cast<uint32_t>(flat[y][x])));
          x = end;
        }
        ASSERT_EQ(Runs(m, y), canonical) << width << " step " << step << " row " << y;
      }
      if (HasFatalFailure()) return;
    }
  }
}

// Maps painted with sources that then all move alike (across the map, over
// its edges, further than its sides, in and out of it), moved row range by
// row range as a painter that knows where the sources were: every row holds
// run for run what painting the whole map with the moved sources gives.
TEST(HalfEncodedAlpha, MovedRowsMatchAFreshPainting) {
  struct Move {
    int dx, dy;
  };
  const Move moves[] = {{28, 14}, {-28, -14}, {-28, 14}, {28, -14}, {0, 9},    {0, -9},    {7, 0},
                        {-7, 0},  {1, 1},     {-255, 3}, {256, -2}, {300, 0},  {-300, 0},  {0, 40},
                        {0, -40}, {500, 500}, {-90, 25}, {90, -25}, {299, 39}, {-299, -39}};
  constexpr int kWidth = 300, kHeight = 40;
  // A disc-like light of few runs per row, a striped one of more runs than
  // a row keeps together, and a narrow one.
  HalfEncodedAlpha disc, stripes, narrow;
  disc.Create(60, 20, 0, 0, 0);
  for (int y = 0; y < 20; ++y)
    disc.FillRect(30 - (10 - std::abs(y - 10)) * 2, y, (10 - std::abs(y - 10)) * 4 + 1, 1, 30);
  stripes.Create(200, 6, 0, 0, 0);
  // One lit pixel per two columns, at levels cycling from 5 up to 43 every 40 columns.
  for (int x = 0; x < 200; x += 2) stripes.FillRect(x, 0, 1, 6, 5 + x % 40);
  narrow.Create(3, 50, 0, 0, 0);
  narrow.FillRect(1, 0, 1, 50, 63);
  const std::vector<HalfEncodedAlpha::Placed> lights = {{&disc, 10, 5},      {&disc, 40, 12},  {&stripes, 90, 30},
                                                        {&narrow, 298, -20}, {&disc, -30, -8}, {&disc, 250, 33}};
  for (bool keepMax : {true, false}) {
    for (const Move& m : moves) {
      SCOPED_TRACE(testing::Message() << "move " << m.dx << "," << m.dy << (keepMax ? " brighter" : " later"));
      HalfEncodedAlpha moved, fresh;
      moved.Create(kWidth, kHeight, 0, 0, 0);
      fresh.Create(kWidth, kHeight, 0, 0, 0);
      ASSERT_EQ(moved.PaintRows(0, kHeight, 10, lights.data(), lights.size(), keepMax), 1);
      std::vector<HalfEncodedAlpha::Placed> now = lights;
      for (HalfEncodedAlpha::Placed& p : now) {
        p.x += m.dx;
        p.y += m.dy;
      }
      // The rows the lights cover before and after, joined into ranges.
      std::vector<std::pair<int, int>> ranges;
      for (const std::vector<HalfEncodedAlpha::Placed>& set : {std::cref(lights), std::cref(now)})
        for (const HalfEncodedAlpha::Placed& p : set) {
          const int top = std::max(p.y, 0), bottom = std::min(p.y + p.source->GetHeight(), kHeight);
          if (top < bottom) ranges.emplace_back(top, bottom);
        }
      std::sort(ranges.begin(), ranges.end());
      std::vector<std::pair<int, int>> joined;
      for (const auto& r : ranges)
        if (!joined.empty() && r.first <= joined.back().second)
          joined.back().second = std::max(joined.back().second, r.second);
        else
          joined.push_back(r);
      // Moving down, the ranges are handed over from the bottom up; otherwise from the top down.
      if (m.dy > 0) std::reverse(joined.begin(), joined.end());
      const uint64_t stamp = moved.GetStamp();
      for (const auto& [top, bottom] : joined)
        ASSERT_EQ(moved.MoveRows(top, bottom, m.dx, m.dy, 10, now.data(), now.size(), keepMax), 1);
      EXPECT_NE(moved.GetStamp(), stamp);
      // The fresh map is painted once with the moved lights; the moved map must equal it row for
      // row.
      ASSERT_EQ(fresh.PaintRows(0, kHeight, 10, now.data(), now.size(), keepMax), 1);
      ExpectWellFormed(moved);
      for (int y = 0; y < kHeight; ++y) ASSERT_EQ(Runs(moved, y), Runs(fresh, y)) << "row " << y;
    }
  }
}

TEST(HalfEncodedAlpha, RowsFromDataAreCheckedAndCompleted) {
  // The data is a row-offset table followed by each row's runs.
  const std::vector<uint8_t> data = qvfmt::BuildAlphaRows({
      {AlphaRun(3, 1), AlphaRun(0, 9), AlphaRun(200, 2)},  // zero length skipped, cut to the width
      {AlphaRun(4, 0x45)},                                   // only the level bits count; the rest is level 0
  });
  HalfEncodedAlpha m;
  ASSERT_EQ(m.CreateFromData(10, 2, data.data(), data.size()), 1);
  EXPECT_EQ(Runs(m, 0), (std::vector<uint16_t>{AlphaRun(3, 1), AlphaRun(7, 2)}));
  // 0x45 keeps only its level bits, giving 5, and the short row is completed with 6@0 to reach
  // width 10.
  EXPECT_EQ(Runs(m, 1), (std::vector<uint16_t>{AlphaRun(4, 5), AlphaRun(6, 0)}));
  ExpectWellFormed(m);

  std::vector<uint8_t> bad = data;
  bad[4] = 0xFF;  // row 1 offset far past the data
  EXPECT_EQ(m.CreateFromData(10, 2, bad.data(), bad.size()), 0);
  // A refused load leaves the map empty, not half built.
  EXPECT_EQ(m.GetWidth(), 0);
  EXPECT_EQ(m.CreateFromData(10, 2, data.data(), 7), 0);  // the table itself is cut
  // The last row runs to the end of the data and stops there.
  EXPECT_EQ(m.CreateFromData(10, 2, data.data(), data.size() - 1), 1);
  ExpectWellFormed(m);
}

TEST(HalfEncodedAlpha, MapRectMirrored) {
  Rect s, d;
  // With the first flag set columns flip: source columns 0..7 of a 10-wide source land at 200+10-7
  // to 200+10-0, that is 203..210, while rows 2..10 map to 102..110.
  EXPECT_TRUE(MapRectMirrored(Rect{0, 0, 10, 10}, Rect{100, 200, 110, 210}, Rect{2, 0, 10, 7}, &s, &d, true, false));
  EXPECT_EQ(s, (Rect{2, 0, 10, 7}));
  EXPECT_EQ(d, (Rect{102, 203, 110, 210}));
  // When the rectangle misses the source the call returns false and clears the destination.
  EXPECT_FALSE(MapRectMirrored(Rect{0, 0, 10, 10}, Rect{}, Rect{20, 20, 30, 30}, &s, &d, false, false));
  EXPECT_EQ(d, Rect{});
}

namespace {
qvfmt::LightMap SampleMap() {
  qvfmt::LightMap map;
  map.originX = 300;
  map.originY = 12;
  map.cellOffset = 5;
  map.width = 300;
  map.firstColumn = 0;
  map.columnCount = 2;
  // Each of the three rows covers the 300-pixel width in two runs, with levels 1 to 6 telling them
  // apart.
  map.rows = {{AlphaRun(255, 1), AlphaRun(45, 2)}, {AlphaRun(300 - 255, 3), AlphaRun(255, 4)}, {AlphaRun(150, 5), AlphaRun(150, 6)}};
  return map;
}
}  // namespace

TEST(HEASession, LoadsFromTheArchiveAndListsRows) {
  std::vector<uint8_t> archive;
  // The archive holds a single entry, so other names, and a null name, fail to load.
  ASSERT_TRUE(qvfmt::BuildArchive({{"000007.hea", qvfmt::BuildLightMap(SampleMap())}}, qvfmt::ArchiveLayout::Plain,
                                  archive));
  FastFile seo;
  ASSERT_EQ(seo.OpenMemory(archive.data(), archive.size()), 1);
  HEASession hea;
  EXPECT_EQ(hea.Load("000008.hea", &seo), 0);
  EXPECT_EQ(hea.Load(nullptr, &seo), 0);
  ASSERT_EQ(hea.Load("000007.hea", &seo), 1);
  // 12 is originY, 300 originX and 5 cellOffset from the sample map.
  EXPECT_EQ(hea.CellToPixel(0, 0), (Point{12, 28 * 5 + 300}));
  EXPECT_EQ(hea.CellToPixel(2, 1), (Point{14 * 3 + 12, 28 * 6 + 300}));

  // Asks for rows 1..3 and columns 10..300; the list keeps the map's whole rows, so its first
  // entry is map row 1 and its second run is 255@4.
  ASSERT_EQ(hea.BuildRows(Rect{1, 10, 3, 300}), 1);
  EXPECT_EQ(hea.GetColumnOffset(), 10);
  EXPECT_EQ(hea.GetRowCapacity(), 2);
  EXPECT_EQ(hea.GetRows()[0][1], AlphaRun(255, 4));
  EXPECT_EQ(hea.GetRowCounts()[1], 2u);
  // A right edge of 301 passes the 300-pixel width; the refusal leaves the earlier rect in place.
  EXPECT_EQ(hea.BuildRows(Rect{0, 0, 3, 301}), 0);  // one pixel too wide
  EXPECT_EQ(hea.GetRect(), (Rect{1, 10, 3, 300}));
  EXPECT_EQ(hea.BuildRows(Rect{0, 0, 0, 5}), 0);
  ASSERT_EQ(hea.BuildRows(Rect{0, 0, 1, 5}), 1);
  // Listing one row keeps the capacity at 2.
  EXPECT_EQ(hea.GetRowCapacity(), 2);  // kept: the list only grows
  EXPECT_EQ(hea.GetRows()[0][0], AlphaRun(255, 1));
  hea.Unload();
  EXPECT_FALSE(hea.IsLoaded());
}

TEST(HEASession, MalformedFilesAreRefused) {
  const std::vector<uint8_t> good = qvfmt::BuildLightMap(SampleMap());
  HEASession hea;
  ASSERT_EQ(hea.LoadData(good.data(), good.size()), 1);
  // Overwrites a 32-bit little-endian word in a copy of the good file.
  auto withWord = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    return b;
  };
  // The row-offset table follows the 40-byte header and one 4-byte entry for each of the two
  // columns.
  const size_t rowTable = 40 + 4 * 2;
  const std::vector<std::vector<uint8_t>> bad = {
      std::vector<uint8_t>(good.begin(), good.begin() + 39),  // no header
      std::vector<uint8_t>(good.begin(), good.end() - 2),     // the last row falls short
      withWord(36, 0),                                        // no column table
      withWord(36, 0x40000000),                               // tables past the end
      withWord(32, 0x10000000),                               // rows past the end
      withWord(28, 301),                                      // rows do not cover the width
      withWord(40, 300),                                      // rows start past the width
      withWord(rowTable + 4, 0xFFFFFFF0),                     // row offset outside the runs
  };
  for (size_t i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(hea.LoadData(bad[i].data(), bad[i].size()), 0) << i;
    // After each refused file the map loaded from the good data is still there.
    EXPECT_TRUE(hea.IsLoaded()) << i;  // the loaded map stays
  }
}
