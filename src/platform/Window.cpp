// The main window as the game sees it, over the selected back end.
#include "platform/Window.h"

#include "platform/Backend.h"
#include "platform/BackendParts.h"

namespace plat {
namespace {
// Full screen as requested at the last open after the forced-windowed setting. LeaveFullScreenMode
// and RestoreFullScreenMode return false while it is false.
bool g_fullScreen = false;
bool g_textInput = false;
bool g_windowedForced = false;
// The count starts at 0, so the cursor shows until the first hide. It outlives the window, and
// OpenMainWindow applies it to each new SDL window.
int32_t g_cursorCount = 0;

bool WindowOnSdl() { return CurrentBackend() == Backend::Sdl; }
}  // namespace

void ForceWindowed(bool windowed) { g_windowedForced = windowed; }

bool OpenMainWindow(const WindowConfig& config, std::string* error) {
  g_fullScreen = config.fullScreen && !g_windowedForced;
  if (!WindowOnSdl()) {
    headless::OpenWindow();
    return true;
  }
  if (!sdl::OpenWindow(config, g_fullScreen, error)) return false;
  sdl::ShowSystemCursor(g_cursorCount >= 0);
  return true;
}

// Both back ends are closed whichever one is selected, just as IsMainWindowOpen asks both.
void CloseMainWindow() {
  headless::CloseWindow();
  sdl::EndWakes();
  sdl::CloseWindow();
}

bool MinimiseMainWindow() {
  if (!WindowOnSdl()) return headless::RecordWindowAction("minimise");
  return sdl::MinimiseWindow();
}

bool LeaveFullScreenMode() {
  if (!g_fullScreen) return false;
  if (!WindowOnSdl()) return headless::RecordWindowAction("leave full screen");
  return sdl::SetFullScreen(false);
}

bool RestoreFullScreenMode() {
  if (!g_fullScreen) return false;
  if (!WindowOnSdl()) return headless::RecordWindowAction("restore full screen");
  return sdl::SetFullScreen(true);
}

bool IsMainWindowOpen() { return sdl::IsWindowOpen() || headless::IsWindowOpen(); }
bool MainWindowFullScreen() { return g_fullScreen; }

// Scripted events come first, whichever the back end.
bool PollWindowEvent(WindowEvent* out) {
  if (headless::TakeScriptedEvent(out)) return true;
  return WindowOnSdl() && sdl::PollWindowEvent(out);
}

void StartTextInput(int x, int y, int w, int h) {
  g_textInput = true;
  if (WindowOnSdl()) sdl::StartTextInput(x, y, w, h);
}

void StopTextInput() {
  g_textInput = false;
  if (WindowOnSdl()) sdl::StopTextInput();
}

bool IsTextInputActive() { return g_textInput; }

// Counting from 0, a hide gives -1 (hidden), a second hide -2, and a show -1, still hidden. One
// more show reaches 0 and the cursor shows. The headless back end records the count in place of
// showing anything.
int32_t ShowSystemCursor(bool show) {
  g_cursorCount += show ? 1 : -1;
  if (WindowOnSdl())
    sdl::ShowSystemCursor(g_cursorCount >= 0);
  else
    headless::RecordSystemCursor(g_cursorCount);
  return g_cursorCount;
}

}  // namespace plat
