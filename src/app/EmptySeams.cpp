// The seams this edition leaves empty, and why.
#include "app/EmptySeams.h"

#include "app/DeveloperConsole.h"

const std::vector<EmptySeam>& DeliberatelyEmptySeams() {
  // Built once on the first call and the same reference is returned after that. The console's key
  // hook is listed only when kDeveloperConsole is false, since developer builds fill that seam.
  static const std::vector<EmptySeam> list = [] {
    std::vector<EmptySeam> seams = {
        {"EventDispatcher.systemCapture",
         "the window system keeps a held mouse button's events with the window that took the press"},
        {"EventMan.moveSystemCursor", "the system cursor is hidden over the window; the software cursor is drawn"},
    };
    if (!kDeveloperConsole) seams.push_back({"BackPane.KeyHook", "only developer builds have the command console"});
    return seams;
  }();
  return list;
}
