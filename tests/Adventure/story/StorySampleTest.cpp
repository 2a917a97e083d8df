// The sample data set's story share reads back: the intro's script and
// pictures, and the three closing pictures.
#include <gtest/gtest.h>

#include "Adventure/story/AdvStoryPane.h"
#include "Adventure/story/TextRollPane.h"
#include "core/memoryman.h"
#include "display/pcxutil.h"
#include "panes/BlackHole.h"
#include "support/PaneHarness.h"
#include "support/StorySampleData.h"

namespace {

TEST(StorySample, TheIntroHasThreePicturesAndItsText) {
  PaneHarness::Options options;
  options.advgEntries = story_sample::Entries("advg.dat");
  PaneHarness h(std::move(options));
  auto* pane = new AdvStoryPane(story_sample::kIntroName, 1234);
  ASSERT_EQ(pane->Pictures().size(), 3u);
  EXPECT_EQ(pane->Pictures()[0].fade, 1);
  EXPECT_EQ(pane->Pictures()[1].fade, 1);
  EXPECT_EQ(pane->Pictures()[2].fade, 0);
  const auto& lines = pane->GetTextPane()->Lines();
  EXPECT_GE(lines.size(), 8u);
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80u);
  BlackHole::DestroyPaneNow(pane);

  for (int which = 0; which < 6; ++which) {
    const std::vector<uint8_t> pcx = story_sample::StoryPicture(which);
    uint16_t* pixels = nullptr;
    int32_t w = 0, ht = 0;
    ASSERT_EQ(DecodePcx16(pcx.data(), pcx.size(), &pixels, &w, &ht, -1, nullptr, nullptr), 0) << which;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(ht, 480);
    // Not one flat colour.
    EXPECT_NE(pixels[10 * 640 + 10], pixels[240 * 640 + 320]) << which;
    MemoryMan::Free(pixels);
  }
}

}  // namespace
