/*
 * Plays the intro as a capture pane. The constructor takes input capture, hides the cursor, and
 * notes the screen surface and the sound driver; PlayVideos opens both archive entries and starts
 * the first video. Each 15 ms tick of timer 0 either shows one decoded frame, copied straight onto
 * the locked screen surface and presented, or ends the video once its frame count is reached.
 * Ending the first video opens the second, unskippable one. Ending the second releases capture,
 * closes the entries, restores the cursor and posts the done event.
 */
#include "panes/CIPane.h"

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "display/DirectDrawCanvas.h"
#include "display/PixelTables.h"
#include "display/VideoSystem.h"
#include "display/sound.h"
#include "panes/ScreenPane.h"

const ClassInfo CIPane::classInfo(nullptr, &Pane::classInfo);

CIPane::CIPane() : Pane(kLayer, 0) {
  Canvas* screen = VideoSystem::GetScreenCanvas();
  // Frames can only be shown on a surface canvas; otherwise surface_ stays null, and the videos
  // are still decoded and timed but never displayed.
  surface_ = screen && screen->GetKind() == Canvas::kSurface ? screen->GetSurface() : nullptr;
  format_ = VideoSystem::GetPixelFormat() == kPixelFormat555 ? plat::PixelFormat::Rgb555 : plat::PixelFormat::Rgb565;
  SetCursorSuppressed(true);
  RegisterInput(nullptr, nullptr);
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SetCapturePane(this);
  Show();
  SetValidArea(Region(Rect{0, 0, 480, 640}));
  // A zero handle means no sound: the decoder opens without audio and sound is never switched on
  // or off.
  soundDriver_ = SoundDriver::CurrentHandle();
}

void CIPane::SetCursorSuppressed(bool on) {
  if (ScreenPane* root = ScreenPane::GetInstance()) root->SetCursorSuppressed(on);
}

void CIPane::Present() {
  if (VideoSystem* v = VideoSystem::GetInstance()) {
    const Rect whole{0, 0, VideoSystem::GetHeight(), VideoSystem::GetWidth()};
    v->PresentRects(&whole, 1);
  }
}

CIPane::~CIPane() {
  if (video_ && soundDriver_) video_->SetSoundOnOff(false);
  video_.reset();
  CloseEntries();
}

void CIPane::PlayVideos(const char* first, const char* second) {
  FastFile* archive = GetMainArchive();
  // A null name gives a null entry, null data and size 0, and a negative entry size is clamped to
  // 0, so OpenVideo always gets consistent arguments.
  auto open = [archive](const char* name, FastFileHandle** entry, const uint8_t** data, size_t* size) {
    *entry = name ? archive->OpenEntry(name) : nullptr;
    *data = *entry ? archive->GetData(*entry) : nullptr;
    const int32_t n = *entry ? FastFile::GetSize(*entry) : 0;
    *size = n > 0 ? static_cast<size_t>(n) : 0;
  };
  open(first, &firstEntry_, &firstData_, &firstSize_);
  open(second, &secondEntry_, &secondData_, &secondSize_);
  videoIndex_ = 0;
  OpenVideo(firstData_, firstSize_, true);
}

void CIPane::OpenVideo(const uint8_t* data, size_t size, bool skippable) {
  failed_ = 0;
  videoData_ = data;
  skippable_ = skippable ? 1 : 0;
  video_ = plat::video::OpenVideo(data, size, soundDriver_ != 0);
  currentFrame_ = 0;
  if (!video_) {
    // An empty video: the next tick ends it.
    frameCount_ = 0;
    failed_ = 1;
  } else {
    if (soundDriver_) video_->SetSoundOnOff(true);
    frameCount_ = std::max(video_->FrameCount(), 0);
  }
  // The timer is armed even when opening failed, because only the next tick can move on to
  // EndVideo.
  ArmTimer();
}

void CIPane::ArmTimer() {
  if (EventDispatcher* d = EventDispatcher::GetInstance()) d->SetPaneTimer(this, kFrameTimer, kFrameInterval);
}

bool CIPane::OnKeyEvent(Event& event) {
  // Jumping the frame to the count makes the next tick's test fail, so that tick ends the video;
  // the second video has skippable_ 0, so it ignores this.
  if (event.kind == kKeyDown && skippable_) currentFrame_ = frameCount_;
  return false;
}

bool CIPane::OnMouseEvent(Event& event) {
  if (event.kind == kLeftDown && skippable_) currentFrame_ = frameCount_;
  return false;
}

bool CIPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kFrameTimer) return false;
  if (currentFrame_ < frameCount_ && video_) {
    ShowFrame();
  } else {
    EndVideo();
  }
  return false;
}

void CIPane::ShowFrame() {
  // Wait reports that the next frame is not due yet; the frame is not advanced and the same check
  // runs again on the next tick.
  if (video_->Wait()) {
    ArmTimer();
    return;
  }
  video_->DoFrame();
  uint16_t* pixels = nullptr;
  int pitch = 0;
  // Without a surface, or when the lock fails, the frame is still decoded and counted, so playback
  // keeps its pace and simply shows nothing.
  if (surface_ && surface_->Lock(&pixels, &pitch)) {
    video_->CopyToBuffer(pixels, pitch, surface_->Width(), surface_->Height(), format_);
    surface_->Unlock();
    Present();
  }
  video_->NextFrame();
  ++currentFrame_;
  ArmTimer();
}

void CIPane::EndVideo() {
  if (video_) {
    if (soundDriver_) video_->SetSoundOnOff(false);
    video_.reset();
  }
  if (videoIndex_ == 0) {
    videoIndex_ = 1;
    OpenVideo(secondData_, secondSize_, false);
    return;
  }
  // Order matters: capture is released and the entries are closed before the done event is posted,
  // and nothing re-arms the timer, so ticks stop here.
  EventDispatcher* d = EventDispatcher::GetInstance();
  if (d) d->SetCapturePane(nullptr);
  CloseEntries();
  SetCursorSuppressed(false);
  if (d) d->PostAppEvent(kDoneEvent, 0, 0);
}

void CIPane::CloseEntries() {
  // The handles are nulled so that the destructor's CloseEntries does not close them a second time
  // after EndVideo.
  if (firstEntry_) FastFile::CloseEntry(firstEntry_);
  if (secondEntry_) FastFile::CloseEntry(secondEntry_);
  firstEntry_ = secondEntry_ = nullptr;
}

CIPane* CIPane::Play(const char* first, const char* second) {
  if (VideoSystem::IsWindowed() != VideoSystem::kFullScreen) return nullptr;
  CIPane* pane = new CIPane();
  pane->PlayVideos(first, second);
  return pane;
}
