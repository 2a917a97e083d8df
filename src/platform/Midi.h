#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The MIDI stream layer: a caller queues buffers of timed events on a stream;
// the stream plays them in order and hands each buffer back through the
// callback once played (kMsgDone), reporting flagged events as they play
// (kMsgPosition, with the header's offset at the event).
//
// Stream event (12 bytes, host byte order u32s): delta ticks since the
// previous event, stream id (0), event: a channel message packed as
// status | data1 << 8 | data2 << 16, or a tempo change (microseconds per
// quarter note in the low 24 bits, kEventTempo in the top byte). Bit 30
// (kEventCallback) asks for a position callback.
//
// Back ends: a FluidSynth synthesiser with a General MIDI soundfont found at
// run time, rendered into the audio layer (without a soundfont the stream
// plays silently, without an audio device it does not advance; stopping and
// resetting still hand every buffer back); and the headless one, which
// records what it is asked and plays a buffer only when a test says so. The
// synthesiser goes with the SDL back end, the headless one otherwise, unless
// a test chooses (platform/Headless.h).
namespace plat::midi {

constexpr uint32_t kMsgDone = 969;
constexpr uint32_t kMsgPosition = 970;
constexpr uint32_t kEventCallback = 0x40000000;
constexpr uint32_t kEventTempo = 0x01000000;
constexpr uint32_t kEventSize = 12;

constexpr uint32_t kHeaderDone = 0x01;
constexpr uint32_t kHeaderPrepared = 0x02;
constexpr uint32_t kHeaderInQueue = 0x04;

// Results: 0 success.
constexpr uint32_t kErrorInvalidHandle = 5;
constexpr uint32_t kErrorInvalidParam = 11;
constexpr uint32_t kErrorUnprepared = 64;
constexpr uint32_t kErrorStillPlaying = 65;

struct StreamHeader {
  uint8_t* data = nullptr;
  uint32_t bufferLength = 0;
  uint32_t bytesRecorded = 0;
  uintptr_t user = 0;
  uint32_t flags = 0;
  uint32_t offset = 0;  // the event being reported by kMsgPosition
};

using StreamHandle = uintptr_t;
using Callback = void (*)(StreamHandle stream, uint32_t message, uintptr_t instance, StreamHeader* header);

// Reads event i's words from a header's recorded bytes; false past the end.
bool ReadStreamEvent(const StreamHeader& header, uint32_t offset, uint32_t* delta, uint32_t* event);
void WriteStreamEvent(uint8_t* at, uint32_t delta, uint32_t event);

// Opens a stream, paused; device -1 is the default output.
uint32_t StreamOpen(StreamHandle* out, int32_t device, Callback callback, uintptr_t instance);
uint32_t StreamSetTimeDivision(StreamHandle stream, uint32_t division);
uint32_t PrepareHeader(StreamHandle stream, StreamHeader* header);
uint32_t UnprepareHeader(StreamHandle stream, StreamHeader* header);
uint32_t StreamOut(StreamHandle stream, StreamHeader* header);
uint32_t StreamRestart(StreamHandle stream);
uint32_t StreamPause(StreamHandle stream);
// Stop and reset hand every queued buffer back (on the calling thread)
// before they return.
uint32_t StreamStop(StreamHandle stream);
uint32_t OutReset(StreamHandle stream);
uint32_t StreamClose(StreamHandle stream);
uint32_t OutShortMsg(StreamHandle stream, uint32_t message);

// The soundfont the synthesiser uses, or "" when none is installed.
std::string FindSoundFont();
// The first of candidates that is a regular file this process can read, or
// "": a FIFO or a device in a soundfont's place is passed over.
std::string FindSoundFont(const std::vector<std::string>& candidates);

}  // namespace plat::midi
