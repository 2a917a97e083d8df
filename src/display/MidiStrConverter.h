#pragma once
#include <cstdint>
#include <vector>

#include "platform/Midi.h"

struct FastFileHandle;

// Reads a standard MIDI file from the main archive and converts its tracks,
// merged by time, into MIDI stream buffers of about 60 ms each. Each track
// is read 1,024 bytes at a time. Every length in the file is checked against
// the entry: a header or track that claims more than is there, a delta time
// or length of more than four bytes, a tempo of 0 and a status byte without
// a meaning are bad input, refused without reading past the data.
class MidiStrConverter {
 public:
  static constexpr uint32_t kBufferSize = 1024;
  static constexpr uint32_t kReadSize = 1024;
  static constexpr uint32_t kResetFlag = 1;

  enum Result : int32_t { kOk = 0, kError = 1, kCorrupt = -101, kStuck = -102, kDone = -103 };

  // One of the two stream buffers: the system's header, then the conversion
  // fields.
  struct StreamBuffer {
    plat::midi::StreamHeader header;
    int32_t startOffset = 0;
    int32_t maxLength = kBufferSize;
    int32_t bytesRecorded = 0;
    uint32_t startTick = 0;
    int32_t timeUp = 0;
    void ResetConversion() {
      startOffset = 0;
      maxLength = kBufferSize;
      bytesRecorded = 0;
      startTick = 0;
      timeUp = 0;
    }
  };

  MidiStrConverter() = default;
  ~MidiStrConverter() { Cleanup(); }
  MidiStrConverter(const MidiStrConverter&) = delete;
  MidiStrConverter& operator=(const MidiStrConverter&) = delete;

  int32_t Init(const char* name);
  int32_t ConvertToBuffer(uint32_t flags, StreamBuffer* buffer, bool looping);
  // Back to the start of every track; false when a track cannot be re-read.
  bool Rewind();
  void Cleanup();

  uint16_t TimeDivision() const { return timeDivision_; }
  uint16_t Format() const { return format_; }
  size_t TrackCount() const { return tracks_.size(); }
  uint32_t CurrentTick() const { return currentTick_; }
  uint32_t BufferSpan() const { return bufferSpan_; }
  uint32_t Tempo() const { return tempo_; }
  // Percent; 0 is refused.
  void SetTempoScale(uint32_t scale) {
    if (scale) tempoScale_ = scale;
  }

  // The converter constructed at start-up.
  static MidiStrConverter& Instance();

 private:
  struct Track {
    uint32_t flags = 0;  // kTrackEnded
    uint32_t length = 0;
    uint32_t left = 0;  // bytes left in the read buffer
    std::vector<uint8_t> buffer;
    uint32_t pos = 0;
    uint32_t nextTick = 0;
    uint8_t runningStatus = 0;
    uint32_t dataStart = 0;
    uint32_t nextRead = 0;
    uint32_t diskLeft = 0;
  };
  struct Event {
    uint32_t tick = 0;
    uint8_t status = 0;
    uint8_t data[2] = {};
    uint32_t length = 0;
    std::vector<uint8_t> payload;  // system exclusive and meta data
  };
  static constexpr uint32_t kTrackEnded = 1;

  bool ReadAt(uint32_t offset, void* out, uint32_t n) const;
  bool StartTrack(Track& t);
  bool Refill(Track& t);
  bool ReadByte(Track& t, uint8_t* b);
  bool ReadVarLen(Track& t, uint32_t* value);
  bool ReadBytes(Track& t, std::vector<uint8_t>& out, uint32_t n);
  uint32_t Remaining(const Track& t) const { return t.left + t.diskLeft; }
  bool ReadEvent(Track& t, Event& e);
  // Writes (or drops) one event; false when the buffer is full or its time
  // is up (the event stays pending). Sets corrupt_ for a bad tempo.
  bool Put(Event& e, StreamBuffer* b);

  FastFileHandle* entry_ = nullptr;
  const uint8_t* data_ = nullptr;
  uint32_t size_ = 0;
  uint16_t timeDivision_ = 0;
  uint16_t format_ = 0;
  std::vector<Track> tracks_;
  uint32_t currentTick_ = 0;
  uint32_t bufferSpan_ = 0;
  uint32_t tempoScale_ = 100;
  uint32_t tempo_ = 0;
  bool done_ = false;
  bool stuck_ = false;
  bool corrupt_ = false;
  bool pendingValid_ = false;
  bool bufferStarted_ = false;
  Event pending_;
};
