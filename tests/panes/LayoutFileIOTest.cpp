// The layout text: tokens, control blocks, the writer and its round trip.
#include "panes/LayoutFileIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "panes/LayoutControl.h"
#include "support/formats/LayoutWriter.h"

namespace {

// Keeps the text beside the stream that reads it, because the stream is given text's buffer and
// needs it to stay alive.
struct Reader {
  explicit Reader(std::string t) : text(std::move(t)) { stream.SetBuffer(text.data(), static_cast<int>(text.size())); }
  std::string text;
  LayoutFromMem stream;
};

struct Token {
  std::string text;
  int kind;
};

// Reads tokens until ReadToken fails, recording each text with its kind.
std::vector<Token> Tokens(const std::string& text) {
  Reader r(text);
  std::vector<Token> out;
  char buf[LayoutFileIO::kTokenSize];
  int kind = -1;
  while (r.stream.ReadToken(buf, sizeof buf, &kind)) out.push_back({buf, kind});
  return out;
}

constexpr int kTag = LayoutFileIO::kTag, kWord = LayoutFileIO::kWord, kNumber = LayoutFileIO::kNumber;

TEST(LayoutFileIO, Tokens) {
  // In these cases, space, tab, CR, LF and byte 1 separate tokens; a bracketed token is a tag
  // unless empty; quotes are dropped and join what touches them; only unquoted all-digit text is a
  // number; an empty quoted text ends the stream; an unclosed quote runs to the end; bytes 128 to
  // 255 are ordinary characters.
  struct Case {
    const char* text;
    std::vector<Token> want;
  } cases[] = {
      {"", {}},
      {" \t\r\n\x01 ", {}},
      {"<CONTROL>", {{"<CONTROL>", kTag}}},
      {"<a>", {{"<a>", kTag}}},
      {"<>", {{"<>", kWord}}},
      {"\"<NAME>\"", {{"<NAME>", kTag}}},
      {"<NA\"ME\">", {{"<NAME>", kTag}}},
      {"123 0 -1 +5", {{"123", kNumber}, {"0", kNumber}, {"-1", kWord}, {"+5", kWord}}},
      {"\"12\" 1\"2\" 12a", {{"12", kWord}, {"12", kWord}, {"12a", kWord}}},
      {"\"a b\"c d", {{"a bc", kWord}, {"d", kWord}}},
      {"x\"  \"y", {{"x  y", kWord}}},
      {"\"\" next", {}},  // an empty quoted text reads as the end
      {"\"open to the end", {{"open to the end", kWord}}},
      {"\xb0\xa1\xb0\xa2 \"\xc7\xd1 \xb1\xdb\"", {{"\xb0\xa1\xb0\xa2", kWord}, {"\xc7\xd1 \xb1\xdb", kWord}}},
      {"\x7f\xff", {{"\x7f\xff", kWord}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<Token> got = Tokens(c.text);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].text, c.want[i].text);
      EXPECT_EQ(got[i].kind, c.want[i].kind);
    }
  }
}

TEST(LayoutFileIO, LongTokensAreCutWithoutOverrun) {
  // 1023 bytes, one dropped byte, the remaining 976.
  std::string text(2000, 'x');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
  Reader r(text);
  std::vector<char> buf(LayoutFileIO::kTokenSize + 8, '#');
  int kind = -1;
  // kTokenSize bytes hold 1023 characters and the NUL, so the 1024th character is dropped and
  // reading resumes at index 1024.
  ASSERT_TRUE(r.stream.ReadToken(buf.data(), LayoutFileIO::kTokenSize, &kind));
  EXPECT_EQ(std::string(buf.data()), text.substr(0, 1023));
  // The guard byte just past the given size is still '#', so nothing was written beyond it.
  EXPECT_EQ(buf[LayoutFileIO::kTokenSize], '#');
  ASSERT_TRUE(r.stream.ReadToken(buf.data(), LayoutFileIO::kTokenSize, &kind));
  EXPECT_EQ(std::string(buf.data()), text.substr(1024));

  // Small buffers too; one too small for any text is refused.
  Reader small("abcdef");
  char four[4];
  // Four bytes give "abc"; "d" is the dropped byte and "ef" follows.
  ASSERT_TRUE(small.stream.ReadToken(four, sizeof four, &kind));
  EXPECT_STREQ(four, "abc");
  ASSERT_TRUE(small.stream.ReadToken(four, sizeof four, &kind));
  EXPECT_STREQ(four, "ef");
  Reader tiny("abc");
  char one[1] = {'#'};
  // A one-byte buffer holds only the NUL, so the read is refused.
  EXPECT_FALSE(tiny.stream.ReadToken(one, 1, &kind));
}

TEST(LayoutFileIO, NumbersAndTags) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } numbers[] = {
      {"0", true, 0},
      {"2147483647", true, 2147483647},
      {"2147483648", true, 2147483647},
      {"99999999999999999999999", true, 2147483647},
      {"007", true, 7},
      {"-1", false, 0},
      {"<5>", false, 0},
      {"1x", false, 0},
      {"", false, 0},
  };
  // In these cases, values above 2147483647 clamp to it and leading zeros are accepted, while a
  // sign, a tag, trailing letters or no text at all fail.
  for (const Case& c : numbers) {
    SCOPED_TRACE(c.text);
    Reader r(c.text);
    int v = -99;
    EXPECT_EQ(r.stream.ReadNumber(&v), c.ok);
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
  Reader tags("<CONTROL> word");
  char buf[64];
  // ReadTag returns the name without its angle brackets; both later calls fail, the first one
  // facing a word.
  ASSERT_TRUE(tags.stream.ReadTag(buf, sizeof buf));
  EXPECT_STREQ(buf, "CONTROL");
  EXPECT_FALSE(tags.stream.ReadTag(buf, sizeof buf));
  EXPECT_FALSE(tags.stream.ReadTag(buf, sizeof buf));
}

const char kBlockHead[] = "<CONTROL> <NAME> \"Btn\" ";

TEST(LayoutFileIO, ControlBlocks) {
  struct Case {
    std::string text;
    bool ok;
    LayoutControl want;
  };
  // Builds an expected control named Btn, matching kBlockHead, and then fills it with the given
  // lambda.
  auto make = [](auto fill) {
    LayoutControl c;
    c.SetName("Btn");
    fill(c);
    return c;
  };
  auto none = [](LayoutControl&) {};
  // These cases also expect the following: tags in any case are accepted; <RECT> is read as left,
  // top, right, bottom into Rect{top, left, bottom, right}; a signed number, or an image name
  // without its number, rejects the block; repeated list tags append; a later <NAME> or <TYPE>
  // replaces the earlier one; an unknown tag, an empty or unquoted two-word name, or a missing
  // <CONTROL> or <ENDCONTROL> fails.
  std::vector<Case> cases = {
      {std::string(kBlockHead) + "<ENDCONTROL>", true, make(none)},
      {"<control> <name> Btn <type> 3 <rect> 10 20 110 40 <endcontrol>", true,
       make([](LayoutControl& c) {
         c.SetType(3);
         c.SetRect(Rect{20, 10, 40, 110});
       })},
      {std::string(kBlockHead) + "<RECT> 1 2 3 <ENDCONTROL>", false, {}},
      {std::string(kBlockHead) + "<VALUE> 3 -1 <ENDCONTROL>", false, {}},
      {std::string(kBlockHead) + "<VALUE> <COLOR> 5 <ENDCONTROL>", true,
       make([](LayoutControl& c) { c.AddColor(5); })},
      {std::string(kBlockHead) + "<IMAGE> \"a.epf\" 0 \"-\" 0 <ENDCONTROL>", true,
       make([](LayoutControl& c) {
         c.AddImage({"a.epf", 0});
         c.AddImage({"-", 0});
       })},
      {std::string(kBlockHead) + "<IMAGE> a.epf <ENDCONTROL>", false, {}},
      {std::string(kBlockHead) + "<IMAGE> 7 8 <VALUE> 1 2 <VALUE> 3 <COLOR> 4 <IMAGE> b 9 <ENDCONTROL>", true,
       make([](LayoutControl& c) {
         c.AddImage({"7", 8});
         c.AddImage({"b", 9});
         c.AddValue(1);
         c.AddValue(2);
         c.AddValue(3);
         c.AddColor(4);
       })},
      {"<CONTROL> <NAME> \"two words\" <ENDCONTROL>", true,
       [] {
         LayoutControl c;
         c.SetName("two words");
         return c;
       }()},
      {"<CONTROL> <NAME> two words <ENDCONTROL>", false, {}},
      {"<CONTROL> <NAME> \"\" <ENDCONTROL>", false, {}},
      {"<CONTROL> <NAME> <TYPE> 3 <ENDCONTROL>", false, {}},
      {std::string(kBlockHead) + "<NAME> Other <TYPE> 1 <TYPE> 2 <ENDCONTROL>", true,
       [] {
         LayoutControl c;
         c.SetName("Other");
         c.SetType(2);
         return c;
       }()},
      {std::string(kBlockHead) + "<WIDTH> 3 <ENDCONTROL>", false, {}},
      {std::string(kBlockHead) + "<TYPE> 99999999999 <ENDCONTROL>", true,
       make([](LayoutControl& c) { c.SetType(2147483647); })},
      {std::string(kBlockHead), false, {}},
      {"// comment\n<CONTROL> <ENDCONTROL>", false, {}},
      {"<NAME> x <ENDCONTROL>", false, {}},
      {"<CONTROL> <NAME> \"\xc7\xd1\xb1\xdb \x80\xff\" <IMAGE> \"\xb0\xa1.epf\" 1 <ENDCONTROL>", true,
       [] {
         LayoutControl c;
         c.SetName("\xc7\xd1\xb1\xdb \x80\xff");
         c.AddImage({"\xb0\xa1.epf", 1});
         return c;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Reader r(c.text);
    LayoutControl got;
    ASSERT_EQ(r.stream.ReadControl(got), c.ok);
    if (c.ok) {
      EXPECT_EQ(got, c.want);
    }
  }
}

TEST(LayoutFileIO, ABrokenLastBlockLosesOnlyItself) {
  // The third block has no <ENDCONTROL>, so reading yields A and B and then stops.
  Reader r("<CONTROL> <NAME> A <ENDCONTROL>\n<CONTROL> <NAME> B <ENDCONTROL> <CONTROL> <NAME> C <TYPE> 1");
  LayoutControl c;
  std::vector<std::string> names;
  while (r.stream.ReadControl(c)) names.push_back(c.Name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
}

TEST(LayoutFileIO, WriterOutputAndRoundTrip) {
  LayoutControl c;
  c.SetName("Option");
  c.SetType(2);
  c.SetRect(Rect{20, 10, 40, 110});
  c.AddImage({"butt001.epf", 3});
  c.AddValue(4);
  c.AddColor(255);
  c.AddColor(0);
  const std::string text = qvfmt::LayoutToText({c});
  // The writer puts each tag on its own line and list entries one tab deeper, and writes the rect
  // as left, top, right, bottom.
  EXPECT_EQ(text,
            "<CONTROL>\n\t<NAME> \"Option\"\n\t<TYPE> 2\n\t<RECT> 10 20 110 40\n\t<IMAGE>\n\t\t\"butt001.epf\" 3\n"
            "\t<VALUE>\n\t\t4\n\t<COLOR>\n\t\t255\n\t\t0\n<ENDCONTROL>\n");
  Reader r(text);
  LayoutControl back;
  ASSERT_TRUE(r.stream.ReadControl(back));
  EXPECT_EQ(back, c);

  // Lists are left out when empty; names with bytes 128..255 and spaces
  // come back whole.
  LayoutControl plain;
  plain.SetName("\xc7\xd1 \xb1\xdb");
  // Two controls in one text read back one after the other.
  Reader r2(qvfmt::LayoutToText({plain, c}));
  ASSERT_TRUE(r2.stream.ReadControl(back));
  EXPECT_EQ(back, plain);
  ASSERT_TRUE(r2.stream.ReadControl(back));
  EXPECT_EQ(back, c);

  // Negative numbers are written signed and read back as words.
  LayoutControl negative = c;
  negative.SetRect(Rect{-1, 0, 5, 5});
  // Top -1 and left 0 come out as "0 -1 5 5"; because a signed token reads as a word, reading that
  // text back fails.
  EXPECT_NE(qvfmt::LayoutToText({negative}).find("<RECT> 0 -1 5 5"), std::string::npos);
  Reader r3(qvfmt::LayoutToText({negative}));
  EXPECT_FALSE(r3.stream.ReadControl(back));

  // The input streams refuse every write.
  LayoutFromMem mem;
  EXPECT_FALSE(mem.WriteControl(c));
  EXPECT_FALSE(mem.WriteNumber(1));
  LayoutToString out;
  // Zero tabs and a negative space count still succeed and add nothing, so the whole text is the
  // tag, the quoted text and the number.
  EXPECT_TRUE(out.WriteTabs(0) && out.WriteSpaces(-3));
  EXPECT_TRUE(out.WriteTag("ab", 1) && out.WriteQuoted("xy", 0) && out.WriteNumber(-12));
  EXPECT_EQ(out.Text(), "<a>\"xy\"-12");
}

TEST(LayoutFileIO, FuzzedTextNeverBreaksTheReader) {
  // Pieces of layout text and random bytes, mixed; the reader must stop
  // cleanly whatever it is given.
  static const char* const kPieces[] = {"<CONTROL>", "<ENDCONTROL>", "<NAME>", "<TYPE>", "<RECT>", "<IMAGE>",
                                        "<VALUE>",   "<COLOR>",      "\"",     " ",      "12",     "-3",
                                        "a.epf",     "<",            ">",      "\n",     "99999999999"};
  struct Lcg {
    uint32_t state = 1234;
    // The fixed seed makes every run build the same 2000 texts; the shift drops the low bits of
    // the state.
    uint32_t Next() { return (state = state * 1103515245u + 12345u) >> 8; }
  } rng;
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    const int n = static_cast<int>(rng.Next() % 40);
    for (int i = 0; i < n; ++i) {
      // About one piece in four is a random byte instead of a layout fragment.
      if (rng.Next() % 4 == 0)
        text.push_back(static_cast<char>(rng.Next() % 256));
      else
        text += kPieces[rng.Next() % (sizeof kPieces / sizeof kPieces[0])];
    }
    Reader r(text);
    LayoutControl c;
    // The cap of 100 blocks stops the loop even if reads never fail, and the test expects no more
    // blocks than pieces.
    int blocks = 0;
    while (r.stream.ReadControl(c) && blocks < 100) ++blocks;
    EXPECT_LE(blocks, n);
  }
}

}  // namespace
