/*
 * Opens the platform's digital audio driver and puts two sound fronts on it. SoundDriver registers
 * an exit-time audio shutdown once per process. SndEffectPlayer keeps a linked list of voices, one
 * per effect number, loaded on demand from the main archive. SoundManager owns the driver, creates
 * the effect and music singletons in CreatePlayers, and deletes them before the driver. Its static
 * operations forward to those instances and scale levels 0 to 10 to stored volumes 0 to 200.
 */
#include "display/sound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/FastFile.h"
#include "display/BGMPlayer.h"
#include "platform/Audio.h"
#include "platform/Process.h"

const ClassInfo SndEffectPlayer::classInfo(nullptr, &LObject::classInfo);
const ClassInfo SoundManager::classInfo(nullptr, &LObject::classInfo);

namespace {
void ShutdownAtExit() { plat::audio::Shutdown(); }
}  // namespace

SoundDriver::SoundDriver() {
  // instance_ is set before any device attempt, so CurrentHandle reports 0 for a driver that
  // failed to open.
  instance_ = this;
  static bool atExitArranged = false;
  // The static flag keeps AtExit from being registered again by a second driver.
  if (!atExitArranged) {
    atExitArranged = true;
    plat::AtExit(ShutdownAtExit);
  }
  if (!plat::audio::Startup()) {
    plat::audio::ReportNoDevice();
    return;
  }
  driver_ = plat::audio::OpenDigitalDriver(kRate, kBits, kChannels, 1);
  // If the first attempt fails, a second one is made with the last argument set to 0.
  if (!driver_) driver_ = plat::audio::OpenDigitalDriver(kRate, kBits, kChannels, 0);
  if (!driver_) {
    plat::audio::Shutdown();
    plat::audio::ReportNoDevice();
  }
}

// The audio layer is shut down here only when a driver opened; the constructor's failure paths
// already shut it down themselves.
SoundDriver::~SoundDriver() {
  if (driver_) {
    plat::audio::CloseDigitalDriver(driver_);
    plat::audio::Shutdown();
  }
  // instance_ is cleared only when it still points at this driver.
  if (instance_ == this) instance_ = nullptr;
}

// --- effects ---

SndEffectPlayer::SndEffectPlayer() : driver_(SoundDriver::CurrentHandle()) {}

// Sample handles are released only for voices marked in use; free voices hold no handle.
SndEffectPlayer::~SndEffectPlayer() {
  for (Voice* v = voices_.get(); v; v = v->next.get()) {
    if (v->inUse) plat::audio::ReleaseSampleHandle(v->sample);
  }
  // Unlink iteratively: a long list must not recurse in the destructors.
  while (voices_) voices_ = std::move(voices_->next);
}

// Returns the loaded voice for a number, or loads the effect into the first free voice, appending
// a new one at the tail. The number is stored as uint16_t, so -1 is kept as 65535, while the file
// name stays "-1.mp3".
SndEffectPlayer::Voice* SndEffectPlayer::FindOrLoad(int16_t n) {
  if (!driver_) return nullptr;
  const uint16_t number = static_cast<uint16_t>(n);
  for (Voice* v = voices_.get(); v; v = v->next.get()) {
    if (v->inUse && v->number == number) return v;
  }
  FastFile* archive = GetMainArchive();
  char name[32];
  std::snprintf(name, sizeof name, "%d.mp3", n);
  FastFileHandle* entry = archive->OpenEntry(name);
  if (!entry) {
    std::snprintf(name, sizeof name, "%d.wav", n);
    entry = archive->OpenEntry(name);
  }
  if (!entry) return nullptr;

  Voice* voice = nullptr;
  Voice* last = nullptr;
  for (Voice* v = voices_.get(); v; v = v->next.get()) {
    if (!v->inUse) {
      voice = v;
      break;
    }
    last = v;
  }
  if (!voice) {
    auto fresh = std::make_unique<Voice>();
    voice = fresh.get();
    if (last) {
      last->next = std::move(fresh);
    } else {
      voices_ = std::move(fresh);
    }
  }
  voice->inUse = 1;
  voice->number = number;
  voice->sample = plat::audio::AllocateSampleHandle(driver_);
  plat::audio::InitSample(voice->sample);
  const uint8_t* data = archive->GetData(entry);
  const int32_t size = FastFile::GetSize(entry);
  const bool accepted =
      data && size >= 0 && plat::audio::SetNamedSampleFile(voice->sample, name, data, static_cast<size_t>(size), 0);
  FastFile::CloseEntry(entry);
  // A refused file releases the handle and frees the voice, so the next load can reuse it.
  if (!accepted) {
    plat::audio::ReleaseSampleHandle(voice->sample);
    voice->sample = 0;
    voice->inUse = 0;
    return nullptr;
  }
  return voice;
}

void SndEffectPlayer::Play(int16_t n) {
  if (!driver_) return;
  Voice* v = FindOrLoad(n);
  if (!v) return;
  plat::audio::SetSampleVolume(v->sample, volume_);
  plat::audio::StartSample(v->sample);
}

void SndEffectPlayer::Stop(int16_t n) {
  // Unlike Play, this does not check the driver first; FindOrLoad returns null without one. A
  // number not yet loaded is loaded here and then ended.
  Voice* v = FindOrLoad(n);
  if (v) plat::audio::EndSample(v->sample);
}

void SndEffectPlayer::StopAll() {
  if (!driver_) return;
  for (Voice* v = voices_.get(); v; v = v->next.get()) {
    if (v->inUse) plat::audio::EndSample(v->sample);
  }
}

void SndEffectPlayer::SetVolume(uint8_t v) {
  volume_ = v;
  if (!driver_) return;
  for (Voice* voice = voices_.get(); voice; voice = voice->next.get()) {
    if (voice->inUse) plat::audio::SetSampleVolume(voice->sample, v);
  }
}

// --- the front ---

SoundManager::SoundManager() : driver_(std::make_unique<SoundDriver>()) {}

// Players are stopped and deleted before the driver is reset, so their handles are released while
// the driver is still open.
SoundManager::~SoundManager() {
  if (SndEffectPlayer* p = SndEffectPlayer::GetInstance()) {
    p->StopAll();
    delete p;
  }
  if (BGMPlayer* m = BGMPlayer::GetInstance()) {
    m->Stop();
    delete m;
  }
  driver_.reset();
}

// The players are reached afterwards only through GetInstance, and the destructor deletes them.
void SoundManager::CreatePlayers() {
  new SndEffectPlayer();
  BGMPlayer* music = new BGMPlayer();
  music->Init();
  enabled_ = 1;
}

// Only effects are stopped; music keeps playing.
void SoundManager::DisableSound() {
  if (SndEffectPlayer* p = SndEffectPlayer::GetInstance()) p->StopAll();
  enabled_ = 0;
}

uint8_t SoundManager::LevelToVolume(uint32_t level) {
  // Level 7 gives 140, and level 15 is clamped to 10, giving 200.
  return static_cast<uint8_t>(std::min<uint32_t>(level, kMaxLevel) * kLevelStep);
}

void SoundManager::PlaySound(int16_t n) {
  if (SndEffectPlayer* p = SndEffectPlayer::GetInstance()) p->Play(n);
}

void SoundManager::StopSound(int16_t n) {
  if (SndEffectPlayer* p = SndEffectPlayer::GetInstance()) p->Stop(n);
}

uint8_t SoundManager::GetSoundVolume() {
  SndEffectPlayer* p = SndEffectPlayer::GetInstance();
  // The stored volume is divided back into a level, so 140 gives 7.
  return p ? p->GetVolume() / kLevelStep : 0;
}

void SoundManager::SetSoundVolume(uint8_t level) {
  if (SndEffectPlayer* p = SndEffectPlayer::GetInstance()) p->SetVolume(LevelToVolume(level));
}

// Integer halving takes level 7 to 3.
void SoundManager::HalveSoundVolume() { SetSoundVolume(GetSoundVolume() / 2); }

// Level 7 doubles to 14, which LevelToVolume clamps to 10, giving 200.
void SoundManager::DoubleSoundVolume() { SetSoundVolume(static_cast<uint8_t>(std::min(GetSoundVolume() * 2, 255))); }

uint8_t SoundManager::GetMusicVolume() {
  BGMPlayer* m = BGMPlayer::GetInstance();
  return m ? m->GetVolume() / kLevelStep : 0;
}

void SoundManager::SetMusicVolume(uint8_t level) {
  if (BGMPlayer* m = BGMPlayer::GetInstance()) m->SetVolume(LevelToVolume(level));
}

int32_t SoundManager::PlayMusic(const char* path) {
  if (BGMPlayer* m = BGMPlayer::GetInstance()) m->PlayMusic(path);
  // The result is 1 whether or not a music player exists.
  return 1;
}

void SoundManager::StopMusic() {
  if (BGMPlayer* m = BGMPlayer::GetInstance()) m->StopMusic();
}
