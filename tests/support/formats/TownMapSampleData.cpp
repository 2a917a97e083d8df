// The town map's sample pictures and the papers' test pictures.
#include "support/formats/TownMapSampleData.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/formats/AdventureSampleData.h"
#include "support/formats/EpfWriter.h"

namespace town_map_sample {
namespace {

// The start map's parts on its town picture, beside the field's kTownIndex.
constexpr uint8_t kTownWall = 12, kTownTree = 72, kTownWater = 124, kTownPath = 152, kTownFloor = 20;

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
// is the start map seen from above, cell (0, 0) at the top corner, x
// towards the right corner and y towards the left one, as the marker
// counts: the field, the path, the house's floor and walls, the pond and
// the trees, so that the marker stands by what the player sees around him.
qvfmt::EpfFrame TownSampleTown() {
  constexpr int kWidth = 433, kHeight = 217;
  qvfmt::EpfFrame f = qvfmt::DiamondFrame(kWidth, kHeight, kTownIndex);
  const std::vector<uint8_t> map = adventure_sample::StartMap();
  const int cellsX = map[0] << 8 | map[1], cellsY = map[2] << 8 | map[3];
  const auto word = [&map](size_t at) { return static_cast<uint16_t>(map[at] << 8 | map[at + 1]); };
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t& pixel = f.pixels[static_cast<size_t>(y) * kWidth + x];
      if (!pixel) continue;
      const double across = (x - kWidth / 2.0) / (kWidth / 2.0), down = y / (kHeight / 2.0);
      const int cx = static_cast<int>((down + across) / 2 * cellsX),
                cy = static_cast<int>((down - across) / 2 * cellsY);
      if (cx < 0 || cy < 0 || cx >= cellsX || cy >= cellsY) continue;
      const size_t cell = 4 + 6 * (static_cast<size_t>(cy) * cellsX + cx);
      const uint16_t floor = word(cell), wall = word(cell + 2), tree = word(cell + 4);
      if (wall == adventure_sample::kWallTile)
        pixel = kTownWall;
      else if (tree == adventure_sample::kTreeTile)
        pixel = kTownTree;
      else if (floor == adventure_sample::kWaterFloorTile)
        pixel = kTownWater;
      else if (floor == adventure_sample::kPathFloorTile)
        pixel = kTownPath;
      else if (floor == adventure_sample::kStoneFloorTile)
        pixel = kTownFloor;
    }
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
