#include "support/MapSampleData.h"

#include "support/AdventureSampleData.h"
#include "support/MapFileWriter.h"

namespace map_sample {

std::vector<uint8_t> GroundTileFlags() {
  // One byte for each floor tile of the sample tile store; the water tile
  // carries a high flag bit, and a low bit that the reader drops.
  return qvfmt::GroundTileFlagBytes({{adventure_sample::kWaterFloorTile, 0x11}}, 4);
}

std::string TileAttrText() {
  qvfmt::TileAttrSet water;
  water.name = "Water";
  water.shades.push_back({kWaterShadeRed, kWaterShadeGreen, kWaterShadeBlue, kWaterShadeLevel, kWaterShadeDepth});
  water.ranges.push_back({adventure_sample::kWaterFloorTile, adventure_sample::kWaterFloorTile});
  return qvfmt::TileAttrText({water});
}

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  if (archive != "seo.dat") return {};
  const std::string text = TileAttrText();
  return {{"GOTP.DAT", GroundTileFlags()}, {"gndattr.tbl", std::vector<uint8_t>(text.begin(), text.end())}};
}

}  // namespace map_sample
