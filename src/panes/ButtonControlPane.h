#pragma once
#include <cstdint>

#include "panes/ControlPane.h"

// The buttons of dialogs: the invisible button over an area its dialog draws
// itself, and the image button with its standard looks from "butt001.epf".
// Every button is focusable and takes Enter; a focused button reports Enter
// and Space to its dialog as a click.
class ButtonControlPane : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  explicit ButtonControlPane(const Rect* rect);

  bool OnKeyEvent(Event& event) override;
  void LoseFocus() override;
  void GainFocus() override;
  uint8_t HitTest(Point p) const override;

  bool IsFocused() const { return focused_ != 0; }

 private:
  uint8_t focused_ = 0;
};

class ImageButtonControlPane : public ButtonControlPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kNoStandard = 255;
  static constexpr int32_t kFocusColour = 31;
  // Image indices.
  static constexpr int32_t kNormal = 0;
  static constexpr int32_t kPressed = 1;
  static constexpr int32_t kDisabled = 2;

  // number: the first of the button's three frames in "butt001.epf", or 255
  // for the three given pictures (a null picture stays empty).
  ImageButtonControlPane(int32_t number, const Rect* rect, const PixMap* normal, const PixMap* pressed,
                         const PixMap* disabled);

  void SetImages(int32_t number, const PixMap* normal, const PixMap* pressed, const PixMap* disabled);

  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  void Draw() override;
  void SetState(uint8_t state) override;
  void Enable() override;
  void Disable() override;

  int32_t StandardNumber() const { return number_; }
  int32_t ImageIndex() const { return imageIndex_; }
  const PixMap& Image(int32_t index) const { return images_[index]; }

 private:
  int32_t number_ = kNoStandard;
  int32_t imageIndex_ = kNormal;
  PixMap images_[3];
};

// The bounds of frame 0 of "butt001.epf", read once; the cache counts as
// empty while its right edge is 0, so a missing picture is looked for again.
Rect* GetStandardButtonBounds(Rect* out);
// Keeps the rectangle's top-left corner and gives it the standard size.
void SetStandardButtonRect(Rect* rect);
// Forgets the cached size (tests with another button picture).
void ResetStandardButtonBounds();
