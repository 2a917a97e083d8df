// The game screen built from the main menu by the running program on the
// sample data set: what stands after the build and after the story's start,
// a second build over a standing screen, and every checked step made to fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/story/AdvStoryPane.h"
#include "app/DeveloperConsole.h"
#include "app/GameScreenBuilder.h"
#include "app/PlayerLists.h"
#include "app/QorvinApp.h"
#include "core/ClientPlayerName.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/HierList.h"
#include "core/InputMan.h"
#include "core/LObject.h"
#include "dialogs/ButtonGroupViewPane.h"
#include "dialogs/FamilyListDialogPane.h"
#include "panels/BackPane.h"
#include "panels/BtmButtonsPane.h"
#include "panels/CommandLineInputPane.h"
#include "panels/EquipPane.h"
#include "panels/GameButtonsPane.h"
#include "panels/GameMessagePane.h"
#include "panels/GameScreenPanes.h"
#include "panels/InventoryPane.h"
#include "panels/LoadUsersPane.h"
#include "panels/OrbPane.h"
#include "panels/ShowUsersPane.h"
#include "panels/SidePanel.h"
#include "panels/SpellDelayControlPane.h"
#include "panels/StatusInfoPane.h"
#include "panels/SystemMessagePane.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/ControlPane.h"
#include "panes/DummyPane.h"
#include "panes/MainScreenLayout.h"
#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditPane.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "screens/MainMenu.h"
#include "support/StoryIntro.h"
#include "support/TempDir.h"
#include "support/formats/AdventureSampleData.h"
#include "world/BlindPane.h"
#include "world/ConnectionIndicator.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/StaticEffectMap.h"
#include "world/UserPane.h"
#include "world/WeatherPane.h"

#ifndef QV_SAMPLE_DATA_BUILDER
#define QV_SAMPLE_DATA_BUILDER ""
#endif

namespace {

void CollectBuilderAlerts(const HierList* list, std::vector<AlertPane*>& out) {
  for (int32_t i = 0; list && i < list->GetCount(); ++i) {
    const HierList::Entry* e = list->EntryAt(i);
    const PaneNode* node = Screen::NodeOf(e);
    if (!Screen::IsNodeAlive(node) || node->removed) continue;
    if (auto* alert = dynamic_cast<AlertPane*>(node->pane)) out.push_back(alert);
    CollectBuilderAlerts(e->child, out);
  }
}

// Every pane the builder makes, and the grid it makes with the map view.
bool NoGameScreenPaneLeft() {
  return !BackPane::GetInstance() && !MapPane::GetInstance() && !WeatherPane::GetInstance() &&
         !GameMessagePane::GetInstance() && !SystemMessagePane::GetInstance() && !OrbPane::GetInstance() &&
         !BtmButtonsPane::GetInstance() && !UserPane::GetInstance() && !side_panel::Get() &&
         !ButtonGroupViewPane::GetInstance() && !StaticEffectMap::GetInstance() && !player_lists::Get() &&
         !ConnectionIndicator::GetInstance();
}

Rect BuilderFrameOf(const Pane* pane) {
  Rect r;
  pane->GetFrame(&r);
  return r;
}

// The program started on the sample data set (made once for the suite),
// windowed and headless, with the main menu open.
class GameScreenBuilderStage : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    const std::string builder = QV_SAMPLE_DATA_BUILDER;
    if (builder.empty()) return;
    data = new TempDir;
    const std::string command = "\"" + builder + "\" \"" + data->Path() + "\" >/dev/null";
    built = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    delete data;
    data = nullptr;
  }

  void SetUp() override {
    if (!data) GTEST_SKIP() << "built without the sample data builder";
    ASSERT_TRUE(built);
    ResetFatalErrorForTests();
    AppOptions options;
    options.dataFolder = data->Path();
    app->SetOptions(options);
    AppSettings windowed;
    windowed.fullScreen = 0;
    ASSERT_EQ(app->Init(windowed), 0) << (app->InitFailure() ? app->InitFailure() : "");
    started = true;
    // The start terminal hands over to the menu when the link greets it.
    app->SetPassLimit(1);
    app->Run();
    app->SetPassLimit(0);
    for (int pass = 0; pass < 400 && !MainMenuPane::GetInstance(); ++pass) Pump(1);
    menu = MainMenuPane::GetInstance();
    ASSERT_NE(menu, nullptr);
    Pump(2);
    server = LocalServer::GetInstance();
    ASSERT_NE(server, nullptr);
  }
  void TearDown() override {
    GameScreenBuilder::SetCheckProbe(nullptr);
    ResetFatalErrorForTests();
    if (started) {
      EXPECT_EQ(app->Shutdown(), 0);
      // A fade left black goes with the screen, and so does a story screen
      // still open.
      EXPECT_EQ(BlindPane::GetInstance(), nullptr);
      EXPECT_EQ(AdvStoryPane::OpenCount(), 0);
      EXPECT_EQ(BackPane::GetInstance(), nullptr);
    }
    app->SetOptions(AppOptions{});
    plat::ChangeFolder(savedFolder);
    plat::SetProgramFolder(".");
  }

  // Passes of the main loop, each after 50 ms of the clock.
  void Pump(int passes) {
    for (int i = 0; i < passes; ++i) {
      plat::AdvanceFakeClock(50);
      EventDispatcher::GetInstance()->RunOnce();
    }
  }
  // What character creation does before it builds.
  bool StartNewGame() {
    server->SetStartLabel("START");
    return GameScreenBuilder::Build(*menu->Menu());
  }
  std::vector<AlertPane*> Alerts() const {
    std::vector<AlertPane*> alerts;
    CollectBuilderAlerts(Screen::GetInstance(), alerts);
    return alerts;
  }

  static inline TempDir* data = nullptr;
  static inline bool built = false;
  QorvinApp* app = QorvinApp::GetInstance();
  std::string savedFolder = plat::CurrentFolder();
  bool started = false;
  MainMenuPane* menu = nullptr;
  LocalServer* server = nullptr;
};

TEST_F(GameScreenBuilderStage, TheScreenStandsInCreationOrderAndTheStoryStartsOnIt) {
  ASSERT_TRUE(StartNewGame());
  BackPane* bar = BackPane::GetInstance();
  MapPane* view = MapPane::GetInstance();
  UserPane* user = UserPane::GetInstance();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(user, nullptr);
  const std::vector<Pane*> expected = {bar,
                                       view,
                                       WeatherPane::GetInstance(),
                                       GameMessagePane::GetInstance(),
                                       ConnectionIndicator::GetInstance(),
                                       SystemMessagePane::GetInstance(),
                                       OrbPane::GetInstance(),
                                       EquipPane::GetInstance(),
                                       BtmButtonsPane::GetInstance(),
                                       user,
                                       // made by the side panel's spell page
                                       SpellDelayControlPane::GetInstance(),
                                       // made hidden by the side panel's window row
                                       ShowUsersPane::GetInstance(),
                                       // made hidden by the user count window
                                       LoadUsersPane::GetInstance(),
                                       side_panel::Get(),
                                       ButtonGroupViewPane::GetInstance()};
  for (Pane* p : expected) ASSERT_NE(p, nullptr);
  EXPECT_EQ(game_screen::Recorded(), expected);
  EXPECT_FALSE(ShowUsersPane::GetInstance()->IsShown());
  EXPECT_EQ(Screen::GetInstance()->GetParent(ShowUsersPane::GetInstance()), bar);
  EXPECT_FALSE(LoadUsersPane::GetInstance()->IsShown());
  EXPECT_EQ(Screen::GetInstance()->GetParent(LoadUsersPane::GetInstance()), bar);
  EXPECT_NE(player_lists::Get(), nullptr) << "the personal lists come with the player's pane";
  EXPECT_NE(StaticEffectMap::GetInstance(), nullptr);
  EXPECT_EQ(MainMenuPane::GetInstance(), nullptr);

  Screen* tree = Screen::GetInstance();
  EXPECT_EQ(BuilderFrameOf(bar), (Rect{0, 0, 480, 640}));
  EXPECT_EQ(BuilderFrameOf(view), (Rect{-26, -54, 338, 674}));
  EXPECT_EQ(BuilderFrameOf(WeatherPane::GetInstance()), (Rect{2, 2, 310, 618}));
  EXPECT_EQ(BuilderFrameOf(GameMessagePane::GetInstance()), GameMessagePane::kGameFrame);
  EXPECT_EQ(BuilderFrameOf(ConnectionIndicator::GetInstance()), MainLayout().pingRect);
  EXPECT_EQ(ConnectionIndicator::GetInstance()->CurrentIcon(), 2) << "the ping icon starts in the middle";
  EXPECT_EQ(BuilderFrameOf(SystemMessagePane::GetInstance()).bottom, SystemMessagePane::kResetBottom);
  for (Pane* p : {static_cast<Pane*>(view), static_cast<Pane*>(WeatherPane::GetInstance()),
                  static_cast<Pane*>(ConnectionIndicator::GetInstance()),
                  static_cast<Pane*>(SystemMessagePane::GetInstance()), static_cast<Pane*>(GetDummyPane(0))})
    EXPECT_EQ(tree->GetParent(p), bar);
  EXPECT_FALSE(user->IsInTree()) << "the map view draws the player";
  EXPECT_TRUE(user->IsRegisteredForInput());

  GameButtonsPane* panel = side_panel::Get();
  EXPECT_EQ(panel->MessageBox(), SystemMessagePane::GetInstance());
  EXPECT_EQ(tree->GetParent(panel), bar);
  EXPECT_EQ(panel->CurrentPage(), static_cast<Pane*>(panel->StatusPage())) << "the game starts on the status page";
  EXPECT_TRUE(panel->IsPressed(GameButtonsPane::kStatusPage));

  const ClientHooks& hooks = server->GetClientHooks();
  EXPECT_TRUE(hooks.fadeIn && hooks.fadeOut && hooks.flashBottomButton);
  EXPECT_TRUE(hooks.showPanel && hooks.isInventoryExpanded && hooks.flashPanelButton);
  EXPECT_TRUE(hooks.isGroupHighlightShown && hooks.isGroupHighlightRequested && hooks.requestGroupHighlight &&
              hooks.requestSelfLook);

  // The map view's request starts the new game: its intro first, then the
  // story, which puts the player on the start map, listed by id, so that
  // what the server sends about him finds him; the story's notice reached
  // the message box.
  ASSERT_TRUE(story_intro::WaitUntilShown([this] { Pump(1); }, 40));
  story_intro::EndShown();
  Pump(140);
  ASSERT_TRUE(view->IsMapEntered());
  EXPECT_EQ(view->GetGrid().GetMapNumber(), adventure_sample::kStartMapNumber);
  EXPECT_NE(user->GetId(), 0u);
  EXPECT_EQ(view->GetObjectList()->FindById(user->GetId()), user);
  EXPECT_EQ(view->GetPlayer(), user);
  // The story's notice and its gifts reached the side panel.
  const SystemMessagePane* box = SystemMessagePane::GetInstance();
  const std::string shown(reinterpret_cast<const char*>(box->GetTextPointer()), box->GetTextLength());
  EXPECT_NE(shown.find("모험을 시작합니다."), std::string::npos);
  int items = 0;
  for (uint8_t slot = 0; slot < InventoryPane::kSlotCount; ++slot)
    items += panel->Inventory()->GetItem(slot) != nullptr;
  EXPECT_GT(items, 0);

  // Taken down through the registry: every pane and every joined hook goes,
  // and the menu comes back.
  game_screen::TearDown(true);
  EXPECT_TRUE(NoGameScreenPaneLeft());
  EXPECT_EQ(player_lists::Get(), nullptr);
  const ClientHooks& after = server->GetClientHooks();
  EXPECT_FALSE(after.fadeIn || after.fadeOut || after.flashBottomButton || after.isGroupHighlightShown ||
               after.isGroupHighlightRequested || after.requestGroupHighlight || after.requestSelfLook ||
               after.showPanel || after.isInventoryExpanded || after.flashPanelButton);
  EXPECT_TRUE(after.showGameOver) << "the story screens' hooks stay";
  EXPECT_NE(MainMenuPane::GetInstance(), nullptr);
}

// The group window the build made: opened with 'y', it lists the group
// after the player invites the sample companion (the request the character
// menu sends), led by the player; the leader's button takes the companion
// out again, after which the server reports no group.
TEST_F(GameScreenBuilderStage, TheGroupWindowListsTheInvitedCompanionAndItsLeaderTakesHimOut) {
  ASSERT_TRUE(StartNewGame());
  EXPECT_NE(player_lists::Get(), nullptr) << "read with the player's pane";
  Pump(140);
  // The player's name as character creation leaves it.
  const std::string nameBefore = ClientPlayerName();
  SetClientPlayerName(server->GetUserHuman()->GetDisplayName());
  ButtonGroupViewPane* window = ButtonGroupViewPane::GetInstance();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsShown()) << "made hidden";
  UserPane* user = UserPane::GetInstance();
  Event key;
  key.kind = kKeyDown;
  key.keyCode = 'y';
  EXPECT_TRUE(MapPane::GetInstance()->OnKeyEvent(key));
  Pump(10);
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(Screen::GetInstance()->GetParent(window), ScreenPane::GetInstance());
  EXPECT_EQ(user->GetGroupMemberCount(), 0);

  ButtonGroupViewPane::SendGroupRequest(adventure_sample::kCompanion);
  Pump(10);
  ASSERT_EQ(user->GetGroupMemberCount(), 2);
  EXPECT_TRUE(IsPlayerGroupName(user->GetGroupMember(0).name, ClientPlayerName()));
  EXPECT_EQ(user->GetGroupMember(0).leader, 1);
  EXPECT_STREQ(user->GetGroupMember(1).name, adventure_sample::kCompanion);
  EXPECT_FALSE(window->GetControl(1)->IsEnabled()) << "the player's own button";
  EXPECT_TRUE(window->GetControl(2)->IsEnabled());

  window->OnControlEvent(2, 7);
  Pump(10);
  EXPECT_EQ(user->GetGroupMemberCount(), 0);
  EXPECT_FALSE(window->GetControl(2)->IsEnabled());
  EXPECT_TRUE(window->IsShown());
  SetClientPlayerName(nameBefore.c_str());
}

// The equipment window's Family button opens one family list, filled from
// the player's settings; a second press raises it, and it goes with the
// screen.
TEST_F(GameScreenBuilderStage, TheFamilyButtonOpensOneFamilyListThatGoesWithTheScreen) {
  ASSERT_TRUE(StartNewGame());
  Pump(20);
  EquipPane* equipment = EquipPane::GetInstance();
  ASSERT_NE(equipment, nullptr);
  ASSERT_NE(equipment->GetControl(EquipPane::kFamilyButton), nullptr) << "the sample window has the button";
  equipment->OnControlEvent(EquipPane::kFamilyButton, 7);
  FamilyListDialogPane* dialog = FamilyListDialogPane::OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->RowCount(), 20);
  EXPECT_EQ(dialog->OwnName(), ClientPlayerName());
  equipment->OnControlEvent(EquipPane::kFamilyButton, 7);
  EXPECT_EQ(FamilyListDialogPane::OpenDialog(), dialog);
  EXPECT_TRUE(game_screen::IsRecorded(dialog));
  game_screen::TearDown(true);
  EXPECT_EQ(FamilyListDialogPane::OpenDialog(), nullptr);
  EXPECT_TRUE(NoGameScreenPaneLeft());
}

// Creation darkens the screen before the build; the bar goes in behind the
// black, the intro rolls over it, and then the story's arrival of the
// player lightens it.
TEST_F(GameScreenBuilderStage, TheGameScreenComesUpBehindTheFadeAndTheStoryLightensIt) {
  BlindPane::FadeIn(nullptr, 0);
  Pump(20);
  ASSERT_NE(BlindPane::GetInstance(), nullptr);
  ASSERT_EQ(BlindPane::GetInstance()->GetLevel(), BlindPane::kBlackLevel);
  ASSERT_TRUE(StartNewGame());
  const std::vector<Pane*> top = Screen::GetInstance()->ChildPanes(ScreenPane::GetInstance());
  ASSERT_FALSE(top.empty());
  EXPECT_EQ(top.front(), BlindPane::GetInstance()) << "the fade stays in front";
  // The intro comes first: the world behind the black is not lit before it.
  ASSERT_TRUE(story_intro::WaitUntilShown([this] { Pump(1); }, 40));
  ASSERT_NE(BlindPane::GetInstance(), nullptr) << "the world came before the intro";
  EXPECT_EQ(BlindPane::GetInstance()->GetLevel(), BlindPane::kBlackLevel);
  EXPECT_FALSE(MapPane::GetInstance()->IsMapEntered());
  story_intro::EndShown();
  Pump(160);
  EXPECT_EQ(BlindPane::GetInstance(), nullptr);
  EXPECT_TRUE(MapPane::GetInstance()->IsMapEntered());
}

// CONTINUE loads the save, darkens the screen and builds behind the black.
TEST_F(GameScreenBuilderStage, ContinueBuildsTheGameScreenAfterTheFade) {
  server->Save(LocalServer::kSavePath);
  menu->Menu()->selection = MainMenu::kContinue;
  menu->Menu()->OnButton();
  EXPECT_EQ(BackPane::GetInstance(), nullptr) << "not before the screen is black";
  Pump(20);
  ASSERT_NE(BackPane::GetInstance(), nullptr);
  EXPECT_EQ(game_screen::Recorded().size(), 15u);
  ASSERT_NE(BlindPane::GetInstance(), nullptr);
  EXPECT_EQ(BlindPane::GetInstance()->GetLevel(), BlindPane::kBlackLevel);
  EXPECT_EQ(MainMenuPane::GetInstance(), nullptr);
}

// A build over a standing game screen (from a menu opened over it) keeps
// every pane but the notice lines and the bottom buttons, which are new.
TEST_F(GameScreenBuilderStage, ASecondBuildReplacesOnlyTheNoticeLinesAndTheBottomButtons) {
  ASSERT_TRUE(StartNewGame());
  Pump(20);
  const std::vector<Pane*> first = game_screen::Recorded();
  ASSERT_EQ(first.size(), 15u);
  // The replaced panes are freed and their addresses may go to new panes, so
  // they are watched by serial.
  const LiveRef<Pane> oldNotice(first[3]);
  const LiveRef<Pane> oldButtons(first[8]);
  StaticEffectMap* effects = StaticEffectMap::GetInstance();
  menu = OpenMainMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(GameScreenBuilder::Build(*menu->Menu()));
  const std::vector<Pane*> second = game_screen::Recorded();
  ASSERT_EQ(second.size(), 15u);
  // Kept, in their first order; then the two new ones.
  const std::vector<Pane*> kept = {first[0],  first[1],  first[2],  first[4],  first[5],  first[6], first[7],
                                   first[9],  first[10], first[11], first[12], first[13], first[14]};
  EXPECT_EQ(std::vector<Pane*>(second.begin(), second.begin() + 13), kept);
  EXPECT_EQ(second[13], GameMessagePane::GetInstance());
  EXPECT_EQ(second[14], BtmButtonsPane::GetInstance());
  EXPECT_EQ(side_panel::Get(), first[13]);
  EXPECT_EQ(ButtonGroupViewPane::GetInstance(), first[14]);
  EXPECT_EQ(oldNotice.Get(), nullptr);
  EXPECT_EQ(oldButtons.Get(), nullptr);
  EXPECT_EQ(StaticEffectMap::GetInstance(), effects);
  EXPECT_EQ(Screen::GetInstance()->GetParent(GetDummyPane(0)), BackPane::GetInstance());
  Pump(2);
  EXPECT_EQ(MainMenuPane::GetInstance(), nullptr);
}

// A fatal error read after any call of a checked step takes back, newest
// first, everything this build made; the menu comes back on screen and in
// input with the alert, and only a failed attachment or registration of
// the message box, the orbs or the side panel leaves the code in the menu.
TEST_F(GameScreenBuilderStage, AFailedStepTakesTheBuildBackAndShowsTheMenuWithAnAlert) {
  struct Case {
    int step;
    int call;  // 1: the construction, then the attachment and registration
    bool codeKept;
  };
  const Case cases[] = {{3, 1, false},  {3, 3, false},  {4, 1, false},  {4, 2, false}, {4, 3, false},
                        {8, 1, false},  {8, 2, true},   {8, 3, true},   {9, 1, false}, {9, 2, true},
                        {12, 1, false}, {12, 2, false}, {13, 1, false}, {13, 2, true}, {13, 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.step << " call " << c.call);
    int calls = 0;
    GameScreenBuilder::SetCheckProbe([&](int step) {
      if (step == c.step && ++calls == c.call) SetFatalError();
    });
    MainMenu* m = menu->Menu();
    m->errorCode = 0;
    EXPECT_FALSE(StartNewGame());
    EXPECT_EQ(calls, c.call);
    EXPECT_TRUE(game_screen::Recorded().empty());
    EXPECT_TRUE(NoGameScreenPaneLeft());
    EXPECT_EQ(player_lists::Get(), nullptr);
    EXPECT_EQ(MainMenuPane::GetInstance(), menu);
    EXPECT_TRUE(menu->IsInTree());
    EXPECT_TRUE(menu->IsRegisteredForInput());
    EXPECT_EQ(m->errorCode, c.codeKept ? GetFatalError() : 0);
    const std::vector<AlertPane*> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->Text(), MainMenuPane::kNoGameScreenText);
    EXPECT_FALSE(server->GetClientHooks().fadeIn);
    // The next case starts from a clean menu again.
    BlackHole::DestroyPaneNow(alerts[0]);
    ResetFatalErrorForTests();
    Pump(2);
  }
}

}  // namespace

// F11 on the game screen does nothing in player builds; with the developer
// console wired it opens the console line on the bottom line, and a line
// typed there places an item on the map.
TEST_F(GameScreenBuilderStage, F11OpensTheCommandConsoleOnlyWhenTheDeveloperConsoleIsWired) {
  ASSERT_TRUE(StartNewGame());
  ASSERT_TRUE(story_intro::WaitUntilShown([this] { Pump(1); }, 40));
  story_intro::EndShown();
  Pump(140);
  MapPane* view = MapPane::GetInstance();
  ASSERT_TRUE(view && view->IsMapEntered());
  const auto press = [this](uint8_t key) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = key;
    EventMan::GetInstance()->PostEvent(e);
    Pump(2);
  };
  const auto consoleOpen = [] { return HasPaneOfClass(*Screen::GetInstance(), "CommandLineInputPane"); };
  if (!kDeveloperConsole) {
    press(command_console::kDeveloperKey);
    EXPECT_FALSE(consoleOpen());
  }
  InstallDeveloperConsole();
  press(command_console::kDeveloperKey);
  ASSERT_TRUE(consoleOpen());
  auto* editor = dynamic_cast<TextEditPane*>(InputMan::GetInstance()->GetTextEditPane());
  ASSERT_NE(editor, nullptr);
  editor->InsertText("put_item 3 10 12 500");
  press(13);
  EXPECT_FALSE(consoleOpen());
  ASSERT_NE(view->FindObject(500), nullptr);
  EXPECT_EQ(view->FindObject(500)->GetCellX(), 10u);
  EXPECT_EQ(view->FindObject(500)->GetCellY(), 12u);
}
