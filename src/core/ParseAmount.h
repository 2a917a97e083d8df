#pragma once
// Amounts the player types (money, counts): the whole text must be decimal
// digits and the value must lie in [min, max]. Anything else is no amount,
// so a caller never sends a value nobody typed.
#include <cstdint>
#include <optional>

// Empty text, a byte that is no decimal digit (signs and blanks included),
// or a value outside [min, max] gives nothing; leading zeros are fine.
std::optional<uint32_t> ParseAmount(const char* text, uint32_t min, uint32_t max);
