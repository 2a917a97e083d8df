/*
 * Checks that distortion frames are rebuilt from marker pixels, that a map grows to hold any frame
 * number it is given, and that the manager loads numbered marker files through replaceable hooks.
 * FakeEpf answers those hooks from static vectors: `frames` sets how many frames each file number
 * has, `asked` records every name requested, and `pixels` is the single buffer each frame is drawn
 * into. The manager test installs these hooks before `Create` and restores the saved ones at the
 * end, because the hooks and the manager instance are static state that outlives one test.
 */
#include "display/DistortionMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Wraps the bytes in place without copying, so `px` must outlive the result; rows are `size /
// width`, giving bounds {0, 0, rows, width} (for example 16 bytes at width 8 give {0, 0, 2, 8}).
PixMap Markers(std::vector<uint8_t>& px, int32_t width) {
  PixMap pm;
  pm.pBaseAddr = px.data();
  pm.rowBytes = width;
  pm.bounds = Rect{0, 0, static_cast<int32_t>(px.size()) / width, width};
  return pm;
}

// Marker files by name: how many frames each has (0: missing). Every frame
// is 8 x 2: row 0 has the reference at column 2 and the displaced marker at
// 2 + frame number; row 1 has none.
struct FakeEpf {
  // The static inline members are shared by every hook call; `pixels` is reused by each `Frame`
  // call, so an earlier PixMap sees later frames' contents.
  static inline std::vector<std::string> asked;
  static inline std::vector<int32_t> frames;
  static inline std::vector<uint8_t> pixels;

  // `%03d` also accepts names such as "dist009.epf"; numbers outside `frames` return -1 in the
  // same way as names that do not match, which is how a file is made to look missing.
  static int32_t Number(const char* name) {
    int n = -1;
    return std::sscanf(name, "dist%03d.epf", &n) == 1 && n >= 0 && n < static_cast<int>(frames.size()) ? n : -1;
  }
  static bool Header(const char* name, FastFile*, int32_t* w, int32_t* h, int32_t* count) {
    // The name is logged before any check, so refused names still appear in `asked`.
    asked.push_back(name);
    const int32_t n = Number(name);
    if (n < 0) return false;
    *w = 8;
    *h = 2;
    *count = frames[static_cast<size_t>(n)];
    return true;
  }
  // Frame f puts its displaced marker at column 2 + f, so its first element is f (frame 2: 4 - 2 =
  // 2), and row 1 stays empty.
  static bool Frame(const char*, int32_t f, FastFile*, PixMap* out) {
    pixels.assign(16, 0);
    pixels[2] = DistortionFrame::kReferenceMarker;
    pixels[static_cast<size_t>(2 + f)] = DistortionFrame::kDisplacedMarker;
    *out = Markers(pixels, 8);
    return true;
  }
};

}  // namespace

// By these expectations, one reference column serves the whole frame and each row stores the
// rightmost displaced column minus it. Row 3 has no reference of its own and still gives 7 - 4 =
// 3; any index outside 0..count-1 gives 0.
TEST(DistortionMapTest, FramesAreRebuiltFromMarkerPixels) {
  std::vector<uint8_t> px = {
      0, 0, 0, 0, 10, 0, 0, 11,   // reference 4, displaced 7: 3
      0, 11, 0, 0, 10, 0, 0, 0,   // displaced 1: -3 (a second 10 changes nothing)
      0, 0, 0, 0, 0,  0, 0, 0,    // no displaced marker: 0
      0, 0, 11, 0, 0, 11, 0, 11,  // the rightmost counts: 3
  };
  DistortionFrame frame;
  frame.BuildFromPixMap(Markers(px, 8));
  ASSERT_EQ(frame.GetCount(), 4);
  EXPECT_EQ(frame.ElementAt(0), 3);
  EXPECT_EQ(frame.ElementAt(1), -3);
  EXPECT_EQ(frame.ElementAt(2), 0);
  EXPECT_EQ(frame.ElementAt(3), 3);
  EXPECT_EQ(frame.ElementAt(-1), 0);
  EXPECT_EQ(frame.ElementAt(4), 0);

  // A reference at column 0 leaves it at 0, so a later one still sets it.
  std::vector<uint8_t> late = {10, 0, 11, 0,  //
                               0, 10, 0, 11};
  // Rebuilding replaces the four earlier elements. Row 0 gives 2 - 0 = 2; row 1's reference at
  // column 1 then gives 3 - 1 = 2.
  frame.BuildFromPixMap(Markers(late, 4));
  EXPECT_EQ(frame.ElementAt(0), 2);
  EXPECT_EQ(frame.ElementAt(1), 2);

  DistortionFrame copy;
  copy.CopyFrom(frame);
  EXPECT_EQ(copy.GetCount(), 2);
  PixMap none;
  // A default-constructed PixMap leaves the frame with no elements.
  frame.BuildFromPixMap(none);
  EXPECT_EQ(frame.GetCount(), 0);
}

TEST(DistortionMapTest, MapsGrowByFrameNumber) {
  // This becomes {0, 10, 0, 11}: the reference is at column 1 and the displaced marker at column
  // 3, so element 0 is 2.
  std::vector<uint8_t> px = {10, 0, 0, 11};
  px[0] = 0;
  px[1] = 10;
  DistortionMap map;
  // A negative frame number is ignored, so the count stays 0.
  map.SetFrame(-1, Markers(px, 4));
  EXPECT_EQ(map.GetFrameCount(), 0);
  // Frame 130 grows the capacity to 256, and the count becomes the highest number plus one; slots
  // in between stay null, as does any number past the capacity.
  map.SetFrame(130, Markers(px, 4));
  EXPECT_EQ(map.GetCapacity(), 256);
  EXPECT_EQ(map.GetFrameCount(), 131);
  ASSERT_NE(map.GetFrame(130), nullptr);
  EXPECT_EQ(map.GetFrame(130)->ElementAt(0), 2);
  EXPECT_EQ(map.GetFrame(5), nullptr);
  EXPECT_EQ(map.GetFrame(300), nullptr);
}

// `Create` asks for dist000, dist001 and dist002 in that order and stops at the first file whose
// header is refused. Map 0's frame 2 has its marker at column 4 against the reference at column 2,
// giving 2, and its empty row gives 0.
TEST(DistortionMapTest, ManagerLoadsUntilTheFirstMissingMap) {
  FakeEpf::asked.clear();
  FakeEpf::frames = {3, 2};  // maps 0 and 1; map 2 is missing
  const DistortionMapMan::Hooks real = DistortionMapMan::GetHooks();
  DistortionMapMan::SetHooks({&FakeEpf::Header, &FakeEpf::Frame});
  DistortionMapMan::Create();
  DistortionMapMan* man = DistortionMapMan::GetInstance();
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(FakeEpf::asked, (std::vector<std::string>{"dist000.epf", "dist001.epf", "dist002.epf"}));
  DistortionMapMan::Create();  // once only
  EXPECT_EQ(FakeEpf::asked.size(), 3u);
  EXPECT_EQ(man->GetFrameCount(0), 3);
  EXPECT_EQ(man->GetFrameCount(1), 2);
  EXPECT_EQ(man->GetFrameCount(2), 0);
  EXPECT_EQ(man->GetFrameCount(-1), 0);
  ASSERT_NE(man->GetFrame(0, 2), nullptr);
  EXPECT_EQ(man->GetFrame(0, 2)->ElementAt(0), 2);
  EXPECT_EQ(man->GetFrame(0, 2)->ElementAt(1), 0);
  EXPECT_EQ(man->GetFrame(1, 2), nullptr);
  EXPECT_EQ(man->GetFrame(-1, 0), nullptr);
  EXPECT_EQ(man->GetFrame(500, 0), nullptr);

  // Refused: a negative number, no frames, a missing file.
  FakeEpf::frames = {3, 0};
  EXPECT_EQ(man->Load(-1, "dist000.epf", nullptr), -1);
  EXPECT_EQ(man->Load(4, "dist001.epf", nullptr), -1);
  EXPECT_EQ(man->Load(4, "dist009.epf", nullptr), -1);
  EXPECT_EQ(man->GetFrameCount(4), 0);
  // Deleting the instance clears `GetInstance`, so a later `Create` starts again from nothing.
  delete man;
  EXPECT_EQ(DistortionMapMan::GetInstance(), nullptr);
  DistortionMapMan::SetHooks(real);
}
