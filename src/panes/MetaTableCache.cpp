// The table cache files under "metafile" in the program's folder.
#include "panes/MetaTableCache.h"

#include <optional>
#include <string>

#include "platform/File.h"
#include "platform/Path.h"

namespace meta_cache {

namespace {

constexpr std::string_view kMetaCacheFolder = ".\\metafile\\";

std::string MetaCacheSystemPath(std::string_view name) {
  std::string path(kMetaCacheFolder);
  path.append(name);
  return path;
}

}  // namespace

bool IsDiskSafeName(std::string_view name) {
  if (name.empty() || name.size() > 255) return false;
  // Any ".." is refused, even inside a name such as "a..b", and so is a lone "."; separators, ':'
  // and control bytes are refused below.
  if (name.find("..") != std::string_view::npos) return false;
  if (name == ".") return false;
  for (const char c : name) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

bool Write(std::string_view name, const uint8_t* data, size_t size) {
  // A null data pointer passes only with size 0.
  if (!IsDiskSafeName(name) || size > kMaxFileBytes || (!data && size)) return false;
  const std::string path = plat::PathForWrite(MetaCacheSystemPath(name), true);
  if (path.empty()) return false;
  return plat::AtomicWriteFile(path, data, size);
}

bool Read(std::string_view name, std::vector<uint8_t>* out) {
  // out is cleared first, so a refused name leaves it empty.
  out->clear();
  if (!IsDiskSafeName(name)) return false;
  const std::optional<std::string> path = plat::FindFile(MetaCacheSystemPath(name));
  if (!path) return false;
  if (!plat::ReadFileUpTo(*path, kMaxFileBytes, *out)) return false;
  // An empty file gives false, the same as a missing one, and the caller falls back to asking the
  // server.
  return !out->empty();
}

}  // namespace meta_cache
