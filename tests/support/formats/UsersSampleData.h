#pragma once
// The sample data of the user count window and the online users list: the
// window's layout "luser.txt" and its pictures "luser.epf" (in "advg.dat"),
// the users list's background "UsrsList.epf" (in the main archive), and
// recorded packets of an online server for the pane gallery and the tests.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"

namespace users_sample {

inline constexpr const char* kUsersImage = "luser.epf";
// The window in its own coordinates.
constexpr int kUsersWidth = 384;
constexpr int kUsersHeight = 280;
// Category button 0 ("CountryBtn") and the step to the next ("MasterBtn").
constexpr Rect kFirstButton{28, 8, 46, 84};
constexpr int kButtonStep = 20;
constexpr Rect kFirstCount{30, 86, 44, 112};
constexpr Rect kTotal{226, 60, 240, 112};
constexpr Rect kList{28, 120, 268, 376};
constexpr Rect kClose{250, 8, 270, 84};
// Frames of "luser.epf": the window, the nine highlighted buttons, the
// close button's two looks, the eight icons.
constexpr int kHighlightFrame = 1;
constexpr int kCloseFrame = 10;
constexpr int kIconFrame = 12;
constexpr int kIconSize = 12;

std::string UsersLayout();                // "luser.txt"
std::vector<uint8_t> UsersPictures();     // "luser.epf"
std::vector<uint8_t> UsersListBackground();  // "UsrsList.epf": 608 x 373

// A 0x36 payload of a few users of every class (one marked, two in groups,
// one with a rank prefix, one with an icon past the eighth).
std::vector<uint8_t> UserCountsPacket();
// The users list's packet (no opcode): three groups naming kListNames users.
constexpr int kListNames = 9;
std::vector<uint8_t> UsersListPacket();

}  // namespace users_sample
