/*
 * Checks that InitCopy and SetPlaneCopy take owned copies while InitRef and SetPlaneRef borrow the
 * caller's bytes. It also checks that out-of-range planes, zero or negative sizes and inverted
 * rectangles leave a plane empty.
 */
#include "display/Image.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Image, CopyOwnsAndReferenceBorrows) {
  uint8_t pixels[3 * 8];
  for (int i = 0; i < 24; ++i) pixels[i] = static_cast<uint8_t>(i);
  Image copy;
  // Top 2 to bottom 5 is 3 rows at pitch 8, so plane 0 holds 24 bytes.
  copy.InitCopy(pixels, 8, Rect{2, 0, 5, 4});
  EXPECT_EQ(copy.GetRect(), (Rect{2, 0, 5, 4}));
  EXPECT_EQ(copy.GetPlaneSize(0), 24);
  EXPECT_EQ(copy.GetPlanePitch(0), 8);
  EXPECT_NE(copy.GetPlaneData(0), pixels);
  EXPECT_EQ(std::memcmp(copy.GetPlaneData(0), pixels, 24), 0);
  EXPECT_TRUE(copy.IsPlaneOwned(0));

  Image ref;
  ref.InitRef(pixels, 8, Rect{0, 0, 3, 4});
  EXPECT_EQ(ref.GetPlaneData(0), pixels);
  EXPECT_FALSE(ref.IsPlaneOwned(0));
  ref.Clear();  // must not free the caller's bytes
  EXPECT_EQ(ref.GetPlaneData(0), nullptr);
}

TEST(Image, PlaneEdges) {
  Image image;
  uint8_t mask[4] = {1, 2, 3, 4};
  image.SetPlaneCopy(3, mask, 4, 4);  // ignored
  EXPECT_EQ(image.GetPlaneSize(3), 0);
  EXPECT_EQ(image.GetPlaneData(3), nullptr);
  image.SetPlaneCopy(1, nullptr, 4, 16);  // allocates without copying
  EXPECT_NE(image.GetPlaneData(1), nullptr);
  EXPECT_EQ(image.GetPlaneSize(1), 16);
  image.SetPlaneCopy(1, mask, 4, 0);  // frees and leaves it empty
  EXPECT_EQ(image.GetPlaneData(1), nullptr);
  image.SetPlaneRef(2, mask, 2, 4);
  // A negative size empties even a borrowed plane.
  image.SetPlaneCopy(2, mask, 2, -1);
  EXPECT_EQ(image.GetPlaneData(2), nullptr);
  // An inverted rectangle gives no plane rather than a negative size.
  image.InitCopy(mask, 4, Rect{5, 0, 1, 1});
  EXPECT_EQ(image.GetPlaneData(0), nullptr);
}
