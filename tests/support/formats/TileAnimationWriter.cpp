/*
 * Writes each animation as its tiles, each followed by a space, then its interval: tiles {3, 4}
 * with interval 2 give "3 4 2\r\n".
 */
#include "support/formats/TileAnimationWriter.h"

namespace qvfmt {

std::string TileAnimationText(const std::vector<TileAnimationLine>& lines, bool finalNewline) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    for (int64_t t : lines[i].tiles) text += std::to_string(t) + " ";
    text += std::to_string(lines[i].interval);
    if (finalNewline || i + 1 < lines.size()) text += "\r\n";
  }
  return text;
}

}  // namespace qvfmt
