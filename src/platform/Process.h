#pragma once
#include <cstdint>
#include <string>

namespace plat {

enum class Backend { Headless, Sdl };

// The headless back end has no window, keeps frames in memory, takes scripted
// input and reports message boxes on stderr. Tests run on it.
void SelectBackend(Backend backend);
Backend CurrentBackend();

// A message box; the texts are code-page bytes.
void ShowMessageBox(const char* title, const char* text);

// Runs fn when the process exits normally.
void AtExit(void (*fn)());

// Ends the process with the given status.
[[noreturn]] void ExitProcess(int status);

// Holds a lock file named after the given name in the temporary folder for the
// life of the process; false when another process holds it.
bool AcquireSingleInstance(const std::string& name);
void ReleaseSingleInstance();

uint64_t CurrentThreadId();

// The folder of the running executable.
std::string ExecutableFolder();
std::string CurrentFolder();
bool ChangeFolder(const std::string& path);

// Text of a system error number (errno).
std::string SystemErrorText(uint32_t code);
uint32_t LastSystemError();

}  // namespace plat
