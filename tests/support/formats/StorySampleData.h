#pragma once
#include <string>
#include <vector>

#include "support/formats/ArchiveWriter.h"

// The story screens' share of the sample data set: the intro movie's
// script and its three 640 x 480 pictures, and the game-over, continue and
// title pictures ("advg.dat"); the background story's six chapters and the
// staff credits (texts in "national.dat", chapter pictures and palettes in
// "Qorvin.dat", the credits' picture "staff.epf" in "advg.dat"). Entries by
// archive file name.
namespace story_sample {

constexpr const char* kIntroName = "intro";
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kStoryChapters = 6;

// The intro's script: three "#file" lines (the last a cut) and the text.
std::string IntroScript();
// A 640 x 480 picture: 0 to 2 the intro's, 3 game over, 4 continue, 5 title.
std::vector<uint8_t> StoryPicture(int which);

// Chapter 1 to 6 of the background story ("story1.tbl" ...): two pages
// each, in the double-byte code page.
std::string BackgroundStoryText(int chapter);
// "staff.tbl".
std::string StaffText();
// "backpal1.pal" ...: the default palette with the glow ramps at 208 to 239.
std::vector<uint8_t> BackgroundPalette(int chapter);
// "bkstory1.epf" ...: one 640 x 480 frame.
std::vector<uint8_t> BackgroundPicture(int chapter);

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

}  // namespace story_sample
