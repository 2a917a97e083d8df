// The intro movie and the closing screens of the sample data set, drawn
// with simple shapes and captions in the default palette's ramps.
#include "support/formats/StorySampleData.h"

#include <algorithm>
#include <cstdint>

#include "support/formats/CaptionWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/PcxWriter.h"

namespace story_sample {
namespace {

// The default palette's ramps: 32 levels each, from dark to bright.
constexpr int kGreyRamp = 0, kRedRamp = 32, kGreenRamp = 64, kBlueRamp = 96, kYellowRamp = 128;
// This palette index serves for the stars and for all caption and note text.
constexpr uint8_t kWhite = 30;

// A level of a ramp; the entries the palette gives named colours of their
// own are passed over.
uint8_t StoryRamp(int ramp, int level) { return image_sample::RampShade(ramp, level); }

// Rows from top to bottom of the box fading from one level to another.
void StoryGradient(qvfmt::EpfFrame& f, int top, int bottom, int ramp, int fromLevel, int toLevel) {
  for (int row = top; row < bottom; ++row) {
    // Integer interpolation divides by the row count less one, so the last row reaches toLevel
    // exactly. For 0 to 400 from 3 to 14, row 0 gives 3, row 200 gives 3 + 11·200/399 = 8 and row
    // 399 gives 14. The max guards a one-row box.
    const int level = fromLevel + (toLevel - fromLevel) * (row - top) / std::max(1, bottom - top - 1);
    // Each band spans the full screen width, whatever the box's own columns.
    qvfmt::FillBox(f, row, 0, row + 1, kScreenWidth, StoryRamp(ramp, level));
  }
}

void StoryDisc(qvfmt::EpfFrame& f, int cy, int cx, int r, uint8_t index) {
  // Every pixel within distance r of the centre is set, so the disc is 2r + 1 pixels across.
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r) qvfmt::PutPixel(f, cy + y, cx + x, index);
}

// Hills: each column filled from the curve down.
void StoryHills(qvfmt::EpfFrame& f, int base, int amplitude, int period, uint8_t index) {
  for (int x = 0; x < kScreenWidth; ++x) {
    const int phase = x % period, half = period / 2;
    // dist rises from 0 to half and falls back within each period, a triangle wave over the
    // columns.
    const int dist = phase < half ? phase : period - phase;
    // The parabola is 0 at the ends and peaks where dist is half / 2. For period 320, half is 160
    // and dist 80 gives 80·80·80·4 / 25600 = 80, so the crest sits a full amplitude above base.
    const int top = base - amplitude * dist * (half - dist) * 4 / std::max(1, half * half);
    // The column is filled from the curve down to the screen's bottom, so a later hill overwrites
    // an earlier one.
    qvfmt::FillBox(f, top, x, kScreenHeight, x + 1, index);
  }
}

// Text scaled up by whole pixels, centred on the row.
void StoryBigText(qvfmt::EpfFrame& f, int row, const std::string& text, int scale, uint8_t index) {
  const int w = qvfmt::TextWidth(text), h = qvfmt::TextHeight();
  qvfmt::EpfFrame small = qvfmt::BlankFrame(w, h);
  // The text is first drawn at scale 1 with ink 1; any non-zero pixel of this small frame then
  // counts as lit.
  qvfmt::DrawText(small, 0, 0, text, 1);
  // The scaled width is w·scale, and half of what remains goes on each side.
  const int left = (kScreenWidth - w * scale) / 2;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (small.pixels[static_cast<size_t>(y) * w + x] != 0)
        qvfmt::FillBox(f, row + y * scale, left + x * scale, row + (y + 1) * scale, left + (x + 1) * scale, index);
}

void StoryHouse(qvfmt::EpfFrame& f, int bottom, int left, int width, int height) {
  qvfmt::FillBox(f, bottom - height, left, bottom, left + width, StoryRamp(kRedRamp, 10));
  // Boxes that grow taller and narrower are stacked into a stepped gable. For width 90, the 53rd
  // box spans two columns and 27 rows above the wall.
  for (int i = 0; i < width / 2 + 8; ++i)  // the roof
    qvfmt::FillBox(f, bottom - height - i / 2 - 1, left - 8 + i, bottom - height, left + width + 8 - i,
                   StoryRamp(kGreyRamp, 6));
  // The window's boxes are drawn after the wall, so they overwrite it.
  qvfmt::FillBox(f, bottom - height + 12, left + 10, bottom - height + 28, left + 24, StoryRamp(kYellowRamp, 30));
  qvfmt::FillBox(f, bottom - 30, left + width - 24, bottom, left + width - 10, StoryRamp(kGreyRamp, 3));
}

qvfmt::EpfFrame StoryNightValley() {
  qvfmt::EpfFrame f = qvfmt::BlankFrame(kScreenWidth, kScreenHeight);
  StoryGradient(f, 0, 400, kBlueRamp, 3, 14);
  // A fixed seed and a linear congruential step place the 80 stars identically on every run.
  uint32_t seed = 12345;
  for (int i = 0; i < 80; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Row and column come from different bits of the same state; rows stay under 260, above the
    // hills.
    const int row = static_cast<int>((seed >> 8) % 260), col = static_cast<int>((seed >> 20) % kScreenWidth);
    qvfmt::PutPixel(f, row, col, kWhite);
  }
  // Drawing goes from back to front (sky, stars, moon, far hills, near hills), so each layer
  // covers the last.
  StoryDisc(f, 90, 480, 40, StoryRamp(kYellowRamp, 28));
  StoryHills(f, 360, 80, 320, StoryRamp(kGreenRamp, 6));
  StoryHills(f, 420, 50, 200, StoryRamp(kGreenRamp, 10));
  return f;
}

qvfmt::EpfFrame StoryVillage() {
  qvfmt::EpfFrame f = qvfmt::BlankFrame(kScreenWidth, kScreenHeight);
  StoryGradient(f, 0, 300, kBlueRamp, 8, 20);
  qvfmt::FillBox(f, 300, 0, kScreenHeight, kScreenWidth, StoryRamp(kGreenRamp, 12));
  qvfmt::FillBox(f, 380, 0, 420, kScreenWidth, StoryRamp(kYellowRamp, 12));  // the road
  // Houses start at 60, 210, 360 and 510, with their bottoms at 370 just above the road at 380.
  for (int i = 0; i < 4; ++i) StoryHouse(f, 370, 60 + i * 150, 90, 70);
  return f;
}

qvfmt::EpfFrame StoryDawnRoad() {
  qvfmt::EpfFrame f = qvfmt::BlankFrame(kScreenWidth, kScreenHeight);
  StoryGradient(f, 0, 280, kRedRamp, 24, 10);
  // The sun is centred on the horizon row, and the ground drawn next covers its lower half.
  StoryDisc(f, 280, 320, 70, StoryRamp(kYellowRamp, 31));
  qvfmt::FillBox(f, 280, 0, kScreenHeight, kScreenWidth, StoryRamp(kGreenRamp, 8));
  // The road narrowing to the horizon.
  for (int row = 280; row < kScreenHeight; ++row) {
    // The half-width grows by 1.5 pixels per row from 4 at the horizon. Row 479 gives 4 + 199·3/2
    // = 302, spanning columns 18 to 622.
    const int half = 4 + (row - 280) * 3 / 2;
    qvfmt::FillBox(f, row, 320 - half, row + 1, 320 + half, StoryRamp(kYellowRamp, 10));
  }
  return f;
}

qvfmt::EpfFrame StoryClosing(int ramp, int level, const std::string& caption, const std::string& note) {
  qvfmt::EpfFrame f = qvfmt::BlankFrame(kScreenWidth, kScreenHeight);
  // The screen darkens downward to a third of the level (18 to 6), and the panel sits at half the
  // level, 9.
  StoryGradient(f, 0, kScreenHeight, ramp, level, level / 3);
  qvfmt::DrawBevel(f, 150, 60, 330, 580, true, StoryRamp(ramp, level / 2));
  // At scale 5, each font pixel becomes a 5 × 5 box starting on row 190.
  StoryBigText(f, 190, caption, 5, kWhite);
  qvfmt::DrawCentredText(f, 280, 60, 310, 580, note, kWhite);
  return f;
}

// The staff credits' picture: a tall banner at the left of the screen,
// beside the column the credits scroll up.
qvfmt::EpfFrame StoryStaffBanner() {
  constexpr int kBannerWidth = 320;
  qvfmt::EpfFrame f = qvfmt::BlankFrame(kBannerWidth, kScreenHeight);
  for (int row = 0; row < kScreenHeight; ++row)
    qvfmt::FillBox(f, row, 0, row + 1, kBannerWidth, StoryRamp(kBlueRamp, 4 + 10 * row / kScreenHeight));
  qvfmt::DrawBevel(f, 40, 30, 440, 290, true, StoryRamp(kBlueRamp, 8));
  StoryDisc(f, 170, 160, 60, StoryRamp(kYellowRamp, 28));
  qvfmt::DrawCentredText(f, 270, 30, 300, 290, "STAFF", kWhite);
  return f;
}

}  // namespace

std::string IntroScript() {
  // The three "#file" lines match the intro1.pcx to intro3.pcx entries of advg.dat. A blank line
  // separates them from the text lines.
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

std::vector<uint8_t> StoryPicture(int which) {
  qvfmt::EpfFrame f;
  switch (which) {
    case 0: f = StoryNightValley(); break;
    case 1: f = StoryVillage(); break;
    case 2: f = StoryDawnRoad(); break;
    case 3: f = StoryClosing(kRedRamp, 18, "GAME OVER", "The adventure ends here."); break;
    case 4: f = StoryClosing(kGreyRamp, 18, "CONTINUE", "Rise again from your last save."); break;
    // Any value other than 0 to 4, negatives included, gives the title picture.
    default: f = StoryClosing(kBlueRamp, 18, "HARROWEN", "The adventure edition"); break;
  }
  // The frame's pixels go straight into a PCX file with the default palette.
  return qvfmt::BuildPcx(kScreenWidth, kScreenHeight, f.pixels, image_sample::DefaultPalette());
}

std::string BackgroundStoryText(int chapter) {
  // Each chapter has two pages.
  static const char* const kChapters[kStoryChapters] = {
      "오래전, 하로웬 골짜기에는}달빛 아래 조용한 마을이 있었습니다.}}"
      "사람들은 밭을 갈고,}숲의 짐승들과 어울려 살았습니다.}&"
      "Chapter I: the quiet valley.}Click, Enter or Space turns the page.}#",
      "마을에는 오래된 탑이 하나 서 있었습니다.}탑의 종은 백 년 동안 울리지 않았습니다.}&"
      "Chapter II: the silent tower.}#",
      "어느 날 밤, 종이 세 번 울렸습니다.}숲이 술렁이기 시작했습니다.}&"
      "Chapter III: the bell at night.}#",
      "젊은 모험가들이 길을 나섰습니다.}새벽의 길은 멀고 험했습니다.}&"
      "Chapter IV: the dawn road.}#",
      "그들은 숲 너머에서 잊힌 문을 찾았습니다.}&"
      "Chapter V: the forgotten gate.}#",
      "이제 당신의 차례입니다.}모험이 시작됩니다.}&"
      "Chapter VI: your turn.}Escape ends the story at any time.}#",
  };
  // Each chapter string holds one '&' and ends in '#'. A chapter outside 1 to kStoryChapters
  // yields the bare "#".
  return chapter >= 1 && chapter <= kStoryChapters ? kChapters[chapter - 1] : "#";
}

std::string StaffText() {
  static const char* const kRoles[][2] = {{"Direction", "Harrowen team"}, {"Programming", "The engineers"},
                                          {"Pictures", "Sample shapes"},  {"Music", "One sample tune"},
                                          {"Story", "The valley folk"},   {"Testing", "Everyone"}};
  std::string text = "HARROWEN}}";
  // Each role becomes "Direction}  Harrowen team}}": name, line break, indented holder, then an
  // empty line.
  for (const auto& role : kRoles) text += std::string(role[0]) + "}  " + role[1] + "}}";
  return text + "Thank you for playing.}#";
}

std::vector<uint8_t> BackgroundPalette(int chapter) {
  std::vector<uint8_t> pal = image_sample::DefaultPalette();
  // 208 to 223 the outline, from black to an ember glow; 224 to 239 the
  // text, from parchment to a bright flare tinted by the chapter.
  for (int i = 0; i < 16; ++i) {
    // Palette entries are RGB triples, so entry n starts at byte 3n.
    uint8_t* outline = &pal[static_cast<size_t>(208 + i) * 3];
    outline[0] = static_cast<uint8_t>(i * 14);
    outline[1] = static_cast<uint8_t>(i * 8);
    outline[2] = static_cast<uint8_t>(i * 2 + chapter * 4);
    uint8_t* text = &pal[static_cast<size_t>(224 + i) * 3];
    // Over i = 0 to 15, red climbs from 216 to 255, and i = 15 gives exactly 216 + 39, so nothing
    // wraps.
    text[0] = static_cast<uint8_t>(216 + i * 39 / 15);
    // Green's rise shrinks by 4 per chapter. Chapter 1 ends at 236 and chapter 6 at 216.
    text[1] = static_cast<uint8_t>(200 + i * (40 - chapter * 4) / 15);
    text[2] = static_cast<uint8_t>(160 - i * 6);
  }
  return pal;
}

std::vector<uint8_t> BackgroundPicture(int chapter) {
  qvfmt::EpfFrame f;
  // clang-format off
  switch (chapter) {
    case 1: f = StoryNightValley(); break;
    case 2: f = StoryVillage(); break;
    // Chapters 1 to 3 reuse the intro's three scenes; any other chapter number falls to the red
    // closing screen.
    case 3: f = StoryDawnRoad(); break;
    case 4: f = StoryClosing(kGreenRamp, 16, "IV", "The dawn road"); break;
    case 5: f = StoryClosing(kGreyRamp, 16, "V", "The forgotten gate"); break;
    default: f = StoryClosing(kRedRamp, 16, "VI", "Your turn"); break;
  }
  // clang-format on
  return qvfmt::BuildEpf({f}, kScreenWidth, kScreenHeight);
}

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  auto bytes = [](const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); };
  // national.dat gets the six story texts and staff.tbl, seven entries in all.
  if (archive == "national.dat") {
    std::vector<qvfmt::ArchiveEntry> texts;
    for (int n = 1; n <= kStoryChapters; ++n)
      texts.push_back({"story" + std::to_string(n) + ".tbl", bytes(BackgroundStoryText(n))});
    texts.push_back({"staff.tbl", bytes(StaffText())});
    return texts;
  }
  if (archive == "Qorvin.dat") {
    std::vector<qvfmt::ArchiveEntry> chapters;
    for (int n = 1; n <= kStoryChapters; ++n) {
      // The picture and palette entries of each chapter alternate, twelve entries in all.
      chapters.push_back({"bkstory" + std::to_string(n) + ".epf", BackgroundPicture(n)});
      chapters.push_back({"backpal" + std::to_string(n) + ".pal", BackgroundPalette(n)});
    }
    return chapters;
  }
  // An archive name matching none of the three yields no entries.
  if (archive != "advg.dat") return {};
  const qvfmt::EpfFrame banner = StoryStaffBanner();
  const std::string script = IntroScript();
  return {
      {kIntroName, std::vector<uint8_t>(script.begin(), script.end())},
      {"intro1.pcx", StoryPicture(0)},
      {"intro2.pcx", StoryPicture(1)},
      {"intro3.pcx", StoryPicture(2)},
      {"gameover.pcx", StoryPicture(3)},
      {"continue.pcx", StoryPicture(4)},
      {"title.pcx", StoryPicture(5)},
      {"staff.epf", qvfmt::BuildEpf({banner}, static_cast<uint16_t>(banner.right), kScreenHeight)},
  };
}

}  // namespace story_sample
