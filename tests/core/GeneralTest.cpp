/*
 * Tests for the shared helpers: cutting double-byte text without splitting a character, reading a
 * one-digit prefix, the indexed colour and level tables, and rectangle arithmetic. Cut runs
 * TruncateText on a writable copy and reports where the terminating NUL landed, so each truncation
 * case checks both the kept bytes and the returned end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/General.h"
#include "core/General2.h"

namespace {
// Two double-byte characters (CP949) and a letter.
const char kGeneralText[] =
    "\xB0\xA1\xB3\xAA"
    "a";

// The text is copied into a 32-byte buffer because TruncateText writes its NUL in place, so inputs
// must fit in 31 bytes. The returned pointer must sit on a NUL, and its offset is passed back
// through end when end is given.
std::string Cut(const char* text, int32_t n, size_t* end = nullptr) {
  char buf[32];
  std::strcpy(buf, text);
  char* nul = TruncateText(buf, n);
  EXPECT_EQ(*nul, 0);
  if (end) *end = static_cast<size_t>(nul - buf);
  return buf;
}
}  // namespace

TEST(TruncateText, NeverSplitsADoubleByteCharacter) {
  struct Case {
    int32_t n;
    const char* want;
  };
  // Example: n=3 falls inside the second two-byte character, so only the first two bytes stay. n=1
  // falls inside the first, giving "". Any n at or above the five-byte length keeps everything,
  // and zero or negative keeps nothing.
  const Case cases[] = {{6, kGeneralText}, {5, kGeneralText}, {4, "\xB0\xA1\xB3\xAA"},
                        {3, "\xB0\xA1"},   {2, "\xB0\xA1"},   {1, ""},
                        {0, ""},           {-3, ""}};
  for (const Case& c : cases) {
    size_t end = 0;
    EXPECT_EQ(Cut(kGeneralText, c.n, &end), c.want) << c.n;
    // The end offset matching strlen shows the returned pointer is the terminator itself.
    EXPECT_EQ(end, std::strlen(c.want));
  }
  EXPECT_EQ(Cut("abcdef", 3), "abc");
}

TEST(TruncateText, StopsAtTheNulAfterALoneLeadByte) {
  char text[] = {'a', 'b', '\xB0', 0};  // exactly this big: a read past the NUL is caught
  char* end = TruncateText(text, 10);
  // The lone lead byte is kept, and the returned end is the NUL at offset 3.
  EXPECT_EQ(end, text + 3);
  EXPECT_STREQ(text, "ab\xB0");
}

// Only a digit directly followed by ':' counts as a prefix. Otherwise the result is -1, and
// SkipDigitPrefix returns its input unchanged.
TEST(DigitPrefix, ClassPrefixAndColours) {
  EXPECT_EQ(GetDigitPrefix("3:abc"), 3);
  EXPECT_EQ(GetDigitPrefix("3abc"), -1);
  EXPECT_EQ(GetDigitPrefix(":3"), -1);
  EXPECT_EQ(GetDigitPrefix("\xB3:"), -1);
  EXPECT_EQ(GetDigitPrefix(""), -1);
  EXPECT_STREQ(SkipDigitPrefix("3:abc"), "abc");
  EXPECT_STREQ(SkipDigitPrefix("3abc"), "3abc");

  struct Colour {
    int32_t r, g, b, level;
  };
  const Colour want[] = {{127, 255, 127, 128}, {127, 175, 255, 88}, {254, 255, 127, 69}, {255, 127, 145, 36}};
  for (int32_t c = 0; c < 4; ++c) {
    int32_t r = 0, g = 0, b = 0, level = 0;
    ASSERT_EQ(GetIndexColor(c, &r, &g, &b), 1);
    ASSERT_EQ(GetIndexLevel(c, &level), 1);
    EXPECT_EQ((Colour{r, g, b, level}).r, want[c].r);
    EXPECT_EQ(g, want[c].g);
    EXPECT_EQ(b, want[c].b);
    EXPECT_EQ(level, want[c].level);
  }
  // The -7 sentinels sum to -28 only if no rejected call writes an output.
  int32_t r = -7, g = -7, b = -7, level = -7;
  EXPECT_EQ(GetIndexColor(4, &r, &g, &b), 0);
  EXPECT_EQ(GetIndexColor(-1, &r, &g, &b), 0);
  EXPECT_EQ(GetIndexLevel(4, &level), 0);
  EXPECT_EQ(r + g + b + level, -28);
}

TEST(Geometry, DistanceIntersectInset) {
  // The coordinate differences are 2 and 4, which sum to 6.
  EXPECT_EQ(ManhattanDistance(3, 5, 1, 9), 6);

  Rect out{1, 1, 1, 1};
  EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {5, 5, 20, 20}, &out), 1);
  EXPECT_EQ(out, (Rect{5, 5, 10, 10}));
  // Rectangles that only touch share no area, so the result is 0 and out is reset to an empty
  // Rect.
  EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {0, 10, 10, 20}, &out), 0);  // touching edges
  EXPECT_EQ(out, Rect{});
  out = {1, 1, 1, 1};
  EXPECT_EQ(IntersectRect({0, 0, 0, 10}, {0, 0, 10, 10}, &out), 0);
  EXPECT_EQ(out, Rect{});
  // A null out is accepted, and only the result is reported.
  EXPECT_EQ(IntersectRect({0, 0, 10, 10}, {2, 2, 3, 3}, nullptr), 1);

  // Fields run top, left, bottom, right. With an inset of 3, left becomes 3 and right becomes 1;
  // they cross, so both become (3+1)/2 = 2.
  Rect r{0, 0, 10, 4};
  InsetRect(&r, 3, 0);  // left 3 and right 1 cross: both meet at the centre
  EXPECT_EQ(r, (Rect{0, 2, 10, 2}));
  r = {0, 0, 10, 10};
  // Negative insets grow the rectangle by 2 on every side.
  InsetRect(&r, -2, -2);
  EXPECT_EQ(r, (Rect{-2, -2, 12, 12}));
  r = {0, 0, 10, 10};
  InsetRect(&r, 5, 5);  // sides that meet exactly stay
  EXPECT_EQ(r, (Rect{5, 5, 5, 5}));
  r = {0, -5, 1, 0};
  InsetRect(&r, 4, 0);  // (-1 + -4) / 2 truncates towards zero
  EXPECT_EQ(r.left, -2);
  EXPECT_EQ(r.right, -2);
}
