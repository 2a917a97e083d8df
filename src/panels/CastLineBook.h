#pragma once
// The books of cast lines in the adventure folder: "SpellBook.cfg" and
// "SkillBook.cfg". After a first line that is skipped (whatever it holds),
// a line holding a spell's or skill's base name is followed by its record:
// ten lines "Spell0:" to "Spell9:" or one line "Skill:", each with the line
// the character says when using it. Lines end at CR, LF or CR LF; the books
// are written with LF. One module serves the book dialogs (load and
// rewrite) and the readers at cast time (the record lookup). Books are user
// files: they are read whole up to a bound, lines of any length are strings,
// and the rewrite goes through an atomic write beside the old file, so a
// failed write leaves it as it was.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cast_lines {

constexpr int32_t kCastLineCap = 32;
// A book larger than this is not read, and not rewritten.
constexpr size_t kMaxBookBytes = 1 << 20;
constexpr const char* kSkillBook = "SkillBook.cfg";
constexpr const char* kSpellBook = "SpellBook.cfg";
constexpr const char* kSkillLinePrefix = "Skill:";

// One book's form: its file, its first line, the lines of a record and the
// length of their prefix ("Spell" and a digit and ":", or "Skill:").
struct BookForm {
  const char* fileName;
  const char* header;
  int32_t lines;
  size_t prefixLength;
};
inline constexpr BookForm kSpellBookForm{kSpellBook, "SpellbookUsed", 10, 7};
inline constexpr BookForm kSkillBookForm{kSkillBook, "SkillbookUsed", 1, 6};
// "Spell%d:" with the line's number, or "Skill:".
std::string LinePrefix(const BookForm& form, int32_t index);

// Makes the program-relative path of an adventure folder file (empty when
// the name is refused). The application installs it; without one no book
// is found or written.
using PathMaker = std::function<std::string(std::string_view name)>;
void SetAdventurePathMaker(PathMaker maker);
// The installed maker's path of the name; empty without one. The other
// readers of adventure folder files (the portrait and profile) go through it.
std::string AdventurePath(std::string_view name);

// A read position in a book's bytes.
struct BookCursor {
  explicit BookCursor(const std::vector<uint8_t>& b) : bytes(b) {}
  const std::vector<uint8_t>& bytes;
  size_t at = 0;
};
// Reads one line into line, without its end. 1: a line end was read (a CR
// also takes the LF of CR LF); 0: a last line that the end of the book cut
// off; -1: the end of the book, nothing read (line empty).
int32_t ReadBookLine(BookCursor& cursor, std::string* line);
// Same length and same bytes; two empty texts are the same.
bool SameBookText(std::string_view a, std::string_view b);

// The base name as a record's key: CR and LF are dropped, so that a name
// cannot stand for more than one line of a book.
std::string RecordKey(std::string_view baseName);
// The record of the key: count lines after the first line equal to the key
// (the book's first line is never a key). Lines the end of the book cut off
// are empty. -1 when the key is empty or has no record, else the number of
// lines the book still held (0 to count).
int32_t FindRecord(const std::vector<uint8_t>& bytes, const std::string& key, int32_t count,
                   std::vector<std::string>* lines);
// The cast line a record line carries: the text after its prefix, whatever
// the prefix holds, at most 32 bytes without splitting a double-byte
// character; a line shorter than the prefix gives an empty line.
std::string CastLineOf(const std::string& line, size_t prefixLength);

// A book's bytes. Missing: no such file; Refused: a file that cannot be read
// or is larger than kMaxBookBytes (it is neither read nor rewritten).
enum class BookRead { Read, Missing, Refused };
BookRead ReadBook(const char* fileName, std::vector<uint8_t>* bytes);

// The cast lines of a base name: form.lines lines, empty where the book has
// none; false when the book or the record is missing.
bool LoadCastLines(const BookForm& form, std::string_view baseName, std::vector<std::string>* castLines);
// The book's text after saving the base name's cast lines: the first line
// copied (the header when the book is empty or missing), every record of the
// base name rewritten in its place, other non-empty lines kept in their
// order (a last line without a line end too), blank lines dropped, and the
// record appended when the book had none. Cast lines lose CR and LF and are
// cut to 32 bytes; missing ones are written empty.
std::string RewriteBook(const std::vector<uint8_t>* old, const BookForm& form, const std::string& key,
                        const std::vector<std::string>& castLines);
// Rewrites the book in the adventure folder, or creates it. False when
// nothing was saved: no path, an empty key, a book that cannot be read, or
// a failed write (the old book stays as it was).
bool SaveCastLines(const BookForm& form, std::string_view baseName, const std::vector<std::string>& castLines);

// The skill slot's reader at use time: the line after the base name's line,
// without the prefix when the line starts with it, at most 32 bytes; false
// when the book is missing or does not name it, or the book ends first (the
// caller keeps its old line).
bool Read(const char* bookName, const char* prefix, const std::string& baseName, std::string* out);
// The same over the book's bytes.
bool Find(const std::vector<uint8_t>& bytes, const char* prefix, const std::string& baseName, std::string* out);

}  // namespace cast_lines
