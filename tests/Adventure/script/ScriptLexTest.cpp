// The scanner: longest match, first rule on ties, every byte a token.
#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>
#include <string>

#include "Adventure/script/ZA_Script_ID.h"
#include "Adventure/script/ZA_Script_Lex.h"
#include "ScriptTestUtil.h"

using namespace std::string_literals;

namespace {

// A text and the token string LexAll gives for it: kinds joined by spaces, each valued token
// followed by a colon and its value.
struct LexCase {
  std::string text;
  std::string tokens;
};

TEST(ScriptLexer, TokenTable) {
  // The table fixes these rules: w makes a frame only when lowercase and attached; integers wrap
  // modulo 2^32, so 4294967297 gives 1 and 2147483648 gives -2147483648; 0x is not hex; operators
  // take the longest match; a lone #, _ or @ is OTHER_CHAR; a function name drops one leading
  // underscore; @ keywords are case-sensitive and need no word end; a comment stops before its
  // line feed; a lone CR and each byte of a two-byte character outside a literal are OTHER_CHAR.
  const LexCase cases[] = {
      {"", ""},
      {"12w", "FRAME:12"},
      {"12 w", "INTEGER:12 ID:w"},
      {"12W", "INTEGER:12 ID:W"},
      {"12wx", "FRAME:12 ID:x"},
      {"-5", "MINUS INTEGER:5"},
      {"0x10", "INTEGER:0 ID:x10"},
      {"4294967297", "INTEGER:1"},
      {"2147483648", "INTEGER:-2147483648"},
      {"007", "INTEGER:7"},
      {"&&&", "AMP_AMP AMP"},
      {"<==", "LT_EQ EQ"},
      {"== =", "EQ_EQ EQ"},
      {"|||", "PIPE_PIPE PIPE"},
      {"^^^", "CARET_CARET CARET"},
      {">=>", "GT_EQ GT"},
      {"+-*/!%~,:;()[]{}", "PLUS MINUS STAR SLASH BANG PERCENT TILDE COMMA COLON SEMICOLON LPAREN "
                           "RPAREN LBRACKET RBRACKET LBRACE RBRACE"},
      {"#", "OTHER_CHAR"},
      {"_", "OTHER_CHAR"},
      {"@", "OTHER_CHAR"},
      {"#1", "VARIABLE:1"},
      {"#a_b9 x", "VARIABLE:a_b9 ID:x"},
      {"__a", "FUNCTION:_a"},
      {"_Get(1)", "FUNCTION:Get LPAREN INTEGER:1 RPAREN"},
      {"a9_Z", "ID:a9_Z"},
      {"@repeat", "OTHER_CHAR ID:repeat"},
      {"@REPEATX", "REPEAT ID:X"},
      {"@ADJUST_FRAME 3", "ADJUST_FRAME INTEGER:3"},
      {"@ADJUST", "OTHER_CHAR ID:ADJUST"},
      {"Say//note x", "ID:Say"},
      {"a//c\r\nb", "ID:a NEWLINE ID:b"},
      {"a / / b", "ID:a SLASH SLASH ID:b"},
      {"\r", "OTHER_CHAR"},
      {"\r\n", "NEWLINE"},
      {"\n\n", "NEWLINE NEWLINE"},
      {"\r\r\n", "OTHER_CHAR NEWLINE"},
      {" \t x", "ID:x"},
      {"\xB0\xA1", "OTHER_CHAR OTHER_CHAR"},
      {"\"\xB0\xA1\"", "STRING:\xB0\xA1"},
      // A 0x5C trail byte escapes the quote after it: the literal goes on.
      {"\"\x95\\\" x\"", "STRING:\x95\\\" x"},
      {"\"a\\\"b\"", "STRING:a\\\"b"},
      {"\"\"", "STRING:"},
      {"\"a\\\\\"", "STRING:a\\\\"},
      {"\"a\\tb\"", "STRING:a\\tb"},
      {"\"a\tb\"", "OTHER_CHAR ID:a ID:b OTHER_CHAR"},
      {"\"abc", "OTHER_CHAR ID:abc"},
      {"\"a\nb\"", "OTHER_CHAR ID:a NEWLINE ID:b OTHER_CHAR"},
      {"\"a\\\n\\b\"", "STRING:a\\\n\\b"},
      {"\"a\\ \t(  \\b\"", "STRING:a\\ \t(  \\b"},
      {"\"a\\\r\n\\b\"", "OTHER_CHAR ID:a OTHER_CHAR NEWLINE OTHER_CHAR ID:b OTHER_CHAR"},
      {"\"a\\\"", "OTHER_CHAR ID:a OTHER_CHAR OTHER_CHAR"},
      {"a\0b"s, "ID:a OTHER_CHAR ID:b"},
      {"\"a\0b\""s, "STRING:a"},
      {"x\0"s, "ID:x OTHER_CHAR"},
      {"E_WEAPON", "ID:E_WEAPON"},  // no parse context current
      // Failed literals: every quote inside the stretch one ran over fails too.
      {"\"\\\"\\\"", "OTHER_CHAR OTHER_CHAR OTHER_CHAR OTHER_CHAR OTHER_CHAR"},
      {"\"\\\"\t\"ok\"", "OTHER_CHAR OTHER_CHAR OTHER_CHAR STRING:ok"},
      {"\"a\\(\"\n\"b\"", "STRING:a\\( NEWLINE STRING:b"},
      {"\"a\\ x\" \"y\"", "OTHER_CHAR ID:a OTHER_CHAR ID:x STRING:  ID:y OTHER_CHAR"},
  };
  // A failed literal gives OTHER_CHAR for its opening quote and scanning restarts right after it;
  // a good literal keeps its escapes as written and its value stops at a zero byte.
  for (const LexCase& c : cases) EXPECT_EQ(LexAll(c.text), c.tokens) << "text: " << c.text;
}

TEST(ScriptLexer, LinesCountEveryLineFeedOfTheMatchedText) {
  // Only valued tokens carry @line, and both LF and CR LF advance the count.
  EXPECT_EQ(LexAll("a\nb\r\n\nc", true), "ID:a@1 NEWLINE ID:b@2 NEWLINE NEWLINE ID:c@4");
  // A continuation across a line feed records the line of the closing quote.
  EXPECT_EQ(LexAll("x \"a\\\n\\b\" y", true), "ID:x@1 STRING:a\\\n\\b@2 ID:y@2");
  // A comment never holds the line feed that ends it.
  EXPECT_EQ(LexAll("a // c\nb", true), "ID:a@1 NEWLINE ID:b@2");
  // Each scanner counts from 1.
  EXPECT_EQ(LexAll("\n\nq", true), "NEWLINE NEWLINE ID:q@3");
  EXPECT_EQ(LexAll("q", true), "ID:q@1");
}

TEST(ScriptLexer, UnvaluedTokensLeaveValueAndLocation) {
  const std::string text = "A (\n)";
  ZA_Script_Lexer lexer(text.data(), text.size());
  ZA_token* value = nullptr;
  // The location starts filled with 7s so the checks can see which fields Next writes.
  ZA_SCRIPT_YYLTYPE loc{7, 7, 7, 7};
  ASSERT_EQ(lexer.Next(&value, &loc), ID);
  ZA_token* id = value;
  EXPECT_EQ(loc.first_line, 1);
  EXPECT_EQ(loc.first_column, -1);
  EXPECT_EQ(id->GetLine(), 1);
  EXPECT_EQ(id->GetColumn(), -1);
  // Tokens without a value write neither value nor location: value still points at the ID token
  // and first_line stays 1 even past the line feed, while Line() has already moved on to 2.
  for (int code : {LPAREN, NEWLINE, RPAREN}) {
    ASSERT_EQ(lexer.Next(&value, &loc), code);
    EXPECT_EQ(value, id);
    EXPECT_EQ(loc.first_line, 1);
  }
  EXPECT_EQ(lexer.Line(), 2);
  EXPECT_EQ(lexer.Next(&value, &loc), 0);
  // The ID token was registered when made, so this frees it.
  DeleteAllParseTokens();
}

TEST(ScriptLexer, ConstantsReplaceIdentifiersOnlyWhileAContextIsCurrent) {
  ZA_Script_Parse_Context context;
  // Constant names become their values only while a context is current; lowercase names and
  // #-variables stay as they are, and GAMEOVER becomes a lowercase string.
  SetCurrentParseContext(&context);
  EXPECT_EQ(LexAll("E_WEAPON E_ADD e_weapon #E_WEAPON GAMEOVER EMOT_A0 LSS_Freeze LST_Coma"),
            "INTEGER:0 INTEGER:13 ID:e_weapon VARIABLE:E_WEAPON STRING:gameover INTEGER:12 "
            "INTEGER:4096 INTEGER:237");
  // Clearing the context keeps the constants from reaching later lexes.
  SetCurrentParseContext(nullptr);
  EXPECT_EQ(LexAll("E_WEAPON GAMEOVER"), "ID:E_WEAPON ID:GAMEOVER");
}

TEST(ScriptLexer, HugeTokensAreWholeAndOwned) {
  const std::string name(100000, 'a');
  // A 100000-byte name and a 70000-byte literal must come back whole.
  EXPECT_EQ(LexAll(name), "ID:" + name);
  const std::string literal = '"' + std::string(70000, 'z') + '"';
  EXPECT_EQ(LexAll(literal), "STRING:" + std::string(70000, 'z'));
}

TEST(ScriptLexer, ManyEscapedQuotesScanInLinearTime) {
  // Each quote here would rescan to the end without the stretch rule.
  std::string text = "\"";
  // With no closing quote the opening quote fails, and so does every quote inside the stretch it
  // ran over: each of the 400001 bytes, backslashes included, must come back as OTHER_CHAR.
  for (int i = 0; i < 200000; ++i) text += "\\\"";
  ZA_Script_Lexer lexer(text.data(), text.size());
  ZA_token* value = nullptr;
  ZA_SCRIPT_YYLTYPE loc{};
  size_t count = 0;
  while (lexer.Next(&value, &loc) == OTHER_CHAR) ++count;
  EXPECT_EQ(count, text.size());
  DeleteAllParseTokens();
}

// Whether the bytes form one string literal: reachability over the body's
// elements (a plain byte, an escape pair, a continuation).
bool IsLiteral(std::string_view s) {
  // Needs an opening and a closing quote, so fewer than two bytes, or a text missing either quote,
  // is never a literal.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  const std::string_view body = s.substr(1, s.size() - 2);
  const size_t n = body.size();
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // reach[i] is true when the first i body bytes split exactly into elements; reach[n] answers for
  // the whole body.
  std::vector<bool> reach(n + 1, false);
  reach[0] = true;
  for (size_t i = 0; i < n; ++i) {
    if (!reach[i]) continue;
    const char c = body[i];
    // A plain byte is any byte but a quote, backslash, tab, CR or LF.
    if (c != '"' && c != '\\' && c != '\t' && c != '\r' && c != '\n') reach[i + 1] = true;
    if (c != '\\' || i + 1 >= n) continue;
    const char e = body[i + 1];
    // An escape pair is a backslash and any byte but a blank, CR or LF.
    if (!blank(e) && e != '\r' && e != '\n') reach[i + 2] = true;
    // A continuation is a backslash, blanks, one CR, LF or parenthesis, blanks, then a backslash.
    // In "a\\\n  \\b" the backslash at 1 finds LF at 2, skips the blanks to the backslash at 5 and
    // marks reach[6]. With CR LF the byte after the CR is an LF, not a backslash, so nothing is
    // marked, matching the failing CR LF case in the table.
    size_t j = i + 1;
    while (j < n && blank(body[j])) ++j;
    if (j < n && (body[j] == '\r' || body[j] == '\n' || body[j] == '(' || body[j] == ')')) {
      ++j;
      while (j < n && blank(body[j])) ++j;
      if (j < n && body[j] == '\\') reach[j + 1] = true;
    }
  }
  return reach[n];
}

// A slow, obviously right scanner for texts over a few bytes, trying the
// literal rule at every double quote, longest first.
std::string ReferenceLex(const std::string& t) {
  std::string out;
  auto add = [&](const std::string& token) { out += (out.empty() ? "" : " ") + token; };
  // Only quotes, runs of 'a', blanks, line ends and parentheses get their own rules; every other
  // byte is OTHER_CHAR, which covers the alphabet used below.
  for (size_t i = 0; i < t.size();) {
    const char c = t[i];
    if (c == '"') {
      size_t end = 0;
      // Ends are tried from the text's end backward, so the first literal found is the longest; if
      // none is found, the quote alone is OTHER_CHAR.
      for (size_t j = t.size(); j >= i + 2 && !end; --j)
        if (IsLiteral(std::string_view(t).substr(i, j - i))) end = j;
      if (end) {
        add("STRING:" + t.substr(i + 1, end - i - 2));
        i = end;
      } else {
        add("OTHER_CHAR");
        ++i;
      }
    } else if (c == 'a') {
      size_t j = i;
      while (j < t.size() && t[j] == 'a') ++j;
      add("ID:" + t.substr(i, j - i));
      i = j;
    } else if (c == ' ' || c == '\t') {
      ++i;
    } else if (c == '\n') {
      add("NEWLINE");
      ++i;
    } else if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
      add("NEWLINE");
      i += 2;
    } else {
      add(c == '(' ? "LPAREN" : c == ')' ? "RPAREN" : "OTHER_CHAR");
      ++i;
    }
  }
  return out;
}

TEST(ScriptLexer, AgreesWithAReferenceOnRandomLiterals) {
  std::mt19937 rng(42);
  // Quotes and backslashes appear twice so that literals and escapes come up often.
  const char alphabet[] = {'"', '"', '\\', '\\', ' ', '\t', '\n', '\r', '(', ')', 'a'};
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const size_t n = 1 + rng() % 24;
    for (size_t i = 0; i < n; ++i) text += alphabet[rng() % sizeof alphabet];
    ASSERT_EQ(LexAll(text), ReferenceLex(text)) << "text: " << text;
  }
}

TEST(ScriptLexer, DecodeStringLiteral) {
  // A \t or \n escape becomes a tab or a line feed, any other escaped byte loses its backslash, a
  // text without a leading quote comes back unchanged, and a lone quote gives an empty string.
  const LexCase cases[] = {
      {"\"a\\tb\"", "a\tb"},
      {"\"a\\nb\"", "a\nb"},
      {"\"a\\\"b\"", "a\"b"},
      {"\"a\\\\b\"", "a\\b"},
      {"\"a\\qb\"", "aqb"},
      {"\"ab\\\"", "ab"},             // a backslash before the closing quote is dropped
      {"\"a\\\n  \\b\"", "a\nb"},     // a continuation keeps its line feed only
      {"\"a\\   \\b\"", "ab"},
      {"\"\"", ""},
      {"\"", ""},
      {"plain\\t", "plain\\t"},       // not a literal: unchanged
      {"\"a\\ \n \\b\"", "a\nb"},
  };
  for (const LexCase& c : cases) EXPECT_EQ(DecodeStringLiteral(c.text.c_str()), c.tokens) << c.text;
}

}  // namespace
