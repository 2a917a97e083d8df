/*
 * Writes palettes as 256 red, green, blue triplets from a colour callback, and joins table text
 * lines, each ended by a line feed.
 */
#include "support/formats/PaletteWriter.h"

namespace qvfmt {

std::vector<uint8_t> BuildPalette(const std::function<uint32_t(int index)>& colour) {
  std::vector<uint8_t> out;
  out.reserve(768);
  for (int i = 0; i < 256; ++i) {
    const uint32_t c = colour(i);
    // Red comes from bits 16 to 23; the top byte of the callback's value is dropped.
    out.push_back(static_cast<uint8_t>(c >> 16));
    out.push_back(static_cast<uint8_t>(c >> 8));
    out.push_back(static_cast<uint8_t>(c));
  }
  return out;
}

std::vector<uint8_t> BuildTableText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace qvfmt
