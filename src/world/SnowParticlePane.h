#pragma once
// One snowflake: a small picture pane, a child of the weather pane, that the
// weather pane moves down and steps through its frames; a flake with an
// interval of its own also turns its frames on its own timer.
#include <cstdint>

#include "panes/ImagePane.h"

class SnowParticlePane : public ImagePane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kFrameTimer = 0;
  // Drawn over what lies below, picture key colour left out.
  static constexpr int32_t kFlakeCopyMode = 1;

  // Sizes itself from the EPF header and shows frame 0; a missing picture
  // leaves a pane with no size and no picture.
  SnowParticlePane(const char* imageName, int32_t interval);
  ~SnowParticlePane() override;

  // The next frame, when there is more than one; marked for repainting.
  virtual void NextFrame();
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  int32_t Drift() const { return drift_; }
  void SetDrift(int32_t drift) { drift_ = drift; }
  int32_t FrameIndex() const { return frameIndex_; }
  int32_t FrameCount() const { return frameCount_; }

 private:
  void LoadFrame(int32_t frame);

  int32_t drift_ = 0;
  int32_t frameIndex_ = 0;
  int32_t frameCount_ = 0;
  char imageName_[256] = {};
  int32_t interval_ = 0;
};
