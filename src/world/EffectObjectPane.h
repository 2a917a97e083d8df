#pragma once
// An effect animation on a living object or on a cell: the effect's number
// in the effect images, the object it plays on (0 for a cell), the step it
// has reached, its pace and its facing. It picks the frame of its step by
// the time since it started, places that frame's hot spot under its anchor
// (mirrored to the facing of the figure it rides on), and at the end hands
// itself to the map view for removal. The pool of idle effect panes reuses
// one only for the same effect number.
#include <cstdint>

#include "world/ObjectPane.h"

class Image;

class EffectObjectPane : public ObjectPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kDefaultFacing = 1;
  static constexpr uint32_t kFrameTimer = 0;
  // The map view's timer that takes a finished effect off the map
  // (A = serial, B = the pane).
  static constexpr uint32_t kMapRemoveTimer = 2;
  // The frame's hot spot lands this far below the anchor.
  static constexpr int32_t kHotSpotDrop = 14;

  EffectObjectPane(uint32_t targetId, uint16_t effectNumber, uint32_t frameInterval, uint32_t y, uint32_t x);
  // Releases the pane's use of the effect's images.
  ~EffectObjectPane() override;
  // Ready for reuse with the same effect: a new target, pace and cell, from
  // step 0; the facing stays.
  void Reset(uint32_t targetId, uint32_t frameInterval, uint32_t y, uint32_t x);

  // Begins the animation: takes the effect's images, rides on its target
  // (replacing the effect the target carried), shows step 0 and arms the
  // frame timer. Called once the pane is on the map.
  void Start();
  // Shows the frame of the current step in its place; also called when the
  // figure it rides on moves.
  void UpdateFrame();

  void GetDrawOffset(int32_t* x, int32_t* y) override;
  virtual void GetFrameOffset(int32_t* x, int32_t* y, int32_t frame, Image* image);
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  uint16_t GetEffectNumber() const { return effectNumber_; }
  uint32_t GetTargetId() const { return targetId_; }
  uint32_t GetFrameInterval() const { return frameInterval_; }
  // Kept wide, so that a late or stalled animation ends instead of wrapping
  // back to its first frames.
  uint32_t GetStep() const { return step_; }
  uint32_t GetStartTime() const { return startTime_; }
  void SetFacing(int32_t facing) { facing_ = facing; }
  int32_t GetFacing() const { return facing_; }

 protected:
  // One timer tick at time now; restart answers whether the animation
  // starts over instead of ending.
  void Tick(uint32_t now, uint32_t interval, uintptr_t a, uintptr_t b);
  virtual bool RestartAtEnd() { return false; }
  // The clock the animation steps by.
  virtual uint32_t TimeNow();
  void Acquire();
  void SetStep(uint32_t step) { step_ = step; }
  void SetStartTime(uint32_t time) { startTime_ = time; }
  int32_t CurrentFrame();

 private:
  Point Anchor();

  uint32_t targetId_;
  uint16_t effectNumber_;
  uint32_t step_ = 0;
  uint32_t frameInterval_;
  int32_t facing_ = kDefaultFacing;
  uint32_t startTime_ = 0;
  bool acquired_ = false;
};
