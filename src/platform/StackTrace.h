#pragma once
#include <cstddef>
#include <string>

namespace plat {

// Return addresses of the calling thread, innermost first, skipping `skip`
// frames of the caller's own.
int CaptureStack(void** frames, int maxFrames, int skip = 0);

// File name (without folder) of the module holding the address, or "".
std::string ModuleNameFor(const void* address);
// Symbol name of the address and the displacement from it; "" when unknown.
std::string SymbolFor(const void* address, ptrdiff_t* displacement = nullptr);

}  // namespace plat
