#pragma once
#include <cstdint>
#include <string>

#include "panes/ControlPane.h"

class TextEditPane;

// The text editor as a dialog control: an input field (with a password
// mode and limits) that is editable exactly while it has the focus, and the
// fixed texts shown through the same editor. The editor is the control's
// child, inset by 2 pixels, and draws itself; the control hands it the
// events the dialog routes here.
class TextEditControlPane : public ControlPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kInset = 2;

  TextEditControlPane(const char* text, uint8_t transparentBackground, int32_t textColour, int32_t backColour,
                      const Rect* rect, uint8_t horizontalBar, uint8_t verticalBar);
  // No editor: the static texts make their own.
  explicit TextEditControlPane(const Rect* rect);
  // The editor goes at once.
  ~TextEditControlPane() override;

  void SetPasswordMode();
  // At most max bytes and a 0 (buffer holds max + 1), never half of a
  // double-byte character; the count copied.
  int16_t GetText(char* buffer, int16_t max) const;
  bool IsEmpty() const;
  void ClearText();
  void SetMaxLength(int16_t bytes);
  void SetMaxLines(int16_t lines);
  void SetSelectAllOnFocus(uint8_t on) { selectAllOnFocus_ = on; }

  bool WantsImeInput() const override;
  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool OnImeEvent(Event& event) override;
  void Draw() override {}
  void LoseFocus() override;
  void GainFocus() override;
  uint8_t HitTest(Point p) const override;

  TextEditPane* Editor() const { return editor_; }

 protected:
  // Hands a mouse event to the editor in the editor's coordinates.
  bool ForwardToEditor(Event& event);
  void DestroyEditor();

  TextEditPane* editor_ = nullptr;
  uint8_t selectAllOnFocus_ = 0;
};

// A fixed text. Not selectable (every caller): type 4, never focused, takes
// no events, and the screen composes only its editor.
class StaticTextControlPane : public TextEditControlPane {
 public:
  DECLARE_CLASSINFO()

  // lineHeight below 0: the editor's default. The seventh argument is not
  // read.
  StaticTextControlPane(const char* text, uint8_t transparentBackground, int32_t textColour, int32_t backColour,
                        const Rect* rect, uint8_t selectable, int32_t unused, int32_t lineHeight);
  ~StaticTextControlPane() override;

  void SetText(const char* text);
  const std::string& Text() const { return text_; }
  bool IsSelectable() const { return selectable_ != 0; }

  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool OnImeEvent(Event& event) override;
  void Draw() override;

 private:
  uint8_t selectable_;
  std::string text_;
};

// A text field that stays read-only: focusing it never makes it editable.
class StaticTextControlPane2 : public TextEditControlPane {
 public:
  DECLARE_CLASSINFO()

  StaticTextControlPane2(const char* text, uint8_t transparentBackground, int32_t textColour, int32_t backColour,
                         const Rect* rect, uint8_t horizontalBar, uint8_t verticalBar);
  ~StaticTextControlPane2() override;

  void LoseFocus() override {}
  void GainFocus() override {}
};
