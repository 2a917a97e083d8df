#pragma once
#include <string>
#include <vector>

#include "support/ArchiveWriter.h"

// The story screens' share of the sample data set: the intro movie's
// script and its three 640 x 480 pictures, and the game-over, continue and
// title pictures. Entries by archive file name (all in "advg.dat").
namespace story_sample {

constexpr const char* kIntroName = "intro";
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The intro's script: three "#file" lines (the last a cut) and the text.
std::string IntroScript();
// A 640 x 480 picture: 0 to 2 the intro's, 3 game over, 4 continue, 5 title.
std::vector<uint8_t> StoryPicture(int which);

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

}  // namespace story_sample
