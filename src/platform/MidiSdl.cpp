// The synthesiser back end of the MIDI stream layer (the one that goes with
// SDL): a FluidSynth synthesiser per stream, rendered into the sound layer's
// mix, where the queued events fall due as frames are rendered.
#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/Audio.h"
#include "platform/AudioDecode.h"
#include "platform/BackendParts.h"
#include "platform/File.h"
#include "platform/Midi.h"

namespace plat::midi {

struct MidiSynth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
};

namespace {
// Loading the soundfont takes long, and a player reopens its stream on
// every rewind: one synthesiser is kept for the next stream.
struct SynthCache {
  std::mutex lock;
  MidiSynth* kept = nullptr;
};
SynthCache& Cache() {
  static SynthCache* c = new SynthCache;
  return *c;
}

void DeleteSynth(MidiSynth* s) {
  if (s->synth) delete_fluid_synth(s->synth);
  if (s->settings) delete_fluid_settings(s->settings);
  delete s;
}

void RenderSynth(MidiSynth* s, int32_t* mix, size_t frames) {
  if (!s || !s->synth || frames == 0) return;
  float left[512], right[512];
  while (frames) {
    const int n = static_cast<int>(std::min<size_t>(frames, 512));
    fluid_synth_write_float(s->synth, n, left, 0, 1, right, 0, 1);
    for (int i = 0; i < n; ++i) {
      mix[2 * i] += static_cast<int32_t>(std::clamp(left[i], -1.0f, 1.0f) * 32767.0f);
      mix[2 * i + 1] += static_cast<int32_t>(std::clamp(right[i], -1.0f, 1.0f) * 32767.0f);
    }
    mix += 2 * n;
    frames -= static_cast<size_t>(n);
  }
}

// The synthesiser reads its soundfont through the program's one reader of
// regular files rather than opening it itself, so that a FIFO in its place
// is refused instead of waited on.
void* OpenFont(const char* name) {
  auto file = std::make_unique<ReadableFile>();
  return name && file->Open(name) ? file.release() : nullptr;
}

int ReadFont(void* buffer, fluid_long_long_t count, void* handle) {
  if (count < 0) return FLUID_FAILED;
  const size_t want = static_cast<size_t>(count);
  return static_cast<ReadableFile*>(handle)->Read(buffer, want) == want ? FLUID_OK : FLUID_FAILED;
}

int SeekFont(void* handle, fluid_long_long_t offset, int origin) {
  using From = ReadableFile::From;
  const From from = origin == SEEK_CUR ? From::Position : origin == SEEK_END ? From::End : From::Start;
  return static_cast<ReadableFile*>(handle)->Seek(offset, from) >= 0 ? FLUID_OK : FLUID_FAILED;
}

fluid_long_long_t TellFont(void* handle) {
  const int64_t at = static_cast<ReadableFile*>(handle)->Position();
  return at < 0 ? FLUID_FAILED : at;
}

int CloseFont(void* handle) {
  delete static_cast<ReadableFile*>(handle);
  return FLUID_OK;
}

}  // namespace

std::string FindSoundFont(const std::vector<std::string>& candidates) {
  for (const std::string& c : candidates)
    if (plat::CanReadFile(c)) return c;
  return "";
}

std::string FindSoundFont() {
  return FindSoundFont({
      "/usr/share/sounds/sf2/default-GM.sf2",
      "/usr/share/sounds/sf2/TimGM6mb.sf2",
      "/usr/share/sounds/sf2/FluidR3_GM.sf2",
      "/usr/share/sounds/sf3/default-GM.sf3",
      "/usr/share/soundfonts/default.sf2",
  });
}

namespace sdl {

void SendToSynth(MidiSynth* s, uint32_t msg) {
  fluid_synth_t* synth = s ? s->synth : nullptr;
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

void AllNotesOff(MidiSynth* s) {
  if (!s || !s->synth) return;
  for (int ch = 0; ch < 16; ++ch) fluid_synth_all_notes_off(s->synth, ch);
}

MidiSynth* TakeSynth() {
  static std::once_flag quiet;
  std::call_once(quiet, [] {
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
  });
  SynthCache& c = Cache();
  {
    std::lock_guard<std::mutex> l(c.lock);
    if (MidiSynth* kept = c.kept) {
      c.kept = nullptr;
      return kept;
    }
  }
  auto* s = new MidiSynth;
  s->settings = new_fluid_settings();
  if (!s->settings) return s;
  fluid_settings_setnum(s->settings, "synth.sample-rate", audio::kMixRate);
  s->synth = new_fluid_synth(s->settings);
  // Loaders added later are tried first: this one, with the program's reader.
  if (s->synth) {
    if (fluid_sfloader_t* loader = new_fluid_defsfloader(s->settings)) {
      fluid_sfloader_set_callbacks(loader, OpenFont, ReadFont, SeekFont, TellFont, CloseFont);
      fluid_synth_add_sfloader(s->synth, loader);
    }
  }
  const std::string font = FindSoundFont();
  // Without a soundfont the synthesiser stays silent; the stream still runs.
  if (s->synth && !font.empty()) fluid_synth_sfload(s->synth, font.c_str(), 1);
  return s;
}

void GiveBackSynth(MidiSynth* s) {
  if (!s) return;
  if (!s->synth) {
    DeleteSynth(s);
    return;
  }
  fluid_synth_system_reset(s->synth);
  SynthCache& c = Cache();
  std::lock_guard<std::mutex> l(c.lock);
  if (!c.kept) {
    c.kept = s;
    return;
  }
  DeleteSynth(s);
}

// The audio thread's work for one stream: the queued events fall due as
// frames are rendered.
void Render(StreamHandle h, int32_t* mix, size_t frames) {
  MidiStreams& g = Streams();
  std::vector<MidiPending> pending;
  Callback cb = nullptr;
  uintptr_t instance = 0;
  {
    std::lock_guard<std::mutex> l(g.lock);
    MidiStream* s = FindStream(g, h);
    if (!s) return;
    cb = s->callback;
    instance = s->instance;
    size_t done = 0;
    while (done < frames) {
      if (!s->running || s->queue.empty()) {
        RenderSynth(s->synth, mix + 2 * done, frames - done);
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
        RenderSynth(s->synth, mix + 2 * done, n);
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
  DeliverPending(h, cb, instance, pending);
}

}  // namespace sdl
}  // namespace plat::midi
