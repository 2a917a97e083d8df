// The headless back end of the MIDI stream layer: it records what it is
// asked and plays a buffer only when a test says so.
#include <mutex>

#include "platform/BackendParts.h"
#include "platform/Headless.h"
#include "platform/Midi.h"

namespace plat::midi {
namespace {
// The request log shared by every headless stream; the mutex guards its lines against concurrent
// Log and ClearHeadlessLog calls.
struct MidiLog {
  std::mutex lock;
  std::vector<std::string> lines;
};
MidiLog& MidiLogRecord() {
  static MidiLog* log = new MidiLog;
  return *log;
}
}  // namespace

namespace headless {
void Log(std::string text) {
  MidiLog& log = MidiLogRecord();
  std::lock_guard<std::mutex> l(log.lock);
  // Once 100000 lines are held, further requests are dropped without notice.
  if (log.lines.size() < 100000) log.lines.push_back(std::move(text));  // bounded
}
}  // namespace headless

const std::vector<std::string>& HeadlessLog() { return MidiLogRecord().lines; }

void ClearHeadlessLog() {
  MidiLog& log = MidiLogRecord();
  std::lock_guard<std::mutex> l(log.lock);
  log.lines.clear();
}

// Plays the front buffer whole at once, with no delta timing. It returns false when the handle is
// unknown, the stream is not running or nothing is queued.
bool HeadlessPlayBuffer(StreamHandle h) {
  MidiStreams& g = Streams();
  std::vector<MidiPending> pending;
  Callback cb;
  uintptr_t instance;
  {
    std::lock_guard<std::mutex> l(g.lock);
    MidiStream* s = FindStream(g, h);
    if (!s || !s->running || s->queue.empty()) return false;
    StreamHeader* head = s->queue.front();
    s->queue.pop_front();
    uint32_t delta = 0, event = 0;
    for (uint32_t off = 0; ReadStreamEvent(*head, off, &delta, &event); off += kEventSize) {
      LogRequest("play " + std::to_string(delta) + " " + HexWord(event));
      // The 0x3F mask keeps bits 24 to 29, so a set callback bit does not hide a tempo event. A
      // zero tempo is ignored.
      if ((event >> 24 & 0x3F) == (kEventTempo >> 24) && (event & 0xFFFFFF)) s->tempo = event & 0xFFFFFF;
      if (event & kEventCallback) pending.push_back({kMsgPosition, head, off});
    }
    head->flags = (head->flags & ~kHeaderInQueue) | kHeaderDone;
    // The done message goes after every position message, so the caller sees the positions before
    // the buffer comes back.
    pending.push_back({kMsgDone, head, 0});
    cb = s->callback;
    instance = s->instance;
  }
  // Callbacks run only after the lock is released, so a callback that calls HeadlessQueued, which
  // takes the same lock, does not deadlock.
  DeliverPending(h, cb, instance, pending);
  return true;
}

size_t HeadlessQueued(StreamHandle h) {
  MidiStreams& g = Streams();
  std::lock_guard<std::mutex> l(g.lock);
  MidiStream* s = FindStream(g, h);
  return s ? s->queue.size() : 0;
}

}  // namespace plat::midi
