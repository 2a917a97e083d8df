// The story dialog: the text scroll and its end, closing by click or key,
// the picture fade, and the word to the local server.
#include <gtest/gtest.h>

#include <string>

#include "Adventure/LocalServer.h"
#include "Adventure/story/StoryPane.h"
#include "Adventure/story/StoryScreens.h"
#include "StoryTestKit.h"
#include "core/EventDispatcher.h"
#include "core/LObject.h"
#include "display/GrafPort.h"
#include "display/ImageLib.h"
#include "panes/TextEditPane.h"
#include "support/formats/EpfWriter.h"

namespace {

// A fixed frame gives the tests a place to click that lies inside the dialog (150, 200).
constexpr Rect kStoryDialogFrame{100, 100, 300, 400};

// Forty lines, enough that the editor needs a vertical scroll range of more than 10.
std::string StoryDialogLongText() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

// Counts the story events that reach the server.
class StoryDialogServer : public LocalServer {
 public:
  // The closed-story timer is counted, and every timer is still passed on to LocalServer, so its
  // own handling runs as well.
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override {
    if (id == kStoryClosedTimer) ++storyEvents;
    return LocalServer::OnTimer(id, a, b);
  }
  int storyEvents = 0;
};

// Moves the clock by ms and runs one pass.
void StoryDialogWait(PaneHarness& h, uint32_t ms) { h.RunPasses(1, ms); }

// A left click is a press and a release followed by one pass, so the dialog sees both before the
// test checks it.
void StoryDialogClick(PaneHarness& h, int32_t v, int32_t hh) {
  h.MouseDown(v, hh);
  h.MouseUp(v, hh);
  h.RunPasses(1);
}

// When the text fits, the scroll range is 0. The dialog marks itself finished at the first scroll
// timer, at 100 ms (99 ms is not enough), and only then does a click close it.
TEST(StoryDialog, ATextThatFitsFinishesAtTheFirstTimerAndClosesOnAClick) {
  PaneHarness h;
  story_test::StoryFont font;
  StoryPane* pane = OpenStoryDialog("short", false, nullptr, &kStoryDialogFrame);
  ASSERT_NE(pane, nullptr);
  LiveRef<StoryPane> live(pane);
  EXPECT_EQ(pane->Editor()->GetScrollRange(ScrollablePane::kVertical), 0);
  StoryDialogWait(h, 99);
  EXPECT_FALSE(pane->IsFinished());
  StoryDialogWait(h, 1);
  EXPECT_TRUE(pane->IsFinished());
  StoryDialogClick(h, 150, 200);
  EXPECT_FALSE(live);
}

TEST(StoryDialog, ClicksAndKeysWhileScrollingDoNothing) {
  PaneHarness h;
  story_test::StoryFont font;
  StoryPane* pane = OpenStoryDialog(StoryDialogLongText().c_str(), false, nullptr, &kStoryDialogFrame);
  LiveRef<StoryPane> live(pane);
  TextEditPane* editor = pane->Editor();
  const int32_t range = editor->GetScrollRange(ScrollablePane::kVertical);
  ASSERT_GT(range, 10);
  EXPECT_EQ(editor->GetScrollPosition(ScrollablePane::kVertical), 0);
  StoryDialogWait(h, 100);
  EXPECT_EQ(editor->GetScrollPosition(ScrollablePane::kVertical), 10);
  // While the text is still scrolling, a click and an Enter key leave the dialog neither closed
  // nor finished.
  StoryDialogClick(h, 150, 200);
  h.Key(13);
  h.RunPasses(1);
  EXPECT_FALSE(pane->IsClosed());
  EXPECT_FALSE(pane->IsFinished());
  // Ten pixels every 100 ms to the range, and one more step to see the end.
  int steps = 1;
  while (!pane->IsFinished() && steps < 1000) {
    StoryDialogWait(h, 100);
    ++steps;
  }
  // steps starts at 1 to count the wait made above. For a range of 95, (95 + 9) / 10 = 10 waits
  // reach the end and an 11th sees it. The limit of 1000 stops the loop if the dialog never
  // finishes.
  EXPECT_EQ(steps, (range + 9) / 10 + 1);
  EXPECT_EQ(editor->GetScrollPosition(ScrollablePane::kVertical), range);
  // Once the dialog is finished, a space key closes it.
  h.Key(' ');
  h.RunPasses(1);
  EXPECT_FALSE(live);
}

TEST(StoryDialog, WithoutAPictureNoFadeTimerIsArmed) {
  PaneHarness h;
  story_test::StoryFont font;
  const size_t before = h.Dispatcher()->TimerCount();
  // When the named picture cannot be found, the dialog has no canvas and no fade level.
  StoryPane* pane = OpenStoryDialog("short", false, "missing.epf", &kStoryDialogFrame);
  EXPECT_EQ(pane->PictureCanvas(), nullptr);
  EXPECT_EQ(pane->FadeLevel(), 0u);
  // The scroll timer only.
  EXPECT_EQ(h.Dispatcher()->TimerCount(), before + 1);
  pane->Close();
}

TEST(StoryDialog, APictureFadeAt50MsEndsAfterOnePointSixSeconds) {
  PaneHarness h(story_test::WithAdvg({{"tale.epf", qvfmt::BuildEpf({qvfmt::DiscFrame(40, 30, 40, 20, 50)}, 90, 60)}}));
  story_test::StoryFont font;
  StoryPane* pane = OpenStoryDialog("short", true, nullptr, &kStoryDialogFrame);
  // Passing true for the background flag gives the dialog DialogPane's back image.
  EXPECT_EQ(pane->GetBackgroundName(), DialogPane::kBackImage);
  PixMap picture;
  ImageLib::GetGuiImage("tale.epf", 0, &picture);
  ASSERT_NE(picture.pBaseAddr, nullptr);
  pane->SetPicture(&picture);
  ASSERT_NE(pane->PictureCanvas(), nullptr);
  EXPECT_EQ(pane->PictureCanvas()->Width(), 40);
  EXPECT_EQ(pane->PictureCanvas()->Height(), 30);
  pane->StartPictureFade(50);
  // The fade starts at level 10 and goes up by 1 each 50 ms. After 31 steps it is at 41, and it
  // reaches 42 after 32 steps, that is 32 * 50 = 1600 ms.
  EXPECT_EQ(pane->FadeLevel(), 10u);
  for (int i = 0; i < 31; ++i) StoryDialogWait(h, 50);
  EXPECT_EQ(pane->FadeLevel(), 41u);
  StoryDialogWait(h, 50);
  EXPECT_EQ(pane->FadeLevel(), 42u);
  // The step that finds the end arms nothing more.
  StoryDialogWait(h, 50);
  // From this point the timer count stays the same, which shows that no further fade timer is
  // armed.
  const size_t left = h.Dispatcher()->TimerCount();
  StoryDialogWait(h, 50);
  EXPECT_EQ(h.Dispatcher()->TimerCount(), left);
  EXPECT_EQ(pane->FadeLevel(), 42u);
  // One composed frame draws the finished fade before the dialog is closed.
  h.RunFrame();
  pane->Close();
}

TEST(StoryDialog, ClosingTellsTheLocalServerOnce) {
  PaneHarness h;
  story_test::StoryFont font;
  StoryDialogServer server;
  StoryPane* pane = OpenStoryDialog("short", false, nullptr, nullptr);
  ASSERT_NE(pane, nullptr);
  StoryDialogWait(h, 100);
  ASSERT_TRUE(pane->IsFinished());
  // A click and a key in one pass: the first closes, the second finds the
  // dialog closed.
  h.MouseDown(10, 10);
  h.MouseUp(10, 10);
  h.Key(13);
  // Three passes give the click and the key time to be handled, yet only one closed-story event
  // reaches the server.
  h.RunPasses(3);
  EXPECT_EQ(server.storyEvents, 1);
  EXPECT_EQ(h.DumpTree().find("StoryPane"), std::string::npos) << h.DumpTree();
}

TEST(StoryDialog, TheLocalServerOpensItThroughItsHook) {
  PaneHarness h;
  story_test::StoryFont font;
  LocalServer server;
  // A LocalServer without client hooks cannot open the pane and returns false.
  EXPECT_FALSE(server.OpenStoryPane("text", false, nullptr, nullptr));
  ClientHooks hooks;
  // The hook hands its arguments straight to OpenStoryDialog and reports whether it got a pane.
  hooks.openStoryPane = [](const char* text, bool background, const char* picture, const Rect* frame) {
    return OpenStoryDialog(text, background, picture, frame) != nullptr;
  };
  server.SetClientHooks(std::move(hooks));
  EXPECT_TRUE(server.OpenStoryPane("text", false, nullptr, nullptr));
  EXPECT_NE(h.DumpTree().find("StoryPane"), std::string::npos) << h.DumpTree();
}

}  // namespace
