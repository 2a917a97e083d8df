#pragma once
#include <string>
#include <vector>

#include "support/formats/ArchiveWriter.h"

// A few pictures of every image format for the sample data set: a monster,
// an effect and icons, all simple shapes. Entries by archive file name
// ("hades.dat", ...). The map's tiles and static objects and the people's
// part images are the map view's share (MapSampleData.h).
namespace image_sample {

// A static object file ("stc%05d.hpf"): 28-pixel rows of palette indices,
// top row first, behind the 8 header bytes, compressed.
std::vector<uint8_t> StaticObjectFile(const std::vector<uint8_t>& pixels);

// The default palette "qorvin.pal": index 0 is the transparent key, then a
// grey ramp and colour ramps so that anything drawn with it is visible; the
// colours the program names by number stand apart, its text colours light
// enough to read on its dark. Entry 31, the grey
// ramp's last, is the program's near-black, so the sample's pictures take
// their white from entry 30.
std::vector<uint8_t> DefaultPalette();
// Whether the default palette gives the entry a named colour of its own.
bool IsNamedColour(int index);
// Level 1 to 31 (clamped) of the default palette's ramp that starts at
// entry `ramp` (0, 32, 64, ...): a level that falls on a named colour takes
// the next one, so a shaded picture never shows a named colour by chance.
uint8_t RampShade(int ramp, int level);

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

// The weather's pictures of the main archive: "Rain01.epf", "Snow01.epf",
// the flakes "snowa00.epf" to "snowa03.epf" and the light masks
// "mask000.epf" to "mask010.epf" (a lit hole in the night's colour 31,
// wider for every class).
std::vector<qvfmt::ArchiveEntry> WeatherPictures();
// The side of class c's mask: width 48 + 8c, height 32 + 8c.
int WeatherMaskWidth(int lightClass);
int WeatherMaskHeight(int lightClass);

}  // namespace image_sample
