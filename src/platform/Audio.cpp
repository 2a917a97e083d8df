#include "platform/Audio.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

#include "platform/AudioDecode.h"
#include "platform/Process.h"
#include "platform/SdlState.h"

namespace plat::audio {
namespace {

struct Sample {
  std::vector<int16_t> frames;  // interleaved stereo at kMixRate
  size_t pos = 0;
  bool playing = false;
  int32_t volume = 127;
};

// Reads a stream file through the program's callbacks.
class CallbackSource : public ByteSource {
 public:
  CallbackSource(const FileCallbacks& cb, uintptr_t h) : cb_(cb), h_(h) {}
  ~CallbackSource() override {
    if (cb_.close) cb_.close(h_);
  }
  size_t Read(void* buffer, size_t n) override {
    if (!cb_.read) return 0;
    uint32_t want = static_cast<uint32_t>(std::min<size_t>(n, 1u << 30));
    uint32_t got = cb_.read(h_, buffer, want);
    return std::min<size_t>(got, want);
  }
  int64_t Seek(int64_t offset, int whence) override {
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
  int32_t played = 0;
  bool started = false;
  bool paused = false;
  bool ended = false;
  int32_t volume = 127;
};

struct State {
  std::mutex lock;  // everything below but the sources
  bool backendChosen = false;
  AudioBackend backend = AudioBackend::Headless;
  bool started = false;
  uint32_t driver = 0;
  uint32_t nextHandle = 1;
  std::map<uint32_t, Sample> samples;
  std::map<uint32_t, Stream> streams;
  FileCallbacks callbacks;
  std::string lastError;
  HeadlessOptions options;
  std::vector<std::string> log;
  SDL_AudioDeviceID device = 0;
  bool sdlAudioInit = false;

  std::mutex sourceLock;  // held while sources are called
  std::map<uint32_t, SourceFn> sources;
};

State& G() {
  static State* s = new State;  // outlives every static that may still call in at exit
  return *s;
}

AudioBackend ActiveBackend() {
  State& g = G();
  if (g.backendChosen) return g.backend;
  return plat::CurrentBackend() == plat::Backend::Sdl ? AudioBackend::Sdl : AudioBackend::Headless;
}

void Log(State& g, std::string text) {
  // Bounded: a long headless run must not grow without end.
  if (g.backend == AudioBackend::Headless && g.log.size() < 100000) g.log.push_back(std::move(text));
}

void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

// SDL's ALSA driver lets the sound library print every failed device probe
// on stderr: a machine without a sound card shows a dozen lines of it before
// the program's own output. The library's error handler is set to drop them
// (the program says in one line of its own that it runs silent, see
// ReportNoDevice). The library is looked up at run time because SDL loads it
// that way too, and it stays loaded so that the handler stays in force.
void QuietSystemAudioErrors() {
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!lib) return;  // no ALSA on this machine: nothing to quiet
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(&DropAlsaError);
}

void SdlCallback(void*, Uint8* stream, int len) {
  Mix(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(len) / 4);
}

}  // namespace

void SelectAudioBackend(AudioBackend backend) {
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

float VolumeGain(int32_t volume) { return static_cast<float>(std::clamp(volume, 0, 200)) / 200.0f; }

bool Startup() {
  State& g = G();
  AudioBackend backend = ActiveBackend();
  std::lock_guard<std::mutex> l(g.lock);
  g.backend = backend;
  Log(g, "startup");
  if (g.started) return true;
  if (backend == AudioBackend::Headless) {
    g.started = g.options.startup;
    return g.started;
  }
  QuietSystemAudioErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    g.lastError = SDL_GetError();
    return false;
  }
  g.sdlAudioInit = true;
  g.started = true;
  return true;
}

bool IsStarted() { return G().started; }

uint32_t OpenDigitalDriver(uint32_t rate, int bits, int channels, uint32_t flags) {
  State& g = G();
  std::unique_lock<std::mutex> l(g.lock);
  Log(g, "open_driver " + std::to_string(rate) + " " + std::to_string(bits) + " " + std::to_string(channels) + " " +
             std::to_string(flags));
  if (!g.started || g.driver) return 0;
  // The mixer runs at one format; a driver of any other is refused.
  if (rate != static_cast<uint32_t>(kMixRate) || bits != 16 || channels != 2) return 0;
  if (g.backend == AudioBackend::Headless) {
    if (!(flags == 1 ? g.options.exactFormat : g.options.anyFormat)) return 0;
    g.driver = g.nextHandle++;
    return g.driver;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = SdlCallback;
  l.unlock();  // the device may call back at once
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  l.lock();
  if (dev == 0) {
    g.lastError = SDL_GetError();
    return 0;
  }
  g.device = dev;
  g.driver = g.nextHandle++;
  l.unlock();
  SDL_PauseAudioDevice(dev, 0);
  return G().driver;
}

void CloseDigitalDriver(uint32_t driver) {
  State& g = G();
  SDL_AudioDeviceID dev = 0;
  {
    std::lock_guard<std::mutex> l(g.lock);
    Log(g, "close_driver " + std::to_string(driver));
    if (!driver || driver != g.driver) return;
    g.driver = 0;
    dev = g.device;
    g.device = 0;
  }
  if (dev) SDL_CloseAudioDevice(dev);  // waits for a callback in progress
}

void Shutdown() {
  State& g = G();
  if (g.driver) CloseDigitalDriver(g.driver);
  std::lock_guard<std::mutex> l(g.lock);
  Log(g, "shutdown");
  g.samples.clear();
  g.streams.clear();
  if (g.sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g.sdlAudioInit = false;
  g.started = false;
}

uint32_t CurrentDriver() { return G().driver; }

bool ReportNoDevice() {
  static std::atomic<bool> reported{false};
  if (ActiveBackend() != AudioBackend::Sdl || reported.exchange(true)) return false;
  std::fprintf(stderr, "no sound device; running silent\n");
  return true;
}

uint32_t AllocateSampleHandle(uint32_t driver) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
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
  it->second = Sample{};
}

bool SetNamedSampleFile(uint32_t sample, const char* name, const void* data, size_t size, int32_t) {
  std::string n = name ? name : "";
  std::string lower = n;
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  const bool wav = lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".wav") == 0;
  std::vector<int16_t> frames;
  std::string error;
  bool ok = false;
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
    cb = g.callbacks;
  }
  uintptr_t h = 0;
  std::string error;
  std::unique_ptr<PcmDecoder> dec;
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
  st.audio = std::make_unique<Resampler>(std::move(dec));
  return s;
}

std::string LastError() {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  return g.lastError;
}

#define WITH_STREAM(what)                               \
  State& g = G();                                       \
  std::lock_guard<std::mutex> l(g.lock);                \
  auto it = g.streams.find(stream);                     \
  if (it == g.streams.end()) return;                    \
  Stream& st = it->second;                              \
  what

void SetStreamLoopCount(uint32_t stream, int32_t count) {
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
      if ((st.loops != 0 && st.played >= st.loops) || st.audio->Failed() || !st.audio->Rewind()) st.ended = true;
    } else {
      emptyRewinds = 0;
    }
  }
}
}  // namespace

void Mix(int16_t* out, size_t frames) {
  State& g = G();
  std::vector<int32_t> acc(frames * 2, 0);
  {
    std::lock_guard<std::mutex> l(g.lock);
    for (auto& [h, s] : g.samples) {
      if (!s.playing) continue;
      const float gain = VolumeGain(s.volume);
      const size_t left = (s.frames.size() - s.pos) / 2;
      const size_t n = std::min(left, frames);
      for (size_t i = 0; i < n * 2; ++i) acc[i] += static_cast<int32_t>(s.frames[s.pos + i] * gain);
      s.pos += n * 2;
      if (s.pos >= s.frames.size()) s.playing = false;
    }
    for (auto& [h, st] : g.streams) {
      if (st.started && !st.paused && !st.ended && st.audio) MixStream(st, acc.data(), frames);
    }
  }
  {
    std::lock_guard<std::mutex> s(g.sourceLock);
    for (auto& [id, fn] : g.sources) fn(acc.data(), frames);
  }
  for (size_t i = 0; i < frames * 2; ++i) out[i] = static_cast<int16_t>(std::clamp(acc[i], -32768, 32767));
}

void SetHeadlessOptions(const HeadlessOptions& options) {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  g.options = options;
}

const std::vector<std::string>& HeadlessLog() { return G().log; }

void ClearHeadlessLog() {
  State& g = G();
  std::lock_guard<std::mutex> l(g.lock);
  g.log.clear();
}

}  // namespace plat::audio
