#pragma once
#include <cstdint>

#include "panes/ButtonControlPane.h"

class TextBoxPane;

// The caption both text buttons carry: a read-only text box centred on the
// button, one pixel down and right while pressed, greyed while disabled.
class ButtonCaption {
 public:
  static constexpr uint32_t kTextColour = 20;
  static constexpr uint32_t kBackColour = 31;
  static constexpr uint32_t kEnabledColour = 31;
  static constexpr uint32_t kDisabledColour = 26;

  ButtonCaption(const char* caption, const Rect& bounds);
  ~ButtonCaption();
  ButtonCaption(const ButtonCaption&) = delete;
  ButtonCaption& operator=(const ButtonCaption&) = delete;

  // The caption's place for a caption of n bytes on a button of bounds b.
  static Rect CaptionRect(int32_t n, const Rect& b);

  void Attach(Pane* button);
  void Detach();
  void Place(uint8_t pressed);
  void SetColour(uint32_t colour);
  int16_t Get(char* buffer, int16_t max) const;
  TextBoxPane* Box() const { return box_; }

 private:
  TextBoxPane* box_ = nullptr;
  Rect rect_;
};

// A button drawn as a bevel over the dialog back, with a caption.
class TextButtonControlPane : public ButtonControlPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kBackImage = "DlgBack.epf";

  TextButtonControlPane(const char* caption, const Rect* rect);
  ~TextButtonControlPane() override;

  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  void Draw() override;
  void SetState(uint8_t state) override;
  void Enable() override;
  void Disable() override;
  // At most max bytes of the caption and a 0; the count copied.
  virtual int16_t GetCaption(char* buffer, int16_t max) const { return caption_.Get(buffer, max); }

  TextBoxPane* CaptionBox() const { return caption_.Box(); }

 private:
  ButtonCaption caption_;
};

// A button drawn with a wide button picture ("btn220.epf" below 300 pixels,
// "buttonex.epf" from 300 on), with a caption.
class TextButtonExControlPane : public ButtonControlPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kNarrowImage = "btn220.epf";
  static constexpr const char* kWideImage = "buttonex.epf";
  static constexpr int32_t kWideFrom = 300;

  TextButtonExControlPane(const char* caption, const Rect* rect);
  ~TextButtonExControlPane() override;

  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  void Draw() override;
  void SetState(uint8_t state) override;
  void Enable() override;
  void Disable() override;
  virtual int16_t GetCaption(char* buffer, int16_t max) const { return caption_.Get(buffer, max); }

  TextBoxPane* CaptionBox() const { return caption_.Box(); }
  // The picture Draw uses for this width.
  const char* ImageName() const { return BoundsRect()->Width() < kWideFrom ? kNarrowImage : kWideImage; }

 private:
  ButtonCaption caption_;
};
