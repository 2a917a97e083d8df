/*
 * Reads and writes files through POSIX calls. Each read first goes through OpenRegular, which
 * takes only regular files and never waits on a FIFO. Whole-file reads are capped and refuse a
 * file that grows while it is read. AtomicWriteFileOutcome writes a uniquely named temporary
 * beside the target, flushes it, renames it into place and then flushes the folder.
 * RemoveStaleTemporariesUnder deletes temporaries left by interrupted writes. Tests can refuse
 * writes or fail folder flushes per path through two sets that share one mutex.
 */
#include "platform/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

namespace plat {

bool FileExists(const std::string& path) {
  // stat follows links, so a dangling link counts as absent, while a folder or any other entry
  // counts as present.
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

namespace {

// Opens a regular file for reading without waiting on it (a FIFO's open
// would wait for a writer); -1 with why set otherwise. Once the file is known
// to be regular its reads block as usual again.
int OpenRegular(const std::string& path, struct stat& st, ReadRefusal& why) {
  // O_NONBLOCK only keeps the open itself from waiting, for example on a FIFO with no writer; it
  // is cleared below once the file is known to be regular.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    // ENOTDIR also means missing: a part of the path that should be a folder is a file, so the
    // named file cannot exist.
    why = errno == ENOENT || errno == ENOTDIR ? ReadRefusal::Missing : ReadRefusal::Failed;
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    why = ReadRefusal::NotRegular;
    close(fd);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    why = ReadRefusal::Failed;
    close(fd);
    return -1;
  }
  return fd;
}

bool ReadRegularUpTo(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out, ReadRefusal& why) {
  out.clear();
  struct stat st;
  int fd = OpenRegular(path, st, why);
  if (fd < 0) return false;
  // The cap is checked against the size at open. A file with exactly maxBytes passes here.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    why = ReadRefusal::TooLarge;
    close(fd);
    return false;
  }
  // One byte more than the size tells a file that grew since the check.
  const size_t expect = static_cast<size_t>(st.st_size);
  // One byte past the checked size is requested on purpose. For example, with maxBytes 100 and a
  // size of 40 the buffer is 41, so reading all 41 bytes proves the file grew.
  out.resize(std::min(maxBytes, expect) + 1);
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = ReadRefusal::Failed;
      break;
    }
    // End of file before the extra byte was filled. A file that shrank since fstat is returned
    // shorter, without error.
    if (n == 0) {
      close(fd);
      out.resize(got);
      why = ReadRefusal::None;
      return true;
    }
    got += static_cast<size_t>(n);
  }
  // Read failed, or the file grew past its checked size.
  if (got == out.size()) why = got > maxBytes ? ReadRefusal::TooLarge : ReadRefusal::Failed;
  close(fd);
  out.clear();
  return false;
}

}  // namespace

bool CanReadFile(const std::string& path) {
  struct stat st;
  ReadRefusal why = ReadRefusal::None;
  const int fd = OpenRegular(path, st, why);
  // Only the open is tried, so a folder, a FIFO or a missing file reports false without any data
  // being read.
  if (fd >= 0) close(fd);
  return fd >= 0;
}

const char* ReadRefusalText(ReadRefusal why) {
  switch (why) {
    case ReadRefusal::None:
      return "read";
    case ReadRefusal::Missing:
      return "it does not exist";
    case ReadRefusal::NotRegular:
      return "it is not a regular file";
    case ReadRefusal::TooLarge:
      return "it is too large";
    case ReadRefusal::Failed:
      // Failed, and any value outside the enum, falls through to the generic text below.
      break;
  }
  return "it cannot be read";
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, ReadRefusal* why) {
  ReadRefusal reason = ReadRefusal::None;
  const bool read = ReadRegularUpTo(path, kReadWholeFileMax, out, reason);
  if (why) *why = reason;
  // Only NotRegular and TooLarge are reported on stderr; a missing or unreadable file is left to
  // the caller to report.
  if (reason == ReadRefusal::NotRegular)
    std::fprintf(stderr, "error: %s is not read: it is not a regular file\n", path.c_str());
  else if (reason == ReadRefusal::TooLarge)
    std::fprintf(stderr, "error: %s is not read: it is larger than %zu bytes\n", path.c_str(), kReadWholeFileMax);
  return read;
}

bool ReadFileUpTo(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) {
  ReadRefusal why = ReadRefusal::None;
  return ReadRegularUpTo(path, maxBytes, out, why);
}

bool ReadFilePrefix(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out) {
  out.clear();
  struct stat st;
  ReadRefusal why = ReadRefusal::None;
  int fd = OpenRegular(path, st, why);
  if (fd < 0) return false;
  // The 64 KiB buffer lives on the stack; each read asks for at most what still fits under
  // maxBytes.
  uint8_t buf[65536];
  while (out.size() < maxBytes) {
    const size_t want = std::min(sizeof buf, maxBytes - out.size());
    ssize_t n = read(fd, buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    // Unlike ReadRegularUpTo, no size check is made: a shorter file, even an empty one, returns
    // true with whatever it holds.
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  close(fd);
  return true;
}

ReadableFile::~ReadableFile() { Close(); }

bool ReadableFile::Open(const std::string& path, ReadRefusal* why) {
  // Opening again first releases any earlier descriptor, so one object never holds two.
  Close();
  struct stat st;
  ReadRefusal reason = ReadRefusal::None;
  fd_ = OpenRegular(path, st, reason);
  if (why) *why = reason;
  return fd_ >= 0;
}

void ReadableFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

size_t ReadableFile::Read(void* buffer, size_t size) {
  if (fd_ < 0) return 0;
  size_t got = 0;
  while (got < size) {
    const ssize_t n = read(fd_, static_cast<char*>(buffer) + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    // End of file and a read error both stop the loop, so a count below size cannot tell them
    // apart.
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  return got;
}

int64_t ReadableFile::Seek(int64_t offset, From from) {
  if (fd_ < 0) return -1;
  const int whence = from == From::Start ? SEEK_SET : from == From::Position ? SEEK_CUR : SEEK_END;
  const off_t to = lseek(fd_, static_cast<off_t>(offset), whence);
  return to < 0 ? -1 : static_cast<int64_t>(to);
}

int64_t ReadableFile::Position() const {
  if (fd_ < 0) return -1;
  const off_t at = lseek(fd_, 0, SEEK_CUR);
  return at < 0 ? -1 : static_cast<int64_t>(at);
}

WritableFile::~WritableFile() { Close(); }

bool WritableFile::Open(const std::string& path) {
  Close();
  // O_CREAT without O_TRUNC: the file is emptied only below, once it is known to be regular, so a
  // FIFO or device at the path is never truncated or waited on.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return false;
  struct stat st;
  const int flags = fcntl(fd, F_GETFL);
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
      ftruncate(fd, 0) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void WritableFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool WritableFile::Write(const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  // A closed file reports false, and a zero-byte write on an open file reports true.
  while (fd_ >= 0 && size > 0) {
    const ssize_t n = write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return fd_ >= 0;
}

bool AtomicWriteFile(const std::string& path, const void* data, size_t size) {
  return AtomicWriteFile(path, data, size, FileAccess::Shared);
}

namespace {

// Makes a temporary file of a name no one else uses, beside `path`. O_EXCL
// and O_NOFOLLOW refuse anything already there, a planted link above all, so
// the bytes can only go into a new file of this folder.
int CreateTemporary(const std::string& path, mode_t mode, std::string& tmp) {
  static std::atomic<uint32_t> serial{0};
  // Only name collisions (EEXIST) are retried, up to 16 times. Any other open error returns -1 at
  // once with errno still set.
  for (int attempt = 0; attempt < 16; ++attempt) {
    uint32_t noise = 0;
    // If no random bytes are available, the name still varies through the process id and the
    // per-process serial mixed in below.
    if (getrandom(&noise, sizeof noise, GRND_NONBLOCK) != sizeof noise) noise = 0;
    noise ^= static_cast<uint32_t>(getpid()) * 2654435761u ^ serial.fetch_add(1) * 40503u;
    char suffix[16];
    // The suffix is a dot, eight lowercase hex digits and ".tmp": 13 characters plus the
    // terminator, within the 16-byte buffer.
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", noise);
    tmp = path + suffix;
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The suffix CreateTemporary adds: a dot, eight hex digits as it prints
// them, ".tmp".
constexpr size_t kTemporarySuffix = 13;
bool HasTemporarySuffix(const std::string& entry) {
  // Needing more than 13 characters keeps a bare suffix, with no name before it, from matching.
  if (entry.size() <= kTemporarySuffix) return false;
  const size_t at = entry.size() - kTemporarySuffix;
  if (entry[at] != '.' || entry.compare(at + 9, 4, ".tmp") != 0) return false;
  for (size_t i = at + 1; i < at + 9; ++i) {
    const char c = entry[i];
    // Only lowercase digits are accepted, since %08x prints nothing else.
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// One folder of the sweep, opened by descriptor relative to its parent
// without following a link, so that the walk never leaves the tree it was
// given however the names change under it.
size_t SweepTemporaries(int folderFd, int depthLeft) {
  DIR* dir = fdopendir(folderFd);
  if (!dir) {
    close(folderFd);
    return 0;
  }
  // Names are gathered before anything is removed, so the folder is not changed while readdir is
  // still walking it.
  std::vector<std::string> stale, below;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // AT_SYMLINK_NOFOLLOW makes a link look like a link. A link named like a temporary is then
    // neither removed nor descended into.
    if (fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode) && HasTemporarySuffix(name))
      stale.push_back(name);
    else if (S_ISDIR(st.st_mode) && depthLeft > 0)
      below.push_back(name);
  }
  size_t removed = 0;
  for (const std::string& name : stale)
    if (unlinkat(folderFd, name.c_str(), 0) == 0) ++removed;
  for (const std::string& name : below) {
    const int fd = openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // The recursive call takes ownership of fd and closes it through its own closedir.
    if (fd >= 0) removed += SweepTemporaries(fd, depthLeft - 1);
  }
  closedir(dir);  // closes folderFd
  return removed;
}

std::mutex g_refusedLock;
std::set<std::string> g_refused;
std::set<std::string> g_unflushed;

bool RefusedForTests(const std::string& path) {
  std::lock_guard<std::mutex> g(g_refusedLock);
  return !g_refused.empty() && g_refused.count(path) > 0;
}

bool UnflushedForTests(const std::string& path) {
  std::lock_guard<std::mutex> g(g_refusedLock);
  return !g_unflushed.empty() && g_unflushed.count(path) > 0;
}

}  // namespace

// A rename is only durable once the folder that holds the name is flushed.
bool SyncFolderOf(const std::string& path) {
  // FolderOf gives "a" for "a/b", "/" for "/x" and "." for a bare name.
  int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // File systems that cannot flush a folder say EINVAL; nothing more can be done there.
  bool ok = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return ok;
}

size_t RemoveStaleTemporariesUnder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd < 0 ? 0 : SweepTemporaries(fd, kStaleTemporaryDepth);
}

void RefuseWritesForTests(const std::string& path) {
  std::lock_guard<std::mutex> g(g_refusedLock);
  g_refused.insert(path);
}

void AllowAllWritesForTests() {
  std::lock_guard<std::mutex> g(g_refusedLock);
  g_refused.clear();
  g_unflushed.clear();
}

void FailFolderSyncForTests(const std::string& path) {
  std::lock_guard<std::mutex> g(g_refusedLock);
  g_unflushed.insert(path);
}

bool AtomicWriteFile(const std::string& path, const void* data, size_t size, FileAccess access) {
  return AtomicWriteFileOutcome(path, data, size, access) == AtomicWrite::Done;
}

AtomicWrite AtomicWriteFileOutcome(const std::string& path, const void* data, size_t size, FileAccess access) {
  // A path with an embedded NUL would be cut short by c_str(), so it is rejected rather than
  // written under a shorter name.
  if (path.empty() || path.find('\0') != std::string::npos) return AtomicWrite::Failed;
  if (RefusedForTests(path)) {
    // errno is set as a read-only file system would set it, so callers that report errno see a
    // believable reason.
    errno = EROFS;
    return AtomicWrite::Failed;
  }
  std::string tmp;
  // These modes are those asked of open, so the process umask can still narrow them.
  mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
  int fd = CreateTemporary(path, mode, tmp);
  if (fd < 0) return AtomicWrite::Failed;
  // The data is flushed before the rename, so the name never points at a file whose bytes are not
  // yet on disk.
  bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    // Any failure before the rename removes the temporary; the target keeps its old contents.
    unlink(tmp.c_str());
    return AtomicWrite::Failed;
  }
  // Past the rename the new file is in place whatever happens next.
  if (UnflushedForTests(path) || !SyncFolderOf(path)) return AtomicWrite::Unflushed;
  return AtomicWrite::Done;
}

bool RenameFile(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }
bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }
// mkdir's EEXIST counts as success, so making the same folder twice returns true.
bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Open(const std::string& path) {
  Close();
  struct stat st;
  ReadRefusal why = ReadRefusal::None;
  const int fd = OpenRegular(path, st, why);
  if (fd < 0) return false;
  size_ = static_cast<size_t>(st.st_size);
  // An empty file is not mapped, since mmap refuses length 0. It opens with data_ null and size 0.
  if (size_ > 0) {
    void* m = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (m == MAP_FAILED) {
      close(fd);
      size_ = 0;
      return false;
    }
    data_ = static_cast<const uint8_t*>(m);
  }
  // The mapping stays valid after its descriptor is closed, so no descriptor is held while the
  // file is open.
  close(fd);
  open_ = true;
  return true;
}

void MappedFile::Close() {
  // Only a real mapping is unmapped, so Close is harmless on an empty file or one that was never
  // opened.
  if (data_) munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  open_ = false;
}

}  // namespace plat
