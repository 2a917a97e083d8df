// Process services of Linux, shared by both back ends.
#include "platform/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <limits.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/Backend.h"
#include "platform/BackendParts.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/Path.h"

namespace plat {
namespace {
// The descriptor of the open lock file while this process holds the single-instance lock, -1
// otherwise; keeping it open is what keeps the lock.
int g_instanceFd = -1;

// What the headless tests see in place of real effects: while on, started programs, program ends
// and message boxes are recorded instead of carried out, and a start answers starts.
struct ProcessRecorder {
  bool on = false;
  bool starts = true;
  std::vector<std::vector<std::string>> started;
  std::vector<int> ends;
  std::vector<std::string> boxes;
};
ProcessRecorder g_recorder;
}  // namespace

void HeadlessRecordProcesses(bool starts) {
  g_recorder.on = true;
  g_recorder.starts = starts;
}
// Resets every field, so recording is off again too.
void ClearHeadlessProcesses() { g_recorder = ProcessRecorder{}; }
const std::vector<std::vector<std::string>>& HeadlessStartedProcesses() { return g_recorder.started; }
const std::vector<int>& HeadlessProgramEnds() { return g_recorder.ends; }
const std::vector<std::string>& HeadlessMessageBoxes() { return g_recorder.boxes; }

// With recording on the status is only stored and the call returns, which is why a caller must
// unwind normally after it in tests.
void EndProgram(int status) {
  if (g_recorder.on) {
    g_recorder.ends.push_back(status);
    return;
  }
  ExitProcess(status);
}

namespace {
bool g_unattended = false;
}  // namespace

void SetUnattended(bool unattended) { g_unattended = unattended; }

void ShowMessageBox(const char* title, const char* text) {
  // The record keeps the code-page bytes as given, title and text joined by '|'; only stderr and
  // the SDL box get UTF-8.
  if (g_recorder.on) g_recorder.boxes.push_back(std::string(title ? title : "") + "|" + (text ? text : ""));
  std::string t = ToUtf8(title ? title : "");
  std::string m = ToUtf8(text ? text : "");
  std::fprintf(stderr, "[%s] %s\n", t.c_str(), m.c_str());
  // Headless and unattended runs stop at stderr, so nothing waits on a button.
  if (CurrentBackend() == Backend::Sdl && !g_unattended) sdl::ShowMessageBox(t, m);
}

void AtExit(void (*fn)()) { std::atexit(fn); }

void ExitProcess(int status) {
  std::fflush(nullptr);
  std::exit(status);
}

// A second call from a process that already holds the lock answers Held without opening the file
// again.
InstanceLock AcquireSingleInstance(const std::string& name) {
  if (g_instanceFd >= 0) return InstanceLock::Held;
  std::string safe;
  // Every byte other than an ASCII letter, digit or '.' becomes '_', so no '/' can reach the path:
  // "my game/2" gives "my_game_2.lock".
  for (char c : name) safe += (std::isalnum(static_cast<unsigned char>(c)) || c == '.') ? c : '_';
  std::string path = ProgramFolder() + "/" + safe + ".lock";
  // O_CLOEXEC keeps programs started by StartProcess from inheriting the descriptor and with it
  // the lock.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int error = errno;
    std::fprintf(stderr, "the single-instance lock %s cannot be made (%s): a second copy is not kept out\n",
                 path.c_str(), std::strerror(error));
    return InstanceLock::Unavailable;
  }
  // flock belongs to the open file, so the lock lasts until the descriptor is closed or the
  // process ends; LOCK_NB answers at once instead of waiting for the other copy.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    // EWOULDBLOCK alone means a running copy holds it; any other error leaves the lock's state
    // unknown.
    if (error == EWOULDBLOCK) return InstanceLock::HeldByOther;
    std::fprintf(stderr, "the single-instance lock %s cannot be taken (%s): a second copy is not kept out\n",
                 path.c_str(), std::strerror(error));
    return InstanceLock::Unavailable;
  }
  g_instanceFd = fd;
  return InstanceLock::Held;
}

bool HoldsSingleInstance() { return g_instanceFd >= 0; }

void ReleaseSingleInstance() {
  if (g_instanceFd >= 0) close(g_instanceFd);
  g_instanceFd = -1;
}

// The kernel's thread id, not a pthread handle; for the main thread it equals the process id.
uint64_t CurrentThreadId() { return static_cast<uint64_t>(syscall(SYS_gettid)); }

bool StartProcess(const std::string& program, const std::vector<std::string>& args, int64_t* pid) {
  if (program.empty()) return false;
  // Recorded as the program followed by its arguments; nothing is started.
  if (g_recorder.on) {
    std::vector<std::string> call{program};
    call.insert(call.end(), args.begin(), args.end());
    g_recorder.started.push_back(std::move(call));
    return g_recorder.starts;
  }
  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  // posix_spawn takes char* const arrays but does not write through them, so pointing into the
  // strings is enough; the trailing null ends argv.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // posix_spawn, not posix_spawnp: the program is not looked up on PATH, so it must be a path; the
  // child gets this process's environment.
  pid_t child = 0;
  // posix_spawn, not a shell: the path and the arguments reach the program
  // exactly as given.
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  if (pid) *pid = child;
  return true;
}

// Blocks until the child ends; the wait is retried when a signal interrupts it.
int WaitProcess(int64_t pid) {
  if (pid <= 0) return -1;
  int status = 0;
  pid_t r;
  do {
    r = waitpid(static_cast<pid_t>(pid), &status, 0);
  } while (r < 0 && errno == EINTR);
  if (r < 0) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child killed by SIGKILL (9), for example, answers 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// On Linux the niceness belongs to a thread: the process's own id names its
// main thread, which runs the game loop.
int ProcessNice() {
  // getpriority may rightly return -1, so only errno set by the call tells a failure; a failure
  // answers 0.
  errno = 0;
  int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
  return errno ? 0 : nice;
}

bool SetProcessNice(int nice) {
  // Values outside the range are clamped first: 25 becomes 19, -30 becomes -20.
  return setpriority(PRIO_PROCESS, static_cast<id_t>(getpid()), std::clamp(nice, -20, 19)) == 0;
}

std::string CommandLine() {
  // The kernel's page of arguments; its reported size is 0, so it is read to
  // its end, within a bound far above any command line.
  std::vector<uint8_t> bytes;
  ReadFilePrefix("/proc/self/cmdline", size_t{1} << 20, bytes);
  const std::string raw(bytes.begin(), bytes.end());
  std::string line;
  size_t start = 0;
  // Every argument ends in a NUL, the last one included, so the loop stops on the final NUL
  // without an extra empty argument: "prog\0a b\0\0" gives prog "a b" "".
  while (start < raw.size()) {
    size_t end = raw.find('\0', start);
    if (end == std::string::npos) end = raw.size();
    std::string arg = raw.substr(start, end - start);
    if (!line.empty()) line += ' ';
    bool quote = arg.empty() || arg.find_first_of(" \t") != std::string::npos;
    line += quote ? '"' + arg + '"' : arg;
    start = end + 1;
  }
  return line;
}

std::string ExecutableFolder() {
  char buf[PATH_MAX];
  // readlink writes no terminating NUL, so one byte is kept free for it; on failure "." is
  // answered.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return ".";
  buf[n] = 0;
  std::string p(buf);
  size_t slash = p.rfind('/');
  // "/opt/game/prog" gives "/opt/game".
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

std::string CurrentFolder() {
  char buf[PATH_MAX];
  // getcwd fails when the path is longer than the buffer or the folder is gone; "." is answered
  // then.
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string(".");
}

namespace {
// Taken while the process starts, before anything can change the folder.
const std::string g_startFolder = CurrentFolder();
}  // namespace

const std::string& StartFolder() { return g_startFolder; }

bool ChangeFolder(const std::string& path) { return chdir(path.c_str()) == 0; }

std::string SystemErrorText(uint32_t code) {
  char buf[256];
  // The GNU form of strerror_r: it answers a pointer to the text, which may be a static string
  // rather than buf.
  const char* s = strerror_r(static_cast<int>(code), buf, sizeof buf);
  return s ? std::string(s) : std::string();
}

// errno of the calling thread, so it must be read right after the failing call, before another
// call can change it.
uint32_t LastSystemError() { return static_cast<uint32_t>(errno); }

namespace {
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
// g_previous is indexed by signal number; the four fault signals are all below 64.
constexpr int kSignalSlots = 64;
// Atomic so that the handler, on any thread, reads a whole pointer while SetFaultFilter swaps it.
std::atomic<FaultFilter> g_faultFilter{nullptr};
struct sigaction g_previous[kSignalSlots];
bool g_installed = false;

// Maps a signal and its si_code to the system's exception numbering; a null siginfo gives each
// signal its general code.
uint32_t FaultCode(int sig, const siginfo_t* si) {
  switch (sig) {
    case SIGSEGV: return 0xC0000005;
    case SIGBUS: return si && si->si_code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL: return si && si->si_code == ILL_PRVOPC ? 0xC0000096 : 0xC000001D;
    case SIGFPE:
      if (si && si->si_code == FPE_INTDIV) return 0xC0000094;
      if (si && si->si_code == FPE_INTOVF) return 0xC0000095;
      if (si && si->si_code == FPE_FLTDIV) return 0xC000008E;
      if (si && si->si_code == FPE_FLTOVF) return 0xC0000091;
      if (si && si->si_code == FPE_FLTUND) return 0xC0000093;
      if (si && si->si_code == FPE_FLTRES) return 0xC000008F;
      return 0xC0000090;
    default: return 0;
  }
}

void OnFault(int sig, siginfo_t* si, void* uc) {
  FaultFilter filter = g_faultFilter.load();
  int answer = 0;
  if (filter) {
    FaultInfo info;
    info.signal = sig;
    info.code = FaultCode(sig, si);
    info.address = si ? si->si_addr : nullptr;
    info.context = uc;
    answer = filter(info);
  }
  // _exit ends at once without atexit handlers or stdio flushing, neither of which may run inside
  // a signal handler; the status matches WaitProcess's 128 + signal.
  if (answer > 0) _exit(128 + sig);
  // Returning resumes the thread at the faulting instruction, as it stands in the context the
  // filter was handed.
  if (answer < 0) return;
  // Passed on to the handler found when the first filter was installed, in whichever form that
  // handler was installed.
  const struct sigaction& prev = g_previous[sig];
  if ((prev.sa_flags & SA_SIGINFO) && prev.sa_sigaction) {
    prev.sa_sigaction(sig, si, uc);
  } else if (prev.sa_handler != SIG_DFL && prev.sa_handler != SIG_IGN && prev.sa_handler) {
    prev.sa_handler(sig);
  } else {
    // The system's default: once this handler returns the fault ends the
    // process with its signal.
    signal(sig, SIG_DFL);
    raise(sig);
  }
}
}  // namespace

FaultFilter SetFaultFilter(FaultFilter filter) {
  FaultFilter old = g_faultFilter.exchange(filter);
  // The handler is installed once, on the first non-null filter; later filters only swap the
  // pointer, so g_previous keeps the handlers from before the first.
  if (filter && !g_installed) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_sigaction = &OnFault;
    // SA_ONSTACK runs the handler on the thread's alternate signal stack when one is set up;
    // SA_SIGINFO gives it the siginfo and context the filter reads.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int sig : kFaultSignals) sigaction(sig, &sa, &g_previous[sig]);
    g_installed = true;
  } else if (!filter && g_installed) {
    // Clearing puts the saved handlers back; a later filter installs again and saves them anew.
    for (int sig : kFaultSignals) sigaction(sig, &g_previous[sig], nullptr);
    g_installed = false;
  }
  return old;
}

FaultFilter CurrentFaultFilter() { return g_faultFilter.load(); }

}  // namespace plat
