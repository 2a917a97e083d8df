// Starts the desktop's URL opener as a grandchild process, so that no child
// is left for the game to reap and the opener outlives nothing of ours.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/BackendParts.h"

namespace plat::desktop {

bool LaunchUrlOpener(const std::string& url) {
  // Everything the child needs is prepared before fork: after it only
  // async-signal-safe calls are made.
  static const char kOpener[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {const_cast<char*>(kOpener), arg.data(), nullptr};
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      execvp(kOpener, argv);
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  pid_t r;
  do {
    r = waitpid(child, &status, 0);
  } while (r < 0 && errno == EINTR);
  return r == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace plat::desktop
