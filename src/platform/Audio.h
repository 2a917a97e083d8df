#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The sound layer: one digital driver (22,050 Hz, 16-bit, stereo), samples
// decoded from memory (MP3, WAV), streams read through the program's own file
// callbacks and looped, and PCM sources (MIDI synthesiser, video sound) mixed
// in. Handles are small numbers, 0 meaning none; every operation on a handle
// of 0 or an unknown one does nothing.
//
// Back ends: SDL audio, where a machine without a sound device simply gets
// no driver (the program runs silent); and the headless one, which opens a
// driver that plays nothing and records every request in a log for tests.
// Both decode and mix the same way; on the headless back end a test drives
// the mixer itself with Mix. The back end follows plat::CurrentBackend()
// unless a test chooses one (platform/Headless.h).
namespace plat::audio {

// Starts the layer; false when the system's audio cannot be started.
bool Startup();
void Shutdown();
bool IsStarted();

// A driver handle, or 0 when no device could be opened. Flags 1 ask for the
// exact format; flags 0 let the device choose and convert.
uint32_t OpenDigitalDriver(uint32_t rate, int bits, int channels, uint32_t flags);
void CloseDigitalDriver(uint32_t driver);

// Samples.
uint32_t AllocateSampleHandle(uint32_t driver);
void InitSample(uint32_t sample);
// Decodes the file's bytes (kind by the name's extension: ".wav", else
// MP3); false when they are refused.
bool SetNamedSampleFile(uint32_t sample, const char* name, const void* data, size_t size, int32_t flags);
void ReleaseSampleHandle(uint32_t sample);
void SetSampleVolume(uint32_t sample, int32_t volume);
void StartSample(uint32_t sample);
void EndSample(uint32_t sample);
bool IsSamplePlaying(uint32_t sample);

// Streams. The layer opens stream files only through these callbacks, which
// may be called from the mixing thread.
struct FileCallbacks {
  bool (*open)(const char* name, uintptr_t* handle) = nullptr;
  void (*close)(uintptr_t handle) = nullptr;
  int32_t (*seek)(uintptr_t handle, int32_t offset, int32_t origin) = nullptr;
  uint32_t (*read)(uintptr_t handle, void* buffer, uint32_t count) = nullptr;
};
void SetFileCallbacks(const FileCallbacks& callbacks);
uint32_t OpenStream(uint32_t driver, const char* name, int32_t flags);
// The text of the last failure.
std::string LastError();
// 0 = repeat without end; n = play n times.
void SetStreamLoopCount(uint32_t stream, int32_t count);
void SetStreamVolume(uint32_t stream, int32_t volume);
void StartStream(uint32_t stream);
void PauseStream(uint32_t stream, int32_t onoff);
void CloseStream(uint32_t stream);
bool IsStreamPlaying(uint32_t stream);

// A PCM source adds its sound into `mix` (frames of interleaved stereo at
// 22,050 Hz, 32-bit accumulators). It is called from the mixing thread
// without the layer's lock, so it may call into the layer; RemoveSource
// returns only when no call is in progress.
using SourceFn = std::function<void(int32_t* mix, size_t frames)>;
uint32_t AddSource(SourceFn fn);
void RemoveSource(uint32_t source);

// The open driver, or 0.
uint32_t CurrentDriver();

// Says on stderr, once per process and only on the SDL back end, that no
// sound device could be opened and the program runs silent; true when it
// printed the line.
bool ReportNoDevice();
// Tests: the next ReportNoDevice reports again, as in a fresh process.
void ForgetNoDeviceReportForTests();

// Mixes the next frames of every playing sample, stream and source into
// out (interleaved stereo). The SDL back end calls it from its audio
// thread; tests call it on the headless back end.
void Mix(int16_t* out, size_t frames);

// The volume byte as a gain: 0 silent, 200 (level 10 x 20) and above full,
// so that each of the eleven levels sounds different.
float VolumeGain(int32_t volume);

}  // namespace plat::audio

namespace plat {

// A short tone (a square wave at that frequency, for that many
// milliseconds) mixed through the open driver; tones asked for while one
// sounds follow it. Silent without a driver; the headless back end records
// "beep <frequency> <ms>" in its log.
void Beep(uint32_t frequency, uint32_t ms);

}  // namespace plat
