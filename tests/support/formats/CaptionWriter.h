#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/formats/EpfWriter.h"
#include "support/formats/FontFileWriter.h"

// Words and bevels drawn into EPF frames with the sample font's glyphs: the
// captions of every interface picture of the sample data set (buttons,
// labels, menu items). Indices are those of the sample palette.
namespace qvfmt {

using GlyphMap = std::map<uint16_t, FontGlyph>;

// The glyphs captions are drawn with; the sample-data builder and the pane
// harness install the sample font's. Without them a caption is drawn as a
// row of small boxes, one per character.
void SetCaptionFont(GlyphMap glyphs);
bool HasCaptionFont();

// Palette indices of the sample palette's grey ramp and colours.
namespace ink {
constexpr uint8_t kBlack = 1;
constexpr uint8_t kShadow = 6;
constexpr uint8_t kDark = 12;
constexpr uint8_t kFace = 20;
constexpr uint8_t kLight = 26;
constexpr uint8_t kHighlight = 30;  // 31 is the dark of text on white
constexpr uint8_t kRed = 60;
constexpr uint8_t kGreen = 92;
constexpr uint8_t kBlue = 124;
constexpr uint8_t kGold = 152;
}  // namespace ink

// A frame of width x height pixels of index 0 (transparent).
EpfFrame BlankFrame(int width, int height);
// Pixels in the frame's own coordinates (row 0 is its top row); outside
// writes are ignored.
void PutPixel(EpfFrame& f, int row, int col, uint8_t index);
void FillBox(EpfFrame& f, int top, int left, int bottom, int right, uint8_t index);
// A bevel two pixels wide around the box: light on top and left, dark on
// bottom and right (swapped when sunken), over a face of `face`.
void DrawBevel(EpfFrame& f, int top, int left, int bottom, int right, bool sunken, uint8_t face);

// Pixels the text takes (sum of the advances, 6 per byte without a font).
int TextWidth(const std::string& text);
int TextHeight();
// Text with its cell's top-left at (row, col).
void DrawText(EpfFrame& f, int row, int col, const std::string& text, uint8_t index);
// The text centred in the box, one pixel further down and right when
// pressed.
void DrawCentredText(EpfFrame& f, int top, int left, int bottom, int right, const std::string& text,
                     uint8_t index, bool pressed = false);

// A button face of the whole frame with the caption centred on it:
// look 0 raised, 1 pressed (sunken, text moved), 2 disabled (flat, greyed).
void DrawCaption(EpfFrame& f, const std::string& text, int look);

// What the legibility check reads: each text drawn into a picture, its ink
// and how many pixels of each index lay under its cell before it was drawn
// (transparent ones left out). Disabled captions are not recorded: they
// are greyed on purpose.
struct DrawnText {
  std::string text;
  uint8_t ink = 0;
  std::map<uint8_t, int> under;
};
// Texts drawn from now on are appended to the log; null stops.
void RecordDrawnTexts(std::vector<DrawnText>* log);

}  // namespace qvfmt
