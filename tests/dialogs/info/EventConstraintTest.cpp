// The "SEvent%d" table reader, its recovery choice, and the state of an
// event for a fake player and record of deeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dialogs/info/EventConstraint.h"
#include "support/FakeInfoPlayer.h"
#include "support/MetaTableBuilder.h"
#include "world/WorldLog.h"

namespace {

using qvtest::MetaTableBuilder;

// The rows of one complete event with prefix p, without the rows whose
// keyword is in `leave`.
MetaTableBuilder& EventRows(MetaTableBuilder& b, const std::string& p, const std::vector<std::string>& leave = {}) {
  // Each keyword in `leave` drops its row; the "_start" row is always written, so the event still
  // begins and the missing row is what breaks it.
  auto keep = [&](const std::string& k) { return std::find(leave.begin(), leave.end(), k) == leave.end(); };
  b.Row(p + "_start");
  if (keep("title")) b.Row(p + "_title", {"Title " + p});
  if (keep("id")) b.Row(p + "_id", {"deed" + p});
  if (keep("qual")) b.Row(p + "_qual", {"12", "3"});
  if (keep("sum")) b.Row(p + "_sum", {"line one$line two"});
  if (keep("result")) b.Row(p + "_result", {"done"});
  if (keep("sub")) b.Row(p + "_sub");
  if (keep("end")) b.Row(p + "_end");
  return b;
}

// Titles in list order, so a whole list can be compared with one expected vector.
std::vector<std::string> EventTitles(const EventList& list) {
  std::vector<std::string> titles;
  for (const auto& e : list) titles.push_back(e->GetTitle());
  return titles;
}

// Rows before the first "_start" are ignored, so "E0_title" is never read. From the rows below,
// qual field "12" sets bands 1 and 2 (0x3) and field "3" sets class bit EventBit(3) = 4. "$"
// splits a summary into lines, and an index past either end, such as 2 or -1, reads as "".
TEST(EventTable, OneEventFromItsRows) {
  MetaTableBuilder b;
  b.Row("before").Row("E0_title", {"skipped"});  // rows before "start" are passed over
  EventRows(b, "E1");
  EventList list;
  LoadEventTable(*b.Build(), &list);
  ASSERT_EQ(list.size(), 1u);
  const EventConstraint& e = *list[0];
  EXPECT_EQ(e.bandMask, 3u);
  EXPECT_EQ(e.classMask, 4u);
  EXPECT_EQ(e.GetTitle(), "Title E1");
  EXPECT_EQ(e.GetId(), "deedE1");
  ASSERT_EQ(e.GetSummaryCount(), 2);
  EXPECT_EQ(e.GetSummaryLine(1), "line two");
  EXPECT_EQ(e.GetSummaryLine(2), "");
  ASSERT_EQ(e.GetResultCount(), 1);
  EXPECT_EQ(e.GetResultLine(0), "done");
  EXPECT_EQ(e.GetResultLine(-1), "");
  EXPECT_TRUE(e.requiredDeeds.empty());
}

// Inside one event, rows may come in any order. A repeated "_qual" ORs in more bits, a repeated
// "_title" replaces the old one, and a repeated "_sum" appends lines.
TEST(EventTable, RowsInAnyOrderRepeatAndAdd) {
  MetaTableBuilder b;
  b.Row("7_start")
      .Row("7_qual", {"0 9 8"})  // only band 8
      .Row("7_title", {"old"})
      .Row("7_sum", {"s1"})
      .Row("noUnderscore", {"ignored"})  // not an event row
      .Row("7_qual", {"", "1x5"})        // a later row adds bits
      .Row("7_title", {"new"})
      .Row("7_title")  // no field: changes nothing
      .Row("7_sum", {"s2$s3"})
      .Row("7_sub", {"A", "", "B"})
      .Row("7_id", {"K"})
      .Row("7_result", {"r"})
      .Row("7_end");
  EventList list;
  LoadEventTable(*b.Build(), &list);
  ASSERT_EQ(list.size(), 1u);
  // 0x80 is EventBit(8); per the row's own comment, only the 8 of "0 9 8" counts.
  EXPECT_EQ(list[0]->bandMask, 0x80u);
  // "1x5" gives bits 1 and 5, so 0x01 | 0x10 = 0x11; the empty first field adds no band.
  EXPECT_EQ(list[0]->classMask, 0x11u);
  EXPECT_EQ(list[0]->title, "new");
  EXPECT_EQ(list[0]->summaryLines, (std::vector<std::string>{"s1", "s2", "s3"}));
  // Empty deed names are kept in place, not dropped.
  EXPECT_EQ(list[0]->requiredDeeds, (std::vector<std::string>{"A", "", "B"}));
}

// Each table is read twice. StopAtBadEvent keeps only the events before the first broken one.
// SkipToNextStart drops the broken event, goes on at the next "_start", and logs it.
TEST(EventTable, IncompleteOrBrokenEventsEndTheList) {
  struct Case {
    const char* what;
    std::vector<std::string> secondLeaves;  // rows left out of the second event
    std::string inserted;                   // a row put just before the second event's end
    std::vector<std::string> stopping;      // titles read by the Part's reader
    std::vector<std::string> skipping;      // titles read when skipping to the next start
  };
  const Case cases[] = {
      {"complete", {}, "", {"Title E1", "Title E2", "Title E3"}, {"Title E1", "Title E2", "Title E3"}},
      {"no sub", {"sub"}, "", {"Title E1"}, {"Title E1", "Title E3"}},
      {"title row without a field", {"title"}, "E2_title", {"Title E1"}, {"Title E1", "Title E3"}},
      {"no end: the next start is eaten", {"end"}, "", {"Title E1"}, {"Title E1", "Title E3"}},
      {"keyword after the first underscore", {}, "E2_x_title", {"Title E1"}, {"Title E1", "Title E3"}},
  };
  for (const Case& c : cases) {
    MetaTableBuilder b;
    EventRows(b, "E1");
    // With an inserted row, the second event's "_end" is moved after that row, so the inserted row
    // falls inside the event.
    if (c.inserted.empty()) {
      EventRows(b, "E2", c.secondLeaves);
    } else {
      std::vector<std::string> leave = c.secondLeaves;
      leave.push_back("end");
      EventRows(b, "E2", leave);
      b.Row(c.inserted).Row("E2_end");
    }
    EventRows(b, "E3");
    auto table = b.Build();
    EventList list;
    // The same `list` is reused for the second load below; those expectations rely on each load
    // replacing the list's contents.
    LoadEventTable(*table, &list, EventTableRecovery::StopAtBadEvent);
    EXPECT_EQ(EventTitles(list), c.stopping) << c.what;

    std::vector<std::string> logged;
    // Log lines are captured for the skipping pass only, and the old sink is put back afterwards.
    WorldLogSink old = SetWorldLogSink([&](WorldLogLevel, const std::string& text) { logged.push_back(text); });
    LoadEventTable(*table, &list, EventTableRecovery::SkipToNextStart);
    SetWorldLogSink(old);
    EXPECT_EQ(EventTitles(list), c.skipping) << c.what;
    // A complete table logs nothing; each other case has exactly one broken event, so it logs
    // exactly one line.
    EXPECT_EQ(logged.size(), c.stopping.size() == 3 ? 0u : 1u) << c.what;
  }
}

// Event A is eight rows (start, title, id, qual, sum, result, sub, end), so a cursor starting at
// row 0 ends at 8, just past "A_end". The empty slot after it is passed over on the way to B.
TEST(EventTable, CursorStopsBehindTheEventAndEmptyTablesGiveNothing) {
  MetaTableBuilder b;
  EventRows(b, "A");
  b.EmptySlot();
  EventRows(b, "B");
  auto table = b.Build();
  uint32_t cursor = 0;
  ASSERT_TRUE(table->FirstRow(cursor));
  auto first = ParseEventRecord(*table, &cursor);
  ASSERT_TRUE(first);
  EXPECT_EQ(cursor, 8u);
  auto second = ParseEventRecord(*table, &cursor);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->title, "Title B");
  // Past the last event, parsing fails and leaves the cursor at the row count.
  EXPECT_FALSE(ParseEventRecord(*table, &cursor));
  EXPECT_EQ(cursor, table->GetRowCount());

  EventList list;
  list.push_back(std::make_unique<EventConstraint>());
  // Loading clears the list first, so the entry put in beforehand is gone even though the table is
  // empty.
  LoadEventTable(MetaTable(), &list);
  EXPECT_TRUE(list.empty());
  // Without a "_start" row nothing is taken, even though there are rows.
  LoadEventTable(*MetaTableBuilder().Row("A_title", {"t"}).Row("A_end").Build(), &list);
  EXPECT_TRUE(list.empty());
}

// Levels 1–10 give band 1, 11–40 band 2, 41–70 band 3, 71–98 band 4, and 99 and up band 5. A grade
// of 2 gives band 6 at any level, and a flag of 1 gives band 7 even with grade 2.
TEST(EventState, BandFollowsTheLevelGradeAndFlag) {
  struct Case {
    int32_t level;
    std::optional<InfoProfile> profile;
    int32_t band;
  };
  const Case cases[] = {
      {10, InfoProfile{1, 0, 0}, 1}, {11, InfoProfile{1, 0, 0}, 2}, {40, std::nullopt, 2},
      {41, std::nullopt, 3},         {70, std::nullopt, 3},         {71, std::nullopt, 4},
      {98, InfoProfile{1, 0, 0}, 4}, {99, InfoProfile{1, 0, 0}, 5}, {255, std::nullopt, 5},
      {1, InfoProfile{1, 2, 0}, 6},  {99, InfoProfile{1, 2, 0}, 6}, {10, InfoProfile{1, 0, 1}, 7},
      {10, InfoProfile{1, 2, 1}, 7},
  };
  for (const Case& c : cases) EXPECT_EQ(EventBand(c.level, c.profile ? &*c.profile : nullptr), c.band) << c.level;

  // Numbers 1–32 map to 1 << (n − 1); anything outside that range gives 0.
  const std::pair<int32_t, uint32_t> bits[] = {{-1, 0}, {0, 0}, {1, 1}, {3, 4}, {8, 0x80}, {32, 0x80000000u}, {33, 0}};
  for (const auto& [n, bit] : bits) EXPECT_EQ(EventBit(n), bit) << n;
}

// `e` is open to bands 1 and 6 and to class 3. The copies differ only in an empty id, or in
// requiring only empty deed names.
TEST(EventState, DoneAvailableOrNot) {
  EventConstraint e;
  e.id = "done-key";
  e.bandMask = EventBit(1) | EventBit(6);
  e.classMask = EventBit(3);
  e.requiredDeeds = {"A", "", "B"};
  e.summaryLines = {"sum"};
  e.resultLines = {"result"};
  EventConstraint noId = e;
  noId.id.clear();
  EventConstraint noDeeds = e;
  noDeeds.requiredDeeds = {"", ""};

  const InfoCharacter level10{10};
  const InfoProfile class3{3, 0, 0};
  struct Case {
    const char* what;
    const EventConstraint* event;
    std::optional<InfoCharacter> character;
    std::optional<InfoProfile> profile;
    std::optional<std::set<std::string>> deeds;  // none: no record-of-deeds page
    EventState state;
  };
  // Done is checked before the masks, so a missing character and profile don't matter. An empty id
  // is never done, even when "" is in the record.
  const Case cases[] = {
      {"done whatever the masks", &e, std::nullopt, std::nullopt, std::set<std::string>{"done-key"}, EventState::Done},
      {"empty id is never done", &noId, level10, class3, std::set<std::string>{"", "A", "B"}, EventState::Available},
      {"all required deeds held", &e, level10, class3, std::set<std::string>{"A", "B"}, EventState::Available},
      {"a required deed missing", &e, level10, class3, std::set<std::string>{"A"}, EventState::NotAvailable},
      {"deeds are case-sensitive", &e, level10, class3, std::set<std::string>{"a", "B"}, EventState::NotAvailable},
      {"no deeds page, deeds required", &e, level10, class3, std::nullopt, EventState::NotAvailable},
      {"no deeds page, none required", &noDeeds, level10, class3, std::nullopt, EventState::Available},
      {"wrong band", &noDeeds, InfoCharacter{11}, class3, std::nullopt, EventState::NotAvailable},
      {"grade band 6", &noDeeds, InfoCharacter{50}, InfoProfile{3, 2, 0}, std::nullopt, EventState::Available},
      {"no character: level 1", &noDeeds, std::nullopt, class3, std::nullopt, EventState::Available},
      {"no equipment window: class 0", &noDeeds, level10, std::nullopt, std::nullopt, EventState::NotAvailable},
      {"class 0", &noDeeds, level10, InfoProfile{0, 0, 0}, std::nullopt, EventState::NotAvailable},
  };
  for (const Case& c : cases) {
    FakeInfoPlayer player;
    player.character = c.character;
    player.profile = c.profile;
    // The book is always built, but it is passed in only when the case has a deeds page.
    FakeDeedBook book(c.deeds.value_or(std::set<std::string>{}));
    const EventState state = EvaluateEvent(*c.event, c.deeds ? &book : nullptr, &player);
    EXPECT_EQ(state, c.state) << c.what;
    // A done event shows its result lines; every other state shows its summary lines.
    EXPECT_EQ(EventLines(*c.event, state).front(), state == EventState::Done ? "result" : "sum") << c.what;
  }
  // With no player at all, the level is taken as 1, so band 1 matches. The class is 0, though, and
  // no class bit matches.
  EXPECT_EQ(EvaluateEvent(noDeeds, nullptr, nullptr), EventState::NotAvailable);
}

}  // namespace
