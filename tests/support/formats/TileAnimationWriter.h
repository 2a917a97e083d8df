#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes the tile animation lists "gndani.tbl" and "stcani.tbl": one
// animation per line, its tile numbers in order and then the interval in
// ticks of 100 ms. Shared by the tests and the tools.
namespace qvfmt {

struct TileAnimationLine {
  std::vector<int64_t> tiles;
  int64_t interval = 1;
};

// Lines end with "\r\n"; without finalNewline the last line has no end.
std::string TileAnimationText(const std::vector<TileAnimationLine>& lines, bool finalNewline = true);

}  // namespace qvfmt
