#pragma once
// The key help dialog: a framed page listing the game's keys in a
// read-only scrolling text, closed by its one button (also Enter and
// Escape) and thrown away. Nothing in the game opens it; the pane
// gallery does.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "panes/DialogPane.h"

class TextEditPane;

class HelpDialog : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kBackImage = "help.epf";
  static constexpr Rect kFrame{5, 100, 423, 551};
  static constexpr Rect kCloseRect{380, 370, 402, 440};
  static constexpr int32_t kCloseStandard = 15;
  static constexpr Rect kTitleRect{30, 212, 42, 260};
  static constexpr const char* kTitle = "도움말";
  static constexpr Rect kTextRect{60, 34, 360, 430};
  static constexpr int32_t kTextWidth = 396, kTextHeight = 300;
  static constexpr uint32_t kTextColour = 20, kBackColour = 24;
  // The help table: this many lines of kLineBytes bytes (the label at the
  // start, the keys at the end, blanks between), each ending in a line
  // break.
  static constexpr int32_t kLineCount = 19;
  static constexpr int32_t kLineBytes = 62;
  static constexpr const char* kLineEnd = " \n";

  // Builds the dialog attached to the game screen's root and registered
  // for input.
  HelpDialog();
  ~HelpDialog() override;

  void OnControlEvent(int32_t index, int32_t code) override;

  // Line i of the help table (0 .. kLineCount - 1) with its line break;
  // empty past the end.
  static std::string HelpLine(int32_t i);
  TextEditPane* Editor() const { return editor_; }

 private:
  TextEditPane* editor_ = nullptr;
  bool closed_ = false;
};
