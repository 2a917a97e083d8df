#pragma once
// The cache files of the server data tables: the compressed body of the last
// table accepted under a name, in "metafile\<name>" under the program's
// folder, with no header. The server chooses the names, so a name that is not
// one plain path component never reaches the disk; its table is still kept
// in memory.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace meta_cache {

// A compressed body travels with a u16 length, so no valid file is larger.
constexpr size_t kMaxFileBytes = 65535;

// One path component of 1 to 255 bytes: no separator, no ':', no "..", no
// control byte.
bool IsDiskSafeName(std::string_view name);

// Replaces the file of the name; false when the name is refused or the file
// cannot be written (the table is used all the same).
bool Write(std::string_view name, const uint8_t* data, size_t size);

// The file's bytes; false when the name is refused or the file is missing,
// empty, unreadable or larger than kMaxFileBytes.
bool Read(std::string_view name, std::vector<uint8_t>* out);

}  // namespace meta_cache
