// The background story: pages and chapters, the reveal and its glow through
// the chapter palette, Escape, and what the pane gives back when it goes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Adventure/story/BkStoryPane.h"
#include "Adventure/story/StoryScreens.h"
#include "StoryTestKit.h"
#include "core/Edition.h"
#include "core/LObject.h"
#include "display/PaletteMan.h"
#include "panes/BlackHole.h"
#include "platform/Headless.h"
#include "support/formats/StorySampleData.h"

namespace {

// The 256 entries are copied because the live palette changes while the story runs. A later
// compare needs a fixed snapshot.
std::array<uint16_t, 256> BkStoryPalette0() {
  std::array<uint16_t, 256> p{};
  const uint16_t* live = PaletteMan::GetInstance()->GetPalette(0);
  for (size_t i = 0; i < p.size(); ++i) p[i] = live[i];
  return p;
}

// Two background palettes go into the main archive. The chapter tests below read them when
// chapters 1 and 2 open.
PaneHarness::Options BkStoryOptions() {
  PaneHarness::Options options;
  options.mainEntries = {{"backpal1.pal", story_sample::BackgroundPalette(1)},
                         {"backpal2.pal", story_sample::BackgroundPalette(2)}};
  return options;
}

// One reveal step of 150 ms (three 50 ms passes, so frames are drawn).
void BkStoryStep(PaneHarness& h, int n = 1) { h.RunPasses(3 * n, 50); }

// Whether the pane shows the pixel anywhere around the first line.
bool BkStoryShowsPixel(Pane* pane, uint16_t pixel) {
  // The search covers rows 20..69 and columns 60..119, where the first line is drawn.
  for (int32_t v = 20; v < 70; ++v)
    for (int32_t x = 60; x < 120; ++x)
      if (PaneHarness::PanePixel(pane, v, x) == pixel) return true;
  return false;
}

// In "&one}#" the first page is empty, because '&' comes first, and the next page holds "one". A
// page is ready after its line count plus 8 steps, so here after 8.
TEST(BkStoryReveal, APageWithoutLinesIsReadyAfterEightSteps) {
  PaneHarness h(BkStoryOptions());
  story_test::StoryFont font({story_test::TextEntry("story1.tbl", "&one}#")});
  BkStoryPane* pane = OpenBackgroundStory();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(pane->Lines().empty());
  EXPECT_EQ(pane->LastRead(), 1);
  // Seven steps are not enough for the empty page. The eighth step readies it below.
  BkStoryStep(h, 7);
  EXPECT_FALSE(pane->IsReady());
  // Clicks and Enter before the page is ready do nothing.
  h.MouseDown(100, 100);
  h.MouseUp(100, 100);
  h.Key(BkStoryPane::kEnterKey);
  h.RunPasses(1);
  EXPECT_EQ(pane->LastRead(), 1);
  EXPECT_TRUE(pane->Lines().empty());
  BkStoryStep(h);
  EXPECT_TRUE(pane->IsReady());
  EXPECT_EQ(pane->Revealed(), 8);
  // The reveal stops at 8 even after more steps.
  BkStoryStep(h, 3);
  EXPECT_EQ(pane->Revealed(), 8);
  // Space turns the page: the line count grows, LastRead moves from 1 to 2, and the reveal starts
  // again at 0.
  h.Key(BkStoryPane::kSpaceKey);
  h.RunPasses(1);
  EXPECT_EQ(pane->Lines(), (std::vector<std::string>{"one"}));
  EXPECT_EQ(pane->LastRead(), 2);
  EXPECT_EQ(pane->Revealed(), 0);
  EXPECT_FALSE(pane->IsReady());
  pane->Finish();
}

// There is one line, "AB". A step moves its lit index from 239 to 237. By the eighth step it rests
// at 224, and the page is ready one step later (1 line + 8).
TEST(BkStoryReveal, EachLineGlowsDownTheChapterPaletteAndSettles) {
  PaneHarness h(BkStoryOptions());
  story_test::StoryFont font({story_test::TextEntry("story1.tbl", "AB}#")});
  const auto game = BkStoryPalette0();
  BkStoryPane* pane = OpenBackgroundStory();
  // The first frame installs the chapter palette. Only then is palette 0 read for comparison.
  h.RunFrame();
  // Palette 0 is the chapter's now, and the text is read through it.
  const auto chapter = BkStoryPalette0();
  EXPECT_NE(chapter[239], game[239]);
  EXPECT_TRUE(BkStoryShowsPixel(pane, chapter[239]));
  EXPECT_TRUE(BkStoryShowsPixel(pane, chapter[223]));
  BkStoryStep(h);
  EXPECT_TRUE(BkStoryShowsPixel(pane, chapter[237]));
  EXPECT_FALSE(BkStoryShowsPixel(pane, chapter[239]));
  // Settled at the eighth step; the page of one line is ready at the ninth.
  BkStoryStep(h, 7);
  EXPECT_FALSE(pane->IsReady());
  EXPECT_TRUE(BkStoryShowsPixel(pane, chapter[224]));
  BkStoryStep(h);
  EXPECT_TRUE(pane->IsReady());
  EXPECT_TRUE(BkStoryShowsPixel(pane, chapter[224]));
  EXPECT_TRUE(BkStoryShowsPixel(pane, chapter[208]));
  EXPECT_FALSE(BkStoryShowsPixel(pane, chapter[225]));
  pane->Finish();
}

// Chapter 2 has no '#' end mark and ends after its one page. Chapters 3 to 6 have no text, so each
// shows one empty page before the pane closes. While open, the pane takes one from the headless
// system cursor count.
TEST(BkStoryChapters, PagesAndChaptersRunToTheEndAndMissingTextsEndAtOnce) {
  PaneHarness h(BkStoryOptions());
  story_test::StoryFont font(
      {story_test::TextEntry("story1.tbl", "a}&b}c}#"), story_test::TextEntry("story2.tbl", "no end mark}")});
  const int cursor = plat::HeadlessSystemCursorCount();
  BkStoryPane* pane = OpenBackgroundStory();
  LiveRef<BkStoryPane> live(pane);
  EXPECT_EQ(plat::HeadlessSystemCursorCount(), cursor - 1);
  std::vector<std::string> seen;
  // The cap of 20 pages stops the loop if the story never ends. The LiveRef stops it once the pane
  // is gone.
  for (int page = 0; page < 20 && live; ++page) {
    std::string text = std::to_string(pane->Chapter()) + ":";
    for (const std::string& line : pane->Lines()) text += line + ",";
    seen.push_back(text);
    // Waiting lines + 8 steps makes the page ready, so the click is not ignored.
    BkStoryStep(h, static_cast<int>(pane->Lines().size()) + 8);
    h.MouseDown(200, 200);
    h.MouseUp(200, 200);
    h.RunPasses(1);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"1:a,", "1:b,c,", "2:no end mark,", "3:", "4:", "5:", "6:"}));
  EXPECT_FALSE(live);
  EXPECT_EQ(plat::HeadlessSystemCursorCount(), cursor);
}

TEST(BkStoryChapters, EscapeRestoresTheGamePaletteAndTheCursorAtOnce) {
  PaneHarness h(BkStoryOptions());
  story_test::StoryFont font({story_test::TextEntry("story1.tbl", "x}#"), story_test::TextEntry("story2.tbl", "y}#")});
  const auto game = BkStoryPalette0();
  const int cursor = plat::HeadlessSystemCursorCount();
  BkStoryPane* pane = OpenBackgroundStory();
  LiveRef<BkStoryPane> live(pane);
  // Nine steps ready the one-line page, and Enter then opens chapter 2, whose palette differs from
  // the game's.
  BkStoryStep(h, 9);
  h.Key(BkStoryPane::kEnterKey);
  BkStoryStep(h);
  ASSERT_EQ(pane->Chapter(), 2);
  EXPECT_NE(BkStoryPalette0(), game);
  // Escape ends the story within one pass and puts back the game palette and the cursor count.
  h.Key(BkStoryPane::kEscapeKey);
  h.RunPasses(1);
  EXPECT_FALSE(live);
  EXPECT_EQ(BkStoryPalette0(), game);
  EXPECT_EQ(plat::HeadlessSystemCursorCount(), cursor);
}

// The hook counts activity notes: one key gives exactly one, and a mouse press gives more than
// one.
TEST(BkStoryChapters, InputNotesActivityForTheMenuInDoubleByteEditions) {
  PaneHarness h(BkStoryOptions());
  story_test::StoryFont font;
  int noted = 0;
  SetMenuActivityHook([&noted] { ++noted; });
  BkStoryPane* pane = OpenBackgroundStory();
  ASSERT_TRUE(IsDoubleByteEdition());
  h.Key('a');
  h.RunPasses(1);
  EXPECT_EQ(noted, 1);
  h.MouseDown(10, 10);
  h.RunPasses(1);
  EXPECT_GT(noted, 1);
  // The hook is cleared before `noted` goes out of scope, so later tests never call into a dead
  // local.
  SetMenuActivityHook(nullptr);
  pane->Finish();
}

// The pane is torn down by hand without Finish. Destroying it must still return the cursor count.
TEST(BkStoryChapters, ADeletedStoryGivesTheCursorBack) {
  PaneHarness h(BkStoryOptions());
  story_test::StoryFont font;
  const int cursor = plat::HeadlessSystemCursorCount();
  BkStoryPane* pane = OpenBackgroundStory();
  EXPECT_EQ(plat::HeadlessSystemCursorCount(), cursor - 1);
  pane->Detach();
  pane->UnregisterInput();
  BlackHole::DestroyPaneNow(pane);
  EXPECT_EQ(plat::HeadlessSystemCursorCount(), cursor);
}

}  // namespace
