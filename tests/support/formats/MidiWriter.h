#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

// Writes standard MIDI files: an "MThd" header (format, track count, time
// division, big-endian) and "MTrk" chunks of delta-timed events. Events are
// given as raw bytes, so a test can write running status or broken data on
// purpose. Shared by the tests and the tools.
namespace qvfmt {

void PutVarLen(std::vector<uint8_t>& out, uint32_t value);

class MidiTrackWriter {
 public:
  // A delta time, then the event's bytes as given.
  MidiTrackWriter& Event(uint32_t delta, std::initializer_list<uint8_t> bytes);
  MidiTrackWriter& Tempo(uint32_t delta, uint32_t microsecondsPerQuarter);
  MidiTrackWriter& Meta(uint32_t delta, uint8_t type, const std::vector<uint8_t>& data);
  MidiTrackWriter& End(uint32_t delta = 0);
  MidiTrackWriter& Raw(std::initializer_list<uint8_t> bytes);
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// A whole file. trackLengths, when given, replaces the true length of the
// tracks in order (to write chunks that claim more than they hold).
std::vector<uint8_t> BuildMidi(uint16_t format, uint16_t division, const std::vector<std::vector<uint8_t>>& tracks,
                               uint32_t headerLength = 6, const std::vector<uint32_t>& trackLengths = {});

}  // namespace qvfmt
