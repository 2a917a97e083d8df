// Reading a cast line out of a book of the adventure folder.
#include "panels/CastLineBook.h"

#include <utility>

#include "panels/PanelSupport.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace cast_lines {
namespace {

PathMaker& CastLinePathMaker() {
  static PathMaker maker;
  return maker;
}

// The lines of a book, each cut to the line cap.
class CastLineReader {
 public:
  explicit CastLineReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  bool Next(std::string* line) {
    if (at_ >= bytes_.size()) return false;
    line->clear();
    while (at_ < bytes_.size()) {
      const uint8_t c = bytes_[at_++];
      if (c == '\n') return true;
      if (c == '\r') {
        if (at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
        return true;
      }
      if (line->size() < static_cast<size_t>(kMaxLineBytes)) line->push_back(static_cast<char>(c));
    }
    return true;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

}  // namespace

void SetAdventurePathMaker(PathMaker maker) { CastLinePathMaker() = std::move(maker); }

std::string AdventurePath(std::string_view name) {
  const PathMaker& maker = CastLinePathMaker();
  return maker ? maker(name) : std::string();
}

bool Find(const std::vector<uint8_t>& bytes, const char* prefix, const std::string& baseName, std::string* out) {
  CastLineReader reader(bytes);
  std::string line;
  if (!reader.Next(&line)) return false;
  while (reader.Next(&line)) {
    if (line != baseName) continue;
    std::string cast;
    if (!reader.Next(&cast)) return false;
    const std::string_view lead = prefix ? prefix : "";
    if (!lead.empty() && cast.compare(0, lead.size(), lead) == 0) cast.erase(0, lead.size());
    if (out) *out = panels::CutText(cast.c_str(), kCastLineCap);
    return true;
  }
  return false;
}

bool Read(const char* bookName, const char* prefix, const std::string& baseName, std::string* out) {
  const PathMaker& maker = CastLinePathMaker();
  if (!maker || !bookName) return false;
  const std::string relative = maker(bookName);
  if (relative.empty()) return false;
  const std::optional<std::string> path = plat::FindFile(relative);
  std::vector<uint8_t> bytes;
  if (!path || !plat::ReadFileUpTo(*path, kMaxBookBytes, bytes)) return false;
  return Find(bytes, prefix, baseName, out);
}

}  // namespace cast_lines
