/*
 * Reads either archive layout described in the header into one table of records, each an offset
 * and a name, and serves entries from that table through a fixed set of handle slots. Open,
 * OpenHostPath and OpenMemory each close any previous archive and pass to Load, which picks
 * LoadPlain or LoadScrambled by the first word. Both loaders end in CheckRecords, so every later
 * read relies on offsets already found inside the mapping and in ascending order. Any failure goes
 * through Fail, which closes the archive and keeps the reason for LastError. Ten process-wide
 * archives are created lazily, opened together by OpenArchives and torn down by DeleteArchives.
 */
#include "core/FastFile.h"

#include <zlib.h>

#include <cstring>
#include <memory>

#include "core/ArchiveCaches.h"
#include "core/ByteOrder.h"
#include "core/Error.h"
#include "platform/Path.h"

namespace {
// Only 'A'..'Z' change; bytes above 127 pass unchanged and, compared as unsigned, sort after all
// ASCII.
inline unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Raw directory blocks of the second layout stay small; a larger claim is
// a corrupt header, not a reason to allocate.
constexpr uint32_t kMaxRawBlock = 1u << 24;
// Deflate spends at least two bits on a match of at most 258 bytes, so no
// zlib stream expands to more than 1032 times its own length.
constexpr uint64_t kFastFileMaxInflateRatio = 1032;
// A raw record is a u32 offset, a length byte and at most 12 name bytes.
constexpr uint64_t kFastFileMaxRawRecord = 4 + 1 + (FastFile::kNameSize - 1);
}  // namespace

// Walks both strings together until the first folded byte that differs or a shared NUL. Example:
// "Map.bin" and "MAP.BIN" give 0; "ab" against "abc" meets 0 against 'c' at index 2 and gives -1,
// which is how a prefix sorts first.
int FastFile::CompareNames(const char* a, const char* b) {
  for (size_t i = 0;; ++i) {
    unsigned char x = Fold(static_cast<unsigned char>(a[i]));
    unsigned char y = Fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

// Runs a 13/17/5 xorshift on a 32-bit state and XORs each byte with bits 11 to 18 of the new
// state. Since it is a plain XOR, the call is its own inverse, so LoadScrambled uses it to
// unscramble. A zero key is replaced by a fixed nonzero seed because a xorshift state of zero
// stays zero and would leave the bytes unchanged.
void FastFile::ScrambleStream(uint32_t key, uint8_t* bytes, size_t n) {
  uint32_t s = key ? key : 0x6D2B79F5u;
  for (size_t i = 0; i < n; ++i) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    bytes[i] ^= static_cast<uint8_t>(s >> 11);
  }
}

// Drops whatever the failed load had built, keeps the reason for LastError and returns 0, which
// the bool loaders pass on as false.
int FastFile::Fail(const std::string& why) {
  Close();
  lastError_ = why;
  return 0;
}

// Closing first means a failed Open leaves this object closed rather than still on its old
// archive.
int FastFile::Open(const char* fileName, int slotCount) {
  Close();
  if (!fileName || !*fileName) return Fail("no archive name");
  // OpenArchives calls FindFile again later to tell this case from a file that was found but
  // refused.
  auto path = plat::FindFile(fileName);
  if (!path) return Fail(std::string(fileName) + ": not found");
  return OpenHostPath(*path, slotCount);
}

int FastFile::OpenHostPath(const std::string& path, int slotCount) {
  Close();
  // Keeps what follows the last '/'; with no '/', npos + 1 wraps to 0 and the whole path is kept,
  // so "tools/x.dat" gives "x.dat" and "x.dat" stays "x.dat".
  label_ = path.substr(path.find_last_of('/') + 1);
  if (!file_.Open(path)) return Fail(path + ": cannot be opened");
  base_ = file_.Data();
  size_ = file_.Size();
  if (!base_) return Fail(path + ": empty file");
  return Load(slotCount);
}

int FastFile::OpenMemory(const uint8_t* data, size_t size, int slotCount) {
  Close();
  label_ = "memory";
  if (!data || size == 0) return Fail("empty archive");
  base_ = data;
  size_ = size;
  return Load(slotCount);
}

int FastFile::Load(int slotCount) {
  // Cleared here so a successful open leaves LastError empty.
  lastError_.clear();
  if (slotCount < 1) return Fail("no handle slots");
  // Offsets and handle positions are 32-bit, so nothing past 4 GiB could be addressed.
  if (size_ > 0xFFFFFFFFu) return Fail("archive larger than 4 GiB");
  if (size_ < 4) return Fail("truncated header");
  // A first word of kScrambledMark selects the scrambled layout; any other value is the plain
  // layout's record count.
  bool ok = LoadLE32(base_) == kScrambledMark ? LoadScrambled() : LoadPlain();
  if (!ok) return 0;  // lastError_ set by the loader
  // The slot table only grows, so after a later open with fewer slots, slotCount_ alone limits
  // which slots OpenEntry and Owns use.
  if (slots_.size() < static_cast<size_t>(slotCount)) slots_.resize(slotCount);
  for (FastFileHandle& h : slots_) h = FastFileHandle{};
  slotCount_ = static_cast<size_t>(slotCount);
  return 1;
}

bool FastFile::LoadPlain() {
  scrambled_ = false;
  uint32_t count = LoadLE32(base_);
  // Even an archive with no entries needs its closing record, which gives the last entry its end.
  if (count == 0) return Fail("directory has no closing record");
  // Computed in 64 bits so a large count cannot wrap; e.g. a count of 3 needs 4 + 3 * 17 = 55
  // bytes before any entry data.
  uint64_t directoryEnd = 4 + uint64_t(count) * kRecordSize;
  if (directoryEnd > size_) return Fail("record count " + std::to_string(count) + " runs past the end of the file");
  records_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* rec = base_ + 4 + size_t(i) * kRecordSize;
    const char* name = reinterpret_cast<const char*>(rec + 4);
    // The 13 name bytes must hold a NUL; the record then points straight into the mapping, with no
    // copy.
    if (!std::memchr(name, 0, kNameSize)) return Fail("name of record " + std::to_string(i) + " is not terminated");
    records_.push_back(Record{LoadLE32(rec), name});
  }
  return CheckRecords(directoryEnd);
}

bool FastFile::LoadScrambled() {
  scrambled_ = true;
  if (size_ < 12) return Fail("truncated header");
  uint32_t count = LoadLE32(base_ + 4);
  uint32_t blocks = LoadLE32(base_ + 8);
  if (count == 0) return Fail("directory has no closing record");
  // A record takes at least 5 raw bytes; a count that could not fit even
  // in the largest blocks the file could hold is refused before reserving.
  if (uint64_t(count) * 5 > uint64_t(size_) * 1032 || blocks > size_ / 12)
    return Fail("record or block count too large for the file");
  // Starts after the 12-byte header of mark, count and block count.
  size_t pos = 12;
  // Covers every record read so far across all blocks; raw.size() is the running record count.
  std::vector<std::pair<uint32_t, uint32_t>> raw;  // offset, name index
  for (uint32_t b = 0; b < blocks; ++b) {
    // Written as size_ - pos so it cannot overflow; every earlier step of pos was checked against
    // size_.
    if (size_ - pos < 12) return Fail("directory block " + std::to_string(b) + " runs past the end of the file");
    uint32_t key = LoadLE32(base_ + pos);
    uint32_t stored = LoadLE32(base_ + pos + 4);
    uint32_t rawSize = LoadLE32(base_ + pos + 8);
    pos += 12;
    if (stored > size_ - pos) return Fail("directory block " + std::to_string(b) + " runs past the end of the file");
    if (rawSize > kMaxRawBlock) return Fail("directory block " + std::to_string(b) + " too large");
    // The raw size is only the header's word: a block is refused when its
    // stored bytes could not expand that far or the records still to come
    // could not fill it, before anything is allocated for it.
    if (rawSize > stored * kFastFileMaxInflateRatio)
      return Fail("directory block " + std::to_string(b) + " claims " + std::to_string(rawSize) +
                  " bytes, more than its " + std::to_string(stored) + " stored bytes expand to");
    if (rawSize > (count - raw.size()) * kFastFileMaxRawRecord)
      return Fail("directory block " + std::to_string(b) + " claims " + std::to_string(rawSize) +
                  " bytes, more than the " + std::to_string(count - raw.size()) + " records left can fill");
    // Copied because the mapping is read-only and ScrambleStream works in place.
    std::vector<uint8_t> scrambled(base_ + pos, base_ + pos + stored);
    pos += stored;
    ScrambleStream(key, scrambled.data(), scrambled.size());
    // uncompress writes every byte it reports; a shorter stream is refused.
    auto plain = std::make_unique_for_overwrite<uint8_t[]>(rawSize ? rawSize : 1);
    // A raw size of 0 still got a one-byte buffer above, so uncompress is handed a real pointer.
    uLongf outLen = rawSize;
    if (uncompress(plain.get(), &outLen, scrambled.data(), stored) != Z_OK || outLen != rawSize)
      return Fail("directory block " + std::to_string(b) + " does not expand");
    // Names are copied NUL-terminated into the block kept for the archive's
    // life; the record table points at them.
    std::vector<char> names;
    // Each record spends 5 header bytes but adds only one NUL, so the names and their NULs never
    // exceed rawSize and this reserve holds them all.
    names.reserve(rawSize + rawSize / 5 + 1);
    size_t p = 0;
    while (p < rawSize) {
      // Fewer than 5 bytes cannot hold an offset and a length, so a trailing fragment is refused
      // instead of read past the buffer.
      if (rawSize - p < 5) return Fail("record cut short in directory block " + std::to_string(b));
      uint32_t offset = LoadLE32(plain.get() + p);
      uint8_t len = plain[p + 4];
      p += 5;
      // p ≤ rawSize here, so the subtraction cannot wrap; 12 is the most a 13-byte name slot can
      // hold.
      if (len > kNameSize - 1 || len > rawSize - p) return Fail("bad name length in directory block " + std::to_string(b));
      // A NUL inside the name would cut its terminated copy short, so it would compare as a
      // different name.
      if (std::memchr(plain.get() + p, 0, len))
        return Fail("name with a NUL byte in directory block " + std::to_string(b));
      if (raw.size() >= count) return Fail("more records than the count says");
      // Stores an index, not a pointer, because names may still regrow while this block is read.
      raw.emplace_back(offset, static_cast<uint32_t>(names.size()));
      names.insert(names.end(), plain.get() + p, plain.get() + p + len);
      names.push_back('\0');
      p += len;
    }
    // Moving the block keeps its buffer, and regrowth of names_ moves inner vectors without moving
    // their bytes, so the name pointers stay valid.
    names_.push_back(std::move(names));
    // Adds only this block's records, those from records_.size() up to raw.size().
    for (size_t i = records_.size(); i < raw.size(); ++i)
      records_.push_back(Record{raw[i].first, names_.back().data() + raw[i].second});
  }
  if (records_.size() != count) return Fail("fewer records than the count says");
  // pos now ends the last block, the first byte that entry data may use.
  return CheckRecords(pos);
}

// Together these checks keep every entry size (next offset minus own) non-negative and every entry
// inside the mapping. The closing record may equal size_, ending the last entry at the end of the
// file.
bool FastFile::CheckRecords(size_t directoryEnd) {
  uint32_t previous = 0;
  for (size_t i = 0; i < records_.size(); ++i) {
    uint32_t off = records_[i].offset;
    if (off < directoryEnd) return Fail("record " + std::to_string(i) + " points into the directory");
    if (off > size_) return Fail("record " + std::to_string(i) + " points past the end of the file");
    if (i > 0 && off < previous) return Fail("record " + std::to_string(i) + " goes backwards");
    previous = off;
  }
  // Lookups bisect a sorted directory; an archive written in another order
  // is still served, by a linear search.
  sorted_ = true;
  // Compares entries only; the closing record's name never takes part in the order or in lookups.
  for (size_t i = 1; i + 1 < records_.size(); ++i)
    if (CompareNames(records_[i - 1].name, records_[i].name) > 0) sorted_ = false;
  return true;
}

// Every field returns to its default, so closing a closed archive changes nothing; lastError_ and
// label_ are kept.
int FastFile::Close() {
  file_.Close();
  base_ = nullptr;
  size_ = 0;
  records_.clear();
  records_.shrink_to_fit();
  names_.clear();
  // The slot table stays allocated (and free) so that a handle kept past
  // Close reads as not open instead of pointing at freed memory.
  for (FastFileHandle& h : slots_) h = FastFileHandle{};
  slotCount_ = 0;
  scrambled_ = false;
  sorted_ = true;
  return 0;
}

// Searches entries only, so a found index i always has a record i + 1. Example with sorted names
// a, c, e: looking up "d" probes c (lo becomes 2), then e (hi becomes 2), and returns -1.
long FastFile::FindRecord(const char* name) const {
  size_t entries = EntryCount();
  if (sorted_) {
    size_t lo = 0, hi = entries;
    while (lo < hi) {
      size_t mid = lo + (hi - lo) / 2;
      int c = CompareNames(name, records_[mid].name);
      if (c == 0) return static_cast<long>(mid);
      if (c < 0)
        hi = mid;
      else
        lo = mid + 1;
    }
    return -1;
  }
  for (size_t i = 0; i < entries; ++i)
    if (CompareNames(name, records_[i].name) == 0) return static_cast<long>(i);
  return -1;
}

namespace {
// One observer for every FastFile; setting it replaces the previous one.
FastFile::MissObserver g_missObserver = nullptr;
}  // namespace

void FastFile::SetMissObserver(MissObserver observer) { g_missObserver = observer; }

void FastFile::ReportMiss(const char* name) const {
  // Lookups on a closed archive or with a null name are not reported.
  if (g_missObserver && base_ && name) g_missObserver(*this, name);
}

FastFileHandle* FastFile::OpenEntry(const char* name) {
  // A name longer than 12 bytes cannot be in the directory, so it misses without a search.
  if (!base_ || records_.empty() || !name || !*name || std::strlen(name) > kNameSize - 1) {
    ReportMiss(name);
    return nullptr;
  }
  long i = FindRecord(name);
  if (i < 0) {
    ReportMiss(name);
    return nullptr;
  }
  // Takes the first free slot among the first slotCount_. When all are busy it returns null
  // without reporting a miss, since the entry exists.
  for (size_t s = 0; s < slotCount_; ++s) {
    FastFileHandle& h = slots_[s];
    if (h.inUse) continue;
    h.inUse = 1;
    h.record = static_cast<uint32_t>(i);
    h.position = records_[i].offset;
    h.size = records_[i + 1].offset - records_[i].offset;
    return &h;
  }
  return nullptr;
}

// It checks only the flag, so it accepts a handle of any archive and returns 0 for a null handle
// or one already closed.
int FastFile::CloseEntry(FastFileHandle* handle) {
  if (!handle || handle->inUse != 1) return 0;
  handle->inUse = 0;
  return 1;
}

// A handle counts only when it lies in this archive's active slots and is open; the record check
// keeps record + 1 a valid index for the callers.
bool FastFile::Owns(const FastFileHandle* handle) const {
  if (!handle || !base_ || slotCount_ == 0) return false;
  const FastFileHandle* first = slots_.data();
  if (handle < first || handle >= first + slotCount_) return false;
  return handle->inUse == 1 && handle->record + 1 < records_.size();
}

int FastFile::Read(FastFileHandle* handle, void* buffer, int32_t count) {
  if (!Owns(handle)) return 0;
  // A negative count asks for handle->size bytes from the current position. The read is all or
  // nothing: with an entry of 100 bytes at 1000 and the position at 1090, a Read of 20 is refused
  // (1110 > 1100) and the position stays at 1090.
  uint32_t n = count < 0 ? handle->size : static_cast<uint32_t>(count);
  uint32_t end = records_[handle->record + 1].offset;
  if (uint64_t(handle->position) + n > end) return 0;
  if (n > 0) {
    // A zero-byte read succeeds even with a null buffer.
    if (!buffer) return 0;
    std::memcpy(buffer, base_ + handle->position, n);
  }
  handle->position += n;
  return 1;
}

// Unlike Read, this clips to what is left: in the example above, a count of 20 copies 10 bytes,
// sets *read to 10 and moves the position to 1100. A negative count reads nothing.
int FastFile::ReadCounted(FastFileHandle* handle, void* buffer, int32_t count, int32_t* read) {
  if (!Owns(handle)) return 0;
  uint32_t end = records_[handle->record + 1].offset;
  uint32_t left = end - handle->position;
  uint32_t n = count < 0 ? 0 : static_cast<uint32_t>(count);
  if (n > left) n = left;
  if (n > 0) {
    if (!buffer) return 0;
    std::memcpy(buffer, base_ + handle->position, n);
  }
  handle->position += n;
  if (read) *read = static_cast<int32_t>(n);
  return 1;
}

// Points straight into the mapping at the handle's position, valid until Close; the position does
// not move.
const uint8_t* FastFile::GetData(FastFileHandle* handle) {
  if (!Owns(handle)) return nullptr;
  return base_ + handle->position;
}

int FastFile::Seek(FastFileHandle* handle, int32_t offset, int origin) {
  return SeekTell(handle, offset, origin) >= 0 ? 1 : 0;
}

// origin 0 counts from the entry's start, 1 from the current position, 2 back from the entry's
// end. For an entry of 100 bytes at 1000: origin 0 with offset 10 moves to 1010 and returns 10;
// origin 2 with offset 10 moves to 1090 and returns 90. A refused move returns -1 and keeps the
// position.
int32_t FastFile::SeekTell(FastFileHandle* handle, int32_t offset, int origin) {
  if (!Owns(handle)) return -1;
  int64_t start = records_[handle->record].offset;
  int64_t end = records_[handle->record + 1].offset;
  int64_t size = end - start;
  int64_t pos;
  switch (origin) {
    case 0:
      if (offset < 0 || offset >= size) return -1;
      pos = start + offset;
      break;
    case 1:
      pos = int64_t(handle->position) + offset;
      if (pos < start || pos >= end) return -1;
      break;
    case 2:
      if (offset < 0 || offset >= size) return -1;
      pos = end - offset;
      break;
    default:
      return -1;
  }
  handle->position = static_cast<uint32_t>(pos);
  return static_cast<int32_t>(pos - start);
}

int32_t FastFile::Tell(FastFileHandle* handle) {
  if (!Owns(handle)) return -1;
  return static_cast<int32_t>(handle->position - records_[handle->record].offset);
}

// Reads the size fixed at OpenEntry and checks only the flag.
int32_t FastFile::GetSize(FastFileHandle* handle) {
  if (!handle || handle->inUse != 1) return -1;
  return static_cast<int32_t>(handle->size);
}

// Needs no slot, so it works even when every handle is taken; with no records, EntryCount is 0 and
// the search misses.
const uint8_t* FastFile::FindEntryData(const char* name, uint32_t* size) const {
  if (!base_ || !name || !*name || std::strlen(name) > kNameSize - 1) {
    ReportMiss(name);
    return nullptr;
  }
  long i = FindRecord(name);
  if (i < 0) {
    ReportMiss(name);
    return nullptr;
  }
  if (size) *size = records_[i + 1].offset - records_[i].offset;
  return base_ + records_[i].offset;
}

// ---- the ten archives ----

namespace {
enum ArchiveId { kMain, kSeo, kKhan, kSetoa, kNational, kIa, kHades, kRoh, kAdv, kAdvG, kArchiveCount };

// Created on demand by Archive and freed only by DeleteArchives.
FastFile* g_archives[kArchiveCount] = {};

FastFile* Archive(ArchiveId id) {
  if (!g_archives[id]) g_archives[id] = new FastFile;
  return g_archives[id];
}

struct ArchiveFile {
  ArchiveId id;
  const char* file;
  const char* missing;
};

// Every archive except kMain, in the order opened after it. A missing-file message may differ in
// case from the file name, as the Adv entries show.
const ArchiveFile kOpenOrder[] = {
    {kSeo, "seo.dat", "seo.dat not found"},
    {kKhan, "khan.dat", "khan.dat not found"},
    {kSetoa, "setoa.dat", "setoa.dat not found"},
    {kNational, "national.dat", "national.dat not found"},
    {kIa, "ia.dat", "ia.dat not found"},
    {kHades, "hades.dat", "hades.dat not found"},
    {kRoh, "roh.dat", "roh.dat not found"},
    {kAdv, "adv.dat", "Adv.dat not found"},
    {kAdvG, "advg.dat", "AdvG.dat not found"},
};

// Used by DeleteArchives; main is closed last.
const ArchiveId kCloseOrder[] = {kRoh, kHades, kIa, kAdv, kAdvG, kNational, kSetoa, kKhan, kSeo, kMain};
}  // namespace

FastFile* GetMainArchive() { return Archive(kMain); }
FastFile* GetSeoArchive() { return Archive(kSeo); }
FastFile* GetKhanArchive() { return Archive(kKhan); }
FastFile* GetSetoaArchive() { return Archive(kSetoa); }
FastFile* GetNationalArchive() { return Archive(kNational); }
FastFile* GetIaArchive() { return Archive(kIa); }
FastFile* GetHadesArchive() { return Archive(kHades); }
FastFile* GetRohArchive() { return Archive(kRoh); }
FastFile* GetAdvArchive() { return Archive(kAdv); }
FastFile* GetAdvGArchive() { return Archive(kAdvG); }

namespace {
// Why an archive that is there was refused; empty when it is missing.
std::string RefusalReason(const char* fileName, const FastFile& archive) {
  // Tells missing from refused: a file that FindFile resolves yet failed to open gives the
  // reader's reason, while one it cannot resolve gives an empty string so the missing message is
  // used.
  return plat::FindFile(fileName) ? archive.LastError() : std::string();
}

// A missing archive gets its start-up message; one that is there but was
// refused is named with the reader's reason instead, so that a damaged archive
// is not taken for a missing one.
[[noreturn]] void ThrowArchiveFailure(const char* missing, const char* fileName, const std::string& reason) {
  // E.g. "seo.dat" refused with "bad name length in directory block 0" gives "seo.dat cannot be
  // used: bad name length in directory block 0".
  const std::string text = reason.empty() ? std::string(missing) : std::string(fileName) + " cannot be used: " + reason;
  // Thrown as a pointer from new, so a handler must catch GeneralError*.
  throw new GeneralError(text.c_str());
}
}  // namespace

// The main archive is tried under two names; the others follow kOpenOrder, and the first failure
// ends start-up.
void OpenArchives() {
  FastFile* main = GetMainArchive();
  if (!main->Open("Qorvin.dat", FastFile::kSlotCount)) {
    const char* refused = "Qorvin.dat";
    // Taken before the second Open, which overwrites LastError.
    std::string reason = RefusalReason(refused, *main);
    if (!main->Open("Harrowen.dat", FastFile::kSlotCount)) {
      // The second name's reason is used only when the first file was missing. If Qorvin.dat is
      // absent and Harrowen.dat damaged, the error names Harrowen.dat with its reason; if both are
      // absent, it reads "main data file not found".
      if (reason.empty()) {
        refused = "Harrowen.dat";
        reason = RefusalReason(refused, *main);
      }
      ThrowArchiveFailure("main data file not found", refused, reason);
    }
  }
  for (const ArchiveFile& a : kOpenOrder)
    if (!Archive(a.id)->Open(a.file, FastFile::kSlotCount))
      ThrowArchiveFailure(a.missing, a.file, RefusalReason(a.file, *Archive(a.id)));
}

void DeleteArchives() {
  // Their pictures point into the mappings about to go.
  archive_caches::ForgetAll();
  for (ArchiveId id : kCloseOrder) {
    // Archives never created are skipped.
    if (!g_archives[id]) continue;
    g_archives[id]->Close();
    delete g_archives[id];
    g_archives[id] = nullptr;
  }
}
