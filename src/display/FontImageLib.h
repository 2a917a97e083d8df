#pragma once
#include <cstddef>
#include <cstdint>

#include "core/LObject.h"
#include "display/GrafPort.h"

// The edition's bitmap font: advance widths and one-bit glyphs of character
// codes (a byte, or lead byte * 256 + trail byte), read in place from the
// font file in the national archive.
//
// Font file (little-endian): u16 full width, 2 bytes, 65,535 records of 11
// bytes {u8 advance, u8 left, u8 top, u8 right, u8 bottom, 2 bytes, u32 bits
// offset} for codes 0 to 65,534, then the glyph bits area. A glyph's rows
// are (bottom - top) rows of (right - left) bits, most significant first,
// each padded to whole 32-bit words.
class FontImageLib : public LObject, public Singleton<FontImageLib> {
  DECLARE_CLASSINFO()

 public:
  static constexpr size_t kRecordCount = 65535;
  static constexpr size_t kRecordSize = 11;
  static constexpr size_t kBitsAreaOffset = 4 + kRecordCount * kRecordSize;  // 720,889
  static constexpr size_t kGlyphBufferSize = 576;

  // Loads the font at once; a missing font throws GeneralError.
  FontImageLib();
  ~FontImageLib() override;

  // The font of the current language, from the national archive. Throws
  // GeneralError " Font file not found" when the archive lacks it, and
  // " Font file is damaged" when it is too short to hold every record.
  void LoadFont();
  bool IsLoaded() const { return loaded_ != 0; }

  int32_t GetCharWidth(uint16_t code);
  // Renders the glyph into the glyph buffer and describes it in out: base
  // address the buffer, rowBytes the advance, bounds the ink box. The buffer
  // holds one byte a row for advances up to 8, two otherwise; it is valid
  // until the next request. A glyph whose bits lie outside the file draws
  // as having no ink.
  void GetGlyph(int32_t unused, uint16_t code, PixMap* out);
  const uint8_t* GlyphBuffer() const { return glyph_; }

  static const char* FontFileName(uint32_t language);

  // The older glyph sets: "eng%02d.fnt" (94 glyphs of 12 bytes for codes 33
  // to 126) and "han%02d.fnt" (24-byte Hangul glyphs) from the main archive.
  bool LoadEngFont(int32_t number);
  bool LoadHanFont(int32_t number);
  void GetEngGlyph(uint16_t code, uint8_t* out12) const;
  void GetHanGlyph(uint16_t code, uint8_t* out24) const;
  static void GetMissingGlyph(uint8_t* out24);

 private:
  const uint8_t* data_ = nullptr;
  const uint8_t* bits_ = nullptr;
  size_t bitsSize_ = 0;
  int32_t loaded_ = 0;
  uint8_t* engTable_ = nullptr;
  uint8_t* hanTable_ = nullptr;
  size_t hanSize_ = 0;
  uint8_t glyph_[kGlyphBufferSize] = {};
};

// Glyph index of a KS X 1001 Hangul code in the Hangul glyph set, or 65,535.
uint16_t KsCodeToHanIndex(uint16_t code);
// 24 glyph bytes to 144 bytes: bits 5 to 0 of each byte as 255 or 0.
void ExpandGlyphBits(uint8_t* out144, const uint8_t* in24);
