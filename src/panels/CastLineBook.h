#pragma once
// The cast lines of the adventure folder's books ("SkillBook.cfg"): after a
// first line that is skipped, a line holding a base name is followed by the
// line the character says when using it. Lines end at CR, LF or CR LF and
// are read 1,024 bytes at most; a cast line keeps 32 bytes. The book dialog
// writes the line behind a prefix ("Skill:"), which is not said.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cast_lines {

constexpr int32_t kMaxLineBytes = 1024;
constexpr int32_t kCastLineCap = 32;
// A book larger than this is not read.
constexpr size_t kMaxBookBytes = 1 << 20;
constexpr const char* kSkillBook = "SkillBook.cfg";
constexpr const char* kSkillLinePrefix = "Skill:";

// Makes the program-relative path of an adventure folder file (empty when
// the name is refused). The application installs it; without one no book
// is found.
using PathMaker = std::function<std::string(std::string_view name)>;
void SetAdventurePathMaker(PathMaker maker);
// The installed maker's path of the name; empty without one. The other
// readers of adventure folder files (the portrait and profile) go through it.
std::string AdventurePath(std::string_view name);

// The cast line of the base name in the named book, without the prefix
// when the line starts with it; false when the book is missing or does not
// name it (the caller keeps its old line).
bool Read(const char* bookName, const char* prefix, const std::string& baseName, std::string* out);
// The same over the book's bytes.
bool Find(const std::vector<uint8_t>& bytes, const char* prefix, const std::string& baseName, std::string* out);

}  // namespace cast_lines
