#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A recorded play as a plain-text file, one step a line, so that anyone can
// replay a game or write a new one without touching code:
//
//   # a comment; blank lines are skipped
//   step NAME                 names the steps that follow (in failures too)
//   key down NAME | key up NAME | key NAME   (a press: down, then up)
//   text WORDS                typed; Hangul goes through the input method
//   mouse move X Y | mouse click X Y | mouse right-click X Y
//   mouse double-click X Y | mouse down X Y | mouse up X Y
//   wait N                    N main-loop passes
//   wait for PANE [N]         until a pane of that class is on the screen,
//                             failing after N passes (default 2000)
//   wait for no PANE [N]      until no pane of that class is left on it
//   screenshot FILE           the shown frame as a BMP file
//
// X and Y are screen coordinates (0..639, 0..479). Key names follow the keys'
// captions (A, 7, F5, Enter, Escape, Space, Left, PageUp, Shift, Hangul...),
// any case. A line that is none of these refuses the whole script, with its
// line number, before anything is played.
namespace plat {

enum class InputStepKind : uint8_t {
  Step,
  KeyDown,
  KeyUp,
  KeyPress,
  Text,
  MouseMove,
  MouseDown,
  MouseUp,
  Click,
  RightClick,
  DoubleClick,
  Wait,
  WaitFor,
  WaitForNo,
  Screenshot,
};

struct InputStep {
  InputStepKind kind = InputStepKind::Wait;
  int line = 0;
  uint16_t scan = 0;     // keys: PC set-1 scan code, extended keys + 0x80
  int32_t x = 0, y = 0;  // mouse
  uint64_t passes = 0;   // waits
  std::string text;      // typed text (UTF-8), a pane's class, a file, a step's name
};

// The scan code of a key name, or 0 when there is no such key.
uint16_t ScanCodeOfKeyName(std::string_view name);

// Parses a whole script. False at the first line it does not understand;
// error then reads "line N: ..." and steps is left empty.
bool ParseInputScript(std::string_view text, std::vector<InputStep>* steps, std::string* error);

// Reads and parses a script file (at most 1 MiB); error names the file.
bool LoadInputScript(const std::string& path, std::vector<InputStep>* steps, std::string* error);

}  // namespace plat
