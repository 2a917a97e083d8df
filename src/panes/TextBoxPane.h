#pragma once
// A read-only text label on the text editor: the captions of text buttons
// and the prompts of input lines. It never takes input.
#include <cstdint>

#include "panes/TextEditPane.h"

class TextBoxPane : public TextEditPane {
 public:
  DECLARE_CLASSINFO()

  TextBoxPane(int32_t width, int32_t height, uint8_t transparent, uint32_t textColour, uint32_t backColour,
              const char* text);

  bool WantsImeInput() const override { return false; }
  bool OnContentMouseEvent(Event&) override { return false; }
  bool OnContentKeyEvent(Event&) override { return false; }
};
