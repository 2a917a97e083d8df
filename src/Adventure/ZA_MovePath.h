#pragma once
#include <cstdint>
#include <deque>

class ZA_LivingObject;

// The way a living object walks to a cell: a breadth-first search over its
// map's grid gives the steps, which are handed out one direction at a time.
// When the mover is not where the path expected it (a step was refused) or
// something new blocks the next step, the path searches again from where
// the mover stands. A destination that cannot be reached gives the way to
// the reachable cell nearest to it.
class ZA_MovePath {
 public:
  // What NextDirection returns when there is no step to take.
  static constexpr uint8_t kNoStep = 4;

  explicit ZA_MovePath(ZA_LivingObject* mover) : mover_(mover) {}

  void SetMover(ZA_LivingObject* mover);
  // A new destination drops the steps; the same one again keeps them.
  void SetDestination(int32_t x, int32_t y);
  // Searches from the mover's cell; true when the destination was reached.
  bool Search();
  // The search proper; true when the destination was reached. The
  // destination itself is never tested for passability, so a way may end
  // on an occupied cell.
  bool FindShortcut(int32_t startX, int32_t startY, int32_t destX, int32_t destY);
  // The next direction 0 to 3, or kNoStep.
  uint8_t NextDirection();

  int32_t GetDestinationX() const { return destX_; }
  int32_t GetDestinationY() const { return destY_; }
  int32_t GetTrackedX() const { return trackedX_; }
  int32_t GetTrackedY() const { return trackedY_; }
  const std::deque<uint8_t>& GetSteps() const { return steps_; }

 private:
  void BuildSteps(int32_t startX, int32_t startY, int32_t endX, int32_t endY);

  ZA_LivingObject* mover_;
  int32_t trackedY_ = 0;
  int32_t trackedX_ = 0;
  int32_t destY_ = -1;
  int32_t destX_ = -1;
  std::deque<uint8_t> steps_;
};
