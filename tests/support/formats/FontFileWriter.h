#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Writes bitmap-font files (".lft") as FontImageLib reads them: u16 full
// width, 2 spare bytes, 65,535 records of 11 bytes {u8 advance, u8 left,
// u8 top, u8 right, u8 bottom, 2 spare bytes, u32 bits offset}, then the
// glyph bits (rows of right - left bits, most significant first, padded to
// 32-bit words). Shared by the tests and the tools.
namespace qvfmt {

// One character: its advance and its cell, row by row from the cell's top;
// bit 15 - x of a row is the pixel in column x (16 columns at most).
struct FontGlyph {
  uint8_t advance = 0;
  std::vector<uint16_t> rows;
};

constexpr size_t kFontRecordCount = 65535;
constexpr size_t kFontRecordSize = 11;
constexpr size_t kFontBitsArea = 4 + kFontRecordCount * kFontRecordSize;

// Records of codes without a glyph are all zero. The ink box of every glyph
// is computed from its rows (its left kept below 8, as the format asks); a
// glyph without ink gets bits offset 0. False, with error set, for a code
// above 65,534 or a glyph wider than 8 columns whose advance is 8 or less.
bool BuildFontFile(uint16_t fullWidth, const std::map<uint16_t, FontGlyph>& glyphs, std::vector<uint8_t>& out,
                   std::string* error = nullptr);

}  // namespace qvfmt
