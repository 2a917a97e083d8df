#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"

// A read-only data archive, mapped whole for as long as it is open.
//
// Plain layout (little-endian): u32 record count N, then N records of a u32
// data offset and a 13-byte NUL-terminated name, sorted by name (ASCII
// letters compared without regard to case). An entry's size is the next
// record's offset minus its own; the last record only closes the directory.
//
// Scrambled layout: u32 0xFFFFFFFF, u32 record count N, u32 block count B,
// then B directory blocks {u32 key, u32 stored size, u32 raw size, stored
// bytes}. A block's stored bytes are its zlib stream XORed with the key
// stream of ScrambleStream; the raw bytes hold records {u32 data offset,
// u8 name length, name bytes}, records never crossing a block. The records
// of all blocks, in order, are the N records of the plain layout.
//
// Every count, offset and name is checked when the archive is opened: a
// malformed archive is refused as a whole, so the operations below never
// look outside the mapping.

struct FastFileHandle {
  uint32_t inUse = 0;     // 1 while the entry is open
  uint32_t position = 0;  // offset within the archive of the next byte
  uint32_t size = 0;      // the entry's size
  uint32_t record = 0;    // index of the entry's directory record
};

class FastFile {
 public:
  static constexpr int kSlotCount = 20;
  static constexpr uint32_t kScrambledMark = 0xFFFFFFFFu;
  static constexpr size_t kNameSize = 13;   // 12 bytes of name and a NUL
  static constexpr size_t kRecordSize = 17;  // u32 offset + name

  // The archive's own name order: bytes compared unsigned after mapping
  // 'A'..'Z' to 'a'..'z'; a prefix sorts first. Never locale-dependent.
  static int CompareNames(const char* a, const char* b);
  // The key stream that scrambles the directory blocks of the second layout.
  static void ScrambleStream(uint32_t key, uint8_t* bytes, size_t n);

  FastFile() = default;
  ~FastFile() { Close(); }
  FastFile(const FastFile&) = delete;
  FastFile& operator=(const FastFile&) = delete;

  // Opens the archive named by a system path inside the program's folder
  // (found without regard to case); 1 on success, 0 on failure.
  int Open(const char* fileName, int slotCount = kSlotCount);
  // The same for a host path (tools, tests).
  int OpenHostPath(const std::string& path, int slotCount = kSlotCount);
  // The same over bytes the caller keeps alive until Close.
  int OpenMemory(const uint8_t* data, size_t size, int slotCount = kSlotCount);
  int Close();
  bool IsOpen() const { return base_ != nullptr; }
  // Why the last Open failed ("" after a success).
  const std::string& LastError() const { return lastError_; }
  bool IsScrambled() const { return scrambled_; }

  FastFileHandle* OpenEntry(const char* name);
  static int CloseEntry(FastFileHandle* handle);
  int Read(FastFileHandle* handle, void* buffer, int32_t count);
  int ReadCounted(FastFileHandle* handle, void* buffer, int32_t count, int32_t* read);
  const uint8_t* GetData(FastFileHandle* handle);
  int Seek(FastFileHandle* handle, int32_t offset, int origin);
  int32_t SeekTell(FastFileHandle* handle, int32_t offset, int origin);
  int32_t Tell(FastFileHandle* handle);
  static int32_t GetSize(FastFileHandle* handle);

  // The directory, for listing tools: entries 0 .. EntryCount()-1 (the
  // closing record is not an entry).
  size_t EntryCount() const { return records_.empty() ? 0 : records_.size() - 1; }
  const char* EntryName(size_t i) const { return i < EntryCount() ? records_[i].name : nullptr; }
  uint32_t EntrySize(size_t i) const {
    return i < EntryCount() ? records_[i + 1].offset - records_[i].offset : 0;
  }
  // Whole-entry convenience: pointer and size of a named entry, or null.
  const uint8_t* FindEntryData(const char* name, uint32_t* size) const;

  // The archive's file name as opened ("" before, "memory" for bytes).
  const std::string& Label() const { return label_; }
  // Told of every lookup of an open archive that finds no entry, so that an
  // unattended run can list what its data set lacks. Null: nobody.
  using MissObserver = void (*)(const FastFile& archive, const char* name);
  static void SetMissObserver(MissObserver observer);

 private:
  struct Record {
    uint32_t offset;
    const char* name;  // NUL-terminated, in the mapping or in names_
  };

  int Fail(const std::string& why);
  int Load(int slotCount);
  bool LoadPlain();
  bool LoadScrambled();
  bool CheckRecords(size_t directoryEnd);
  long FindRecord(const char* name) const;
  bool Owns(const FastFileHandle* handle) const;
  void ReportMiss(const char* name) const;

  plat::MappedFile file_;
  const uint8_t* base_ = nullptr;
  size_t size_ = 0;
  std::vector<Record> records_;
  std::vector<FastFileHandle> slots_;
  size_t slotCount_ = 0;
  std::vector<std::vector<char>> names_;  // name blocks of the second layout
  bool scrambled_ = false;
  bool sorted_ = true;
  std::string lastError_;
  std::string label_;
};

// The ten archives, each created empty on first use.
FastFile* GetMainArchive();
FastFile* GetSeoArchive();
FastFile* GetKhanArchive();
FastFile* GetSetoaArchive();
FastFile* GetNationalArchive();
FastFile* GetIaArchive();
FastFile* GetHadesArchive();
FastFile* GetRohArchive();
FastFile* GetAdvArchive();
FastFile* GetAdvGArchive();

// Opens the ten archives in start-up order; the first that cannot be opened
// is thrown as a GeneralError with its message ("seo.dat not found", ...),
// followed on a second line by the reader's reason when the file is there
// but damaged.
void OpenArchives();
// Forgets every registered archive cache (core/ArchiveCaches.h), then
// closes and deletes the archives in shutdown order; getters then make new
// ones.
void DeleteArchives();
