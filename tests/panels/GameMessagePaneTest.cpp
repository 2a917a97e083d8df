// The notice lines: the ring, the column limit, whole characters, the fade.
#include "panels/GameMessagePane.h"

#include <gtest/gtest.h>

#include <string>

#include "panes/BlackHole.h"
#include "platform/CodePage.h"
#include "support/PanelHarness.h"

namespace {

// Each test gets a fresh pane built in the game frame on the harness screen. The destructor
// destroys whatever GetInstance returns, not the pointer it built, so a test that replaces the
// pane still tears down only the live one.
class GameMessagePaneTest : public ::testing::Test {
 protected:
  GameMessagePaneTest() { pane = new GameMessagePane(stage.GameScreen(), GameMessagePane::kGameFrame); }
  ~GameMessagePaneTest() override { BlackHole::DestroyPaneNow(GameMessagePane::GetInstance()); }

  // Copies the raw bytes of line i into a string so the checks compare text; a line holding
  // nothing reads as "".
  std::string Line(int32_t i) const {
    const std::vector<uint8_t> bytes = pane->LineBytes(i);
    return std::string(bytes.begin(), bytes.end());
  }

  PanelHarness stage;
  GameMessagePane* pane = nullptr;
};

// The game frame gives two lines of 49 columns, registers the pane as the instance, and starts on
// the hidden layer because no notice has come yet.
TEST_F(GameMessagePaneTest, GameFrameGivesTwoLinesOf49Columns) {
  EXPECT_EQ(pane->LineCount(), 2);
  EXPECT_EQ(pane->Columns(), 49);
  EXPECT_EQ(GameMessagePane::GetInstance(), pane);
  EXPECT_EQ(pane->GetCopyMode(), GameMessagePane::kHiddenLayer);
}

TEST_F(GameMessagePaneTest, LinesBreakScrollAndCut) {
  struct Case {
    std::vector<std::string> notices;
    std::string top, bottom;
    int32_t pendingScroll;
  };
  // Traced by case: 60 'a' leave 48 on the bottom line, cut rather than wrapped. "ab" then "cd"
  // join on one line. "\nnew" moves "old" up with one scroll. In "x\n\n\ny" the three newlines
  // scroll three times, pushing x off the two-line ring. A mid-notice newline splits "one" and
  // "two".
  const Case cases[] = {
      {{std::string(60, 'a')}, "", std::string(48, 'a'), 0},
      {{"ab", "cd"}, "", "abcd", 0},
      {{"old", "\nnew"}, "old", "new", 1},
      {{"x\n\n\ny"}, "", "y", 3},
      {{"one\ntwo"}, "one", "two", 1},
  };
  for (const Case& c : cases) {
    // Each case rebuilds the pane so that lines and the pending scroll count start from zero.
    BlackHole::DestroyPaneNow(pane);
    pane = new GameMessagePane(stage.GameScreen(), GameMessagePane::kGameFrame);
    for (const std::string& n : c.notices) pane->AddText(n.c_str(), 255, 0, 0);
    // The first notice is streamed only to label a failing case.
    EXPECT_EQ(Line(0), c.top) << c.notices[0];
    EXPECT_EQ(Line(1), c.bottom) << c.notices[0];
    EXPECT_EQ(pane->PendingScroll(), c.pendingScroll) << c.notices[0];
  }
}

TEST_F(GameMessagePaneTest, CellsKeepTheirNoticesColoursAndDrawingClearsTheScroll) {
  pane->AddText("ab", 10, 20, 30);
  pane->AddText("c", 40, 50, 60);
  EXPECT_EQ(pane->CellColour(1, 0), 0x0A141Eu);
  EXPECT_EQ(pane->CellColour(1, 2), 0x28323Cu);
  EXPECT_EQ(pane->TextWidth(), 3 + 4);
  // Three newlines queue scrolls; one drawn frame brings the pending count back to 0.
  pane->AddText("\n\n\n", 1, 1, 1);
  stage.Panes().RunFrame();
  EXPECT_EQ(pane->PendingScroll(), 0);
}

TEST_F(GameMessagePaneTest, DoubleByteCharacterThatWouldNotFitIsDropped) {
  // The active code page is saved here and put back at the end, so later tests see the old one.
  const int codePage = plat::ActiveCodePage();
  plat::SetActiveCodePage(949);
  std::string text(46, 'a');
  // 46 single bytes plus one two-byte character total 48, the most a line takes.
  text += "\xB0\xA1";  // fills columns 46 and 47: the last two of 48
  pane->AddText(text.c_str(), 1, 2, 3);
  EXPECT_EQ(Line(1).size(), 48u);
  // The newline scrolls, so the next notice starts on an empty bottom line.
  pane->AddText("\n", 1, 2, 3);
  std::string over(47, 'b');
  over += "\xB0\xA1";  // only one column left
  // With 47 'b' only one column is left, and the two-byte character needs two. It is dropped
  // whole, never split, so the line ends after the 47 'b'.
  pane->AddText(over.c_str(), 1, 2, 3);
  EXPECT_EQ(Line(1), std::string(47, 'b'));
  plat::SetActiveCodePage(codePage);
}

// Each notice, even an empty one, shows the pane and restarts a two-second wait. After that the
// pane steps down from kFirstBlendLayer + 31 to + 0, 32 blend steps of kFadeStepInterval each, and
// then it hides.
TEST_F(GameMessagePaneTest, FadesTwoSecondsAfterTheLastNoticeIn32Steps) {
  pane->AddText("first", 255, 255, 255);
  EXPECT_EQ(pane->GetCopyMode(), GameMessagePane::kShownLayer);
  stage.Run(1, 1000);
  pane->AddText("", 255, 255, 255);  // an empty notice restarts the fade too
  stage.Run(1, 1500);
  EXPECT_EQ(pane->GetCopyMode(), GameMessagePane::kShownLayer);
  stage.Run(1, 500);  // 2 s after the second notice
  // The switch to the first blend layer shows only after one more zero-length run past the
  // two-second mark.
  stage.Run(1, 0);
  EXPECT_EQ(pane->GetCopyMode(), GameMessagePane::kFirstBlendLayer + 31);
  for (int i = 0; i < 31; ++i) stage.Run(1, GameMessagePane::kFadeStepInterval);
  EXPECT_EQ(pane->GetCopyMode(), GameMessagePane::kFirstBlendLayer + 0);
  stage.Run(1, GameMessagePane::kFadeStepInterval);
  EXPECT_EQ(pane->GetCopyMode(), GameMessagePane::kHiddenLayer);
  // Once hidden, the pane draws nothing, yet its lines are kept: the next notice shows it again
  // and appends "again" to "first".
  EXPECT_TRUE(pane->DrawnArea().IsEmpty());
  pane->AddText("again", 1, 1, 1);
  EXPECT_EQ(pane->GetCopyMode(), GameMessagePane::kShownLayer);
  EXPECT_EQ(Line(1), "firstagain");
}

// The frame is 10 high and 300 wide, too short for even one line. The pane keeps no lines, and
// AddText leaves its generation at 0.
TEST(GameMessagePaneSmallTest, TooSmallPaneIgnoresNotices) {
  PanelHarness stage;
  auto* pane = new GameMessagePane(stage.GameScreen(), Rect{0, 0, 10, 300});
  pane->AddText("nothing", 1, 1, 1);
  EXPECT_EQ(pane->LineCount(), 0);
  EXPECT_EQ(pane->Generation(), 0u);
  // With no fixture here, the test destroys its own pane.
  BlackHole::DestroyPaneNow(pane);
}

}  // namespace
