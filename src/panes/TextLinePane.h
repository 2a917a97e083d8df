#pragma once
// A one-line read-only display that keeps a copy of the last text set; the
// terminal start screen shows its lines with it. Neither the text nor the
// scroll bars react to input.
#include <cstdint>
#include <string>

#include "panes/TextEditPane.h"

class TextLinePane : public TextEditPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint32_t kBackColour = 31;

  TextLinePane(int16_t width, int16_t height, uint32_t textColour);

  // Replaces the whole text; a text longer than any editor holds is cut at
  // a character.
  void SetText(const char* text);
  const std::string& GetKeptText() const { return kept_; }

  bool WantsImeInput() const override { return false; }
  bool OnMouseEvent(Event&) override { return false; }
  bool OnKeyEvent(Event&) override { return false; }

 private:
  std::string kept_;
};
