#pragma once
// The one-line input that pops up for chat, whispers, names, command and
// spell arguments and amounts: an optional prompt and an inner editor. It
// takes the keyboard focus while attached, submits on Enter and closes
// itself on Enter or Escape. The variants restrict what may be typed.
#include <cstdint>
#include <functional>

#include "panes/Pane.h"

class TextBoxPane;
class TextEditPane;

class LineInputPane : public Pane {
 public:
  DECLARE_CLASSINFO()

  LineInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour, const char* prompt);
  ~LineInputPane() override;

  void Resize(const Rect& r) override;
  bool WantsImeInput() const override;
  void Attach(const Rect& frame, Pane* sibling, Pane* parent) override;
  void Detach() override;
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  bool OnImeEvent(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  // What Enter does before the line closes; the game's input lines say.
  virtual void Submit() {}

  int32_t GetText(char* buffer, int16_t n);
  int16_t GetTextLength() const;
  TextEditPane* Editor() const { return editor_; }
  TextBoxPane* Prompt() const { return prompt_; }

 protected:
  // Leaves both trees and goes to the bin.
  void Close();
  // The width of the prompt in pixels (0 without one).
  int32_t PromptWidth() const;
  // The keyboard manager's input filter (digits), for the variants.
  static bool IsAllowedChar(uint8_t c);

 private:
  TextBoxPane* prompt_ = nullptr;
  TextEditPane* editor_ = nullptr;
};

// Takes one key: any key but Escape is typed, submitted and closes the line.
class CharInputPane : public LineInputPane {
 public:
  DECLARE_CLASSINFO()
  CharInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour, const char* prompt);
  bool OnKeyEvent(Event& event) override;
};

// Argument characters only (the filter's, ',' and ' '); closes only on Enter.
class ArgsLineInputPane : public LineInputPane {
 public:
  DECLARE_CLASSINFO()
  ArgsLineInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour, const char* prompt);
  bool OnKeyEvent(Event& event) override;
};

// A number, handed to the value callback on Enter.
class NumLineInputPane : public LineInputPane {
 public:
  DECLARE_CLASSINFO()
  NumLineInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour, const char* prompt);
  bool OnKeyEvent(Event& event) override;
  void Submit() override;
  void SetValueCallback(std::function<void(int32_t)> callback) { callback_ = std::move(callback); }
  // The number the text starts with, saturated at the i32 maximum.
  static int32_t ParseNumber(const char* text, int32_t length);

 private:
  std::function<void(int32_t)> callback_;
};
