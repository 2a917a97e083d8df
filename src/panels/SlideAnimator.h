#pragma once
// The slide of the game screen's sliding windows (the options menu, its
// friend, macro and settings dialogs, the user count window): the window
// grows leftwards from its right edge in three steps of a third of its
// width, one step per 100 ms one-shot timer with id 0, and slides out the
// same way; at step 0 the window's own action runs (it throws itself away,
// or hides). A window keeps one animator, hands its timer 0 to it, and
// says how its frame looks at a step.
#include <cstdint>
#include <functional>

#include "core/Geometry.h"

class Pane;

class SlideAnimator {
 public:
  static constexpr uint32_t kTimer = 0;
  static constexpr uint32_t kInterval = 100;
  static constexpr int8_t kSteps = 3;

  // The frame at step 1 or 2 (step 3 is the whole frame).
  using FrameFunction = std::function<Rect(int8_t step)>;

  struct Rules {
    FrameFunction frameAt;
    // What step 0 does: the window throws itself away, or hides.
    std::function<void()> atZero;
  };

  // The two ways of taking thirds, right edge fixed: s x (width / 3), the
  // division first (the options menu), and s x width / 3 (the dialogs and
  // the user count window).
  static Rect WholeThirdsFrame(const Rect& full, int8_t step);
  static Rect ScaledThirdsFrame(const Rect& full, int8_t step);
  static FrameFunction WholeThirds(const Rect& full);
  static FrameFunction ScaledThirds(const Rect& full);

  // pane arms the timers and takes the frames; it owns the animator.
  SlideAnimator(Pane& pane, Rules rules);
  SlideAnimator(const SlideAnimator&) = delete;
  SlideAnimator& operator=(const SlideAnimator&) = delete;

  // The whole frame (step 3) and the frames of the steps between.
  void SetFullFrame(const Rect& full) { full_ = full; }
  const Rect& FullFrame() const { return full_; }

  // Opening from step 1, closing from step 2, whatever the step was: the
  // window takes that step's frame at once, so that a slide only ever runs
  // one way (a window attached whole would otherwise stand whole for a
  // step and then jump back). A start makes the step timer of an earlier
  // start stale, so that one step happens per 100 ms.
  void SlideIn();
  void SlideOut();
  // The pane's timer: true when it was the slide's (id 0), stale or not.
  bool OnTimer(uint32_t id, uintptr_t a);

  bool IsOpening() const { return opening_; }
  int8_t Step() const { return step_; }
  // The frame the window has at a step.
  Rect FrameAt(int8_t step) const;

 private:
  void Arm();

  Pane& pane_;
  Rules rules_;
  Rect full_;
  bool opening_ = false;
  int8_t step_ = 0;
  uintptr_t generation_ = 0;
};
