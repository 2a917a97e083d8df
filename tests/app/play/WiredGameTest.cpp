// The program as a whole, wired by its own start-up: the sample data set
// built into a fresh folder, the program started there headless on the fake
// clock and played through the menu and START to the game screen with the
// opening of the play-through script. Then every registered seam must be
// filled or excused, and each group of seams the application fills is
// shown doing its work for the player; and the player's steps scroll the
// map over drawn ground, by day and under the night's overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/LocalSocket.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_MonsterObject.h"
#include "app/EmptySeams.h"
#include "app/QorvinApp.h"
#include "core/Edition.h"
#include "core/EventDispatcher.h"
#include "core/Seams.h"
#include "core/SpecialServerFlag.h"
#include "core/TimerHandler.h"
#include "dialogs/BSWorldMapPane.h"
#include "display/DirectDrawCanvas.h"
#include "display/ImageLib.h"
#include "link/DeliverServerPacket.h"
#include "packet/Opcodes.h"
#include "panels/BackPane.h"
#include "panels/BlockListenInputPane.h"
#include "panels/DescPane.h"
#include "panels/GameButtonsPane.h"
#include "panels/GoldDialogPane.h"
#include "panels/InventoryPane.h"
#include "panels/ItemPane.h"
#include "panels/SidePanel.h"
#include "panels/SkillSpellPage.h"
#include "panels/SpellInvItemPane.h"
#include "panels/SystemMessagePane.h"
#include "panes/BlackHole.h"
#include "panes/MessageDialogBase.h"
#include "panes/MetaTableManager.h"
#include "panes/PaneRoles.h"
#include "panes/PaneTreeDump.h"
#include "panes/PortraitControlPane.h"
#include "panes/QuestionMessageDialog.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "panes/TextEditPane.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/InputScript.h"
#include "platform/InputScriptPlayer.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "screens/Config.h"
#include "screens/ServerSelectDialogPane.h"
#include "screens/UrlAlertPane.h"
#include "support/LeaveSteps.h"
#include "support/LocalServerHarness.h"
#include "support/PaneHarness.h"
#include "support/TempDir.h"
#include "support/TestOutput.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/TerritorySampleData.h"
#include "world/HumanPane.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/ObjectPane.h"
#include "world/StaticEffectTables.h"
#include "world/UserPane.h"
#include "world/WeatherPane.h"
#include "world/WindowOpener.h"

#ifndef QV_SAMPLE_DATA_BUILDER
#define QV_SAMPLE_DATA_BUILDER ""
#endif
#ifndef QV_PLAY_FOLDER
#define QV_PLAY_FOLDER ""
#endif

namespace {

// The play-through's steps up to the game screen: the terminal, the menu,
// character creation and the fade into the game.
std::vector<plat::InputStep> WiredStepsToGameScreen(std::string* error) {
  std::vector<plat::InputStep> steps;
  if (!plat::LoadInputScript(std::string(QV_PLAY_FOLDER) + "/play-through.txt", &steps, error)) return {};
  for (size_t i = 0; i < steps.size(); ++i)
    if (steps[i].kind == plat::InputStepKind::Step && steps[i].text == "game screen") {
      steps.resize(i);
      break;
    }
  return steps;
}

void WiredPasses(int passes) {
  for (int i = 0; i < passes; ++i) {
    plat::AdvanceFakeClock(QorvinApp::kScriptPassMs);
    EventDispatcher::GetInstance()->RunOnce();
  }
}

void WiredDeliver(const std::vector<uint8_t>& packet) {
  DeliverServerPacket(packet.data(), static_cast<uint32_t>(packet.size()));
  WiredPasses(3);
}

// Plays a script on the game screen: empty when it ran to its end, else
// the failing step and what was on the screen.
std::string WiredPlay(const std::string& text) {
  std::vector<plat::InputStep> steps;
  std::string error;
  if (!plat::ParseInputScript(text, &steps, &error)) return error;
  QorvinApp* app = QorvinApp::GetInstance();
  app->SetInputScript(std::make_unique<plat::InputScriptPlayer>(std::move(steps), qvtest::TestOutputFolder()));
  plat::InputScriptPlayer* script = app->InputScript();
  // The passes of the main loop, without its start: running it again would
  // replay the program's opening steps (the intro video) over the game.
  for (int pass = 0; pass < 20000; ++pass) {
    plat::AdvanceFakeClock(QorvinApp::kScriptPassMs);
    const plat::InputScriptPlayer::State state = script->Pass();
    if (state == plat::InputScriptPlayer::State::Failed)
      return script->Error() + "\n" + DumpPaneTree(*Screen::GetInstance());
    plat::WindowEvent event;
    while (plat::PollWindowEvent(&event)) app->OnWindowEvent(event);
    app->ReleaseDC();
    EventDispatcher::GetInstance()->RunOnce();
    if (state == plat::InputScriptPlayer::State::Finished) return "";
  }
  return "the script did not end";
}

std::string WiredXY(Point p) { return std::to_string(p.h) + " " + std::to_string(p.v); }

// The middle of a slot on the screen.
Point WiredSlotPoint(const Pane* slot) {
  Point origin;
  Screen::GetInstance()->GetPaneOrigin(origin, slot);
  return Point{origin.v + 16, origin.h + 16};
}

// A screen point over bare ground near the player: the middle of a cell on
// the map, inside the map's part of the screen, off every figure (a figure
// would be offered the item instead). {-1, -1} when there is none.
Point WiredBareGround() {
  MapPane* view = MapPane::GetInstance();
  if (!view || !view->GetPlayer() || !view->GetObjectList()) return Point{-1, -1};
  Point origin;
  Screen::GetInstance()->GetPaneOrigin(origin, view);
  const ObjectPane* player = view->GetPlayer();
  const auto px = static_cast<int32_t>(player->GetCellX()), py = static_cast<int32_t>(player->GetCellY());
  for (int32_t d = 3; d <= 6; ++d)
    for (const Cell c : {Cell{px + d, py}, Cell{px, py + d}, Cell{px - d, py}, Cell{px, py - d}}) {
      if (!view->GetGeometry().IsInsideMap(c)) continue;
      const Point top = view->CellToPanePoint(c.x, c.y);
      const Point middle{top.v + 14, top.h};
      if (view->PanePointToCell(middle) != c) continue;
      const Point screen{origin.v + middle.v, origin.h + middle.h};
      if (screen.v < 20 || screen.v >= 300 || screen.h < 20 || screen.h >= 620) continue;
      bool onFigure = false;
      ObjectList* objects = view->GetObjectList();
      int32_t node = ObjectList::kNoNode;
      for (bool more = objects->GetLastInView(&node); more; more = objects->GetPrevInView(&node)) {
        const ObjectPane* object = objects->GetLiveObject(node);
        if (!object || (object->GetObjectKind() != kObjectHuman && object->GetObjectKind() != kObjectMonster)) continue;
        Rect frame;
        object->GetFrame(&frame);
        onFigure = onFigure || (middle.v >= frame.top - 8 && middle.v < frame.bottom + 8 &&
                                middle.h >= frame.left - 8 && middle.h < frame.right + 8);
      }
      if (!onFigure) return screen;
    }
  return Point{-1, -1};
}

// A drag from a slot to a point, as a hand makes it: press, leave the slot,
// move, release.
std::string WiredDrag(Point from, Point to) {
  const Point aside{from.v - 12, from.h + 12};
  return "mouse move " + WiredXY(from) + "\nwait 2\nmouse down " + WiredXY(from) + "\nwait 2\nmouse move " +
         WiredXY(aside) + "\nwait 2\nmouse move " + WiredXY(to) + "\nwait 2\nmouse up " + WiredXY(to) + "\nwait 10\n";
}

// The intro story run to its end: the player stands on the start map.
bool WiredStoryOver() {
  LocalServer* server = LocalServer::GetInstance();
  const ZA_HumanObject* player = server ? server->GetUserHuman() : nullptr;
  if (!player) return false;
  for (int n = 0; n < 20000 && !(player->GetMap() && PanesOfClass(*Screen::GetInstance(), "AdvStoryPane").empty());
       ++n) {
    plat::AdvanceFakeClock(QorvinApp::kScriptPassMs);
    EventDispatcher::GetInstance()->RunOnce();
  }
  return player->GetMap() != nullptr;
}

// The side panel on its inventory page.
InventoryPane* WiredInventoryPage() {
  GameButtonsPane* panel = side_panel::Get();
  if (!panel) return nullptr;
  // The intro story rolls over the black of the menu's fade and takes the
  // keys until its end; the fade of the world that follows takes them too.
  const Screen* tree = Screen::GetInstance();
  if ((HasPaneOfClass(*tree, "BlindPane") || HasPaneOfClass(*tree, "AdvStoryPane")) &&
      !WiredPlay("wait for no AdvStoryPane 9000\nwait for no BlindPane 600\nwait 20\n").empty())
    return nullptr;
  if (panel->CurrentPage() != panel->Inventory() && !WiredPlay("key A\nwait 10\n").empty()) return nullptr;
  return panel->CurrentPage() == panel->Inventory() ? panel->Inventory() : nullptr;
}

// Answers of the table source, as a requester hears them.
class WiredTableAsker : public TimerHandler {
 public:
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t) override {
    if (id != kId) return false;
    answers.push_back(a);
    return true;
  }
  static constexpr uint32_t kId = 7;
  std::vector<uintptr_t> answers;
};

class WiredGame : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    data_ = new TempDir;
    saved_ = new std::string(plat::CurrentFolder());
    const std::string command = std::string(QV_SAMPLE_DATA_BUILDER) + " " + data_->Path() + " >/dev/null";
    if (std::system(command.c_str()) != 0) {
      startError_ = new std::string("the sample data could not be built: " + command);
      return;
    }
    plat::SelectBackend(plat::Backend::Headless);
    plat::ClearScriptedEvents();
    plat::UseFakeClock(1000);
    std::string error;
    std::vector<plat::InputStep> steps = WiredStepsToGameScreen(&error);
    QorvinApp* app = QorvinApp::GetInstance();
    AppOptions options;
    options.dataFolder = data_->Path();
    options.headless = true;
    app->SetOptions(options);
    app->SetPassLimit(20000);
    if (steps.empty() || app->Init(AppSettings{}) != 0) {
      startError_ = new std::string("start-up failed: " + error + app->InitFailure());
      return;
    }
    app->SetInputScript(std::make_unique<plat::InputScriptPlayer>(std::move(steps), qvtest::TestOutputFolder()));
    app->Run();
    if (app->InputScript()->GetState() != plat::InputScriptPlayer::State::Finished)
      startError_ = new std::string("the way to the game screen stopped: " + app->InputScript()->Error() + "\n" +
                                    app->ScriptFailureTree());
  }
  static void TearDownTestSuite() {
    QorvinApp* app = QorvinApp::GetInstance();
    if (app->IsInitialised()) app->Shutdown();
    app->SetInputScript(nullptr);
    app->SetOptions(AppOptions{});
    app->SetPassLimit(0);
    plat::ClearScriptedEvents();
    plat::ChangeFolder(*saved_);
    plat::SetProgramFolder(".");
    delete startError_;
    startError_ = nullptr;
    delete saved_;
    delete data_;
  }
  void SetUp() override {
    ASSERT_EQ(startError_, nullptr) << *startError_;
    ASSERT_NE(BackPane::GetInstance(), nullptr) << "the game screen is not up";
  }

  static TempDir* data_;
  static std::string* saved_;
  static std::string* startError_;
};
TempDir* WiredGame::data_ = nullptr;
std::string* WiredGame::saved_ = nullptr;
std::string* WiredGame::startError_ = nullptr;

}  // namespace

// A hook that a subsystem declares and the application forgets shows up
// here by name; so does an excuse for a seam that is filled after all.
TEST_F(WiredGame, EverySeamIsFilledOrExcusedOnTheGameScreen) {
  std::vector<std::string> empty, unknownExcuses, filledExcuses;
  const auto excused = [](const char* name) {
    for (const EmptySeam& e : DeliberatelyEmptySeams())
      if (std::strcmp(e.name, name) == 0) return true;
    return false;
  };
  for (const seams::Seam& seam : seams::All())
    if (!seam.installed()) {
      if (!excused(seam.name)) empty.push_back(seam.name);
    } else if (excused(seam.name)) {
      filledExcuses.push_back(seam.name);
    }
  for (const EmptySeam& e : DeliberatelyEmptySeams()) {
    bool known = false;
    for (const seams::Seam& seam : seams::All()) known = known || std::strcmp(seam.name, e.name) == 0;
    if (!known) unknownExcuses.push_back(e.name);
  }
  EXPECT_GT(seams::All().size(), 100u) << "the registry lost its seams";
  EXPECT_EQ(empty, std::vector<std::string>{}) << "empty seams: install them in src/app or excuse them in "
                                                  "src/app/EmptySeams.cpp";
  EXPECT_EQ(filledExcuses, std::vector<std::string>{}) << "excused but filled";
  EXPECT_EQ(unknownExcuses, std::vector<std::string>{}) << "excuses that name no seam";
}

// The pane roles of the player: the world's stamp on a screenshot, pasting
// for a privileged player, and the player's own figure in the face dialog.
TEST_F(WiredGame, TheScreenshotCarriesTheChosenWorldsStamp) {
  if (!IsKoreanEdition()) GTEST_SKIP() << "only the Korean edition stamps screenshots";
  GetServerChoice().worldName = "세오 1";
  const int32_t expected = ScreenPane::StampOfWorld(GetServerChoice().worldName.c_str());
  ASSERT_GT(expected, 0);
  ScreenPane::GetInstance()->SaveScreenshot();
  GetServerChoice().worldName.clear();
  char name[32];
  std::snprintf(name, sizeof name, "daz%03d.bmp", ScreenPane::ScreenshotCounter());
  std::vector<uint8_t> file;
  ASSERT_TRUE(plat::ReadWholeFile(data_->File(name), file)) << name;
  ASSERT_GE(file.size(), 42u);
  const uint32_t stamp = file[38] | file[39] << 8 | file[40] << 16 | static_cast<uint32_t>(file[41]) << 24;
  EXPECT_EQ(stamp, static_cast<uint32_t>(expected));
}

TEST_F(WiredGame, APlayerTheServerPrivilegesMayPaste) {
  const int32_t edition = GetEditionCode();
  if (edition == 1 || edition == 15) GTEST_SKIP() << "everyone pastes in this edition";
  EXPECT_FALSE(TextEditPane::MayPaste()) << "an ordinary player";
  // Status 0x08 with no blocks: the flag byte's top two bits are the kind.
  WiredDeliver({0x08, 0x40});
  EXPECT_EQ(pane_roles::OwnPrivilegeLevel(), 1);
  EXPECT_TRUE(TextEditPane::MayPaste());
  WiredDeliver({0x08, 0x00});
  EXPECT_FALSE(TextEditPane::MayPaste());
}

TEST_F(WiredGame, TheFaceDialogDrawsThePlayersFigure) {
  const Rect frame{100, 100, 200, 200};
  auto* figure = new HumanImageControlPane(1, &frame);
  ScreenPane* root = ScreenPane::GetInstance();
  figure->Attach(frame, nullptr, root);
  figure->Draw();
  int lit = 0;
  for (int32_t v = 0; v < figure->Height(); ++v)
    for (int32_t h = 0; h < figure->Width(); ++h)
      if (PaneHarness::PanePixel(figure, v, h) != 0) ++lit;
  figure->Detach();
  BlackHole::DestroyPaneNow(figure);
  EXPECT_GT(lit, 100) << "the player's figure";
}

// A question from a human (speaker kind 254) shows that human's figure: the
// local server's menu page for the villager reaches the map view as 0x30, and
// the dialog finds him by id and draws his appearance through the hook the
// application installs.
TEST_F(WiredGame, AHumanSpeakersQuestionShowsHisFigure) {
  LocalServer* server = LocalServer::GetInstance();
  ASSERT_NE(server, nullptr);
  const ZA_HumanObject* player = server->GetUserHuman();
  ASSERT_NE(player, nullptr);
  const auto passes = [] {
    for (int i = 0; i < 3; ++i) {
      plat::AdvanceFakeClock(QorvinApp::kScriptPassMs);
      EventDispatcher::GetInstance()->RunOnce();
    }
  };
  // The intro story runs to its end, which puts the player on the start map.
  for (int n = 0; n < 20000 && !(player->GetMap() && PanesOfClass(*Screen::GetInstance(), "AdvStoryPane").empty());
       ++n) {
    plat::AdvanceFakeClock(QorvinApp::kScriptPassMs);
    EventDispatcher::GetInstance()->RunOnce();
  }
  ASSERT_NE(player->GetMap(), nullptr) << "the story never put the player on a map";
  // The villager steps up beside the player, as the story places him.
  const uint32_t id = server->CreateCreature(player->GetX() + 1, player->GetY(), 3, adventure_sample::kPerson);
  ASSERT_NE(id, 0u);
  passes();
  MapPane* map = MapPane::GetInstance();
  ASSERT_NE(map, nullptr);
  const auto* human = dynamic_cast<const HumanPane*>(map->FindObject(id));
  ASSERT_NE(human, nullptr) << "the villager stands on the client's map";

  const char* const answers[] = {"yes", "no"};
  ASSERT_NE(server->AskMenu(id, "Who goes there?", 2, answers), 0);
  passes();
  const std::vector<Pane*> dialogs = PanesOfClass(*Screen::GetInstance(), "QuestionMessageDialog");
  ASSERT_EQ(dialogs.size(), 1u) << DumpPaneTree(*Screen::GetInstance());
  auto* dialog = dynamic_cast<QuestionMessageDialog*>(dialogs[0]);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Packet().kind, 254);
  EXPECT_EQ(dialog->Packet().objectId, id);
  ASSERT_TRUE(dialog->HasCharacterPortrait());

  // His figure, drawn from his appearance on the map view as a portrait is,
  // and not the player's.
  auto& portrait = const_cast<Canvas&>(dialog->CharacterPortrait());
  int lit = 0;
  const auto differFrom = [&](const HumanAppearance& look) {
    Canvas expected;
    if (expected.Create(HumanImageLib::kFigureWidth, HumanImageLib::kFigureHeight) != 0) return -1;
    expected.BeginDraw();
    HumanImageLib::GetInstance()->DrawHuman(1, look, 0, 5, &expected, nullptr, -1, 0, 0, 0);
    expected.EndDraw();
    int32_t pitchA = 0, pitchB = 0;
    const uint16_t* shown = portrait.Lock(&pitchA);
    const uint16_t* drawn = expected.Lock(&pitchB);
    int differ = shown && drawn ? 0 : -1;
    lit = 0;
    for (int32_t v = 0; differ >= 0 && v < HumanImageLib::kFigureHeight; ++v)
      for (int32_t h = 0; h < HumanImageLib::kFigureWidth; ++h) {
        const uint16_t a = shown[v * (pitchA / 2) + h], b = drawn[v * (pitchB / 2) + h];
        lit += a != 0;
        differ += a != b;
      }
    portrait.Unlock();
    expected.Unlock();
    return differ;
  };
  ASSERT_NE(UserPane::GetInstance(), nullptr);
  EXPECT_GT(differFrom(UserPane::GetInstance()->GetAppearance()), 100) << "not the player's figure";
  EXPECT_EQ(differFrom(HumanPane::AppearanceFromWords(human->GetAppearanceWords())), 0) << "the villager's figure";
  EXPECT_GT(lit, 300) << "a figure, not an empty picture";

  // The dialog shows it in its picture control.
  int controlLit = 0;
  for (int32_t i = 0; i < dialog->GetControlCount(); ++i) {
    ControlPane* control = dialog->GetControl(i);
    if (control->TypeCode() != ControlPane::kPicture || control->Width() != HumanImageLib::kFigureWidth) continue;
    for (int32_t v = 0; v < control->Height(); ++v)
      for (int32_t h = 0; h < control->Width(); ++h) controlLit += PaneHarness::PanePixel(control, v, h) != 0;
  }
  EXPECT_GE(controlLit, lit);
  dialog->Close();
  server->RemoveObj(id);
  passes();
}

// The bar's browser packet 0x66, types 1 and 2: the address alert, quitting
// after opening for type 1 only.
TEST_F(WiredGame, TheBarsBrowserPacketOpensTheAddressAlert) {
  const std::string address = "https://example.org/notice";
  for (const uint8_t type : {1, 2}) {
    std::vector<uint8_t> packet = {0x66, type, 0, static_cast<uint8_t>(address.size())};
    packet.insert(packet.end(), address.begin(), address.end());
    packet.insert(packet.end(), {0, 0});
    WiredDeliver(packet);
    const Screen* tree = Screen::GetInstance();
    ASSERT_NE(tree, nullptr);
    const std::vector<Pane*> alerts = PanesOfClass(*tree, "UrlAlertPane");
    ASSERT_EQ(alerts.size(), 1u) << "type " << int{type};
    auto* alert = dynamic_cast<UrlAlertPane*>(alerts[0]);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Address(), address);
    EXPECT_EQ(alert->QuitsAfterOpening(), type == 1 ? 1 : 0);
    alert->Detach();
    alert->UnregisterInput();
    BlackHole::DestroyPaneNow(alert);
  }
}

// The bar keeps the table manager, and the world's and panels' requests
// reach it: this edition's manager answers "not available" on the next pass.
TEST_F(WiredGame, TableRequestsReachTheBarsManager) {
  ASSERT_NE(MetaTableManager::GetInstance(), nullptr);
  StaticEffectTables* tables = StaticEffectTables::Current();
  ASSERT_NE(tables, nullptr);
  EXPECT_TRUE(tables->IsReady());
  WiredTableAsker asker;
  tables->RequestTable("SItemDes", &asker, WiredTableAsker::kId);
  for (int i = 0; i < 2; ++i) {
    plat::AdvanceFakeClock(QorvinApp::kScriptPassMs);
    EventDispatcher::GetInstance()->RunOnce();
  }
  EXPECT_EQ(asker.answers, std::vector<uintptr_t>{MetaTableManager::kNotAvailable});
}

// Measures the static texts and text boxes held by the class named (all
// when null), each expected to show its rows whole; the holders seen.
std::set<std::string> WiredTextsShowTheirRowsWhole(const char* holder) {
  std::set<std::string> holders;
  for (const StaticTextRows& t : StaticTextsOf(*Screen::GetInstance())) {
    if (holder && t.holder != holder) continue;
    holders.insert(t.holder);
    EXPECT_EQ(t.wholeRows, t.rows) << t.holder << " \"" << t.text << "\" in {" << t.field.top << "," << t.field.left
                                   << "," << t.field.bottom << "," << t.field.right << "}";
  }
  return holders;
}

// The special server's territory list 0x2E opens the territory world map.
TEST_F(WiredGame, TheTerritoryPacketOpensTheTerritoryMap) {
  SpecialServerFlag = 1;
  WiredDeliver(territory_sample::FieldMapPacket());
  SpecialServerFlag = 0;
  const Screen* tree = Screen::GetInstance();
  ASSERT_NE(tree, nullptr);
  const std::vector<Pane*> maps = PanesOfClass(*tree, "BSWorldMapPane");
  ASSERT_EQ(maps.size(), 1u) << DumpPaneTree(*tree);
  auto* map = dynamic_cast<BSWorldMapPane*>(maps[0]);
  ASSERT_NE(map, nullptr);
  map->UnregisterInput();
  map->Detach();
  BlackHole::DestroyPaneNow(map);
}

// A stack dropped on the map asks for its amount on the bottom line: the
// item's description, shown there while the pointer was over the stack,
// gives way to the prompt as it does to the chat lines.
TEST_F(WiredGame, AStackDroppedOnTheMapAsksForItsAmountInPlaceOfItsDescription) {
  InventoryPane* page = WiredInventoryPage();
  ASSERT_NE(page, nullptr);
  const InvItemPane* stack = nullptr;
  for (uint8_t slot = 1; slot < InventoryPane::kGoldSlot && !stack; ++slot)
    if (const InvItemPane* item = page->GetItem(slot); item && item->IsStackable() && item->GetCount() >= 2)
      stack = item;
  ASSERT_NE(stack, nullptr) << "the sample inventory holds no stack";
  const Point from = WiredSlotPoint(stack), ground = WiredBareGround();
  ASSERT_GE(ground.v, 0) << "no bare ground near the player";
  ASSERT_EQ(WiredPlay("mouse move " + WiredXY(from) + "\nwait 5\n"), "");
  ASSERT_NE(side_panel::Get()->DescriptionBox(), nullptr) << "the stack under the pointer is described";
  ASSERT_EQ(WiredPlay(WiredDrag(from, ground)), "");
  EXPECT_NE(InvItemPane::GetAmountInput(), nullptr);
  EXPECT_EQ(WiredTextsShowTheirRowsWhole("NumLineInputPane").size(), 1u) << "the prompt was not measured";
  EXPECT_EQ(side_panel::Get()->DescriptionBox(), nullptr) << "the description still stands under the prompt";
  // Enter on no amount drops nothing and closes the line.
  ASSERT_EQ(WiredPlay("key Enter\nwait 5\n"), "");
  EXPECT_EQ(InvItemPane::GetAmountInput(), nullptr);
}

// The gold dragged onto the map opens the drop dialog; closed by Escape or
// Enter, the next drag of the gold, at once, opens it again.
TEST_F(WiredGame, TheGoldDraggedAgainAfterItsDialogClosedByAKeyOpensItAgain) {
  InventoryPane* page = WiredInventoryPage();
  ASSERT_NE(page, nullptr);
  ASSERT_NE(page->GetItem(InventoryPane::kGoldSlot), nullptr);
  const Point from = WiredSlotPoint(page->GetItem(InventoryPane::kGoldSlot)), ground = WiredBareGround();
  ASSERT_GE(ground.v, 0) << "no bare ground near the player";
  for (const char* key : {"Escape", "Enter", "Escape"}) {
    EXPECT_EQ(WiredPlay(WiredDrag(from, ground) + "wait for DropGoldDialogPane 20\nkey " + key +
                        "\nwait for no DropGoldDialogPane 20\n"),
              "")
        << "the drag before closing by " << key;
  }
}

// The potion under the pointer is described; a double click drinks the
// last one, and its box leaves with the slot at once, not at the next move.
TEST_F(WiredGame, AnItemUsedUpUnderThePointerTakesItsDescriptionAlong) {
  ASSERT_TRUE(WiredStoryOver());
  InventoryPane* page = WiredInventoryPage();
  ASSERT_NE(page, nullptr);
  // The start's gifts follow the story.
  uint8_t slot = 0;
  for (int pass = 0; pass < 20000 && slot == 0; ++pass) {
    for (uint8_t s = 1; s < InventoryPane::kGoldSlot && slot == 0; ++s)
      if (const InvItemPane* item = page->GetItem(s); item && std::string(item->GetName()).rfind("파란 물약", 0) == 0)
        slot = s;
    plat::AdvanceFakeClock(QorvinApp::kScriptPassMs);
    EventDispatcher::GetInstance()->RunOnce();
  }
  ASSERT_NE(slot, 0) << "the sample inventory holds no blue potion";
  ASSERT_LE(page->GetItem(slot)->GetCount(), 1);
  const Point at = WiredSlotPoint(page->GetItem(slot));
  ASSERT_EQ(WiredPlay("mouse move " + WiredXY(at) + "\nwait 5\n"), "");
  ASSERT_TRUE(DescPane::GetInstance() && DescPane::GetInstance()->IsBoxShown()) << "the potion is described";
  ASSERT_EQ(WiredPlay("mouse double-click " + WiredXY(at) + "\nwait 20\n"), "");
  ASSERT_EQ(page->GetItem(slot), nullptr) << "the potion was not drunk";
  EXPECT_FALSE(DescPane::GetInstance()->IsBoxShown()) << "the box stays over the empty slot";
}

// The heal spell taken by a double click hangs its icon at the pointer; a
// move onto the player and the click that casts at him come before the next
// frame, as a quick hand makes them. Where the icon was last drawn the
// frame shown must be the one drawn afresh: no picture of it stays there.
TEST_F(WiredGame, ATargetingSpellLeavesNoPictureWhereItWasLastDrawn) {
  ASSERT_TRUE(WiredStoryOver());
  GameButtonsPane* panel = side_panel::Get();
  ASSERT_NE(WiredInventoryPage(), nullptr);
  ASSERT_EQ(WiredPlay("key D\nwait 10\n"), "");
  ASSERT_EQ(panel->CurrentPage(), static_cast<Pane*>(panel->SpellPage()));
  const SpellInvItemPane* heal = panel->SpellPage()->GetSlot(1);
  ASSERT_NE(heal, nullptr);
  MapPane* view = MapPane::GetInstance();
  ASSERT_TRUE(view && view->GetPlayer());
  Point origin;
  Screen::GetInstance()->GetPaneOrigin(origin, view);
  Rect figure;
  view->GetPlayer()->GetFrame(&figure);
  const Point player{origin.v + figure.bottom - 24, origin.h + (figure.left + figure.right) / 2};
  const Point ground = WiredBareGround();
  ASSERT_GE(ground.v, 0) << "no bare ground near the player";
  ASSERT_EQ(WiredPlay("mouse double-click " + WiredXY(WiredSlotPoint(heal)) + "\nwait 20\nmouse move " +
                      WiredXY(ground) + "\nwait 20\n"),
            "");
  ASSERT_EQ(PanesOfClass(*Screen::GetInstance(), "DraggedSpellInvItemPane").size(), 1u) << "no spell waits";
  ASSERT_EQ(WiredPlay("mouse move " + WiredXY(player) + "\nmouse down " + WiredXY(player) + "\nmouse up " +
                      WiredXY(player) + "\nwait 20\n"),
            "");
  EXPECT_TRUE(PanesOfClass(*Screen::GetInstance(), "DraggedSpellInvItemPane").empty()) << "the spell was not cast";
  // The frame as shown, then drawn whole again on the same clock.
  ScreenPane* root = ScreenPane::GetInstance();
  const std::vector<uint16_t> shown = plat::HeadlessFrontBuffer();
  root->ForceFullRedraw();
  root->Refresh();
  const std::vector<uint16_t>& fresh = plat::HeadlessFrontBuffer();
  ASSERT_EQ(shown.size(), fresh.size());
  int differ = 0;
  for (int32_t v = ground.v; v < std::min(ground.v + 32, 480); ++v)
    for (int32_t h = ground.h; h < std::min(ground.h + 32, 640); ++h)
      differ += shown[static_cast<size_t>(v) * 640 + h] != fresh[static_cast<size_t>(v) * 640 + h];
  EXPECT_EQ(differ, 0) << "pixels of the spell's icon left where it was last drawn";
  // The chant ends and the heal lands; the inventory page again.
  ASSERT_EQ(WiredPlay("wait 600\nkey A\nwait 10\n"), "");
}

// The villager stepped up beside the player once the intro story has put
// the player on the start map; 0 when the story never did.
uint32_t WiredVillagerBesideThePlayer() {
  LocalServer* server = LocalServer::GetInstance();
  const ZA_HumanObject* player = server ? server->GetUserHuman() : nullptr;
  if (!player) return 0;
  for (int n = 0; n < 20000 && !(player->GetMap() && PanesOfClass(*Screen::GetInstance(), "AdvStoryPane").empty()); ++n)
    WiredPasses(1);
  if (!player->GetMap()) return 0;
  const uint32_t id = server->CreateCreature(player->GetX() + 1, player->GetY(), 3, adventure_sample::kPerson);
  WiredPasses(3);
  return id;
}

void WiredCloseMessageDialogs() {
  for (const char* name : {"QuestionMessageDialog", "MessageDialog"})
    for (Pane* dialog : PanesOfClass(*Screen::GetInstance(), name))
      if (auto* message = dynamic_cast<MessageDialogBase*>(dialog)) message->Close();
}

// Every static text and text box of the game screen, and of the windows
// the story figures, the gold line and the block list's line open on it
// with the texts the sample data gives them, shows each of its rows whole
// in its field: measured by the text's own editor, a row the field cuts
// off, or a first column the view scrolled past, is a line the player
// cannot read.
TEST_F(WiredGame, EveryStaticTextOfTheGameScreensWindowsShowsItsRowsWhole) {
  namespace as = adventure_sample;
  LocalServer* server = LocalServer::GetInstance();
  const uint32_t id = WiredVillagerBesideThePlayer();
  ASSERT_NE(id, 0u) << "no villager beside the player";
  const ZA_HumanObject* player = server->GetUserHuman();
  // The villager's question and his page about the way, the two gold
  // dialogs.
  const char* const answers[] = {as::kFirstAnswer, as::kSecondAnswer};
  ASSERT_NE(server->AskMenu(id, as::kQuestion, 2, answers), 0);
  ASSERT_NE(server->ZidedWindow(id, 2, 0, as::kWayPage), 0);
  auto* drop = new DropGoldDialogPane(static_cast<int32_t>(player->GetY()), static_cast<int32_t>(player->GetX()) + 1);
  auto* give = new GiveGoldDialogPane(id);
  WiredPasses(3);
  // The block list's line, and on "d" its line of names to hear again.
  ASSERT_TRUE(BlockListenInputPane::Open());
  ASSERT_EQ(WiredPlay("key d\nwait 5\n"), "");

  const std::set<std::string> holders = WiredTextsShowTheirRowsWhole(nullptr);
  for (const char* holder : {"QuestionMessageDialog", "MessageDialog", "DropGoldDialogPane", "GiveGoldDialogPane",
                             "EquipPane", "DeleteFromBlockListenInputPane"})
    EXPECT_EQ(holders.count(holder), 1u) << holder << " was not measured";
  ASSERT_EQ(WiredPlay("key Escape\nwait 5\n"), "");

  WiredCloseMessageDialogs();
  drop->OnControlEvent(GoldDialogPane::kCancel, 0);
  give->OnControlEvent(GoldDialogPane::kCancel, 0);
  server->RemoveObj(id);
  WiredPasses(3);
}

// A story figure's page, centred on the screen by the default offset, ends
// above the message line under the map: the villager's page about the way,
// and a page of three lines.
TEST_F(WiredGame, AStoryFiguresPageLeavesTheMessageLineReadable) {
  LocalServer* server = LocalServer::GetInstance();
  const uint32_t id = WiredVillagerBesideThePlayer();
  ASSERT_NE(id, 0u) << "no villager beside the player";
  const std::vector<Pane*> lines = PanesOfClass(*Screen::GetInstance(), "SystemMessagePane");
  ASSERT_EQ(lines.size(), 1u);
  Point line;
  Screen::GetInstance()->GetPaneOrigin(line, lines[0]);
  const std::string way = adventure_sample::kWayPage;
  for (const std::string& page : {way, way + " " + way + " " + way}) {
    SCOPED_TRACE(page);
    ASSERT_NE(server->ZidedWindow(id, 2, 0, page.c_str()), 0);
    WiredPasses(3);
    const std::vector<Pane*> dialogs = PanesOfClass(*Screen::GetInstance(), "MessageDialog");
    ASSERT_EQ(dialogs.size(), 1u);
    Point at;
    Screen::GetInstance()->GetPaneOrigin(at, dialogs[0]);
    EXPECT_LE(at.v + dialogs[0]->Height(), line.v) << "a page " << dialogs[0]->Height() << " high";
    WiredCloseMessageDialogs();
    WiredPasses(3);
  }
  server->RemoveObj(id);
  WiredPasses(3);
}

// While the say line is open it takes every click and drag, wherever the
// pointer is, as the input lines do: a double click on a person, a double
// click on an item and a drag of the gold onto the map reach neither the
// map nor the inventory. Escape closes the line, and the same hand reaches
// them again.
TEST_F(WiredGame, TheOpenSayLineTakesThePointerUntilEscapeClosesIt) {
  LocalServer* server = LocalServer::GetInstance();
  const uint32_t id = WiredVillagerBesideThePlayer();
  ASSERT_NE(id, 0u) << "no villager beside the player";
  InventoryPane* page = WiredInventoryPage();
  ASSERT_NE(page, nullptr);
  const InvItemPane* gift = nullptr;
  for (uint8_t slot = 1; slot < InventoryPane::kGoldSlot && !gift; ++slot)
    if (const InvItemPane* item = page->GetItem(slot);
        item && std::string(item->GetName()).rfind(adventure_sample::kGivenItem, 0) == 0)
      gift = item;
  ASSERT_NE(gift, nullptr) << "the start's gift is not in the inventory";
  ASSERT_NE(page->GetItem(InventoryPane::kGoldSlot), nullptr);
  const uint8_t giftSlot = gift->GetSlot();
  const Point item = WiredSlotPoint(gift), gold = WiredSlotPoint(page->GetItem(InventoryPane::kGoldSlot));
  const Point ground = WiredBareGround();
  ASSERT_GE(ground.v, 0) << "no bare ground near the player";
  MapPane* view = MapPane::GetInstance();
  const ObjectPane* villager = view ? view->FindObject(id) : nullptr;
  ASSERT_NE(villager, nullptr);
  Point origin;
  Screen::GetInstance()->GetPaneOrigin(origin, view);
  Rect figure;
  villager->GetFrame(&figure);
  const Point person{origin.v + figure.bottom - 24, origin.h + (figure.left + figure.right) / 2};
  const std::string hand = "mouse move " + WiredXY(person) + "\nwait 2\nmouse double-click " + WiredXY(person) +
                           "\nwait 5\nmouse move " + WiredXY(item) + "\nwait 2\nmouse double-click " + WiredXY(item) +
                           "\nwait 5\n" + WiredDrag(gold, ground);

  std::vector<std::vector<uint8_t>> sent;
  LocalSocket::SetSendObserver(
      [&sent](const uint8_t* data, int16_t length) { sent.emplace_back(data, data + length); });
  const auto count = [&sent](const std::vector<uint8_t>& head) {
    return std::count_if(sent.begin(), sent.end(), [&head](const std::vector<uint8_t>& p) {
      return p.size() >= head.size() && std::equal(head.begin(), head.end(), p.begin());
    });
  };
  const std::vector<uint8_t> click{LivingObjectPane::kClickOpcode, 1,
                                   static_cast<uint8_t>(id >> 24), static_cast<uint8_t>(id >> 16),
                                   static_cast<uint8_t>(id >> 8),  static_cast<uint8_t>(id)};
  const std::vector<uint8_t> use{ClientOp::UseItem, giftSlot};
  for (const bool lineOpen : {true, false}) {
    SCOPED_TRACE(lineOpen ? "the say line open" : "the say line closed");
    if (lineOpen) {
      ASSERT_EQ(WiredPlay("key Enter\nwait 10\n"), "");
      ASSERT_EQ(PanesOfClass(*Screen::GetInstance(), "ChatInputPane").size(), 1u);
    }
    sent.clear();
    ASSERT_EQ(WiredPlay(hand), "");
    EXPECT_EQ(count(click), lineOpen ? 0 : 1) << "the double click on the villager";
    EXPECT_EQ(count(use), lineOpen ? 0 : 1) << "the double click on the item";
    EXPECT_EQ(HasPaneOfClass(*Screen::GetInstance(), "DropGoldDialogPane"), !lineOpen) << "the drag of the gold";
    if (lineOpen) {
      EXPECT_EQ(PanesOfClass(*Screen::GetInstance(), "ChatInputPane").size(), 1u) << "a click closed the line";
      ASSERT_EQ(WiredPlay("key Escape\nwait 10\n"), "");
      ASSERT_TRUE(PanesOfClass(*Screen::GetInstance(), "ChatInputPane").empty());
    } else {
      // The villager's question comes a script tick after his click, over
      // the gold's dialog: closed first, so that Escape reaches the gold's.
      EXPECT_EQ(WiredPlay("wait for QuestionMessageDialog 400\n"), "");
      WiredCloseMessageDialogs();
      EXPECT_EQ(WiredPlay("wait 5\nkey Escape\nwait for no DropGoldDialogPane 20\n"), "");
    }
  }
  LocalSocket::SetSendObserver(nullptr);
  WiredCloseMessageDialogs();
  server->RemoveObj(id);
  WiredPasses(3);
}

// The cell's items as their key names, sorted.
std::vector<std::string> WiredItemsAt(const ZA_Map* map, int32_t x, int32_t y) {
  std::vector<std::string> names;
  ZA_PointMapObjectIterator cell(map, x, y);
  for (ZA_Object* object = cell.Next(); object; object = cell.Next())
    if (dynamic_cast<ZA_ItemObject*>(object)) names.emplace_back(object->GetName());
  std::sort(names.begin(), names.end());
  return names;
}

// Every creature of the story that can fall is answered as the squirrel is,
// whatever the order: its own line on the message line, its share of
// experience, its pattern's drop on its cell; and once fallen it stays away
// when the field's story starts again, as on the way back from the village,
// or after CONTINUE. A member of the band beaten to nothing while the other
// stands swoons (a coma) for five seconds where he was struck, then falls.
TEST_F(WiredGame, EveryCreatureOfTheStoryAnswersItsFall) {
  namespace as = adventure_sample;
  ASSERT_TRUE(WiredStoryOver());
  // The story makes its creatures a tick apart.
  WiredPasses(400);
  LocalServer* server = LocalServer::GetInstance();
  ZA_HumanObject* player = server->GetUserHuman();
  ASSERT_NE(player, nullptr);
  // How often the message line has shown a line.
  const auto shown = [](const char* line) {
    const SystemMessagePane* box = SystemMessagePane::GetInstance();
    if (!box) return -1;
    const std::string text(reinterpret_cast<const char*>(box->GetTextPointer()),
                           static_cast<size_t>(box->GetTextLength()));
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
    return n;
  };
  // Not in the story's own order: the wolf first, and the herbalist after
  // the squirrel, so that a fall after the squirrel's must save too. The
  // bandit falls while the herbalist stands: he swoons first.
  const struct {
    const char* name;
    std::vector<std::string> drop;
    bool swoons;
  } kFalls[] = {{as::kWolf, {}, false},
                {as::kBandAttacker, {"동전더미", "빨간물약"}, true},
                {as::kMonster, {"동전더미", as::kBeastDropItem}, false},
                {as::kBandHealer, {"약초"}, false}};
  uint32_t experience = player->GetExperience();
  for (const auto& fall : kFalls) {
    SCOPED_TRACE(fall.name);
    const as::StoryFoe* foe = &as::SampleFoe(fall.name);
    const uint32_t id = LocalServerHarness::IdOf(fall.name);
    ZA_LivingObject* creature = server->FindLivingObject(id);
    ASSERT_NE(creature, nullptr);
    const ZA_Map* map = creature->GetMap();
    const int32_t x = creature->GetX(), y = creature->GetY();
    const std::vector<std::string> before = WiredItemsAt(map, x, y);
    creature->TakeDamage(player, creature->GetHP(), 0, true);
    // A swoon: five seconds where he was struck, out of the fight, then the
    // fall; no swoon: down within the second and a half of a death.
    const int swoon = fall.swoons ? 5000 / static_cast<int>(QorvinApp::kScriptPassMs) : 0;
    for (int pass = 0; pass < swoon - 100; ++pass) {
      WiredPasses(1);
      ZA_LivingObject* swooning = server->FindLivingObject(id);
      ASSERT_NE(swooning, nullptr) << "the swoon ended after " << pass << " passes";
      ASSERT_TRUE(swooning->GetStateFlags() & ZA_LivingObject::kComa) << pass;
      EXPECT_FALSE(swooning->IsDead());
      EXPECT_EQ(swooning->GetX(), x);
      EXPECT_EQ(swooning->GetY(), y);
    }
    const int fallPasses = 1500 / static_cast<int>(QorvinApp::kScriptPassMs) + 200;
    for (int pass = 0; pass < fallPasses && server->FindLivingObject(id); ++pass) WiredPasses(1);
    ASSERT_EQ(server->FindLivingObject(id), nullptr) << "it never died";
    WiredPasses(20);
    EXPECT_EQ(shown(foe->deathMessage), 1);
    experience += foe->experience;
    EXPECT_EQ(player->GetExperience(), experience);
    std::vector<std::string> dropped = WiredItemsAt(map, x, y);
    // What lay there before is not the fall's; one of those gone since
    // takes nothing away from what the fall dropped.
    for (const std::string& item : before)
      if (auto it = std::find(dropped.begin(), dropped.end(), item); it != dropped.end()) dropped.erase(it);
    EXPECT_EQ(dropped, fall.drop);
  }
  // The field's story again, as the way back from the village starts it:
  // none of them comes back, and nothing is answered twice.
  ASSERT_EQ(server->RunScript(as::kStoryScriptName), 1);
  WiredPasses(400);
  for (const as::StoryFoe& foe : as::kStoryFoes) EXPECT_EQ(LocalServerHarness::IdOf(foe.name), 0u) << foe.name;
  EXPECT_NE(LocalServerHarness::IdOf(as::kPerson), 0u);
  EXPECT_EQ(player->GetExperience(), experience);
  EXPECT_EQ(shown(as::kFieldReturnMessage), 1);
  for (const as::StoryFoe& foe : as::kStoryFoes) EXPECT_EQ(shown(foe.deathMessage), 1) << foe.name;
  // Every fall saved: the game left and CONTINUEd, none of them comes back
  // and the experience they gave stays.
  const int32_t x = player->GetX(), y = player->GetY();
  ASSERT_EQ(WiredPlay(leave_steps::ToMenu() + "mouse click 320 296\nwait for BackPane 600\nwait 400\n"), "");
  server = LocalServer::GetInstance();
  ASSERT_NE(server, nullptr);
  player = server->GetUserHuman();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetExperience(), experience);
  EXPECT_EQ(player->GetX(), x);
  EXPECT_EQ(player->GetY(), y);
  for (const as::StoryFoe& foe : as::kStoryFoes) EXPECT_EQ(LocalServerHarness::IdOf(foe.name), 0u) << foe.name;
  EXPECT_NE(LocalServerHarness::IdOf(as::kPerson), 0u);
}

namespace {

// The map area of the screen, which the map view shows and the weather
// covers.
constexpr Rect kWiredMapArea{2, 2, 310, 618};
constexpr int32_t kWiredScreenW = 640, kWiredScreenH = 480;
// A step's pixel increments follow the slope of the map's slanted edges to
// the nearest pixel, half a pixel off at most: in the middle of a step what
// the map area shows beyond a map edge may grow by half a pixel a column.
constexpr int kWiredRounding = (kWiredMapArea.right - kWiredMapArea.left) / 2;

// The shown frames of one step of the player: before it, every third pass
// through it, and after it.
struct WiredStepFrames {
  std::vector<uint16_t> before, after;
  std::vector<std::vector<uint16_t>> during;
};

// One step by an arrow key, after a first press that turns the player that
// way when he faces another; empty when the player stepped one cell that
// way, else what went wrong.
std::string WiredStep(const char* key, int8_t direction, WiredStepFrames* frames) {
  UserPane* user = UserPane::GetInstance();
  if (!user) return "no player";
  if (user->GetDirection() != direction) {
    const std::string turned = WiredPlay(std::string("key ") + key + "\n");
    if (!turned.empty()) return turned;
    for (int pass = 0; pass < 200 && user->GetDirection() != direction; ++pass) WiredPasses(1);
    if (user->GetDirection() != direction)
      return std::string("the player did not turn ") + key + "\n" + DumpPaneTree(*Screen::GetInstance());
  }
  const uint32_t x = user->GetCellX(), y = user->GetCellY();
  WiredPasses(20);
  frames->before = plat::HeadlessFrontBuffer();
  const std::string pressed = WiredPlay(std::string("key ") + key + "\n");
  if (!pressed.empty()) return pressed;
  for (int pass = 1; pass <= 400 && user->GetCellX() == x && user->GetCellY() == y; ++pass) {
    WiredPasses(1);
    if (pass % 3 == 0 && user->GetActivity() == LivingObjectPane::kWalking)
      frames->during.push_back(plat::HeadlessFrontBuffer());
  }
  if (user->GetCellX() == x && user->GetCellY() == y) return std::string("the player did not step ") + key;
  WiredPasses(20);
  frames->after = plat::HeadlessFrontBuffer();
  if (frames->during.size() < 20) return "only " + std::to_string(frames->during.size()) + " frames in the step";
  return "";
}

// The pixels of a frame that pass a test of the pixel, whether it lies in
// the map area, and its index.
template <class Test>
int WiredCount(const std::vector<uint16_t>& frame, Test&& test) {
  int n = 0;
  for (int32_t v = 0; v < kWiredScreenH; ++v)
    for (int32_t h = 0; h < kWiredScreenW; ++h) {
      const bool inMap =
          v >= kWiredMapArea.top && v < kWiredMapArea.bottom && h >= kWiredMapArea.left && h < kWiredMapArea.right;
      const size_t at = static_cast<size_t>(v) * kWiredScreenW + h;
      n += test(frame[at], inMap, at) ? 1 : 0;
    }
  return n;
}

// The most pixels that pass the test in a frame of the step.
template <class Test>
int WiredMostDuring(const WiredStepFrames& frames, Test&& test) {
  int most = 0;
  for (const std::vector<uint16_t>& frame : frames.during) most = std::max(most, WiredCount(frame, test));
  return most;
}

// The four steps of a square, back to the cell it starts on.
struct WiredWay {
  const char* key;
  int8_t direction;
};
constexpr WiredWay kWiredSquare[] = {{"Right", 1}, {"Down", 2}, {"Left", 3}, {"Up", 0}};

// A cell near the given one from which the square can be walked.
bool WiredFindSquare(uint16_t* x, uint16_t* y) {
  MapPane* view = MapPane::GetInstance();
  for (int32_t d = 0; d < 10; ++d)
    for (int32_t cx = *x - d; cx <= *x + d; ++cx)
      for (int32_t cy = *y - d; cy <= *y + d; ++cy) {
        Cell c{cx, cy};
        bool open = true;
        for (const WiredWay& way : kWiredSquare) {
          Cell delta;
          DirectionDelta(delta, static_cast<uint8_t>(way.direction));
          open = open && view->CanStep(c.x, c.y, way.direction);
          c = Cell{c.x + delta.x, c.y + delta.y};
        }
        if (open) {
          *x = static_cast<uint16_t>(cx);
          *y = static_cast<uint16_t>(cy);
          return true;
        }
      }
  return false;
}

// The player put on a cell of his map by the server, which sends the map
// entry, his position and the objects around him.
void WiredWarp(uint16_t x, uint16_t y) {
  ZA_HumanObject* player = LocalServer::GetInstance()->GetUserHuman();
  player->GetMap()->WarpObject(player, x, y);
  WiredPasses(20);
}

// The map entered again with the weather of the map flags, as a server
// that keeps weather sends it, then the player's position and the objects
// around him.
void WiredEnterWithWeather(uint8_t mapFlags) {
  ZA_HumanObject* player = LocalServer::GetInstance()->GetUserHuman();
  ZA_Map* map = player->GetMap();
  const uint16_t number = static_cast<uint16_t>(adventure_sample::kStartMapNumber);
  WiredDeliver({0x15, static_cast<uint8_t>(number >> 8), static_cast<uint8_t>(number), adventure_sample::kStartMapWidth,
                adventure_sample::kStartMapHeight, mapFlags, 0, 0, 0, 0});
  WiredDeliver({0x04, static_cast<uint8_t>(player->GetX() >> 8), static_cast<uint8_t>(player->GetX()),
                static_cast<uint8_t>(player->GetY() >> 8), static_cast<uint8_t>(player->GetY())});
  player->SendDrawHuman();
  map->SendView();
  WiredPasses(20);
}

}  // namespace

// A step scrolls the map view by moving it under the map area: at its
// leading edges the map area then shows the view's border, which must hold
// ground and figures as the rest does. No frame of a step shows more of the
// unpainted (black) screen in the map area than the frames before and after
// it, where the map has no cells: beside the map's west edge at the start
// and in its middle, with four frames a step and with eight.
TEST_F(WiredGame, EveryFrameOfAStepShowsTheMapDrawnToTheEdgesOfItsArea) {
  ASSERT_TRUE(WiredStoryOver());
  // The story is over once the keys reach the player.
  ASSERT_NE(WiredInventoryPage(), nullptr);
  ASSERT_TRUE(Config::Instance());
  const uint32_t scrollLevel = Config::Instance()->scrollLevel;
  const ZA_HumanObject* player = LocalServer::GetInstance()->GetUserHuman();
  const uint16_t startX = player->GetX(), startY = player->GetY();
  struct Place {
    const char* name;
    uint16_t x, y;
    uint32_t scrollLevel;
  };
  const Place places[] = {
      {"beside the west edge", startX, startY, 0},
      {"in the middle", adventure_sample::kStartMapWidth / 2, adventure_sample::kStartMapHeight / 2, 1}};
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    uint16_t x = place.x, y = place.y;
    if (x != player->GetX() || y != player->GetY()) WiredWarp(x, y);
    ASSERT_TRUE(WiredFindSquare(&x, &y));
    if (x != player->GetX() || y != player->GetY()) WiredWarp(x, y);
    Config::Instance()->scrollLevel = place.scrollLevel;
    for (const WiredWay& way : kWiredSquare) {
      SCOPED_TRACE(way.key);
      WiredStepFrames frames;
      ASSERT_EQ(WiredStep(way.key, way.direction, &frames), "");
      EXPECT_EQ(UserPane::GetInstance()->GetStepFrameCount(), place.scrollLevel ? 8 : 4);
      const auto black = [](uint16_t pixel, bool inMap, size_t) { return inMap && pixel == 0; };
      const int most = std::max(WiredCount(frames.before, black), WiredCount(frames.after, black));
      EXPECT_LE(WiredMostDuring(frames, black), most + kWiredRounding) << "unpainted pixels in the map area";
    }
  }
  Config::Instance()->scrollLevel = scrollLevel;
  WiredWarp(startX, startY);
}

// Name labels, health gauges, balloons and effects are the map view's
// children, and its canvas reaches beyond the map area under the bar's
// frame. At the field's west edge the villager and the merchant stand at the
// area's right edge: nothing of theirs may show beside the area, at rest or
// in any frame of a step.
TEST_F(WiredGame, NothingOfTheMapViewShowsBesideTheMapArea) {
  ASSERT_TRUE(WiredStoryOver());
  ASSERT_NE(WiredInventoryPage(), nullptr);
  const ZA_HumanObject* player = LocalServer::GetInstance()->GetUserHuman();
  const uint16_t startX = player->GetX(), startY = player->GetY();
  WiredWarp(3, 31);
  // The screen beside the map area as the bar shows it without the map view.
  MapPane* view = MapPane::GetInstance();
  ScreenPane* root = ScreenPane::GetInstance();
  view->Hide();
  root->ForceFullRedraw();
  WiredPasses(3);
  const std::vector<uint16_t> bare = plat::HeadlessFrontBuffer();
  view->Show();
  root->ForceFullRedraw();
  WiredPasses(3);
  const auto beside = [&bare](uint16_t pixel, bool inMap, size_t at) {
    return !inMap && static_cast<int32_t>(at / kWiredScreenW) < kWiredMapArea.bottom && pixel != bare[at];
  };
  EXPECT_EQ(WiredCount(plat::HeadlessFrontBuffer(), beside), 0) << "at rest";
  uint16_t x = 3, y = 31;
  ASSERT_TRUE(WiredFindSquare(&x, &y));
  if (x != player->GetX() || y != player->GetY()) WiredWarp(x, y);
  for (const WiredWay& way : kWiredSquare) {
    SCOPED_TRACE(way.key);
    WiredStepFrames frames;
    ASSERT_EQ(WiredStep(way.key, way.direction, &frames), "");
    EXPECT_EQ(WiredCount(frames.before, beside), 0) << "before the step";
    EXPECT_EQ(WiredMostDuring(frames, beside), 0) << "in the step";
    EXPECT_EQ(WiredCount(frames.after, beside), 0) << "after the step";
  }
  WiredWarp(startX, startY);
}

// At night the dark overlay covers the map area in every frame of a step,
// lit only around the player, and nothing of it reaches the bar around.
TEST_F(WiredGame, AtNightEveryFrameOfAStepDarkensTheMapAreaAndNothingElse) {
  ASSERT_TRUE(WiredStoryOver());
  ASSERT_NE(WiredInventoryPage(), nullptr);
  WiredEnterWithWeather(0x03);
  ASSERT_EQ(WeatherPane::GetInstance()->GetWeather(), WeatherKind::Night);
  for (const WiredWay& way : kWiredSquare) {
    SCOPED_TRACE(way.key);
    WiredStepFrames frames;
    ASSERT_EQ(WiredStep(way.key, way.direction, &frames), "");
    // The night's colour: the map area's corner, far from the player's light.
    const uint16_t dark =
        frames.before[static_cast<size_t>(kWiredMapArea.top + 1) * kWiredScreenW + kWiredMapArea.left + 1];
    const auto lit = [dark](uint16_t pixel, bool inMap, size_t) { return inMap && pixel != dark; };
    const int most = std::max(WiredCount(frames.before, lit), WiredCount(frames.after, lit));
    const std::vector<uint16_t>& before = frames.before;
    const auto spilt = [dark, &before](uint16_t pixel, bool inMap, size_t at) {
      return !inMap && pixel == dark && before[at] != dark;
    };
    EXPECT_LE(WiredMostDuring(frames, lit), most + kWiredRounding) << "an unlit strip";
    EXPECT_EQ(WiredMostDuring(frames, spilt), 0) << "the night over the bar";
  }
  WiredEnterWithWeather(0x00);
  EXPECT_EQ(WeatherPane::GetInstance()->GetWeather(), WeatherKind::Clear);
}
