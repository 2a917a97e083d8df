#pragma once
#include <cstdint>
#include <string>

// The main window and its input, as the input manager wants them: mouse in
// 640x480 screen coordinates whatever the window's size (the picture is
// centred and scaled in it; a press off the picture is not passed on), keys as PC keyboard scan codes (set 1, 0x80 added
// for extended keys), text and composition as code-page bytes. The SDL back end
// reads the real window; the headless back end replays scripted input.
namespace plat {

// clang-format off
enum class WindowEventKind : uint8_t {
  Quit,          // the window's close button or the system's close request
  MouseMove,
  MouseDown,     // button 0 left, 1 right
  MouseUp,
  KeyDown,       // scan code
  KeyUp,
  TextInput,     // finished text (code-page bytes)
  TextEditing,   // unfinished composition (code-page bytes; empty ends it)
  FocusGained,
  FocusLost,
  Moved,         // x, y: the window's new position
  Wheel,         // x, y: the pointer; wheel: signed, 120 per notch, positive away from the user
  MouseLeave,    // the pointer left the picture (for the window's border or beyond it)
};
// clang-format on

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::Quit;
  int32_t x = 0;  // horizontal
  int32_t y = 0;  // vertical
  uint8_t button = 0;
  int32_t wheel = 0;
  uint16_t scan = 0;
  uint32_t time = 0;  // TickCount when the event was made
  std::string text;
};

struct WindowConfig {
  int width = 640;
  int height = 480;
  bool fullScreen = true;
  std::string title = "Harrowen";
};

// Opens the main window on the selected back end. On failure returns false
// and sets error to a plain description.
bool OpenMainWindow(const WindowConfig& config, std::string* error);
// Makes every later OpenMainWindow open a window even when full screen is
// asked for (a development setting).
void ForceWindowed(bool windowed);
void CloseMainWindow();
bool IsMainWindowOpen();
bool MainWindowFullScreen();

// Full screen losing the focus: the window goes to the task bar, and the
// display's own mode gives way to the desktop's until the window takes it
// again. False when there is no window or the system refused.
bool MinimiseMainWindow();
bool LeaveFullScreenMode();
bool RestoreFullScreenMode();

// Takes the next pending event; false when none is left.
bool PollWindowEvent(WindowEvent* out);

// Text input: only while an editor has focus; the rectangle is where the
// input method shows its window (the caret).
void StartTextInput(int x, int y, int w, int h);
void StopTextInput();
bool IsTextInputActive();

// The system's mouse cursor, counted as the system counts it: every hide
// lowers the count and every show raises it, and the cursor is visible while
// the count is 0 or more, so that a show undoes only its own hide. Returns the
// new count. Off the picture (the window's border) it shows whatever the
// count: the game's own cursor is not drawn there.
int32_t ShowSystemCursor(bool show);

}  // namespace plat
