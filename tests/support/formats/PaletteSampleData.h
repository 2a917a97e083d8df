#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/formats/ArchiveWriter.h"

// The palettes of the picture families and their number tables for the
// sample data set. The sample's pictures are drawn on the default palette's
// colour bands, so every family palette starts from it: the item palette
// "item000.pal" and "itempal.tbl" (main archive); the ground's "mpt.pal"
// (dry ground, then the pond's water, whose blues ripple through the cycle
// table "mpt0001.tbl"), "mpt0000.tbl" and "mptpal.tbl" (seo.dat); the static
// objects' "stc.pal", "stc0000.tbl" and "stcpal.tbl" (ia.dat); one GUI palette
// per picture class, "gui00.pal" to "gui16.pal" (setoa.dat), and the avatar
// palette "pal_av00.pal" (advg.dat); the effect palette "eff000.pal"
// (roh.dat); and the colour ramps "color.tbl" (main archive) that give hair
// its fourteen colours. The figures' part palettes are the figures' own
// (FigureSampleData.h), the monsters' theirs (MonsterSampleData.h).
namespace palette_sample {

// The tile palettes of "mpt.pal" and the cycled range of the water's.
constexpr int kGroundPalette = 0, kWaterPalette = 1;
constexpr int kWaterCycleFirst = 109, kWaterCycleLast = 115, kWaterCyclePeriod = 4;
// The GUI picture classes, each with its palette.
constexpr int kGuiPaletteClasses = 17;
// Hair colours of character creation, one colour ramp each.
constexpr int kHairColourRamps = 14;

std::string ColorRampText();
std::vector<uint8_t> ItemPalette();
std::string ItemPaletteTable();
std::vector<uint8_t> TilePalettes();
std::string GroundCycleTable();
std::string WaterCycleTable();
std::string TilePaletteTable();
std::vector<uint8_t> StaticPalettes();
std::string StaticCycleTable();
std::string StaticPaletteTable();
// A GUI palette: the default palette with entry 0 white, which entry 255
// of a GUI picture draws.
std::vector<uint8_t> GuiPalette();
std::vector<uint8_t> EffectPalette();

// Entries by archive file name; none for the archives without palettes.
std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

}  // namespace palette_sample
