// The books of cast lines: reading lines, finding a record, and the rewrite
// that keeps everything else in the book.
#include "panels/CastLineBook.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "core/Seams.h"
#include "panels/PanelSupport.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace cast_lines {
namespace {

// A function-local static, so it exists on first use whatever the order of static initialization;
// SetAdventurePathMaker replaces it.
PathMaker& CastLinePathMaker() {
  static PathMaker maker;
  return maker;
}

// "Hi\r\nthere" is written as "Hithere", then cut to kCastLineCap bytes, so a cast line stays on
// one book line.
std::string CastLineWithoutBreaks(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (c != '\r' && c != '\n') kept.push_back(c);
  return panels::CutText(kept.c_str(), kCastLineCap);
}

// Writes the key line and then exactly form.lines prefixed lines; missing cast lines leave bare
// prefixes and extra ones are ignored.
void AppendCastLineRecord(std::string& out, const BookForm& form, const std::string& key,
                          const std::vector<std::string>& castLines) {
  out += key;
  out += '\n';
  for (int32_t i = 0; i < form.lines; ++i) {
    out += LinePrefix(form, i);
    if (static_cast<size_t>(i) < castLines.size()) out += CastLineWithoutBreaks(castLines[static_cast<size_t>(i)]);
    out += '\n';
  }
}

}  // namespace

std::string LinePrefix(const BookForm& form, int32_t index) {
  if (form.lines == 1) return kSkillLinePrefix;
  // 24 bytes hold "Spell", a sign and up to ten digits, the colon and the terminator.
  char prefix[24];  // "Spell", any int and ":"
  std::snprintf(prefix, sizeof prefix, "Spell%d:", static_cast<int>(index));
  return prefix;
}

void SetAdventurePathMaker(PathMaker maker) { CastLinePathMaker() = std::move(maker); }

std::string AdventurePath(std::string_view name) {
  const PathMaker& maker = CastLinePathMaker();
  // An empty std::function means no maker, and callers treat the empty path as not found.
  return maker ? maker(name) : std::string();
}

int32_t ReadBookLine(BookCursor& cursor, std::string* line) {
  line->clear();
  const std::vector<uint8_t>& bytes = cursor.bytes;
  // -1 only when nothing is left; a cut-off last line returns 0 with its text, so loops on >= 0
  // still see it.
  if (cursor.at >= bytes.size()) return -1;
  while (cursor.at < bytes.size()) {
    const uint8_t c = bytes[cursor.at++];
    if (c == '\n') return 1;
    if (c == '\r') {
      // CR ends a line alone or with its LF, so CR LF books give no empty lines in between.
      if (cursor.at < bytes.size() && bytes[cursor.at] == '\n') ++cursor.at;
      return 1;
    }
    line->push_back(static_cast<char>(c));
  }
  return 0;
}

bool SameBookText(std::string_view a, std::string_view b) { return a.size() == b.size() && a == b; }

std::string RecordKey(std::string_view baseName) {
  std::string key;
  for (char c : baseName)
    if (c != '\r' && c != '\n') key.push_back(c);
  return key;
}

int32_t FindRecord(const std::vector<uint8_t>& bytes, const std::string& key, int32_t count,
                   std::vector<std::string>* lines) {
  // lines is sized before any early return, so a miss still leaves count empty strings.
  if (lines) lines->assign(static_cast<size_t>(count > 0 ? count : 0), std::string());
  if (key.empty()) return -1;
  BookCursor cursor(bytes);
  std::string line;
  // The first line is discarded, so a header equal to the key is never taken for a record.
  if (ReadBookLine(cursor, &line) < 0) return -1;
  while (ReadBookLine(cursor, &line) >= 0) {
    if (!SameBookText(line, key)) continue;
    int32_t held = 0;
    // A cut-off last line still counts as held; a key followed by only 4 lines returns 4 with the
    // other entries empty.
    for (; held < count; ++held) {
      if (ReadBookLine(cursor, &line) < 0) break;
      if (lines) (*lines)[static_cast<size_t>(held)] = std::move(line);
    }
    return held;
  }
  return -1;
}

std::string CastLineOf(const std::string& line, size_t prefixLength) {
  // "Spell3:" with prefixLength 7 yields an empty line; the prefix's text itself is not checked.
  if (line.size() <= prefixLength) return {};
  return panels::CutText(line.c_str() + prefixLength, kCastLineCap);
}

BookRead ReadBook(const char* fileName, std::vector<uint8_t>* bytes) {
  bytes->clear();
  const std::string relative = fileName ? AdventurePath(fileName) : std::string();
  // No name or no installed maker counts as Missing, the same as an absent file.
  if (relative.empty()) return BookRead::Missing;
  const std::optional<std::string> path = plat::FindFile(relative);
  if (!path) return BookRead::Missing;
  return plat::ReadFileUpTo(*path, kMaxBookBytes, *bytes) ? BookRead::Read : BookRead::Refused;
}

bool LoadCastLines(const BookForm& form, std::string_view baseName, std::vector<std::string>* castLines) {
  castLines->assign(static_cast<size_t>(form.lines), std::string());
  std::vector<uint8_t> bytes;
  // Any result but Read returns false with castLines already holding form.lines empty strings.
  if (ReadBook(form.fileName, &bytes) != BookRead::Read) return false;
  std::vector<std::string> lines;
  if (FindRecord(bytes, RecordKey(baseName), form.lines, &lines) < 0) return false;
  // lines has form.lines entries from FindRecord, the same count as castLines.
  for (size_t i = 0; i < lines.size(); ++i) (*castLines)[i] = CastLineOf(lines[i], form.prefixLength);
  return true;
}

std::string RewriteBook(const std::vector<uint8_t>* old, const BookForm& form, const std::string& key,
                        const std::vector<std::string>& castLines) {
  std::string out;
  const std::vector<uint8_t> none;
  // A missing book reads as empty: the header is written and the record appended.
  BookCursor cursor(old ? *old : none);
  std::string line;
  if (ReadBookLine(cursor, &line) < 0) {
    out = form.header;
  } else {
    // An existing first line is copied as it is, even when it differs from form.header.
    out = std::move(line);
  }
  out += '\n';
  bool written = false;
  // The line after a rewritten record is an ordinary line, even when it is
  // the key again.
  bool afterRecord = false;
  while (ReadBookLine(cursor, &line) >= 0) {
    // An empty key never matches here because empty lines are skipped; the form.lines lines after
    // a match are dropped, and near the end of the book the extra reads just return -1.
    if (!afterRecord && !line.empty() && SameBookText(line, key)) {
      std::string dropped;
      for (int32_t i = 0; i < form.lines; ++i) ReadBookLine(cursor, &dropped);
      AppendCastLineRecord(out, form, key, castLines);
      written = true;
      afterRecord = true;
      continue;
    }
    afterRecord = false;
    if (line.empty()) continue;
    out += line;
    out += '\n';
  }
  // Without a matching record the record goes at the end.
  if (!written) AppendCastLineRecord(out, form, key, castLines);
  return out;
}

bool SaveCastLines(const BookForm& form, std::string_view baseName, const std::vector<std::string>& castLines) {
  const std::string key = RecordKey(baseName);
  const std::string relative = AdventurePath(form.fileName);
  // Returns before touching the disk when the key or path is empty.
  if (key.empty() || relative.empty()) return false;
  const std::optional<std::string> found = plat::FindFile(relative);
  std::vector<uint8_t> old;
  // A book that exists but cannot be read is left alone rather than replaced by one holding only
  // this record.
  if (found && !plat::ReadFileUpTo(*found, kMaxBookBytes, old)) return false;
  const std::string text = RewriteBook(found ? &old : nullptr, form, key, castLines);
  // An existing book is rewritten where it was found; a new one goes to the write path of the
  // relative name.
  const std::string target = found ? *found : plat::PathForWrite(relative);
  return !target.empty() && plat::AtomicWriteFile(target, text);
}

bool Find(const std::vector<uint8_t>& bytes, const char* prefix, const std::string& baseName, std::string* out) {
  std::vector<std::string> lines;
  // No record, or a key with nothing after it, is a miss and leaves out untouched.
  if (FindRecord(bytes, RecordKey(baseName), 1, &lines) < 1) return false;
  std::string cast = std::move(lines[0]);
  const std::string_view lead = prefix ? prefix : "";
  // The prefix is stripped only when the line starts with it; a null or empty prefix keeps the
  // whole line.
  if (!lead.empty() && cast.compare(0, lead.size(), lead) == 0) cast.erase(0, lead.size());
  if (out) *out = panels::CutText(cast.c_str(), kCastLineCap);
  return true;
}

bool Read(const char* bookName, const char* prefix, const std::string& baseName, std::string* out) {
  std::vector<uint8_t> bytes;
  if (ReadBook(bookName, &bytes) != BookRead::Read) return false;
  return Find(bytes, prefix, baseName, out);
}

}  // namespace cast_lines

// The seam reports whether a path maker is installed.
QV_SEAM("cast_lines.AdventurePathMaker", [] { return bool(cast_lines::CastLinePathMaker()); });
