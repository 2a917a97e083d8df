// The picture's place in windows of every shape, and the picture points
// that window points show.
#include <gtest/gtest.h>

#include "platform/PictureFit.h"

// A whole scale is the smaller of the two whole ratios. For example, 1920 by 1080 gives min(3, 2)
// = 2, so the picture is 1280 by 960, centred at (1920-1280)/2 = 320, (1080-960)/2 = 60. An odd
// spare pixel goes to the far side, so a width of 1279 gives x 319.
TEST(PictureFit, CentresThePictureAtTheLargestWholeScaleOrShrinksItToFit) {
  const struct {
    int32_t w, h;
    plat::PictureFit want;
  } cases[] = {
      {640, 480, {0, 0, 640, 480, 640, 480}},
      {1920, 1080, {320, 60, 1280, 960, 640, 480}},  // letterboxed at scale 2
      {1280, 1024, {0, 32, 1280, 960, 640, 480}},
      {1279, 959, {319, 239, 640, 480, 640, 480}},  // not yet 2: stays 1
      {2000, 1500, {40, 30, 1920, 1440, 640, 480}},
      {320, 480, {0, 120, 320, 240, 640, 480}},  // smaller: shrunk, its shape kept
      {640, 240, {160, 0, 320, 240, 640, 480}},
      {0, 0, {0, 0, 0, 0, 640, 480}},  // minimised
  };
  for (const auto& c : cases) {
    // Only position and size are compared, and a failure names the window by its width and height.
    const plat::PictureFit f = plat::FitPicture(c.w, c.h, 640, 480);
    EXPECT_EQ(f.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(f.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(f.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(f.height, c.want.height) << c.w << "x" << c.h;
  }
}

// Inside the fitted area a point maps back through the scale. At scale 2 from (320, 60), window
// 960,572 is picture (960-320)/2 = 320, (572-60)/2 = 256. A picture shrunk to half doubles
// instead, so 319,359 at y 120 gives 638,478.
TEST(PictureFit, WindowPointsMapToThePixelTheyShowAndTheBordersAreOutside) {
  const struct {
    int32_t w, h, wx, wy;
    // in is the expected return value. px, py are expected even when it is false, clamped to the
    // picture, as 1600,500 gives 639,220.
    bool in;
    int32_t px, py;
  } cases[] = {
      {640, 480, 0, 0, true, 0, 0},
      {640, 480, 639, 479, true, 639, 479},
      {640, 480, 640, 100, false, 639, 100},
      {640, 480, -3, -1, false, 0, 0},
      {1920, 1080, 960, 572, true, 320, 256},
      {1920, 1080, 320, 60, true, 0, 0},
      {1920, 1080, 1599, 1019, true, 639, 479},
      {1920, 1080, 319, 60, false, 0, 0},  // the border's last column
      {1920, 1080, 321, 59, false, 0, 0},
      {1920, 1080, 1600, 500, false, 639, 220},
      {1920, 1080, 1000, 1079, false, 340, 479},
      {2000, 1500, 342, 182, true, 100, 50},
      {320, 480, 319, 359, true, 638, 478},
      {320, 480, 160, 119, false, 320, 0},
      {0, 0, 0, 0, false, 0, 0},
  };
  for (const auto& c : cases) {
    // Starting at -7 shows a call that leaves the outputs unwritten, since every row expects
    // values within 0..639 and 0..479.
    int32_t x = -7, y = -7;
    const plat::PictureFit f = plat::FitPicture(c.w, c.h, 640, 480);
    EXPECT_EQ(plat::WindowToPicture(f, c.wx, c.wy, &x, &y), c.in) << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(x, c.px) << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.py) << c.w << "x" << c.h << " at " << c.wx << "," << c.wy;
  }
}
