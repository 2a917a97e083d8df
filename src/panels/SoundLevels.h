#pragma once
// The sound levels the options menu's sliders move: effect and music levels
// (0 to 10), switching effects on and off, and the effect the sliders play
// when a level changes. The built-in object works the sound manager; tests
// install a recording one.
#include <cstdint>

class SoundLevels {
 public:
  SoundLevels() = default;
  virtual ~SoundLevels();
  SoundLevels(const SoundLevels&) = delete;
  SoundLevels& operator=(const SoundLevels&) = delete;

  // The installed object, or the sound manager's while none is installed.
  static SoundLevels& Current();
  static void Install(SoundLevels* levels);
  // Uninstalling an object that is not the installed one changes nothing.
  static void Uninstall(SoundLevels* levels);

  virtual int32_t GetSoundVolume();
  virtual void SetSoundVolume(int32_t level);
  virtual int32_t GetMusicVolume();
  virtual void SetMusicVolume(int32_t level);
  virtual void EnableSound();
  virtual void DisableSound();
  virtual void PlaySound(int16_t n);
};
