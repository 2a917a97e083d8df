// The information window: its two builds, opening and closing, the deferred
// tab switches with and without their layer, the table requests and what
// each answer does, and the shared layout data with its use count.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InfoWindowStage.h"
#include "dialogs/info/InfoWindowLayout.h"
#include "dialogs/info/QorvinInfoPane.h"
#include "dialogs/info/SessionLayeredTabPane.h"
#include "panes/ImagePane.h"

namespace {

// The tab a window's layer shows, by its picture; -1 when none is shown.
int32_t InfoShownLayer(const LayeredTabPane& pane, const Pane* parent) {
  // Gives -1 when the window has no layer pane or the layer hangs under another parent; otherwise
  // the index of the first tab whose layer rectangle equals the layer's frame, and -2 when the
  // layer is attached but matches no tab.
  const LayeredTabImagePane* layer = pane.LayerPane();
  if (!layer || !parent || layer->GetParent() != parent) return -1;
  Rect frame;
  layer->GetFrame(&frame);
  for (int32_t i = 0; i < pane.TabCount(); ++i)
    if (pane.GetTab(i)->layer.frame == frame) return i;
  return -2;
}

TEST(QorvinInfoWindow, ReducedWindowHasTheDeedsOnlyAndEscapeCloses) {
  InfoWindowStage s;
  // Built with 0, the window is the reduced one: only tab 0, the deeds, and tab 8, the quit tab,
  // are enabled, and none of the spell, event, help or title panes exist.
  auto* w = new QorvinInfoPane(0);
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(w->GetTab(i)->enabled, i == 0 || i == 8 ? 1 : 0) << i;
  EXPECT_FALSE(w->SpellPage() || w->EventPage() || w->HelpPage() || w->TitlePane());
  w->Open();
  EXPECT_TRUE(QorvinInfoPane::IsAnyOpen());
  EXPECT_EQ(w->Background()->GetParent(), s.h.Root());
  EXPECT_EQ(w->GetParent(), w->Background());
  s.h.RunPasses(2);
  EXPECT_EQ(w->CurrentTab(), 0);
  EXPECT_EQ(w->GetDeedsPage()->GetParent(), w->Background());
  EXPECT_EQ(InfoShownLayer(*w, w->Background()), 0);
  EXPECT_EQ(s.manager->WaitingCount(), 0u);
  EXPECT_TRUE(s.Alerts().empty()) << "no table asked for";

  // A disabled tab does nothing; Escape is the quit tab's key.
  w->OnTimer(TabPane<LayeredImage>::kSwitchTimer, 0, 3);
  EXPECT_EQ(w->CurrentTab(), 0);
  Event escape = InfoWindowStage::InfoKey(0x1B);
  EXPECT_TRUE(w->OnKeyEvent(escape));
  // The close takes effect after a pass: no current tab, tab 8 kept as the last shown, background
  // and deeds page detached and the layer hidden.
  s.h.RunPasses(1);
  EXPECT_FALSE(w->IsOpen());
  EXPECT_FALSE(QorvinInfoPane::IsAnyOpen());
  EXPECT_EQ(w->CurrentTab(), -1);
  EXPECT_EQ(w->ShownTab(), 8);
  EXPECT_FALSE(w->Background()->GetParent());
  EXPECT_FALSE(w->GetDeedsPage()->GetParent());
  EXPECT_FALSE(w->IsLayerShown());
  EXPECT_EQ(InfoShownLayer(*w, w->Background()), -1);

  // Reopening starts at tab 0 again.
  w->Open();
  s.h.RunPasses(1);
  EXPECT_EQ(w->CurrentTab(), 0);
  EXPECT_EQ(InfoShownLayer(*w, w->Background()), 0);
  // A held window deleted while open must clear both the open flag and the holder, so Held never
  // hands back a freed pointer.
  QorvinInfoPane::Hold(w);
  EXPECT_EQ(QorvinInfoPane::Held(), w);
  delete w;
  EXPECT_FALSE(QorvinInfoPane::IsAnyOpen()) << "a window destroyed while open";
  EXPECT_FALSE(QorvinInfoPane::Held()) << "the holder does not keep a freed window";
}

TEST(QorvinInfoWindow, OpeningAsksForTheTablesOnceItIsOpen) {
  InfoWindowStage s;
  // Answers are deferred so the requests stay in the manager's wait list and can be counted after
  // Open.
  s.manager->SetImmediateAnswers(false);
  auto* w = new QorvinInfoPane(1);
  w->Open();
  w->Open();  // already open: not attached twice, not asked again
  // Expected ids run without gaps from 0x100000: the class table, SEvent1..7 at
  // 0x100001..0x100007, the two world tables at 0x100008 and 0x100009, SMonster1..13 at
  // 0x10000A..0x100016 and SGUIInfo at 0x100017, 24 requests in all.
  std::vector<std::pair<std::string, uint32_t>> expected = {{"SClass3", 0x100000}};
  for (uint32_t n = 1; n <= 7; ++n) expected.push_back({"SEvent" + std::to_string(n), 0x100000 + n});
  expected.push_back({"SEastWorld", 0x100008});
  expected.push_back({"SWestWorld", 0x100009});
  for (uint32_t n = 1; n <= 13; ++n) expected.push_back({"SMonster" + std::to_string(n), 0x100009 + n});
  expected.push_back({"SGUIInfo", 0x100017});
  ASSERT_EQ(s.manager->WaitingCount(), expected.size());
  for (const auto& [name, id] : expected) {
    MetaWaitEntry* entry = nullptr;
    ASSERT_TRUE(s.manager->FindWaiting(name.c_str(), &entry)) << name;
    ASSERT_EQ(entry->handlers.size(), 1u) << name;
    EXPECT_EQ(entry->handlers[0].id, id) << name;
  }
  int children = 0;
  // The background must appear exactly once among the root's children, so the second Open did not
  // attach it again.
  for (Pane* c : Screen::GetInstance()->ChildPanes(s.h.Root())) children += c == w->Background() ? 1 : 0;
  EXPECT_EQ(children, 1);
  delete w;
}

TEST(QorvinInfoWindow, ClassTableIsAskedForUntilTheRequestedOneIsRead) {
  InfoWindowStage s;
  s.manager->SetImmediateAnswers(false);
  auto* w = new QorvinInfoPane(1);
  const std::vector<std::string> row = {"1", "0", "0", "0/0", "0/0", "d"};
  // An SClass2 table is made ready but never requested; handing its entry id in under the class id
  // must not count as loading class 3.
  const uint32_t stale = s.Table("SClass2", {{"Spell", {}}, {"Old", row}});

  // Without an equipment window, or with class 0, nothing is asked for.
  s.player.profile.reset();
  // With no profile there is no class to ask for, so Open requests no class table at all.
  w->Open();
  EXPECT_FALSE(s.manager->FindWaiting("SClass3", nullptr));
  w->Close();

  s.player.profile = InfoProfile{3, 0, 0};
  w->Open();
  EXPECT_EQ(w->ClassTableName(), "SClass3");
  EXPECT_TRUE(w->OnTimer(QorvinInfoPane::kClassTableId, MetaTableManager::kTableReady, stale));
  EXPECT_EQ(w->LoadedClass(), 0);
  EXPECT_FALSE(w->SpellPage()->IsLoaded());
  // An entry id the manager does not hold is still taken and loads nothing.
  EXPECT_TRUE(w->OnTimer(QorvinInfoPane::kClassTableId, MetaTableManager::kTableReady, 99));  // no such entry
  w->Close();

  // Clearing every wait before reopening shows whether Open asks again: it keeps asking until the
  // requested class has been read.
  s.manager->RemoveWaiting(nullptr);
  w->Open();
  EXPECT_TRUE(s.manager->FindWaiting("SClass3", nullptr)) << "asked again: none was read";
  // Rows after the Spell header go to the spell page and rows after the Skill header to the skill
  // page: Fire is one spell, Kick and Jab are two skills.
  const uint32_t fresh = s.Table("SClass3", {{"Spell", {}}, {"Fire", row}, {"Skill", {}}, {"Kick", row}, {"Jab", row}});
  w->OnTimer(QorvinInfoPane::kClassTableId, MetaTableManager::kTableReady, fresh);
  EXPECT_EQ(w->LoadedClass(), 3);
  ASSERT_EQ(w->SpellPage()->TabList(0).size(), 1u);
  EXPECT_EQ(w->SpellPage()->TabList(0)[0]->GetName(), "Fire");
  EXPECT_TRUE(w->SpellPage()->IsLoaded());
  EXPECT_EQ(w->SkillPage()->TabList(0).size(), 2u);
  EXPECT_TRUE(w->SkillPage()->IsLoaded());
  w->Close();

  s.manager->RemoveWaiting(nullptr);
  w->Open();
  EXPECT_FALSE(s.manager->FindWaiting("SClass3", nullptr)) << "read already";
  EXPECT_TRUE(s.manager->FindWaiting("SEvent1", nullptr));
  w->Close();
  // Changing the class in the profile makes the loaded class stale, so the next Open requests
  // SClass4.
  s.player.profile = InfoProfile{4, 0, 0};
  w->Open();
  EXPECT_TRUE(s.manager->FindWaiting("SClass4", nullptr)) << "the class changed";
  delete w;
}

TEST(QorvinInfoWindow, NotFoundClassTableGivesOneAlertPerOpening) {
  InfoWindowStage s;  // this edition's manager: every table not available
  auto* w = new QorvinInfoPane(1);
  w->Open();
  s.h.RunPasses(2);
  std::vector<AlertPane*> alerts = s.Alerts();
  // Only one alert after two passes, owned by the background, and the window still opens on tab 0
  // with every event list empty.
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0]->Text(), QorvinInfoPane::kClassTableMissingText);
  EXPECT_EQ(alerts[0]->Owner(), w->Background());
  EXPECT_EQ(w->CurrentTab(), 0);
  for (int32_t n = 0; n < 7; ++n) EXPECT_TRUE(w->EventRecords(n).empty());
  delete w;
}

TEST(QorvinInfoWindow, TableAnswersReachTheirPages) {
  InfoWindowStage s;
  s.manager->SetImmediateAnswers(false);
  auto* w = new QorvinInfoPane(1);
  const uint32_t events = s.Table("SEvent2", {{"1_start", {}},
                                              {"1_title", {"T"}},
                                              {"1_id", {"k"}},
                                              {"1_qual", {"1", "3"}},
                                              {"1_sum", {"s"}},
                                              {"1_result", {"r"}},
                                              {"1_sub", {}},
                                              {"1_end", {}}});
  // Ids map to tables by offset: 0x100002 is SEvent2, kept as event list 1, the zero-based group;
  // 0x10000E is 0x10000A + 4, SMonster5, which fills monster group 4.
  EXPECT_TRUE(w->OnTimer(0x100002, MetaTableManager::kTableReady, events));
  ASSERT_EQ(w->EventRecords(1).size(), 1u);
  ASSERT_EQ(w->EventPage()->Events(1).size(), 1u);
  // The event page holds no copies: it points at the window's own records, so the pointers compare
  // equal.
  EXPECT_EQ(w->EventPage()->Events(1)[0], w->EventRecords(1)[0].get());
  // A second arrival replaces the list, and the page's copy with it.
  w->OnTimer(0x100002, MetaTableManager::kTableReady, events);
  EXPECT_EQ(w->EventPage()->Events(1)[0], w->EventRecords(1)[0].get());
  const uint32_t monsters = s.Table("SMonster5", {{"Wolf", {"12", "5", "5", "A grey wolf."}}});
  EXPECT_TRUE(w->OnTimer(0x10000E, MetaTableManager::kTableReady, monsters));
  EXPECT_EQ(w->MonsterPage()->Group(4).size(), 1u);
  const uint32_t guide =
      s.Table("SGUIInfo",
              {{"1_start", {}}, {"1_name", {"N"}}, {"1_xywh", {"1", "2", "3", "4"}}, {"1_desc", {"d"}}, {"1_end", {}}});
  EXPECT_TRUE(w->OnTimer(0x100017, MetaTableManager::kTableReady, guide));
  EXPECT_EQ(w->HelpPage()->GuidePage()->Rows().size(), 1u);
  // Not found and other statuses change nothing; every id of the range is taken.
  EXPECT_TRUE(w->OnTimer(0x100003, MetaTableManager::kNotAvailable, events));
  EXPECT_TRUE(w->OnTimer(0x100003, 7, events));
  EXPECT_TRUE(w->EventRecords(2).empty());
  EXPECT_TRUE(s.Alerts().empty());
  delete w;
}

TEST(QorvinInfoWindow, TabSwitchesShowAndHideThePages) {
  InfoWindowStage s;
  s.manager->SetImmediateAnswers(false);
  auto* w = new QorvinInfoPane(1);
  w->Open();
  s.h.RunPasses(1);
  Pane* back = w->Background();

  // Timer 0 with keepLayer 0 shows the tab's layer; with 1 it keeps the one shown.
  EXPECT_TRUE(w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, 3, 0));
  EXPECT_EQ(w->CurrentTab(), 3);
  EXPECT_EQ(InfoShownLayer(*w, back), 3);
  // Showing tab 3 detaches the deeds page and attaches the event page, its view and the shared
  // title pane, whose picture becomes the event title.
  EXPECT_FALSE(w->GetDeedsPage()->GetParent());
  EXPECT_EQ(w->EventPage()->GetParent(), back);
  EXPECT_EQ(w->EventPage()->View()->GetParent(), back);
  EXPECT_EQ(w->TitlePane()->GetParent(), back);
  EXPECT_EQ(w->TitlePane()->Picture().pBaseAddr, InfoWindowLayout().eventTitle.pBaseAddr);
  s.h.RunPasses(1);
  EXPECT_EQ(w->EventPage()->CurrentTab(), 0) << "the page selects its first sub-tab";

  // Keeping the layer leaves layer 3 drawn under tab 1's pages; leaving the event tab detaches its
  // page and view and resets its sub-tab to -1, while the title swaps to the spell-and-skill
  // picture.
  EXPECT_TRUE(w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, 1, 1));
  EXPECT_EQ(InfoShownLayer(*w, back), 3);
  EXPECT_FALSE(w->EventPage()->GetParent());
  EXPECT_FALSE(w->EventPage()->View()->GetParent());
  EXPECT_EQ(w->EventPage()->CurrentTab(), -1);
  EXPECT_EQ(w->SpellPage()->GetParent(), back);
  EXPECT_EQ(w->TitlePane()->GetParent(), back);
  EXPECT_EQ(w->TitlePane()->Picture().pBaseAddr, InfoWindowLayout().spellSkillTitle.pBaseAddr);

  // A tab outside the window switches nothing, and is still taken.
  EXPECT_TRUE(w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, 9, 0));
  // -1 cast to uintptr_t becomes the largest value, so this checks the top of the range rather
  // than a negative tab.
  EXPECT_TRUE(w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, static_cast<uintptr_t>(-1), 0));
  EXPECT_EQ(w->CurrentTab(), 1);

  w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, 4, 0);
  // The map tab opens its map view under the background and has no title pane; leaving for tab 7
  // closes that view again, and the help tab attaches its keyboard page but keeps it hidden.
  EXPECT_EQ(w->MapPage()->MapView()->OpenUnder(), back);
  EXPECT_FALSE(w->TitlePane()->GetParent());
  w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, 7, 0);
  EXPECT_FALSE(w->MapPage()->MapView()->OpenUnder());
  EXPECT_EQ(w->HelpPage()->KeyboardPage()->GetParent(), back);
  EXPECT_FALSE(w->HelpPage()->KeyboardPage()->IsVisible());
  // Stepping through 5, 6 and back to 0 must leave only the deeds page attached.
  for (int32_t tab : {5, 6, 0}) w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, static_cast<uintptr_t>(tab), 0);
  EXPECT_FALSE(w->HelpPage()->GetParent());
  EXPECT_FALSE(w->AlbumPage()->GetParent());
  EXPECT_FALSE(w->MonsterPage()->GetParent());
  EXPECT_EQ(w->GetDeedsPage()->GetParent(), back);

  // The quit tab's button: the window goes with no layer left.
  w->OnTimer(TabPane<LayeredImage>::kSwitchTimer, 0, 8);
  EXPECT_FALSE(w->IsOpen());
  EXPECT_FALSE(back->GetParent());
  EXPECT_FALSE(w->LayerPane()->GetParent());
  delete w;
}

TEST(QorvinInfoWindow, LayoutDataIsSharedAndFreedWithTheLastWindow) {
  InfoWindowStage s;
  s.manager->SetImmediateAnswers(false);
  auto* first = new QorvinInfoPane(1);
  // Each window's constructor adds a use of the shared layout; the first one loads the images and
  // later ones reuse them.
  EXPECT_EQ(InfoWindowLayoutUses(), 1);
  const uint8_t* background = InfoWindowLayout().background.pBaseAddr;
  ASSERT_TRUE(background);
  auto* second = new QorvinInfoPane(0);
  EXPECT_EQ(InfoWindowLayoutUses(), 2);
  EXPECT_EQ(InfoWindowLayout().background.pBaseAddr, background) << "not loaded again";

  const InfoWindowLayoutData& d = InfoWindowLayout();
  EXPECT_EQ(d.tabs[2].button, (Rect{0, 120, 30, 180})) << "relative to MainTab";
  EXPECT_EQ(d.tabs[2].layer, (Rect{40, 30, 45, 80}));
  EXPECT_EQ(d.eventTabs[3].button, (Rect{0, 120, 15, 160})) << "relative to BTab";
  EXPECT_EQ(d.spellSkillTabs[0].button, (Rect{0, 160, 15, 200})) << "BTab4";
  EXPECT_EQ(d.helpTabs[1].button, (Rect{0, 240, 15, 280})) << "BTab6";
  EXPECT_EQ(d.worldTabs[1].button, (Rect{0, 50, 15, 100}));
  EXPECT_TRUE(d.spellSkillTabs[0].buttonImage.pBaseAddr && d.helpTabs[0].layerImage.pBaseAddr);

  // Two full windows each keep their own title pane.
  auto* third = new QorvinInfoPane(1);
  // The layout is shared but the title pane is not: deleting the first window must leave the
  // third's title pane alive.
  EXPECT_NE(third->TitlePane(), first->TitlePane());
  delete first;
  EXPECT_TRUE(third->TitlePane()->IsAlive());
  delete third;
  EXPECT_EQ(InfoWindowLayoutUses(), 1);
  delete second;
  EXPECT_EQ(InfoWindowLayoutUses(), 0);
  // At zero uses the layout data is cleared, images included, so its image pointers read null.
  EXPECT_FALSE(InfoWindowLayout().background.pBaseAddr) << "forgotten with the last use";
  EXPECT_FALSE(InfoWindowLayout().eventTabs[6].layerImage.pBaseAddr);
  // Releasing with no uses left keeps the count at 0 rather than going below it, and the next
  // window loads everything anew.
  ReleaseInfoWindowLayout();
  EXPECT_EQ(InfoWindowLayoutUses(), 0);
  auto* again = new QorvinInfoPane(0);
  EXPECT_TRUE(InfoWindowLayout().background.pBaseAddr) << "loaded anew";
  delete again;
}

}  // namespace
