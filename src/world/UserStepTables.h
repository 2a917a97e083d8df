#pragma once
// The player's one-cell step: which walk pose each frame shows and how far
// the figure (and, the other way, the map view) has moved at each frame.
// A step is 4 frames, or 8 for the smoother scroll setting, and always 28
// by 14 pixels; the player pane and the map view's scroll read the same
// tables so that the figure stays put on the screen while the map moves.
#include <cstdint>

namespace userstep {

constexpr int32_t kShortFrames = 4;
constexpr int32_t kLongFrames = 8;
// One step lasts 4 x 114 ms whatever the frame count.
constexpr int32_t kBaseFrameInterval = 114;

// 4, or 8 when the scroll level is above 0.
constexpr int32_t FrameCount(int32_t scrollLevel) { return scrollLevel > 0 ? kLongFrames : kShortFrames; }
constexpr int32_t FrameInterval(int32_t frames) { return kBaseFrameInterval / (frames / kShortFrames); }

// Frame f of a step of n frames (n 4 or 8, f 0..n); anything else gives 0.
// The walk pose shown; pose 0 ends the step.
int32_t StepPoseTable(int32_t n, int32_t f);
// Pixels moved since the start of the step, along the screen's x (28 in
// all) and y (14 in all).
int32_t StepOffsetX(int32_t n, int32_t f);
int32_t StepOffsetY(int32_t n, int32_t f);
// Pixels moved by frame f alone (f 1..n).
int32_t StepIncrementX(int32_t n, int32_t f);
int32_t StepIncrementY(int32_t n, int32_t f);

}  // namespace userstep
