#include "support/formats/SoundSampleWriter.h"

#include <cmath>

#include "support/formats/WavWriter.h"

namespace qvfmt {
namespace {
constexpr uint32_t kRate = 22050;

// A decaying tone of the given frequencies, mixed.
std::vector<int16_t> Tone(std::vector<double> freqs, uint32_t ms, double decayPerSecond, double level) {
  const size_t n = static_cast<size_t>(kRate) * ms / 1000;
  std::vector<int16_t> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    double v = 0;
    for (double f : freqs) v += std::sin(2 * M_PI * f * t);
    v = v / static_cast<double>(freqs.size()) * std::exp(-decayPerSecond * t);
    // A short fade at both ends keeps the edges from clicking.
    const double edge = std::min(1.0, std::min(static_cast<double>(i), static_cast<double>(n - i)) / 64.0);
    out[i] = static_cast<int16_t>(std::lround(v * edge * level * 32767));
  }
  return out;
}

std::vector<int16_t> Noise(uint32_t ms) {
  const size_t n = static_cast<size_t>(kRate) * ms / 1000;
  std::vector<int16_t> out(n);
  uint32_t seed = 12345;
  for (size_t i = 0; i < n; ++i) {
    seed = seed * 1103515245u + 12345u;
    const double v = static_cast<double>(static_cast<int32_t>(seed >> 16 & 0x7FFF) - 16384) / 16384.0;
    out[i] = static_cast<int16_t>(std::lround(v * std::exp(-12.0 * i / kRate) * 0.5 * 32767));
  }
  return out;
}
}  // namespace

std::vector<ArchiveEntry> SampleSoundEffects() {
  return {
      {"1.wav", BuildWav(kRate, 1, 16, Tone({1800}, 40, 60, 0.5))},
      {"2.wav", BuildWav(kRate, 1, 16, Tone({880, 1320}, 400, 6, 0.5))},
      {"3.wav", BuildWav(kRate, 1, 16, Noise(250))},
      {"4.wav", BuildWav(kRate, 1, 16, Tone({70, 105}, 300, 10, 0.8))},
  };
}

namespace {
// A melody played twice, each note a chord of the voicing's three
// frequencies, as a 16-bit mono WAV file.
template <size_t N, typename Voicing>
std::vector<uint8_t> SoundSampleMelody(const double (&notes)[N], uint32_t noteMs, double decay, Voicing voicing) {
  std::vector<int16_t> song;
  for (int pass = 0; pass < 2; ++pass) {
    for (double f : notes) {
      auto note = Tone(voicing(f), noteMs, decay, 0.35);
      song.insert(song.end(), note.begin(), note.end());
    }
  }
  return BuildWav(kRate, 1, 16, song);
}
}  // namespace

std::vector<uint8_t> SampleMusic() {
  // Two bars of a simple melody over a held fifth, twice.
  static const double kNotes[] = {392.0, 440.0, 493.9, 587.3, 493.9, 440.0, 392.0, 329.6,
                                  349.2, 392.0, 440.0, 523.3, 440.0, 392.0, 349.2, 293.7};
  return SoundSampleMelody(kNotes, 250, 3, [](double f) { return std::vector<double>{f, f / 2 * 1.5, f / 2}; });
}

std::vector<uint8_t> SampleVillageMusic() {
  // A slower air in A minor over its octave and the octave below, twice:
  // another key, pace and colour than the field's.
  static const double kNotes[] = {440.0, 523.3, 659.3, 587.3, 523.3, 493.9, 440.0, 329.6,
                                  349.2, 440.0, 523.3, 493.9, 392.0, 329.6, 415.3, 440.0};
  return SoundSampleMelody(kNotes, 300, 2, [](double f) { return std::vector<double>{f, f * 2, f / 2}; });
}

}  // namespace qvfmt
