// The text box: a label made of a read-only editor without scroll bars.
#include "panes/TextBoxPane.h"

const ClassInfo TextBoxPane::classInfo(nullptr, &TextEditPane::classInfo);

TextBoxPane::TextBoxPane(int32_t width, int32_t height, uint8_t transparent, uint32_t textColour,
                         uint32_t backColour, const char* text)
    : TextEditPane(width, height, width, height, textColour, backColour, 0, 0, transparent ? kTransparent : 0) {
  if (text) InsertText(text);
  SetEditable(0);
}
