// The text line: a read-only editor that keeps a copy of its text.
#include "panes/TextLinePane.h"

#include <cstring>
#include <string_view>

#include "platform/CodePage.h"

const ClassInfo TextLinePane::classInfo(nullptr, &TextEditPane::classInfo);

TextLinePane::TextLinePane(int16_t width, int16_t height, uint32_t textColour)
    : TextEditPane(width, height, width, height, textColour, kBackColour, 0, 0, kTransparent) {
  SetCopyMode(1);
  SetEditable(0);
}

void TextLinePane::SetText(const char* text) {
  const std::string_view v(text ? text : "", text ? std::strlen(text) : 0);
  kept_ = std::string(plat::CutText(v, static_cast<size_t>(kMaxTextBytes)));
  SetSelection(0, 32767);
  InsertText(kept_.c_str());
}
