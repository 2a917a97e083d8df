// The line and token reader for script texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/script/ZA_ScriptFile.h"

using namespace std::string_literals;

namespace {

// One ReadLine call as these checks see it: its result, then the tokens and their byte columns,
// copied out before the next call replaces them.
struct Line {
  int32_t result;
  std::vector<std::string> tokens;
  std::vector<int32_t> columns;
};

// Keeps calling ReadLine until it first returns 0 and keeps that last entry too, so an empty text
// yields exactly one Line with result 0; maxLines caps the loop if 0 never comes.
std::vector<Line> ReadAll(const std::string& text, int maxLines = 20) {
  ZA_ScriptFile file;
  file.SetSource(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  std::vector<Line> lines;
  for (int i = 0; i < maxLines; ++i) {
    Line line{file.ReadLine(), {}, {}};
    for (int32_t t = 0; t < file.GetTokenCount(); ++t) {
      line.tokens.push_back(file.GetToken(t));
      line.columns.push_back(file.GetTokenColumn(t));
    }
    lines.push_back(line);
    if (line.result == 0) break;
  }
  return lines;
}

// Drops only entries whose result is 0, which is the final end read; an empty line read with
// result 1 stays as an empty vector, as the "a\n\nb" case expects.
std::vector<std::vector<std::string>> Tokens(const std::string& text) {
  std::vector<std::vector<std::string>> out;
  for (const Line& l : ReadAll(text))
    if (l.result) out.push_back(l.tokens);
  return out;
}

using Lines = std::vector<std::vector<std::string>>;

TEST(ScriptFile, LinesTokensAndColumns) {
  const std::vector<Line> lines = ReadAll("Wait 100\r\nnext");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].tokens, (std::vector<std::string>{"Wait", "100"}));
  // Columns count bytes from the line start: "Wait " is five bytes, so "100" sits at 5.
  EXPECT_EQ(lines[0].columns, (std::vector<int32_t>{0, 5}));
  EXPECT_EQ(lines[1].result, 1);
  EXPECT_EQ(lines[1].tokens, (std::vector<std::string>{"next"}));
  EXPECT_EQ(lines[2].result, 0);
  EXPECT_EQ(ReadAll("").size(), 1u);
  EXPECT_EQ(ReadAll("")[0].result, 0);
}

TEST(ScriptFile, Table) {
  struct Case {
    std::string text;
    Lines lines;
  } cases[] = {
      {"Say \"a b\" x\"y", {{"Say", "\"a b\"", "x\"y"}}},
      {"a\rb", {{"a", "b"}}},
      {"ab/cd e", {{"abcd", "e"}}},
      {"a / b / c d\nnext", {{"a", "b"}, {"next"}}},
      {"a //c\nb", {{"a"}, {"b"}}},
      {"a\n\nb", {{"a"}, {}, {"b"}}},
      {"\"q // not a comment\"", {{"\"q // not a comment\""}}},
      {"\"open\nquote\" z", {{"\"open\nquote\"", "z"}}},
      {"\xB0/\xB0\xA1 x", {{"\xB0/\xB0\xA1", "x"}}},  // a trail byte that looks like a slash
      {"a\0b"s, {{"a"}, {"b"}}},
      {"tail\x81", {{"tail\x81"}}},
      {"\t\x01 a", {{"a"}}},
  };
  // The table expects a lone CR to split lines, a single slash inside a token to be removed, a
  // double slash to end the line outside quotes but not inside them, a quoted token to run over a
  // line feed, a 0xB0 lead byte to take the following slash as its trail, a zero byte to end a
  // line, a lead byte at the very end to stay in its token, and tab and 0x01 to separate tokens.
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.text), c.lines) << c.text;
}

TEST(ScriptFile, ZeroByteAtALineStartEndsLikeTheEnd) {
  const std::string text = "\0b"s;
  ZA_ScriptFile file;
  file.SetSource(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // ReadLine returns 0 for a zero byte at a line start, yet the text goes on: the next call still
  // reads "b" with result 1.
  EXPECT_EQ(file.ReadLine(), 0);
  EXPECT_EQ(file.ReadLine(), 1);
  EXPECT_STREQ(file.GetToken(0), "b");
  // Indexes outside the token range give nullptr for the token and 0 for the column.
  EXPECT_EQ(file.GetToken(1), nullptr);
  EXPECT_EQ(file.GetToken(-1), nullptr);
  EXPECT_EQ(file.GetTokenColumn(5), 0);
}

TEST(ScriptFile, StoreGrowsAndKeepsEarlierTokens) {
  std::string text;
  // 300 short tokens and one 5000-byte token force the token store to grow; token0 and token299
  // must still read right afterwards.
  for (int i = 0; i < 300; ++i) text += "token" + std::to_string(i) + ' ';
  text += std::string(5000, 'L');
  ZA_ScriptFile file;
  file.SetSource(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  ASSERT_EQ(file.ReadLine(), 1);
  ASSERT_EQ(file.GetTokenCount(), 301);
  EXPECT_STREQ(file.GetToken(0), "token0");
  EXPECT_STREQ(file.GetToken(299), "token299");
  EXPECT_EQ(std::string(file.GetToken(300)), std::string(5000, 'L'));
  // After ClearText no tokens remain, FreeText returns 0 and ReadChar yields nothing.
  file.ClearText();
  EXPECT_EQ(file.GetTokenCount(), 0);
  EXPECT_EQ(file.FreeText(), 0);
  EXPECT_EQ(file.ReadChar(), 0);

  ZA_ScriptFile chars;
  const std::string bytes = "\xB0\xA1\r\nz";
  chars.SetSource(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  // A lead byte and its trail come back as one value, 0xB0 << 8 | 0xA1 = 0xB0A1, and CR LF comes
  // back as a single line feed.
  EXPECT_EQ(chars.ReadChar(), 0xB0A1);
  EXPECT_EQ(chars.ReadChar(), '\n');
  EXPECT_EQ(chars.ReadChar(), 'z');
  EXPECT_EQ(chars.ReadChar(), 0);
}

}  // namespace
