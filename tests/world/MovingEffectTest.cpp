// Flying effects: the "meffect.tbl" records, the flight's points and cells,
// its frames, and its arrival.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/ExpressionGenerator.h"
#include "core/FastFile.h"
#include "core/LObject.h"
#include "panes/BlackHole.h"
#include "support/FakeMapView.h"
#include "support/formats/ImageSampleData.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"
#include "support/ScriptedRandom.h"
#include "world/MovingEffectObjectPane.h"
#include "world/MovingEffectTable.h"
#include "world/ObjectList.h"
#include "world/WorldTestSupport.h"

namespace {

// Time-mode records stand last: the line after one is read as its fields.
const char kMovingEffectSample[] =
    "6  # records\n"
    "0 0 1 distance 40 50\n"
    "1 1 3 distance 30 100 1 0 2\n"
    "4 0 0 distance 40 50\n"
    "7 0 1 distance 40 50\n"
    "2 0 1 time 50 % 200 % % 0 % % t % % 10 % % 300 % % 0 % % t % % 10 %\n"
    "3 0 1 distance 40 50\n";
// The second record's total time divides zero by zero; the test expects a flight built from it to
// get no steps at all.
const char kMovingEffectNanTime[] = "2\n0 0 1 distance 40 50\n1 0 1 time 50 % 0 / 0 % % 0 % % t % % 0 %\n";
// The second record's total time is far past the cap, so the test expects its step count to be
// clamped to kMaxFlightTime divided by the step interval of 50.
const char kMovingEffectLongTime[] = "2\n0 0 1 distance 40 50\n1 0 1 time 50 % 1000000 % % 0 % % t % % 0 %\n";

// Each flown pane is aimed at this id, and FlashTimers counts only the flash timers that carry it,
// so arrival can be told apart from any other timer in the fake view.
constexpr uint32_t kMovingTargetId = 88;

// The table is static and shared by every test, so the constructor installs this fixture's formula
// generator before loading. The destructor resets the table and clears the formula pointer, since
// that pointer would otherwise outlive the member it points to.
class MovingEffectFixture : public testing::Test {
 protected:
  MovingEffectFixture() {
    view.list = &list;
    MovingEffectTable::SetFormulas(&formulas);
    Load(kMovingEffectSample);
  }
  ~MovingEffectFixture() override {
    // Only panes whose LiveRef still resolves are thrown. A pane that has already arrived and been
    // thrown away is skipped, so it is never thrown twice before the purge.
    for (auto& [pane, ref] : made)
      if (ref.Get()) harness.Bin()->ThrowPane(pane);
    harness.Bin()->Purge();
    MovingEffectTable::Reset();
    MovingEffectTable::SetFormulas(nullptr);
  }
  // Load resets the table first, so records from an earlier text (the sample loaded by the
  // constructor) cannot survive into the next one; LoadText gets an explicit byte count.
  void Load(const char* text) {
    MovingEffectTable::Reset();
    const std::string s = text;
    MovingEffectTable::LoadText(reinterpret_cast<const uint8_t*>(s.data()), s.size());
  }
  // The points are pixel positions and the cells default to zero. Each pane is recorded with a
  // LiveRef so the destructor can tell whether it is still alive.
  MovingEffectObjectPane* Fly(int32_t index, Point from, Point to, Point fromCell = {}, Point toCell = {}) {
    auto* pane = new MovingEffectObjectPane(index, 0, 0, kMovingTargetId, from, to, fromCell, toCell);
    made.emplace_back(pane, LiveRef<LObject>(pane->AsObject()));
    return pane;
  }
  // Adds one for each timer in the fake view whose id is the map flash timer and whose first
  // argument is the target id; the bool comparison converts to 0 or 1.
  int FlashTimers() const {
    int n = 0;
    for (const auto& t : view.timers) n += t.id == MovingEffectObjectPane::kMapFlashTimer && t.a == kMovingTargetId;
    return n;
  }

  PaneHarness harness;
  worldtest::LogCatcher log;
  ExpressionGenerator formulas{"tTd", ""};
  FakeMapView view;
  ObjectList list{20, 20};
  std::vector<std::pair<ObjectPane*, LiveRef<LObject>>> made;
};

// The count of 6 comes from the header line even though several records cannot be used. Asking for
// an unusable index reports false and hands back record 0 by reference, which the loop checks by
// address. Index 3 is dropped only because it follows the time record; reading stopped there, so
// the stop position is positive and a warning naming the file is logged.
TEST_F(MovingEffectFixture, TheTableKeepsUsableRecordsAndStopsAfterATimeRecord) {
  EXPECT_EQ(MovingEffectTable::GetCount(), 6);
  int32_t directional = -1, length = -1, interval = -1, frames = -1;
  ASSERT_TRUE(MovingEffectTable::GetInfo(1, &directional, &length, &interval, &frames));
  EXPECT_EQ(directional, 1);
  EXPECT_EQ(length, 30);
  EXPECT_EQ(interval, 100);
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(MovingEffectTable::GetRecord(1).arcNumerator, 1);
  EXPECT_EQ(MovingEffectTable::GetRecord(1).arcDenominator, 2);
  const MovingEffectRecord& timed = MovingEffectTable::GetRecord(2);
  EXPECT_EQ(timed.mode, MovingEffectRecord::kTime);
  EXPECT_EQ(timed.groupCount, 2);
  EXPECT_EQ(timed.stepInterval, 50);
  struct Case {
    int32_t index;
    bool usable;
  } cases[] = {{0, true}, {4, false} /* no frames */, {7, false} /* beyond the count */,
               {3, false} /* after the time record */, {5, false}, {-1, false}, {300, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(MovingEffectTable::GetInfo(c.index, nullptr, nullptr, nullptr, nullptr), c.usable) << c.index;
    if (!c.usable) {
      EXPECT_EQ(&MovingEffectTable::GetRecord(c.index), &MovingEffectTable::GetRecord(0)) << c.index;
    }
  }
  EXPECT_GT(MovingEffectTable::GetStopPosition(), 0);
  EXPECT_TRUE(log.Warned("meffect.tbl"));
}

// Record 0 has a length of 40 and an interval of 50. Point is {v, h}, so the flight runs 200
// pixels along h, and 200 / 40 gives 5 steps placed at sixths of the way: 133, 166, 200, 233, 266.
// Each cell is taken from the path point with v raised by 10. Five intervals reach step 5 without
// a flash; the sixth interval flashes the target and removes the pane from the view.
TEST_F(MovingEffectFixture, ADistanceFlightHasEvenPointsAndArrivesAfterNPlusOneIntervals) {
  MovingEffectObjectPane* pane = Fly(0, Point{100, 100}, Point{100, 300});
  ASSERT_EQ(pane->GetStepCount(), 5);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(pane->GetPath()[static_cast<size_t>(k)].h, 100 + 200 * (k + 1) / 6);
    EXPECT_EQ(pane->GetPath()[static_cast<size_t>(k)].v, 100);
    const Cell expected = view.geometry.PanePointToCell(Point{110, 100 + 200 * (k + 1) / 6});
    EXPECT_EQ(pane->GetCells()[static_cast<size_t>(k)], expected);
  }
  ASSERT_TRUE(list.Add(pane));
  pane->Start();
  harness.RunPasses(5, 50);
  EXPECT_EQ(pane->GetCurrentStep(), 5);
  EXPECT_EQ(FlashTimers(), 0);
  harness.RunPasses(1, 50);
  EXPECT_EQ(FlashTimers(), 1) << "the target flashes on the sixth interval";
  ASSERT_EQ(view.removed.size(), 1u);
  EXPECT_EQ(view.removed[0], pane);
}

// With no distance there are no steps, and arrival comes one interval after Start rather than
// never.
TEST_F(MovingEffectFixture, TheSameCellArrivesAfterOneInterval) {
  MovingEffectObjectPane* pane = Fly(0, Point{40, 40}, Point{40, 40});
  EXPECT_EQ(pane->GetStepCount(), 0);
  ASSERT_TRUE(list.Add(pane));
  pane->Start();
  harness.RunPasses(1, 50);
  EXPECT_EQ(FlashTimers(), 1);
}

// Record 1 is an arc with ratio 1/2 over 100 pixels, giving 3 steps at h = 25, 50 and 75. The
// middle point is lifted by r * 1/2 = 25, with r as half the distance. The first point, 25 from
// the middle, is lifted 25 * (1 - 625 / 2500); in integers that is 200 + 6 - 25 = 181.
TEST_F(MovingEffectFixture, AnArcLiftsTheMiddleAndKeepsTheCells) {
  MovingEffectObjectPane* pane = Fly(1, Point{200, 0}, Point{200, 100});
  ASSERT_EQ(pane->GetStepCount(), 3);
  EXPECT_EQ(pane->GetPath()[1].h, 50);
  EXPECT_EQ(pane->GetPath()[1].v, 200 - 25) << "r = 50, h = 50 * 1 / 2";
  EXPECT_EQ(pane->GetPath()[0].v, 200 + 625 * 25 / 2500 - 25);
  EXPECT_EQ(pane->GetCells()[1], view.geometry.PanePointToCell(Point{210, 50})) << "cells come before the arc";
}

// The direction follows the larger component of the cell delta and its sign. With delta {2, -3}, h
// dominates and is negative, giving direction 3; with {5, 1}, v dominates and is positive, giving
// direction 2.
TEST_F(MovingEffectFixture, DirectionalFramesFollowTheCellDelta) {
  struct Case {
    Point fromCell, toCell;
    int32_t direction;
  } cases[] = {{{0, 0}, {2, -3}, 3}, {{0, 0}, {0, 4}, 1}, {{0, 0}, {-5, 1}, 0}, {{0, 0}, {5, 1}, 2}};
  for (const Case& c : cases) {
    MovingEffectObjectPane* pane = Fly(1, Point{0, 0}, Point{0, 400}, c.fromCell, c.toCell);
    EXPECT_EQ(pane->GetDirection(), c.direction);
  }
  // In directional mode the image frame is the direction plus 4 per animation frame. With 3 frames
  // and direction 3, the sequence is 3, 7, 11 and then wraps back to 3 on the fourth draw.
  MovingEffectObjectPane* left = Fly(1, Point{0, 0}, Point{0, 400}, Point{0, 0}, Point{2, -3});
  std::vector<int32_t> frames;
  for (int i = 0; i < 4; ++i) {
    frames.push_back(left->NextImageFrame());
    left->DrawStep();
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{3, 7, 11, 3}));
}

// Each time-mode flight takes the next value from the scripted source. The first flight draws 1,
// which selects the second group with a total of 300 (300 / 50 = 6 steps); the second flight draws
// 0, which selects the first group with 200 (4 steps).
TEST_F(MovingEffectFixture, TimeModePicksItsGroupByTheRandomSource) {
  ScriptedRandom random{1, 0};
  MovingEffectObjectPane* second = Fly(2, Point{100, 100}, Point{100, 400});
  ASSERT_EQ(second->GetStepCount(), 300 / 50);
  EXPECT_EQ(second->GetStepInterval(), 50);
  EXPECT_EQ(second->GetPath()[2].h, 100 + 100) << "forward t along the line";
  EXPECT_EQ(second->GetPath()[2].v, 100 - 10) << "lifted by the height";
  EXPECT_EQ(second->GetCells()[2], view.geometry.PanePointToCell(Point{110, 200}));
  MovingEffectObjectPane* first = Fly(2, Point{100, 100}, Point{100, 400});
  EXPECT_EQ(first->GetStepCount(), 200 / 50);
}

// Both flights draw 0, so each uses its record's only group; the second Load replaces the first
// table entirely.
TEST_F(MovingEffectFixture, ATotalTimeIsKeptToAMinute) {
  ScriptedRandom random{0, 0};
  Load(kMovingEffectNanTime);
  EXPECT_EQ(Fly(1, Point{0, 0}, Point{0, 100})->GetStepCount(), 0) << "NaN";
  Load(kMovingEffectLongTime);
  EXPECT_EQ(Fly(1, Point{0, 0}, Point{0, 100})->GetStepCount(), MovingEffectObjectPane::kMaxFlightTime / 50);
}

// Returns at the first entry named for the table; reaching the end of the loop means the archive
// had no such entry. A stop position of -1 means reading ran to the end without stopping early.
TEST_F(MovingEffectFixture, TheSampleTableReadsToItsEnd) {
  for (const auto& entry : image_sample::Entries("roh.dat")) {
    if (entry.name != "meffect.tbl") continue;
    MovingEffectTable::Reset();
    MovingEffectTable::LoadText(entry.data.data(), entry.data.size());
    EXPECT_EQ(MovingEffectTable::GetStopPosition(), -1);
    EXPECT_TRUE(MovingEffectTable::GetInfo(0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(MovingEffectTable::GetInfo(1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(MovingEffectTable::GetRecord(1).groupCount, 1);
    return;
  }
  ADD_FAILURE() << "no sample meffect.tbl";
}

// The ScopedArchive serves the sample entries as the roh archive for this test's scope, so the
// pane's images come from it. Each interval advances one step, and its frame is checked for the
// sample image's 12 x 12 size and for pixels. One interval past the last step, the target flashes.
TEST_F(MovingEffectFixture, ASampleFlightDrawsEveryStepFromTheArchiveAndArrives) {
  const std::vector<qvfmt::ArchiveEntry> entries = image_sample::Entries("roh.dat");
  qvtest::ScopedArchive roh(GetRohArchive(), entries);
  for (const auto& entry : entries)
    if (entry.name == "meffect.tbl") {
      MovingEffectTable::Reset();
      MovingEffectTable::LoadText(entry.data.data(), entry.data.size());
    }
  MovingEffectObjectPane* pane = Fly(0, Point{100, 100}, Point{100, 300});
  ASSERT_GT(pane->GetStepCount(), 1);
  ASSERT_TRUE(list.Add(pane));
  pane->Start();
  const uint32_t interval = static_cast<uint32_t>(pane->GetStepInterval());
  for (int step = 0; step < pane->GetStepCount(); ++step) {
    harness.RunPasses(1, interval);
    SCOPED_TRACE(step);
    // "Mefc000.epf": 12 x 12 frames, whose pixels stay the archive's.
    Rect frame;
    pane->GetFrame(&frame);
    EXPECT_EQ(frame.Width(), 12);
    EXPECT_EQ(frame.Height(), 12);
    EXPECT_TRUE(pane->HasPixels());
  }
  harness.RunPasses(1, interval);
  EXPECT_EQ(FlashTimers(), 1);
}

// Mutates the sample with a fixed linear congruential sequence: 300 rounds, four byte overwrites
// each, and sometimes a truncation at the last position written. Only the unmutated seed must be
// accepted. The mutants' results are ignored; the test asks only that each call returns.
TEST(MovingEffectTableFuzz, Bounded) {
  worldtest::LogCatcher quiet;
  const std::string seed = kMovingEffectSample;
  std::vector<uint8_t> bytes(seed.begin(), seed.end());
  EXPECT_TRUE(FuzzMovingEffectTable(bytes.data(), bytes.size()));
  uint32_t state = 6767;
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> m = bytes;
    for (int e = 0; e < 4; ++e) {
      state = state * 1103515245u + 12345u;
      // Without the empty check, a text truncated to nothing would make the modulo divide by zero.
      const size_t at = m.empty() ? 0 : (state >> 8) % m.size();
      if (!m.empty()) m[at] = static_cast<uint8_t>(state >> 24);
      // The low bit of the state decides whether to truncate, and the cut happens at the byte just
      // overwritten, so tables ending mid-record are produced as well.
      if (e == 3 && (state & 1)) m.resize(at);
    }
    FuzzMovingEffectTable(m.data(), m.size());
  }
}

}  // namespace
