/*
 * Small shared helpers: a saturating Manhattan distance, an in-place text cut that keeps
 * double-byte characters whole, parsing of a one-digit class prefix, and lookups into a fixed
 * four-entry table of class colours and levels.
 */
#include "core/General.h"

#include <cstdlib>

#include "platform/CodePage.h"

int32_t ManhattanDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // The differences are taken in 64 bits so that no pair of inputs overflows; a sum above
  // INT32_MAX is returned as INT32_MAX.
  int64_t d = std::llabs(int64_t{x1} - x2) + std::llabs(int64_t{y1} - y2);
  return d > INT32_MAX ? INT32_MAX : static_cast<int32_t>(d);
}

char* TruncateText(char* text, int32_t n) {
  if (!text) return nullptr;
  if (n < 1) {
    text[0] = 0;
    return text;
  }
  int32_t i = 0;
  for (;;) {
    if (text[i] == 0) return text + i;
    // Reaching n with no NUL yet cuts at byte i. Example: "ab" followed by a lead-and-trail pair,
    // with n 3, reaches i 2, finds 2 >= n-1 and cuts, so the text becomes "ab" and text+2 is
    // returned.
    if (i >= n) break;
    if (plat::IsLeadByte(text[i])) {
      if (i >= n - 1) break;  // the pair would not fit whole
      // A lead byte without a trail byte ends the text: never step over the NUL.
      if (text[i + 1] == 0) return text + i + 1;
      i += 2;
    } else {
      ++i;
    }
  }
  text[i] = 0;
  return text + i;
}

namespace {
// text[1] is read only once text[0] is a digit, so a one-byte text never has its NUL passed.
bool HasPrefix(const char* text) { return text && text[0] >= '0' && text[0] <= '9' && text[1] == ':'; }

struct ClassColour {
  int32_t r, g, b, level;
};
constexpr ClassColour kClassColours[4] = {
    {127, 255, 127, 128}, {127, 175, 255, 88}, {254, 255, 127, 69}, {255, 127, 145, 36}};
}  // namespace

const char* SkipDigitPrefix(const char* text) { return HasPrefix(text) ? text + 2 : text; }

int32_t GetDigitPrefix(const char* text) { return HasPrefix(text) ? text[0] - '0' : -1; }

int32_t GetIndexColor(int32_t cls, int32_t* red, int32_t* green, int32_t* blue) {
  if (cls < 0 || cls > 3) return 0;
  if (red) *red = kClassColours[cls].r;
  if (green) *green = kClassColours[cls].g;
  if (blue) *blue = kClassColours[cls].b;
  return 1;
}

int32_t GetIndexLevel(int32_t cls, int32_t* number) {
  if (cls < 0 || cls > 3) return 0;
  if (number) *number = kClassColours[cls].level;
  return 1;
}
