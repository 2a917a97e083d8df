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
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

bool CanReadFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  close(fd);
  return regular;
}

namespace {

// Opens a regular file for reading without waiting on it (a FIFO's open
// would wait for a writer); -1 with why set otherwise.
int OpenRegular(const std::string& path, struct stat& st, ReadRefusal& why) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    why = errno == ENOENT || errno == ENOTDIR ? ReadRefusal::Missing : ReadRefusal::Failed;
    return -1;
  }
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
    why = ReadRefusal::NotRegular;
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
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    why = ReadRefusal::TooLarge;
    close(fd);
    return false;
  }
  // One byte more than the size tells a file that grew since the check.
  const size_t expect = static_cast<size_t>(st.st_size);
  out.resize(std::min(maxBytes, expect) + 1);
  size_t got = 0;
  while (got < out.size()) {
    ssize_t n = read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = ReadRefusal::Failed;
      break;
    }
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
      break;
  }
  return "it cannot be read";
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, ReadRefusal* why) {
  ReadRefusal reason = ReadRefusal::None;
  const bool read = ReadRegularUpTo(path, kReadWholeFileMax, out, reason);
  if (why) *why = reason;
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
  uint8_t buf[65536];
  while (out.size() < maxBytes) {
    const size_t want = std::min(sizeof buf, maxBytes - out.size());
    ssize_t n = read(fd, buf, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    if (n == 0) break;
    out.insert(out.end(), buf, buf + n);
  }
  close(fd);
  return true;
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
  for (int attempt = 0; attempt < 16; ++attempt) {
    uint32_t noise = 0;
    if (getrandom(&noise, sizeof noise, GRND_NONBLOCK) != sizeof noise) noise = 0;
    noise ^= static_cast<uint32_t>(getpid()) * 2654435761u ^ serial.fetch_add(1) * 40503u;
    char suffix[16];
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

bool IsTemporaryName(const std::string& entry, const std::string& base) {
  // base, a dot, eight hex digits as CreateTemporary prints them, ".tmp".
  if (entry.size() != base.size() + 13 || entry.compare(0, base.size(), base) != 0) return false;
  if (entry[base.size()] != '.' || entry.compare(base.size() + 9, 4, ".tmp") != 0) return false;
  for (size_t i = base.size() + 1; i < base.size() + 9; ++i) {
    const char c = entry[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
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
  int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  // File systems that cannot flush a folder say EINVAL; nothing more can be done there.
  bool ok = fsync(fd) == 0 || errno == EINVAL;
  close(fd);
  return ok;
}

size_t RemoveStaleTemporaries(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) return 0;
  const std::string folder = FolderOf(path);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return 0;
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st;
    // lstat: a link of that name is not ours and stays.
    if (IsTemporaryName(name, base) && lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
      stale.push_back(name);
  }
  closedir(dir);
  size_t removed = 0;
  for (const std::string& name : stale)
    if (unlink((folder + "/" + name).c_str()) == 0) ++removed;
  return removed;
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
  if (path.empty() || path.find('\0') != std::string::npos) return AtomicWrite::Failed;
  if (RefusedForTests(path)) {
    errno = EROFS;
    return AtomicWrite::Failed;
  }
  std::string tmp;
  mode_t mode = access == FileAccess::OwnerOnly ? 0600 : 0644;
  int fd = CreateTemporary(path, mode, tmp);
  if (fd < 0) return AtomicWrite::Failed;
  bool ok = WriteAll(fd, data, size) && fsync(fd) == 0;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    unlink(tmp.c_str());
    return AtomicWrite::Failed;
  }
  // Past the rename the new file is in place whatever happens next.
  if (UnflushedForTests(path) || !SyncFolderOf(path)) return AtomicWrite::Unflushed;
  return AtomicWrite::Done;
}

bool RenameFile(const std::string& from, const std::string& to) { return rename(from.c_str(), to.c_str()) == 0; }
bool RemoveFile(const std::string& path) { return unlink(path.c_str()) == 0; }
bool MakeFolder(const std::string& path) { return mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

MappedFile::~MappedFile() { Close(); }

bool MappedFile::Open(const std::string& path) {
  Close();
  // Without blocking: a FIFO is refused below instead of waited on.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  size_ = static_cast<size_t>(st.st_size);
  if (size_ > 0) {
    void* m = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    if (m == MAP_FAILED) {
      close(fd);
      size_ = 0;
      return false;
    }
    data_ = static_cast<const uint8_t*>(m);
  }
  close(fd);
  open_ = true;
  return true;
}

void MappedFile::Close() {
  if (data_) munmap(const_cast<uint8_t*>(data_), size_);
  data_ = nullptr;
  size_ = 0;
  open_ = false;
}

}  // namespace plat
