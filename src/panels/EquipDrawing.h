#pragma once
// What the player's equipment window and the other player's look window
// share: the parts of their one layout ("lequip.txt") that both read, and
// the drawing of the fourteen slots, the nation flag, the standing figure,
// the emoticon with its description and the name centred on its line.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Geometry.h"
#include "display/GrafPort.h"

class Canvas;
class GUI;

namespace equip_drawing {

inline constexpr int32_t kSlotCount = 14;
inline constexpr const char* kLayout = "lequip.txt";
inline constexpr const char* kSlotNames[kSlotCount] = {"WEAPON", "ARMOR", "SHIELD", "HEAD", "EAR",  "NECK", "LHAND",
                                                       "RHAND",  "LARM",  "RARM",   "BELT", "LEG",  "FOOT", "CAPE"};
inline constexpr const char* kTextControls[4] = {"TITLETEXT", "CLASSTEXT", "CLANTEXT", "CLANTITLETEXT"};
// Texts are drawn with the 12-pixel font at 6 pixels a byte.
inline constexpr int32_t kCellWidth = 6;
inline constexpr uint8_t kTextColour = 20;
inline constexpr int32_t kFigureWidth = 110;
inline constexpr int32_t kFigureHeight = 84;
inline constexpr int32_t kFlagNameCap = 255;

// The layout's pieces, read once when a window is built.
struct LayoutParts {
  Rect noname;  // the window's frame
  PixMap emptyPictures[kSlotCount];
  Rect slotRects[kSlotCount];
  Rect groupButtonRect;
  PixMap groupPictures[2][2];  // GROUPBTN, GROUPBTN2; normal, pressed
  Rect nameRect, flagRect;
  std::string flagImage;
  uint8_t hasFigure = 0;
  Rect figureRect;
  uint8_t hasState = 0;
  std::string emoticonImage;
  int32_t highestEmoticon = 0;
  Rect emoticonRect, stateRect;
};

// Reads the parts from the current layout (the caller made kLayout
// current); the background image's name, when "Noname" has one, goes to
// background.
void LoadParts(GUI& gui, LayoutParts* parts, std::string* background);

// What one window shows.
struct Shown {
  const uint16_t* icons = nullptr;  // kSlotCount wire icon numbers, 0 empty
  uint8_t nation = 0;               // 0: no flag
  const uint32_t* look = nullptr;   // seven appearance words; null: no figure
  int32_t emoticon = 0;
  std::string_view name;  // drawn as it is (no prefix)
  bool nameColoured = false;
  uint8_t red = 0, green = 0, blue = 0;
};

// Draws the name (when not empty, in its colour when it has one, the pen
// back at the default colour after it), the slots, the flag, the figure
// (on the figure canvas, when there is one) and the emoticon.
void Draw(Canvas& window, const LayoutParts& parts, const Shown& shown, Canvas* figure);

// The pen's starting point for a text centred in area at 6 pixels a byte,
// on the area's bottom line.
Point CentredPen(const Rect& area, int32_t length);

}  // namespace equip_drawing
