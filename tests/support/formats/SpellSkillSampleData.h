#pragma once
// The spell and skill pages' fixtures: the icon view's and the property
// dialog's layout files, their pictures (the three icon looks of both pages
// each in its own colour, the class backgrounds, the group buttons), and an
// "SClass5" table of a few spells and skills on every sub-tab, the monk's
// second-level ones in three groups. Shared by the tests and the gallery.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/MetaTableWriter.h"

namespace spell_skill_sample {

inline constexpr Rect kViewFrame{0, 0, 180, 240};
inline constexpr Rect kContentRect{10, 10, 150, 230};
// 300 wide and 200 high: the dialog lands at (140, 170, 340, 470).
inline constexpr Rect kPropertyRect{0, 0, 200, 300};
// The description's place holds ten line slots (pens 12 pixels apart from
// its top + 12), below the icon, above the OK button; the well under the
// title and the description is of kWellColour, dark enough for the light
// text and the red of unmet requirements.
inline constexpr Rect kDescriptionRect{52, 16, 184, 284};
inline constexpr Rect kPropertyWell{10, 10, 176, 290};
inline constexpr uint8_t kWellColour = 96;
inline constexpr int32_t kTextInk = 20;
inline constexpr int32_t kTextPaper = 31;
// The group buttons' rectangles, i from 0 to 2.
Rect GroupButtonRect(int32_t i);
// The palette index of icon look 1 to 3: 60 times the look on the spell
// page, 20 more on the skill page (far apart, so that they differ on the
// screen too).
inline constexpr uint8_t IconColour(int look, bool spell) { return static_cast<uint8_t>(60 * look + (spell ? 0 : 20)); }
inline constexpr int32_t kIconFrames = 4;

std::string ViewLayout();      // "llspell.txt"
std::string PropertyLayout();  // "llsprop.txt"
// The two layouts and every picture, for "advg.dat".
std::vector<qvfmt::ArchiveEntry> Entries();
// A table of class 5: spells on all three sub-tabs, a skill of each.
std::vector<qvfmt::MetaRowContents> ClassRows();

}  // namespace spell_skill_sample
