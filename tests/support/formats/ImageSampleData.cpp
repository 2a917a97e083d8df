#include "support/formats/ImageSampleData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/formats/CompressedBufferWriter.h"
#include "support/formats/EfaWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/IconSampleData.h"
#include "support/formats/MpfWriter.h"
#include "support/formats/PaletteWriter.h"

namespace image_sample {
namespace {

using qvfmt::ArchiveEntry;
using qvfmt::DiscFrame;

// The skill or spell icons 0 to count - 1.
std::vector<uint8_t> Icons(int count, qvfmt::EpfFrame (*icon)(int)) {
  std::vector<qvfmt::EpfFrame> frames;
  for (int i = 0; i < count; ++i) frames.push_back(icon(i));
  return qvfmt::BuildEpf(frames, icon_sample::kIconSide, icon_sample::kIconSide);
}

// An item icon file of 266 frames (fewer for the last file of a kind): the
// frames listed are pictures, the others single transparent pixels.
std::vector<uint8_t> IconFile(int first, int count, const std::vector<int>& used) {
  std::vector<qvfmt::EpfFrame> frames;
  for (int i = 0; i < count; ++i) {
    const bool drawn = std::find(used.begin(), used.end(), i) != used.end();
    frames.push_back(drawn ? icon_sample::ItemIcon(first + i) : DiscFrame(1, 1, 0));
  }
  return qvfmt::BuildEpf(frames, icon_sample::kIconSide, icon_sample::kIconSide);
}

// Item icon n is frame n % 266 of file n / 266 + 1. The sample adventure's
// items use icons 100-104, 200-204 and 300-318 (sprite - 1); 135 is the
// gold line's; 0-7 stay plain discs for the tests of the icon library.
std::vector<uint8_t> ItemIconsFirst() {
  return IconFile(0, 266, {0, 1, 2, 3, 4, 5, 6, 7, 100, 101, 102, 103, 104, 135, 200, 201, 202, 203, 204});
}
std::vector<uint8_t> ItemIconsSecond() {
  std::vector<int> used;
  for (int n = 300; n <= 318; ++n) used.push_back(n - 266);
  return IconFile(266, 53, used);
}

std::vector<uint8_t> Monster() {
  qvfmt::MpfLayout layout;
  layout.walkStart = 0;
  layout.walkLength = 4;
  layout.motionStart = 8;
  layout.motionLength = 2;
  // Two idle frames per facing, one every 800 ms.
  layout.idleStart = 12;
  layout.idleLength = 2;
  layout.idleAltLength = 2;
  layout.idleRate = 8;
  for (int f = 0; f < 16; ++f) {
    const int size = 24 + (f % 4) * 2;
    qvfmt::EpfFrame disc = DiscFrame(size, size, static_cast<uint8_t>(f < 8 ? 90 : f < 12 ? 40 : 150));
    layout.frames.push_back({0, 0, static_cast<int16_t>(size), static_cast<int16_t>(size),
                             static_cast<int16_t>(size / 2), static_cast<int16_t>(size), disc.pixels});
  }
  layout.paletteNumber = 0;
  return qvfmt::BuildMpf(layout);
}

// The monster's palette: a warm ramp, colour 0 transparent.
std::vector<uint8_t> MonsterPalette() {
  return qvfmt::BuildPalette([](int i) {
    return static_cast<uint32_t>(std::min(255, i * 2) << 16 | i << 8 | (255 - i) / 2);
  });
}

// A ripple of four frames: each row's marker 11 stands up to three pixels
// beside the reference marker 10.
std::vector<uint8_t> Distortion() {
  constexpr int kWidth = 8, kHeight = 16;
  std::vector<qvfmt::EpfFrame> frames;
  for (int f = 0; f < 4; ++f) {
    qvfmt::EpfFrame frame;
    frame.bottom = kHeight;
    frame.right = kWidth;
    frame.pixels.assign(kWidth * kHeight, 0);
    for (int row = 0; row < kHeight; ++row) {
      const int shift = static_cast<int>(std::lround(3 * std::sin((row + 4 * f) * 3.14159265 / 8)));
      frame.pixels[row * kWidth + 4] = 10;
      if (shift != 0) frame.pixels[row * kWidth + 4 + shift] = 11;
    }
    frames.push_back(std::move(frame));
  }
  return qvfmt::BuildEpf(frames, kWidth, kHeight);
}

// A ring that grows over three frames, added to what lies beneath.
std::vector<uint8_t> Effect() {
  qvfmt::EfaLayout layout;
  layout.interval = 100;
  layout.blendKind = 1;
  for (int f = 0; f < 3; ++f) {
    qvfmt::EfaFrame frame;
    frame.width = frame.height = static_cast<uint16_t>(16 + 8 * f);
    frame.hotX = frame.hotY = static_cast<uint16_t>(frame.width / 2);
    const double c = (frame.width - 1) / 2.0, outer = frame.width / 2.0, inner = outer - 4;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        const double d = std::hypot(x - c, y - c);
        frame.pixels.push_back(d <= outer && d >= inner ? 0xFD20 : 0);
      }
    layout.frames.push_back(frame);
  }
  return qvfmt::BuildEfa(layout);
}

std::vector<uint8_t> Text(const char* s) { return std::vector<uint8_t>(s, s + std::char_traits<char>::length(s)); }

}  // namespace

std::vector<uint8_t> StaticObjectFile(const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> raw(8, 0);
  raw.insert(raw.end(), pixels.begin(), pixels.end());
  return qvfmt::CompressBuffer(raw.data(), raw.size());
}

std::vector<ArchiveEntry> Entries(const std::string& archive) {
  if (archive == "Qorvin.dat") {
    std::vector<ArchiveEntry> entries = {{"item001.epf", ItemIconsFirst()},
                                         {"item002.epf", ItemIconsSecond()},
                                         {"emot01.epf", qvfmt::BuildEpf({DiscFrame(8, 4, 200, 14, 24)}, 56, 84)}};
    for (ArchiveEntry& e : WeatherPictures()) entries.push_back(std::move(e));
    return entries;
  }
  // The sample adventure's skills use icons 1-11, its spells 10-30.
  if (archive == "setoa.dat")
    return {{"skill001.epf", Icons(12, icon_sample::SkillIcon)}, {"spell001.epf", Icons(31, icon_sample::SpellIcon)}};
  if (archive == "hades.dat") return {{"mns000.mpf", Monster()}, {"mns000.pal", MonsterPalette()}};
  if (archive == "national.dat") return {{"dist000.epf", Distortion()}};
  if (archive == "roh.dat")
    return {{"Efct001.efa", Effect()},
            {"Effect.tbl", Text("1\r\n0 1 2\r\n")},
            // Flights: 0 straight with an arc, 1 along formulas of time;
            // time records stand last, since the line after one is read as
            // its fields.
            {"meffect.tbl", Text("2\r\n"
                                 "0 0 2 distance 30 40 1 0 3\r\n"
                                 "1 0 1 time 50 % d * 2 % % 0 % % t / 2 % % 20 %\r\n")},
            {"Mefc000.epf", qvfmt::BuildEpf({DiscFrame(12, 12, 200), DiscFrame(12, 12, 220)}, 12, 12)},
            {"Mefc000.pal", DefaultPalette()},
            {"Mefc001.epf", qvfmt::BuildEpf({DiscFrame(10, 10, 90)}, 10, 10)}};
  return {};
}

int WeatherMaskWidth(int lightClass) { return 48 + 8 * lightClass; }
int WeatherMaskHeight(int lightClass) { return 32 + 8 * lightClass; }

std::vector<ArchiveEntry> WeatherPictures() {
  std::vector<ArchiveEntry> out;
  // Rain: slanted streaks of a light grey on a transparent field.
  qvfmt::EpfFrame rain;
  rain.bottom = 160;
  rain.right = 616;
  for (int y = 0; y < rain.bottom; ++y)
    for (int x = 0; x < rain.right; ++x) rain.pixels.push_back((x + y / 3) % 23 == 0 && y % 16 < 9 ? 28 : 0);
  out.push_back({"Rain01.epf", qvfmt::BuildEpf({rain}, rain.right, rain.bottom)});
  out.push_back({"Snow01.epf", qvfmt::BuildEpf({DiscFrame(6, 6, 30)}, 6, 6)});
  // Flakes: two frames each, larger for the rarer kinds.
  const int flakeSide[4] = {3, 3, 5, 7};
  for (int kind = 0; kind < 4; ++kind) {
    char name[32];
    std::snprintf(name, sizeof name, "snowa%02d.epf", kind);
    const int side = flakeSide[kind];
    out.push_back({name, qvfmt::BuildEpf({DiscFrame(side, side, 30), DiscFrame(side, side - 1, 29)}, side, side)});
  }
  for (int c = 0; c <= 10; ++c) {
    qvfmt::EpfFrame mask;
    mask.right = static_cast<int16_t>(WeatherMaskWidth(c));
    mask.bottom = static_cast<int16_t>(WeatherMaskHeight(c));
    const double rx = mask.right / 2.0, ry = mask.bottom / 2.0;
    for (int y = 0; y < mask.bottom; ++y)
      for (int x = 0; x < mask.right; ++x) {
        const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
        const double d = dx * dx + dy * dy;
        // The lit hole, a dithered edge, the night's own colour outside.
        const bool lit = d < 0.55 || (d < 0.9 && (x + y) % 2 == 0);
        mask.pixels.push_back(lit ? 0 : 31);
      }
    char name[32];
    std::snprintf(name, sizeof name, "mask%03d.epf", c);
    out.push_back({name, qvfmt::BuildEpf({mask}, mask.right, mask.bottom)});
  }
  return out;
}

// The colours the program names by number stand apart from each other
// and from their ramps, so that a rendered frame shows which is which,
// and the light ones read on the dark: 31 is the program's dark (text on
// white fields, the edges of names and the shadow of notices, the
// night, the see-through body of a speech balloon under its white text),
// and every text colour the panels draw on it stays light. The four rank
// colours (128, 88, 69, 36) are those the rank table gives as RGB, so
// that a rank's name looks the same in a text view and drawn directly;
// 69 is also the shout line's, 88 the whisper lines' and the notices'
// of the chat log, 119 the world's, 40 the pinned names'.
namespace {
struct NamedColour {
  int index;
  uint8_t rgb[3];
};
constexpr NamedColour kNamed[] = {{20, {184, 184, 168}},  {31, {20, 20, 28}},     {36, {255, 127, 145}},
                                  {40, {255, 84, 84}},    {69, {254, 255, 127}},  {88, {127, 175, 255}},
                                  {119, {112, 224, 232}}, {128, {127, 255, 127}}, {151, {255, 208, 32}}};
}  // namespace

std::vector<uint8_t> DefaultPalette() {
  std::vector<uint8_t> pal(768, 0);
  for (int i = 1; i < 256; ++i) {
    int band = i / 32, level = (i % 32) * 8 + 7;
    static const int mix[8][3] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                  {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    for (int c = 0; c < 3; ++c) pal[i * 3 + c] = static_cast<uint8_t>(mix[band][c] ? level : level / 4);
  }
  for (const auto& n : kNamed)
    for (int c = 0; c < 3; ++c) pal[n.index * 3 + c] = n.rgb[c];
  return pal;
}

bool IsNamedColour(int index) {
  for (const NamedColour& n : kNamed)
    if (n.index == index) return true;
  return false;
}

uint8_t RampShade(int ramp, int level) {
  int index = ramp + std::clamp(level, 1, 31);
  // A named colour is no step of its ramp: the next brighter one stands
  // in, or the one below at the ramp's end.
  if (IsNamedColour(index)) index += (index % 32 == 31) ? -1 : 1;
  return static_cast<uint8_t>(index);
}

}  // namespace image_sample
