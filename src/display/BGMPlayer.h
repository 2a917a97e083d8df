#pragma once
#include <cstdint>

#include "core/LObject.h"
#include "core/TimerHandler.h"

// The background music: one file at a time, streamed from the disk and
// looped without end. Every change (a new file, stopping, a new volume) is
// carried out by a 200 ms timer that fades the stream's volume; a change of
// file fades the old music out, closes it, opens the new one and fades it in.
//
// Callers name music files with ".mp3" (".\music\3.mp3"); the file opened on
// the disk is that name with its last three characters replaced by "mus".
class BGMPlayer : public TimerHandler, public Singleton<BGMPlayer> {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kFadeTimer = 0;
  static constexpr uint32_t kFadeInterval = 200;
  static constexpr size_t kNameCapacity = 64;  // 63 characters and a NUL
  static constexpr uint8_t kInitialVolume = 64;

  BGMPlayer();
  ~BGMPlayer() override;

  int32_t Init() { return 1; }
  // A path of 64 characters or more is refused (the request is ignored).
  void PlayMusic(const char* path);
  void StopMusic();
  void SetVolume(uint8_t v);
  uint8_t GetVolume() const { return volume_; }
  void Mute();
  void Unmute();
  bool IsEnabled() const { return enabled_ != 0; }
  int32_t StartTimer();
  void Stop();

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // State, for the options dialog and tests.
  const char* FileName() const { return fileName_; }
  int32_t RequestPending() const { return request_; }
  uint8_t CurrentVolume() const { return currentVolume_; }
  uint32_t StreamHandle() const { return stream_; }

  // The four file callbacks given to the sound layer.
  static bool FileOpen(const char* name, uintptr_t* handle);
  static void FileClose(uintptr_t handle);
  static int32_t FileSeek(uintptr_t handle, int32_t offset, int32_t origin);
  static uint32_t FileRead(uintptr_t handle, void* buffer, uint32_t count);

 private:
  // One fade step; true when another tick is wanted.
  bool FadeStep();

  char fileName_[kNameCapacity] = {};
  int32_t request_ = 0;
  uint32_t driver_ = 0;
  uint8_t enabled_ = 1;
  uint8_t currentVolume_ = 0;
  uint8_t volume_ = kInitialVolume;
  uint32_t stream_ = 0;
};
