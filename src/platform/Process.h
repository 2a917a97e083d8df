#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Process services: message boxes, exit, the single-instance lock, other
// programs, the folders of the process, system errors and fatal faults.
namespace plat {

// A message box; the texts are code-page bytes. It is also written to
// stderr; the headless back end shows nothing else.
void ShowMessageBox(const char* title, const char* text);
// An unattended run (an input script replaying a session) has no one to
// press a box's button: its boxes go to stderr only, never block the run.
void SetUnattended(bool unattended);

// Runs fn when the process exits normally.
void AtExit(void (*fn)());

// Ends the process with the given status.
[[noreturn]] void ExitProcess(int status);
// Ends the program at once for a screen that hands over to another program
// or refuses to start. Tests record the status instead (Headless.h) and the
// call returns, so a caller unwinds normally after it.
void EndProgram(int status);

// Holds a lock file named after the given name in the program's folder (see
// Path.h) for the life of the process. The program writes nothing outside
// its own folder.
enum class InstanceLock {
  Held,         // this process holds the lock
  HeldByOther,  // another process holds it
  // No lock file can be made or opened there (a folder takes its name, the
  // folder cannot be written): nothing keeps a second copy out. Said on
  // stderr.
  Unavailable,
};
InstanceLock AcquireSingleInstance(const std::string& name);
// True while this process holds the lock: only then may it take what it
// finds in its folders as left by a copy that is no longer running.
bool HoldsSingleInstance();
void ReleaseSingleInstance();

uint64_t CurrentThreadId();

// Starts the program at a host path with the given arguments (the program's
// own path is passed as its first argument, before them) and returns without
// waiting for it. No shell is involved, so nothing in the path or the
// arguments is interpreted. False when the program could not be started.
// When pid is given it receives the new process's id, for WaitProcess.
bool StartProcess(const std::string& program, const std::vector<std::string>& args, int64_t* pid = nullptr);
// Waits for a process that StartProcess started and returns its exit status
// (128 + the signal when a signal ended it), or -1 when it cannot be waited for.
int WaitProcess(int64_t pid);

// The scheduling niceness of the process's main thread (-20 most favoured to
// 19 least); a change to a more favoured value needs the privilege to make it.
int ProcessNice();
bool SetProcessNice(int nice);

// The process's command line in the form the system's start-up reads: the
// arguments joined by blanks, each one that holds a blank or nothing in
// double quotes.
std::string CommandLine();

// The folder of the running executable.
std::string ExecutableFolder();
std::string CurrentFolder();
// The current folder as it was when the process started, before any change.
const std::string& StartFolder();
bool ChangeFolder(const std::string& path);

// Text of a system error number (errno).
std::string SystemErrorText(uint32_t code);
uint32_t LastSystemError();

}  // namespace plat

namespace plat {

// A fatal fault of any thread: segmentation fault, bus error, illegal
// instruction or arithmetic fault. code is the fault's number in the
// system's exception numbering (0xC0000005 access violation, ...).
struct FaultInfo {
  int signal = 0;
  uint32_t code = 0;
  const void* address = nullptr;  // the faulting data address, when known
  const void* context = nullptr;  // the thread's register context
};

// A fault filter answers 0 to pass the fault on, 1 to end the process at
// once, -1 to resume the faulting thread.
using FaultFilter = int (*)(const FaultInfo& info);

// Installs the filter for fatal faults and returns the one it replaces (null
// when none was set). A fault the filter passes on goes to the handler the
// process had before the first filter (the system's default ends the process
// with the signal). Setting null puts that handler back.
FaultFilter SetFaultFilter(FaultFilter filter);
FaultFilter CurrentFaultFilter();

}  // namespace plat
