// Typed amounts: whole-digit texts inside the range, nothing else.
#include <gtest/gtest.h>

#include <optional>

#include "core/ParseAmount.h"

TEST(ParseAmount, WholeDigitTextsInsideTheRange) {
  struct Case {
    const char* text;
    uint32_t min, max;
    std::optional<uint32_t> expected;
  };
  // Overflow is refused rather than wrapped: 4294967295 passes, while 4294967296 and longer digit
  // strings fail. Leading zeros are allowed ("0007" gives 7), any sign, space, letter or non-ASCII
  // byte fails, and both bounds are inclusive (10 passes in 1..10, 0 and 11 fail).
  const Case cases[] = {
      {"123", 0, UINT32_MAX, 123u},
      {"0", 0, UINT32_MAX, 0u},
      {"0007", 0, 9, 7u},
      {"4294967295", 0, UINT32_MAX, 4294967295u},
      {"4294967296", 0, UINT32_MAX, std::nullopt},
      {"99999999999999999999999", 0, UINT32_MAX, std::nullopt},
      {"", 0, UINT32_MAX, std::nullopt},
      {"12a", 0, UINT32_MAX, std::nullopt},
      {" 12", 0, UINT32_MAX, std::nullopt},
      {"-1", 0, UINT32_MAX, std::nullopt},
      {"+1", 0, UINT32_MAX, std::nullopt},
      {"\xB0\xA1", 0, UINT32_MAX, std::nullopt},
      {"0", 1, 10, std::nullopt},
      {"10", 1, 10, 10u},
      {"11", 1, 10, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseAmount(c.text, c.min, c.max), c.expected) << '"' << c.text << '"';
  // Null text is refused.
  EXPECT_EQ(ParseAmount(nullptr, 0, 1), std::nullopt);
}
