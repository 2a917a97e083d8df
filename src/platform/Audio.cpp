// The sound layer's shared part: samples, streams, sources and the mixer,
// over the selected back end.
#include "platform/Audio.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/AudioDecode.h"
#include "platform/Backend.h"
#include "platform/BackendParts.h"
#include "platform/Headless.h"

namespace plat::audio {
namespace {

struct Sample {
  std::vector<int16_t> frames;  // interleaved stereo at kMixRate
  // Counts int16 values, two for each stereo frame, not frames.
  size_t pos = 0;
  bool playing = false;
  int32_t volume = 127;
};

// Reads a stream file through the program's callbacks.
class CallbackSource : public ByteSource {
 public:
  CallbackSource(const FileCallbacks& cb, uintptr_t h) : cb_(cb), h_(h) {}
  // The source owns the opened handle, so destroying the source closes the file.
  ~CallbackSource() override {
    if (cb_.close) cb_.close(h_);
  }
  size_t Read(void* buffer, size_t n) override {
    if (!cb_.read) return 0;
    // One read asks for at most 2^30 bytes. A larger count reported by the callback is clamped to
    // what was asked.
    uint32_t want = static_cast<uint32_t>(std::min<size_t>(n, 1u << 30));
    uint32_t got = cb_.read(h_, buffer, want);
    return std::min<size_t>(got, want);
  }
  int64_t Seek(int64_t offset, int whence) override {
    // Offsets outside the 32-bit range that the callback takes are refused with -1 instead of
    // being truncated.
    if (!cb_.seek || offset < INT32_MIN || offset > INT32_MAX) return -1;
    return cb_.seek(h_, static_cast<int32_t>(offset), whence);
  }

 private:
  FileCallbacks cb_;
  uintptr_t h_;
};

struct Stream {
  std::unique_ptr<Resampler> audio;
  int32_t loops = 1;  // 0 = without end
  // Counts finished passes through the data. MixStream ends the stream when this reaches a nonzero
  // loops.
  int32_t played = 0;
  bool started = false;
  bool paused = false;
  bool ended = false;
  int32_t volume = 127;
};

// A tone of Beep: a square wave, counted in mixed frames.
struct Tone {
  uint32_t frequency = 0;
  size_t framesLeft = 0;
  size_t phase = 0;
};
// Tones wait behind the one sounding; the queue is bounded so that a burst
// of beeps cannot grow it without end.
constexpr size_t kMaxQueuedTones = 32;
constexpr int32_t kToneLevel = 4000;

// lock and sourceLock are never held together in this code. Mix releases lock before it calls the
// sources, and AddSource drops lock before it takes sourceLock.
struct State {
  std::mutex lock;  // everything below but the sources
  bool backendChosen = false;
  Backend backend = Backend::Headless;
  bool started = false;
  uint32_t driver = 0;
  // One counter, starting at 1, hands out driver, sample, stream and source handles alike.
  uint32_t nextHandle = 1;
  std::map<uint32_t, Sample> samples;
  std::map<uint32_t, Stream> streams;
  std::deque<Tone> tones;
  FileCallbacks callbacks;
  std::string lastError;

  std::mutex sourceLock;  // held while sources are called
  std::map<uint32_t, SourceFn> sources;
};

State& G() {
  static State* s = new State;  // outlives every static that may still call in at exit
  return *s;
}

Backend ActiveBackend() {
  State& g = G();
  if (g.backendChosen) return g.backend;
  return plat::CurrentBackend();
}

// Only the headless back end records these lines; under SDL they are dropped.
void Log(State& g, std::string text) {
  if (g.backend == Backend::Headless) headless::Log(std::move(text));
}

}  // namespace

void SelectAudioBackend(Backend backend) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  g.backendChosen = true;
  g.backend = backend;
}

void FollowProcessBackend() {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  g.backendChosen = false;
}

// Volumes from 0 to 200 map from silence to full level, and values outside are clamped. The
// default 127 gives 0.635.
float VolumeGain(int32_t volume) { return static_cast<float>(std::clamp(volume, 0, 200)) / 200.0f; }

bool Startup() {
  State& g = G();
  Backend backend = ActiveBackend();
  std::lock_guard<std::mutex> l(g.lock);
  // The back end is recorded on every call, even when audio has already started.
  g.backend = backend;
  Log(g, "startup");
  if (g.started) return true;
  if (backend == Backend::Headless) {
    g.started = headless::StartupSucceeds();
    return g.started;
  }
  if (!sdl::StartAudio(&g.lastError)) return false;
  g.started = true;
  return true;
}

bool IsStarted() { return G().started; }

uint32_t OpenDigitalDriver(uint32_t rate, int bits, int channels, uint32_t flags) {
  State& g = G();
  std::unique_lock<std::mutex> l(g.lock);
  Log(g, "open_driver " + std::to_string(rate) + " " + std::to_string(bits) + " " + std::to_string(channels) + " " +
             std::to_string(flags));
  // Only one driver can be open at a time, and only after Startup.
  if (!g.started || g.driver) return 0;
  // The mixer runs at one format; a driver of any other is refused.
  if (rate != static_cast<uint32_t>(kMixRate) || bits != 16 || channels != 2) return 0;
  if (g.backend == Backend::Headless) {
    if (!headless::DriverOpens(flags)) return 0;
    g.driver = g.nextHandle++;
    return g.driver;
  }
  std::string error;
  l.unlock();  // the device may call back at once
  const bool opened = sdl::OpenAudioDevice(&error);
  l.lock();
  if (!opened) {
    g.lastError = error;
    return 0;
  }
  const uint32_t driver = g.driver = g.nextHandle++;
  // The lock is released before resuming, because the device callback runs Mix, which takes the
  // same lock.
  l.unlock();
  sdl::ResumeAudioDevice();
  return driver;
}

void CloseDigitalDriver(uint32_t driver) {
  State& g = G();
  {
    std::lock_guard<std::mutex> l(g.lock);
    Log(g, "close_driver " + std::to_string(driver));
    if (!driver || driver != g.driver) return;
    g.driver = 0;
    g.tones.clear();
  }
  // Called outside the lock. It waits for a running callback, and that callback's Mix would be
  // waiting for the lock.
  sdl::CloseAudioDevice();  // waits for a callback in progress
}

void Shutdown() {
  State& g = G();
  // Closed before the lock is taken, because CloseDigitalDriver locks it itself.
  if (g.driver) CloseDigitalDriver(g.driver);
  std::lock_guard<std::mutex> l(g.lock);
  Log(g, "shutdown");
  g.samples.clear();
  g.streams.clear();
  sdl::QuitAudio();
  g.started = false;
}

uint32_t CurrentDriver() { return G().driver; }

namespace {
std::atomic<bool> audioNoDeviceReported{false};
}  // namespace

bool ReportNoDevice() {
  // exchange makes the message appear only once, and only under SDL, until the test hook resets
  // the flag.
  if (ActiveBackend() != Backend::Sdl || audioNoDeviceReported.exchange(true)) return false;
  std::fprintf(stderr, "no sound device; running silent\n");
  return true;
}

void ForgetNoDeviceReportForTests() { audioNoDeviceReported.store(false); }

uint32_t AllocateSampleHandle(uint32_t driver) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  // Samples can only be made for the driver that is open.
  if (!driver || driver != g.driver) return 0;
  uint32_t h = g.nextHandle++;
  g.samples[h] = Sample{};
  Log(g, "allocate_sample " + std::to_string(h));
  return h;
}

void InitSample(uint32_t sample) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  auto it = g.samples.find(sample);
  if (it == g.samples.end()) return;
  // Resets the sample to no frames, stopped, at volume 127, and keeps the handle.
  it->second = Sample{};
}

bool SetNamedSampleFile(uint32_t sample, const char* name, const void* data, size_t size, int32_t) {
  std::string n = name ? name : "";
  std::string lower = n;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  // A name ending in .wav, in any letter case, is read as WAV; any other name is tried as MP3.
  const bool wav = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".wav") == 0;
  std::vector<int16_t> frames;
  std::string error;
  bool ok = false;
  // Decoding is done before the lock is taken, so the mixer is not held up while a file decodes.
  if (data) {
    auto src = std::make_unique<MemorySource>(static_cast<const uint8_t*>(data), size);
    auto dec = wav ? OpenWav(std::move(src), &error) : OpenMp3(std::move(src), &error);
    ok = dec && DecodeWhole(std::move(dec), frames, &error);
  }
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  Log(g, "sample_file " + std::to_string(sample) + " " + n + (ok ? "" : " refused"));
  auto it = g.samples.find(sample);
  if (it == g.samples.end()) return false;
  if (!ok) {
    g.lastError = error;
    return false;
  }
  // A refused file leaves the old frames in place. Accepted frames replace them, stopped and at
  // the start.
  it->second.frames = std::move(frames);
  it->second.pos = 0;
  it->second.playing = false;
  return true;
}

void ReleaseSampleHandle(uint32_t sample) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  if (g.samples.erase(sample)) Log(g, "release_sample " + std::to_string(sample));
}

void SetSampleVolume(uint32_t sample, int32_t volume) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  auto it = g.samples.find(sample);
  if (it == g.samples.end()) return;
  it->second.volume = volume;
  Log(g, "sample_volume " + std::to_string(sample) + " " + std::to_string(volume));
}

void StartSample(uint32_t sample) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  auto it = g.samples.find(sample);
  if (it == g.samples.end()) return;
  it->second.pos = 0;
  // Restarts from the first frame; a sample without frames does not start.
  it->second.playing = !it->second.frames.empty();
  Log(g, "start_sample " + std::to_string(sample));
}

void EndSample(uint32_t sample) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  auto it = g.samples.find(sample);
  if (it == g.samples.end()) return;
  it->second.playing = false;
  Log(g, "end_sample " + std::to_string(sample));
}

bool IsSamplePlaying(uint32_t sample) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  auto it = g.samples.find(sample);
  return it != g.samples.end() && it->second.playing;
}

void SetFileCallbacks(const FileCallbacks& callbacks) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  g.callbacks = callbacks;
}

uint32_t OpenStream(uint32_t driver, const char* name, int32_t) {
  State& g = G();
  FileCallbacks cb;
  {
    std::lock_guard<std::mutex> l(g.lock);
    Log(g, std::string("open_stream ") + std::to_string(driver) + " " + (name ? name : ""));
    if (!driver || driver != g.driver || !name) return 0;
    // The callbacks are copied so that the file is opened and probed outside the lock.
    cb = g.callbacks;
  }
  uintptr_t h = 0;
  std::string error;
  std::unique_ptr<PcmDecoder> dec;
  // A handle of 0 from open counts as a failure.
  if (!cb.open || !cb.read || !cb.seek || !cb.open(name, &h) || h == 0) {
    error = std::string("cannot open ") + name;
  } else {
    dec = OpenAny(std::make_unique<CallbackSource>(cb, h), &error);
  }
  std::lock_guard<std::mutex> l(g.lock);
  if (!dec) {
    g.lastError = error;
    return 0;
  }
  uint32_t s = g.nextHandle++;
  Stream& st = g.streams[s];
  // A new stream plays once and stays silent until StartStream.
  st.audio = std::make_unique<Resampler>(std::move(dec));
  return s;
}

std::string LastError() {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  return g.lastError;
}

// Declares g, l, it and st inside the calling function and returns silently for an unknown stream.
// The lock is held for the rest of the body.
#define WITH_STREAM(what)                               \
  State& g = G();                                       \
  std::lock_guard<std::mutex> l(g.lock);                \
  auto it = g.streams.find(stream);                     \
  if (it == g.streams.end()) return;                    \
  Stream& st = it->second;                              \
  what

void SetStreamLoopCount(uint32_t stream, int32_t count) {
  // A negative count becomes 0, which plays without end.
  WITH_STREAM(st.loops = std::max(count, 0);
              Log(g, "stream_loop " + std::to_string(stream) + " " + std::to_string(count));)
}

void SetStreamVolume(uint32_t stream, int32_t volume) {
  WITH_STREAM(st.volume = volume;
              Log(g, "stream_volume " + std::to_string(stream) + " " + std::to_string(volume));)
}

void StartStream(uint32_t stream) {
  WITH_STREAM(st.started = true; st.paused = false; Log(g, "start_stream " + std::to_string(stream));)
}

void PauseStream(uint32_t stream, int32_t onoff) {
  WITH_STREAM(st.paused = onoff != 0;
              Log(g, "pause_stream " + std::to_string(stream) + " " + std::to_string(onoff));)
}

void CloseStream(uint32_t stream) {
  State& g = G();
  std::unique_ptr<Resampler> doomed;  // closes the file outside the lock
  {
    std::lock_guard<std::mutex> l(g.lock);
    auto it = g.streams.find(stream);
    if (it == g.streams.end()) return;
    doomed = std::move(it->second.audio);
    // Erased under the lock, so Mix cannot reach the stream once the lock is released.
    g.streams.erase(it);
    Log(g, "close_stream " + std::to_string(stream));
  }
}

bool IsStreamPlaying(uint32_t stream) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  auto it = g.streams.find(stream);
  return it != g.streams.end() && it->second.started && !it->second.paused && !it->second.ended;
}

uint32_t AddSource(SourceFn fn) {
  State& g = G();
  uint32_t id;
  {
    std::lock_guard<std::mutex> l(g.lock);
    id = g.nextHandle++;
  }
  std::lock_guard<std::mutex> s(g.sourceLock);
  g.sources[id] = std::move(fn);
  return id;
}

void RemoveSource(uint32_t source) {
  State& g = G();
  // Takes the source lock, so it waits for a Mix that is calling the sources. Once it returns, the
  // function is not called again.
  std::lock_guard<std::mutex> s(g.sourceLock);
  g.sources.erase(source);
}

namespace {
void MixStream(Stream& st, int32_t* acc, size_t frames) {
  int16_t block[512 * 2];
  const float gain = VolumeGain(st.volume);
  size_t done = 0;
  int emptyRewinds = 0;
  while (done < frames && !st.ended) {
    // Pulls at most 512 frames at a time, which is the size of block.
    size_t want = std::min<size_t>(frames - done, 512);
    size_t got = st.audio->Pull(block, want);
    for (size_t i = 0; i < got * 2; ++i) acc[done * 2 + i] += static_cast<int32_t>(block[i] * gain);
    done += got;
    if (got < want) {
      // The end of the data: again from the start unless the count is used
      // up; data that gives nothing twice running ends the stream.
      if (got == 0 && ++emptyRewinds > 1) {
        st.ended = true;
        break;
      }
      if (got) emptyRewinds = 0;
      ++st.played;
      // Each short pull counts one pass and rewinds. With loops 2, the first short pull sets
      // played to 1 and rewinds, and the second ends the stream.
      if ((st.loops != 0 && st.played >= st.loops) || st.audio->Failed() || !st.audio->Rewind()) st.ended = true;
    } else {
      emptyRewinds = 0;
    }
  }
}
}  // namespace

namespace {
void MixTones(std::deque<Tone>& tones, int32_t* acc, size_t frames) {
  size_t done = 0;
  while (done < frames && !tones.empty()) {
    Tone& t = tones.front();
    // The period in frames is at least 2, half high and half low. A frequency above kMixRate / 2
    // gives period 2, so the level flips every frame.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kMixRate) / std::max<uint32_t>(1, t.frequency));
    const size_t n = std::min(frames - done, t.framesLeft);
    // phase is kept in the tone, so the wave carries on across calls.
    for (size_t i = 0; i < n; ++i, ++t.phase) {
      const int32_t v = (t.phase % period) < period / 2 ? kToneLevel : -kToneLevel;
      acc[(done + i) * 2] += v;
      acc[(done + i) * 2 + 1] += v;
    }
    done += n;
    t.framesLeft -= n;
    // Tones sound one after another. When one finishes, the next starts within the same call.
    if (t.framesLeft == 0) tones.pop_front();
  }
}
}  // namespace

void Mix(int16_t* out, size_t frames) {
  State& g = G();
  // 32-bit sums let voices overlap without wrapping. The clamp comes only at the end, so two
  // voices at 30000 give 32767.
  std::vector<int32_t> acc(frames * 2, 0);
  {
    std::lock_guard<std::mutex> l(g.lock);
    for (auto& [h, s] : g.samples) {
      if (!s.playing) continue;
      const float gain = VolumeGain(s.volume);
      // In frames: the remaining int16 values divided by two.
      const size_t left = (s.frames.size() - s.pos) / 2;
      const size_t n = std::min(left, frames);
      for (size_t i = 0; i < n * 2; ++i) acc[i] += static_cast<int32_t>(s.frames[s.pos + i] * gain);
      s.pos += n * 2;
      // A finished sample stops and keeps its frames for the next StartSample.
      if (s.pos >= s.frames.size()) s.playing = false;
    }
    for (auto& [h, st] : g.streams) {
      if (st.started && !st.paused && !st.ended && st.audio) MixStream(st, acc.data(), frames);
    }
    MixTones(g.tones, acc.data(), frames);
  }
  {
    std::lock_guard<std::mutex> s(g.sourceLock);
    // Sources see the sum of samples, streams and tones and may add to it before the clamp. They
    // run outside the main lock.
    for (auto& [id, fn] : g.sources) fn(acc.data(), frames);
  }
  for (size_t i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

}  // namespace plat::audio

namespace plat {

void Beep(uint32_t frequency, uint32_t ms) {
  using namespace plat::audio;
  State& g = G();
  const Backend backend = ActiveBackend();
  std::lock_guard<std::mutex> l(g.lock);
  // Under the headless back end every beep is logged, even one that is then dropped.
  if (backend == Backend::Headless) audio::headless::Log("beep " + std::to_string(frequency) + " " + std::to_string(ms));
  // Refused without a driver, for a zero frequency or length, or when 32 tones are already
  // waiting.
  if (g.driver == 0 || frequency == 0 || ms == 0 || g.tones.size() >= kMaxQueuedTones) return;
  Tone tone;
  tone.frequency = frequency;
  // Worked out in 64 bits, so a long ms times the rate does not overflow 32 bits.
  tone.framesLeft = static_cast<size_t>(uint64_t{ms} * kMixRate / 1000);
  g.tones.push_back(tone);
}

}  // namespace plat
