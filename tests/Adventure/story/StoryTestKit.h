#pragma once
// What the story screen tests share: the recording link, solid-colour PCX
// pictures, the harness options with "advg.dat" entries and a clock that
// moves in the screens' 50 ms steps.
#include <cctype>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Adventure/story/StoryScreens.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "display/FontImageLib.h"
#include "link/Socket.h"
#include "platform/Clock.h"
#include "support/formats/ArchiveWriter.h"
#include "support/FakeLink.h"
#include "support/formats/FontFileWriter.h"
#include "support/PaneHarness.h"
#include "support/formats/PcxWriter.h"

namespace story_test {

// The recording link made the program's one link for a test's length.
class StoryLink : public FakeLink {
 public:
  StoryLink() { Socket::SetLink(this); }
  ~StoryLink() override { Socket::SetLink(nullptr); }

  int MovieEnds(uint32_t reply = 1234) const {
    const std::vector<uint8_t> expected = {0x96, static_cast<uint8_t>(reply >> 24), static_cast<uint8_t>(reply >> 16),
                                           static_cast<uint8_t>(reply >> 8), static_cast<uint8_t>(reply)};
    int n = 0;
    for (const auto& p : sent) n += p == expected ? 1 : 0;
    return n;
  }
};

// A font whose letters and digits are solid 6 x 12 blocks, in "national.dat"
// with the test's other entries of that archive, for the test's length.
class StoryFont {
 public:
  explicit StoryFont(std::vector<qvfmt::ArchiveEntry> national = {}) {
    std::map<uint16_t, qvfmt::FontGlyph> glyphs;
    glyphs[' '] = {6, std::vector<uint16_t>(12, 0)};
    for (int c = '0'; c <= 'z'; ++c)
      if (std::isalnum(c)) glyphs[static_cast<uint16_t>(c)] = {6, std::vector<uint16_t>(12, 0xFC00)};
    std::vector<uint8_t> lft;
    EXPECT_TRUE(qvfmt::BuildFontFile(12, glyphs, lft));
    national.push_back({"daz.lft", lft});
    EXPECT_TRUE(qvfmt::BuildArchive(std::move(national), qvfmt::ArchiveLayout::Plain, archive_));
    EXPECT_EQ(GetNationalArchive()->OpenMemory(archive_.data(), archive_.size()), 1);
    font_ = std::make_unique<FontImageLib>();
  }
  ~StoryFont() {
    font_.reset();
    GetNationalArchive()->Close();
  }

 private:
  std::vector<uint8_t> archive_;
  std::unique_ptr<FontImageLib> font_;
};

// Closes what a test left open before its harness goes.
struct StoryScreensCleanup {
  ~StoryScreensCleanup() { CloseStoryScreens(); }
};

// A width x height picture of one palette colour (index 1 = red, green,
// blue as given).
inline std::vector<uint8_t> SolidPcx(int width, int height, uint8_t red, uint8_t green, uint8_t blue) {
  std::vector<uint8_t> palette(768, 0);
  palette[3] = red;
  palette[4] = green;
  palette[5] = blue;
  return qvfmt::BuildPcx(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, 1), palette);
}

inline qvfmt::ArchiveEntry TextEntry(const std::string& name, const std::string& text) {
  return {name, std::vector<uint8_t>(text.begin(), text.end())};
}

inline PaneHarness::Options WithAdvg(std::vector<qvfmt::ArchiveEntry> entries) {
  PaneHarness::Options options;
  options.advgEntries = std::move(entries);
  return options;
}

// One dispatcher pass after moving the clock by one 50 ms step.
inline void Step(PaneHarness& h, int n = 1) { h.RunPasses(n, 50); }

// Steps until the link has sent a packet or limitMs have passed; the time
// taken, or -1.
inline int StepsUntilEnd(PaneHarness& h, const StoryLink& link, int limitMs) {
  const size_t before = link.sent.size();
  for (int ms = 0; ms <= limitMs; ms += 50) {
    if (link.sent.size() > before) return ms;
    Step(h);
  }
  return -1;
}

}  // namespace story_test
