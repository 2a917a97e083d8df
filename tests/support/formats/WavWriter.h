#pragma once
#include <cstdint>
#include <vector>

// Writes PCM WAV files (RIFF/WAVE, "fmt " and "data" chunks, little-endian),
// the sound effect and music format the sound layer reads. Shared by the
// tests and the tools.
namespace qvfmt {

// samples: interleaved, channels per frame; 8-bit output takes the top byte
// of each sample (offset to unsigned).
std::vector<uint8_t> BuildWav(uint32_t rate, uint16_t channels, uint16_t bits, const std::vector<int16_t>& samples);

// A sine tone of the given length, interleaved for the given channels.
std::vector<int16_t> ToneSamples(uint32_t rate, uint16_t channels, uint32_t milliseconds, double frequency,
                                 int16_t amplitude = 8000);

}  // namespace qvfmt
