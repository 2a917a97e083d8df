// The story pane's timeline: the roll, the pictures spread over it, the
// cross-fade and the cut, the closing fade, Escape once the movie has been
// seen, the list of movies seen and the restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/story/AdvStoryPane.h"
#include "Adventure/story/StoryScreens.h"
#include "Adventure/story/TextRollPane.h"
#include "StoryTestKit.h"
#include "panes/ScreenPane.h"
#include "platform/File.h"

namespace {

using story_test::SolidPcx;
using story_test::Step;
using story_test::StepsUntilEnd;
using story_test::StoryLink;
using story_test::TextEntry;

constexpr uint8_t kStoryEscape = 27;

std::string StorySeenList(const PaneHarness& h) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(h.Folder() + "/adventure/adv.mvi", bytes)) return "(none)";
  return std::string(bytes.begin(), bytes.end());
}

// The delay-0 first pass, 480 one-pixel steps that bring the empty roll
// from below the bottom edge to 0, the step that finds it done, then 32 fade
// steps and the one that ends the movie.
constexpr int kStoryEmptyMovieMs = (1 + 480 + 32 + 1) * 50;

TEST(AdvStoryTimeline, AnEmptyMovieEndsOnceWithTheReplyValue) {
  PaneHarness h;
  StoryLink link;
  story_test::StoryScreensCleanup cleanup;
  auto* pane = OpenStoryMovie("nothere", 1234);
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetInputLevel(), Pane::kTopInputLevel);
  EXPECT_EQ(pane->GetTextPane()->GetOffset(), -480);
  EXPECT_EQ(StepsUntilEnd(h, link, 60000), kStoryEmptyMovieMs);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0], (std::vector<uint8_t>{0x96, 0x00, 0x00, 0x04, 0xD2}));
  Step(h, 100);
  EXPECT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(AdvStoryPane::OpenCount(), 0);
  EXPECT_EQ(h.DumpTree().find("AdvStoryPane"), std::string::npos) << h.DumpTree();
}

TEST(AdvStoryTimeline, TheClosingFadeDarkensPictureAndText) {
  PaneHarness h;
  StoryLink link;
  story_test::StoryScreensCleanup cleanup;
  auto* pane = OpenStoryMovie("nothere", 1234);
  TextRollPane* text = pane->GetTextPane();
  Step(h, 481);
  EXPECT_TRUE(pane->IsClosing());
  EXPECT_EQ(pane->GetCopyMode(), 0);
  Step(h);
  EXPECT_EQ(pane->GetCopyMode(), 42);
  EXPECT_EQ(text->GetCopyMode(), 75);
  Step(h, 31);
  EXPECT_EQ(pane->GetCopyMode(), 11);
  EXPECT_EQ(text->GetCopyMode(), 44);
  EXPECT_EQ(link.MovieEnds(), 0);
  Step(h);
  EXPECT_EQ(link.MovieEnds(), 1);
}

TEST(AdvStoryTimeline, PicturesAreSpreadOverTheRoll) {
  std::string script = "#file red.pcx\n#file green.pcx\n#file blue.pcx not_fade\n";
  for (int i = 0; i < 20; ++i) script += "line " + std::to_string(i) + "\n";
  PaneHarness h(story_test::WithAdvg({{"red.pcx", SolidPcx(640, 480, 248, 0, 0)},
                                     {"green.pcx", SolidPcx(640, 480, 0, 248, 0)},
                                     {"blue.pcx", SolidPcx(640, 480, 0, 0, 248)},
                                     TextEntry("tale", script)}));
  StoryLink link;
  auto* pane = OpenStoryMovie("tale", 1234);
  ASSERT_EQ(pane->Pictures().size(), 3u);
  const int total = 20 * 18 + 480;
  auto progress = [&] { return pane->GetTextPane()->GetOffset() + 480; };
  Step(h);  // the first picture, then the first step of the roll
  EXPECT_EQ(pane->CurrentIndex(), 0u);
  ASSERT_NE(pane->CurrentPicture(), nullptr);
  EXPECT_EQ(pane->PreviousPicture(), nullptr);  // it fades in over black
  EXPECT_EQ(pane->FadeCounter(), 31);
  Step(h, 40);
  EXPECT_EQ(pane->FadeCounter(), 0);
  h.RunFrame();
  const uint16_t red = PaneHarness::PanePixel(pane, 100, 100);
  EXPECT_NE(red, 0);
  EXPECT_EQ(PaneHarness::PanePixel(pane, 470, 630), red);

  // Picture k shows from the step whose progress first gives
  // progress * 3 / total = k.
  while (pane->CurrentIndex() == 0u && progress() < total) Step(h);
  EXPECT_EQ(progress(), (total + 2) / 3);
  EXPECT_EQ(pane->CurrentIndex(), 1u);
  EXPECT_EQ(pane->FadeCounter(), 31);  // the fade's first step ran in the same pass
  EXPECT_NE(pane->PreviousPicture(), nullptr);
  // Half way through the cross-fade both pictures mix.
  Step(h, 15);
  h.RunFrame();
  const uint16_t mixed = PaneHarness::PanePixel(pane, 100, 100);
  EXPECT_NE(mixed, red);
  EXPECT_NE(mixed, 0);
  Step(h, 20);
  h.RunFrame();
  EXPECT_EQ(pane->PreviousPicture(), nullptr);  // freed a step after the fade
  const uint16_t green = PaneHarness::PanePixel(pane, 100, 100);
  EXPECT_NE(green, mixed);

  while (pane->CurrentIndex() == 1u && progress() < total) Step(h);
  EXPECT_EQ(progress(), (2 * total + 2) / 3);
  // The cut: the new picture replaces the old in one frame.
  EXPECT_EQ(pane->CurrentIndex(), 2u);
  EXPECT_EQ(pane->FadeCounter(), 0);
  EXPECT_EQ(pane->PreviousPicture(), nullptr);
  h.RunFrame();
  const uint16_t blue = PaneHarness::PanePixel(pane, 100, 100);
  EXPECT_NE(blue, green);
  EXPECT_NE(blue, red);
  EXPECT_NE(blue, 0);
  EXPECT_GT(StepsUntilEnd(h, link, 60000), 0);
}

TEST(AdvStoryTimeline, TheTextRollsOverThePicture) {
  PaneHarness h(story_test::WithAdvg({{"red.pcx", SolidPcx(640, 480, 248, 0, 0)},
                                     TextEntry("tale", "#file red.pcx not_fade\nHELLO\n")}));
  StoryLink link;
  story_test::StoryFont font;
  story_test::StoryScreensCleanup cleanup;
  auto* pane = OpenStoryMovie("tale", 1234);
  TextRollPane* text = pane->GetTextPane();
  EXPECT_EQ(text->GetCopyMode(), 1);
  // 100 steps: the line's top stands at 380.
  Step(h, 100);
  h.RunFrame();
  EXPECT_EQ(text->GetOffset(), -379);
  // Nothing above the line, the letters on it.
  int lit = 0;
  for (int v = 379; v < 379 + 13; ++v)
    for (int x = 300; x < 340; ++x) lit += PaneHarness::PanePixel(text, v, x) != 0;
  EXPECT_GT(lit, 0);
  for (int x = 0; x < 640; ++x) EXPECT_EQ(PaneHarness::PanePixel(text, 370, x), 0);
  // The root shows the picture where the text leaves pixel 0.
  EXPECT_EQ(h.FrontPixel(100, 100), PaneHarness::PanePixel(pane, 100, 100));
}

TEST(AdvStoryTimeline, SeveralStepsBeforeAFrameMoveTheTextByTheirSum) {
  PaneHarness h(story_test::WithAdvg({TextEntry("tale", "AAAA\n")}));
  StoryLink link;
  story_test::StoryFont font;
  story_test::StoryScreensCleanup cleanup;
  auto* pane = OpenStoryMovie("tale", 1234);
  TextRollPane* text = pane->GetTextPane();
  Step(h, 100);
  h.RunFrame();
  auto rowsLit = [&] {
    std::vector<int> rows;
    for (int v = 0; v < 480; ++v)
      for (int x = 300; x < 340; ++x)
        if (PaneHarness::PanePixel(text, v, x) != 0) {
          rows.push_back(v);
          break;
        }
    return rows;
  };
  const std::vector<int> before = rowsLit();
  ASSERT_FALSE(before.empty());
  // Three steps without a frame, then the frame (whose pass rolls once more)
  // repaints only the strip.
  const int startOffset = text->GetOffset();
  for (int i = 0; i < 3; ++i) {
    text->SetOffset(text->GetOffset() + 1);
    text->Scroll();
  }
  h.RunFrame();
  std::vector<int> after = rowsLit();
  for (int& v : after) v += text->GetOffset() - startOffset;
  EXPECT_EQ(after, before);
}

TEST(AdvStoryTimeline, EscapeOnlyOnceTheMovieHasBeenSeen) {
  PaneHarness h;
  StoryLink link;
  story_test::StoryScreensCleanup cleanup;
  auto* first = OpenStoryMovie("tale", 1234);
  EXPECT_FALSE(first->WasSeenBefore());
  Step(h, 10);
  h.Key(kStoryEscape);
  Step(h);
  EXPECT_FALSE(first->IsClosing());
  EXPECT_EQ(StepsUntilEnd(h, link, 60000), kStoryEmptyMovieMs - 11 * 50);
  EXPECT_EQ(StorySeenList(h), "tale\n");

  // Another case of the name is the same movie.
  auto* second = OpenStoryMovie("TALE", 1234);
  EXPECT_TRUE(second->WasSeenBefore());
  Step(h, 10);
  h.Key(kStoryEscape);
  Step(h);
  EXPECT_TRUE(second->IsClosing());
  // The closing fade starts at once: 32 steps and the last.
  EXPECT_EQ(StepsUntilEnd(h, link, 60000), 32 * 50);
  EXPECT_EQ(link.MovieEnds(), 2);
  EXPECT_EQ(StorySeenList(h), "tale\n");
}

TEST(AdvStoryTimeline, EscapeNearTheEndStartsOneClosingFade) {
  PaneHarness h;
  StoryLink link;
  story_test::StoryScreensCleanup cleanup;
  AdvStoryPane::RecordMovieSeen("tale");
  auto* pane = OpenStoryMovie("tale", 1234);
  // Three steps before the roll is done.
  Step(h, 478);
  h.Key(kStoryEscape);
  Step(h);
  EXPECT_TRUE(pane->IsClosing());
  EXPECT_EQ(StepsUntilEnd(h, link, 60000), 32 * 50);
  Step(h, 200);
  EXPECT_EQ(link.MovieEnds(), 1);
}

TEST(AdvStoryTimeline, TheStoryPaneSwallowsInput) {
  PaneHarness h;
  StoryLink link;
  story_test::StoryScreensCleanup cleanup;
  auto* below = new RecordingPane("below", 0);
  below->takesEvents = true;
  h.Add(below, Rect{0, 0, 480, 640});
  below->RegisterInput(nullptr, h.Root());
  h.RunFrame();
  h.Key('a');
  h.RunPasses(1);
  ASSERT_EQ(below->log.size(), 1u);
  OpenStoryMovie("tale", 1234);
  h.Key('a');
  h.Key(kStoryEscape);
  h.MouseMove(100, 100);
  h.MouseDown(100, 100);
  h.MouseUp(100, 100);
  h.RunPasses(2);
  EXPECT_EQ(below->log.size(), 1u);
  StepsUntilEnd(h, link, 60000);
  Step(h);
  h.Key('b');
  h.RunPasses(1);
  EXPECT_EQ(below->log.size(), 2u);
}

TEST(AdvStoryTimeline, TheRestartClosesTheMovieWithoutAWord) {
  PaneHarness h;
  StoryLink link;
  story_test::StoryScreensCleanup cleanup;
  OpenStoryMovie("tale", 1234);
  Step(h, 20);
  EXPECT_EQ(AdvStoryPane::OpenCount(), 1);
  CloseStoryScreens();
  EXPECT_EQ(AdvStoryPane::OpenCount(), 0);
  Step(h, 600);
  EXPECT_TRUE(link.sent.empty());
  EXPECT_EQ(h.DumpTree().find("AdvStoryPane"), std::string::npos);
  EXPECT_EQ(StorySeenList(h), "(none)");
}

TEST(AdvStorySeenList, ReadsCaseBlindWithCarriageReturnsAndAppendsOnce) {
  PaneHarness h;
  ASSERT_TRUE(plat::MakeFolder(h.Folder() + "/adventure"));
  const std::string list = "Other\r\nIntro\r\nlast";
  ASSERT_TRUE(plat::AtomicWriteFile(h.Folder() + "/adventure/adv.mvi", list));
  EXPECT_TRUE(AdvStoryPane::IsMovieSeen("intro"));
  EXPECT_TRUE(AdvStoryPane::IsMovieSeen("OTHER"));
  EXPECT_TRUE(AdvStoryPane::IsMovieSeen("LAST"));
  EXPECT_FALSE(AdvStoryPane::IsMovieSeen("intr"));
  EXPECT_FALSE(AdvStoryPane::IsMovieSeen(""));
  AdvStoryPane::RecordMovieSeen("INTRO");
  EXPECT_EQ(StorySeenList(h), list);
  AdvStoryPane::RecordMovieSeen("new");
  AdvStoryPane::RecordMovieSeen("new");
  EXPECT_EQ(StorySeenList(h), list + "\nnew\n");
  // Names a line could not hold back are not written.
  AdvStoryPane::RecordMovieSeen("two\nlines");
  AdvStoryPane::RecordMovieSeen(std::string(300, 'x'));
  EXPECT_EQ(StorySeenList(h), list + "\nnew\n");
}

TEST(AdvStorySeenList, MissingFolderIsMadeAndAnUnwritableListIsSkipped) {
  PaneHarness h;
  EXPECT_FALSE(AdvStoryPane::IsMovieSeen("intro"));
  AdvStoryPane::RecordMovieSeen("intro");
  EXPECT_EQ(StorySeenList(h), "intro\n");
  plat::RefuseWritesForTests(h.Folder() + "/adventure/adv.mvi");
  AdvStoryPane::RecordMovieSeen("other");
  plat::AllowAllWritesForTests();
  EXPECT_EQ(StorySeenList(h), "intro\n");
  EXPECT_FALSE(AdvStoryPane::IsMovieSeen("other"));
}

}  // namespace
