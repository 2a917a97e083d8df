#pragma once
// The sample data of the moderator's sanction tool: the confirmation's
// layout "lbang.txt" (its buttons from the friend list's pictures), a ban
// list in the file's own record form, and an article list of authors for
// the pane gallery and the tests.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"

namespace sanction_sample {

// The dialog in its own coordinates; the list's rectangle is 100 pixels
// high, so 7 rows of 13 fit.
constexpr int kNotifyWidth = 360;
constexpr int kNotifyHeight = 200;
constexpr Rect kTitle{10, 10, 30, 350};
constexpr Rect kText{36, 10, 136, 350};
constexpr Rect kOk{160, 90, 180, 150};
constexpr Rect kCancel{160, 210, 180, 270};

std::string NotifyLayout();  // "lbang.txt"

// One record: '-', the name filled with '-' to 32 bytes, the count digit,
// the nine-digit date, "\r\n".
std::string Record(const std::string& name, char count, uint32_t date);

}  // namespace sanction_sample
