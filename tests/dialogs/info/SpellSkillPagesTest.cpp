// The spell and skill pages: background and content pictures by class and
// sub-tab, the records of each sub-tab, the icon looks and their pictures,
// overlapping icons, the monk's groups, the property dialog with its
// requirement slots, and the view letting go of records the window deletes.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "InfoWindowStage.h"
#include "dialogs/info/QorvinInfoPane.h"
#include "dialogs/info/SpellSkillConstraint.h"
#include "dialogs/info/SpellSkillInfoPane.h"
#include "dialogs/info/SpellSkillPropertyPane.h"
#include "dialogs/info/SpellSkillViewPane.h"
#include "display/ImageLib.h"
#include "panes/TextEditControlPane.h"
#include "panes/ToolTipPane.h"
#include "support/MetaTableBuilder.h"
#include "support/formats/SpellSkillSampleData.h"

namespace {

using spell_skill_sample::ClassRows;
namespace sample = spell_skill_sample;

// The frame the harness gives every icon view the tests attach.
constexpr Rect kPagesViewFrame{100, 100, 280, 340};

// The information window's stage with pages of our own, thrown away before
// the stage goes.
struct SpellSkillPagesStage : InfoWindowStage {
  // Runs before the InfoWindowStage destructor, so the pages go while the stage still exists. It
  // also drops the tooltip singleton and resets the static icon loader, so a loader set by one
  // test does not reach the next.
  ~SpellSkillPagesStage() {
    for (SpellSkillInfoPane* p : pages) BlackHole::DestroyPaneNow(p);
    ToolTipPane::DestroyInstance();
    SpellSkillViewPane::SetIconLoader({});
  }
  // The page is kept for the destructor. With attachView set, its icon view is added to the
  // harness so it can be drawn and take pointer events.
  SpellSkillInfoPane* Page(bool spell, bool attachView = true) {
    auto* page = new SpellSkillInfoPane("SpellSkillInfo", spell ? "lssp" : "lssk", spell ? 1 : 0);
    pages.push_back(page);
    if (attachView) h.Add(page->IconView(), kPagesViewFrame);
    return page;
  }
  // Hands the page the records of one section, as the window does.
  void Load(SpellSkillInfoPane* page, const SpellSkillList& list) {
    page->ClearLists();
    for (const auto& r : list) page->AddConstraint(r.get());
    // SetLoaded comes last: a page that is not loaded shows no icons even on its current sub-tab,
    // and setting it refills the view.
    page->SetLoaded(1);
  }
  // The returned lists own the records, and pages receive raw pointers to them, so the lists must
  // stay alive while a page uses them.
  SpellSkillLists Read(const std::vector<qvfmt::MetaRowContents>& rows) {
    SpellSkillLists lists;
    ReadSpellSkillTable(*qvtest::MetaTableBuilder(rows).Build(), &lists);
    return lists;
  }
  std::vector<SpellSkillInfoPane*> pages;
};

// v is the vertical coordinate and h the horizontal one, in that argument order.
Event PagesMouse(int8_t kind, int32_t v, int32_t h) {
  Event e;
  e.kind = kind;
  e.v = v;
  e.h = h;
  return e;
}

// The view point in the middle of record i's icon.
Event PagesAtIcon(const SpellSkillViewPane* view, int32_t i, int8_t kind, int32_t dv = 16, int32_t dh = 16) {
  int32_t x = 0, y = 0;
  view->GetIconPosition(i, &x, &y);
  return PagesMouse(kind, y + dv, x + dh);
}

std::vector<std::string> PagesNames(const std::vector<SpellSkillConstraint*>& list) {
  std::vector<std::string> names;
  for (const SpellSkillConstraint* r : list) names.push_back(r->GetName());
  return names;
}

std::string PagesTitle(SpellSkillPropertyPane* dialog) {
  auto* title = dynamic_cast<StaticTextControlPane*>(dialog->GetControl(SpellSkillPropertyPane::kTitle));
  return title ? title->Text() : "<none>";
}

// Class 0 stands for a missing profile. Both such rows, like class 6, give no background name and
// content image 1. BuildImageName gives the same name the view shows, and an out-of-range tab (3)
// or class (-1) gives "".
TEST(SpellSkillPages, BackgroundAndContentPicturesFollowClassPageAndSubTab) {
  struct Case {
    bool spell;
    int32_t characterClass;  // 0: no equipment window
    int32_t tab;
    const char* background;
    int32_t content;
  };
  const Case cases[] = {
      {true, 3, 0, "lsspz.epf", 1},
      {true, 3, 1, "lsspzm.epf", 0},
      {false, 1, 0, "lsskw.epf", 2},
      {false, 1, 1, "lsskwm.epf", 0},
      {true, 1, 0, "lsspw.epf", 1},
      {false, 2, 0, "lsskr.epf", 1},
      {false, 4, 2, "lsspsk2.epf", 0},
      {true, 5, 2, "lsspsk2.epf", 0},
      {true, 5, 1, "lsspmm.epf", 0},
      {true, 6, 0, "", 1},
      {false, 0, 0, "", 1},
  };
  for (const Case& c : cases) {
    SpellSkillPagesStage s;
    if (c.characterClass == 0)
      s.player.profile.reset();
    else
      s.player.profile = InfoProfile{c.characterClass, 0, 0};
    SpellSkillInfoPane* page = s.Page(c.spell);
    page->SetCurrentTab(c.tab, 1);
    const std::string what = std::string(c.spell ? "spell" : "skill") + " class " + std::to_string(c.characterClass) +
                             " tab " + std::to_string(c.tab);
    EXPECT_EQ(page->IconView()->ClassBackgroundName(), c.background) << what;
    EXPECT_EQ(page->IconView()->ContentImage(), c.content) << what;
    EXPECT_EQ(page->BuildImageName(c.characterClass, c.tab), c.background) << what;
  }
  SpellSkillPagesStage s;
  SpellSkillInfoPane* page = s.Page(true);
  EXPECT_EQ(page->BuildImageName(3, 3), "");
  EXPECT_EQ(page->BuildImageName(-1, 0), "");
  // The class stays what the equipment window said last.
  page->SetCurrentTab(0, 1);
  s.player.profile.reset();
  page->SetCurrentTab(1, 1);
  EXPECT_EQ(page->ClassNumber(), 3);
  EXPECT_EQ(page->IconView()->ClassBackgroundName(), "lsspzm.epf");
}

TEST(SpellSkillPages, RecordsStandOnTheirSubTabAndShowOnceLoaded) {
  SpellSkillPagesStage s;
  const SpellSkillLists lists = s.Read(ClassRows());
  SpellSkillInfoPane* page = s.Page(true);
  // A null record is ignored: the lists below hold only the sample names.
  page->AddConstraint(nullptr);
  for (const auto& r : lists.spells) page->AddConstraint(r.get());
  EXPECT_EQ(PagesNames(page->TabList(0)), (std::vector<std::string>{"Spark", "Flame"}));
  EXPECT_EQ(PagesNames(page->TabList(1)), (std::vector<std::string>{"Storm"}));
  EXPECT_EQ(PagesNames(page->TabList(2)), (std::vector<std::string>{"Calm", "Still", "Void"}));
  EXPECT_TRUE(page->TabList(3).empty());

  // Not loaded yet: entering a sub-tab shows no icons.
  page->SetCurrentTab(1, 1);
  EXPECT_TRUE(page->IconView()->Records().empty());
  // SetLoaded refills the current sub-tab (1) without needing another SetCurrentTab.
  page->SetLoaded(1);
  EXPECT_EQ(PagesNames(page->IconView()->Records()), (std::vector<std::string>{"Storm"}));
  page->SetCurrentTab(2, 1);
  EXPECT_EQ(page->IconView()->Records().size(), 3u);
  EXPECT_FALSE(page->IconView()->IsGrouped()) << "class 3 sees the whole third sub-tab";
  page->ClearLists();
  EXPECT_FALSE(page->IsLoaded());
  EXPECT_TRUE(page->TabList(2).empty());
  EXPECT_TRUE(page->IconView()->Records().empty());
}

// "Known" has the known look because the player knows it, although 99 exceeds level 10. "Met"
// needs exactly 10, so it is learnable, and "Unmet" needs 11, so it is locked. Positions are the
// content rectangle's corner plus the icon's x and y.
TEST(SpellSkillPages, IconLooksPicturesAndOverlappingIcons) {
  SpellSkillPagesStage s;
  s.player.character = InfoCharacter{10, 0, 5, 5, 5, 5, 5};
  s.player.spells = {{"Known", 2}};
  // Known at (8, 8); met at (24, 24), overlapping it; unmet at (120, 8);
  // one placed far outside every range.
  const SpellSkillLists lists = s.Read({{"Spell", {}},
                                        {"Known", {"99", "1/8/8/0", "0", "0/0", "0/0", "k"}},
                                        {"Met", {"10", "2/24/24/0", "0", "0/0", "0/0", "m"}},
                                        {"Unmet", {"11", "3/120/8/0", "0", "0/0", "0/0", "u"}},
                                        {"Far", {"1", "0/2147483647/99999999999/0", "0", "0/0", "0/0", "f"}}});
  SpellSkillInfoPane* page = s.Page(true);
  page->SetCurrentTab(0, 1);
  s.Load(page, lists.spells);
  SpellSkillViewPane* view = page->IconView();
  EXPECT_EQ(view->IconLookOf(0), SpellSkillViewPane::kKnownLook) << "known, though its level is not met";
  EXPECT_EQ(view->IconLookOf(1), SpellSkillViewPane::kLearnableLook);
  EXPECT_EQ(view->IconLookOf(2), SpellSkillViewPane::kLockedLook);
  int32_t x = 0, y = 0;
  EXPECT_EQ(view->GetIconPosition(1, &x, &y), lists.spells[1].get());
  EXPECT_EQ(x, sample::kContentRect.left + 24);
  EXPECT_EQ(y, sample::kContentRect.top + 24);
  EXPECT_EQ(view->GetIconPosition(3, &x, &y), lists.spells[3].get());
  EXPECT_EQ(x, INT32_MAX);
  EXPECT_EQ(view->GetIconPosition(4, &x, &y), nullptr);
  // The call for index 4, past the list, returns null and writes 0 over the INT32_MAX left in x by
  // the previous call.
  EXPECT_EQ(x, 0);

  // Each look in its own colour where its icon alone stands.
  s.h.RunFrame();
  // PanePixel takes the vertical coordinate first, like Event: the unmet icon at x 120 puts 120 in
  // the second argument. Each sample lies inside one icon away from the overlap.
  const uint16_t background = PaneHarness::PanePixel(view, 170, 230);
  const uint16_t known = PaneHarness::PanePixel(view, 10 + 8 + 8, 10 + 8 + 8);
  const uint16_t met = PaneHarness::PanePixel(view, 10 + 24 + 24, 10 + 24 + 24);
  const uint16_t unmet = PaneHarness::PanePixel(view, 10 + 8 + 16, 10 + 120 + 16);
  EXPECT_NE(known, met);
  EXPECT_NE(met, unmet);
  EXPECT_NE(known, unmet);
  for (uint16_t p : {known, met, unmet}) EXPECT_NE(p, background);

  // The overlap: the tooltip names the later record, a click opens the earlier.
  Event move = PagesAtIcon(view, 1, kMouseMove, 4, 4);
  EXPECT_TRUE(view->OnMouseEvent(move));
  EXPECT_EQ(view->TipIndex(), 1);
  EXPECT_EQ(ToolTipPane::GetTipOwner(), view);
  Event up = PagesAtIcon(view, 1, kLeftUp, 4, 4);
  EXPECT_TRUE(view->OnMouseEvent(up));
  ASSERT_TRUE(view->Property());
  EXPECT_EQ(PagesTitle(view->Property()), "Known");

  // Off the icons the tip goes; outside the view the event is not taken.
  Event empty = PagesMouse(kMouseMove, 120, 200);
  EXPECT_TRUE(view->OnMouseEvent(empty));
  EXPECT_EQ(view->TipIndex(), -1);
  EXPECT_EQ(ToolTipPane::GetTipOwner(), nullptr);
  view->OnMouseEvent(move);
  Event outside = PagesMouse(kMouseMove, 500, 10);
  EXPECT_FALSE(view->OnMouseEvent(outside));
  EXPECT_EQ(ToolTipPane::GetTipOwner(), nullptr);
  // The pass lets the dialog's close finish before the stage is torn down.
  view->Property()->Close();
  s.h.RunPasses(1);
}

// Class 5 on sub-tab 2 gets three groups. Only icons of the current group take pointer moves and
// clicks, and the group buttons switch between groups.
TEST(SpellSkillPages, MonkSeesOneGroupAtATimeOnTheThirdSubTab) {
  SpellSkillPagesStage s;
  s.player.profile = InfoProfile{5, 0, 0};
  const SpellSkillLists lists = s.Read(ClassRows());
  SpellSkillInfoPane* page = s.Page(true);
  page->SetCurrentTab(2, 1);
  s.Load(page, lists.spells);
  SpellSkillViewPane* view = page->IconView();
  ASSERT_TRUE(view->IsGrouped());
  EXPECT_EQ(view->GroupCount(), 3);
  EXPECT_EQ(view->CurrentGroup(), 0);
  // Records: Calm (group 0), Still (1), Void (2).
  Event overStill = PagesAtIcon(view, 1, kMouseMove);
  view->OnMouseEvent(overStill);
  EXPECT_EQ(view->TipIndex(), -1) << "another group's icon takes no pointer";

  // A press just inside group button 1 selects group 1 and is taken by the view.
  const Rect b = sample::GroupButtonRect(1);
  Event press = PagesMouse(kLeftDown, b.top + 2, b.left + 2);
  EXPECT_TRUE(view->OnMouseEvent(press));
  EXPECT_EQ(view->CurrentGroup(), 1);
  view->OnMouseEvent(overStill);
  EXPECT_EQ(view->TipIndex(), 1);
  // A release over Calm opens nothing, because Calm belongs to group 0 while group 1 is current.
  Event overCalm = PagesAtIcon(view, 0, kLeftUp);
  view->OnMouseEvent(overCalm);
  EXPECT_FALSE(view->Property()) << "group 0 is not shown";
  s.h.RunFrame();

  // Entering the sub-tab again starts at group 0; other sub-tabs are whole.
  page->SetCurrentTab(2, 1);
  EXPECT_EQ(view->CurrentGroup(), 0);
  page->SetCurrentTab(0, 1);
  EXPECT_FALSE(view->IsGrouped());
  EXPECT_EQ(view->Records().size(), 2u);

  // A class set from outside decides the grouping until a shown page reads
  // the equipment window's again.
  page->SetClass(3);
  page->FillView(2);
  EXPECT_FALSE(view->IsGrouped()) << "a cleric's third sub-tab is whole";
  page->SetClass(5);
  page->FillView(2);
  EXPECT_TRUE(view->IsGrouped());
  s.player.profile = InfoProfile{2, 0, 0};
  page->SetCurrentTab(2, 1);
  EXPECT_FALSE(view->IsGrouped()) << "the shown page took the thief's class";
}

// Requirement lines start one slot past the description's line count: three lines start at slot 4,
// twelve at 13, one at 2. All slots before that stay empty. Unmet lines get kUnmetColour: slot 4
// is level 12 against 1, and slot 6 is the second minimum, 10 against 0.
TEST(SpellSkillPages, PropertyDialogPlacesRequirementLinesAfterTheDescription) {
  SpellSkillPagesStage s;
  s.player.character = InfoCharacter{1, 0, 0, 0, 0, 0, 0};
  // Three description lines: the requirement lines fill slots 4 to 11.
  // The level (12) and the intelligence (10) are not met.
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += "line" + std::to_string(i) + "$";
  twelve.pop_back();
  std::string hangul;
  // Fifty double-byte pairs push both prerequisite lines past 79 bytes. The leading "a" in the
  // first name moves the pairs to odd offsets, so the cut must still avoid splitting one.
  for (int i = 0; i < 50; ++i) hangul += "\xB0\xA1";
  const SpellSkillLists lists = s.Read({{"Skill", {}},
                                        {"Three", {"12", "0/8/8/0", "0/10/0/0/0", "0/0", "0/0", "one$two$three"}},
                                        {"Twelve", {"1", "0/48/8/0", "0", "0/0", "0/0", twelve}},
                                        {"Odd", {"1", "0/88/8/0", "0", "a" + hangul + "/1", hangul + "/1", "d"}}});
  SpellSkillInfoPane* page = s.Page(false);
  page->SetCurrentTab(0, 1);
  s.Load(page, lists.skills);
  SpellSkillViewPane* view = page->IconView();

  view->OpenProperty(0);
  SpellSkillPropertyPane* dialog = view->Property();
  ASSERT_TRUE(dialog);
  Rect frame;
  dialog->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{140, 170, 340, 470}));
  EXPECT_EQ(dialog->GetParent(), s.h.Root());
  EXPECT_EQ(PagesTitle(dialog), "Three");
  const SpellSkillConstraint& three = *lists.skills[0];
  for (int32_t k = 0; k < SpellSkillPropertyPane::kLineSlots; ++k) {
    const bool requirement = k >= 4 && k <= 11;
    EXPECT_EQ(dialog->Line(k), requirement ? three.GetRequirementLine(k - 4) : "") << k;
    const bool unmet = k == 4 || k == 4 + 2;
    EXPECT_EQ(dialog->LineColour(k), unmet ? SpellSkillPropertyPane::kUnmetColour : sample::kTextInk) << k;
  }
  s.h.RunFrame();

  // A second click shows the next record in the same dialog: twelve lines
  // of description leave room for three requirement lines.
  view->OpenProperty(1);
  EXPECT_EQ(view->Property(), dialog);
  EXPECT_EQ(PagesTitle(dialog), "Twelve");
  // Slots 0 to 12 stay empty, which leaves only 13 to 15 for the first three requirement lines.
  for (int32_t k = 0; k < 13; ++k) EXPECT_EQ(dialog->Line(k), "") << k;
  for (int32_t k = 13; k < 16; ++k) EXPECT_EQ(dialog->Line(k), lists.skills[1]->GetRequirementLine(k - 13)) << k;
  s.h.RunFrame();

  // Long lines are cut to 79 bytes, never inside a double-byte character.
  view->OpenProperty(2);
  const SpellSkillConstraint& odd = *lists.skills[2];
  for (int32_t i : {6, 7}) {
    const std::string& whole = odd.GetRequirementLine(i);
    const std::string& shown = dialog->Line(2 + i);
    ASSERT_GT(whole.size(), 79u);
    EXPECT_LE(shown.size(), 79u);
    EXPECT_GE(shown.size(), 78u);
    EXPECT_EQ(whole.compare(0, shown.size(), shown), 0);
    const size_t start = whole.find('\xB0');
    // Counting from the first double-byte lead byte, an even number of bytes shows that the cut
    // did not split a pair.
    EXPECT_EQ((shown.size() - start) % 2, 0u) << i;
  }
  // An index past the list leaves the dialog showing the previous record.
  view->OpenProperty(3);
  EXPECT_EQ(PagesTitle(dialog), "Odd") << "past the list: nothing";

  // OK closes it; the next click opens a new one.
  dialog->OnControlEvent(SpellSkillPropertyPane::kOk, 7);
  EXPECT_TRUE(dialog->IsClosed());
  EXPECT_FALSE(view->Property());
  s.h.RunPasses(1);
  view->OpenProperty(0);
  ASSERT_TRUE(view->Property());
  EXPECT_EQ(view->Property()->GetCancelControl(), SpellSkillPropertyPane::kOk);
  EXPECT_EQ(view->Property()->GetDefaultControl(), SpellSkillPropertyPane::kOk);
  view->Property()->Close();
  s.h.RunPasses(1);
}

// Each fill asks KnownLevel once per record: three asks on load and three more on the refill,
// while the ten redraws ask nothing. Each picture file and frame is loaded once: A and B share
// frame 1, and C uses frame 2.
TEST(SpellSkillPages, RedrawsLoadEachIconOnceAndAskThePlayerOncePerFill) {
  SpellSkillPagesStage s;
  struct CountingPlayer : FakeInfoPlayer {
    std::optional<int32_t> KnownLevel(KnownKind kind, std::string_view name) const override {
      ++asks;
      return FakeInfoPlayer::KnownLevel(kind, name);
    }
    mutable int asks = 0;
  } player;
  player.profile = InfoProfile{3, 0, 0};
  std::map<std::string, int> loads;
  // A static hook that counts each file and frame pair, then loads the picture through ImageLib.
  SpellSkillViewPane::SetIconLoader([&loads](const char* name, int32_t frame, PixMap* out) {
    ++loads[std::string(name) + "#" + std::to_string(frame)];
    ImageLib::GetGuiImage(name, frame, out);
  });
  const SpellSkillLists lists = s.Read({{"Spell", {}},
                                        {"A", {"1", "1/8/8/0", "0", "0/0", "0/0", "a"}},
                                        {"B", {"1", "1/48/8/0", "0", "0/0", "0/0", "b"}},
                                        {"C", {"1", "2/88/8/0", "0", "0/0", "0/0", "c"}}});
  SpellSkillInfoPane* page = s.Page(true);
  page->SetCurrentTab(0, 1);
  s.Load(page, lists.spells);
  EXPECT_EQ(player.asks, 3);
  for (int i = 0; i < 10; ++i) {
    page->IconView()->Invalidate(nullptr);
    s.h.RunFrame();
  }
  page->SetCurrentTab(0, 1);  // a refill asks again, the pictures stay
  EXPECT_EQ(player.asks, 6);
  s.h.RunFrame();
  EXPECT_EQ(loads, (std::map<std::string, int>{{"spell002.epf#1", 1}, {"spell002.epf#2", 1}}));
}

TEST(SpellSkillPages, ANewTableWhileNoSubTabIsCurrentLeavesNoRecordInTheView) {
  SpellSkillPagesStage s;
  // Tables are not answered at once; the test delivers each one itself through a kTableReady timer
  // call.
  s.manager->SetImmediateAnswers(false);
  auto* w = new QorvinInfoPane(1);
  w->Open();
  s.h.RunPasses(1);
  const uint32_t first = s.Table("SClass3", ClassRows());
  w->OnTimer(QorvinInfoPane::kClassTableId, MetaTableManager::kTableReady, first);
  w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, QorvinInfoPane::kSpellTab, 0);
  s.h.RunPasses(1);
  SpellSkillViewPane* view = w->SpellPage()->IconView();
  ASSERT_EQ(view->Records().size(), 2u);
  // Built while Spark is shown, and reused later against the emptied view and the refilled one.
  const Event overSpark = PagesAtIcon(view, 0, kMouseMove);

  // To the event page: the spell page has no current sub-tab while the
  // next table replaces its records.
  w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, QorvinInfoPane::kEventTab, 0);
  ASSERT_EQ(w->SpellPage()->CurrentTab(), -1);
  std::vector<qvfmt::MetaRowContents> rows = ClassRows();
  // rows[0] is the section row, so this renames Spark, the first spell.
  rows[1].key = "Ember";
  const uint32_t second = s.Table("SClass3", rows);
  w->OnTimer(QorvinInfoPane::kClassTableId, MetaTableManager::kTableReady, second);
  EXPECT_TRUE(w->SpellPage()->IsLoaded());
  // The page is loaded, yet with no current sub-tab the view keeps no record, not even one from
  // the replaced table.
  EXPECT_TRUE(view->Records().empty());
  // Drawn and pointed at before the page refills it.
  s.h.Add(view, kPagesViewFrame);
  view->Invalidate(nullptr);
  s.h.RunFrame();
  Event move = overSpark;
  EXPECT_TRUE(view->OnMouseEvent(move));
  EXPECT_EQ(view->TipIndex(), -1);
  view->Detach();

  w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, QorvinInfoPane::kSpellTab, 0);
  s.h.RunPasses(1);
  s.h.RunFrame();
  EXPECT_EQ(PagesNames(view->Records()), (std::vector<std::string>{"Ember", "Flame"}));
  move = overSpark;
  view->OnMouseEvent(move);
  EXPECT_EQ(view->TipIndex(), 0);
  // The window goes before the stage whose harness and manager it was built on.
  delete w;
}

}  // namespace
