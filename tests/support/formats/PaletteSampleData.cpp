/*
 * Builds the sample data's palette files and their text tables, and hands them out by archive name
 * through Entries. Every palette is a copy of the image sample's default palette; the GUI one has
 * its first colour made white, and the tile run holds two copies. The tables are text lines joined
 * by BuildTableText, with their numbers taken from the map, adventure and header constants.
 */
#include "support/formats/PaletteSampleData.h"

#include <algorithm>
#include <cstdio>

#include "support/formats/AdventureSampleData.h"
#include "support/formats/ImageSampleData.h"
#include "support/formats/MapSampleData.h"
#include "support/formats/PaletteWriter.h"

namespace palette_sample {
namespace {

// Raw bytes of the text, with no terminator added.
std::vector<uint8_t> PaletteTextBytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Puts a line feed after each line, as the table readers expect.
std::string PaletteTableText(const std::vector<std::string>& lines) {
  const std::vector<uint8_t> bytes = qvfmt::BuildTableText(lines);
  return std::string(bytes.begin(), bytes.end());
}

// Icons per item picture file, and the files the sample has.
constexpr int kItemIconsPerFile = 266, kItemIconFiles = 2;

}  // namespace

std::string ColorRampText() {
  // Six shades each, darkest first, as the hair of a figure is drawn.
  struct HairRamp {
    uint32_t dark, light;
  };
  static const HairRamp kHair[kHairColourRamps] = {
      {0x2A1A10, 0x8A5E3A}, {0x101014, 0x4E4E5A}, {0x4A2210, 0xB4683C}, {0x7A5A20, 0xF4DC94}, {0x5A1408, 0xE45C3C},
      {0x4A4A4A, 0xCCCCCC}, {0x8A8A90, 0xFCFCFC}, {0x14204A, 0x5E7EDC}, {0x143A1A, 0x5EB464}, {0x301440, 0x9E5ECC},
      {0x6A2A4A, 0xF4A4CC}, {0x3A1A14, 0xA44E2E}, {0x5A5440, 0xDCD4B4}, {0x103A3A, 0x54B4AC}};
  // Each line reads n: followed by six red green blue triplets split by commas.
  std::string text = "; hair colours: ramp, then six shades as red green blue, darkest first\n";
  for (int n = 0; n < kHairColourRamps; ++n) {
    char line[160];
    // at tracks the write position, so each shade is appended to the same line buffer.
    int at = std::snprintf(line, sizeof line, "%d:", n);
    for (int k = 0; k < 6; ++k) {
      int rgb[3];
      for (int c = 0; c < 3; ++c) {
        const int shift = 16 - 8 * c;
        const int a = static_cast<int>((kHair[n].dark >> shift) & 0xFF),
                  b = static_cast<int>((kHair[n].light >> shift) & 0xFF);
        // Linear blend from dark (k 0) to light (k 5) with integer division: ramp 0's red runs
        // from 42 to 138, so shade 1 is 42 + 96 / 5 = 61.
        rgb[c] = a + (b - a) * k / 5;
      }
      at += std::snprintf(line + at, sizeof line - static_cast<size_t>(at), " %d %d %d%s", rgb[0], rgb[1], rgb[2],
                          k < 5 ? "," : "\n");
    }
    text += line;
  }
  return text;
}

std::vector<uint8_t> ItemPalette() { return image_sample::DefaultPalette(); }

std::string ItemPaletteTable() {
  char line[64];
  // With 266 icons in each of 2 files this writes "1 532 0", putting icons 1 to 532 on palette 0.
  std::snprintf(line, sizeof line, "1 %d 0  // every icon of the item pictures", kItemIconsPerFile * kItemIconFiles);
  return PaletteTableText({"// icons (from 1), palette number", line});
}

// The ground's palette comes first and the water's second, matching kGroundPalette 0 and
// kWaterPalette 1.
std::vector<uint8_t> TilePalettes() {
  // Two palettes in a run; the water's entries are cycled, the dry
  // ground's stay.
  std::vector<uint8_t> run = image_sample::DefaultPalette();
  const std::vector<uint8_t> water = image_sample::DefaultPalette();
  run.insert(run.end(), water.begin(), water.end());
  return run;
}

std::string GroundCycleTable() { return PaletteTableText({"// the dry ground keeps its colours"}); }

std::string WaterCycleTable() {
  char line[64];
  // Gives "109 115 4" from the header constants.
  std::snprintf(line, sizeof line, "%d %d %d", kWaterCycleFirst, kWaterCycleLast, kWaterCyclePeriod);
  return PaletteTableText({"// the pond's blues ripple: first entry, last entry, tenths of a second", line});
}

std::string TilePaletteTable() {
  // A tile's palette stands one line further on than its floor number.
  namespace ms = map_sample;
  char all[48], pond[48], frames[48];
  // Tiles 1 to the ground tile count + 1 use palette 0; the two lines below give the pond tile and
  // its two frame tiles palette 1.
  std::snprintf(all, sizeof all, "1 %d %d", ms::kGroundTileCount + 1, kGroundPalette);
  std::snprintf(pond, sizeof pond, "%d %d %d", adventure_sample::kWaterFloorTile + 1,
                adventure_sample::kWaterFloorTile + 1, kWaterPalette);
  std::snprintf(frames, sizeof frames, "%d %d %d", ms::kWaterFrame2Tile + 1, ms::kWaterFrame3Tile + 1, kWaterPalette);
  return PaletteTableText(
      {"// ground tiles by floor number + 1, palette number", all, "// the water and its frames", pond, frames});
}

std::vector<uint8_t> StaticPalettes() { return image_sample::DefaultPalette(); }

std::string StaticCycleTable() {
  return PaletteTableText({"// no cycled colours: the torch's flame has pictures of its own"});
}

std::string StaticPaletteTable() {
  const std::vector<uint16_t> numbers = map_sample::StaticPictureNumbers();
  // With no static pictures last is 1, so the line is "1 2 0"; otherwise the range runs to the
  // highest picture number + 1.
  const int last = numbers.empty() ? 1 : *std::max_element(numbers.begin(), numbers.end());
  char line[48];
  std::snprintf(line, sizeof line, "1 %d 0", last + 1);
  return PaletteTableText({"// static objects (from 1), palette number", line});
}

std::vector<uint8_t> GuiPalette() {
  std::vector<uint8_t> palette = image_sample::DefaultPalette();
  // The first three bytes are entry 0's red, green and blue, so entry 0 becomes white.
  std::fill(palette.begin(), palette.begin() + 3, uint8_t{255});
  return palette;
}

std::vector<uint8_t> EffectPalette() { return image_sample::DefaultPalette(); }

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive) {
  // Archive names compare exactly, case included; an unknown name falls through to the empty list.
  if (archive == "Qorvin.dat")
    return {{"color.tbl", PaletteTextBytes(ColorRampText())},
            {"item000.pal", ItemPalette()},
            {"itempal.tbl", PaletteTextBytes(ItemPaletteTable())}};
  if (archive == "seo.dat")
    return {{"mpt.pal", TilePalettes()},
            {"mpt0000.tbl", PaletteTextBytes(GroundCycleTable())},
            {"mpt0001.tbl", PaletteTextBytes(WaterCycleTable())},
            {"mptpal.tbl", PaletteTextBytes(TilePaletteTable())}};
  if (archive == "ia.dat")
    return {{"stc.pal", StaticPalettes()},
            {"stc0000.tbl", PaletteTextBytes(StaticCycleTable())},
            {"stcpal.tbl", PaletteTextBytes(StaticPaletteTable())}};
  if (archive == "setoa.dat") {
    std::vector<qvfmt::ArchiveEntry> out;
    for (int n = 0; n < kGuiPaletteClasses; ++n) {
      char name[32];
      // Seventeen classes give gui00.pal to gui16.pal, each its own copy of the same palette.
      std::snprintf(name, sizeof name, "gui%02d.pal", n);
      out.push_back({name, GuiPalette()});
    }
    return out;
  }
  if (archive == "advg.dat") return {{"pal_av00.pal", GuiPalette()}};
  if (archive == "roh.dat") return {{"eff000.pal", EffectPalette()}};
  return {};
}

}  // namespace palette_sample
