#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/Display.h"

// A blocking video player onto a display surface of its own: each video
// plays in a loop of its own until it ends or, when skippable, a key press
// or a left click stops it. The intro pane (CIPane) is what start-up uses;
// this player is kept for tools.
namespace ci {

constexpr int32_t kSkipFrameLimit = 110;

// 0, or -1 without a display, -3 for a depth other than 16 bits, -5 when
// the surface cannot be created.
int32_t Init(int32_t width, int32_t height, int32_t bitsPerPixel);
// Plays the first video (skippable during its first 110 frames when a
// second follows), then the second (not skippable).
void PlayIntro(const uint8_t* first, size_t firstSize, const uint8_t* second, size_t secondSize);
void Shutdown();

// 0 played, 1 skipped, -1 failed. The log, when given, gets the player's
// progress lines.
int32_t PlayOne(const uint8_t* data, size_t size, plat::DisplaySurface* surface, bool sound, bool skippable,
                int32_t frameLimit, std::FILE* log);

}  // namespace ci
