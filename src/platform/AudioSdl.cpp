// The SDL back end of the sound layer: the audio device, whose thread pulls
// the mixer's output.
#include <SDL.h>
#include <dlfcn.h>

#include <atomic>

#include "platform/Audio.h"
#include "platform/AudioDecode.h"
#include "platform/BackendParts.h"

namespace plat::audio {
namespace {
std::atomic<SDL_AudioDeviceID> g_audioDevice{0};
bool g_sdlAudioInit = false;  // under the layer's lock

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

namespace sdl {

bool StartAudio(std::string* error) {
  QuietSystemAudioErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  g_sdlAudioInit = true;
  return true;
}

void QuitAudio() {
  if (g_sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_sdlAudioInit = false;
}

bool OpenAudioDevice(std::string* error) {
  SDL_AudioSpec want{}, have{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = SdlCallback;
  SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (dev == 0) {
    *error = SDL_GetError();
    return false;
  }
  g_audioDevice = dev;
  return true;
}

void ResumeAudioDevice() {
  if (SDL_AudioDeviceID dev = g_audioDevice) SDL_PauseAudioDevice(dev, 0);
}

void CloseAudioDevice() {
  if (SDL_AudioDeviceID dev = g_audioDevice.exchange(0)) SDL_CloseAudioDevice(dev);
}

}  // namespace sdl
}  // namespace plat::audio
