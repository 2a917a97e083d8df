/*
 * Checks ParseTableText, which reads text of bracketed set_attr blocks, each with an optional
 * quoted name, attributes of four integers and a value, and an optional apply_to list, into a
 * linked list of TableAttrSet. Every block it allocates goes through a tracker: SetUp empties the
 * tracker and TearDown frees whatever the test's parses left. The lists from Parse therefore stay
 * valid until the test ends. On failure the status tells a syntax error from a limit, and the sets
 * parsed before the fault are still returned. UnescapeTableString and double-byte code pages are
 * checked on names.
 */
#include "lib/table/table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/CodePage.h"

namespace {

struct Parsed {
  TableAttrSet* sets = nullptr;
  TableParseStatus status = TableParseStatus::kOk;
};

// The size goes in explicitly, so the text may hold a NUL, and one case does.
Parsed Parse(const std::string& text) {
  Parsed p;
  p.sets = ParseTableText(text.data(), static_cast<int32_t>(text.size()), &p.status);
  return p;
}

int CountSets(const TableAttrSet* s) {
  int n = 0;
  for (; s; s = s->next) ++n;
  return n;
}

// A single number comes back as a range with equal ends, e.g. 5 gives {5, 5}.
std::vector<std::pair<int32_t, int32_t>> Ranges(const TableRange* r) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (; r; r = r->next) out.emplace_back(r->first, r->last);
  return out;
}

// Every test pairs its parses with one free, as the caller does.
class TableText : public testing::Test {
 protected:
  void SetUp() override { ResetTableAllocations(); }
  void TearDown() override { FreeTableAllocations(); }
};

const char kExample[] =
    "// ground attributes\n"
    "[set_attr \"Water\":\n"
    "    [ATTR_gnd_paint: (10, 20, 200, 0), 1]\n"
    "    apply_to: 5 7 (100, 140)\n"
    "]\n";

}  // namespace

TEST_F(TableText, ExampleTable) {
  Parsed p = Parse(kExample);
  EXPECT_EQ(p.status, TableParseStatus::kOk);
  ASSERT_NE(p.sets, nullptr);
  EXPECT_EQ(p.sets->next, nullptr);
  EXPECT_STREQ(p.sets->name, "Water");
  const TableAttr* a = p.sets->attributes;
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->kind, 1u);
  EXPECT_EQ(std::vector<int>(a->values, a->values + 4), (std::vector<int>{10, 20, 200, 0}));
  EXPECT_EQ(a->value, 1);
  EXPECT_EQ(a->next, nullptr);
  EXPECT_EQ(Ranges(p.sets->targets), (std::vector<std::pair<int32_t, int32_t>>{{5, 5}, {7, 7}, {100, 140}}));
}

TEST_F(TableText, SetFormsListsAndValues) {
  Parsed p = Parse(
      "[set_attr:[ATTR_gnd_paint:(1,2,3,4),0]]\r\n"
      "/* a block\n comment */[set_attr \"b\":[ATTR_gnd_paint:(300,256,255,0),70000]"
      "[ATTR_gnd_paint:(0,0,0,1),-0] ]");
  // "-0" is no integer: the third attribute fails, the first set survives.
  EXPECT_EQ(p.status, TableParseStatus::kSyntaxError);
  // The first set has no name and no apply_to: its name is the empty string and its targets null.
  ASSERT_EQ(CountSets(p.sets), 1);
  EXPECT_STREQ(p.sets->name, "");
  EXPECT_EQ(p.sets->targets, nullptr);

  p = Parse(
      "[set_attr:[ATTR_gnd_paint:(1,2,3,4),0]]"
      "[set_attr \"b\":[ATTR_gnd_paint:(300,256,255,0),70000][ATTR_gnd_paint:(0,0,0,1),2]"
      " apply_to:(140,100)\t9 ]");
  EXPECT_EQ(p.status, TableParseStatus::kOk);
  ASSERT_EQ(CountSets(p.sets), 2);
  const TableAttrSet* b = p.sets->next;
  EXPECT_STREQ(b->name, "b");
  const TableAttr* a = b->attributes;
  // Colour values keep their low byte: 300 gives 44 and 256 gives 0, while the value 70000 is kept
  // whole.
  EXPECT_EQ(std::vector<int>(a->values, a->values + 4), (std::vector<int>{44, 0, 255, 0}));
  EXPECT_EQ(a->value, 70000);
  ASSERT_NE(a->next, nullptr);
  EXPECT_EQ(a->next->value, 2);
  // A reversed range stays as written and is not reordered; a tab separates targets like a space.
  EXPECT_EQ(Ranges(b->targets), (std::vector<std::pair<int32_t, int32_t>>{{140, 100}, {9, 9}}));
}

TEST_F(TableText, MalformedTexts) {
  const std::string set = "[set_attr:[ATTR_gnd_paint:(1,2,3,4),0]]";
  const std::string big(kMaxTableLiteralSize + 10, 'x');
  // sets counts the sets returned before the fault, e.g. two whole sets ahead of a cut third.
  const struct {
    std::string text;
    int sets;
    TableParseStatus status;
  } cases[] = {
      {"", 0, TableParseStatus::kSyntaxError},
      {"// only a comment\n/* and another */", 0, TableParseStatus::kSyntaxError},
      {"[set_attr:[ATTR_gnd_paint:(1,2,3,4),0] apply_to: 5, 7]", 0, TableParseStatus::kSyntaxError},
      {set + set + "[set_attr:{", 2, TableParseStatus::kSyntaxError},
      {"[SET_ATTR:[ATTR_gnd_paint:(1,2,3,4),0]]", 0, TableParseStatus::kSyntaxError},
      {"[set_attrx:[ATTR_gnd_paint:(1,2,3,4),0]]", 0, TableParseStatus::kSyntaxError},
      {"[set_attr:[ATTR_gnd_paint:(1.5,2,3,4),0]]", 0, TableParseStatus::kSyntaxError},
      {"[set_attr:[ATTR_gnd_paint:(1,2,3,4),0]", 0, TableParseStatus::kSyntaxError},
      {"[set_attr:[ATTR_gnd_paint:(1,2,3),0]]", 0, TableParseStatus::kSyntaxError},
      {"[set_attr:]", 0, TableParseStatus::kSyntaxError},
      {set + "/* never closed", 1, TableParseStatus::kSyntaxError},
      {"[set_attr \"open:[ATTR_gnd_paint:(1,2,3,4),0]]", 0, TableParseStatus::kSyntaxError},
      {"[set_attr \"tab\tin\":[ATTR_gnd_paint:(1,2,3,4),0]]", 0, TableParseStatus::kSyntaxError},
      {set.substr(0, set.size() - 1) + std::string(1, '\0') + "]", 0, TableParseStatus::kSyntaxError},
      {set + "[set_attr:[ATTR_gnd_paint:(1,2,3,4),2147483648]]", 1, TableParseStatus::kLimit},
      {"[set_attr:[ATTR_gnd_paint:(1,2,3,4),2147483647]]", 1, TableParseStatus::kOk},
      {"[set_attr \"" + std::string(1500, 'n') + "\":[ATTR_gnd_paint:(1,2,3,4),0]]", 0, TableParseStatus::kLimit},
      {"[set_attr \"" + big + "\":[ATTR_gnd_paint:(1,2,3,4),0]]", 0, TableParseStatus::kLimit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    Parsed p = Parse(c.text);
    EXPECT_EQ(CountSets(p.sets), c.sets);
    EXPECT_EQ(p.status, c.status);
  }
  TableParseStatus status = TableParseStatus::kOk;
  // A negative length is a syntax error, and a length one past kMaxTableTextSize is a limit,
  // although set holds far fewer bytes.
  EXPECT_EQ(ParseTableText(set.data(), -1, &status), nullptr);
  EXPECT_EQ(status, TableParseStatus::kSyntaxError);
  EXPECT_EQ(ParseTableText(set.data(), kMaxTableTextSize + 1, &status), nullptr);
  EXPECT_EQ(status, TableParseStatus::kLimit);
  EXPECT_EQ(ParseTableText(nullptr, 0, &status), nullptr);
}

TEST_F(TableText, TrackerBoundAndFreeAfterFailure) {
  // One target over the tracker's capacity per number: the parse stops at kMaxTableAllocations
  // blocks and returns no list, yet the blocks stay tracked until freed.
  std::string text = "[set_attr \"n\":[ATTR_gnd_paint:(1,2,3,4),0] apply_to:";
  for (int i = 0; i < kMaxTableAllocations + 10; ++i) text += " 1";
  text += "]";
  Parsed p = Parse(text);
  EXPECT_EQ(p.sets, nullptr);
  EXPECT_EQ(p.status, TableParseStatus::kLimit);
  EXPECT_EQ(TableAllocationCount(), kMaxTableAllocations);
  FreeTableAllocations();  // LeakSanitizer checks that every block went back
  EXPECT_EQ(TableAllocationCount(), 0);
  // A negative size is refused.
  EXPECT_EQ(TableAlloc(-1), nullptr);
}

// A backslash, blanks, a line break, blanks and another backslash form a gap: with a newline the
// gap leaves one newline, with a carriage return it leaves nothing. Unknown escapes keep their
// character, as \x gives x.
TEST_F(TableText, StringLiteralsAndUnescape) {
  const struct {
    std::string literal;  // as written in the text, quotes included
    std::string name;
  } cases[] = {
      {"\"wa\\tter\"", "wa\tter"},
      {"\"ab\\\n  \\cd\"", "ab\ncd"},
      {"\"ab\\ \t\r \\cd\"", "abcd"},      // a carriage return also breaks a line
      {"\"a\\( \\b\"", "a( b"},            // lexically a continuation, unescaped as "\\("
      {"\"q\\\"uote\\\\\"", "q\"uote\\"},
      {"\"\\n\\x\"", "\nx"},
      {"\"\"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.literal);
    Parsed p = Parse("[set_attr " + c.literal + ":[ATTR_gnd_paint:(1,2,3,4),0]]");
    ASSERT_EQ(CountSets(p.sets), 1);
    EXPECT_EQ(std::string(p.sets->name), c.name);
  }

  const char* plain = "no quote";
  // Text without an opening quote comes back as the same pointer.
  EXPECT_EQ(UnescapeTableString(plain), plain);
  EXPECT_STREQ(UnescapeTableString("\"ab\\\""), "ab");  // backslash before the closing quote
  EXPECT_STREQ(UnescapeTableString("\"a\\ \n x\\b\""), "a\nb");
  // A gap that is never closed ends the name.
  EXPECT_STREQ(UnescapeTableString("\"gap \\ never closed\""), "gap ");
  EXPECT_STREQ(UnescapeTableString("\""), "");
  // The buffer holds kTableUnescapeBufferSize - 1 characters and the terminator; one more
  // character gives null.
  std::string fits = "\"" + std::string(kTableUnescapeBufferSize - 1, 'y') + "\"";
  EXPECT_EQ(std::strlen(UnescapeTableString(fits.c_str())), kTableUnescapeBufferSize - 1);
  std::string over = "\"" + std::string(kTableUnescapeBufferSize, 'y') + "\"";
  EXPECT_EQ(UnescapeTableString(over.c_str()), nullptr);
}

TEST_F(TableText, DoubleByteNamesStayWhole) {
  // In CP932 the trail byte 0x5C is the backslash: it must neither escape
  // nor swallow the closing quote.
  plat::SetActiveCodePage(plat::kCodePageJapanese);
  Parsed p = Parse("[set_attr \"\x95\x5C\":[ATTR_gnd_paint:(1,2,3,4),0]]");
  // A backslash before the lead byte 0x95 drops out and keeps both bytes, so the trail 0x5C
  // escapes neither the n nor the quote.
  Parsed escaped = Parse("[set_attr \"a\\\x95\x5Cn\":[ATTR_gnd_paint:(1,2,3,4),0]]");
  // Switched before the asserts, so a failing ASSERT cannot leave the Japanese code page set.
  plat::SetActiveCodePage(plat::kCodePageKorean);
  ASSERT_EQ(CountSets(p.sets), 1);
  EXPECT_STREQ(p.sets->name, "\x95\x5C");
  ASSERT_EQ(CountSets(escaped.sets), 1);
  EXPECT_STREQ(escaped.sets->name, "a\x95\x5Cn");
}
