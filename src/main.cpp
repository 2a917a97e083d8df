// Entry point of the program. Start-up, the main loop and shutdown live in
// the application object; until it is built the program says so plainly.
#include <cstdio>

#include "core/Error.h"
#include "platform/Process.h"

int main() {
  std::fprintf(stderr, "Harrowen: the application object is not built yet; nothing to show.\n");
  return 1;
}
