// The sliding windows' three-step slide.
#include "panels/SlideAnimator.h"

#include <utility>

#include "panes/Pane.h"

// Worked number, width 101, step 2: the division comes first, 2 x (101 / 3) = 66, so the left edge
// is right - 66. Step 3 or above gives the whole frame.
Rect SlideAnimator::WholeThirdsFrame(const Rect& full, int8_t step) {
  if (step >= kSteps) return full;
  return Rect{full.top, full.right - step * (full.Width() / 3), full.bottom, full.right};
}

// Multiplying first rounds differently. Width 101, step 2 gives 202 / 3 = 67, one pixel wider than
// the whole-thirds frame.
Rect SlideAnimator::ScaledThirdsFrame(const Rect& full, int8_t step) {
  if (step >= kSteps) return full;
  return Rect{full.top, full.right - step * full.Width() / 3, full.bottom, full.right};
}

SlideAnimator::FrameFunction SlideAnimator::WholeThirds(const Rect& full) {
  return [full](int8_t step) { return WholeThirdsFrame(full, step); };
}

SlideAnimator::FrameFunction SlideAnimator::ScaledThirds(const Rect& full) {
  return [full](int8_t step) { return ScaledThirdsFrame(full, step); };
}

SlideAnimator::SlideAnimator(Pane& pane, Rules rules) : pane_(pane), rules_(std::move(rules)) {}

Rect SlideAnimator::FrameAt(int8_t step) const {
  // Steps 3 and above, and an animator built without a frame rule, get the frame given to
  // SetFullFrame.
  if (step >= kSteps || !rules_.frameAt) return full_;
  return rules_.frameAt(step);
}

void SlideAnimator::Arm() {
  // The generation rides in the timer's first value: a timer of an earlier
  // start finds another one and does nothing.
  ++generation_;
  pane_.SetTimer(kTimer, kInterval, generation_);
}

void SlideAnimator::SlideIn() {
  opening_ = true;
  step_ = 1;
  Arm();
  pane_.SetFrame(FrameAt(step_));
}

void SlideAnimator::SlideOut() {
  opening_ = false;
  step_ = 2;
  Arm();
  pane_.SetFrame(FrameAt(step_));
}

bool SlideAnimator::OnTimer(uint32_t id, uintptr_t a) {
  if (id != kTimer) return false;
  // A stale generation, or a step outside 1..2, is swallowed and nothing moves.
  if (a != generation_ || step_ <= 0 || step_ >= kSteps) return true;
  step_ = static_cast<int8_t>(step_ + (opening_ ? 1 : -1));
  if (step_ == 0) {
    if (rules_.atZero) rules_.atZero();
    return true;
  }
  // Opening runs 1, 2, 3 and stops at 3 with no new timer. Closing runs 2, 1, 0 and ends in
  // atZero, also with no new timer.
  if (step_ < kSteps) Arm();
  pane_.SetFrame(FrameAt(step_));
  pane_.Invalidate(nullptr);
  return true;
}
