#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Writes 8-bit single-plane PCX pictures as DecodePcx16 reads them: a
// 128-byte header, run-length lines padded to an even length, the marker 12
// and a 768-byte palette. Shared by the tests and the tools.
namespace qvfmt {

std::vector<uint8_t> BuildPcx(int width, int height, const std::vector<uint8_t>& indices,
                              const std::vector<uint8_t>& palette, uint8_t padValue = 0);

}  // namespace qvfmt
