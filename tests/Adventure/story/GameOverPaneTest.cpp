// The game-over, continue and title screens: their timelines, the tinted
// snapshots in both pixel formats, the one live screen and the restart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/story/GameOverPane.h"
#include "Adventure/story/StoryScreens.h"
#include "StoryTestKit.h"
#include "display/VideoSystem.h"
#include "platform/Headless.h"

namespace {

using story_test::SolidPcx;
using story_test::Step;
using story_test::StepsUntilEnd;
using story_test::StoryLink;

PaneHarness::Options GameOverPictures() {
  return story_test::WithAdvg({{"gameover.pcx", SolidPcx(640, 480, 248, 0, 0)},
                               {"continue.pcx", SolidPcx(640, 480, 0, 248, 0)},
                               {"title.pcx", SolidPcx(640, 480, 0, 0, 248)}});
}

struct GameOverCase {
  const char* picture;
  int kind;
  int endMs;  // from opening to the 0x96
  bool closes;
};

// "gameover" and "continue": 32 blend steps and the step that ends them,
// 1 s held, 32 steps out and the one that finds black, 32 steps in and the
// one that finds them done, 3 s held, 32 steps out and the last. "title"
// brings its picture up at once.
const GameOverCase kGameOverCases[] = {
    {"gameover.pcx", GameOverPane::kGameOver, 33 * 50 + 1000 + 32 * 50 + 33 * 50 + 3000 + 32 * 50, false},
    {"continue.pcx", GameOverPane::kContinue, 33 * 50 + 1000 + 32 * 50 + 33 * 50 + 3000 + 32 * 50, false},
    {"title.pcx", GameOverPane::kTitle, 32 * 50 + 3000 + 32 * 50, true},
    // The plain fade starts with the fade to black.
    {"continue.pcx", GameOverPane::kPlainFade, 33 * 50 + 33 * 50 + 3000 + 32 * 50, false},
};

TEST(GameOverTimeline, EachKindsDurationsAndItsEnd) {
  for (const GameOverCase& c : kGameOverCases) {
    SCOPED_TRACE(c.picture);
    PaneHarness h(GameOverPictures());
    StoryLink link;
    story_test::StoryScreensCleanup cleanup;
    GameOverPane* pane = OpenGameOverScreen(c.kind, c.picture, c.closes, 1234);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(GameOverPane::GetInstance(), pane);
    EXPECT_EQ(pane->GetKind(), c.kind);
    EXPECT_NE(pane->Picture().pBaseAddr, nullptr);
    EXPECT_EQ(StepsUntilEnd(h, link, 20000), c.endMs);
    EXPECT_EQ(pane->GetState(), GameOverPane::kDone);
    Step(h, 100);
    EXPECT_EQ(link.MovieEnds(), 1);
    EXPECT_EQ(link.sent.size(), 1u);
    if (c.closes) {
      EXPECT_EQ(GameOverPane::GetInstance(), nullptr);
      EXPECT_EQ(h.DumpTree().find("GameOverPane"), std::string::npos);
    } else {
      ASSERT_EQ(GameOverPane::GetInstance(), pane);
      EXPECT_EQ(pane->GetCopyMode(), 10);  // black until the restart
      CloseStoryScreens();
      Step(h);
      EXPECT_EQ(GameOverPane::GetInstance(), nullptr);
    }
  }
}

TEST(GameOverTimeline, TheStatesFollowEachOther) {
  PaneHarness h(GameOverPictures());
  StoryLink link;
  story_test::StoryScreensCleanup cleanup;
  auto* pane = OpenGameOverScreen(GameOverPane::kGameOver, "gameover.pcx", false, 1234);
  EXPECT_EQ(pane->GetState(), GameOverPane::kBlend);
  Step(h, 16);
  EXPECT_EQ(pane->GetLevel(), 16);
  EXPECT_EQ(pane->GetCopyMode(), 0);
  Step(h, 17);
  EXPECT_EQ(pane->GetState(), GameOverPane::kFadeOut);
  h.RunPasses(1, 1000);
  EXPECT_EQ(pane->GetLevel(), 31);
  EXPECT_EQ(pane->GetCopyMode(), 41);
  Step(h, 32);
  EXPECT_EQ(pane->GetState(), GameOverPane::kPictureIn);
  EXPECT_EQ(pane->GetCopyMode(), 10);
  h.RunFrame();
  // The picture is drawn; the root composes it through the fade.
  EXPECT_EQ(PaneHarness::PanePixel(pane, 240, 320), PaneHarness::PanePixel(pane, 0, 0));
  EXPECT_NE(PaneHarness::PanePixel(pane, 240, 320), 0);
  Step(h, 32);
  EXPECT_EQ(pane->GetState(), GameOverPane::kPictureOut);
  EXPECT_EQ(pane->GetCopyMode(), 42);
}

// The screen shows one colour everywhere, then the screen opens on it.
void GameOverPaintScreen(PaneHarness& h, RecordingPane*& below, uint16_t colour) {
  below = new RecordingPane("below", 0, colour);
  h.Add(below, Rect{0, 0, 480, 640});
  h.RunFrame();
}

TEST(GameOverSnapshot, RedAndGreyInBothPixelFormats) {
  struct FormatCase {
    plat::PixelFormat format;
    int32_t id;
    uint16_t colour;
    uint16_t red;  // the red monochrome of colour
  };
  // 565: R 20, G 40, B 10 -> (760 + 3000 + 150) / 128 = 30 in the red field.
  // 555: R 20, G 20, B 10 -> (760 + 1500 + 150) / 128 = 18.
  const FormatCase cases[] = {
      {plat::PixelFormat::Rgb565, 1, static_cast<uint16_t>(20 << 11 | 40 << 5 | 10), static_cast<uint16_t>(30 << 11)},
      {plat::PixelFormat::Rgb555, 2, static_cast<uint16_t>(20 << 10 | 20 << 5 | 10), static_cast<uint16_t>(18 << 10)},
  };
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.id);
    plat::HeadlessSetFormat(c.format, 16);
    {
      PaneHarness h(GameOverPictures());
      ASSERT_EQ(VideoSystem::GetPixelFormat(), c.id);
      StoryLink link;
      story_test::StoryScreensCleanup cleanup;
      RecordingPane* below = nullptr;
      GameOverPaintScreen(h, below, c.colour);
      EXPECT_EQ(GameOverPane::RedMonochrome(c.colour, c.id), c.red);
      // White is capped at 31.
      EXPECT_EQ(GameOverPane::RedMonochrome(0xFFFF, c.id), static_cast<uint16_t>(31 << (c.id == 1 ? 11 : 10)));
      auto* over = OpenGameOverScreen(GameOverPane::kGameOver, "gameover.pcx", false, 1234);
      int32_t pitch = 0;
      Canvas* snapshot = over->Snapshot();
      Canvas* tinted = over->TintedSnapshot();
      ASSERT_NE(snapshot, nullptr);
      ASSERT_NE(tinted, nullptr);
      EXPECT_EQ(snapshot->GetPixels(&pitch)[100 * (pitch / 2) + 100], c.colour);
      snapshot->EndDraw();
      EXPECT_EQ(tinted->GetPixels(&pitch)[100 * (pitch / 2) + 100], c.red);
      tinted->EndDraw();

      auto* grey = OpenGameOverScreen(GameOverPane::kContinue, "continue.pcx", false, 1234);
      tinted = grey->TintedSnapshot();
      const uint16_t g = tinted->GetPixels(&pitch)[100 * (pitch / 2) + 100];
      tinted->EndDraw();
      const int shift = c.id == 1 ? 11 : 10;
      const int r5 = (g >> shift) & 31, b5 = g & 31;
      const int g5 = c.id == 1 ? ((g >> 5) & 63) >> 1 : (g >> 5) & 31;
      EXPECT_EQ(r5, b5);
      EXPECT_EQ(g5, r5);
      EXPECT_NE(g, c.colour);
    }
    plat::HeadlessSetFormat(plat::PixelFormat::Rgb565, 16);
  }
}

TEST(GameOverSingleton, ASecondScreenReplacesTheFirstAndInputComesBack) {
  PaneHarness h(GameOverPictures());
  StoryLink link;
  story_test::StoryScreensCleanup cleanup;
  RecordingPane* below = nullptr;
  GameOverPaintScreen(h, below, 0x1234);
  below->takesEvents = true;
  below->RegisterInput(nullptr, h.Root());
  auto* first = OpenGameOverScreen(GameOverPane::kGameOver, "gameover.pcx", false, 1234);
  Step(h, 10);
  h.Key('a');
  h.RunPasses(1);
  EXPECT_TRUE(below->log.empty());
  auto* second = OpenGameOverScreen(GameOverPane::kTitle, "title.pcx", true, 1234);
  EXPECT_NE(first, second);
  EXPECT_EQ(GameOverPane::GetInstance(), second);
  Step(h);
  // The first is gone (its deletion cleared no record of the second).
  EXPECT_EQ(GameOverPane::GetInstance(), second);
  const std::string tree = h.DumpTree();
  EXPECT_EQ(tree.find("GameOverPane"), tree.rfind("GameOverPane")) << tree;
  h.Key('b');
  h.RunPasses(1);
  EXPECT_TRUE(below->log.empty());
  StepsUntilEnd(h, link, 20000);
  Step(h);
  // Only the title reported an end; it closed itself and input comes back.
  EXPECT_EQ(link.MovieEnds(), 1);
  EXPECT_EQ(GameOverPane::GetInstance(), nullptr);
  h.Key('c');
  h.RunPasses(1);
  EXPECT_EQ(below->log, std::vector<std::string>{"key 99"});
  Step(h, 300);
  EXPECT_EQ(link.MovieEnds(), 1);
}

TEST(GameOverSingleton, MissingPicturesStillEnd) {
  PaneHarness h;
  StoryLink link;
  story_test::StoryScreensCleanup cleanup;
  auto* pane = OpenGameOverScreen(GameOverPane::kTitle, "title.pcx", true, 99);
  EXPECT_EQ(pane->Picture().pBaseAddr, nullptr);
  EXPECT_EQ(StepsUntilEnd(h, link, 20000), kGameOverCases[2].endMs);
  EXPECT_EQ(link.MovieEnds(99), 1);
  for (int32_t kind : {-1, 4, 1000}) EXPECT_EQ(OpenGameOverScreen(kind, "title.pcx", true, 99), nullptr);
}

}  // namespace
