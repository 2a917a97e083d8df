// The sample data set's story share reads back: the intro's script and
// pictures, and the three closing pictures.
#include <gtest/gtest.h>

#include <memory>

#include "Adventure/story/AdvStoryPane.h"
#include "Adventure/story/StoryScreens.h"
#include "Adventure/story/TextRollPane.h"
#include "FontConverter.h"
#include "core/FastFile.h"
#include "core/memoryman.h"
#include "display/FontImageLib.h"
#include "display/VideoSystem.h"
#include "display/pcxutil.h"
#include "panes/BlackHole.h"
#include "platform/Headless.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/BmpWriter.h"
#include "support/PaneHarness.h"
#include "support/formats/StorySampleData.h"
#include "support/TestOutput.h"

namespace {

// The intro's script names three pictures; the first two have a fade flag of 1 and the last has 0.
// Its text has at least 8 lines, none longer than 80 bytes.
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
  // The pane is destroyed at once, so only the raw pictures are left for the second half of the
  // test.
  BlackHole::DestroyPaneNow(pane);

  // Each of the six sample story pictures must decode as a 640 x 480 PCX.
  for (int which = 0; which < 6; ++which) {
    const std::vector<uint8_t> pcx = story_sample::StoryPicture(which);
    uint16_t* pixels = nullptr;
    int32_t w = 0, ht = 0;
    ASSERT_EQ(DecodePcx16(pcx.data(), pcx.size(), &pixels, &w, &ht, -1, nullptr, nullptr), 0) << which;
    EXPECT_EQ(w, 640);
    EXPECT_EQ(ht, 480);
    // Not one flat colour.
    EXPECT_NE(pixels[10 * 640 + 10], pixels[240 * 640 + 320]) << which;
    // The decoder hands back its pixel buffer, which is freed here through MemoryMan.
    MemoryMan::Free(pixels);
  }
}

// The intro half way, with the sample font, as a frame to look at
// ("story-intro.bmp" in the test output folder).
TEST(StorySample, TheIntroHalfWayIsAFrameForReview) {
  PaneHarness::Options options;
  options.advgEntries = story_sample::Entries("advg.dat");
  PaneHarness h(std::move(options));
  std::vector<uint8_t> lft, national;
  // This test uses the sample font built from the Latin and Hangul font files instead of
  // StoryFont's blocks, so the frame shows real letters.
  ASSERT_TRUE(fontconv::BuildSampleFont(fontconv::kLatinFontPath, fontconv::kHangulFontPath, &lft, nullptr));
  ASSERT_TRUE(qvfmt::BuildArchive({{"daz.lft", lft}}, qvfmt::ArchiveLayout::Plain, national));
  ASSERT_EQ(GetNationalArchive()->OpenMemory(national.data(), national.size()), 1);
  auto font = std::make_unique<FontImageLib>();
  AdvStoryPane* pane = OpenStoryMovie(story_sample::kIntroName, 1234);
  ASSERT_NE(pane, nullptr);
  // The whole roll is the text's height plus one 480-row screen. Running half that many 50 ms
  // passes lands in the middle of the intro, at picture index 1.
  const int total = pane->GetTextPane()->GetTotalHeight() + 480;
  h.RunPasses(total / 2, 50);
  h.RunFrame();
  EXPECT_EQ(pane->CurrentIndex(), 1u);
  std::vector<uint16_t> frame(plat::HeadlessFrontBuffer().begin(), plat::HeadlessFrontBuffer().begin() + 640 * 480);
  // The BMP uses the bit layout that the video system uses: RGB555 when GetPixelFormat() is 2,
  // RGB565 otherwise.
  qvtest::WriteTestOutput("story-intro.bmp", qvfmt::BuildBmp16(640, 480, frame,
                                                               VideoSystem::GetPixelFormat() == 2
                                                                   ? qvfmt::Bmp16Format::Rgb555
                                                                   : qvfmt::Bmp16Format::Rgb565));
  // The screens are closed and given one pass before the font goes, and the font goes before its
  // archive is closed, the same order StoryFont's destructor keeps.
  CloseStoryScreens();
  h.RunPasses(1);
  font.reset();
  GetNationalArchive()->Close();
}

}  // namespace
