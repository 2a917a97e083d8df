// The list of movies already watched, ".\adventure\adv.mvi": one name a
// line, compared without regard to ASCII case. Only a movie on the list can
// be cut short.
#include <string>
#include <vector>

#include "Adventure/ZA_TextColumns.h"
#include "Adventure/story/AdvStoryPane.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace {
// The list's bytes; false when it is missing, unreadable or too large.
bool AdvStoryReadSeenList(std::vector<uint8_t>& out) {
  out.clear();
  const std::optional<std::string> path = plat::FindFile(AdvStoryPane::kSeenListName);
  return path && plat::ReadFileUpTo(*path, AdvStoryPane::kSeenListMaxBytes, out);
}

bool AdvStoryListHolds(const std::vector<uint8_t>& list, std::string_view name) {
  const std::string_view text(reinterpret_cast<const char*>(list.data()), list.size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Lists written elsewhere may end their lines with CR LF.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > AdvStoryPane::kSeenLineBytes) line = line.substr(0, AdvStoryPane::kSeenLineBytes);
    if (ZA_EqualsNoCase(line, name)) return true;
    start = end + 1;
  }
  return false;
}
}  // namespace

bool AdvStoryPane::IsMovieSeen(std::string_view name) {
  std::vector<uint8_t> list;
  return !name.empty() && AdvStoryReadSeenList(list) && AdvStoryListHolds(list, name);
}

void AdvStoryPane::RecordMovieSeen(std::string_view name) {
  // A name that a line of the list could not hold back is not recorded.
  if (name.empty() || name.size() > kSeenLineBytes) return;
  for (char c : name)
    if (static_cast<uint8_t>(c) < 32) return;
  std::vector<uint8_t> list;
  if (!AdvStoryReadSeenList(list)) {
    // A list that exists but cannot be read whole is left alone.
    if (plat::FindFile(kSeenListName)) return;
    list.clear();
  }
  if (AdvStoryListHolds(list, name)) return;
  if (!list.empty() && list.back() != '\n') list.push_back('\n');
  list.insert(list.end(), name.begin(), name.end());
  list.push_back('\n');
  // The folder is made when missing; an unwritable list records nothing.
  const std::string path = plat::PathForWrite(kSeenListName, true);
  if (!path.empty()) plat::AtomicWriteFile(path, list.data(), list.size());
}
