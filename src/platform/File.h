#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Files by host path (see Path.h for mapping the system's names).
namespace plat {

bool FileExists(const std::string& path);
// True when the path names a regular file that this process can open for
// reading (the file is opened and closed again).
bool CanReadFile(const std::string& path);

// Why a read was refused.
enum class ReadRefusal { None, Missing, NotRegular, TooLarge, Failed };
const char* ReadRefusalText(ReadRefusal why);
// The largest file ReadWholeFile takes: every file it reads is one the
// program reads whole into memory (settings, lists, tables, scripts).
constexpr size_t kReadWholeFileMax = size_t{64} << 20;
// Reads a whole regular file of at most kReadWholeFileMax bytes. The file is
// opened without blocking, so a FIFO or a device never holds the caller;
// one that is not a regular file or is too large is refused (false, out
// empty) with a line on the error stream naming it and why. why, when
// given, receives the reason.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out, ReadRefusal* why = nullptr);
// Reads a regular file of at most maxBytes bytes. Its size is checked before
// anything is read, and a file that grows meanwhile is refused too: false,
// with out empty, when the file is missing, unreadable, not a regular file or
// larger than maxBytes.
bool ReadFileUpTo(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out);
// At most maxBytes from the start of a regular file, whatever its size.
bool ReadFilePrefix(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out);

// A regular file read by pieces (a music stream, a soundfont). It is opened
// as the whole-file readers open theirs: without waiting on it, refused when
// it is not a regular file, so a FIFO or a device never holds the caller.
class ReadableFile {
 public:
  ReadableFile() = default;
  ~ReadableFile();
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;

  // False when the file is missing, unreadable or not a regular file; why,
  // when given, receives the reason.
  bool Open(const std::string& path, ReadRefusal* why = nullptr);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Up to size bytes at the position; 0 at the end or on a failure.
  size_t Read(void* buffer, size_t size);
  // Moves to offset from the start, the position or the end; the new
  // position, or -1 when the move is refused (the position stays).
  enum class From { Start, Position, End };
  int64_t Seek(int64_t offset, From from);
  int64_t Position() const;

 private:
  int fd_ = -1;
};

// A regular file written from its start by pieces (a chat record): made, or
// emptied once it is known to be a regular file. Opened without waiting, so
// a FIFO in its place (whose open would wait for a reader) is refused.
class WritableFile {
 public:
  WritableFile() = default;
  ~WritableFile();
  WritableFile(const WritableFile&) = delete;
  WritableFile& operator=(const WritableFile&) = delete;

  bool Open(const std::string& path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Appends the bytes; false when not all of them could be written.
  bool Write(const void* data, size_t size);

 private:
  int fd_ = -1;
};

// Writes a file so that a crash, a power cut or a full disk never leaves it
// half written: a new temporary file of a unique name in the same folder
// (never one that is already there, never through a link) is written,
// flushed and renamed over the old one, and the folder is flushed so that
// the rename lasts. On failure the old file is untouched and false is
// returned.
bool AtomicWriteFile(const std::string& path, const void* data, size_t size);
inline bool AtomicWriteFile(const std::string& path, const std::string& text) {
  return AtomicWriteFile(path, text.data(), text.size());
}

// Who may read a file the program writes: everyone, or only the user who
// runs the program (files holding log-in texts).
enum class FileAccess { Shared, OwnerOnly };
bool AtomicWriteFile(const std::string& path, const void* data, size_t size, FileAccess access);

// What an atomic write came to: the new file in place and lasting; nothing
// changed; or the new file in place while the folder could not be flushed,
// so that a power cut may still bring the old one back.
enum class AtomicWrite { Done, Failed, Unflushed };
AtomicWrite AtomicWriteFileOutcome(const std::string& path, const void* data, size_t size, FileAccess access);

// Removes every temporary file an atomic write left in folder and in the
// folders below it (any "<name>.xxxxxxxx.tmp", regular files only), for the
// program's start-up; links are neither followed nor removed, and the walk
// goes at most kStaleTemporaryDepth folders down. Returns how many went.
constexpr int kStaleTemporaryDepth = 8;
size_t RemoveStaleTemporariesUnder(const std::string& folder);

// Flushes the folder that holds path, so that a name made or renamed in it
// lasts; a file system that cannot flush a folder counts as flushed.
bool SyncFolderOf(const std::string& path);

// Tests: atomic writes to these host paths fail as on a read-only disk (a
// superuser ignores permission bits, so tests cannot make one).
void RefuseWritesForTests(const std::string& path);
void AllowAllWritesForTests();
// Tests: atomic writes to these host paths rename but fail to flush the folder.
void FailFolderSyncForTests(const std::string& path);

bool RenameFile(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
bool MakeFolder(const std::string& path);

// A whole file mapped read-only for the life of the object.
class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool Open(const std::string& path);
  void Close();
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  bool IsOpen() const { return data_ != nullptr || open_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool open_ = false;
};

}  // namespace plat
