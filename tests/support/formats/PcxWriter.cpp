/*
 * Encodes an 8-bit index picture as PCX: a 128-byte header, then each row run-length coded after
 * padding to an even width, then the marker 12 and a 768-byte palette.
 */
#include "support/formats/PcxWriter.h"

#include "support/formats/LittleEndian.h"

#include <cstddef>

namespace qvfmt {
std::vector<uint8_t> BuildPcx(int width, int height, const std::vector<uint8_t>& indices,
                              const std::vector<uint8_t>& palette, uint8_t padValue) {
  std::vector<uint8_t> out(128, 0);
  out[0] = 10;  // maker
  out[1] = 5;   // version
  out[2] = 1;   // run-length encoding
  out[3] = 8;
  PutU16At(out, 8, static_cast<uint16_t>(width - 1));
  PutU16At(out, 10, static_cast<uint16_t>(height - 1));
  out[65] = 1;  // planes
  // Odd widths get one byte of padValue, so width 5 gives lines of 6.
  const int line = width + (width & 1);
  PutU16At(out, 66, static_cast<uint16_t>(line));
  for (int y = 0; y < height; ++y) {
    std::vector<uint8_t> row(indices.begin() + static_cast<long>(y) * width,
                             indices.begin() + static_cast<long>(y + 1) * width);
    if (width & 1) row.push_back(padValue);
    size_t x = 0;
    while (x < row.size()) {
      size_t run = 1;
      while (x + run < row.size() && row[x + run] == row[x] && run < 63) ++run;
      // Runs stop at 63, the most a count byte holds. A lone byte of 192 or more still needs a
      // count of 0xC1 so it is not read as a count. Three 7s become C3 07.
      if (run > 1 || (row[x] & 0xC0) == 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
      out.push_back(row[x]);
      x += run;
    }
  }
  out.push_back(12);
  std::vector<uint8_t> pal = palette;
  pal.resize(768, 0);
  out.insert(out.end(), pal.begin(), pal.end());
  return out;
}

}  // namespace qvfmt
