// The monster book: rows of a table into monsters, a group read once, the
// group buttons with PREV, NEXT and the arrow keys, the rows' heights and
// the nominal height they scroll by, long groups whose tops pass 16 bits,
// a description column too narrow for one character, the drawing of a row
// that is scrolled half out of view, and the sample descriptions cut
// between words; the captions of the sample buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/FastFile.h"
#include "dialogs/info/MonsterInfoPane.h"
#include "display/ImageLib.h"
#include "display/PaletteMan.h"
#include "panes/BlackHole.h"
#include "panes/ControlPane.h"
#include "panes/GUI.h"
#include "panes/MetaTable.h"
#include "support/formats/CaptionWriter.h"
#include "support/formats/InfoPagesSampleData.h"
#include "support/MetaTableBuilder.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"

namespace {

using info_pages_sample::kMonsterContent;

constexpr uint16_t kTallSprite = 12;   // 50 pixels high
constexpr uint16_t kShortSprite = 13;  // 34 pixels high
constexpr uint16_t kNoSprite = 99;     // no file

PaneHarness::Options MonsterOptions(int32_t descWidth) {
  PaneHarness::Options o;
  o.advgEntries = info_pages_sample::Entries(descWidth);
  return o;
}

struct MonsterStage {
  explicit MonsterStage(int32_t descWidth = info_pages_sample::kDefaultDescWidth)
      : h(MonsterOptions(descWidth)),
        hades(GetHadesArchive(),
              {info_pages_sample::SpriteEntry(kTallSprite, 50), info_pages_sample::SpriteEntry(kShortSprite, 34)}),
        gui(std::make_unique<GUI>()),
        page(new MonsterInfoPane) {}
  ~MonsterStage() {
    BlackHole::DestroyPaneNow(page);
    h.Bin()->Purge();
  }
  MonsterListPane* List() const { return page->List(); }
  int32_t Position() const { return List()->GetScrollPosition(ScrollablePane::kVertical); }
  bool Key(uint8_t code) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = code;
    return page->OnKeyEvent(e);
  }

  PaneHarness h;
  qvtest::ScopedArchive hades;
  std::unique_ptr<GUI> gui;
  MonsterInfoPane* page;
};

qvtest::MetaTableBuilder MonsterRows(int n, uint16_t picture, const std::string& description) {
  qvtest::MetaTableBuilder b;
  for (int i = 0; i < n; ++i) b.Row("M" + std::to_string(i), {std::to_string(picture), "1", "2", description});
  return b;
}

TEST(MonsterBook, TableRowsBecomeMonsters) {
  struct RowCase {
    const char* what;
    std::vector<std::string> fields;
    bool read;
    uint16_t sprite;
    std::string level;
  };
  const RowCase cases[] = {
      {"one level", {"12", "5", "5", "A grey wolf."}, true, 0x400C, "5"},
      {"a range", {"12", "5", "9", "A grey wolf."}, true, 0x400C, "5~9"},
      {"fields after the fourth", {"12", "5", "9", "d", "extra"}, true, 0x400C, "5~9"},
      {"blanks and a sign", {" \t-3", "+7x", "  300", "d"}, true, 0x3FFD, "7~44"},
      {"past 16 bits", {"70000", "0", "0", "d"}, true, static_cast<uint16_t>(70000 + 0x4000), "0"},
      {"no digits", {"x", "", "", ""}, true, 0x4000, "0"},
      {"three fields", {"12", "5", "5"}, false, 0, ""},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = qvtest::MetaTableBuilder().Row("Wolf", c.fields).Build();
    MonsterRecord record;
    ASSERT_EQ(ReadMonsterRow(*table->GetRow(0), &record), c.read);
    if (!c.read) continue;
    EXPECT_EQ(record.name, "Wolf");
    EXPECT_EQ(record.sprite, c.sprite);
    EXPECT_EQ(MonsterListPane::LevelText(record), c.level);
    EXPECT_EQ(record.description, c.fields[3]);
  }
}

TEST(MonsterBook, AGroupIsReadOnce) {
  MonsterStage s;
  const auto first = qvtest::MetaTableBuilder()
                         .Row("Wolf", {"12", "5", "5", "A grey wolf."})
                         .EmptySlot()
                         .Row("Note", {"a", "b", "c"})
                         .Row("Bear", {"13", "7", "9", "A brown bear."})
                         .Build();
  const auto other = qvtest::MetaTableBuilder().Row("Rat", {"14", "1", "1", "A rat."}).Build();
  const auto none = qvtest::MetaTableBuilder().Row("Note", {"a", "b", "c"}).Build();

  EXPECT_FALSE(s.page->LoadMonsterTable(13, *first));
  EXPECT_FALSE(s.page->LoadMonsterTable(-1, *first));
  // A table without monsters leaves the group to a later one.
  EXPECT_TRUE(s.page->LoadMonsterTable(4, *none));
  EXPECT_TRUE(s.page->Group(4).empty());
  EXPECT_TRUE(s.page->LoadMonsterTable(4, *first));
  ASSERT_EQ(s.page->Group(4).size(), 2u);
  EXPECT_EQ(s.page->Group(4)[0].name, "Wolf");
  EXPECT_EQ(s.page->Group(4)[1].name, "Bear");
  EXPECT_TRUE(s.page->LoadMonsterTable(4, *other));
  ASSERT_EQ(s.page->Group(4).size(), 2u) << "a later copy is ignored";
  EXPECT_EQ(s.page->Group(4)[0].name, "Wolf");
  EXPECT_EQ(s.List()->GetItemCount(), 0) << "group 4 is not on view";

  // The group on view shows its table at once; choosing a group shows its own.
  EXPECT_TRUE(s.page->LoadMonsterTable(0, *other));
  EXPECT_EQ(s.List()->GetItemCount(), 1);
  s.page->SetPage(6);
  ASSERT_EQ(s.List()->GetItemCount(), 2);
  EXPECT_EQ(s.List()->RecordOf(*s.List()->Row(1))->name, "Bear");

  // A group keeps at most its limit of monsters.
  const auto many = MonsterRows(MonsterInfoPane::kMaxMonsters + 5, kNoSprite, "d").Build();
  s.page->LoadMonsterTable(7, *many);
  EXPECT_EQ(s.page->Group(7).size(), MonsterInfoPane::kMaxMonsters);
}

TEST(MonsterBook, ButtonsAndKeysStepRoundTheGroups) {
  MonsterStage s;
  auto pressed = [&s]() {
    std::vector<int32_t> out;
    for (int32_t c = MonsterInfoPane::kFirstGroupButton; c <= MonsterInfoPane::kLastGroupButton; ++c)
      if (s.page->GetControl(c)->State() == ControlPane::kHitButton) out.push_back(c);
    return out;
  };
  EXPECT_EQ(s.page->CurrentPage(), 2);
  EXPECT_EQ(pressed(), std::vector<int32_t>{2});
  EXPECT_EQ(s.page->GetControlCount(), 16);
  EXPECT_EQ(s.page->GetDefaultControl(), MonsterInfoPane::kNext);
  // The group buttons stand in a grid of six columns.
  Rect cell;
  s.page->GetControl(MonsterInfoPane::kFirstGroupButton + 7)->GetFrame(&cell);
  const Rect& first = info_pages_sample::kFirstGroupCell;
  EXPECT_EQ(cell.top, first.top + info_pages_sample::kGroupRowStep);
  EXPECT_EQ(cell.left, first.left + info_pages_sample::kGroupColumnStep);

  struct Step {
    const char* what;
    int32_t control;  // -1: the key instead
    uint8_t key;
    int32_t page;
  };
  const Step steps[] = {
      {"PREV on the first group wraps", MonsterInfoPane::kPrev, 0, 14},
      {"NEXT on the last group wraps", MonsterInfoPane::kNext, 0, 2},
      {"NEXT", MonsterInfoPane::kNext, 0, 3},
      {"arrow right", -1, MonsterInfoPane::kArrowRight, 4},
      {"arrow left", -1, MonsterInfoPane::kArrowLeft, 3},
      {"a group button", 9, 0, 9},
      {"the button on view", 9, 0, 9},
      {"the list", MonsterInfoPane::kListControl, 0, 9},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    if (st.control >= 0) {
      s.page->OnControlEvent(st.control, ControlPane::kHitButton);
    } else {
      EXPECT_TRUE(s.Key(st.key));
    }
    EXPECT_EQ(s.page->CurrentPage(), st.page);
    EXPECT_EQ(pressed(), std::vector<int32_t>{st.page});
  }
  s.page->SetPage(15);
  s.page->SetPage(1);
  EXPECT_EQ(s.page->CurrentPage(), 9);

  // Arrow up and down scroll the list a step and stop at its ends.
  const auto rows = MonsterRows(30, kNoSprite, "d").Build();
  s.page->LoadMonsterTable(7, *rows);
  s.h.Add(s.page, info_pages_sample::kContent);
  const int32_t range = s.List()->GetScrollRange(ScrollablePane::kVertical);
  ASSERT_GT(range, 1);
  EXPECT_TRUE(s.Key(MonsterInfoPane::kArrowUp));
  EXPECT_EQ(s.Position(), 0);
  EXPECT_TRUE(s.Key(MonsterInfoPane::kArrowDown));
  EXPECT_EQ(s.Position(), 1);
  for (int32_t i = 0; i < range + 3; ++i) s.Key(MonsterInfoPane::kArrowDown);
  EXPECT_EQ(s.Position(), range);
  EXPECT_TRUE(s.Key(MonsterInfoPane::kArrowUp));
  EXPECT_EQ(s.Position(), range - 1);
  // Another group starts at its top.
  s.page->SetPage(8);
  EXPECT_EQ(s.Position(), 0);
  s.page->Detach();
}

TEST(MonsterBook, RowsAreAsHighAsPictureOrText) {
  MonsterStage s(120);  // 20 bytes a description line
  ASSERT_EQ(s.List()->CharsPerLine(), 20);
  const auto table = qvtest::MetaTableBuilder()
                         .Row("Tall", {std::to_string(kTallSprite), "1", "1", std::string(45, 'd')})
                         .Row("Wordy", {std::to_string(kNoSprite), "1", "1", std::string(25, 'd')})
                         .Row("Short", {std::to_string(kShortSprite), "1", "1", "d"})
                         .Build();
  s.page->LoadMonsterTable(0, *table);
  EXPECT_EQ(s.List()->TextHeight(s.page->Group(0)[0]), 36);
  const int32_t tops[] = {0, 56, 86}, heights[] = {56, 30, 40};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.List()->Row(i)->top, tops[i]);
    EXPECT_EQ(s.List()->Row(i)->height, heights[i]);
  }
  EXPECT_EQ(s.List()->GetRowSize().v, 126 / 3 + 1) << "the nominal row height";

  // Scrolled by one nominal step, a first row taller than the step is
  // still partly in view and is drawn: its separator line stands 5 pixels
  // above its bottom.
  qvtest::MetaTableBuilder longer = MonsterRows(10, kNoSprite, std::string(25, 'd'));
  const auto group1 =
      qvtest::MetaTableBuilder().Row("Tall", {std::to_string(kTallSprite), "1", "1", std::string(45, 'd')}).Build();
  const auto rest = longer.Build();
  MonsterRecord tall;
  ReadMonsterRow(*group1->GetRow(0), &tall);
  std::vector<MonsterRecord> records = {tall};
  for (uint32_t i = 0; i < rest->GetRowCount(); ++i) {
    records.emplace_back();
    ReadMonsterRow(*rest->GetRow(static_cast<int32_t>(i)), &records.back());
  }
  s.h.Add(s.page, info_pages_sample::kContent);
  s.List()->SetMonsters(&records);
  EXPECT_EQ(s.List()->GetRowSize().v, (56 + 10 * 30) / 11 + 1);
  s.Key(MonsterInfoPane::kArrowDown);
  ASSERT_EQ(s.Position(), 1);
  s.h.RunFrame();
  PixMap line;
  ImageLib::GetGuiImage("ldiline.epf", 0, &line);
  const uint16_t ink = PaletteMan::GetInstance()->GetPalette(line.paletteId)[info_pages_sample::kLineColour];
  Rect row0;
  s.List()->GetRowRect(0, &row0);
  EXPECT_EQ(row0.top, -33);
  EXPECT_EQ(PaneHarness::PanePixel(s.List(), row0.bottom - 5, 10), ink);
  s.List()->SetMonsters(nullptr);
  s.page->Detach();
}

TEST(MonsterBook, LongGroupsKeepIncreasingTops) {
  MonsterStage s;  // 50 bytes a line: 972 pixels a row
  const auto table = MonsterRows(2000, kTallSprite, std::string(4000, 'd')).Build();
  s.page->LoadMonsterTable(0, *table);
  ASSERT_EQ(s.List()->GetItemCount(), 2000);
  int64_t sum = 0;
  for (int32_t i = 0; i < 2000; ++i) {
    const MonsterRow* row = s.List()->Row(i);
    ASSERT_EQ(row->top, sum) << i;
    ASSERT_EQ(row->height, 972 + 6) << i;
    sum += row->height;
  }
  EXPECT_GT(sum, 32767);
  Rect last;
  s.List()->GetRowRect(1999, &last);
  EXPECT_EQ(last.top - s.List()->ContentRect().top, 1999 * 978);
  EXPECT_EQ(s.List()->GetRowSize().v, 979);
}

TEST(MonsterBook, ANarrowDescriptionColumnTakesOneByteALine) {
  MonsterStage s(4);
  EXPECT_EQ(s.List()->CharsPerLine(), 1);
  const auto table = MonsterRows(1, kNoSprite, "abc").Build();
  s.page->LoadMonsterTable(0, *table);
  EXPECT_EQ(s.List()->Row(0)->height, 3 * 12 + 12 + 6);
  s.h.Add(s.page, info_pages_sample::kContent);
  s.h.RunFrame();
  s.page->Detach();
}

// The text box cuts a description into lines of a fixed number of bytes;
// the sample monsters' descriptions are written so that every cut falls
// between two words, whichever monster a group starts with.
TEST(MonsterBook, SampleDescriptionsBreakBetweenWords) {
  MonsterStage s;
  const int32_t columns = s.List()->CharsPerLine();
  ASSERT_GT(columns, 1);
  const auto table = qvtest::MetaTableBuilder(info_pages_sample::MonsterTable(2, 0)).Build();
  ASSERT_TRUE(s.page->LoadMonsterTable(0, *table));
  ASSERT_EQ(s.page->Group(0).size(), 5u);
  for (const MonsterRecord& m : s.page->Group(0)) {
    const std::string& text = m.description;
    size_t lines = 0;
    for (size_t at = 0; at < text.size(); ++lines) {
      const size_t cut = std::min(text.size(), at + static_cast<size_t>(columns));
      if (cut < text.size()) {
        EXPECT_TRUE(text[cut - 1] == ' ' || text[cut] == ' ') << m.name << " at " << cut;
      }
      at = cut < text.size() && text[cut] == ' ' ? cut + 1 : cut;
    }
    // The blanks added never make the box draw more lines than the row holds.
    EXPECT_LE(lines, text.size() / static_cast<size_t>(columns) + 1) << m.name;
  }
}

}  // namespace

// The sample pictures name what their buttons do: each monster group's
// button and each event group's tab carries its group in both looks, and
// PREV and NEXT their own arrows (not one picture for both).
TEST(InfoPagesSample, GroupButtonsAndTabsCarryTheirCaptions) {
  std::vector<qvfmt::DrawnText> drawn;
  qvfmt::RecordDrawnTexts(&drawn);
  const std::vector<qvfmt::ArchiveEntry> entries = info_pages_sample::Entries();
  qvfmt::RecordDrawnTexts(nullptr);
  std::multiset<std::string> texts;
  for (const qvfmt::DrawnText& t : drawn) texts.insert(t.text);
  for (int n = 1; n <= MonsterInfoPane::kGroups; ++n) {
    const size_t looks = n <= info_pages_sample::kEventGroups ? 4 : 2;
    EXPECT_EQ(texts.count(info_pages_sample::GroupCaption(n)), looks) << n;
  }
  EXPECT_EQ(texts.count("< Prev"), 2u);
  EXPECT_EQ(texts.count("Next >"), 2u);
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                          [](const qvfmt::ArchiveEntry& e) { return e.name == info_pages_sample::kEventTabPicture; }));
}
