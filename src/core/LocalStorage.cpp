/*
 * Lists a folder once at construction, recording each regular file's name and size but no
 * contents, and reads a file's bytes only when Load first asks for it. The read copy stays in its
 * entry, so later loads of the same name return the same pointer, and the destructor frees every
 * copy that was read.
 */
#include "core/LocalStorage.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "core/memoryman.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace {
// Compares lengths first, then folds only A to Z to lower case, so any other byte must match
// exactly.
bool EqualNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}
}  // namespace

LocalStorage::LocalStorage(const char* folder) : folder_(folder ? folder : "") {
  // An empty folder means the working folder; if the folder cannot be found, the storage stays
  // empty.
  auto path = plat::FindFile(folder_.empty() ? "." : folder_);
  if (!path) return;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(*path, ec)) {
    std::error_code ec2;
    if (!e.is_regular_file(ec2)) continue;  // folders and special files are no entries
    uintmax_t size = e.file_size(ec2);
    // Files whose size cannot be read, or whose size does not fit 32 bits, are left out.
    if (ec2 || size > 0xFFFFFFFFu) continue;
    entries_.emplace(e.path().filename().string(), Entry{static_cast<uint32_t>(size), nullptr});
  }
}

LocalStorage::~LocalStorage() {
  for (auto& [name, entry] : entries_)
    if (entry.data) MemoryMan::Free(entry.data);
}

const uint8_t* LocalStorage::Load(const char* name, uint32_t* size) {
  if (!name) return nullptr;
  Entry* entry = nullptr;
  // A linear scan, because the map is ordered by exact bytes; when two names differ only in case,
  // the first in byte order wins.
  for (auto& [key, e] : entries_)
    if (EqualNoCase(key, name)) {
      entry = &e;
      break;
    }
  if (!entry) return nullptr;
  // Zero-size entries are never read, so they give null with size 0; a failed read leaves data
  // null and is tried again on the next call.
  if (!entry->data && entry->size != 0) {
    std::string systemPath = folder_.empty() ? std::string(name) : folder_ + "\\" + name;
    auto path = plat::FindFile(systemPath);
    std::vector<uint8_t> bytes;
    if (path && plat::ReadWholeFile(*path, bytes)) {
      // The listing's size stands even if the file changed since.
      entry->data = static_cast<uint8_t*>(MemoryMan::AllocClear(entry->size));
      // Copies at most the listed size; a shorter file leaves the rest zero from AllocClear.
      std::memcpy(entry->data, bytes.data(), bytes.size() < entry->size ? bytes.size() : entry->size);
    }
  }
  if (size) *size = entry->size;
  return entry->data;
}
