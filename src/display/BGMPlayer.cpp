/*
 * Streams one looping music file through the platform audio layer and changes it only by fading.
 * PlayMusic, StopMusic and SetVolume record what is wanted and start the fade timer. On each tick
 * OnTimer calls FadeStep, which moves currentVolume_ a tenth of the way to its target. When a
 * pending request has brought the volume to zero, FadeStep closes the old stream and opens
 * fileName_. The constructor registers the static file callbacks with the audio layer, so every
 * stream reads its music through plat::ReadableFile.
 */
#include "display/BGMPlayer.h"

#include <cstring>
#include <memory>
#include <string>

#include "core/EventDispatcher.h"
#include "display/sound.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Path.h"

const ClassInfo BGMPlayer::classInfo(nullptr, &TimerHandler::classInfo);

BGMPlayer::BGMPlayer() {
  request_ = 0;
  plat::Sleep(10);
  driver_ = SoundDriver::CurrentHandle();
  plat::audio::FileCallbacks cb;
  cb.open = FileOpen;
  cb.close = FileClose;
  cb.seek = FileSeek;
  cb.read = FileRead;
  plat::audio::SetFileCallbacks(cb);
}

BGMPlayer::~BGMPlayer() { Stop(); }

void BGMPlayer::PlayMusic(const char* path) {
  if (!driver_ || !path) return;
  // A name of kNameCapacity characters or more is dropped, so the strcpy below always fits with
  // its NUL.
  if (std::strlen(path) >= kNameCapacity) return;
  std::strcpy(fileName_, path);
  // A pending request makes FadeStep aim at 0, so the current music fades out before the switch.
  request_ = 1;
  // With no dispatcher the request stays pending, and nothing is faded until StartTimer succeeds.
  if (EventDispatcher::GetInstance()) SetTimer(kFadeTimer, kFadeInterval);
}

void BGMPlayer::StopMusic() {
  if (!driver_) return;
  request_ = 1;
  // An empty name tells FadeStep to close the stream and open nothing in its place.
  fileName_[0] = 0;
  SetTimer(kFadeTimer, kFadeInterval);
}

void BGMPlayer::SetVolume(uint8_t v) {
  volume_ = v;
  // A pending request already has the timer running.
  if (driver_ && !request_) SetTimer(kFadeTimer, kFadeInterval);
}

void BGMPlayer::Mute() {
  enabled_ = 0;
  SetVolume(volume_);
}

void BGMPlayer::Unmute() {
  enabled_ = 1;
  SetVolume(volume_);
}

int32_t BGMPlayer::StartTimer() {
  if (!EventDispatcher::GetInstance()) return 0;
  SetTimer(kFadeTimer, kFadeInterval);
  return 1;
}

void BGMPlayer::Stop() {
  KillAllTimers();
  if (stream_) {
    plat::audio::PauseStream(stream_, 1);
    plat::audio::CloseStream(stream_);
    stream_ = 0;
  }
}

bool BGMPlayer::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kFadeTimer) return true;
  if (FadeStep()) SetTimer(kFadeTimer, kFadeInterval);
  return true;
}

bool BGMPlayer::FadeStep() {
  const int target = request_ ? 0 : volume_;
  if (!driver_) return false;
  int current = currentVolume_;
  const int diff = target - current;
  // Example of a fade in from 0 to 64: diff 64 adds 6 (6), diff 58 adds 5 (11), and so on. Once
  // the gap is under 10 it snaps to the target. diff/10 truncates toward zero, so the fade down
  // from 64 goes 58, 53 and on.
  if (diff > -10 && diff < 10) {
    current = target;
  } else {
    current += diff / 10;
  }
  currentVolume_ = static_cast<uint8_t>(current);
  // Muting only silences the stream. currentVolume_ keeps fading, so Unmute resumes at the level
  // reached.
  if (stream_) plat::audio::SetStreamVolume(stream_, enabled_ ? currentVolume_ : 0);
  if (current != target) return true;
  // With no request pending, reaching the target ends the fade, and OnTimer does not re-arm the
  // timer.
  if (!request_) return false;

  // The old music is silent now: switch.
  if (stream_) {
    plat::audio::PauseStream(stream_, 1);
    plat::audio::CloseStream(stream_);
    stream_ = 0;
  }
  if (fileName_[0] == 0) {
    request_ = 0;
    return true;  // rises back to the set volume with no stream, then idles
  }
  // currentVolume_ is 0 here. Because request_ is cleared below, later ticks aim at volume_ and
  // fade the new music in.
  stream_ = plat::audio::OpenStream(driver_, fileName_, 0);
  if (stream_) {
    plat::audio::SetStreamLoopCount(stream_, 0);
    plat::audio::SetStreamVolume(stream_, currentVolume_);
    plat::audio::StartStream(stream_);
  } else {
    (void)plat::audio::LastError();
  }
  // A failed open still clears the request, so the fade rises with no stream and then stops.
  request_ = 0;
  return true;
}

// The callbacks run on the mixing thread and touch nothing but the file.
// The file is opened by the one reader that refuses what is not a regular
// file: a FIFO in place of the music would otherwise hold the main thread,
// which opens the stream, for ever.

bool BGMPlayer::FileOpen(const char* name, uintptr_t* handle) {
  *handle = 0;
  if (!name) return false;
  std::string path = name;
  // Names shorter than five characters are refused before the last three are replaced, e.g.
  // ".\music\3.mp3" becomes ".\music\3.mus".
  if (path.size() < 5) return false;
  path.replace(path.size() - 3, 3, "mus");
  auto host = plat::FindFile(path);
  if (!host) return false;
  auto file = std::make_unique<plat::ReadableFile>();
  // If Open fails, unique_ptr deletes the file. On success, ownership passes to the handle, and
  // FileClose deletes it.
  if (!file->Open(*host)) return false;
  *handle = reinterpret_cast<uintptr_t>(file.release());
  return true;
}

void BGMPlayer::FileClose(uintptr_t handle) { delete reinterpret_cast<plat::ReadableFile*>(handle); }

int32_t BGMPlayer::FileSeek(uintptr_t handle, int32_t offset, int32_t origin) {
  if (!handle) return 0;
  auto* file = reinterpret_cast<plat::ReadableFile*>(handle);
  using From = plat::ReadableFile::From;
  // Origin 1 seeks from the current position and 2 from the end; any other value seeks from the
  // start. The position after the seek is returned.
  file->Seek(offset, origin == 1 ? From::Position : origin == 2 ? From::End : From::Start);
  return static_cast<int32_t>(file->Position());
}

uint32_t BGMPlayer::FileRead(uintptr_t handle, void* buffer, uint32_t count) {
  if (!handle) return 0;
  return static_cast<uint32_t>(reinterpret_cast<plat::ReadableFile*>(handle)->Read(buffer, count));
}
