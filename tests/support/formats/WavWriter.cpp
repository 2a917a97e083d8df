/*
 * Writes a 44-byte RIFF/WAVE header followed by the samples, and makes sine tone samples to fill
 * it. The helpers append little-endian integers and four-character tags.
 */
#include "support/formats/WavWriter.h"

#include <cmath>

namespace qvfmt {
namespace {
void U32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void U16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}
void Tag(std::vector<uint8_t>& o, const char* t) {
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(t[i]));
}
}  // namespace

std::vector<uint8_t> BuildWav(uint32_t rate, uint16_t channels, uint16_t bits, const std::vector<int16_t>& samples) {
  const uint32_t bytesPer = bits / 8u;
  const uint32_t dataSize = static_cast<uint32_t>(samples.size()) * bytesPer;
  std::vector<uint8_t> o;
  Tag(o, "RIFF");
  // The RIFF size counts what follows its own field: "WAVE" (4), the fmt chunk (8 + 16), the data
  // header (8), the data, and a pad byte when the data length is odd.
  U32(o, 4 + 8 + 16 + 8 + dataSize + (dataSize & 1));
  Tag(o, "WAVE");
  Tag(o, "fmt ");
  U32(o, 16);
  U16(o, 1);
  U16(o, channels);
  U32(o, rate);
  // For example, 22050 Hz stereo 16-bit audio gives 88200 bytes a second and a 4-byte block.
  U32(o, rate * channels * bytesPer);
  U16(o, static_cast<uint16_t>(channels * bytesPer));
  U16(o, bits);
  Tag(o, "data");
  U32(o, dataSize);
  for (int16_t s : samples) {
    if (bits == 8) {
      // 8-bit samples are unsigned, so the top byte is offset by 128: -32768 becomes 0 and 0
      // becomes 128.
      o.push_back(static_cast<uint8_t>((s >> 8) + 128));
    } else {
      U16(o, static_cast<uint16_t>(s));
    }
  }
  if (dataSize & 1) o.push_back(0);
  return o;
}

std::vector<int16_t> ToneSamples(uint32_t rate, uint16_t channels, uint32_t milliseconds, double frequency,
                                 int16_t amplitude) {
  // The frame count rounds down, so 44100 Hz for 10 ms gives 441 frames. Each frame repeats its
  // value on every channel.
  const size_t frames = static_cast<size_t>(rate) * milliseconds / 1000;
  std::vector<int16_t> out;
  out.reserve(frames * channels);
  for (size_t i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * frequency * i / rate)));
    for (uint16_t c = 0; c < channels; ++c) out.push_back(v);
  }
  return out;
}

}  // namespace qvfmt
