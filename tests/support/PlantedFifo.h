#pragma once
#include <signal.h>

#include <string>
#include <thread>

// A FIFO planted where the program expects a file, with a thread standing
// at its other end. A reader (or writer) that waits on the FIFO's open - the
// fault a test of it looks for - is let through by that end, and the reader
// then receives payload: the fault shows as a file read (or a write that
// went ahead), never as a test that hangs. A reader that refuses the FIFO
// at once leaves the other end to the destructor, which releases it. The
// payload must fit a pipe's buffer (64 KB), which holds it unread.
class PlantedFifo {
 public:
  // Which end the thread takes: the writer's (a test of a reader) or the
  // reader's (a test of a writer).
  enum class End { Writer, Reader };
  PlantedFifo(const std::string& path, std::string payload, End end = End::Writer);
  ~PlantedFifo();
  PlantedFifo(const PlantedFifo&) = delete;
  PlantedFifo& operator=(const PlantedFifo&) = delete;
  bool Planted() const { return planted_; }

 private:
  std::string path_;
  bool planted_ = false;
  int inode_ = -1;
  std::thread other_;
  // A closed reader makes the other end's write raise SIGPIPE.
  struct sigaction oldPipe_ {};
};
