#pragma once
#include <string>
#include <vector>

#include "support/formats/ArchiveWriter.h"

// The map view's share of the sample data set. In "seo.dat": the ground
// tile flags "GOTP.DAT", the tile attribute text "gndattr.tbl" (the pond's
// water shades what stands in it), the ground tile store "tilea.bmp"
// (grass, water, path, flowered grass, two more water frames and
// flagstones; then the village's autumn meadow, cobbles and dirt lane) and
// its
// animation list "gndani.tbl" (the water's three-frame cycle). In "ia.dat":
// the static animation list "stcani.tbl" (the torch) and a picture
// "stc%05d.hpf" for every static tile the start map and the village map
// use, the door pair's both pictures and every torch frame. The start map and "SOTP.DAT" are
// the adventure's (AdventureSampleData.h). Pictures use the default
// palette's colour bands. In "khan.dat": the people's part images and
// their palettes (FigureSampleData.h).
namespace map_sample {

// The pond's shade: colour, level and depth in pixels.
constexpr int kWaterShadeRed = 40, kWaterShadeGreen = 90, kWaterShadeBlue = 200, kWaterShadeLevel = 128;
constexpr int kWaterShadeDepth = 10;

// Tiles of the store by floor number (store index + 1); the ones the start
// map lays are adventure_sample's.
constexpr uint16_t kWaterFrame2Tile = 5;
constexpr uint16_t kWaterFrame3Tile = 6;
constexpr int kGroundTileCount = 10;
constexpr int kWaterInterval = 5;  // ticks of 100 ms
// The torch's row of pictures.
constexpr uint16_t kTorchFrames = 7;
constexpr int kTorchInterval = 2;

std::vector<uint8_t> GroundTileFlags();
std::string TileAttrText();
std::vector<uint8_t> GroundTileStore();
std::string GroundAnimationText();
std::string StaticAnimationText();
// Every static picture number of the set, and its 28-pixel-wide rows.
std::vector<uint16_t> StaticPictureNumbers();
std::vector<uint8_t> StaticPicture(uint16_t number);

// Entries by archive file name ("seo.dat", "ia.dat", "khan.dat"); none for
// the others.
std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

}  // namespace map_sample
