#pragma once
#include <optional>
#include <string>
#include <string_view>

// The small helpers that live beside the application object: the working
// directory taken from the command line, the hand-over to the patcher, the
// town-map opener and the build switches.

// The folder of the program path that begins a command line: the text after
// a leading double quote up to the closing one, otherwise the text up to the
// first blank, cut at its last path separator ('\' or, on this host, '/').
// Nothing when the path has no separator or is longer than 259 characters
// (a longer path would be cut short and name some other folder).
std::optional<std::string> FolderFromCommandLine(std::string_view commandLine);

// Makes the program's folder the current directory and the program folder of
// every path (platform/Path.h). The development data folder (HARROWEN_DATA,
// see AppOptions) names it when not empty; otherwise the process's command
// line does, a relative folder counting from where the process started (so
// a second call lands in the same place), and a command line without a folder
// leaves the current directory as it is. False, with nothing changed, when
// the named folder cannot be entered: the program must not go on in whatever
// folder it was started from.
bool SetWorkingDirectoryFromCommandLine(const std::string& dataFolder);

// When the files "Patch\Info" and "Patch\Script" of the program's folder can
// both be read, starts the patcher "Patcher.exe" of the program's folder and
// ends the process with status 0. Otherwise (or when the patcher cannot be
// started) deletes both files and returns 0.
int StartPendingPatch();

// While the special-server flag is set, asks the server for the town map
// (the one-byte client packet 0x2C); otherwise opens the town map over the
// game screen unless one is open.
void OpenTownMap();

// Constant switches of the build: the screens take the branch they guard.
constexpr bool BuildSwitchA() { return true; }
constexpr bool BuildSwitchB() { return true; }
