// The sliders' door to the sound manager.
#include "panels/SoundLevels.h"

#include "display/sound.h"

namespace {
SoundLevels*& InstalledSoundLevels() {
  // As a function-local static, the pointer is null from the first call, whatever the order of
  // static initialisation.
  static SoundLevels* installed = nullptr;
  return installed;
}
}  // namespace

// An object destroyed while installed uninstalls itself, so Current falls back to the built-in
// object instead of a destroyed one.
SoundLevels::~SoundLevels() { Uninstall(this); }

SoundLevels& SoundLevels::Current() {
  // Built on the first call and kept. It serves whenever nothing is installed.
  static SoundLevels manager;
  SoundLevels* installed = InstalledSoundLevels();
  return installed ? *installed : manager;
}

void SoundLevels::Install(SoundLevels* levels) { InstalledSoundLevels() = levels; }

void SoundLevels::Uninstall(SoundLevels* levels) {
  if (InstalledSoundLevels() == levels) InstalledSoundLevels() = nullptr;
}

int32_t SoundLevels::GetSoundVolume() { return SoundManager::GetSoundVolume(); }

void SoundLevels::SetSoundVolume(int32_t level) {
  // A negative level becomes 0 before the byte conversion.
  SoundManager::SetSoundVolume(static_cast<uint8_t>(level < 0 ? 0 : level));
}

int32_t SoundLevels::GetMusicVolume() { return SoundManager::GetMusicVolume(); }

void SoundLevels::SetMusicVolume(int32_t level) {
  SoundManager::SetMusicVolume(static_cast<uint8_t>(level < 0 ? 0 : level));
}

void SoundLevels::EnableSound() {
  // Without a sound manager instance, nothing happens.
  if (SoundManager* sound = SoundManager::GetInstance()) sound->EnableSound();
}

void SoundLevels::DisableSound() {
  if (SoundManager* sound = SoundManager::GetInstance()) sound->DisableSound();
}

void SoundLevels::PlaySound(int16_t n) { SoundManager::PlaySound(n); }
