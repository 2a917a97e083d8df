/*
 * Plays videos in a blocking loop onto one display surface, which lives in a function-local static
 * shared by Init, PlayIntro and Shutdown. Init must succeed before PlayIntro shows anything, and
 * Shutdown releases the surface again. PlayOne opens a video from memory. For each frame it
 * decodes, copies the picture into the locked surface, presents it, polls at most one window event
 * and waits for the next frame's time.
 */
#include "display/ci.h"

#include <memory>
#include <string>
#include <vector>

#include "display/sound.h"
#include "platform/Clock.h"
#include "platform/Video.h"
#include "platform/Window.h"

namespace ci {
namespace {
struct Player {
  std::unique_ptr<plat::DisplaySurface> surface;
  int32_t width = 0, height = 0, bits = 0;
};
// Created on first call and kept until exit, so the surface stays alive between Init and Shutdown.
Player& P() {
  static Player p;
  return p;
}
}  // namespace

int32_t Init(int32_t width, int32_t height, int32_t bitsPerPixel) {
  if (!plat::IsDisplayOpen()) return -1;
  // The checks run in order, so a missing display gives -1 even when the depth is also wrong.
  if (bitsPerPixel != 16 || width <= 0 || height <= 0) return -3;
  auto surface = plat::CreateDisplaySurface(width, height);
  if (!surface) return -5;
  Player& p = P();
  // Move-assigning destroys any surface left by an earlier Init.
  p.surface = std::move(surface);
  p.width = width;
  p.height = height;
  p.bits = bitsPerPixel;
  return 0;
}

void Shutdown() { P().surface.reset(); }

void PlayIntro(const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize) {
  // The cursor is hidden before the surface check, so it stays hidden even when nothing plays.
  plat::ShowSystemCursor(false);
  Player& p = P();
  if (!p.surface) return;
  plat::Sleep(500);
  const bool sound = SoundDriver::CurrentHandle() != 0;
  // The first video can be skipped only when a second one follows, and only before frame 110. A
  // key at frame 50 ends it, and the second video then plays to its end.
  PlayOne(first, firstSize, p.surface.get(), sound, second != nullptr, kSkipFrameLimit, nullptr);
  if (second) PlayOne(second, secondSize, p.surface.get(), sound, false, 0, nullptr);
}

int32_t PlayOne(const uint8_t* data, size_t size, plat::DisplaySurface* surface, bool sound, bool skippable,
                int32_t frameLimit, std::FILE* log) {
  if (!surface) {
    if (log) std::fprintf(log, "unsupported surface format\n");
    return -1;
  }
  auto video = plat::video::OpenVideo(data, size, sound);
  if (!video) {
    if (log) std::fprintf(log, "%s\n", plat::video::LastError().c_str());
    return -1;
  }
  if (sound) video->SetSoundOnOff(true);
  const int32_t total = video->FrameCount();
  if (log) std::fprintf(log, "total frame : %d\n", total);
  int32_t result = 0;
  for (int32_t frame = 0; frame < total - 1; ++frame) {
    video->DoFrame();
    uint16_t* pixels = nullptr;
    int pitch = 0;
    if (surface->Lock(&pixels, &pitch)) {
      video->CopyToBuffer(pixels, pitch, surface->Width(), surface->Height(), plat::DisplayPixelFormat());
      surface->Unlock();
      plat::PresentFrame(*surface, {plat::PixelRect{0, 0, surface->Height(), surface->Width()}});
    }
    if (log) std::fprintf(log, "frame %d - %s\n", frame, plat::video::LastError().c_str());
    plat::WindowEvent e;
    // Only one event is taken per frame, so a stop request is seen at most one frame late.
    if (plat::PollWindowEvent(&e)) {
      const bool stop = (e.kind == plat::WindowEventKind::MouseDown && e.button == 0) ||
                        e.kind == plat::WindowEventKind::KeyDown;
      // With frameLimit 0, as for the second intro video, no frame number passes, so the video
      // cannot be skipped.
      if (stop && skippable && frame < frameLimit) {
        result = 1;
        break;
      }
    }
    video->NextFrame();
    // The guard caps the wait at 10000 sleeps, so a Wait that never clears cannot hang the loop.
    for (int guard = 0; guard < 10000 && video->Wait(); ++guard) plat::Sleep(1);
  }
  // A skip breaks out to here, so sound is switched off both on a skip and at the end.
  if (sound) video->SetSoundOnOff(false);
  return result;
}

}  // namespace ci
