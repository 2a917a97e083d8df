// The MIDI stream layer's shared part: streams and their queues of buffers,
// over the selected back end.
#include "platform/Midi.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/BackendParts.h"
#include "platform/Headless.h"

namespace plat::midi {
namespace {
// SelectMidiBackend stores a back end here, and that choice outranks the process back end until
// FollowProcessBackend stores -1 again.
std::atomic<int> g_midiBackend{-1};  // -1 follows the process back end

// Takes every queued buffer off the stream, marked done.
std::vector<MidiPending> TakeQueue(MidiStream& s) {
  // Runs with g.lock held. Each header loses its in-queue flag, gains done, and is listed for a
  // done message with offset 0. The callers send these messages after the lock is released.
  std::vector<MidiPending> out;
  for (StreamHeader* hdr : s.queue) {
    hdr->flags = (hdr->flags & ~kHeaderInQueue) | kHeaderDone;
    out.push_back({kMsgDone, hdr, 0});
  }
  s.queue.clear();
  s.eventOffset = 0;
  s.waiting = false;
  return out;
}
}  // namespace

MidiStreams& Streams() {
  // Allocated once and never deleted, so its destructor never runs at exit.
  static MidiStreams* s = new MidiStreams;
  return *s;
}

// Every caller shown here holds g.lock while it looks up a stream and uses the pointer.
MidiStream* FindStream(MidiStreams& g, StreamHandle h) {
  auto it = g.streams.find(h);
  return it == g.streams.end() ? nullptr : it->second.get();
}

void DeliverPending(StreamHandle h, Callback cb, uintptr_t instance, const std::vector<MidiPending>& pending) {
  for (const MidiPending& p : pending) {
    // A position message first writes its offset into the header, and only then runs the callback.
    if (p.message == kMsgPosition) p.header->offset = p.offset;
    if (cb) cb(h, p.message, instance, p.header);
  }
}

bool MidiHeadless() {
  const int b = g_midiBackend;
  // A stored choice of any back end other than Headless counts as not headless, whatever the
  // process runs.
  if (b >= 0) return b == static_cast<int>(Backend::Headless);
  return CurrentBackend() == Backend::Headless;
}

void LogRequest(std::string text) {
  if (MidiHeadless()) headless::Log(std::move(text));
}

std::string HexWord(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", v);
  return b;
}

bool ReadStreamEvent(const StreamHeader& header, uint32_t offset, uint32_t* delta, uint32_t* event) {
  const uint32_t end = std::min(header.bytesRecorded, header.bufferLength);
  // Reading stops at the lesser of the recorded and buffer lengths. offset is checked against end
  // before the subtraction, so the subtraction cannot wrap.
  if (!header.data || offset > end || end - offset < kEventSize) return false;
  // The words are little-endian: bytes 10 00 00 00 give 16. The delta is at byte 0 and the event
  // at byte 8; bytes 4 to 7 are not read.
  auto u32 = [&](uint32_t at) {
    const uint8_t* p = header.data + offset + at;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  };
  *delta = u32(0);
  *event = u32(8);
  return true;
}

// Writes 12 bytes in the layout ReadStreamEvent reads, with the middle word set to zero.
void WriteStreamEvent(uint8_t* at, uint32_t delta, uint32_t event) {
  const uint32_t words[3] = {delta, 0, event};
  for (int w = 0; w < 3; ++w)
    for (int i = 0; i < 4; ++i) at[4 * w + i] = static_cast<uint8_t>(words[w] >> (8 * i));
}

void SelectMidiBackend(Backend backend) { g_midiBackend = static_cast<int>(backend); }
void FollowProcessBackend() { g_midiBackend = -1; }

// The second parameter is ignored. Handles come from g.next, counting up. The audio source is
// added without the lock held, and its number is stored afterwards.
uint32_t StreamOpen(StreamHandle* out, int32_t, Callback callback, uintptr_t instance) {
  if (!out) return kErrorInvalidParam;
  *out = 0;
  auto s = std::make_unique<MidiStream>();
  s->callback = callback;
  s->instance = instance;
  const bool headless = MidiHeadless();
  s->headless = headless;
  if (!headless) s->synth = sdl::TakeSynth();
  MidiStreams& g = Streams();
  StreamHandle h;
  {
    std::lock_guard<std::mutex> l(g.lock);
    h = g.next++;
    g.streams[h] = std::move(s);
    LogRequest("open");
  }
  if (!headless) {
    const uint32_t source = audio::AddSource([h](int32_t* mix, size_t frames) { sdl::Render(h, mix, frames); });
    std::lock_guard<std::mutex> l(g.lock);
    if (MidiStream* st = FindStream(g, h)) st->source = source;
  }
  *out = h;
  return 0;
}

uint32_t StreamSetTimeDivision(StreamHandle h, uint32_t division) {
  MidiStreams& g = Streams();
  std::lock_guard<std::mutex> l(g.lock);
  MidiStream* s = FindStream(g, h);
  if (!s) return kErrorInvalidHandle;
  // The handle is checked first, so a bad handle is reported even when the division is also 0.
  if (division == 0) return kErrorInvalidParam;
  s->division = division;
  LogRequest("division " + std::to_string(division));
  return 0;
}

uint32_t PrepareHeader(StreamHandle h, StreamHeader* header) {
  MidiStreams& g = Streams();
  std::lock_guard<std::mutex> l(g.lock);
  if (!FindStream(g, h)) return kErrorInvalidHandle;
  if (!header || !header->data) return kErrorInvalidParam;
  header->flags |= kHeaderPrepared;
  return 0;
}

uint32_t UnprepareHeader(StreamHandle h, StreamHeader* header) {
  MidiStreams& g = Streams();
  std::lock_guard<std::mutex> l(g.lock);
  if (!FindStream(g, h)) return kErrorInvalidHandle;
  if (!header) return kErrorInvalidParam;
  if (header->flags & kHeaderInQueue) return kErrorStillPlaying;
  header->flags &= ~kHeaderPrepared;
  return 0;
}

uint32_t StreamOut(StreamHandle h, StreamHeader* header) {
  MidiStreams& g = Streams();
  std::lock_guard<std::mutex> l(g.lock);
  MidiStream* s = FindStream(g, h);
  if (!s) return kErrorInvalidHandle;
  if (!header || !header->data || header->bytesRecorded > header->bufferLength) return kErrorInvalidParam;
  if (!(header->flags & kHeaderPrepared)) return kErrorUnprepared;
  if (header->flags & kHeaderInQueue) return kErrorStillPlaying;
  // The in-queue flag makes a second StreamOut of the same header fail until the header is
  // returned.
  header->flags = (header->flags & ~kHeaderDone) | kHeaderInQueue;
  s->queue.push_back(header);
  LogRequest("out " + std::to_string(header->bytesRecorded));
  return 0;
}

namespace {
uint32_t SetRunning(StreamHandle h, bool running, const char* what) {
  MidiStreams& g = Streams();
  std::lock_guard<std::mutex> l(g.lock);
  MidiStream* s = FindStream(g, h);
  if (!s) return kErrorInvalidHandle;
  s->running = running;
  LogRequest(what);
  return 0;
}
}  // namespace

uint32_t StreamRestart(StreamHandle h) { return SetRunning(h, true, "restart"); }
uint32_t StreamPause(StreamHandle h) { return SetRunning(h, false, "pause"); }

namespace {
// The callback and instance are copied under the lock, and the buffers are returned after it is
// released. A callback may therefore call these functions without blocking on g.lock, which is not
// recursive.
uint32_t ReturnAll(StreamHandle h, const char* what, bool stop) {
  MidiStreams& g = Streams();
  std::vector<MidiPending> pending;
  Callback cb;
  uintptr_t instance;
  {
    std::lock_guard<std::mutex> l(g.lock);
    MidiStream* s = FindStream(g, h);
    if (!s) return kErrorInvalidHandle;
    if (stop) s->running = false;
    pending = TakeQueue(*s);
    sdl::AllNotesOff(s->synth);
    cb = s->callback;
    instance = s->instance;
    LogRequest(what);
  }
  DeliverPending(h, cb, instance, pending);
  return 0;
}
}  // namespace

uint32_t StreamStop(StreamHandle h) { return ReturnAll(h, "stop", true); }
uint32_t OutReset(StreamHandle h) { return ReturnAll(h, "reset", false); }

// The audio source is removed first, then the queued buffers are returned, then the stream is
// erased. The synth is given back only after the stream has left the map. The lookup is repeated
// because the lock was released in between.
uint32_t StreamClose(StreamHandle h) {
  MidiStreams& g = Streams();
  uint32_t source = 0;
  {
    std::lock_guard<std::mutex> l(g.lock);
    MidiStream* s = FindStream(g, h);
    if (!s) return kErrorInvalidHandle;
    source = s->source;
  }
  if (source) audio::RemoveSource(source);  // no render of it runs after this
  ReturnAll(h, "close", true);
  std::unique_ptr<MidiStream> doomed;
  {
    std::lock_guard<std::mutex> l(g.lock);
    auto it = g.streams.find(h);
    if (it == g.streams.end()) return kErrorInvalidHandle;
    doomed = std::move(it->second);
    g.streams.erase(it);
  }
  sdl::GiveBackSynth(doomed->synth);
  return 0;
}

uint32_t OutShortMsg(StreamHandle h, uint32_t message) {
  MidiStreams& g = Streams();
  std::lock_guard<std::mutex> l(g.lock);
  MidiStream* s = FindStream(g, h);
  if (!s) return kErrorInvalidHandle;
  // Always logged as eight hex digits, such as "short 00403C90".
  sdl::SendToSynth(s->synth, message);
  LogRequest("short " + HexWord(message));
  return 0;
}

}  // namespace plat::midi
