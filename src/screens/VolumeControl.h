#pragma once

// The sound and music volume levels (0 to 10) as the configuration reads and
// writes them. The sound manager implements it; until one is attached the
// configuration keeps the levels itself.
class VolumeControl {
 public:
  static constexpr int kMinLevel = 0;
  static constexpr int kMaxLevel = 10;

  virtual ~VolumeControl() = default;
  virtual int GetSoundVolume() const = 0;
  virtual void SetSoundVolume(int level) = 0;
  virtual int GetMusicVolume() const = 0;
  virtual void SetMusicVolume(int level) = 0;
};
