// Typed amounts.
#include "core/ParseAmount.h"

std::optional<uint32_t> ParseAmount(const char* text, uint32_t min, uint32_t max) {
  if (!text || !*text) return std::nullopt;
  uint64_t value = 0;
  for (const char* p = text; *p; ++p) {
    if (*p < '0' || *p > '9') return std::nullopt;
    // E.g. max 500 and text "0750": the value goes 0, 7, 75, then 750 exceeds max and gives
    // nothing before any further digit is read.
    value = value * 10 + static_cast<uint64_t>(*p - '0');
    // Stops growing long before 64 bits can wrap.
    if (value > max) return std::nullopt;
  }
  if (value < min) return std::nullopt;
  return static_cast<uint32_t>(value);
}
