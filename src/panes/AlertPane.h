#pragma once
#include <cstdint>
#include <string>

#include "core/LObject.h"
#include "panes/DialogPane.h"

class SBlockInput;

// The message box: a text above one or two standard buttons, sized to the
// text, centred on its owner (or a given area), above every modal level.
// It shows itself from its constructor and throws itself away when one of
// its buttons is activated, or when the server locks the player's input.
// Subclasses only override the two hooks, which run before it closes.
//
// Controls: 0 the first button, 1 the text, 2 the second button (two
// buttons only).
class AlertPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kNoSecondButton = -1;
  static constexpr int32_t kDefaultLineChars = 40;
  static constexpr int32_t kPixelsPerChar = 6;
  static constexpr int32_t kLineHeight = 12;
  static constexpr int32_t kMargin = 12;
  static constexpr int32_t kButtonGap = 10;
  static constexpr int32_t kTextColour = 255;

  // The layout of a text: the alert's size, its button rectangles and the
  // text's rectangle, in the alert's own coordinates.
  struct Layout {
    int32_t width = 0;
    int32_t height = 0;
    Rect firstButton;
    Rect secondButton;  // two buttons only
    Rect text;
  };
  // Lines end at 0x0A; every line takes whole rows of lineChars characters,
  // at least one. The text is only read.
  static Layout Measure(const char* text, int32_t lineChars, bool twoButtons, int32_t buttonWidth,
                        int32_t buttonHeight);

  // Centred on area, or on the owner's frame when area is null.
  AlertPane(const char* text, Pane* owner, int32_t button1, int32_t button2, const Rect* area);
  // Centred on the owner's frame, with lineChars characters per line.
  AlertPane(const char* text, Pane* owner, int32_t button1, int32_t button2, int32_t lineChars);
  ~AlertPane() override;

  virtual void OnFirstButton() {}
  virtual void OnSecondButton() {}

  bool HandlePacket(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  // What HandlePacket does with a parsed input lock; always false.
  bool HandleBlockInput(const SBlockInput* packet);

  // Takes the alert away without running a button's hook: an owner that
  // no longer needs it (a waiting alert whose wait is over).
  void Close();

  Pane* Owner() const { return owner_.Get(); }
  const std::string& Text() const { return text_; }
  bool IsClosed() const { return closed_; }

 private:
  void Build(const char* text, Pane* owner, int32_t button1, int32_t button2, const Rect* area, int32_t lineChars);

  LiveRef<Pane> owner_;
  std::string text_;
  bool closed_ = false;
};
