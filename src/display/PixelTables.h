#pragma once
#include <cstdint>
#include <vector>

// The 16-bit pixel formats of the display.
enum PixelFormat : int32_t {
  kPixelFormatNone = 0,
  kPixelFormat565 = 1,  // red bits 11-15, green 5-10 (6 bits), blue 0-4
  kPixelFormat555 = 2,  // red bits 10-14, green 5-9, blue 0-4; bit 15 unused
};

// Colour converters from 8-bit channels.
uint16_t MakePixel565(uint8_t red, uint8_t green, uint8_t blue);
uint16_t MakePixel555(uint8_t red, uint8_t green, uint8_t blue);
using MakePixelFn = uint16_t (*)(uint8_t red, uint8_t green, uint8_t blue);

// Between the two 16-bit formats. To RGB565 green moves up one bit and its
// new lowest bit is 0 (bit 15 of the RGB555 pixel is dropped). To RGB555 the
// lowest green bit is dropped, but a pixel that is not 0 never becomes 0, the
// transparent key: the one that would (green 1 of 63) keeps the lowest green.
constexpr uint16_t Pixel555To565(uint16_t p) { return static_cast<uint16_t>((p & 0x1F) | ((p & 0x7FE0) << 1)); }
constexpr uint16_t Pixel565To555(uint16_t p) {
  const auto q = static_cast<uint16_t>((p & 0x1F) | ((p & 0xFFC0) >> 1));
  return q == 0 && p != 0 ? uint16_t{0x0020} : q;
}

// Fills the two 65,536-entry tables of the 50 percent blend:
// half(a, b) = half[a] + half[b] + (low[a] & low[b]), the floor of the mean of
// every channel. In RGB555 the upper half repeats the lower one, so a pixel
// with the unused bit 15 set blends as the same pixel without it.
void FillHalfTables(bool is565, uint16_t* half, uint16_t* lowBits);

// HalfTable and LowBitsTable entries of one pixel, without the tables.
void HalvePixel(uint16_t pixel, uint16_t* half, uint16_t* lowBits, bool is565);

// The display's shared pixel tables for one pixel format: the colour
// converter, the 50 percent blend tables and the two level-mixing tables
// (row = channel value, column = weight in tenths). Independent of any display
// device: the video system builds one for the format it finds.
class PixelTables {
 public:
  static constexpr int kMixSize = 256;

  // Builds every table for format 1 (RGB565) or 2 (RGB555); false and
  // nothing built for another format.
  bool Build(int32_t format);
  void Free();
  bool IsBuilt() const { return format_ != kPixelFormatNone; }

  int32_t Format() const { return format_; }
  MakePixelFn MakePixel() const { return makePixel_; }
  const uint16_t* HalfTable() const { return half_.data(); }
  const uint16_t* LowBitsTable() const { return low_.data(); }
  // 256 rows of 256 bytes; MixTable6 serves the 6-bit RGB565 green.
  const uint8_t* MixTable5() const { return mix5_.data(); }
  const uint8_t* MixTable6() const { return mix6_.data(); }
  uint8_t Mix5(uint8_t value, uint8_t tenths) const { return mix5_[value * kMixSize + tenths]; }
  uint8_t Mix6(uint8_t value, uint8_t tenths) const { return mix6_[value * kMixSize + tenths]; }

  uint16_t Half(uint16_t a, uint16_t b) const {
    return static_cast<uint16_t>(half_[a] + half_[b] + (low_[a] & low_[b]));
  }

 private:
  int32_t format_ = kPixelFormatNone;
  MakePixelFn makePixel_ = nullptr;
  std::vector<uint16_t> half_;
  std::vector<uint16_t> low_;
  std::vector<uint8_t> mix5_;
  std::vector<uint8_t> mix6_;
};

// The shared pixel tables, valid after the video system has built them for
// its format (BuildHalfTables).
// MakePixel converts RGB565 until a display says otherwise.
extern MakePixelFn MakePixel;
extern const uint16_t* HalfTable;     // 65,536 entries
extern const uint16_t* LowBitsTable;  // 65,536 entries
extern const uint8_t* MixTable5;      // 256 rows of 256: [value * 256 + tenths]
extern const uint8_t* MixTable6;
extern const int32_t LevelByBrightness[11];

// Builds every table for format 1 or 2 (and installs MakePixel); false for
// another format. FreeMixTables forgets every table.
bool BuildHalfTables(int32_t format);
bool BuildMixTables(int32_t format);
void FreeMixTables();
int32_t GetBitsPerPixel();

// 256 RGB triplets to pixels; entries 1 to 255 that convert to 0 become 1.
void ConvertPalette(uint16_t* dest, const uint8_t* source);
// The pixel of an index in the default palette; 0 without a palette manager.
uint16_t PaletteIndexToPixel(uint8_t index);
// a weighted level/10, b (10 - level)/10; a negative level is chosen by a's
// brightness. Needs the mix tables; levels beyond 0..10 are clamped.
uint16_t MixPixels(uint16_t a, uint16_t b, int32_t level);


// The display's colour converter as the image decoders want it. The display's
// pixel format is asked of a query that the image services install (the
// decoders stand below them); RGB565 until one is installed.
using DisplayFormatQuery = int32_t (*)();
void SetDisplayFormatQuery(DisplayFormatQuery query);
int32_t DisplayPixelFormat();
MakePixelFn DisplayMakePixel();
