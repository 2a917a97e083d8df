// The field map's share of the sample data set.
#include "support/formats/FieldMapSampleData.h"

#include <cstdint>

#include "support/formats/EpfWriter.h"
#include "support/formats/PaletteWriter.h"
#include "support/formats/PcxWriter.h"

namespace field_map_sample {

const char* const kDestinations[2] = {"들판", "마을"};

namespace {

constexpr int kFieldSampleWidth = 640;
constexpr int kFieldSampleHeight = 480;
constexpr uint8_t kFieldSampleGrass = 1;
constexpr uint8_t kFieldSampleRoad = 2;
constexpr uint8_t kFieldSampleWater = 3;
constexpr uint8_t kFieldSampleRoof = 4;
constexpr uint8_t kFieldSampleWall = 5;
constexpr uint8_t kFieldSampleSeeThrough = 255;

std::vector<uint8_t> FieldSamplePalette() {
  return qvfmt::BuildPalette([](int i) -> uint32_t {
    switch (i) {
      case kFieldSampleGrass: return 0x5A8A3C;
      case kFieldSampleRoad: return 0xB89A64;
      case kFieldSampleWater: return 0x3C64B4;
      case kFieldSampleRoof: return 0xA03228;
      case kFieldSampleWall: return 0xE6DCC8;
      case kFieldSampleSeeThrough: return 0xFF00FF;
      default: return static_cast<uint32_t>(i * 0x010101);
    }
  });
}

// Grass with a river and the road between the two places.
std::vector<uint8_t> FieldSampleMap() {
  std::vector<uint8_t> pixels(static_cast<size_t>(kFieldSampleWidth) * kFieldSampleHeight, kFieldSampleGrass);
  for (int y = 0; y < kFieldSampleHeight; ++y) {
    const int riverX = 520 + (y / 8) % 6;
    for (int x = riverX; x < riverX + 24; ++x) pixels[static_cast<size_t>(y) * kFieldSampleWidth + x] = kFieldSampleWater;
  }
  // The road between the two places, (180, 280) to (420, 180), six pixels
  // wide.
  for (int x = 180; x <= 420; ++x) {
    const int y = 280 - (x - 180) * 100 / 240;
    for (int d = -3; d < 3; ++d) pixels[static_cast<size_t>(y + d) * kFieldSampleWidth + x] = kFieldSampleRoad;
  }
  return qvfmt::BuildPcx(kFieldSampleWidth, kFieldSampleHeight, pixels, FieldSamplePalette());
}

// A house: a roof over a wall, the corners see-through.
std::vector<uint8_t> FieldSampleHouse(int width, int height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, kFieldSampleWall);
  for (int y = 0; y < height / 2; ++y)
    for (int x = 0; x < width; ++x) {
      const int inset = (height / 2 - y) * width / height;
      pixels[static_cast<size_t>(y) * width + x] =
          x < inset || x >= width - inset ? kFieldSampleSeeThrough : kFieldSampleRoof;
    }
  return qvfmt::BuildPcx(width, height, pixels, FieldSamplePalette());
}

// Two directions of two frames each, 46 x 60, the figure standing on the
// bottom middle.
std::vector<uint8_t> FieldSampleWalker(uint8_t body) {
  std::vector<qvfmt::EpfFrame> frames;
  for (int f = 0; f < 4; ++f) {
    qvfmt::EpfFrame frame = qvfmt::DiscFrame(20, 40, body, static_cast<int16_t>(12 + (f % 2) * 2), 13);
    frames.push_back(std::move(frame));
  }
  return qvfmt::BuildEpf(frames, 46, 60);
}

}  // namespace

std::string DefinitionsText() {
  // The point lines put the house picture's top-left corner on the map.
  return std::string("# The sample field map.\n"
                     "ENDOFPALETTE\n"
                     "walker walkerw 2\n") +
         kDestinations[0] + " house 180 280\n" + kDestinations[1] + " house2 420 180\n";
}

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  if (archive != "advg.dat") return {};
  const std::string text = DefinitionsText();
  return {{"field001.txt", std::vector<uint8_t>(text.begin(), text.end())},
          {"field001.pcx", FieldSampleMap()},
          {"house.pcx", FieldSampleHouse(24, 24)},
          {"house2.pcx", FieldSampleHouse(32, 28)},
          {"walker.epf", FieldSampleWalker(kFieldSampleRoof)},
          {"walkerw.epf", FieldSampleWalker(kFieldSampleWater)},
          {"walker.pal", FieldSamplePalette()}};
}

}  // namespace field_map_sample
