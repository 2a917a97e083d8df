#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Encodes compressed buffers as Compressor decodes them: the marker
// 55 AA 02 FF, then the adaptive splay-tree prefix code over 257 symbols,
// bits least significant first, ended by symbol 256.
namespace qvfmt {

std::vector<uint8_t> CompressBuffer(const uint8_t* data, size_t size);

// The same without the end symbol and its padding: a stream cut short.
std::vector<uint8_t> CompressBufferWithoutEnd(const uint8_t* data, size_t size);

}  // namespace qvfmt
