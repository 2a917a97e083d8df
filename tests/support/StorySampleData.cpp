// The intro movie and the closing screens of the sample data set, drawn
// with simple shapes and captions in the default palette's ramps.
#include "support/StorySampleData.h"

#include <algorithm>
#include <cstdint>

#include "support/CaptionWriter.h"
#include "support/EpfWriter.h"
#include "support/ImageSampleData.h"
#include "support/PcxWriter.h"

namespace story_sample {
namespace {

// The default palette's ramps: 32 levels each, from dark to bright.
constexpr int kGreyRamp = 0, kRedRamp = 32, kGreenRamp = 64, kBlueRamp = 96, kYellowRamp = 128;
// The grey ramp's brightest level, used for stars and captions.
constexpr uint8_t kWhite = 31;

// A level of a ramp; the few entries the palette gives named colours of
// their own are passed over.
uint8_t StoryRamp(int ramp, int level) {
  // The level is held to 1..31, so a ramp's entry 0 is never chosen; e.g. ramp 32 at level 40
  // gives 63.
  int index = ramp + std::clamp(level, 1, 31);
  // A skipped entry moves one up and stays in its ramp, since none of these is a ramp's level 31:
  // green level 24 gives 88, then 89.
  if (index == 20 || index == 40 || index == 88 || index == 151) ++index;
  return static_cast<uint8_t>(index);
}

// Rows from top to bottom of the box fading from one level to another.
void StoryGradient(qvfmt::EpfFrame& f, int top, int bottom, int ramp, int fromLevel, int toLevel) {
  for (int row = top; row < bottom; ++row) {
    // Linear from fromLevel on the top row to toLevel on the last; the max keeps a one-row box
    // from dividing by zero. E.g. rows 0..399 from 3 to 14: row 399 gives 3 + 11 * 399 / 399 = 14.
    const int level = fromLevel + (toLevel - fromLevel) * (row - top) / std::max(1, bottom - top - 1);
    qvfmt::FillBox(f, row, 0, row + 1, kScreenWidth, StoryRamp(ramp, level));
  }
}

// Fills each pixel within distance r of the centre, comparing squared distances to stay in
// integers.
void StoryDisc(qvfmt::EpfFrame& f, int cy, int cx, int r, uint8_t index) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r) qvfmt::PutPixel(f, cy + y, cx + x, index);
}

// Hills: each column filled from the curve down.
void StoryHills(qvfmt::EpfFrame& f, int base, int amplitude, int period, uint8_t index) {
  for (int x = 0; x < kScreenWidth; ++x) {
    const int phase = x % period, half = period / 2;
    const int dist = phase < half ? phase : period - phase;
    // dist runs 0..half and back, and the rise is amplitude at dist = half / 2 and zero at 0 and
    // half, so each period has two humps; e.g. base 360, amplitude 80, period 320: x = 80 gives
    // top 280, x = 160 gives 360.
    const int top = base - amplitude * dist * (half - dist) * 4 / std::max(1, half * half);
    qvfmt::FillBox(f, top, x, kScreenHeight, x + 1, index);
  }
}

// Text scaled up by whole pixels, centred on the row.
void StoryBigText(qvfmt::EpfFrame& f, int row, const std::string& text, int scale, uint8_t index) {
  const int w = qvfmt::TextWidth(text), h = qvfmt::TextHeight();
  // Each lit pixel of the text, drawn at index 1 on a blank frame, becomes a scale by scale box;
  // left centres the scaled width and row is its top.
  qvfmt::EpfFrame small = qvfmt::BlankFrame(w, h);
  qvfmt::DrawText(small, 0, 0, text, 1);
  const int left = (kScreenWidth - w * scale) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (small.pixels[static_cast<size_t>(y) * w + x] != 0)
        qvfmt::FillBox(f, row + y * scale, left + x * scale, row + (y + 1) * scale, left + (x + 1) * scale, index);
}

void StoryHouse(qvfmt::EpfFrame& f, int bottom, int left, int width, int height) {
  qvfmt::FillBox(f, bottom - height, left, bottom, left + width, StoryRamp(kRedRamp, 10));
  // The roof narrows by one pixel a side per step while growing a row every second step, so for
  // width 90 it overhangs 8 pixels a side and peaks 27 rows above the walls.
  for (int i = 0; i < width / 2 + 8; ++i)  // the roof
    qvfmt::FillBox(f, bottom - height - i / 2 - 1, left - 8 + i, bottom - height, left + width + 8 - i,
                   StoryRamp(kGreyRamp, 6));
  // A lit window near the top left of the wall and a dark door at its right.
  qvfmt::FillBox(f, bottom - height + 12, left + 10, bottom - height + 28, left + 24, StoryRamp(kYellowRamp, 30));
  qvfmt::FillBox(f, bottom - 30, left + width - 24, bottom, left + width - 10, StoryRamp(kGreyRamp, 3));
}

qvfmt::EpfFrame StoryNightValley() {
  qvfmt::EpfFrame f = qvfmt::BlankFrame(kScreenWidth, kScreenHeight);
  StoryGradient(f, 0, 400, kBlueRamp, 3, 14);
  // A fixed seed and linear congruential step put the 80 stars at the same places on every run, in
  // the top 260 rows.
  uint32_t seed = 12345;
  for (int i = 0; i < 80; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Different bit ranges of the seed give the row and the column.
    const int row = static_cast<int>((seed >> 8) % 260), col = static_cast<int>((seed >> 20) % kScreenWidth);
    qvfmt::PutPixel(f, row, col, kWhite);
  }
  StoryDisc(f, 90, 480, 40, StoryRamp(kYellowRamp, 28));
  StoryHills(f, 360, 80, 320, StoryRamp(kGreenRamp, 6));
  StoryHills(f, 420, 50, 200, StoryRamp(kGreenRamp, 10));
  // The numeral at the bottom left marks the picture's place in the intro.
  qvfmt::DrawText(f, 456, 16, "I", kWhite);
  return f;
}

qvfmt::EpfFrame StoryVillage() {
  qvfmt::EpfFrame f = qvfmt::BlankFrame(kScreenWidth, kScreenHeight);
  StoryGradient(f, 0, 300, kBlueRamp, 8, 20);
  qvfmt::FillBox(f, 300, 0, kScreenHeight, kScreenWidth, StoryRamp(kGreenRamp, 12));
  qvfmt::FillBox(f, 380, 0, 420, kScreenWidth, StoryRamp(kYellowRamp, 12));  // the road
  // Houses at left 60, 210, 360 and 510, each 90 wide, standing on row 370 just above the road
  // band 380..420.
  for (int i = 0; i < 4; ++i) StoryHouse(f, 370, 60 + i * 150, 90, 70);
  qvfmt::DrawText(f, 456, 16, "II", kWhite);
  return f;
}

qvfmt::EpfFrame StoryDawnRoad() {
  qvfmt::EpfFrame f = qvfmt::BlankFrame(kScreenWidth, kScreenHeight);
  StoryGradient(f, 0, 280, kRedRamp, 24, 10);
  // The disc is centred on the horizon row, and the ground filled after it hides its lower half.
  StoryDisc(f, 280, 320, 70, StoryRamp(kYellowRamp, 31));
  qvfmt::FillBox(f, 280, 0, kScreenHeight, kScreenWidth, StoryRamp(kGreenRamp, 8));
  // The road narrowing to the horizon.
  for (int row = 280; row < kScreenHeight; ++row) {
    // The road widens 3 pixels per 2 rows from 4 at row 280; at row 479 half is 4 + 199 * 3 / 2 =
    // 302, spanning 18..622.
    const int half = 4 + (row - 280) * 3 / 2;
    qvfmt::FillBox(f, row, 320 - half, row + 1, 320 + half, StoryRamp(kYellowRamp, 10));
  }
  qvfmt::DrawText(f, 456, 16, "III", kWhite);
  return f;
}

qvfmt::EpfFrame StoryClosing(int ramp, int level, const std::string& caption, const std::string& note) {
  qvfmt::EpfFrame f = qvfmt::BlankFrame(kScreenWidth, kScreenHeight);
  // Fades down the whole screen from level to a third of it; e.g. 18 goes to 6, with the bevel at
  // 9.
  StoryGradient(f, 0, kScreenHeight, ramp, level, level / 3);
  qvfmt::DrawBevel(f, 150, 60, 330, 580, true, StoryRamp(ramp, level / 2));
  // The caption at five times size starting on row 190, inside the bevelled box.
  StoryBigText(f, 190, caption, 5, kWhite);
  qvfmt::DrawCentredText(f, 280, 60, 310, 580, note, kWhite);
  return f;
}

}  // namespace

std::string IntroScript() {
  return "#file intro1.pcx\r\n"
         "#file intro2.pcx\r\n"
         "#file intro3.pcx not_fade\r\n"
         "\r\n"
         "오래전, 하로웬 골짜기에는\r\n"
         "달빛 아래 조용한 마을이 있었습니다.\r\n"
         "\r\n"
         "사람들은 밭을 갈고, 숲의 짐승들과\r\n"
         "어울려 평화롭게 살았습니다.\r\n"
         "\r\n"
         "그러나 어느 날 숲이 술렁이기 시작했습니다.\r\n"
         "\r\n"
         "이제 새벽이 밝아 옵니다.\r\n"
         "당신의 모험이 시작됩니다.\r\n";
}

// Any other number, negatives included, gives the title picture.
std::vector<uint8_t> StoryPicture(int which) {
  qvfmt::EpfFrame f;
  switch (which) {
    case 0: f = StoryNightValley(); break;
    case 1: f = StoryVillage(); break;
    case 2: f = StoryDawnRoad(); break;
    case 3: f = StoryClosing(kRedRamp, 18, "GAME OVER", "The adventure ends here."); break;
    case 4: f = StoryClosing(kGreyRamp, 18, "CONTINUE", "Rise again from your last save."); break;
    default: f = StoryClosing(kBlueRamp, 18, "HARROWEN", "The adventure edition"); break;
  }
  // All six pictures share the default palette, so the ramp indices above mean the same colours in
  // each.
  return qvfmt::BuildPcx(kScreenWidth, kScreenHeight, f.pixels, image_sample::DefaultPalette());
}

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  // Only advg.dat gets entries; any other archive name gets an empty list.
  if (archive != "advg.dat") return {};
  const std::string script = IntroScript();
  // The script is stored as its raw bytes under kIntroName, with no trailing zero.
  return {
      {kIntroName, std::vector<uint8_t>(script.begin(), script.end())},
      {"intro1.pcx", StoryPicture(0)},
      {"intro2.pcx", StoryPicture(1)},
      {"intro3.pcx", StoryPicture(2)},
      {"gameover.pcx", StoryPicture(3)},
      {"continue.pcx", StoryPicture(4)},
      {"title.pcx", StoryPicture(5)},
  };
}

}  // namespace story_sample
