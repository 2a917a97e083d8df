#pragma once
#include <string>
#include <vector>

#include "support/ArchiveWriter.h"

// The map view's share of the sample data set: the ground tile flags
// "GOTP.DAT" and the tile attribute text "gndattr.tbl" (the pond's water
// shades what stands in it), both in "seo.dat". The start map and
// "SOTP.DAT" are the adventure's (AdventureSampleData.h).
namespace map_sample {

// The pond's shade: colour, level and depth in pixels.
constexpr int kWaterShadeRed = 40, kWaterShadeGreen = 90, kWaterShadeBlue = 200, kWaterShadeLevel = 128;
constexpr int kWaterShadeDepth = 10;

std::vector<uint8_t> GroundTileFlags();
std::string TileAttrText();

// Entries by archive file name ("seo.dat"); none for the other archives.
std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

}  // namespace map_sample
