/*
 * Tests three text readers, most of them under the Korean code page, where bytes such as \xB0 and
 * \x81 start two-byte characters. GeneralTextFile reads tokens, lines and bytes from a buffer or
 * an archive entry. TextTokenizer splits text on a delimiter set and honours quotes. TextParser
 * keeps one key and value per line. The helpers drain a reader into a vector so that each case is
 * one comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/FastFile.h"
#include "core/GeneralTextFile.h"
#include "core/TextParser.h"
#include "core/TextTokenizer.h"
#include "platform/CodePage.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/formats/ArchiveWriter.h"
#include "support/TempDir.h"

namespace {
using Tokens = std::vector<std::pair<std::string, int>>;

// Records every token with its code and stops after kNoToken, which the cases list as 2. In the
// cases, 1 marks the last token of its line and 0 any other token. The guard ends a reader that
// never reports the end, and the buffer has one byte past maxLength for the terminator.
Tokens ReadAllTokens(const std::string& text, int maxLength) {
  GeneralTextFile f = GeneralTextFile::FromBuffer(text.data(), static_cast<int32_t>(text.size()));
  Tokens out;
  std::vector<char> buf(maxLength + 1);
  for (int guard = 0; guard < 100; ++guard) {
    int r = f.ReadToken(buf.data(), maxLength);
    out.emplace_back(buf.data(), r);
    if (r == GeneralTextFile::kNoToken) break;
  }
  return out;
}

// Here the size counts the terminator: with size 4, "abcdef" comes out as "abc" and "def", where
// ReadToken with 4 gives "abcd". NextToken returns the token's length, and 0 ends the loop.
std::vector<std::string> SplitAll(const std::string& text, const char* delimiters, int size) {
  TextTokenizer t(text.data(), static_cast<int32_t>(text.size()), delimiters);
  std::vector<std::string> out;
  std::vector<char> buf(size);
  while (t.NextToken(buf.data(), size) > 0) out.emplace_back(buf.data());
  return out;
}

// Each token comes back as a pointer and a length with no terminator, and a null pointer ends the
// loop.
std::vector<std::string> SplitAllRef(const std::string& text, const char* delimiters) {
  TextTokenizer t(text.data(), static_cast<int32_t>(text.size()), delimiters);
  std::vector<std::string> out;
  int32_t n = 0;
  while (const char* p = t.NextTokenRef(&n)) out.emplace_back(p, n);
  return out;
}
}  // namespace

TEST(GeneralTextFile, TokensCommentsAndDoubleByteRuns) {
  plat::SetActiveCodePage(plat::kCodePageKorean);
  struct Case {
    std::string text;
    int max;
    Tokens want;
  } cases[] = {
      {"abc def \n xyz", 32, {{"abc", 0}, {"def", 1}, {"xyz", 0}, {"", 2}}},
      {"width=12 # note\nnext", 32, {{"width", 0}, {"=", 0}, {"12", 1}, {"next", 0}, {"", 2}}},
      {"\xB0\xA1\xB0\xA2" "abc", 32, {{"\xB0\xA1\xB0\xA2", 0}, {"abc", 0}, {"", 2}}},
      {"abc\xB0\xA1", 32, {{"abc", 0}, {"\xB0\xA1", 0}, {"", 2}}},
      // A trail byte that is a letter, '#' or '=' stays with its lead byte.
      {"\xB0\x61z \xB0#\xB0=", 32, {{"\xB0\x61", 0}, {"z", 0}, {"\xB0#\xB0=", 0}, {"", 2}}},
      {"abcdefghij", 4, {{"abcd", 0}, {"efgh", 0}, {"ij", 0}, {"", 2}}},
      // Pieces never end between the two bytes of a character.
      {"\xB0\xA1\xB0\xA2\xB0\xA3", 3, {{"\xB0\xA1", 0}, {"\xB0\xA2", 0}, {"\xB0\xA3", 0}, {"", 2}}},
      {"  # only a comment\n\n", 8, {{"", 2}}},
      {"", 8, {{"", 2}}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAllTokens(c.text, c.max), c.want) << c.text;
}

TEST(GeneralTextFile, DoubleByteCharactersCanJoinWords) {
  plat::SetActiveCodePage(plat::kCodePageKorean);
  const std::string text = "ab\xB0\xA1" "c_1 \xB0\xA2x/2";
  GeneralTextFile f = GeneralTextFile::FromBuffer(text.data(), static_cast<int32_t>(text.size()));
  // Double-byte characters now count as word characters, so "ab", the character and "c_1" form one
  // token, while "/" still stands alone.
  f.SetDoubleByteJoinsWords(true);
  char buf[33];
  for (const char* want : {"ab\xB0\xA1" "c_1", "\xB0\xA2x", "/", "2"}) {
    EXPECT_EQ(f.ReadToken(buf, 32), 0);
    EXPECT_STREQ(buf, want);
  }
  // Attach restarts on the same buffer. Without joining, the first token ends at the double-byte
  // character.
  f.Attach(text.data(), static_cast<int32_t>(text.size()));
  f.SetDoubleByteJoinsWords(false);
  EXPECT_EQ(f.ReadToken(buf, 32), 0);
  EXPECT_STREQ(buf, "ab");
}

TEST(GeneralTextFile, LinesBytesAndMissingEntries) {
  std::string text = "abcdef\nab\xB0\xA1\r\n";
  GeneralTextFile f = GeneralTextFile::FromBuffer(text.data(), static_cast<int32_t>(text.size()));
  char buf[8];
  // The length excludes the terminator. A return of 2 means the line was cut short, or at the end
  // of the buffer that nothing is left; 1 means the line was read through its line feed.
  EXPECT_EQ(f.ReadLine(buf, 4), 2);
  EXPECT_STREQ(buf, "abcd");
  EXPECT_EQ(f.ReadLine(buf, 4), 1);
  EXPECT_STREQ(buf, "ef");
  EXPECT_EQ(f.ReadLine(buf, 3), 2);  // the character does not fit whole
  EXPECT_STREQ(buf, "ab");
  EXPECT_EQ(f.ReadLine(buf, 0), 2);
  EXPECT_STREQ(buf, "");
  EXPECT_EQ(f.ReadLine(buf, 7), 1);
  EXPECT_STREQ(buf, "\xB0\xA1\r");  // carriage returns stay
  EXPECT_EQ(f.ReadLine(buf, 7), 2);
  uint8_t b = 0;
  EXPECT_EQ(f.ReadByte(&b), 0);

  std::string skip = "\xB0\nstill first\nsecond";
  GeneralTextFile s = GeneralTextFile::FromBuffer(skip.data(), static_cast<int32_t>(skip.size()));
  // The \n after \xB0 is taken as its trail byte, so the skip also runs through "still first".
  s.SkipLine();  // the byte after a lead byte is never a line end
  EXPECT_EQ(s.ReadToken(buf, 7), 0);
  EXPECT_STREQ(buf, "second");

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(qvfmt::BuildArchive({{"a.tbl", {'x', ' ', 'y'}}}, qvfmt::ArchiveLayout::Plain, bytes));
  FastFile archive;
  ASSERT_EQ(archive.OpenMemory(bytes.data(), bytes.size()), 1);
  // A missing entry reads as empty text, so both reads report 2.
  GeneralTextFile missing = GeneralTextFile::FromArchiveEntry("b.tbl", &archive);
  EXPECT_EQ(missing.ReadToken(buf, 7), 2);
  EXPECT_EQ(missing.ReadLine(buf, 7), 2);
  // The upper-case name still finds "a.tbl".
  GeneralTextFile entry = GeneralTextFile::FromArchiveEntry("A.TBL", &archive);
  EXPECT_EQ(entry.ReadToken(buf, 7), 0);
  EXPECT_STREQ(buf, "x");
  FastFileHandle* h = archive.OpenEntry("a.tbl");  // the reader gave its handle back
  EXPECT_NE(h, nullptr);
}

TEST(TextTokenizer, QuotesRoomAndTrailBytesThatLookLikeDelimiters) {
  plat::SetActiveCodePage(plat::kCodePageKorean);
  using V = std::vector<std::string>;
  // Quotes group words into one token and are not copied into it.
  EXPECT_EQ(SplitAll("one \"two three\"  four", nullptr, 64), (V{"one", "two three", "four"}));
  EXPECT_EQ(SplitAll("abcdef", nullptr, 4), (V{"abc", "def"}));
  EXPECT_EQ(SplitAll("ab\xB0\xA1", nullptr, 4), (V{"ab", "\xB0\xA1"}));
  EXPECT_EQ(SplitAll("\xB0\xA1\xB0\xA2", nullptr, 4), (V{"\xB0\xA1", "\xB0\xA2"}));
  // Delimiter sets of the definition-table readers: a trail byte equal to
  // the delimiter never splits a token.
  EXPECT_EQ(SplitAll("\x81^\x81^^x", "^", 64), (V{"\x81^\x81^", "x"}));
  EXPECT_EQ(SplitAll("\xB0_a_\xB0/b", "_/", 64), (V{"\xB0_a", "\xB0/b"}));
  EXPECT_EQ(SplitAllRef("\x81^\x81^^x", "^"), (V{"\x81^\x81^", "x"}));
  // A space after a lead byte is its trail byte, not a delimiter.
  EXPECT_EQ(SplitAllRef("  a \"b c\" \xB0 d", nullptr), (V{"a", "b c", "\xB0 d"}));
  EXPECT_EQ(SplitAll("\"\" after", nullptr, 64), V{});  // an empty quoted token reads as the end

  // A default-constructed tokenizer has no text: NextTokenRef returns null and leaves len
  // untouched, and NextToken returns 0.
  TextTokenizer none;
  int32_t len = 77;
  EXPECT_EQ(none.NextTokenRef(&len), nullptr);
  EXPECT_EQ(len, 77);
  char out[4] = "zz";
  EXPECT_EQ(none.NextToken(out, 4), 0);
  EXPECT_EQ(none.NextToken(out, 0), 0);

  TextTokenizer off("a b", 3, nullptr);
  // A delimiter count of 0 leaves no delimiter in force, so the whole of "a b" is one token of
  // length 3.
  off.SetDelimiters(" ", 0);  // no delimiters at all
  EXPECT_EQ(off.NextToken(out, 4), 3);
  EXPECT_STREQ(out, "a b");
}

TEST(TextParser, PairsPerLineWithTheSeparatorInTheValue) {
  std::string text = "name Bob\r\n\r\nclass 3\r\n   \r\n\xB0\xA1\xB0\xA2\tval\nname again";
  // A key ends at the first space or tab, and that character stays at the front of the value.
  // Blank lines and whitespace-only lines give no pair.
  TextParser p(text.data(), static_cast<int32_t>(text.size()));
  text.assign(text.size(), '#');  // keys and values are copies
  ASSERT_EQ(p.Count(), 4);
  int32_t i = -5;
  // Indices start at 0. First sets i to the first index and returns 1; Next returns 0 at the end
  // and leaves i on the last index.
  ASSERT_EQ(p.First(&i), 1);
  std::vector<std::pair<std::string, std::string>> got;
  do got.emplace_back(p.KeyAt(i), p.ValueAt(i));
  while (p.Next(&i));
  EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{
                     {"name", " Bob"}, {"class", " 3"}, {"\xB0\xA1\xB0\xA2", "\tval"}, {"name", " again"}}));
  EXPECT_EQ(i, 3);
  EXPECT_EQ(p.Next(&i), 0);
  EXPECT_EQ(i, 3);
  EXPECT_EQ(p.KeyAt(4), nullptr);
  EXPECT_EQ(p.ValueAt(-1), nullptr);

  TempDir dir;
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("More.txt"), std::string("hp 10\n")));
  plat::SetProgramFolder(dir.Path());
  // The file is looked up in the program folder. A missing file adds nothing, and the new pair
  // follows the four already held.
  p.LoadFile("more.txt");
  p.LoadFile("absent.txt");
  plat::SetProgramFolder(".");
  ASSERT_EQ(p.Count(), 5);
  EXPECT_STREQ(p.KeyAt(4), "hp");
  p.Clear();
  EXPECT_EQ(p.First(&i), 0);
}
