#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Writers of palette files (256 RGB triplets) and the palette number
// tables. Shared by the tests and the tools.
namespace qvfmt {

// 768 bytes; colour(i) gives entry i as 0x00RRGGBB.
std::vector<uint8_t> BuildPalette(const std::function<uint32_t(int index)>& colour);

// Text lines joined with line feeds (the tables read up to an empty line).
std::vector<uint8_t> BuildTableText(const std::vector<std::string>& lines);

}  // namespace qvfmt
