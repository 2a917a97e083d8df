// The SDL back end's window on the dummy video driver, for tests.
#include "support/SdlDummyWindow.h"

#include <cstdlib>

#include "platform/Backend.h"
#include "platform/Display.h"
#include "platform/Window.h"

SdlDummyWindow::SdlDummyWindow(Display display) {
  // Set before the back end opens anything, so SDL starts on its dummy driver and needs no screen.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  plat::ForceWindowed(true);
  plat::SelectBackend(plat::Backend::Sdl);
  opened_ = plat::OpenMainWindow({}, &error_);
  // opened_ ends true only when the window and, if asked for, the display both opened; a failure
  // leaves its reason in error_.
  if (opened_ && display == Display::With) {
    display_ = plat::OpenDisplay(640, 480, &error_);
    opened_ = display_;
  }
}

SdlDummyWindow::~SdlDummyWindow() {
  // The display is closed only if it opened, and before the main window.
  if (display_) plat::CloseDisplay();
  plat::CloseMainWindow();
  plat::ForceWindowed(false);
  plat::SelectBackend(plat::Backend::Headless);
}
