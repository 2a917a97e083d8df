#pragma once

// Which back end the platform layer runs on, chosen once at start-up. The
// SDL back end has the main window, shows frames, plays through the sound
// device and the MIDI synthesiser; the headless one has no window, keeps
// frames in memory, takes scripted input, records sound requests in logs and
// reports message boxes on stderr. Tests run on it; platform/Headless.h holds
// what they read and control.
namespace plat {

enum class Backend { Headless, Sdl };

void SelectBackend(Backend backend);
Backend CurrentBackend();

}  // namespace plat
