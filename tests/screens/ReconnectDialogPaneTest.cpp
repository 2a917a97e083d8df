// The reconnect alert: thrown away at once while the start terminal shows,
// placed right of a plain alert, the restart its first button runs at the
// next pass (after the alert has gone), and the quit of its second button.
#include "core/Event.h"
#include "screens/ReconnectDialogPane.h"
#include "screens/StartScreensFixture.h"

namespace {

// The start-screen hook only counts teardowns of the game screen, so cases can see when the
// restart runs without tearing anything down.
class ReconnectAlertTest : public StartScreensFixture {
 protected:
  void SetUp() override {
    StartScreensFixture::SetUp();
    start_screens::Hooks hooks = start_screens::GetHooks();
    hooks.tearDownGameScreen = [this] { ++tearDowns; };
    start_screens::SetHooks(std::move(hooks));
  }
  void TearDown() override {
    // The restart replaces the configuration the fixture made.
    config = Config::Instance();
    StartScreensFixture::TearDown();
  }
  // Each call makes a new reconnect alert on the harness root.
  ReconnectDialogPane* Open() { return new ReconnectDialogPane("Lost", harness->Root(), nullptr); }
  int tearDowns = 0;
};

// With the terminal pane present, the alert is never inserted or given input, is not reported as
// shown, and is gone after one pass.
TEST_F(ReconnectAlertTest, WhileTheTerminalShowsTheAlertIsThrownAwayAtOnce) {
  new TerminalPane;
  ASSERT_NE(TerminalPane::GetInstance(), nullptr);
  ReconnectDialogPane* alert = Open();
  EXPECT_FALSE(alert->IsInTree());
  EXPECT_FALSE(alert->IsRegisteredForInput());
  EXPECT_EQ(ReconnectDialogPane::Shown(), nullptr);
  harness->RunPasses(1);
  EXPECT_EQ(CountPanes("ReconnectDialogPane"), 0);
}

// A plain alert with the same buttons gives the reference frame: the reconnect alert keeps its top
// and bottom, is shifted right by kMoveRight on both sides, and sits at the top input level.
TEST_F(ReconnectAlertTest, StandsRightOfAPlainAlertWithOkAndNo) {
  auto* plain = new AlertPane("Lost", harness->Root(), ReconnectDialogPane::kFirstButton,
                              ReconnectDialogPane::kSecondButton, static_cast<const Rect*>(nullptr));
  ReconnectDialogPane* alert = Open();
  EXPECT_EQ(ReconnectDialogPane::Shown(), alert);
  Rect a, p;
  alert->GetFrame(&a);
  plain->GetFrame(&p);
  EXPECT_EQ(a, (Rect{p.top, p.left + ReconnectDialogPane::kMoveRight, p.bottom, p.right + ReconnectDialogPane::kMoveRight}));
  EXPECT_EQ(alert->GetInputLevel(), Pane::kTopInputLevel);
}

// The groundAnimation change lives only in memory, so any other value after the pass shows the
// configuration was read again.
TEST_F(ReconnectAlertTest, TheFirstButtonRestartsAtTheNextPassAfterTheAlertHasGone) {
  MainMenuPane* menu = OpenMainMenu();
  ASSERT_NE(menu, nullptr);
  Config::Instance()->groundAnimation = 77;  // in memory only
  ReconnectDialogPane* alert = Open();
  // The first button arms the restart but tears nothing down inside its own handler, so the menu
  // stays until the next pass.
  alert->OnControlEvent(0, 0);
  EXPECT_EQ(ReconnectDialogPane::Shown(), nullptr);
  EXPECT_EQ(tearDowns, 0) << "not from inside the alert's own handler";
  EXPECT_EQ(MainMenuPane::GetInstance(), menu);
  EXPECT_TRUE(ReconnectDialogPane::IsRestartArmed());

  // That pass runs the restart: one teardown, the menu gone, a fresh configuration, the terminal
  // pane back, no alert and no quit.
  harness->RunPasses(1);
  EXPECT_FALSE(ReconnectDialogPane::IsRestartArmed());
  EXPECT_EQ(tearDowns, 1);
  EXPECT_EQ(MainMenuPane::GetInstance(), nullptr);
  EXPECT_EQ(CountPanes("MainMenuPane"), 0);
  ASSERT_NE(Config::Instance(), nullptr);
  EXPECT_NE(Config::Instance()->groundAnimation, 77) << "read again";
  EXPECT_NE(TerminalPane::GetInstance(), nullptr);
  EXPECT_EQ(CountPanes("ReconnectDialogPane"), 0);
  EXPECT_EQ(quits, 0);
}

// The second button raises the quit count at once, and the following pass tears nothing down and
// shows no terminal.
TEST_F(ReconnectAlertTest, TheSecondButtonEndsTheProgramThroughTheQuitFlag) {
  ReconnectDialogPane* alert = Open();
  alert->OnControlEvent(2, 0);
  EXPECT_EQ(quits, 1);
  harness->RunPasses(1);
  EXPECT_EQ(tearDowns, 0);
  EXPECT_EQ(TerminalPane::GetInstance(), nullptr);
  EXPECT_EQ(CountPanes("ReconnectDialogPane"), 0);
}

}  // namespace
