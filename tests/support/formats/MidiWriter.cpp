/*
 * Writes MIDI byte streams. PutVarLen encodes variable-length quantities, MidiTrackWriter appends
 * delta-timed events to its own buffer, and BuildMidi wraps finished track buffers in the header
 * and track chunks. Event, Tempo, End and Raw copy the bytes as given; only Meta derives a length
 * field itself.
 */
#include "support/formats/MidiWriter.h"

#include <cstddef>

namespace qvfmt {
namespace {
void Be32(std::vector<uint8_t>& o, uint32_t v) {
  for (int i = 3; i >= 0; --i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Be16(std::vector<uint8_t>& o, uint16_t v) {
  o.push_back(static_cast<uint8_t>(v >> 8));
  o.push_back(static_cast<uint8_t>(v));
}
}  // namespace

// Splits the value into 7-bit groups, emits them most significant first and sets bit 7 on all but
// the last, so 200 gives 0x81 0x48 and 0 gives a single 0x00.
void PutVarLen(std::vector<uint8_t>& out, uint32_t value) {
  uint8_t groups[5];
  int n = 0;
  do {
    groups[n++] = value & 0x7F;
    value >>= 7;
  } while (value && n < 5);
  while (n > 1) out.push_back(static_cast<uint8_t>(groups[--n] | 0x80));
  out.push_back(groups[0]);
}

MidiTrackWriter& MidiTrackWriter::Event(uint32_t delta, std::initializer_list<uint8_t> bytes) {
  PutVarLen(bytes_, delta);
  bytes_.insert(bytes_.end(), bytes);
  return *this;
}

// Only the low 24 bits of us are written, so 500000 becomes 07 A1 20.
MidiTrackWriter& MidiTrackWriter::Tempo(uint32_t delta, uint32_t us) {
  return Event(delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8),
                       static_cast<uint8_t>(us)});
}

MidiTrackWriter& MidiTrackWriter::Meta(uint32_t delta, uint8_t type, const std::vector<uint8_t>& data) {
  PutVarLen(bytes_, delta);
  bytes_.push_back(0xFF);
  bytes_.push_back(type);
  PutVarLen(bytes_, static_cast<uint32_t>(data.size()));
  bytes_.insert(bytes_.end(), data.begin(), data.end());
  return *this;
}

MidiTrackWriter& MidiTrackWriter::End(uint32_t delta) { return Event(delta, {0xFF, 0x2F, 0x00}); }

MidiTrackWriter& MidiTrackWriter::Raw(std::initializer_list<uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes);
  return *this;
}

std::vector<uint8_t> BuildMidi(uint16_t format, uint16_t division, const std::vector<std::vector<uint8_t>>& tracks,
                               uint32_t headerLength, const std::vector<uint32_t>& trackLengths) {
  std::vector<uint8_t> o = {'M', 'T', 'h', 'd'};
  Be32(o, headerLength);
  Be16(o, format);
  Be16(o, static_cast<uint16_t>(tracks.size()));
  Be16(o, division);
  // A header length over 6 gets zero padding up to 64 header bytes in all, while the length field
  // still states headerLength.
  for (uint32_t i = 6; i < headerLength && i < 64; ++i) o.push_back(0);
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    o.insert(o.end(), {'M', 'T', 'r', 'k'});
    // A given entry in trackLengths replaces the real size in the chunk header, though the track's
    // real bytes are still written.
    Be32(o, t < trackLengths.size() ? trackLengths[t] : static_cast<uint32_t>(tracks[t].size()));
    o.insert(o.end(), tracks[t].begin(), tracks[t].end());
  }
  return o;
}

}  // namespace qvfmt
