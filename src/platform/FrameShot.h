#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Screenshots of what the display shows: the shown frame (kept in memory by
// both back ends) as an uncompressed 16-bit BMP with its colour masks, so
// that any image viewer shows exactly the pixels the program presented.
namespace plat {

// Empty when no display is open.
std::vector<uint8_t> ShownFrameBmp();
// Written atomically to a host path; false when there is no display or the
// file cannot be written.
bool WriteShownFrameBmp(const std::string& hostPath);

}  // namespace plat
