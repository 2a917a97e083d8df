/*
 * Checks the text table that maps an effect's animation steps to frame numbers, the session that
 * finds an effect's image file and tracks its users, and the pool that combines them. The pool
 * maps steps, decodes and caches frame images, and deletes idle sessions on its purge timer. The
 * pool takes ownership of a table built by `Table`; sessions are found by effect number, and the
 * file name uses that number plus one (effect 4 looks for Efct005). The fixture uses a clock moved
 * only by `Advance`, so the idle times in the purge test are exact.
 */
#include "display/EffectImagePool.h"

#include <gtest/gtest.h>

#include <cstring>

#include "display/Image.h"
#include "display/ImageTestSupport.h"
#include "platform/Clock.h"
#include "support/formats/EfaWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/FuzzSeeds.h"

namespace {

using imgtest::Bytes;
using imgtest::FakeServices;
using imgtest::ScopedArchive;

// The text is passed as bytes with its exact length and no terminator.
std::unique_ptr<EffectFrameTable> Table(const std::string& text) {
  return std::make_unique<EffectFrameTable>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// "4" sets the count. "3, 4 5" gives effect 0 the steps 3, 4, 5 and then 255 for every later step.
// The blank line is skipped, and "7 255 9" gives effect 1 the steps 7 and 255. "300" is kept as
// 300 & 0xFF. Effect 3 has no line, so all of its steps read 255.
TEST(EffectFrameTable, SequencesEndAtLineEndOr255) {
  auto t = Table("4\r\n3, 4 5\r\n\r\n7 255 9\n300\n");
  EXPECT_EQ(t->GetCount(), 4);
  EXPECT_EQ(t->GetFrame(0, 0), 3);
  EXPECT_EQ(t->GetFrame(0, 2), 5);
  EXPECT_EQ(t->GetFrame(0, 3), 255);
  EXPECT_EQ(t->GetFrame(0, 50), 255) << "a step never runs into the next effect";
  EXPECT_EQ(t->GetFrame(1, 0), 7) << "blank lines before a sequence are skipped";
  EXPECT_EQ(t->GetFrame(1, 1), 255);
  EXPECT_EQ(t->GetFrame(1, 2), 255) << "what follows 255 on its line is dropped";
  EXPECT_EQ(t->GetFrame(2, 0), 300 & 0xFF) << "numbers are kept as bytes";
  EXPECT_EQ(t->GetFrame(3, 0), 255) << "an effect the file lacks has an empty sequence";
  EXPECT_EQ(t->GetFrame(4, 0), 255);
  EXPECT_EQ(t->GetFrame(-1, 0), 255);
  EXPECT_EQ(Table("12")->GetCount(), 0) << "the count must be followed by a non-digit";
  EXPECT_EQ(Table("")->GetCount(), 0);
  EXPECT_EQ(Table("none")->GetCount(), 0);
}

// Each of the n frames is 2x2 at left 1, top 2, with `hotX` set to its index so the tests can tell
// which frame was read.
qvfmt::EfaLayout Efa(int frames) {
  qvfmt::EfaLayout s;
  s.interval = 70;
  s.blendKind = 1;
  s.flags = 1;
  for (int i = 0; i < frames; ++i) {
    qvfmt::EfaFrame f;
    f.width = 2;
    f.height = 2;
    f.left = 1;
    f.top = 2;
    f.hotX = static_cast<uint16_t>(i);
    f.pixels.assign(4, 0x1234);
    s.frames.push_back(f);
  }
  return s;
}

// For effect 4, Efct005b.efa is taken even though Efct005.efa also exists. Effect 5 finds only an
// EPF, whose interval is 0. Effect 6's EFA has no frames, so the session stays `kNone`. A given
// name is used as it stands, with ".efa" added.
TEST(EffectImageSession, FindsTheFirstCandidate) {
  FakeServices services;
  ScopedArchive roh(GetRohArchive(), {{"Efct005b.efa", qvfmt::BuildEfa(Efa(3))},
                                      {"Efct005.efa", qvfmt::BuildEfa(Efa(1))},
                                      {"Efct006.epf", qvfmt::BuildEpf({qvfmt::DiscFrame(4, 4, 5)}, 4, 4)},
                                      {"Efct007m.efa", qvfmt::BuildEfa(Efa(0))},
                                      {"map01.efa", qvfmt::BuildEfa(Efa(2))}});
  EffectImageSession five(4, nullptr, nullptr);
  EXPECT_EQ(five.GetKind(), EffectImageSession::kEfa);
  EXPECT_EQ(five.GetEntryName(), "Efct005b.efa");
  EXPECT_EQ(five.GetFrameCount(), 3);
  EXPECT_EQ(five.GetInterval(), 70);
  EffectImageSession six(5, nullptr, nullptr);
  EXPECT_EQ(six.GetKind(), EffectImageSession::kEpf);
  EXPECT_EQ(six.GetEntryName(), "Efct006.epf");
  EXPECT_EQ(six.GetInterval(), 0);
  EffectImageSession seven(6, nullptr, nullptr);
  EXPECT_EQ(seven.GetKind(), EffectImageSession::kNone) << "an EFA without frames is not taken";
  EXPECT_EQ(seven.GetFrameCount(), 0);
  EffectImageSession named(9, "map01", nullptr);
  EXPECT_EQ(named.GetEntryName(), "map01.efa");
  EXPECT_EQ(named.GetFrameCount(), 2);
}

// `AddUser` returns 1 for a new pointer and 0 for one already listed; once the list is full, later
// adds fail. Removing `users[0]` frees room, so `users[299]`, which was refused before, now fits.
TEST(EffectImageSession, UserList) {
  EffectImageSession s(0, "none", nullptr);
  int users[300];
  EXPECT_EQ(s.AddUser(&users[0]), 1);
  EXPECT_EQ(s.AddUser(&users[0]), 0);
  for (int i = 1; i < 300; ++i) s.AddUser(&users[i]);
  EXPECT_EQ(s.GetUserCount(), EffectImageSession::kMaxUsers);
  EXPECT_EQ(s.RemoveUser(&users[0]), 1);
  EXPECT_EQ(s.RemoveUser(&users[0]), 0);
  EXPECT_TRUE(s.HasUser(&users[255]));
  EXPECT_EQ(s.AddUser(&users[299]), 1);
}

// `services_` lives for each test, and `Advance` moves only the fake clock.
class EffectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { start_ = plat::TickCount(); }
  void Advance(uint32_t ms) { plat::AdvanceFakeClock(ms); }

  FakeServices services_;
  uint32_t start_ = 0;
};

TEST_F(EffectPoolTest, MapsStepsThroughFilesAndTable) {
  ScopedArchive roh(GetRohArchive(), {{"Efct001.efa", qvfmt::BuildEfa(Efa(1))},
                                      {"Efct002.efa", qvfmt::BuildEfa(Efa(3))}});
  // Effect 0 maps to 9, effect 1 to 9 then 8, and effect 2 to 3, 4, 5.
  EffectImagePool pool(Table("3\r\n9 255\r\n9 8\r\n3 4 5\r\n"));
  int user = 0;
  // With no session the table answers: step 1 of effect 2 is 4, and step 3 reads 255, which gives
  // -1.
  EXPECT_EQ(pool.MapFrame(2, 1), 4) << "no session: the table";
  EXPECT_EQ(pool.MapFrame(2, 3), -1);
  ASSERT_EQ(pool.AcquireSession(0, &user), 1);
  ASSERT_EQ(pool.AcquireSession(1, &user), 1);
  // With an EFA session, the step itself is the frame when it is below the frame count. Effect 0
  // has one frame, so step 1 gives -1; effect 1 has three, so step 2 gives 2 and step 3 gives -1.
  EXPECT_EQ(pool.MapFrame(0, 0), 0) << "a one-frame effect is drawn";
  EXPECT_EQ(pool.MapFrame(0, 1), -1);
  EXPECT_EQ(pool.MapFrame(1, 2), 2);
  EXPECT_EQ(pool.MapFrame(1, 3), -1);
  EXPECT_EQ(pool.MapFrame(3, 0), -1);
  // Effect 3 has no file, so no session is made.
  EXPECT_EQ(pool.AcquireSession(3, &user), 0);
  EXPECT_EQ(pool.GetFrameInterval(1), 70);

  Rect r;
  int32_t hotX = -1, hotY = -1, flag = -1, mode = -1;
  // The 2x2 frame at top 2, left 1 gives {2, 1, 4, 3}, and hot X is the frame index, 2.
  ASSERT_EQ(pool.GetFrameInfo(1, 2, &r, &hotX, &hotY, &flag), 1);
  EXPECT_EQ(r, (Rect{2, 1, 4, 3}));
  EXPECT_EQ(hotX, 2);
  EXPECT_EQ(flag, 1);
  Image* image = pool.GetFrameImage(1, 2, &mode);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(mode, 77);
  EXPECT_EQ(pool.GetFrameImage(1, 2, &mode), image) << "a decoded frame stays";
  // One cached 2x2 frame at 2 bytes a pixel makes 8 bytes.
  EXPECT_EQ(pool.GetSession(1)->GetTotalBytes(), 8);
  EXPECT_EQ(pool.GetFrameImage(1, 3, &mode), nullptr);
  EXPECT_EQ(pool.GetFrameImage(2, 0, &mode), nullptr) << "no session";
  EXPECT_EQ(pool.ReleaseUser(1, &user), 1);
  EXPECT_EQ(pool.ReleaseUser(1, &user), 0);
}

TEST_F(EffectPoolTest, PalettedFramesUseTheEffectPalette) {
  // Effect 0 uses Efct001.epf together with the hot spot table Efct001.tbl.
  ScopedArchive roh(GetRohArchive(), {{"Efct001.epf", qvfmt::BuildEpf({qvfmt::DiamondFrame(3, 3, 5, 1, 2)}, 3, 3)},
                                      {"Efct001.tbl", qvfmt::BuildHotSpotTable({{6, 7}})}});
  services_.paletteEffect = 0;
  services_.blendEffect = 0;
  services_.palette[5] = 0xABCD;
  EffectImagePool pool(Table("2\n0\n0\n"));
  int user = 0;
  ASSERT_EQ(pool.AcquireSession(0, &user), 1);
  int32_t mode = 0;
  Image* image = pool.GetFrameImage(0, 0, &mode);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(services_.effectPalettesLoaded, 2);
  EXPECT_EQ(mode, 8);
  // The rows are padded past the 3 x 2 pixel bytes, to a pitch of 14.
  EXPECT_EQ(image->GetPlanePitch(0), 3 * 2 + 8);
  uint16_t centre, corner;
  std::memcpy(&centre, image->GetPlaneData(0) + image->GetPlanePitch(0) + 2, 2);
  std::memcpy(&corner, image->GetPlaneData(0), 2);
  // The centre pixel holds palette index 5, which comes out as `palette[5]`; the corner holds no
  // ink and stays 0.
  EXPECT_EQ(centre, 0xABCD);
  EXPECT_EQ(corner, 0);
  Rect r;
  int32_t hotX = 0, hotY = 0, flag = 5;
  ASSERT_EQ(pool.GetFrameInfo(0, 0, &r, &hotX, &hotY, &flag), 1);
  // The frame is 3x3 at top 1, left 2; its hot spot comes from the .tbl entry, and the flag is 0.
  EXPECT_EQ(r, (Rect{1, 2, 4, 5}));
  EXPECT_EQ(hotX, 6);
  EXPECT_EQ(hotY, 7);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(pool.MapFrame(0, 0), 0) << "paletted effects map through the table";
}

// Both sessions are acquired at time 0. The frame query at 20,000 ms refreshes only effect 1. At
// 30,000 ms effect 0 has been idle exactly 30,000 ms and is kept; one millisecond later it is
// deleted even though a user is still listed, while effect 1 has been idle only 10,001 ms.
TEST_F(EffectPoolTest, PurgesOnlyIdleSessions) {
  ScopedArchive roh(GetRohArchive(), {{"Efct001.efa", qvfmt::BuildEfa(Efa(2))},
                                      {"Efct002.efa", qvfmt::BuildEfa(Efa(2))}});
  EffectImagePool pool(Table("2\n0\n0\n"));
  int user = 0;
  pool.AcquireSession(0, &user);
  pool.AcquireSession(1, &user);
  Advance(20000);
  int32_t mode;
  ASSERT_NE(pool.GetFrameImage(1, 0, &mode), nullptr);  // effect 1 is still shown
  Advance(10000);
  // Timer id 0 with `kPurgeInterval` is the pool's purge timer; it returns true when it handles
  // the call.
  EXPECT_TRUE(pool.OnTimer(0, EffectImagePool::kPurgeInterval, 0));
  EXPECT_NE(pool.GetSession(0), nullptr) << "exactly 30 s idle is kept";
  Advance(1);
  pool.OnTimer(0, EffectImagePool::kPurgeInterval, 0);
  EXPECT_EQ(pool.GetSession(0), nullptr) << "30,001 ms idle: deleted though a user is listed";
  EXPECT_NE(pool.GetSession(1), nullptr) << "queried 10,001 ms ago";
  EXPECT_EQ(pool.GetFrameImage(0, 0, &mode), nullptr);
  EXPECT_EQ(pool.MapFrame(0, 0), 0) << "the table answers for a deleted session";

  // Shown for a long time: every frame query keeps it.
  for (int i = 0; i < 10; ++i) {
    Advance(15000);
    ASSERT_NE(pool.GetFrameImage(1, i % 2, &mode), nullptr) << i;
    pool.OnTimer(0, EffectImagePool::kPurgeInterval, 0);
  }
  EXPECT_FALSE(pool.OnTimer(1, 0, 0)) << "other timers are not the pool's";
  EXPECT_EQ(pool.AcquireSession(0, &user), 1) << "made again on the next acquire";
}

TEST(EffectFrameTable, FuzzBounded) {
  // Runs 2000 mutations of the table seeds through `FuzzEffectTable`.
  imgtest::RunMutations(fuzzseeds::EffectTable(), FuzzEffectTable, 2000);
}

}  // namespace

namespace {
// In "2\n1 2\n3\n4\n" the bare line feeds join the lines, so effect 0 reads 1, 2, 3, 4 in turn;
// the CRLF version stops effect 0 after 1, 2. A blank before the line feed also ends the line.
TEST(EffectFrameTableLines, CarriageReturnsEndLinesAndBareLineFeedsJoin) {
  struct Case {
    const char* text;
    int32_t effect, step;
    uint8_t frame;
  } cases[] = {
      {"2\r\n1 2\r\n3\r\n", 0, 2, 255},   // CRLF: the line ends the sequence
      {"2\r\n1 2\r\n3\r\n", 1, 0, 3},
      {"2\n1 2\n3\n4\n", 0, 2, 3},         // a bare LF after a number joins the next line
      {"2\n1 2\n3\n4\n", 0, 3, 4},
      {"2\n1 2 \n3\n", 0, 2, 255},        // a blank before the LF ends the line
      {"2\n1 2 \n3\n", 1, 0, 3},
      {"2\n1 255\n7\n", 1, 0, 7},         // 255 at a line's end keeps the next line
      {"2\n1 255 9\n7\n", 1, 0, 7},       // the rest of 255's line is dropped
      {"2\n1\n", 5, 0, 255},
      {"2\n1\n", 0, 9, 255},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    // A fresh table is parsed for each case, so no case depends on an earlier one.
    EffectFrameTable t(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(t.GetFrame(c.effect, c.step), c.frame) << c.text << " effect " << c.effect << " step " << c.step;
  }
}
}  // namespace
