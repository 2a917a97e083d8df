#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/formats/LittleEndian.h"

// Writes data archives in either layout that FastFile reads (see
// core/FastFile.h for both formats). Shared by the tests and the tools.
namespace qvfmt {

struct ArchiveEntry {
  std::string name;  // 1 to 12 bytes, no NUL
  std::vector<uint8_t> data;
};

enum class ArchiveLayout { Plain, Scrambled };

// Sorts the entries by the archive's name order and lays out the directory
// (with its closing record) and the data. Refuses empty or over-long names
// and two names that differ only in the case of ASCII letters. In the
// scrambled layout, recordsPerBlock records go into each directory block.
bool BuildArchive(std::vector<ArchiveEntry> entries, ArchiveLayout layout, std::vector<uint8_t>& out,
                  std::string* error = nullptr, size_t recordsPerBlock = 64);


}  // namespace qvfmt
