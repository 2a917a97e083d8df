// The application's window opener: the map view's field map requests open
// and close the field map pane, the player's own look reaches the
// equipment window's figure, 0x36 fills and opens the user count window,
// the paper packets open the papers, and the board packet the web board.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "app/GameWindowOpener.h"
#include "dialogs/EditablePaperPane.h"
#include "dialogs/FieldMap.h"
#include "dialogs/FieldMapInfo.h"
#include "dialogs/SSMap.h"
#include "panels/BrowserControlPane.h"
#include "panels/BrowserDialogPane.h"
#include "panels/EquipPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/ShowUsersPane.h"
#include "panels/UserLookPane.h"
#include "panes/BlackHole.h"
#include "panes/GUI.h"
#include "panes/MainScreenLayout.h"
#include "panes/Screen.h"
#include "platform/CookieStore.h"
#include "support/formats/PacketWriter.h"
#include "support/PaneHarness.h"
#include "support/PanelHarness.h"
#include "support/formats/UsersSampleData.h"

TEST(GameWindowOpener, OpensAndClosesTheFieldMap) {
  PaneHarness h;
  ResetFieldMapInfo();
  {
    GameWindowOpener opener;
    EXPECT_EQ(&WindowOpener::Current(), &opener);
    // A map without definitions: one text point, start and destination 0.
    FieldMapRequest request;
    request.name = "z";
    FieldMapDestination d;
    d.x = 40;
    d.y = 30;
    d.text = "p";
    d.valueC = 1;
    d.valueD = 2;
    d.x2 = 3;
    d.y2 = 4;
    request.destinations.push_back(d);
    WindowOpener::Current().OpenFieldMap(request);
    FieldMapPane* map = FieldMapPane::OpenMap();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->GetPointCount(), 1);
    EXPECT_EQ(map->GetPoint(0)->X(), 40);
    EXPECT_EQ(map->GetPoint(0)->Y(), 30);
    EXPECT_EQ(map->GetPoint(0)->GetValues().a, 1);
    EXPECT_EQ(map->GetPoint(0)->GetValues().b, 2);
    EXPECT_EQ(map->GetPoint(0)->GetValues().c1, 3);
    EXPECT_EQ(map->GetPoint(0)->GetValues().c2, 4);
    EXPECT_FALSE(GameWindowOpener::PlayerIsFemale()) << "no player pane";
    WindowOpener::Current().CloseFieldMap();
    EXPECT_EQ(FieldMapPane::OpenMap(), nullptr);
    h.RunPasses(1);
  }
  EXPECT_EQ(dynamic_cast<GameWindowOpener*>(&WindowOpener::Current()), nullptr) << "uninstalled when it goes";
  ResetFieldMapInfo();
}

TEST(GameWindowOpener, TheOwnLookReachesTheEquipmentWindow) {
  PanelHarness stage;
  GUI gui;
  ResetMainScreenLayout();
  GameWindowOpener opener;
  // Without a window the look goes nowhere.
  stage.PlacePlayer(7, 10, 10, "Hero");
  auto* window = new EquipPane;
  EXPECT_FALSE(window->AppearanceKnown());
  // The map view updates the player's own figure.
  stage.PlacePlayer(7, 11, 10, "Hero");
  EXPECT_TRUE(window->AppearanceKnown());
  BlackHole::DestroyPaneNow(window);
  stage.Panes().Bin()->Purge();
  game_screen::Forget();
  ResetMainScreenLayout();
}

TEST(GameWindowOpener, UserCountsFillAndOpenTheUserCountWindow) {
  PanelHarness stage;
  GUI gui;
  ResetMainScreenLayout();
  LoadMainScreenLayout();
  GameWindowOpener opener;
  const std::vector<uint8_t> packet = users_sample::UserCountsPacket();
  // Without the window nothing happens.
  opener.ShowUserCounts(packet.data(), static_cast<uint32_t>(packet.size()));
  auto* window = new ShowUsersPane(stage.GameScreen(), MainLayout().usersDialogRect);
  window->Hide();
  // A payload cut inside its header opens nothing.
  opener.ShowUserCounts(packet.data(), 4);
  EXPECT_FALSE(window->IsShown());
  opener.ShowUserCounts(packet.data(), static_cast<uint32_t>(packet.size()));
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(window->Total(), 128);
  EXPECT_EQ(window->AllRecords().size(), 9u);
  EXPECT_EQ(window->List()->GetItemCount(), 9);
  BlackHole::DestroyPaneNow(window);
  stage.Panes().Bin()->Purge();
  game_screen::Forget();
  ResetMainScreenLayout();
}

TEST(GameWindowOpener, TheOtherLookOpensAndLeavesWithTheMapView) {
  PanelHarness stage;
  GUI gui;
  ResetMainScreenLayout();
  GameWindowOpener opener;
  stage.PlacePlayer(7, 10, 10, "Hero");
  std::vector<uint8_t> human = {0x33, 0, 12, 0, 10, 2, 0, 0, 0, 90, 0, 5, 0x21, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1, 2, 3,
                                'A', 'n', 'n'};
  stage.Feed(human);
  std::vector<uint8_t> look = {0x34, 0, 0, 0, 90};
  look.resize(look.size() + 28 + 1, 0);
  const uint8_t rest[] = {3, 'A', 'n', 'n', 1, 0, 1, 0, 0, 0};
  look.insert(look.end(), std::begin(rest), std::end(rest));
  stage.Feed(look);
  UserLookPane* window = UserLookPane::GetInstance();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Look().name, "Ann");
  EXPECT_TRUE(window->AppearanceKnown());
  LiveRef<Pane> alive(window);
  stage.Map().DestroyView();
  stage.Run(1);
  EXPECT_EQ(alive.Get(), nullptr);
  stage.Panes().Bin()->Purge();
  game_screen::Forget();
  ResetMainScreenLayout();
}

// The map view's paper packets reach the papers: 0x1B the writable one, 0x35
// the read-only one; 0x6B shows the paper map.
TEST(GameWindowOpener, PaperPacketsOpenThePapersAndThePaperMap) {
  PanelHarness stage;
  GameWindowOpener opener;
  const std::vector<uint8_t> letter = {0x1B, 4, 0, 10, 8, 0, 2, 'h', 'i'};
  const std::vector<uint8_t> sign = {0x35, 0, 10, 8, 1, 0, 2, 'n', 'o'};
  EXPECT_TRUE(stage.Feed(letter));
  EXPECT_TRUE(stage.Feed(sign));
  std::vector<EditablePaperPane*> papers;
  for (Pane* p : Screen::GetInstance()->ChildPanes(stage.GameScreen()))
    if (auto* paper = dynamic_cast<EditablePaperPane*>(p)) papers.push_back(paper);
  ASSERT_EQ(papers.size(), 2u);
  // The tree lists the newer paper first.
  if (papers[0]->Mode() != EditablePaperPane::kWritable) std::swap(papers[0], papers[1]);
  EXPECT_EQ(papers[0]->Mode(), EditablePaperPane::kWritable);
  EXPECT_EQ(papers[0]->PaperId(), 4);
  EXPECT_FALSE(papers[0]->IsCentred());
  EXPECT_EQ(papers[1]->Mode(), EditablePaperPane::kReadOnly);
  EXPECT_TRUE(papers[1]->IsCentred());
  for (EditablePaperPane* p : papers) p->Close();
  // No picture for the paper map in this archive: made, but not shown.
  EXPECT_TRUE(stage.Feed({0x6B, 0}));
  ASSERT_NE(SSMap::GetInstance(), nullptr);
  EXPECT_FALSE(SSMap::GetInstance()->IsLoaded());
  SSMap::DestroyInstance();
  stage.Run(1);
  EditablePaperPane::ForgetPictures();
}

// 0x62 opens the web board dialog at the layout's board rectangle; a second
// board reaches the same dialog.
TEST(GameWindowOpener, BoardPacketsOpenTheWebBoardDialog) {
  PanelHarness stage;
  GUI gui;
  ResetMainScreenLayout();
  LoadMainScreenLayout();
  GameWindowOpener opener;
  EXPECT_TRUE(stage.Feed(PacketWriter(0x62).U8(1).Str8("http://b.x").Str8("http://b.x/a").Str8("domain=d&i")));
  BrowserDialogPane* dialog = BrowserDialogPane::GetInstance();
  ASSERT_NE(dialog, nullptr);
  Rect frame;
  dialog->GetFrame(&frame);
  EXPECT_EQ(frame, MainLayout().boardDialogRect);
  EXPECT_EQ(dialog->Browser()->BaseUrl(), "http://b.x");
  EXPECT_TRUE(stage.Feed(PacketWriter(0x62).U8(1).Str8("http://c.y").Str8("http://c.y/a").Str8("")));
  EXPECT_EQ(BrowserDialogPane::GetInstance(), dialog);
  EXPECT_EQ(dialog->Browser()->BaseUrl(), "http://c.y");
  ASSERT_NE(dialog->Offer(), nullptr);
  EXPECT_EQ(dialog->Offer()->Address(), "http://c.y/a") << "one offer, of the newest start page";
  dialog->Close();
  stage.Run(1);
  EXPECT_EQ(BrowserDialogPane::GetInstance(), nullptr);
  EXPECT_TRUE(stage.Panes().DumpTree().find("AlertPane") == std::string::npos) << "the offer goes with the dialog";
  plat::CookieStore::Current().Clear();
  game_screen::Forget();
  ResetMainScreenLayout();
}
