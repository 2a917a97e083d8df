#include "support/PlantedFifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

PlantedFifo::PlantedFifo(const std::string& path, std::string payload, End end) : path_(path) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &oldPipe_);
  planted_ = mkfifo(path.c_str(), 0644) == 0;
  if (!planted_) return;
  // The FIFO itself, whatever becomes of its name (a reader may move it
  // aside): the destructor reopens it through this to release the thread.
  inode_ = open(path.c_str(), O_PATH | O_CLOEXEC);
  other_ = std::thread([path, payload = std::move(payload), end] {
    // A blocking open: it returns once the program (or the destructor)
    // opens the other end.
    const int fd = open(path.c_str(), end == End::Writer ? O_WRONLY : O_RDONLY);
    if (fd < 0) return;
    // Far below a pipe's buffer, so the write never waits for a reader.
    if (end == End::Writer && write(fd, payload.data(), payload.size()) < 0) {
      // A reader that refused the FIFO has closed it already.
    }
    close(fd);
  });
}

PlantedFifo::~PlantedFifo() {
  if (planted_) {
    // Both ends at once, so the thread's open returns whichever it waits on;
    // the thread's payload stays in the buffer this end holds.
    const std::string self = "/proc/self/fd/" + std::to_string(inode_);
    const int release = open(inode_ >= 0 ? self.c_str() : path_.c_str(), O_RDWR | O_NONBLOCK);
    other_.join();
    if (release >= 0) close(release);
    if (inode_ >= 0) close(inode_);
    unlink(path_.c_str());
  }
  sigaction(SIGPIPE, &oldPipe_, nullptr);
}
