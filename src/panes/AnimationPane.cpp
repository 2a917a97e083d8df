// The animation pane.
#include "panes/AnimationPane.h"

#include "core/FastFile.h"
#include "display/ImageLib.h"

const ClassInfo AnimationPane::classInfo(nullptr, &Pane::classInfo);

int32_t AnimationPane::OpenAnimation(const char* name, FastFile* archive, int32_t paletteId, int32_t frameInterval,
                                     int32_t restFrame, int32_t v, int32_t h, Pane* sibling, Pane* parent) {
  // Any running animation is stopped before its settings are replaced.
  Stop();
  hasAnimation_ = 0;
  // Only the main archive is accepted; otherwise the result is -1, hasAnimation_ stays 0 and the
  // pane is not attached.
  if (!archive || archive != GetMainArchive()) return -1;
  imageName_ = name ? name : "";
  archive_ = archive;
  frameInterval_ = frameInterval;
  int32_t width = 0, height = 0, count = 0;
  ImageLib::ReadEpfHeader(imageName_.c_str(), &width, &height, &count, archive);
  if (width == 0 || height == 0) return -1;
  hasAnimation_ = 1;
  frameCount_ = count;
  restFrame_ = restFrame;
  // The rest frame is the first frame shown only when it lies in range; otherwise frame 0 is.
  currentFrame_ = RestFrameInRange() ? restFrame : 0;
  paletteId_ = paletteId;
  Attach(Rect{v, h, v + height, h + width}, sibling, parent);
  return 0;
}

void AnimationPane::Start() {
  if (!hasAnimation_ || playing_) return;
  playing_ = 1;
  // A negative interval is treated as 0.
  SetTimer(kFrameTimer, static_cast<uint32_t>(frameInterval_ < 0 ? 0 : frameInterval_));
  Invalidate(nullptr);
}

void AnimationPane::Stop() {
  if (!hasAnimation_ || !playing_) return;
  KillAllTimers();
  // Stopping returns to the rest frame when it lies in range.
  if (RestFrameInRange()) currentFrame_ = restFrame_;
  playing_ = 0;
  Invalidate(nullptr);
}

void AnimationPane::Draw() {
  if (!hasAnimation_ || currentFrame_ >= frameCount_) return;
  EraseAll();
  // With no rest frame, a stopped pane is only erased and shows nothing.
  if (restFrame_ == kNoRestFrame && !playing_) return;
  PixMap frame;
  ImageLib::LoadEpfFrame(imageName_.c_str(), currentFrame_, &frame, archive_);
  frame.paletteId = paletteId_;
  if (frame.pBaseAddr) DrawPixMap(&frame, &frame.bounds, &frame.bounds, 0, 0);
}

bool AnimationPane::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != kFrameTimer) return false;
  if (hasAnimation_ && playing_) {
    // Example: with 3 frames, frame 2 is followed by frame 0; with no frames the index stays 0.
    currentFrame_ = frameCount_ > 0 ? (currentFrame_ + 1) % frameCount_ : 0;
    Invalidate(nullptr);
    SetTimer(kFrameTimer, static_cast<uint32_t>(frameInterval_ < 0 ? 0 : frameInterval_));
  }
  // Its own timer id is reported as handled even while stopped.
  return true;
}
