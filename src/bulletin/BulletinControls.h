#pragma once
// The controls the reading and writing dialogs of the board share: labels
// and fields at a layout control's rectangle in its two colours, the
// read-only content view of an article or mail, and the date text. Each
// reads the named control of the layout that is current.
#include <cstdint>
#include <string>

class GUI;
class ScrollableControlPane;
class StaticTextControlPane;
class TextEditControlPane;

namespace bulletin {

// The content view's text area is this much narrower than its control (the
// scroll bar's room).
constexpr int32_t kContentBarRoom = 16;
// What the writing fields let the player type.
constexpr int16_t kTitleField = 60;
constexpr int16_t kContentField = 3000;

StaticTextControlPane* MakeLabel(GUI& gui, const char* control, const char* text);
// An empty field; maxLength 0 leaves the editor's own limit.
TextEditControlPane* MakeField(GUI& gui, const char* control, bool verticalBar, int16_t maxLength, bool takesEnter);
// The content, read-only with a visible caret at its start and a vertical
// scroll bar. It shows up to the editor's limit (32,766 bytes).
ScrollableControlPane* MakeContentView(GUI& gui, const char* control, const std::string& content);
// "%2d/%2d".
std::string DateText(uint8_t month, uint8_t day);

}  // namespace bulletin
