#include "platform/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "platform/CodePage.h"
#include "platform/File.h"

namespace plat {
namespace {
std::string g_programFolder = ".";

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

std::vector<std::string> SplitComponents(const std::string& rel) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= rel.size()) {
    size_t slash = rel.find('/', start);
    if (slash == std::string::npos) slash = rel.size();
    if (slash > start) parts.emplace_back(rel.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The entry of `dir` that matches `name` without regard to case; an exact
// match wins.
std::optional<std::string> MatchInFolder(const std::string& dir, const std::string& name) {
  struct stat st;
  std::string exact = dir + "/" + name;
  if (lstat(exact.c_str(), &st) == 0) return name;
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (dirent* e = readdir(d)) {
    if (EqualNoCase(e->d_name, name)) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

// A name made from game text is code-page bytes; on the host it is spelled in
// UTF-8, so that a shell or a file manager shows it. A name the code page
// cannot carry whole keeps its bytes: two such names must not meet on one
// replacement character.
std::string PathHostSpelling(const std::string& component) {
  bool ascii = true;
  for (char c : component) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) return component;
  std::string utf8 = ToUtf8(component);
  return FromUtf8(utf8) == component ? utf8 : component;
}

// The entry of `dir` for one component of a system path: its UTF-8 spelling
// first, then the code-page bytes an older build wrote the name in.
std::optional<std::string> PathMatchComponent(const std::string& dir, const std::string& component) {
  const std::string host = PathHostSpelling(component);
  if (auto match = MatchInFolder(dir, host)) return match;
  if (host != component) return MatchInFolder(dir, component);
  return std::nullopt;
}
}  // namespace

void SetProgramFolder(const std::string& folder) { g_programFolder = folder.empty() ? "." : folder; }
const std::string& ProgramFolder() { return g_programFolder; }

std::string NormalizePath(std::string_view systemPath) {
  // A NUL would end the name early for the system, after the checks here
  // ("..\0" would reach the parent folder).
  if (systemPath.find('\0') != std::string_view::npos) return {};
  std::string p;
  p.reserve(systemPath.size());
  for (size_t i = 0; i < systemPath.size(); ++i) {
    if (IsDoubleByteAt(systemPath, i)) {
      // The trail byte may have the value of a backslash (Japanese code page).
      p += systemPath.substr(i, 2);
      ++i;
      continue;
    }
    p += systemPath[i] == '\\' ? '/' : systemPath[i];
  }
  if (p.empty() || p[0] == '/') return {};
  if (p.size() >= 2 && p[1] == ':') return {};  // drive letter
  std::string out;
  for (const std::string& part : SplitComponents(p)) {
    if (part == ".") continue;
    if (part == "..") return {};
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

std::optional<std::string> FindFile(std::string_view systemPath) {
  std::string rel = NormalizePath(systemPath);
  if (rel.empty()) return std::nullopt;
  std::string path = g_programFolder;
  for (const std::string& part : SplitComponents(rel)) {
    auto match = PathMatchComponent(path, part);
    if (!match) return std::nullopt;
    path += "/" + *match;
  }
  return path;
}

std::optional<std::string> FindFirstFileEndingIn(std::string_view systemFolder, std::string_view suffix) {
  const std::optional<std::string> folder = FindFile(systemFolder);
  if (!folder) return std::nullopt;
  DIR* d = opendir(folder->c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> best;
  while (dirent* e = readdir(d)) {
    const std::string_view name(e->d_name);
    if (name.size() <= suffix.size() || !EqualNoCase(name.substr(name.size() - suffix.size()), suffix)) continue;
    struct stat st;
    const std::string path = *folder + "/" + e->d_name;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (!best || name < std::string_view(*best)) best = std::string(name);
  }
  closedir(d);
  if (!best) return std::nullopt;
  return *folder + "/" + *best;
}

std::string PathForWrite(std::string_view systemPath, bool createFolders) {
  std::string rel = NormalizePath(systemPath);
  if (rel.empty()) return {};
  std::vector<std::string> parts = SplitComponents(rel);
  std::string path = g_programFolder;
  for (size_t i = 0; i < parts.size(); ++i) {
    auto match = PathMatchComponent(path, parts[i]);
    path += '/';
    path += match ? *match : PathHostSpelling(parts[i]);
    // A new folder's name lasts only once its parent is flushed, as a file's does.
    if (i + 1 < parts.size() && !match && createFolders && mkdir(path.c_str(), 0755) == 0) SyncFolderOf(path);
  }
  return path;
}

}  // namespace plat
