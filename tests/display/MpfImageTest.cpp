/*
 * Checks the MPF monster image loader against images written by BuildMpf. The tests cover header
 * fields, frame rectangles and origins, the optional motion block and palette entry, frame choice
 * by motion, facing and step through MonsterImageLib, and loading from the Hades archive by
 * monster number. They also check that damaged images are refused, and run a bounded mutation
 * pass. The Frame and Monster helpers derive frame i's rectangle, origin and pixel value from i,
 * so every expected value can be worked out by hand.
 */
#include "display/MpfImage.h"

#include <gtest/gtest.h>

#include "display/ImageTestSupport.h"
#include "support/formats/MpfWriter.h"
#include "support/FuzzSeeds.h"

namespace {

using imgtest::FakeServices;
using qvfmt::MpfFrame;
using qvfmt::MpfLayout;

// The pixel bytes are 2 × 3 = 6, all set to i + 1, so a frame's pixels identify which frame they
// belong to.
MpfFrame Frame(int16_t i) {
  // Frame i: 2 wide, 3 high at (left i, top 10 + i), origin (i, -i).
  MpfFrame f{i, static_cast<int16_t>(10 + i), static_cast<int16_t>(i + 2), static_cast<int16_t>(13 + i), i,
             static_cast<int16_t>(-i), std::vector<uint8_t>(6, static_cast<uint8_t>(i + 1))};
  return f;
}

MpfLayout Monster(int frames) {
  MpfLayout s;
  // The value of word is what GetHeaderWord reads back.
  s.word = -2;
  for (int i = 0; i < frames; ++i) s.frames.push_back(Frame(static_cast<int16_t>(i)));
  return s;
}

TEST(MpfImage, HeaderTableAndPalette) {
  FakeServices services;
  MpfLayout layout = Monster(4);
  layout.walkStart = 1;
  layout.walkLength = 2;
  layout.motionStart = 3;
  layout.motionLength = 1;
  layout.idleRate = 9;
  auto plain = qvfmt::BuildMpf(layout);
  MpfImage mpf;
  int32_t id = -1;
  ASSERT_TRUE(mpf.LoadMemory(plain.data(), plain.size(), &id));
  EXPECT_EQ(id, 1 << 24 | 0) << "no palette entry: the palette of number 0";
  EXPECT_EQ(mpf.GetFrameCount(), 4);
  EXPECT_EQ(mpf.GetHeaderWord(), -2);
  EXPECT_EQ(mpf.GetIdleRate(), 9);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(mpf.GetMotionStart(i), 3);
    EXPECT_EQ(mpf.GetMotionLength(i), 1);
  }
  Rect r;
  Point p;
  mpf.GetFrameRect(2, &r);
  // Rect and Point list the vertical value first here. Frame 2 has top 12, left 2, bottom 15 and
  // right 4, and its origin (2, -2) reads back as Point{-2, 2}.
  EXPECT_EQ(r, (Rect{12, 2, 15, 4}));
  mpf.GetFrameOrigin(2, &p);
  EXPECT_EQ(p, (Point{-2, 2}));
  // Indexes outside 0 to 3 leave an empty Rect or Point.
  mpf.GetFrameRect(4, &r);
  EXPECT_EQ(r, Rect{});
  mpf.GetFrameOrigin(-1, &p);
  EXPECT_EQ(p, Point{});

  // With the motion block the table starts 6 bytes later.
  layout.motionBlock = std::vector<std::pair<uint8_t, uint8_t>>{{5, 6}, {7, 8}, {9, 10}};
  layout.paletteNumber = 42;
  auto block = qvfmt::BuildMpf(layout);
  ASSERT_TRUE(mpf.LoadMemory(block.data(), block.size(), &id));
  EXPECT_EQ(id, 1 << 24 | 42);
  EXPECT_EQ(mpf.GetFrameCount(), 5) << "the palette entry counts";
  EXPECT_EQ(mpf.GetMotionStart(1), 7);
  EXPECT_EQ(mpf.GetMotionLength(2), 10);
  mpf.GetFrameRect(2, &r);
  EXPECT_EQ(r, (Rect{12, 2, 15, 4}));
  PixMap m;
  ASSERT_TRUE(mpf.GetFramePixMap(3, &m));
  // Frame 3's pixels are all 4 (i + 1), rowBytes equals the width 2, and the hot spot is the
  // origin (3, -3).
  EXPECT_EQ(m.pBaseAddr[5], 4);
  EXPECT_EQ(m.rowBytes, 2);
  EXPECT_EQ(m.hotSpotH, 3);
  EXPECT_EQ(m.hotSpotV, -3);
  // The last frame's pixels end exactly at the end of the loaded bytes, so the PixMap points into
  // the given buffer.
  EXPECT_EQ(m.pBaseAddr + 6, block.data() + block.size());
}

TEST(MpfImage, FrameIndexByMotionAndFacing) {
  MpfLayout layout = Monster(20);
  layout.walkStart = 2;
  layout.walkLength = 4;
  layout.motionStart = 12;
  layout.motionLength = 3;
  auto bytes = qvfmt::BuildMpf(layout);
  MpfImage mpf;
  ASSERT_TRUE(mpf.LoadMemory(bytes.data(), bytes.size(), nullptr));
  struct Case {
    int motion, facing, step, want;
  };
  // The layout has walk frames 2 to 5 and motion frames 12 to 14, out of 20. The motion-3 rows fit
  // start + facing × length + step modulo length: step 4 at facing 0 gives 12 + 1 = 13, and step 2
  // at facing 1 gives 12 + 3 + 2 = 17. A motion, facing or step out of range gives -1.
  for (const Case& c : {Case{0, 0, 5, 2}, Case{0, 1, 5, 6}, Case{2, 3, 0, 2},  // no idle: the standing frame
                        Case{1, 0, 7, 5}, Case{1, 2, 7, 9}, Case{3, 0, 4, 13}, Case{3, 1, 2, 17},
                        Case{4, 0, 0, -1}, Case{-1, 0, 0, -1}, Case{1, 4, 0, -1}, Case{1, 0, -1, -1}})
    EXPECT_EQ(MonsterImageLib::FrameIndex(mpf, c.motion, c.facing, c.step), c.want)
        << c.motion << "/" << c.facing << "/" << c.step;

  // Idle frames, and a facing that would run past the table stays in it.
  layout.idleStart = 16;
  layout.idleLength = 3;
  bytes = qvfmt::BuildMpf(layout);
  ASSERT_TRUE(mpf.LoadMemory(bytes.data(), bytes.size(), nullptr));
  // With idle frames 16 to 18, step 4 picks 16 + 4 % 3 = 17.
  EXPECT_EQ(MonsterImageLib::FrameIndex(mpf, 0, 0, 4), 17);
  EXPECT_EQ(MonsterImageLib::FrameIndex(mpf, 2, 1, 4), 17) << "17 + 3 reaches the frame count";

  // Empty ranges have no frame.
  layout.walkLength = 0;
  layout.motionLength = 0;
  bytes = qvfmt::BuildMpf(layout);
  ASSERT_TRUE(mpf.LoadMemory(bytes.data(), bytes.size(), nullptr));
  EXPECT_EQ(MonsterImageLib::FrameIndex(mpf, 1, 0, 3), -1);
  EXPECT_EQ(MonsterImageLib::FrameIndex(mpf, 3, 0, 3), -1);
}

TEST(MpfImage, MonsterLibraryFrames) {
  FakeServices services;
  MpfLayout layout = Monster(8);
  layout.walkStart = 0;
  layout.walkLength = 4;
  layout.paletteNumber = 7;
  imgtest::ScopedArchive hades(GetHadesArchive(), {{"mns003.mpf", qvfmt::BuildMpf(layout)}});
  PixMap m;
  // Number 0x4003 reads "mns003.mpf". Walk rows of 4 make this frame 4 + 2 = 6, whose pixels are
  // 7, top 16, left 6, hot spot 6, with the file's palette number 7.
  MonsterImageLib::GetFrame(0x4003, 1, 1, 6, &m);  // walk step 2 of the alternate facing
  ASSERT_NE(m.pBaseAddr, nullptr);
  EXPECT_EQ(m.pBaseAddr[0], 7);
  EXPECT_EQ(m.bounds, (Rect{16, 6, 19, 8}));
  EXPECT_EQ(m.hotSpotH, 6);
  EXPECT_EQ(m.paletteId, 1 << 24 | 7);
  // 0x4004 has no file here, and 0x3FFF and 0x4003 with motion 9 give no frame either. Each call
  // leaves pBaseAddr null.
  for (int32_t number : {0x4004, 0x3FFF, 0x4003}) {
    m.rowBytes = 5;
    MonsterImageLib::GetFrame(number, number == 0x4003 ? 9 : 1, 0, 0, &m);
    EXPECT_EQ(m.pBaseAddr, nullptr) << number;
  }
}

TEST(MpfImage, MalformedVariantsAreRefused) {
  auto good = qvfmt::BuildMpf(Monster(3));
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
    bool loads;
    int badFrame;
  };
  // The offsets assume no motion block: the frame table starts at byte 17, each entry is 16 bytes,
  // and bytes 12 to 15 of an entry hold the pixel offset. Dropping the final byte hits frame 2,
  // whose pixels end at the end of the buffer.
  const std::vector<Case> cases = {
      {"cut inside the header", [](auto& b) { b.resize(16); }, false, 0},
      {"motion block cut", [](auto& b) { b.resize(20); b[11] = 255; }, false, 0},
      {"count past the table", [](auto& b) { b[0] = 200; }, false, 0},
      {"pixel offset past the end", [](auto& b) { b[17 + 16 + 12] = 0xF0; }, true, 1},
      {"pixel offset overflows", [](auto& b) { for (int i = 12; i < 16; ++i) b[17 + 16 * 2 + i] = 0xFF; }, true, 2},
      {"inverted rectangle", [](auto& b) { b[17 + 4] = 0xFF; b[17 + 5] = 0xFF; }, true, 0},
      {"pixels cut short", [](auto& b) { b.pop_back(); }, true, 2},
  };
  for (const Case& c : cases) {
    auto bytes = good;
    c.damage(bytes);
    bytes.shrink_to_fit();
    MpfImage mpf;
    ASSERT_EQ(mpf.LoadMemory(bytes.data(), bytes.size(), nullptr), c.loads) << c.what;
    if (!c.loads) {
      EXPECT_EQ(mpf.GetFrameCount(), 0) << c.what;
      continue;
    }
    PixMap m;
    // A bad frame fails only itself: GetFramePixMap returns false and nulls pBaseAddr, while the
    // next frame, (badFrame + 1) % 3, still maps.
    EXPECT_FALSE(mpf.GetFramePixMap(c.badFrame, &m)) << c.what;
    EXPECT_EQ(m.pBaseAddr, nullptr);
    EXPECT_TRUE(mpf.GetFramePixMap((c.badFrame + 1) % 3, &m)) << c.what;
  }
}

TEST(MpfImage, FuzzBounded) {
  imgtest::RunMutations(fuzzseeds::Mpf(), FuzzMpf, 3000);
}

}  // namespace
