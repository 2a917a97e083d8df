/*
 * Builds a whole archive in memory. Entry names are checked, sorted with FastFile's name
 * comparison and checked for duplicates, then each entry gets an offset relative to the data area,
 * plus one closing offset. The plain layout writes a count and fixed-size records, each an
 * absolute offset and a name. The scrambled layout zlib-compresses groups of offset-and-name
 * records and scrambles each group with its own key, then searches for a data start that the
 * directory fits before. The entries' data follows the directory in the same sorted order as the
 * offsets.
 */
#include "support/formats/ArchiveWriter.h"

#include <zlib.h>

#include <algorithm>

#include "core/FastFile.h"

namespace qvfmt {

namespace {
// Stores the reason only when the caller gave a place for it, and returns false so that each
// refusal is a single return.
bool Refuse(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}


// Offsets of each entry relative to the start of the data area, plus the
// closing offset.
std::vector<uint64_t> RelativeOffsets(const std::vector<ArchiveEntry>& entries) {
  // Example: entries of 5 and 3 bytes give 0, 5, 8, where the last value is the end of the data
  // that the closing record points at. An empty list gives just 0.
  std::vector<uint64_t> rel;
  uint64_t at = 0;
  for (const ArchiveEntry& e : entries) {
    rel.push_back(at);
    at += e.data.size();
  }
  rel.push_back(at);
  return rel;
}

// Layout: the mark, the record count and the block count, then for each block its key, packed
// size, raw size and scrambled zlib bytes. A raw record is a 32-bit absolute offset, a length byte
// and the name; the closing record has an empty name.
std::vector<uint8_t> ScrambledDirectory(const std::vector<ArchiveEntry>& entries, const std::vector<uint64_t>& rel,
                                        uint32_t base, size_t perBlock) {
  std::vector<uint8_t> dir;
  PutU32(dir, FastFile::kScrambledMark);
  PutU32(dir, static_cast<uint32_t>(rel.size()));
  // Ceiling division: 130 records at 64 per block need 3 blocks. BuildArchive never passes zero
  // here.
  size_t blocks = (rel.size() + perBlock - 1) / perBlock;
  PutU32(dir, static_cast<uint32_t>(blocks));
  for (size_t b = 0; b < blocks; ++b) {
    std::vector<uint8_t> raw;
    for (size_t i = b * perBlock; i < rel.size() && i < (b + 1) * perBlock; ++i) {
      PutU32(raw, static_cast<uint32_t>(base + rel[i]));
      const std::string name = i < entries.size() ? entries[i].name : std::string();
      raw.push_back(static_cast<uint8_t>(name.size()));
      raw.insert(raw.end(), name.begin(), name.end());
    }
    uLongf packedLen = compressBound(raw.size());
    std::vector<uint8_t> packed(packedLen);
    compress2(packed.data(), &packedLen, raw.data(), raw.size(), Z_BEST_COMPRESSION);
    packed.resize(packedLen);
    // The key comes from the block's 1-based index and is written before the block, so a reader
    // takes it from the stream.
    uint32_t key = 0x9E3779B9u * static_cast<uint32_t>(b + 1);
    FastFile::ScrambleStream(key, packed.data(), packed.size());
    PutU32(dir, key);
    PutU32(dir, static_cast<uint32_t>(packed.size()));
    PutU32(dir, static_cast<uint32_t>(raw.size()));
    dir.insert(dir.end(), packed.begin(), packed.end());
  }
  return dir;
}
}  // namespace

bool BuildArchive(std::vector<ArchiveEntry> entries, ArchiveLayout layout, std::vector<uint8_t>& out,
                  std::string* error, size_t recordsPerBlock) {
  // Names are checked before sorting. The limit keeps one byte of FastFile's name field free.
  for (const ArchiveEntry& e : entries) {
    if (e.name.empty() || e.name.size() > FastFile::kNameSize - 1 || e.name.find('\0') != std::string::npos)
      return Refuse(error, "bad entry name \"" + e.name + "\" (1 to 12 bytes)");
  }
  // After sorting, names that compare equal sit next to each other, so checking neighbours finds
  // every duplicate.
  std::stable_sort(entries.begin(), entries.end(), [](const ArchiveEntry& a, const ArchiveEntry& b) {
    return FastFile::CompareNames(a.name.c_str(), b.name.c_str()) < 0;
  });
  for (size_t i = 1; i < entries.size(); ++i)
    if (FastFile::CompareNames(entries[i - 1].name.c_str(), entries[i].name.c_str()) == 0)
      return Refuse(error, "two entries named \"" + entries[i].name + "\"");
  std::vector<uint64_t> rel = RelativeOffsets(entries);
  // A block size of zero would divide by zero in the block count, so it becomes one record per
  // block.
  if (recordsPerBlock == 0) recordsPerBlock = 1;

  std::vector<uint8_t> dir;
  uint64_t base = 0;
  if (layout == ArchiveLayout::Plain) {
    // Example: two entries make 3 records, counting the closing one, so the data starts at 4 + 3 *
    // kRecordSize.
    base = 4 + uint64_t(rel.size()) * FastFile::kRecordSize;
    // Offsets are stored in 32 bits, so the last one (data start plus all data) must fit.
    if (base + rel.back() > 0xFFFFFFFFu) return Refuse(error, "archive larger than 4 GiB");
    dir.resize(base, 0);
    PutU32At(dir, 0, static_cast<uint32_t>(rel.size()));
    for (size_t i = 0; i < rel.size(); ++i) {
      size_t at = 4 + i * FastFile::kRecordSize;
      PutU32At(dir, at, static_cast<uint32_t>(base + rel[i]));
      // Because dir was zero-filled, short names stay zero-padded and the closing record keeps a
      // name of zeros.
      if (i < entries.size()) std::copy(entries[i].name.begin(), entries[i].name.end(), dir.begin() + at + 4);
    }
  } else {
    // The directory's size depends on the offsets it holds: guess a start
    // for the data, and move it on until the directory fits before it.
    base = 12 + rel.size() * 8;
    for (;;) {
      if (base + rel.back() > 0xFFFFFFFFu) return Refuse(error, "archive larger than 4 GiB");
      dir = ScrambledDirectory(entries, rel, static_cast<uint32_t>(base), recordsPerBlock);
      // Moving base changes every stored offset, and with it the compressed size of each block. So
      // the directory is rebuilt until it ends at or before base, with 64 bytes of slack added on
      // each retry.
      if (dir.size() <= base) break;
      base = dir.size() + 64;
    }
    // Bytes between the directory's end and base are zero padding.
    dir.resize(base, 0);
  }
  out = std::move(dir);
  // Data is appended in sorted order, matching the offsets from RelativeOffsets.
  for (const ArchiveEntry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
  return true;
}

}  // namespace qvfmt
