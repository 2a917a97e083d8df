// The picture drawn into plain memory at every window pixel size the scaler
// knows, a part at a time: each window pixel must hold the colour of the
// picture pixel the pointer finds under it, and no byte outside the part's
// window pixels (the borders, the rows' padding, beyond the target) may
// change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/PictureFit.h"
#include "platform/PictureScaler.h"

namespace {
constexpr int kPictureW = 64, kPictureH = 48;
constexpr uint8_t kUntouched = 0xEE;

std::string PictureScalerRectText(const plat::PixelRect& r) {
  return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
         std::to_string(r.right);
}
}  // namespace

TEST(PictureScaler, EachWindowPixelOfAPartIsThePicturePixelThePointerFindsThereAtEveryPixelSize) {
  // Every picture pixel a value of its own, and every value a colour whose
  // low bytes differ from every other's: a pixel drawn from the wrong
  // column or row, or with its bytes out of order, does not match.
  std::vector<uint16_t> picture(static_cast<size_t>(kPictureW) * kPictureH);
  for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>(i * 40503u + 7u);
  std::vector<uint32_t> colours(0x10000);
  for (uint32_t v = 0; v < colours.size(); ++v) colours[v] = v * 0x9E3779B1u;

  // Each row: the window the picture is fitted to, the target drawn into
  // (smaller than that window: the part is cut at its edge) and the part.
  const struct {
    const char* what;
    int windowW, windowH, targetW, targetH;
    plat::PixelRect part;
  } cases[] = {
      {"scale 3, the whole picture", 200, 150, 200, 150, {0, 0, kPictureH, kPictureW}},
      {"scale 3, a part", 200, 150, 200, 150, {10, 5, 20, 40}},
      {"scale 1, one pixel", 64, 48, 64, 48, {47, 63, 48, 64}},
      {"shrunk, the whole picture", 50, 40, 50, 40, {0, 0, kPictureH, kPictureW}},
      {"shrunk, a part", 50, 40, 50, 40, {7, 3, 30, 61}},
      {"cut at the target's edge", 200, 150, 150, 100, {0, 0, kPictureH, kPictureW}},
      {"wholly beyond the target", 200, 150, 150, 100, {40, 50, kPictureH, kPictureW}},
      {"a part beyond the picture", 200, 150, 200, 150, {-5, 60, 100, 100}},
      {"an empty part", 200, 150, 200, 150, {10, 10, 10, 20}},
  };
  for (int bytes : {2, 3, 4, 1}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(bytes) + " bytes a pixel");
      const plat::PictureFit fit = plat::FitPicture(c.windowW, c.windowH, kPictureW, kPictureH);
      plat::PictureScaler scaler;
      scaler.SetColours(colours, bytes);
      scaler.SetFit(fit);
      // Rows padded as the system pads them, and one row more below the
      // target, so that a write past a row's end or the last row shows.
      const int pitch = (c.targetW * bytes + 3) / 4 * 4 + 4;
      std::vector<uint8_t> memory(static_cast<size_t>(pitch) * (c.targetH + 1), kUntouched);
      const plat::PixelRect drawn =
          scaler.Draw(picture.data(), c.part, plat::PictureScaler::Target{memory.data(), pitch, c.targetW, c.targetH});

      // Every byte of the memory: a window pixel of the part holds its
      // colour's low bytes, first the lowest; every other byte is as it was.
      plat::PixelRect want{};
      int wrong = 0;
      std::string firstWrong;
      for (size_t at = 0; at < memory.size(); ++at) {
        const int y = static_cast<int>(at / pitch), x = static_cast<int>(at % pitch) / bytes;
        const int b = static_cast<int>(at % pitch) % bytes;
        int32_t px = 0, py = 0;
        const bool on = x < c.targetW && y < c.targetH && plat::WindowToPicture(fit, x, y, &px, &py) &&
                        py >= c.part.top && py < c.part.bottom && px >= c.part.left && px < c.part.right;
        uint8_t expected = kUntouched;
        if (on) {
          expected = static_cast<uint8_t>(colours[picture[static_cast<size_t>(py) * kPictureW + px]] >> (8 * b));
          want = want.bottom > want.top ? plat::PixelRect{std::min(want.top, y), std::min(want.left, x),
                                                          std::max(want.bottom, y + 1), std::max(want.right, x + 1)}
                                        : plat::PixelRect{y, x, y + 1, x + 1};
        }
        if (memory[at] != expected && wrong++ == 0)
          firstWrong = "pixel " + std::to_string(x) + "," + std::to_string(y) + " byte " + std::to_string(b);
      }
      EXPECT_EQ(wrong, 0) << "first " << firstWrong;
      EXPECT_EQ(PictureScalerRectText(drawn), PictureScalerRectText(want));
    }
  }
}
