// The field forms of the information window's tables: slash numbers, a name
// with a number, and lines cut at '$', on double-byte text too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/info/InfoTableText.h"

namespace {

TEST(InfoTableText, SlashNumbersTakeDigitsOfEachPart) {
  struct Case {
    std::string text;
    int32_t n;
    std::vector<int32_t> values;
    int32_t parts;
  };
  const Case cases[] = {
      {"10", 3, {10, 0, 0}, 1},
      {"/7", 3, {0, 7, 0}, 2},
      {"Lv12/x", 3, {12, 0, 0}, 2},
      {"-5", 3, {5, 0, 0}, 1},
      {"1/2/3/4/5", 3, {1, 2, 3}, 3},
      {"3/40/50/1", 4, {3, 40, 50, 1}, 4},
      {"12x34/5", 2, {12, 5}, 2},  // the first non-digit after a digit ends the value
      {"", 3, {0, 0, 0}, 0},
      {std::string(40, '9'), 3, {INT32_MAX, 0, 0}, 1},
      {"2147483648/2147483647", 2, {INT32_MAX, INT32_MAX}, 2},
  };
  for (const Case& c : cases) {
    std::vector<int32_t> out(c.values.size(), -1);
    EXPECT_EQ(ParseSlashNumbers(c.text, c.n, out.data()), c.parts) << c.text;
    EXPECT_EQ(out, c.values) << c.text;
  }
}

TEST(InfoTableText, NameAndNumberSplitAtTheFirstSingleByteSlash) {
  struct Case {
    std::string text;
    std::string name;
    int32_t number;
    bool afterSlash;
  };
  const Case cases[] = {
      {"Fire/5", "Fire", 5, true},
      {"0/0", "0", 0, true},
      {"Ice Bolt/12", "Ice Bolt", 12, true},
      // A double-byte name whose trail byte is '/' keeps it.
      {"\xB0\x2F\xB1\xA1/5", "\xB0\x2F\xB1\xA1", 5, true},
      // A second '/' belongs to the number part and ends the number.
      {"\xB0\xA1/5/7", "\xB0\xA1", 5, true},
      {"Fire/x9", "Fire", 9, true},
      {"Fire/", "Fire", 0, false},
      // Without '/' the whole text is the name and the number is 0.
      {"Fire", "Fire", 0, false},
      {"", "", 0, false},
      {"ab\xB0", "ab\xB0", 0, false},  // a lead byte with no trail byte stands alone
  };
  for (const Case& c : cases) {
    std::string name = "stale";
    int32_t number = -1;
    EXPECT_EQ(SplitNameAndNumber(c.text, &name, &number), c.afterSlash) << c.text;
    EXPECT_EQ(name, c.name) << c.text;
    EXPECT_EQ(number, c.number) << c.text;
  }
}

TEST(InfoTableText, DollarCutsLinesButNotInsideADoubleByteCharacter) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"a$b", {"a", "b"}},  {"a$", {"a", ""}},        {"$$", {"", "", ""}},
      {"", {""}},           {"a$$b", {"a", "", "b"}}, {"\xB0\x24$b", {"\xB0\x24", "b"}},
      {"x\xB0", {"x\xB0"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = {"kept"};
    SplitAtDollar(c.text, &lines);
    std::vector<std::string> expected = {"kept"};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(lines, expected) << c.text;
  }
}

}  // namespace
