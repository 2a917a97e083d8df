#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "support/formats/ArchiveWriter.h"

// The information window's world, town and album pages as fixtures: the
// layouts "llmap.txt", "llmi.txt" and "llalbum.txt" with their pictures
// "infomap.epf" (for "advg.dat"), the numbered field maps "field%03d.epf"
// with their palettes "field%03d.pal" (for "setoa.dat"), and albums.
// Shared by the tests and the pane gallery.
namespace info_maps_sample {

// "MAPNAME" of "llmi.txt": 100 pixels wide.
constexpr Rect kNameRect{10, 100, 24, 200};
constexpr Rect kTownPictureRect{30, 20, 150, 280};
// "llalbum.txt": cells of 64 x 70 from the list's top-left, three rows in
// view; the picture, "Del" and "Save" relative to a cell.
constexpr Rect kListRect{20, 10, 230, 478};
constexpr int32_t kStepX = 64;
constexpr int32_t kStepY = 70;
constexpr Rect kPictureInCell{4, 8, 60, 56};
constexpr Rect kDeleteInCell{62, 4, 70, 30};
constexpr Rect kSaveInCell{62, 34, 70, 60};
// "llmap.txt": where the world pictures stand.
constexpr Rect kWorldRect{20, 20, 280, 540};
// Palette indices of the pictures.
constexpr uint8_t kEastIndex = 40;
constexpr uint8_t kWestIndex = 41;
constexpr uint8_t kPictureIndex = 50;  // + the picture number of "MAP" (0 to 5)

// The layouts and "infomap.epf", for "advg.dat".
std::vector<qvfmt::ArchiveEntry> LayoutEntries();
// "field000.epf" .. for numbers 0 to count - 1, each with its ".pal" when
// withPalettes; field n is 40 + n pixels wide and of index 60 + n.
std::vector<qvfmt::ArchiveEntry> FieldMapEntries(int count, bool withPalettes);
// A picture of w x h pixels of one colour, as the display holds it.
std::vector<uint16_t> Picture(int32_t w, int32_t h, uint16_t colour);
// The RGB565 colour of the picture of a slot: bright and told apart.
constexpr uint16_t Colour(int32_t slot) {
  return static_cast<uint16_t>((((slot * 5 + 20) & 31) << 11) | (((slot * 13 + 40) & 63) << 5) | ((slot * 7 + 10) & 31));
}
// An album of 100 slots with pictures in the given slots (48 x 56, of
// Colour(slot), title "Shot <slot>").
std::vector<uint8_t> Album(const std::vector<int32_t>& slots);

}  // namespace info_maps_sample
