// The town map's sample pictures and the papers' test pictures.
#include "support/formats/TownMapSampleData.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/formats/EpfWriter.h"

namespace town_map_sample {
namespace {

qvfmt::EpfFrame TownSampleBlock(int width, int height, uint8_t index, int16_t top = 0, int16_t left = 0) {
  qvfmt::EpfFrame f{top, left, static_cast<int16_t>(top + height), static_cast<int16_t>(left + width), {}};
  f.pixels.assign(static_cast<size_t>(width) * height, index);
  return f;
}

// The empty sheet: a light parchment with a darker border.
qvfmt::EpfFrame TownSampleSheet() {
  qvfmt::EpfFrame f = TownSampleBlock(kSheetWidth, kSheetHeight, kSheetIndex);
  for (int y = 0; y < kSheetHeight; ++y)
    for (int x = 0; x < kSheetWidth; ++x)
      if (y < 4 || x < 4 || y >= kSheetHeight - 4 || x >= kSheetWidth - 4)
        f.pixels[static_cast<size_t>(y) * kSheetWidth + x] = static_cast<uint8_t>(kSheetIndex - 12);
  return f;
}

// Step i of the unrolling: the sheet's middle strip, wider at each step.
qvfmt::EpfFrame TownSampleUnrolling(int step) {
  const int width = kSheetWidth * (step + 1) / 6;
  const int left = (kSheetWidth - width) / 2;
  return TownSampleBlock(width, kSheetHeight, kSheetIndex, 0, static_cast<int16_t>(left));
}

// The start map's town: its diamond (433 x 217, the table's size for map 1)
// with a grey road across and a few red houses.
qvfmt::EpfFrame TownSampleTown() {
  constexpr int kWidth = 433, kHeight = 217;
  qvfmt::EpfFrame f = qvfmt::DiamondFrame(kWidth, kHeight, kTownIndex);
  for (int y = kHeight / 2 - 3; y <= kHeight / 2 + 3; ++y)
    for (int x = 40; x < kWidth - 40; ++x)
      if (f.pixels[static_cast<size_t>(y) * kWidth + x]) f.pixels[static_cast<size_t>(y) * kWidth + x] = 20;
  static const int kHouses[][2] = {{150, 80}, {190, 70}, {240, 130}, {280, 95}, {120, 120}};
  for (const auto& h : kHouses)
    for (int y = h[1]; y < h[1] + 12; ++y)
      for (int x = h[0]; x < h[0] + 16; ++x) f.pixels[static_cast<size_t>(y) * kWidth + x] = 56;
  return f;
}

// Marker frame i: a dot on its foot that swells and fades over the cycle.
qvfmt::EpfFrame TownSampleMarker(int frame) {
  constexpr int kSize = 13;
  static const int kRadius[7] = {6, 5, 4, 3, 4, 5, 6};
  qvfmt::EpfFrame f = TownSampleBlock(kSize, 20, 0);
  const int r = kRadius[frame];
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int dx = x - 6, dy = y - 6;
      if (dx * dx + dy * dy <= r * r || (x == 6 && y >= 6)) f.pixels[static_cast<size_t>(y) * kSize + x] = kMarkerIndex;
    }
  return f;
}

}  // namespace

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  if (archive != "national.dat") return {};
  std::vector<qvfmt::EpfFrame> unrolling, marker;
  for (int i = 0; i < 5; ++i) unrolling.push_back(TownSampleUnrolling(i));
  for (int i = 0; i < 7; ++i) marker.push_back(TownSampleMarker(i));
  return {{"tmap0.epf", qvfmt::BuildEpf({TownSampleSheet()}, kSheetWidth, kSheetHeight)},
          {"tmapa.epf", qvfmt::BuildEpf(unrolling, kSheetWidth, kSheetHeight)},
          {"tmuser.epf", qvfmt::BuildEpf(marker, 13, 20)},
          {"tmap15.epf", qvfmt::BuildEpf({TownSampleTown()}, 433, 217)}};
}

qvfmt::ArchiveEntry PaperPictures() {
  std::vector<qvfmt::EpfFrame> frames(54);
  for (int i = 0; i < 9; ++i) frames.push_back(TownSampleBlock(16, 16, PaperPictureIndex(i)));
  return {"Line001.epf", qvfmt::BuildEpf(frames, 16, 16)};
}

qvfmt::ArchiveEntry PaperMapPicture(int number, int width, int height, uint8_t index) {
  char name[24];
  std::snprintf(name, sizeof name, "paper%d.epf", number);
  return {name, qvfmt::BuildEpf({TownSampleBlock(width, height, index)}, static_cast<uint16_t>(width),
                                static_cast<uint16_t>(height))};
}

}  // namespace town_map_sample
