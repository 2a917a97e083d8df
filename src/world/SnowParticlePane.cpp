// The snowflake pane.
#include "world/SnowParticlePane.h"

#include <cstdio>

#include "core/EventDispatcher.h"
#include "display/GrafPort.h"
#include "display/ImageLib.h"

const ClassInfo SnowParticlePane::classInfo(nullptr, &ImagePane::classInfo);

SnowParticlePane::SnowParticlePane(const char* imageName, int32_t interval)
    : ImagePane(0, kFlakeCopyMode), interval_(interval) {
  // The name is copied and cut to 255 characters, always terminated; a null name becomes an empty
  // string, so the archive calls below still get a valid string.
  std::snprintf(imageName_, sizeof imageName_, "%s", imageName ? imageName : "");
  int32_t width = 0, height = 0;
  // Width and height start at 0, so when the header gives no size the Resize below is skipped and
  // the pane keeps no size.
  ImageLib::ReadEpfHeader(imageName_, &width, &height, &frameCount_, nullptr);
  if (width != 0 && height != 0) Resize(Rect{0, 0, height, width});
  LoadFrame(0);
}

SnowParticlePane::~SnowParticlePane() = default;

void SnowParticlePane::LoadFrame(int32_t frame) {
  PixMap map;
  ImageLib::GetImage(imageName_, frame, &map);
  // A view into the archive: the pane does not own the pixels.
  if (map.pBaseAddr) SetPixMap(map, 0);
}

void SnowParticlePane::NextFrame() {
  if (frameCount_ <= 1) return;
  // The index wraps around the frame count: with 4 frames, index 3 steps to 0.
  frameIndex_ = (frameIndex_ + 1) % frameCount_;
  LoadFrame(frameIndex_);
  Invalidate(nullptr);
}

bool SnowParticlePane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // Other timer ids go to the ImagePane handling.
  if (id != kFrameTimer) return ImagePane::OnTimer(id, a, b);
  if (frameCount_ > 0) NextFrame();
  // The timer is set again on each tick, and only for a flake with an interval of its own; with
  // interval 0 the weather pane alone steps its frames.
  if (interval_ != 0)
    if (EventDispatcher* dispatcher = EventDispatcher::GetInstance())
      dispatcher->SetPaneTimer(this, kFrameTimer, static_cast<uint32_t>(interval_));
  // The frame timer is reported as handled.
  return true;
}
