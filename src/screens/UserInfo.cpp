#include "screens/UserInfo.h"

#include <vector>

#include "core/Language.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "screens/FormatScanner.h"

namespace {
constexpr const char* kAdventureFolder = ".\\adventure\\";
constexpr size_t kPathMax = 259;

bool ReadAdventureFile(const char* name, std::string& text) {
  auto path = plat::FindFile(PrefixAdventureFolder(name));
  std::vector<uint8_t> bytes;
  if (!path || !plat::ReadWholeFile(*path, bytes)) return false;
  text = FormatScanner::TextMode(bytes);
  return true;
}

bool WriteAdventureFile(const char* name, const std::string& text) {
  std::string path = plat::PathForWrite(PrefixAdventureFolder(name));
  return !path.empty() && plat::AtomicWriteFile(path, text);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }
}  // namespace

std::string PrefixAdventureFolder(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return {};
  // '/', ':' and NUL are never part of a character: refused wherever they
  // stand, even after a lead byte. Only then are characters walked, because a
  // backslash may be the trail byte of a Japanese character.
  for (char c : name)
    if (c == '/' || c == ':' || c == '\0') return {};
  for (size_t i = 0; i < name.size(); ++i) {
    if (plat::IsDoubleByteAt(name, i))
      ++i;
    else if (name[i] == '\\')
      return {};
  }
  std::string path = std::string(kAdventureFolder) + std::string(name);
  if (path.size() > kPathMax) return {};
  return path;
}

UserInfo::UserInfo() { Load(); }

UserInfo::~UserInfo() {
  SaveMacros();
  SaveFriendList();
  SaveFamilyList();
}

void UserInfo::Load() {
  plat::MakeFolder(plat::PathForWrite(".\\adventure"));
  LoadMacros();
  LoadFriendList();
  LoadFamilyList();
}

void UserInfo::LoadMacros() {
  std::string text;
  if (!ReadAdventureFile("Macro.cfg", text)) {
    for (int k = 0; k < kMacroCount; ++k) CopyText(macros[k], Language::GetMessage(8 + k));
    return;
  }
  // Ten quoted texts in file order, for the macros 1 to 9 and then 0.
  FormatScanner in(std::move(text));
  for (int i = 1; i <= kMacroCount; ++i) {
    if (!in.SkipPast('"')) break;
    std::string macro;
    bool closed = in.ReadUntil('"', macro);
    CopyText(macros[i % kMacroCount], macro);
    if (!closed) break;
  }
}

// One name per line. A line that is empty or blank leaves its entry empty,
// so the names after it keep their places; a name is the line without the
// blanks around it.
void UserInfo::LoadFriendList() {
  std::string text;
  if (!ReadAdventureFile("Friendlist.cfg", text)) return;
  size_t pos = 0;
  for (int i = 0; i < kFriendCount && pos < text.size(); ++i) {
    size_t lf = text.find('\n', pos);
    if (lf == std::string::npos) lf = text.size();
    std::string_view line(text.data() + pos, lf - pos);
    pos = lf + 1;
    size_t b = 0, e = line.size();
    while (b < e && IsBlank(line[b])) ++b;
    while (e > b && IsBlank(line[e - 1])) --e;
    CopyText(friendNames[i], line.substr(b, e - b));
  }
}

// One name per line, at most 40 bytes: a longer line goes on in the next
// entry. Lines are cut by walking characters, so the trail byte of a
// double-byte character is never mistaken for a lead byte and no character
// is split.
void UserInfo::LoadFamilyList() {
  for (auto& name : familyNames) name[0] = '\0';
  std::string text;
  if (!ReadAdventureFile("Familylist.cfg", text)) return;
  size_t pos = 0;
  for (int i = 0; i < kFamilyCount && pos < text.size(); ++i) {
    size_t end = pos;
    while (end < text.size() && text[end] != '\n') {
      size_t len = plat::CharLength(text, end);
      if (len == 2 && text[end + 1] == '\n') len = 1;  // a lead byte cut off by the line's end
      if (end + len - pos > kFamilyLineMax) break;
      end += len;
    }
    CopyText(familyNames[i], std::string_view(text.data() + pos, end - pos));
    pos = end;
    if (pos < text.size() && text[pos] == '\n') ++pos;
  }
}

bool UserInfo::SaveMacros() {
  std::string out;
  for (int i = 1; i <= kMacroCount; ++i) {
    out += "Macro" + std::to_string(i % kMacroCount) + ": \"";
    // A quote would end the text early and shift every later macro.
    for (const char* p = macros[i % kMacroCount]; *p; ++p)
      if (*p != '"') out += *p;
    out += "\"\r\n";
  }
  return WriteAdventureFile("Macro.cfg", out);
}

namespace {
template <size_t N, size_t M>
std::string NameLines(const char (&names)[N][M]) {
  std::string out;
  for (const auto& name : names) {
    for (const char* p = name; *p; ++p)
      if (*p != '\n' && *p != '\r') out += *p;
    out += "\r\n";
  }
  return out;
}
}  // namespace

bool UserInfo::SaveFriendList() { return WriteAdventureFile("Friendlist.cfg", NameLines(friendNames)); }
bool UserInfo::SaveFamilyList() { return WriteAdventureFile("Familylist.cfg", NameLines(familyNames)); }
