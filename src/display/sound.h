#pragma once
#include <cstdint>
#include <memory>

#include "core/LObject.h"

// The digital driver of the sound layer: started with the layer, 0 when no
// sound device could be had (every sound operation then does nothing).
class SoundDriver {
 public:
  static constexpr uint32_t kRate = 22050;
  static constexpr int kBits = 16;
  static constexpr int kChannels = 2;

  SoundDriver();
  ~SoundDriver();
  SoundDriver(const SoundDriver&) = delete;
  SoundDriver& operator=(const SoundDriver&) = delete;

  uint32_t GetDriver() const { return driver_; }
  static SoundDriver* GetInstance() { return instance_; }
  // The driver handle of the live instance, 0 without one.
  static uint32_t CurrentHandle() { return instance_ ? instance_->driver_ : 0; }

 private:
  uint32_t driver_ = 0;
  static inline SoundDriver* instance_ = nullptr;
};

// Numbered sound effects "%d.mp3" (else "%d.wav") from the main archive.
// Each number owns one voice: playing it again restarts that voice.
class SndEffectPlayer : public LObject, public Singleton<SndEffectPlayer> {
 public:
  DECLARE_CLASSINFO()

  struct Voice {
    uint32_t inUse = 0;
    uint16_t number = 0;
    uint32_t sample = 0;
    std::unique_ptr<Voice> next;
  };

  SndEffectPlayer();
  ~SndEffectPlayer() override;

  void Play(int16_t n);
  void Stop(int16_t n);
  void StopAll();
  void SetVolume(uint8_t v);
  uint8_t GetVolume() const { return volume_; }

  const Voice* Voices() const { return voices_.get(); }

 private:
  Voice* FindOrLoad(int16_t n);

  uint32_t driver_ = 0;
  std::unique_ptr<Voice> voices_;
  uint8_t volume_ = 0;
};

// The sound front: every other part of the program reaches sound effects
// and music only through its static operations. Levels are 0 to 10; they are
// kept as level x 20 (0-200); a level above 10 counts as 10.
class SoundManager : public LObject, public Singleton<SoundManager> {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint8_t kMaxLevel = 10;
  static constexpr uint8_t kLevelStep = 20;

  SoundManager();
  ~SoundManager() override;

  void CreatePlayers();
  void EnableSound() { enabled_ = 1; }
  void DisableSound();
  int32_t IsSoundEnabled() const { return enabled_; }

  static void PlaySound(int16_t n);
  static void StopSound(int16_t n);
  static uint8_t GetSoundVolume();
  static void SetSoundVolume(uint8_t level);
  static void HalveSoundVolume();
  static void DoubleSoundVolume();
  static uint8_t GetMusicVolume();
  static void SetMusicVolume(uint8_t level);
  static int32_t PlayMusic(const char* path);
  static void StopMusic();

  // The stored volume byte of a level (out-of-range levels count as 10).
  static uint8_t LevelToVolume(uint32_t level);

 private:
  int32_t enabled_ = 0;
  std::unique_ptr<SoundDriver> driver_;
};
