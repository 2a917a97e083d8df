// The link on the running program's screen, on the sample data set: the
// ping icon that follows the walks, the server move's progress bar that
// the map view opens and closes and that swallows the keys meanwhile, and
// the reconnect alert of a lost link with the restart over the local link
// and the orderly end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/LocalSocket.h"
#include "app/GameScreenBuilder.h"
#include "app/LinkScreenJoins.h"
#include "app/QorvinApp.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/LObject.h"
#include "core/Language.h"
#include "link/DeliverServerPacket.h"
#include "link/LinkScreens.h"
#include "panels/BackPane.h"
#include "panels/EquipPane.h"
#include "panels/GameScreenPanes.h"
#include "panels/GameWindows.h"
#include "panels/TransferServerProgress.h"
#include "panes/PaneRoles.h"
#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "platform/Path.h"
#include "screens/Config.h"
#include "screens/CreateUserDialogPane.h"
#include "screens/MainMenu.h"
#include "screens/ReconnectDialogPane.h"
#include "screens/TerminalPane.h"
#include "support/StoryIntro.h"
#include "support/TempDir.h"
#include "world/ConnectionIndicator.h"
#include "world/MapPane.h"
#include "world/UserPane.h"

#ifndef QV_SAMPLE_DATA_BUILDER
#define QV_SAMPLE_DATA_BUILDER ""
#endif

namespace {

// Posted as the key code of a key-down event; Press delivers two of these to turn and then step
// the player.
constexpr uint8_t kLinkScreenRight = 130;
constexpr uint8_t kLinkScreenEnter = 13;
// A marker written only to the in-memory configuration, so that a value other than it after the
// restart proves the configuration was read again from its file.
constexpr uint8_t kLinkScreenUnsaved = 77;

// A GameWindows whose information window is open beside the given pane.
class LinkScreenInfoWindows : public GameWindows {
 public:
  // Both overrides answer without looking at any state, so the alert's placement can be tested
  // with an information window reported as open beside whichever pane the test puts in owner.
  bool IsInformationWindowOpen() override { return true; }
  Pane* InformationWindowAlertOwner() override { return owner; }
  Pane* owner = nullptr;
};

// The program started on the sample data set, windowed and headless, with
// the main menu open; every client packet is recorded.
class LinkOnScreenStage : public testing::Test {
 protected:
  // Runs the sample data builder once for the whole suite into one temporary folder. An empty
  // builder path leaves data null, and SetUp then skips each test. A non-zero exit status leaves
  // built false, and each test fails instead.
  static void SetUpTestSuite() {
    const std::string builder = QV_SAMPLE_DATA_BUILDER;
    if (builder.empty()) return;
    data = new TempDir;
    // Both paths are quoted so that spaces in them survive the shell, and the builder's output is
    // discarded.
    const std::string command = "\"" + builder + "\" \"" + data->Path() + "\" >/dev/null";
    built = std::system(command.c_str()) == 0;
  }
  // Deleting the TempDir removes the built data. When no builder ran, data is null and the delete
  // does nothing.
  static void TearDownTestSuite() {
    delete data;
    data = nullptr;
  }

  void SetUp() override {
    if (!data) GTEST_SKIP() << "built without the sample data builder";
    ASSERT_TRUE(built);
    // Clears any fatal error left by an earlier test before Init runs, and again in TearDown.
    ResetFatalErrorForTests();
    AppOptions options;
    options.dataFolder = data->Path();
    app->SetOptions(options);
    AppSettings windowed;
    windowed.fullScreen = 0;
    // Init returns 0 on success. On failure the message shows InitFailure's text, or nothing when
    // it gives none.
    ASSERT_EQ(app->Init(windowed), 0) << (app->InitFailure() ? app->InitFailure() : "");
    // Set only once Init has succeeded, so TearDown calls Shutdown only on a program that really
    // started.
    started = true;
    // Run is bounded to a single pass so that it returns. The limit is then cleared, and from here
    // on the test drives the program through Pump.
    app->SetPassLimit(1);
    app->Run();
    app->SetPassLimit(0);
    ASSERT_TRUE(PumpUntilMenu());
    // The observer is installed after the menu appears, so sent holds only what the tests' own
    // actions send. Empty or null sends are ignored.
    LocalSocket::SetSendObserver([this](const uint8_t* bytes, int16_t length) {
      if (bytes && length > 0) sent.emplace_back(bytes, bytes + length);
    });
  }
  void TearDown() override {
    // Removed first because the observer's lambda captures this fixture, which is about to be
    // destroyed.
    LocalSocket::SetSendObserver(nullptr);
    ResetFatalErrorForTests();
    if (started) {
      EXPECT_EQ(app->Shutdown(), 0);
    }
    app->SetOptions(AppOptions{});
    plat::ChangeFolder(savedFolder);
    plat::SetProgramFolder(".");
  }

  // Each pass moves the fake clock 50 ms and then dispatches once. For example, Pump(140) lets
  // 7000 ms of fake time pass.
  void Pump(int passes) {
    for (int i = 0; i < passes; ++i) {
      plat::AdvanceFakeClock(50);
      EventDispatcher::GetInstance()->RunOnce();
    }
  }
  // The start terminal hands over to a menu when the link greets it.
  bool PumpUntilMenu() {
    // At most 400 passes, or 20000 fake ms. The two extra passes give the menu time to settle, and
    // a null menu reports failure.
    for (int pass = 0; pass < 400 && !MainMenuPane::GetInstance(); ++pass) Pump(1);
    menu = MainMenuPane::GetInstance();
    Pump(2);
    return menu != nullptr;
  }
  // A new adventure on the game screen, the story's intro closed.
  void Play() {
    // The start label is set before the game screen is built, so the new adventure begins there.
    LocalServer::GetInstance()->SetStartLabel("START");
    ASSERT_TRUE(GameScreenBuilder::Build(*menu->Menu()));
    // Waits up to 40 passes for the story intro to appear before closing it. The 140 passes that
    // follow give the map entry 7000 fake ms.
    ASSERT_TRUE(story_intro::WaitUntilShown([this] { Pump(1); }, 40));
    story_intro::EndShown();
    Pump(140);
    ASSERT_TRUE(MapPane::GetInstance() && MapPane::GetInstance()->IsMapEntered());
  }
  void Press(uint8_t key) {
    Event e;
    e.kind = kKeyDown;
    e.keyCode = key;
    EventMan::GetInstance()->PostEvent(e);
    // Twelve passes, or 600 fake ms, after each key, so that the in-process server's answer is
    // handled before the caller checks.
    Pump(12);
  }
  void Deliver(const std::vector<uint8_t>& packet) {
    // Hands the bytes to the client as if they came from the server, then runs one pass so they
    // are handled.
    DeliverServerPacket(packet.data(), static_cast<uint32_t>(packet.size()));
    Pump(1);
  }
  // Builds a five-byte packet from the player's current cell: a kind byte followed by x and y,
  // each as a big-endian 16-bit value. For example, x = 300 gives 0x01 0x2C. Only the low 16 bits
  // of each coordinate are kept.
  std::vector<uint8_t> PlayerPosition() const {
    const UserPane* user = UserPane::GetInstance();
    const uint32_t x = user->GetCellX(), y = user->GetCellY();
    return {0x04, static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x), static_cast<uint8_t>(y >> 8),
            static_cast<uint8_t>(y)};
  }
  // Counts every occurrence of the name in the pane tree dump. A class whose name contains the
  // given text is counted as well.
  int CountOf(const char* paneClass) const {
    int n = 0;
    std::string tree = DumpPaneTree(*Screen::GetInstance());
    for (size_t at = tree.find(paneClass); at != std::string::npos; at = tree.find(paneClass, at + 1)) ++n;
    return n;
  }
  // The lost link during play, the alert answered with its first button:
  // the whole screen goes and the terminal greets a fresh menu.
  void LoseAndRestart() {
    // The live references let the test check afterwards that each of the 15 recorded game screen
    // panes was destroyed, not just unlisted.
    std::vector<LiveRef<InputHandler>> screen;
    for (Pane* p : game_screen::Recorded()) screen.emplace_back(p);
    ASSERT_EQ(screen.size(), 15u);
    // A value changed in memory only: the configuration read again has
    // the file's.
    Config::Instance()->groundAnimation = kLinkScreenUnsaved;
    // The loss is reported twice on purpose: the second report must not open a second alert.
    Socket::GetLink()->OnConnectionLost();
    Socket::GetLink()->OnConnectionLost();
    ASSERT_EQ(CountOf("ReconnectDialogPane"), 1) << "a second loss opens no second alert";
    ReconnectDialogPane* alert = ReconnectDialogPane::Shown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Owner(), MapPane::GetInstance());
    EXPECT_EQ(Screen::GetInstance()->GetParent(alert), BackPane::GetInstance());
    EXPECT_EQ(alert->Text(), Language::GetMessage(ReconnectDialogPane::kMessage));

    // Enter answers the alert with its first button, which tears the whole game screen down and
    // rebuilds the configuration.
    Press(kLinkScreenEnter);
    EXPECT_TRUE(game_screen::Recorded().empty());
    for (const auto& p : screen) EXPECT_EQ(p.Get(), nullptr);
    EXPECT_EQ(BackPane::GetInstance(), nullptr);
    EXPECT_EQ(MapPane::GetInstance(), nullptr);
    EXPECT_EQ(UserPane::GetInstance(), nullptr);
    EXPECT_EQ(EquipPane::GetInstance(), nullptr);
    EXPECT_EQ(ConnectionIndicator::GetInstance(), nullptr);
    EXPECT_EQ(TransferServerProgress::Instance(), nullptr);
    ASSERT_NE(Config::Instance(), nullptr);
    EXPECT_NE(Config::Instance()->groundAnimation, kLinkScreenUnsaved) << "the configuration is read again";
    // The fresh terminal must reach the menu through the same link, without a new server being set
    // up.
    ASSERT_TRUE(PumpUntilMenu()) << "the new terminal greets over the same link";
    EXPECT_EQ(CountOf("ReconnectDialogPane"), 0);
    EXPECT_EQ(CountOf("MainMenuPane"), 1);
    EXPECT_FALSE(pane_roles::IsClosing());
  }

  // Static so that the build output is shared by every test in the suite.
  static inline TempDir* data = nullptr;
  static inline bool built = false;
  QorvinApp* app = QorvinApp::GetInstance();
  // Captured when the fixture is constructed, before SetUp or the program can change the folder,
  // and restored in TearDown.
  std::string savedFolder = plat::CurrentFolder();
  bool started = false;
  MainMenuPane* menu = nullptr;
  std::vector<std::vector<uint8_t>> sent;
};

TEST_F(LinkOnScreenStage, ThePingIconStandsOnTheGameScreenAndFollowsTheWalks) {
  Play();
  ConnectionIndicator* indicator = ConnectionIndicator::GetInstance();
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(game_screen::IsRecorded(indicator));
  EXPECT_EQ(Screen::GetInstance()->GetParent(indicator), BackPane::GetInstance());
  // A fresh indicator starts at kStartAverage. Two answered key presses must pull the average
  // below it and switch the icon to 3.
  EXPECT_EQ(indicator->Average(), ConnectionIndicator::kStartAverage);
  // Right turns, then steps; the in-process server answers the step within
  // a pass.
  Press(kLinkScreenRight);
  Press(kLinkScreenRight);
  EXPECT_LT(indicator->Average(), ConnectionIndicator::kStartAverage);
  EXPECT_EQ(indicator->CurrentIcon(), 3);
}

TEST_F(LinkOnScreenStage, AMoveOrderShowsOneProgressBarThatTakesTheKeysUntilThePositionArrives) {
  Play();
  // Cleared so that only the turn caused by the next key is counted.
  sent.clear();
  Press(kLinkScreenRight);
  ASSERT_FALSE(sent.empty()) << "a key turns the player";
  const std::vector<uint8_t> move = {0x03, 127, 0, 0, 1, 0x10, 0x00, 2, 'a', 'b'};
  Deliver(move);
  TransferServerProgress* progress = TransferServerProgress::Instance();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(link_screens::IsMoveInProgress());
  EXPECT_EQ(Screen::GetInstance()->GetParent(progress), BackPane::GetInstance());
  EXPECT_TRUE(game_screen::IsRecorded(progress));
  // A second move order while the bar shows must reuse the same bar and not stack a new one.
  Deliver(move);
  EXPECT_EQ(TransferServerProgress::Instance(), progress);
  EXPECT_EQ(CountOf("TransferServerProgress"), 1);

  const uint32_t x = UserPane::GetInstance()->GetCellX();
  const uint8_t direction = UserPane::GetInstance()->GetDirection();
  // The position and direction are recorded first, so it can be shown that keys pressed under the
  // bar neither send anything nor move the player.
  sent.clear();
  Press(kLinkScreenRight);
  Press(kLinkScreenRight);
  EXPECT_TRUE(sent.empty()) << "no key reaches the player while the bar shows";
  EXPECT_EQ(UserPane::GetInstance()->GetCellX(), x);
  EXPECT_EQ(UserPane::GetInstance()->GetDirection(), direction);

  Deliver(PlayerPosition());
  EXPECT_EQ(TransferServerProgress::Instance(), nullptr);
  EXPECT_FALSE(link_screens::IsMoveInProgress());
  // The instance is already null after delivery, but the pane tree is counted only after one more
  // pass.
  Pump(1);
  EXPECT_EQ(CountOf("TransferServerProgress"), 0);
}

TEST_F(LinkOnScreenStage, ALossDuringPlayRestartsOverTheLocalLinkAndASecondLossAgain) {
  Play();
  // Two losses in a row check that the rebuilt screen can itself be lost and restarted over the
  // local link.
  LoseAndRestart();
  Play();
  LoseAndRestart();
}

TEST_F(LinkOnScreenStage, ALossDuringCharacterCreationTakesTheDialogAndTheMenu) {
  menu->Menu()->OpenCreateUser();
  ASSERT_NE(CreateUserDialogPane::GetInstance(), nullptr);
  Socket::GetLink()->OnConnectionLost();
  ReconnectDialogPane* alert = ReconnectDialogPane::Shown();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->Owner(), ScreenPane::GetInstance()) << "no map view: beside the root";
  // Control 0 is the first button, the same restart that Enter gives during play.
  alert->OnControlEvent(0, 0);
  Pump(1);
  EXPECT_EQ(CreateUserDialogPane::GetInstance(), nullptr);
  EXPECT_EQ(CountOf("CreateUserDialogPane"), 0);
  ASSERT_TRUE(PumpUntilMenu());
  EXPECT_EQ(CountOf("MainMenuPane"), 1);
}

TEST_F(LinkOnScreenStage, WhileAnInformationWindowIsOpenTheAlertCoversTheScreenBesideIt) {
  Play();
  GameWindows& installed = GameWindows::Current();
  LinkScreenInfoWindows windows;
  windows.owner = EquipPane::GetInstance();
  // The open information window is installed only while the alert is opened, and then the previous
  // windows object is put back.
  GameWindows::Install(&windows);
  OpenReconnectAlert();
  GameWindows::Install(&installed);
  ReconnectDialogPane* alert = ReconnectDialogPane::Shown();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->Owner(), EquipPane::GetInstance());
  Rect frame;
  alert->GetFrame(&frame);
  // The alert's centre must be at 240 vertically and moved kMoveRight to the right of 320. For
  // example, top 200 and bottom 280 give 240.
  EXPECT_EQ((frame.top + frame.bottom) / 2, 240);
  EXPECT_EQ((frame.left + frame.right) / 2, 320 + ReconnectDialogPane::kMoveRight);
}

TEST_F(LinkOnScreenStage, TheSecondButtonEndsTheRunThroughTheQuitFlag) {
  Play();
  Socket::GetLink()->OnConnectionLost();
  ReconnectDialogPane* alert = ReconnectDialogPane::Shown();
  ASSERT_NE(alert, nullptr);
  // Control 2 is the second button. It only raises the quit flag and tears nothing down itself.
  alert->OnControlEvent(2, 0);
  EXPECT_TRUE(pane_roles::IsClosing());
  // The run ends at the next pass, and shutdown still takes the game down
  // in order (the player's lists are written as it goes).
  app->SetPassLimit(5);
  // With the quit flag set, Run returns 0 within its five-pass limit, and the game panes are still
  // in place for TearDown's Shutdown.
  EXPECT_EQ(app->Run(), 0);
  app->SetPassLimit(0);
  EXPECT_NE(BackPane::GetInstance(), nullptr) << "nothing was torn down before shutdown";
}

}  // namespace
