#pragma once
#include <string>

// Opens a web address in the user's browser. Only http and https addresses
// of printable characters are opened; the desktop's opener is started with
// the address as its one argument, never through a shell. The headless back
// end opens nothing and records the address instead.
namespace plat {

// True when the address is one OpenUrl would hand on.
bool IsOpenableUrl(const std::string& url);
// False when the address is refused or the opener could not be started.
bool OpenUrl(const std::string& url);

}  // namespace plat
