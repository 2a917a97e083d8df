// The player's step tables.
#include "world/UserStepTables.h"

namespace userstep {

namespace {

// clang-format off
constexpr int32_t kUserStepPoses[2][9] = {
    {0, 1, 2, 3, 4},
    {0, 1, 1, 2, 2, 3, 3, 4, 4},
};
// Cumulative x offset at frame f; row 0 serves 4-frame steps (f 0..4), row 1 serves 8-frame steps
// (f 0..8), and both end at 28.
constexpr int32_t kUserStepX[2][9] = {
    {0, 7, 14, 21, 28},
    {0, 4, 7, 11, 14, 18, 21, 25, 28},
};
// Cumulative y offset, ending at 14 in both rows.
constexpr int32_t kUserStepY[2][9] = {
    {0, 3, 7, 11, 14},
    {0, 2, 4, 5, 7, 9, 10, 12, 14},
};
// clang-format on

// The table row of a frame count; -1 for a count without tables.
int32_t UserStepRow(int32_t n, int32_t f) {
  // f may equal n, because a step of n frames has n + 1 entries. For example, n 4 with f 5 gives
  // -1, so the callers return 0.
  if (f < 0 || f > n) return -1;
  if (n == kShortFrames) return 0;
  if (n == kLongFrames) return 1;
  return -1;
}

}  // namespace

// Counts other than 4 and 8, and frames out of range, give pose 0.
int32_t StepPoseTable(int32_t n, int32_t f) {
  const int32_t row = UserStepRow(n, f);
  return row < 0 ? 0 : kUserStepPoses[row][f];
}

int32_t StepOffsetX(int32_t n, int32_t f) {
  const int32_t row = UserStepRow(n, f);
  return row < 0 ? 0 : kUserStepX[row][f];
}

int32_t StepOffsetY(int32_t n, int32_t f) {
  const int32_t row = UserStepRow(n, f);
  return row < 0 ? 0 : kUserStepY[row][f];
}

// The difference of consecutive offsets. For n 8 and f 3 that is 11 - 7 = 4 pixels, and the
// increments for f 1..n sum to 28.
int32_t StepIncrementX(int32_t n, int32_t f) { return f < 1 || f > n ? 0 : StepOffsetX(n, f) - StepOffsetX(n, f - 1); }

int32_t StepIncrementY(int32_t n, int32_t f) { return f < 1 || f > n ? 0 : StepOffsetY(n, f) - StepOffsetY(n, f - 1); }

}  // namespace userstep
