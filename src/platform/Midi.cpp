#include "platform/Midi.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Audio.h"
#include "platform/AudioDecode.h"
#include "platform/File.h"
#include "platform/Process.h"

namespace plat::midi {
namespace {

struct Stream {
  bool headless = true;
  Callback callback = nullptr;
  uintptr_t instance = 0;
  uint32_t division = 96;
  uint32_t tempo = 500000;
  bool running = false;
  std::deque<StreamHeader*> queue;
  // Synthesiser back end.
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  uint32_t source = 0;
  uint32_t eventOffset = 0;  // in the buffer at the head of the queue
  bool waiting = false;      // the delta of that event is being waited out
  double waitFrames = 0;
};

struct Pending {
  uint32_t message;
  StreamHeader* header;
  uint32_t offset;
};

struct State {
  std::mutex lock;
  std::map<StreamHandle, std::unique_ptr<Stream>> streams;
  StreamHandle next = 1;
  std::vector<std::string> log;
};

State& G() {
  static State* s = new State;
  return *s;
}

std::atomic<int> g_backend{-1};  // -1 follows the process back end

bool Headless() {
  const int b = g_backend;
  if (b >= 0) return b == static_cast<int>(MidiBackend::Headless);
  return plat::CurrentBackend() == plat::Backend::Headless;
}

void Log(State& g, std::string s) {
  if (Headless() && g.log.size() < 100000) g.log.push_back(std::move(s));  // bounded
}

std::string Hex(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "%08X", v);
  return b;
}

Stream* Find(State& g, StreamHandle h) {
  auto it = g.streams.find(h);
  return it == g.streams.end() ? nullptr : it->second.get();
}

void Deliver(StreamHandle h, Callback cb, uintptr_t instance, const std::vector<Pending>& pending) {
  for (const Pending& p : pending) {
    if (p.message == kMsgPosition) p.header->offset = p.offset;
    if (cb) cb(h, p.message, instance, p.header);
  }
}

// Takes every queued buffer off the stream, marked done.
std::vector<Pending> TakeQueue(Stream& s) {
  std::vector<Pending> out;
  for (StreamHeader* hdr : s.queue) {
    hdr->flags = (hdr->flags & ~kHeaderInQueue) | kHeaderDone;
    out.push_back({kMsgDone, hdr, 0});
  }
  s.queue.clear();
  s.eventOffset = 0;
  s.waiting = false;
  return out;
}

void SendToSynth(fluid_synth_t* synth, uint32_t msg) {
  if (!synth) return;
  const int status = msg & 0xFF, ch = status & 0x0F;
  const int d1 = (msg >> 8) & 0x7F, d2 = (msg >> 16) & 0x7F;
  switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, ch, d1); break;
    case 0x90: d2 ? fluid_synth_noteon(synth, ch, d1, d2) : fluid_synth_noteoff(synth, ch, d1); break;
    case 0xA0: fluid_synth_key_pressure(synth, ch, d1, d2); break;
    case 0xB0: fluid_synth_cc(synth, ch, d1, d2); break;
    case 0xC0: fluid_synth_program_change(synth, ch, d1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, ch, d1); break;
    case 0xE0: fluid_synth_pitch_bend(synth, ch, d1 | d2 << 7); break;
    default: break;
  }
}

void RenderSynth(Stream& s, int32_t* mix, size_t frames) {
  if (!s.synth || frames == 0) return;
  float left[512], right[512];
  while (frames) {
    const int n = static_cast<int>(std::min<size_t>(frames, 512));
    fluid_synth_write_float(s.synth, n, left, 0, 1, right, 0, 1);
    for (int i = 0; i < n; ++i) {
      mix[2 * i] += static_cast<int32_t>(std::clamp(left[i], -1.0f, 1.0f) * 32767.0f);
      mix[2 * i + 1] += static_cast<int32_t>(std::clamp(right[i], -1.0f, 1.0f) * 32767.0f);
    }
    mix += 2 * n;
    frames -= static_cast<size_t>(n);
  }
}

// The audio thread's work for one stream: the queued events fall due as
// frames are rendered.
void Render(StreamHandle h, int32_t* mix, size_t frames) {
  State& g = G();
  std::vector<Pending> pending;
  Callback cb = nullptr;
  uintptr_t instance = 0;
  {
    std::lock_guard<std::mutex> l(g.lock);
    Stream* s = Find(g, h);
    if (!s) return;
    cb = s->callback;
    instance = s->instance;
    size_t done = 0;
    while (done < frames) {
      if (!s->running || s->queue.empty()) {
        RenderSynth(*s, mix + 2 * done, frames - done);
        break;
      }
      StreamHeader* head = s->queue.front();
      uint32_t delta = 0, event = 0;
      if (!ReadStreamEvent(*head, s->eventOffset, &delta, &event)) {
        head->flags = (head->flags & ~kHeaderInQueue) | kHeaderDone;
        s->queue.pop_front();
        s->eventOffset = 0;
        s->waiting = false;
        pending.push_back({kMsgDone, head, 0});
        continue;
      }
      if (!s->waiting) {
        const uint32_t division = s->division & 0x7FFF ? s->division & 0x7FFF : 96;
        s->waitFrames = static_cast<double>(delta) * s->tempo / 1e6 * audio::kMixRate / division;
        s->waiting = true;
      }
      if (s->waitFrames >= 1.0) {
        const size_t n = std::min(frames - done, static_cast<size_t>(s->waitFrames));
        RenderSynth(*s, mix + 2 * done, n);
        s->waitFrames -= static_cast<double>(n);
        done += n;
        continue;
      }
      if ((event >> 24 & 0x3F) == (kEventTempo >> 24)) {
        if (event & 0xFFFFFF) s->tempo = event & 0xFFFFFF;
      } else if ((event >> 24 & 0x3F) == 0) {
        SendToSynth(s->synth, event);
      }
      if (event & kEventCallback) pending.push_back({kMsgPosition, head, s->eventOffset});
      s->eventOffset += kEventSize;
      s->waiting = false;
    }
  }
  Deliver(h, cb, instance, pending);
}

// Loading the soundfont takes long, and a player reopens its stream on
// every rewind: one synthesiser is kept for the next stream.
struct SynthCache {
  std::mutex lock;
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
};
SynthCache& Cache() {
  static SynthCache* c = new SynthCache;
  return *c;
}

void TakeSynth(Stream& s) {
  SynthCache& c = Cache();
  {
    std::lock_guard<std::mutex> l(c.lock);
    if (c.synth) {
      s.settings = c.settings;
      s.synth = c.synth;
      c.settings = nullptr;
      c.synth = nullptr;
      return;
    }
  }
  s.settings = new_fluid_settings();
  if (!s.settings) return;
  fluid_settings_setnum(s.settings, "synth.sample-rate", audio::kMixRate);
  s.synth = new_fluid_synth(s.settings);
  const std::string font = FindSoundFont();
  // Without a soundfont the synthesiser stays silent; the stream still runs.
  if (s.synth && !font.empty()) fluid_synth_sfload(s.synth, font.c_str(), 1);
}

void GiveBackSynth(Stream& s) {
  if (!s.synth) {
    if (s.settings) delete_fluid_settings(s.settings);
    return;
  }
  fluid_synth_system_reset(s.synth);
  SynthCache& c = Cache();
  std::lock_guard<std::mutex> l(c.lock);
  if (!c.synth) {
    c.synth = s.synth;
    c.settings = s.settings;
    return;
  }
  delete_fluid_synth(s.synth);
  delete_fluid_settings(s.settings);
}

}  // namespace

bool ReadStreamEvent(const StreamHeader& header, uint32_t offset, uint32_t* delta, uint32_t* event) {
  const uint32_t end = std::min(header.bytesRecorded, header.bufferLength);
  if (!header.data || offset > end || end - offset < kEventSize) return false;
  auto u32 = [&](uint32_t at) {
    const uint8_t* p = header.data + offset + at;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
  };
  *delta = u32(0);
  *event = u32(8);
  return true;
}

void WriteStreamEvent(uint8_t* at, uint32_t delta, uint32_t event) {
  const uint32_t words[3] = {delta, 0, event};
  for (int w = 0; w < 3; ++w)
    for (int i = 0; i < 4; ++i) at[4 * w + i] = static_cast<uint8_t>(words[w] >> (8 * i));
}

void SelectMidiBackend(MidiBackend backend) { g_backend = static_cast<int>(backend); }
void FollowProcessBackend() { g_backend = -1; }

std::string FindSoundFont() {
  static const char* const kCandidates[] = {
      "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/soundfonts/default.sf2",
  };
  for (const char* c : kCandidates)
    if (plat::FileExists(c)) return c;
  return "";
}

uint32_t StreamOpen(StreamHandle* out, int32_t, Callback callback, uintptr_t instance) {
  if (!out) return kErrorInvalidParam;
  *out = 0;
  auto s = std::make_unique<Stream>();
  s->callback = callback;
  s->instance = instance;
  const bool headless = Headless();
  s->headless = headless;
  if (!headless) {
    static std::once_flag quiet;
    std::call_once(quiet, [] {
      for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
    });
    TakeSynth(*s);
  }
  State& g = G();
  StreamHandle h;
  {
    std::lock_guard<std::mutex> l(g.lock);
    h = g.next++;
    g.streams[h] = std::move(s);
    Log(g, "open");
  }
  if (!headless) {
    const uint32_t source = audio::AddSource([h](int32_t* mix, size_t frames) { Render(h, mix, frames); });
    std::lock_guard<std::mutex> l(g.lock);
    if (Stream* st = Find(g, h)) st->source = source;
  }
  *out = h;
  return 0;
}

uint32_t StreamSetTimeDivision(StreamHandle h, uint32_t division) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  Stream* s = Find(g, h);
  if (!s) return kErrorInvalidHandle;
  if (division == 0) return kErrorInvalidParam;
  s->division = division;
  Log(g, "division " + std::to_string(division));
  return 0;
}

uint32_t PrepareHeader(StreamHandle h, StreamHeader* header) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  if (!Find(g, h)) return kErrorInvalidHandle;
  if (!header || !header->data) return kErrorInvalidParam;
  header->flags |= kHeaderPrepared;
  return 0;
}

uint32_t UnprepareHeader(StreamHandle h, StreamHeader* header) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  if (!Find(g, h)) return kErrorInvalidHandle;
  if (!header) return kErrorInvalidParam;
  if (header->flags & kHeaderInQueue) return kErrorStillPlaying;
  header->flags &= ~kHeaderPrepared;
  return 0;
}

uint32_t StreamOut(StreamHandle h, StreamHeader* header) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  Stream* s = Find(g, h);
  if (!s) return kErrorInvalidHandle;
  if (!header || !header->data || header->bytesRecorded > header->bufferLength) return kErrorInvalidParam;
  if (!(header->flags & kHeaderPrepared)) return kErrorUnprepared;
  if (header->flags & kHeaderInQueue) return kErrorStillPlaying;
  header->flags = (header->flags & ~kHeaderDone) | kHeaderInQueue;
  s->queue.push_back(header);
  Log(g, "out " + std::to_string(header->bytesRecorded));
  return 0;
}

namespace {
uint32_t SetRunning(StreamHandle h, bool running, const char* what) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  Stream* s = Find(g, h);
  if (!s) return kErrorInvalidHandle;
  s->running = running;
  Log(g, what);
  return 0;
}
}  // namespace

uint32_t StreamRestart(StreamHandle h) { return SetRunning(h, true, "restart"); }
uint32_t StreamPause(StreamHandle h) { return SetRunning(h, false, "pause"); }

namespace {
uint32_t ReturnAll(StreamHandle h, const char* what, bool stop) {
  State& g = G();
  std::vector<Pending> pending;
  Callback cb;
  uintptr_t instance;
  {
    std::lock_guard<std::mutex> l(g.lock);
    Stream* s = Find(g, h);
    if (!s) return kErrorInvalidHandle;
    if (stop) s->running = false;
    pending = TakeQueue(*s);
    if (s->synth)
      for (int ch = 0; ch < 16; ++ch) fluid_synth_all_notes_off(s->synth, ch);
    cb = s->callback;
    instance = s->instance;
    Log(g, what);
  }
  Deliver(h, cb, instance, pending);
  return 0;
}
}  // namespace

uint32_t StreamStop(StreamHandle h) { return ReturnAll(h, "stop", true); }
uint32_t OutReset(StreamHandle h) { return ReturnAll(h, "reset", false); }

uint32_t StreamClose(StreamHandle h) {
  State& g = G();
  uint32_t source = 0;
  {
    std::lock_guard<std::mutex> l(g.lock);
    Stream* s = Find(g, h);
    if (!s) return kErrorInvalidHandle;
    source = s->source;
  }
  if (source) audio::RemoveSource(source);  // no render of it runs after this
  ReturnAll(h, "close", true);
  std::unique_ptr<Stream> doomed;
  {
    std::lock_guard<std::mutex> l(g.lock);
    auto it = g.streams.find(h);
    if (it == g.streams.end()) return kErrorInvalidHandle;
    doomed = std::move(it->second);
    g.streams.erase(it);
  }
  GiveBackSynth(*doomed);
  return 0;
}

uint32_t OutShortMsg(StreamHandle h, uint32_t message) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  Stream* s = Find(g, h);
  if (!s) return kErrorInvalidHandle;
  SendToSynth(s->synth, message);
  Log(g, "short " + Hex(message));
  return 0;
}

const std::vector<std::string>& HeadlessLog() { return G().log; }

void ClearHeadlessLog() {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  g.log.clear();
}

bool HeadlessPlayBuffer(StreamHandle h) {
  State& g = G();
  std::vector<Pending> pending;
  Callback cb;
  uintptr_t instance;
  {
    std::lock_guard<std::mutex> l(g.lock);
    Stream* s = Find(g, h);
    if (!s || !s->running || s->queue.empty()) return false;
    StreamHeader* head = s->queue.front();
    s->queue.pop_front();
    uint32_t delta = 0, event = 0;
    for (uint32_t off = 0; ReadStreamEvent(*head, off, &delta, &event); off += kEventSize) {
      Log(g, "play " + std::to_string(delta) + " " + Hex(event));
      if ((event >> 24 & 0x3F) == (kEventTempo >> 24) && (event & 0xFFFFFF)) s->tempo = event & 0xFFFFFF;
      if (event & kEventCallback) pending.push_back({kMsgPosition, head, off});
    }
    head->flags = (head->flags & ~kHeaderInQueue) | kHeaderDone;
    pending.push_back({kMsgDone, head, 0});
    cb = s->callback;
    instance = s->instance;
  }
  Deliver(h, cb, instance, pending);
  return true;
}

size_t HeadlessQueued(StreamHandle h) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  Stream* s = Find(g, h);
  return s ? s->queue.size() : 0;
}

}  // namespace plat::midi
