// Starting the external patcher.
#include "screens/PatcherStart.h"

#include <cstdio>

#include "platform/Path.h"
#include "platform/Process.h"

namespace patcher {

bool StartPatcher() {
  auto program = plat::FindFile("Patcher.exe");
  if (program && plat::StartProcess(*program, {})) return true;
  std::fprintf(stderr, "warning: the patcher could not be started (%s)\n",
               program ? "it did not run" : "Patcher.exe is missing");
  return false;
}

}  // namespace patcher
