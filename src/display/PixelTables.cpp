/*
 * Builds and publishes the shared 16-bit pixel tables for RGB565 or RGB555. PixelTables::Build
 * fills the converter choice, the 50 percent blend tables and two level-mixing tables in one
 * object. InstallTables copies that object's data pointers into the globals, so it must follow
 * every Build or Free before the globals are read. MixPixels reads those globals, while
 * DisplayMakePixel chooses a converter from a separately installed format query.
 */
#include "display/PixelTables.h"

#include <algorithm>
#include <cmath>

#include "core/Seams.h"
#include "display/PaletteMan.h"

uint16_t MakePixel565(uint8_t red, uint8_t green, uint8_t blue) {
  // Each channel keeps its top bits: white (255, 255, 255) gives 0xF800 | 0x07E0 | 0x1F = 0xFFFF.
  return static_cast<uint16_t>(((red << 8) & 0xF800) | ((green << 3) & 0x07E0) | (blue >> 3));
}

uint16_t MakePixel555(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<uint16_t>(((red << 7) & 0x7C00) | ((green << 2) & 0x03E0) | (blue >> 3));
}

// The mask clears each channel's lowest bit before the shift, so no bit slides into the channel
// below. lowBits keeps exactly those cleared bits, which Half adds back when both pixels had them;
// in RGB555 the mask also drops bit 15.
void HalvePixel(uint16_t pixel, uint16_t* half, uint16_t* lowBits, bool is565) {
  *half = static_cast<uint16_t>((pixel & (is565 ? 0xF7DE : 0x7BDE)) >> 1);
  *lowBits = static_cast<uint16_t>(pixel & (is565 ? 0x0821 : 0x0421));
}

void FillHalfTables(bool is565, uint16_t* half, uint16_t* lowBits) {
  for (uint32_t i = 0; i < 65536; ++i) {
    // RGB555 ignores bit 15, which makes the upper half a copy of the lower.
    HalvePixel(static_cast<uint16_t>(is565 ? i : (i & 0x7FFF)), &half[i], &lowBits[i], is565);
  }
}

bool PixelTables::Build(int32_t format) {
  // Free comes first, so a refused format leaves nothing built.
  Free();
  if (format != kPixelFormat565 && format != kPixelFormat555) return false;
  const bool is565 = format == kPixelFormat565;
  makePixel_ = is565 ? &MakePixel565 : &MakePixel555;
  half_.assign(65536, 0);
  low_.assign(65536, 0);
  FillHalfTables(is565, half_.data(), low_.data());

  mix5_.assign(kMixSize * kMixSize, 0);
  mix6_.assign(kMixSize * kMixSize, 0);
  const long limit6 = is565 ? 63 : 31;
  for (int r = 0; r < kMixSize; ++r) {
    for (int c = 0; c < kMixSize; ++c) {
      // Default rounding mode: an exact half goes to the even neighbour.
      const long v = std::lrint(static_cast<double>(c * r) * 0.1 + 0.5);
      // Row r, column c holds about r times c tenths, never more than twice r nor the channel's
      // top value. Past column 20 the 2r cap decides: r 4, column 30 gives about 12.5, cut to 8.
      const long twice = 2L * r;
      mix5_[r * kMixSize + c] = static_cast<uint8_t>(std::min({v, twice, 31L}));
      mix6_[r * kMixSize + c] = static_cast<uint8_t>(std::min({v, twice, limit6}));
    }
  }
  format_ = format;
  return true;
}

void PixelTables::Free() {
  format_ = kPixelFormatNone;
  makePixel_ = nullptr;
  half_ = {};
  low_ = {};
  mix5_ = {};
  mix6_ = {};
}

MakePixelFn MakePixel = &MakePixel565;
const uint16_t* HalfTable = nullptr;
const uint16_t* LowBitsTable = nullptr;
const uint8_t* MixTable5 = nullptr;
const uint8_t* MixTable6 = nullptr;
const int32_t LevelByBrightness[11] = {0, 0, 0, 1, 2, 3, 5, 6, 7, 9, 10};

namespace {
PixelTables g_tables;

// The globals point into g_tables' vectors, which Build reallocates and Free empties, so they are
// refreshed after each.
void InstallTables() {
  MakePixel = g_tables.IsBuilt() ? g_tables.MakePixel() : &MakePixel565;
  HalfTable = g_tables.IsBuilt() ? g_tables.HalfTable() : nullptr;
  LowBitsTable = g_tables.IsBuilt() ? g_tables.LowBitsTable() : nullptr;
  MixTable5 = g_tables.IsBuilt() ? g_tables.MixTable5() : nullptr;
  MixTable6 = g_tables.IsBuilt() ? g_tables.MixTable6() : nullptr;
}
}  // namespace

bool BuildHalfTables(int32_t format) {
  // An unchanged format keeps the built tables; the globals are installed again either way.
  if (g_tables.Format() != format && !g_tables.Build(format)) return false;
  InstallTables();
  return true;
}

bool BuildMixTables(int32_t format) { return BuildHalfTables(format); }

void FreeMixTables() {
  g_tables.Free();
  InstallTables();
}

int32_t GetBitsPerPixel() { return 16; }

void ConvertPalette(uint16_t* dest, const uint8_t* source) {
  for (int i = 0; i < 256; ++i) {
    uint16_t p = MakePixel(source[3 * i], source[3 * i + 1], source[3 * i + 2]);
    // 0 is the transparent key: a colour meant to be seen stays visible.
    if (p == 0 && i != 0) p = 1;
    dest[i] = p;
  }
}

uint16_t PaletteIndexToPixel(uint8_t index) {
  PaletteMan* pm = PaletteMan::GetInstance();
  return pm ? pm->GetPalette(0)[index] : 0;
}

uint16_t MixPixels(uint16_t a, uint16_t b, int32_t level) {
  if (!MixTable5 || !MixTable6) return a;
  const bool is565 = g_tables.Format() == kPixelFormat565;
  // A negative level scales each channel of a toward 0..255 (blue times 8), divides the brightest
  // by 25 and looks that up: brightest 200 gives 200 / 25 = 8, so level 7.
  if (level < 0) {
    int32_t r, g, bl = (a & 0x1F) * 8;
    if (is565) {
      r = (a & 0xF800) >> 8;
      g = (a & 0x07E0) >> 3;
    } else {
      r = (a & 0x7C00) >> 7;
      g = (a & 0x03E0) >> 2;
    }
    level = LevelByBrightness[std::max({r, g, bl}) / 25];
  }
  level = std::clamp(level, 0, 10);
  const int32_t gShift = 5, rShift = is565 ? 11 : 10;
  const int32_t gMask = is565 ? 63 : 31, gLimit = is565 ? 63 : 31;
  // Each channel sums b's share at 10 - level tenths and a's at level tenths, capped at the
  // channel's top value; only RGB565 green uses the 6-bit table and mask.
  auto mix5 = [&](int32_t ca, int32_t cb) {
    return std::min(31, MixTable5[cb * 256 + (10 - level)] + MixTable5[ca * 256 + level]);
  };
  const int32_t red = mix5((a >> rShift) & 31, (b >> rShift) & 31);
  const int32_t blue = mix5(a & 31, b & 31);
  const int32_t ga = (a >> gShift) & gMask, gb = (b >> gShift) & gMask;
  const int32_t green = std::min(gLimit, MixTable6[gb * 256 + (10 - level)] + MixTable6[ga * 256 + level]);
  return static_cast<uint16_t>((red << rShift) | (green << gShift) | blue);
}

namespace {
DisplayFormatQuery g_formatQuery = nullptr;
}  // namespace

void SetDisplayFormatQuery(DisplayFormatQuery query) { g_formatQuery = query; }

int32_t DisplayPixelFormat() {
  // RGB555 only when a query is installed and answers 2; no query, or any other answer, gives
  // RGB565.
  return g_formatQuery && g_formatQuery() == kPixelFormat555 ? kPixelFormat555 : kPixelFormat565;
}

MakePixelFn DisplayMakePixel() { return DisplayPixelFormat() == kPixelFormat555 ? MakePixel555 : MakePixel565; }

QV_SEAM("DisplayFormatQuery", [] { return g_formatQuery != nullptr; });
