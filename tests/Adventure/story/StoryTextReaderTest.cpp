// The background story's and the credits' text reader: lines, pages, the
// end of the text, double-byte characters and the limits of the files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/story/StoryTextReader.h"

namespace {

// lineBytes is the longest line in bytes and maxLines the most lines kept on a page. pages and
// endings run in step: endings[i] is what ReadPage returns for page i.
struct StoryReaderCase {
  const char* name;
  std::string text;
  size_t lineBytes;
  size_t maxLines;
  std::vector<std::vector<std::string>> pages;  // page by page
  std::vector<StoryTextReader::Ending> endings;
};

// In these texts '}' ends a line, '&' ends a page and '#' ends the text. The cases show that the
// "\r\n" after '&' does not become a line, and that anything after '#' is never read. A line too
// long for lineBytes keeps only whole characters and drops the rest up to its '}': with 5 bytes,
// "abcd" plus a two-byte pair would need 6, so the pair goes, while "abc" plus the pair fits
// exactly. A page too long for maxLines drops lines up to the next '&'.
std::vector<StoryReaderCase> StoryReaderCases() {
  const std::string pair = "\xB1}";  // a double-byte character whose second byte is '}'
  // clang-format off
  return {
      {"LinesPagesAndEnd", "one}two}&\r\nthree}#ignored}", 79, 16, {{"one", "two"}, {"three"}},
       {StoryTextReader::kPageEnd, StoryTextReader::kTextEnd}},
      {"EmptyLinesStay", "a}}b}#", 79, 16, {{"a", "", "b"}}, {StoryTextReader::kTextEnd}},
      {"BracePairStaysWhole", "x" + pair + "y}z}#", 79, 16, {{"x" + pair + "y", "z"}}, {StoryTextReader::kTextEnd}},
      {"HashAndAmpersandInsidePairs", "\xB1#\xB1&}#", 79, 16, {{"\xB1#\xB1&"}}, {StoryTextReader::kTextEnd}},
      {"OverlongLineKeepsWholeCharacters", "abcd" + pair + "ef}next}#", 5, 16, {{"abcd", "next"}},
       {StoryTextReader::kTextEnd}},
      {"OverlongLineKeepsAFittingPair", "abc" + pair + "ef}#", 5, 16, {{"abc" + pair}}, {StoryTextReader::kTextEnd}},
      {"OverlongPageDropsTheRest", "1}2}3}4}&5}#", 79, 2, {{"1", "2"}, {"5"}},
       {StoryTextReader::kPageEnd, StoryTextReader::kTextEnd}},
      {"EndWithoutHash", "one}two", 79, 16, {{"one", "two"}}, {StoryTextReader::kTextEnd}},
      {"TrailingLeadByteIsNotReadPast", "one}\xB1", 79, 16, {{"one"}}, {StoryTextReader::kTextEnd}},
      {"EmptyText", "", 79, 16, {{}}, {StoryTextReader::kTextEnd}},
  };
  // clang-format on
}

class StoryReaderTable : public testing::TestWithParam<StoryReaderCase> {};

TEST_P(StoryReaderTable, ReadsPagesAsExpected) {
  const StoryReaderCase& c = GetParam();
  // The third argument is true here, so '&' ends a page; the credits reader below passes false.
  StoryTextReader reader(c.lineBytes, c.maxLines, true);
  reader.Open(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size());
  std::vector<std::string> lines;
  for (size_t i = 0; i < c.pages.size(); ++i) {
    EXPECT_EQ(reader.ReadPage(&lines), c.endings[i]) << "page " << i;
    EXPECT_EQ(lines, c.pages[i]) << "page " << i;
  }
  // The text has ended: nothing more, and no endless empty pages.
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(reader.ReadPage(&lines), StoryTextReader::kNothing);
  EXPECT_TRUE(lines.empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, StoryReaderTable, testing::ValuesIn(StoryReaderCases()),
                         [](const testing::TestParamInfo<StoryReaderCase>& info) { return info.param.name; });

// With the page flag off, '&' stays in the line as text. With maxLines at 3, only the first three
// of the five lines come back, together with kTextEnd.
TEST(StoryReaderCredits, AmpersandIsTextAndTheLineCountIsCapped) {
  StoryTextReader reader(39, 3, false);
  const std::string text = "A & B}2}3}4}5}#";
  reader.Open(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::vector<std::string> lines;
  EXPECT_EQ(reader.ReadPage(&lines), StoryTextReader::kTextEnd);
  EXPECT_EQ(lines, (std::vector<std::string>{"A & B", "2", "3"}));
}

// Overwriting the source string after Open does not change what is read, so Open must have copied
// the bytes.
TEST(StoryReaderCredits, TheReaderKeepsItsOwnCopy) {
  std::string text = "kept}#";
  StoryTextReader reader(39, 200, false);
  reader.Open(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  text.assign(text.size(), 'x');
  std::vector<std::string> lines;
  reader.ReadPage(&lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"kept"}));
}

}  // namespace
