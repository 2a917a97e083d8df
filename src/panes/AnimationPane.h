#pragma once
#include <cstdint>
#include <string>

#include "panes/Pane.h"

class FastFile;

// Shows the frames of a multi-frame EPF of the main archive, advancing on
// a timer while it plays. Stopped, it shows its rest frame; a rest frame of
// -2 shows nothing.
class AnimationPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kCopyMode = 1;
  static constexpr int32_t kNoRestFrame = -2;
  static constexpr uint32_t kFrameTimer = 0;

  AnimationPane() : Pane(kCopyMode, 0) {}

  // Opens the image and attaches the pane at (v, h) sized to it; 0, or -1
  // for another archive than the main one or an image of no size.
  int32_t OpenAnimation(const char* name, FastFile* archive, int32_t paletteId, int32_t frameInterval,
                        int32_t restFrame, int32_t v, int32_t h, Pane* sibling, Pane* parent);
  // Starts playing: the next frame comes after one interval.
  void Start();
  void Stop();

  void Draw() override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  bool IsPlaying() const { return playing_ != 0; }
  bool HasAnimation() const { return hasAnimation_ != 0; }
  int32_t FrameCount() const { return frameCount_; }
  int32_t CurrentFrame() const { return currentFrame_; }
  int32_t RestFrame() const { return restFrame_; }

 private:
  bool RestFrameInRange() const { return restFrame_ >= 0 && restFrame_ < frameCount_; }

  uint8_t playing_ = 0;
  uint8_t hasAnimation_ = 1;
  FastFile* archive_ = nullptr;
  std::string imageName_;
  int32_t paletteId_ = 0;
  int32_t frameInterval_ = 0;
  int32_t frameCount_ = 0;
  int32_t currentFrame_ = 0;
  int32_t restFrame_ = 0;
};
