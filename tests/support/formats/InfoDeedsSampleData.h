#pragma once
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/MetaTableWriter.h"

// The record-of-deeds page and the help page's keyboard and interface
// guides of the information window: their layout files and pictures, and a
// deeds list, a portrait block and an "SGUIInfo" table to fill them. All
// entries go to "advg.dat". Shared by the tests and the sample data set.
namespace info_deeds_sample {

std::vector<qvfmt::ArchiveEntry> Entries(const std::string& archive);

// Where the pages' controls lie (page coordinates).
inline constexpr Rect kPortraitRect{20, 20, 76, 68};
inline constexpr Rect kListRect{100, 20, 320, 320};
inline constexpr Rect kProfileRect{20, 340, 200, 560};
inline constexpr Rect kChangeRect{210, 480, 230, 560};
inline constexpr Rect kKeyContent{10, 10, 330, 570};
// Relative to kKeyContent, as in the layout.
inline constexpr Rect kHotkeyRect{60, 20, 200, 540};
inline constexpr int kKeySize = 24;
// Key i's rectangle relative to kKeyContent: a row of twelve, each 20
// pixels right of the last, so that neighbours overlap by 4.
Rect KeyRect(int key);
inline constexpr Rect kGuiRect{20, 20, 200, 300};
inline constexpr Rect kGuideDescRect{20, 320, 320, 570};

// "llhelpt.epf": the help page's two sub-tab buttons, for a help page
// shown without the window's layout.
inline constexpr int kHelpTabWidth = 116, kHelpTabHeight = 24;

std::string DeedsLayout();     // "lqorvin2.txt"
// The stand-alone deeds window's "lqorvins.txt": the sheet, the name's
// "Title", the list and "Close".
inline constexpr Rect kOlderSheet{0, 0, 300, 340};
inline constexpr Rect kOlderTitle{10, 20, 30, 320};
inline constexpr Rect kOlderList{40, 20, 250, 320};
inline constexpr Rect kOlderClose{262, 250, 286, 320};
std::string OlderDeedsLayout();
std::string KeyboardLayout();  // "lkey.txt"
std::string GuideLayout();     // "llgui.txt"

// A deeds list on the wire: three deeds, the first keyed "first-step".
std::vector<uint8_t> DeedsList();
// A portrait-and-profile block from its rest-length field on, with a
// portrait (the 48 x 56 picture form) when withPortrait, and the profile.
std::vector<uint8_t> PortraitBlock(bool withPortrait, const std::string& profile);
// The rows of an "SGUIInfo" table: two areas, the second with a picture.
std::vector<qvfmt::MetaRowContents> GuideTable();

}  // namespace info_deeds_sample
