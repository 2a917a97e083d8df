#pragma once
// The console's input line on the game screen's bottom line: Enter runs the
// typed command through the dispatcher, Up and Down bring back the command
// words typed before. A developer key opens it in developer builds only;
// the application decides whether the key is wired.
#include <cstdint>

#include "panes/LineInputPane.h"

class Event;

class CommandLineInputPane : public LineInputPane {
 public:
  DECLARE_CLASSINFO()

  CommandLineInputPane(int16_t width, int16_t height, uint32_t textColour, uint32_t backColour, const char* prompt);
  ~CommandLineInputPane() override;

  bool OnKeyEvent(Event& event) override;
  // Runs the line through the dispatcher; nothing without one.
  void Submit() override;

  int32_t GetHistoryIndex() const { return historyIndex_; }

 private:
  int32_t historyIndex_ = -1;
};

namespace command_console {

// F11: no key of the game uses it.
inline constexpr uint8_t kDeveloperKey = 143;
inline constexpr uint32_t kLineColour = 255;
// Object targets by id must be quoted: unquoted, "$" is skipped.
inline constexpr const char* kPrompt = "cmd (\"$id\")> ";

// Opens the console line on the bottom line of the game screen, registered
// for input and recorded with the game screen; false (and nothing left) on
// a pending fatal error or without a place to attach.
bool OpenLine();
// The game screen's developer key: F11 pressed opens the line (one at a
// time) and is taken; any other event is not.
bool HandleDeveloperKey(Event& event);

}  // namespace command_console
