// Screenshots: the file's header and pixels, numbering, the limit, and the
// world-name stamp.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "core/Edition.h"
#include "display/VideoSystem.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/PaneHarness.h"

namespace {

// Composes a green full-screen pane under a one-row white pane, so every screenshot holds a known
// picture; Read and Touch work on files in the harness folder.
struct ShotScene {
  PaneHarness h;
  // The top row white, the rest green (RGB565).
  std::unique_ptr<RecordingPane> back = std::make_unique<RecordingPane>("back", 0, 0x07E0);
  std::unique_ptr<RecordingPane> top = std::make_unique<RecordingPane>("top", 0, 0xFFFF);
  ShotScene() {
    h.Add(back.get(), Rect{0, 0, 480, 640});
    h.Add(top.get(), Rect{0, 0, 1, 640});
    h.RunFrame();
  }
  // Shuts the panes down in the reverse of the order they were added.
  ~ShotScene() {
    top->Shutdown();
    back->Shutdown();
  }
  std::vector<uint8_t> Read(const char* name) const {
    std::vector<uint8_t> bytes;
    plat::ReadWholeFile(h.Folder() + "/" + name, bytes);
    return bytes;
  }
  // Writes a one-byte file, so the name counts as taken while its size, 1, tells it apart from a
  // real screenshot of 614454 bytes.
  void Touch(const char* name) const {
    std::FILE* f = std::fopen((h.Folder() + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputc('x', f);
    std::fclose(f);
  }
};

uint16_t Pixel(const std::vector<uint8_t>& file, int32_t row, int32_t col) {
  // Pixel data starts after the 54-byte header at two bytes per pixel, 640 pixels per file row,
  // low byte first: row 479, column 0 sits at 54 + 479 * 1280 = 613174.
  const size_t at = 54 + (static_cast<size_t>(row) * 640 + col) * 2;
  return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

uint32_t U32(const std::vector<uint8_t>& file, size_t at) {
  // Little-endian 32-bit read; the top byte is widened to uint32_t before the shift by 24 so the
  // result is built unsigned.
  return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}

TEST(ScreenPaneScreenshot, F12WritesABottomUpRgb555Bitmap) {
  ShotScene s;
  s.h.Key(ScreenPane::kScreenshotKey);
  const std::vector<uint8_t> file = s.Read("daz001.bmp");
  // 640 * 480 pixels at 2 bytes each is 614400 bytes after the header.
  ASSERT_EQ(file.size(), 54u + 614400u);
  const uint8_t header[54] = {'B', 'M', 0x36, 0x60, 0x09, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                              40, 0, 0, 0, 0x80, 0x02, 0, 0, 0xE0, 0x01, 0, 0, 1, 0, 16, 0, 0, 0, 0, 0,
                              0x00, 0x60, 0x09, 0, 0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 54), std::vector<uint8_t>(header, header + 54));
  // The first row of the file is the bottom of the screen.
  EXPECT_EQ(Pixel(file, 0, 0), 0x03E0);
  EXPECT_EQ(Pixel(file, 478, 639), 0x03E0);
  // File row 479 is screen row 0, the white row, stored as 0x7FFF, while the green 0x07E0 of the
  // screen is stored as 0x03E0.
  EXPECT_EQ(Pixel(file, 479, 0), 0x7FFF);
  // Other keys are not the root's.
  s.h.Key(ScreenPane::kScreenshotKey - 1);
  // Only the screenshot key wrote a file.
  EXPECT_EQ(s.h.WrittenFiles(), std::vector<std::string>{"daz001.bmp"});
}

TEST(ScreenPaneScreenshot, NumbersGoOnFromTheFirstFreeOne) {
  ShotScene s;
  s.Touch("daz001.bmp");
  s.Touch("daz002.bmp");
  s.Touch("daz004.bmp");
  // The first save takes 003, the first free number; the second takes the next number, 004, and
  // writes over the one-byte file there, leaving the counter at 4.
  s.h.Root()->SaveScreenshot();
  s.h.Root()->SaveScreenshot();
  EXPECT_EQ(s.Read("daz003.bmp").size(), 614454u);
  EXPECT_EQ(s.Read("daz004.bmp").size(), 614454u);
  EXPECT_EQ(ScreenPane::ScreenshotCounter(), 4);
}

TEST(ScreenPaneScreenshot, NoneAfterNumber999) {
  ShotScene s;
  char name[32];
  // Takes every name from 001 to 999.
  for (int i = 1; i <= 999; ++i) {
    std::snprintf(name, sizeof name, "daz%03d.bmp", i);
    s.Touch(name);
  }
  s.h.Root()->SaveScreenshot();
  s.h.Root()->SaveScreenshot();
  // Neither save adds a file, and the one-byte daz999.bmp is left as it was.
  EXPECT_EQ(s.h.WrittenFiles().size(), 999u);
  EXPECT_EQ(s.Read("daz999.bmp").size(), 1u);
}

TEST(ScreenPaneScreenshot, AnUnwritableFolderIsSkipped) {
  ShotScene s;
  const std::string folder = plat::ProgramFolder();
  // Points the program folder at a path that does not exist, so this save cannot write.
  plat::SetProgramFolder(folder + "/missing");
  s.h.Root()->SaveScreenshot();
  plat::SetProgramFolder(folder);
  EXPECT_TRUE(s.h.WrittenFiles().empty());
  s.h.Root()->SaveScreenshot();
  // The failed save still used number 1, so the next one is daz002.bmp.
  EXPECT_EQ(s.h.WrittenFiles(), std::vector<std::string>{"daz002.bmp"});
}

TEST(ScreenPaneScreenshot, TheWorldStampGoesOnTheFileOnly) {
  struct Case {
    const char* what;
    const char* world;
    int32_t edition;
    int32_t privilege;
    bool shift;
    uint32_t stamp;  // 0: none
  } cases[] = {
      {"korean world, no character", "세토아 서버", 0, -1, false, 4},
      {"each name has its stamp", "하데스", 0, -1, false, 5},
      {"privileged with Shift: none", "세오", 0, 1, true, 0},
      {"privileged without Shift", "세오", 0, 1, false, 1},
      {"Shift without privilege", "칸", 0, 0, true, 2},
      {"other world", "Alpha", 0, -1, false, 0},
      {"english edition", "이아", 1, -1, false, 0},
  };
  for (const Case& c : cases) {
    ShotScene s;
    // The edition and role hooks are set per case and the edition is put back to 0 after the save,
    // so later cases and tests start from edition 0.
    SetEditionCode(c.edition);
    pane_roles::Hooks roles;
    roles.worldName = [&c] { return std::string(c.world); };
    roles.ownPrivilegeLevel = [&c] { return c.privilege; };
    pane_roles::SetHooks(roles);
    // Scan code 0x2A is held down only around the save, and only for cases whose shift flag is
    // set.
    if (c.shift) s.h.ScanDown(0x2A);
    s.h.Root()->SaveScreenshot();
    if (c.shift) s.h.ScanUp(0x2A);
    SetEditionCode(0);
    const std::vector<uint8_t> file = s.Read("daz001.bmp");
    ASSERT_EQ(file.size(), 614454u) << c.what;
    // The 32-bit field at offset 38 carries the stamp number when there is one and 3780 otherwise.
    EXPECT_EQ(U32(file, 38), c.stamp ? c.stamp : 3780u) << c.what;
    // Screen row 290 is file row 189; the stamp ends before column 614.
    const bool stamped = Pixel(file, 479 - 290, 610) != 0x03E0;
    EXPECT_EQ(stamped, c.stamp != 0) << c.what;
    // Column 614 and screen row 279 stay green, bounding where the stamp may reach.
    EXPECT_EQ(Pixel(file, 479 - 290, 614), 0x03E0) << c.what;
    EXPECT_EQ(Pixel(file, 479 - 279, 610), 0x03E0) << c.what;
    // The screen itself is never stamped.
    EXPECT_EQ(s.h.BackPixel(290, 610), 0x07E0) << c.what;
  }
  int32_t width = 0;
  const int32_t widths[] = {56, 88, 32, 92, 96};
  for (int32_t n = 1; n <= 5; ++n) {
    // Each stamp picture is 26 rows of its width: stamp 2 is 88 wide, so 2288 entries.
    EXPECT_EQ(ScreenPane::StampPicture(n, &width).size(), static_cast<size_t>(widths[n - 1]) * 26);
    EXPECT_EQ(width, widths[n - 1]);
  }
  // Numbers past 5 have no picture.
  EXPECT_TRUE(ScreenPane::StampPicture(6, &width).empty());
}

}  // namespace
