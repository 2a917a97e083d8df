// Entry point of the program: everything lives in the application object.
#include <cstdlib>
#include <cstring>

#include "core/QorvinApp.h"
#include "platform/Process.h"

int main() {
  // HARROWEN_HEADLESS=1 runs without a window (unattended runs and CI).
  const char* headless = std::getenv("HARROWEN_HEADLESS");
  bool windowless = headless && *headless && std::strcmp(headless, "0") != 0;
  plat::SelectBackend(windowless ? plat::Backend::Headless : plat::Backend::Sdl);
  return QorvinMain();
}
