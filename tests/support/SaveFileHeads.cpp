// Reads the heads of an adventure save file for the tests that check which
// script and player a save holds, so that the file's layout is spelled out
// once beside the server's own reader.
#include "support/SaveFileHeads.h"

#include <algorithm>

#include "Adventure/LocalServer.h"
#include "platform/File.h"
#include "platform/Path.h"

namespace {

uint32_t SaveHeadsU32(const std::vector<uint8_t>& file, size_t at) {
  return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
         static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}

}  // namespace

SaveFileHeads ReadSaveFileHeads(const std::vector<uint8_t>& file) {
  SaveFileHeads heads;
  // The magic and the version, then the script's zero-filled name field.
  const size_t nameAt = LocalServer::kSaveMagicBytes + 4;
  const size_t stateAt = nameAt + LocalServer::kSaveNameField;
  if (file.size() < stateAt) return heads;
  const auto name = file.begin() + static_cast<ptrdiff_t>(nameAt);
  heads.script.assign(name, std::find(name, name + static_cast<ptrdiff_t>(LocalServer::kSaveNameField), 0));
  // The state, the human count, the first record's length, then its name
  // behind its length byte.
  if (file.size() < stateAt + 4) return heads;
  const size_t humansAt = stateAt + 4 + SaveHeadsU32(file, stateAt);
  const size_t recordAt = humansAt + 8;
  if (recordAt + 1 > file.size() || SaveHeadsU32(file, humansAt) == 0) return heads;
  const size_t length = file[recordAt];
  if (recordAt + 1 + length <= file.size())
    heads.player.assign(reinterpret_cast<const char*>(file.data() + recordAt + 1), length);
  return heads;
}

std::optional<SaveFileHeads> ReadSaveFileHeadsAt(const std::string& path) {
  std::vector<uint8_t> file;
  if (!plat::ReadWholeFile(path, file)) return std::nullopt;
  return ReadSaveFileHeads(file);
}

std::optional<SaveFileHeads> ReadProgramSaveHeads() {
  const std::optional<std::string> path = plat::FindFile(LocalServer::kSavePath);
  if (!path) return std::nullopt;
  return ReadSaveFileHeadsAt(*path);
}
