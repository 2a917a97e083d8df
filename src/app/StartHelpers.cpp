// The working directory from the command line, the patcher hand-over and the
// town-map opener.
#include "app/StartHelpers.h"

#include <cstdint>

#include "core/SpecialServerFlag.h"
#include "dialogs/TownMapPane.h"
#include "link/Socket.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "screens/PatcherStart.h"

namespace {
// Command-line program paths longer than this yield no folder at all (see FolderFromCommandLine).
constexpr size_t kMaxProgramPath = 259;
constexpr uint8_t kTownMapRequest = 0x2C;

void RemoveIfPresent(const char* systemPath) {
  if (auto path = plat::FindFile(systemPath)) plat::RemoveFile(*path);
}
}  // namespace

std::optional<std::string> FolderFromCommandLine(std::string_view line) {
  std::string_view path;
  // Quoted path: the text after the opening quote up to the closing one, or to the end when no
  // closing quote follows. For example, "C:\Games\q.exe" -x gives C:\Games\q.exe, cut at index 8
  // to C:\Games.
  if (!line.empty() && line.front() == '"') {
    line.remove_prefix(1);
    path = line.substr(0, line.find('"'));
  } else {
    // Unquoted path: the text up to the first space or tab, or the whole line when there is none.
    path = line.substr(0, line.find_first_of(" \t"));
  }
  if (path.size() > kMaxProgramPath) return std::nullopt;
  const size_t cut = path.find_last_of("\\/");
  // A bare program name has no folder, so the caller leaves the current directory alone.
  if (cut == std::string_view::npos) return std::nullopt;
  // A program in the root keeps the root itself as its folder.
  return std::string(path.substr(0, cut == 0 ? 1 : cut));
}

bool SetWorkingDirectoryFromCommandLine(const std::string& dataFolder) {
  if (!dataFolder.empty()) {
    if (!plat::ChangeFolder(dataFolder)) return false;
  } else if (auto folder = FolderFromCommandLine(plat::CommandLine())) {
    // Any folder not starting with '/' is joined to the start folder, so repeated calls resolve it
    // the same way.
    const bool relative = folder->front() != '/';
    if (!plat::ChangeFolder(relative ? plat::StartFolder() + "/" + *folder : *folder)) return false;
  }
  // Runs even when no branch changed folder, so the program folder always matches wherever the
  // process now is.
  plat::SetProgramFolder(plat::CurrentFolder());
  return true;
}

int StartPendingPatch() {
  auto info = plat::FindFile("Patch\\Info");
  auto script = plat::FindFile("Patch\\Script");
  // Both files must exist and be readable before the patcher is tried.
  if (info && script && plat::CanReadFile(*info) && plat::CanReadFile(*script)) {
    if (patcher::StartPatcher()) plat::ExitProcess(0);
  }
  // Reached when a file is missing or unreadable, or when the patcher failed to start; each file
  // that exists is removed.
  RemoveIfPresent("Patch\\Info");
  RemoveIfPresent("Patch\\Script");
  return 0;
}

void OpenTownMap() {
  // Without the special-server flag the map opens locally; with it, nothing opens here.
  if (!SpecialServerFlag) {
    TownMapPane::Open();
    return;
  }
  // The one-byte request goes out only while a link exists; otherwise the call does nothing.
  if (Socket* link = Socket::GetLink()) {
    const uint8_t packet[1] = {kTownMapRequest};
    link->SendPacket(packet, 1);
  }
}
