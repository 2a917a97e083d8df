#pragma once
// An effect animation played over the map area rather than on a cell: the
// frames of "meff0000" or "meff0001" (plays alternate between the two),
// shown in a fixed rectangle of the parent at the file's frame interval,
// then hidden for a pause and played again; a play-once pane throws itself
// away at its end. Nothing in this edition creates one.
#include <cstdint>
#include <memory>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/Pane.h"

class EffectImageSession;

class MapEffectPane : public Pane, public Singleton<MapEffectPane> {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kFrameTimer = 0;
  static constexpr int32_t kPlayOnce = -1;
  static constexpr uint32_t kUsualPause = 4000;
  // A layer the screen does not copy: the pane is invisible in the pause.
  static constexpr int32_t kHiddenCopyMode = 7;

  MapEffectPane(Pane* parent, Pane* sibling, const Rect& frame);
  ~MapEffectPane() override;

  // Starts a play of the next image number; the first value is not used.
  void Play(int32_t unused, uint32_t pause);
  // Kills the pane's timers and takes it off the screen.
  void Stop();
  // Shows the next frame; false when there is none.
  bool NextFrame();
  // Nothing to draw: the pane is a view of the frame's picture.
  void Draw() override {}
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  void SetPlayOnce(int32_t value) { playOnce_ = value; }
  int32_t GetImageNumber() const { return imageNumber_; }
  int32_t GetFrameIndex() const { return frameIndex_; }
  bool IsRepeating() const { return repeating_ != 0; }
  // The process-wide count of plays (the next image is its parity).
  static int32_t& PlayCounter();

 private:
  int32_t imageNumber_ = 0;
  int32_t playOnce_ = 0;
  int32_t frameIndex_ = 0;
  Pane* parent_ = nullptr;
  Pane* sibling_ = nullptr;
  Rect frameRect_;
  int32_t repeating_ = 0;
  std::unique_ptr<EffectImageSession> images_;
};
