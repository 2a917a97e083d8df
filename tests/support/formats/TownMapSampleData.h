#pragma once
#include <cstdint>
#include <vector>

#include "support/formats/ArchiveWriter.h"

// The town map's share of the sample data set, all in "national.dat": the
// empty sheet "tmap0.epf" (268 x 570), its five unrolling steps
// "tmapa.epf", the blinking marker "tmuser.epf" (seven frames) and the
// town picture "tmap15.epf" of the start map (map 1 is town 15).
//
// The papers' pictures are fixtures of the tests only: the sample set holds
// none, since the in-process server never sends a paper.
namespace town_map_sample {

constexpr int kSheetHeight = 268;
constexpr int kSheetWidth = 570;
// Palette indices of the pictures, told apart in rendered frames.
constexpr uint8_t kSheetIndex = 150;
constexpr uint8_t kTownIndex = 84;
constexpr uint8_t kMarkerIndex = 63;

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

// "Line001.epf" for the main archive: frames 0 to 53 empty, then one style's
// nine frames 54 to 62, each 16 x 16 of one index: frame 54 + i has index
// PaperPictureIndex(i) (the eight frame pieces clockwise from the top-left
// corner, then the ruled background), each in a colour of its own; the
// background is white, under the letters' dark text (31).
constexpr uint8_t PaperPictureIndex(int i) { return static_cast<uint8_t>(i < 8 ? 24 + 25 * i : 255); }
qvfmt::ArchiveEntry PaperPictures();
// "paper%d.epf" for "national.dat": one frame of width x height of index.
qvfmt::ArchiveEntry PaperMapPicture(int number, int width, int height, uint8_t index);

}  // namespace town_map_sample
