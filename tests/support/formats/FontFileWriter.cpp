/*
 * Lays out a whole font image in memory: the fixed header and record table first, zero-filled,
 * then each glyph's bits appended in ascending code order as the map iterates. A glyph's record is
 * filled once its ink box is known, and its bits offset points to where its rows are about to be
 * appended, counted from the end of the record table.
 */
#include "support/formats/FontFileWriter.h"

#include "support/formats/LittleEndian.h"

#include <algorithm>

namespace qvfmt {

bool BuildFontFile(uint16_t fullWidth, const std::map<uint16_t, FontGlyph>& glyphs, std::vector<uint8_t>& out,
                   std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Sizing the table up front lets each record be written in place by index while the bits grow at
  // the end.
  out.assign(kFontBitsArea, 0);
  out[0] = static_cast<uint8_t>(fullWidth);
  out[1] = static_cast<uint8_t>(fullWidth >> 8);
  // Offset 0 means "no ink", so the bits area starts with one spare word.
  out.insert(out.end(), 4, 0);
  for (const auto& [code, glyph] : glyphs) {
    if (code >= kFontRecordCount) return fail("code " + std::to_string(code) + " has no record");
    // left starts past the last column and top at -1 so the first inked pixel sets both; right and
    // bottom end one past the last inked column and row.
    int left = 16, right = 0, top = -1, bottom = 0;
    for (size_t y = 0; y < glyph.rows.size(); ++y) {
      const uint16_t row = glyph.rows[y];
      if (!row) continue;
      if (top < 0) top = static_cast<int>(y);
      bottom = static_cast<int>(y) + 1;
      for (int x = 0; x < 16; ++x)
        if (row & (0x8000 >> x)) {
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
    }
    const size_t record = 4 + size_t{code} * kFontRecordSize;
    out[record] = glyph.advance;
    if (top < 0) continue;  // no ink
    if (glyph.advance <= 8 && right > 8) return fail("glyph " + std::to_string(code) + " is wider than its advance");
    if (top > 255 || bottom > 255) return fail("glyph " + std::to_string(code) + " is too tall");
    // Clamping only widens the box leftwards: ink in columns 9 to 12 gives left 7, right 13, so
    // each row word holds six bits starting at column 7.
    left = std::min(left, 7);
    out[record + 1] = static_cast<uint8_t>(left);
    out[record + 2] = static_cast<uint8_t>(top);
    out[record + 3] = static_cast<uint8_t>(right);
    out[record + 4] = static_cast<uint8_t>(bottom);
    const uint32_t offset = static_cast<uint32_t>(out.size() - kFontBitsArea);
    PutU32At(out, record + 7, offset);
    for (int y = top; y < bottom; ++y) {
      uint32_t word = 0;
      for (int x = left; x < right; ++x)
        if (glyph.rows[static_cast<size_t>(y)] & (0x8000 >> x)) word |= 0x80000000u >> (x - left);
      // One 32-bit word per row, most significant byte first, since right - left is at most 16.
      for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(word >> (8 * i)));
    }
  }
  return true;
}

}  // namespace qvfmt
