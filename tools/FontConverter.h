#pragma once
// Turns X11 bitmap fonts (PCF, optionally gzip-compressed) into the
// program's font file: single-byte glyphs from a Latin font, double-byte
// Hangul glyphs from a KS X 1001 font, all placed in 12-pixel cells.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/formats/FontFileWriter.h"

namespace fontconv {

struct PcfGlyph {
  int32_t leftBearing = 0, rightBearing = 0, advance = 0, ascent = 0, descent = 0;
  std::vector<uint8_t> rows;  // (ascent + descent) rows of rowBytes, most significant bit first
  int32_t rowBytes = 0;
  bool Ink(int32_t x, int32_t y) const;  // x from the left bearing, y from the top
};

struct PcfFont {
  int32_t ascent = 0, descent = 0;
  std::map<uint32_t, PcfGlyph> glyphs;  // by encoding (byte1 << 8 | byte2)
};

// Parses PCF bytes; every table offset, count and bitmap is checked.
bool ReadPcf(const std::vector<uint8_t>& data, PcfFont* out, std::string* error);
// Reads a PCF file, gzip-compressed or not.
bool LoadPcfFile(const std::string& path, PcfFont* out, std::string* error);

// Places every glyph whose encoding `map` turns into a code (-1: skip) into
// a 12-pixel cell on the font's baseline, at most 16 columns wide.
void AddGlyphs(const PcfFont& font, const std::function<int32_t(uint32_t)>& map, int32_t advance,
               std::map<uint16_t, qvfmt::FontGlyph>* out);

// Keeps the last row of a 12-pixel cell empty, the leading that keeps lines
// set 12 pixels apart from touching: a glyph that reaches it moves up a row
// when its top row is free; one as tall as the cell has its two most alike
// neighbouring rows merged into one instead.
void GiveLeading(qvfmt::FontGlyph* glyph);

// A tiny glyph set (hollow boxes for printable ASCII) for machines without
// the font packages.
std::map<uint16_t, qvfmt::FontGlyph> BuiltInGlyphs();

// The glyphs of the sample data set's font: ASCII from latinPath, Hangul
// from hangulPath, the built-in set for whatever cannot be read.
std::map<uint16_t, qvfmt::FontGlyph> SampleGlyphs(const std::string& latinPath, const std::string& hangulPath,
                                                  std::string* note);

// The sample data set's font: ASCII from latinPath, Hangul from hangulPath,
// the built-in set for whatever cannot be read. `note` tells what was used.
bool BuildSampleFont(const std::string& latinPath, const std::string& hangulPath, std::vector<uint8_t>* lft,
                     std::string* note);

// Where the Debian packages put the fonts.
constexpr const char* kLatinFontPath = "/usr/share/fonts/X11/misc/6x12.pcf.gz";
constexpr const char* kHangulFontPath = "/usr/share/fonts/X11/75dpi/gulim12.pcf.gz";

}  // namespace fontconv
