#pragma once
// What the nights of the whole program share: the light masks of the eleven
// light classes (frame 0 of "mask%03d.epf", made into keyed canvases on
// first use), the light alphas of classes 1 and 2 (both read from the loose
// file "healpha.bin" once) and the overview map's list of lit cells.
//
// "healpha.bin": u32 little-endian width and height (their low 16 bits
// count), then the run-coded alpha rows as HalfEncodedAlpha::CreateFromData
// reads them.
#include <cstddef>
#include <cstdint>

#include "core/Geometry.h"

class Canvas;
class HalfEncodedAlpha;

namespace nightlight {

constexpr int32_t kMaskCount = 11;
constexpr int32_t kMaxOverviewLights = 1024;
// An alpha map wider or taller than this is refused: a light covers part of
// the map view, and a 65535-pixel side would ask for gigabytes of rows.
constexpr int32_t kMaxAlphaSide = 1024;
constexpr size_t kMaxAlphaFileBytes = size_t{4} << 20;
constexpr const char* kAlphaFileName = "healpha.bin";

// The mask canvas of a class 0 to 10 (colour key 1, cleared to 0, the
// picture drawn keyed); null for other classes and for a missing picture,
// which is tried again next time.
Canvas* GetLightMask(int32_t lightClass);
void FreeLightMasks();

// Reads the alphas of classes 1 and 2 from "healpha.bin" once; a file that
// cannot be read leaves the classes without alpha. FreeLightAlphas drops
// them and lets the next LoadLightAlphas read the file again.
void LoadLightAlphas();
void FreeLightAlphas();
bool LightAlphasLoaded();
// The alpha of class 1 or 2, or null.
const HalfEncodedAlpha* GetLightAlpha(int32_t lightClass);

// One alpha file's bytes into the map; false, and the map empty, for a
// short header, a side of 0 or above kMaxAlphaSide, or rows the data does
// not hold.
bool ReadHalfAlpha(const uint8_t* data, size_t size, HalfEncodedAlpha* alpha);
// The same from a file of the program's folder.
bool LoadHalfAlpha(HalfEncodedAlpha* alpha, const char* fileName);

// The overview map's lit cells: cell {y, x} and light class.
struct OverviewLight {
  Point cell;
  int32_t lightClass = 0;
};
OverviewLight* OverviewLights();
int32_t& OverviewLightCount();

}  // namespace nightlight
