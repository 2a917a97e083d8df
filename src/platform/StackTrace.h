#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// Return addresses of the calling thread, innermost first, skipping `skip`
// frames of the caller's own.
int CaptureStack(void** frames, int maxFrames, int skip = 0);

// File name (without folder) of the module holding the address, or "".
std::string ModuleNameFor(const void* address);
// The loaded module holding the address (its file as the loader names it),
// which of its loaded segments holds it, counted from 1, and the offset
// into that segment. False when no module or no segment holds it.
bool ModuleSegmentFor(const void* address, std::string* moduleFile, int32_t* segment, uintptr_t* offset);
// Symbol name of the address and the displacement from it; "" when unknown.
std::string SymbolFor(const void* address, ptrdiff_t* displacement = nullptr);

}  // namespace plat
