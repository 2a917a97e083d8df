#pragma once
// Fixtures of the information window's event and monster pages: the layouts
// "llevent.txt" and "lldi.txt" with their pictures (the row picture, the
// three state icons, the thirteen captioned group buttons "ldi001.epf" to
// "ldi013.epf", PREV and NEXT, the separator line, the captioned event
// group tabs), plain monster sprites of a chosen
// height, and sample "SEvent%d" and "SMonster%d" tables. Shared by the tests
// and the pane gallery.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "support/formats/ArchiveWriter.h"
#include "support/formats/MetaTableWriter.h"

namespace info_pages_sample {

// Where a page's content stands, relative to the window's background.
inline constexpr Rect kContent{0, 0, 340, 580};
// The event list inside the view, and one row.
inline constexpr Rect kEventList{10, 10, 330, 570};
inline constexpr Rect kEventBase{0, 0, 76, 540};
inline constexpr Rect kEventIcon{6, 6, 26, 26};
inline constexpr Rect kEventTitle{4, 34, 16, 530};
inline constexpr Rect kEventDesc{16, 34, 72, 530};
// The monster book: the list's rectangle and its columns.
inline constexpr Rect kMonsterContent{130, 4, 336, 576};
inline constexpr int32_t kNameX = 0, kNameWidth = 100;
inline constexpr int32_t kPictureX = 100, kPictureWidth = 80;
inline constexpr int32_t kDescX = 180;
inline constexpr int32_t kDefaultDescWidth = 300;
// The group buttons' grid: the first cell and the steps to the next column
// and the second row.
inline constexpr Rect kFirstGroupCell{4, 70, 40, 140};
inline constexpr int32_t kGroupColumnStep = 75;
inline constexpr int32_t kGroupRowStep = 42;
// Palette indices of the pictures, apart from each other so that a test can
// tell them apart, and on the sample palette's bands: a blue row under the
// light text, green, yellow and red state icons, a light page under the
// monster book's dark text.
inline constexpr uint8_t kRowColour = 108, kIconColours[3] = {88, 151, 40}, kLineColour = 12;
inline constexpr uint8_t kEventBackColour = 6, kMonsterBackColour = 28;

// The caption of event group or monster group n (from 1) on its button.
std::string GroupCaption(int n);
// The event page's seven sub-tab buttons: frame 2(n-1) raised and 2(n-1)+1
// pressed for group n, each kEventTabWidth x kEventTabHeight. The
// information window's own layout names them; the pane gallery, which
// builds the page without it, takes them from here.
inline constexpr const char* kEventTabPicture = "levtab.epf";
inline constexpr int kEventGroups = 7, kEventTabWidth = 56, kEventTabHeight = 20;

std::string EventLayout();
// descWidth: the width of the description column "CDESC".
std::string MonsterLayout(int32_t descWidth = kDefaultDescWidth);
// The two layouts and their pictures, for "advg.dat".
std::vector<qvfmt::ArchiveEntry> Entries(int32_t descWidth = kDefaultDescWidth);

// A sprite of two frames (facings) of width by height, its hot spot in the
// middle of the bottom edge; "mns%03d.mpf" of "hades.dat" with number.
qvfmt::ArchiveEntry SpriteEntry(uint16_t number, int height, int width = 40);

// The text with blanks added so that, cut into lines of `columns` bytes as
// the monster list's text box cuts it (one blank at a line's start
// skipped), every line ends between two words; a word longer than a line
// is still cut.
std::string FitToLines(const std::string& text, int32_t columns);

// Sample tables for group n (1 to 7, 1 to 13). A monster table holds the
// sample monsters from kind `first` on (0 the squirrel ... 4 the king, as
// monster_sample::kSprites), each with its own picture and a description
// fitted to the default description column.
std::vector<qvfmt::MetaRowContents> EventTable(int n);
std::vector<qvfmt::MetaRowContents> MonsterTable(int n, int first);

}  // namespace info_pages_sample
