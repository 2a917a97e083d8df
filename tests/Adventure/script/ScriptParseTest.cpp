// The grammar: results, the tree it builds, the prefix left by a top-level
// error, precedence and the nesting limits.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

#include "Adventure/script/ZA_Script_ID.h"
#include "Adventure/script/za_script_parse.h"
#include "ScriptTestUtil.h"

namespace {

// The result code of a parse and its tree as Sexp renders it.
struct ParseOutcome {
  int32_t result;
  std::string tree;
};

ParseOutcome Parse(const std::string& text, ZA_Script_Parse_Context* context = nullptr) {
  ZA_token_StatementList* root = nullptr;
  const int32_t result = ParseScriptText(text.data(), text.size(), context, &root);
  // The tree is rendered before DeleteAllParseTokens frees the nodes root points into; a null root
  // renders as "null".
  ParseOutcome out{result, Sexp(root)};
  DeleteAllParseTokens();
  return out;
}

struct ParseCase {
  std::string text;
  int32_t result;
  std::string tree;
};

TEST(ScriptParser, ResultsAndTrees) {
  // Result 0 accepts and 1 rejects. A script must start with a statement, so a leading blank line
  // or comment is refused. There is no unary minus, so "Cmd -5" fails while "Cmd #a -5" subtracts,
  // and comparisons bind tighter than +, as "C #a + 1 == 3" shows.
  const ParseCase cases[] = {
      // Shape of a script.
      {"", 1, "null"},
      {"  \n\n// only a comment\n", 1, "null"},
      {"\nCmd", 1, "null"},
      {"// comment first\nCmd", 1, "null"},
      {"Cmd", 0, "Cmd"},
      {"A\n\n  // note\nB\n\n", 0, "A; B"},
      {"A 1\r\nB\r\n", 0, "A 1; B"},
      {"Cmd 1 2 x 12w", 0, "Cmd 1 2 x 12w"},
      {"Cmd x (1)", 0, "Cmd x 1"},
      {"Cmd #a -5", 0, "Cmd (- #a 5)"},
      {"Cmd _f() _g(1, #a)", 0, "Cmd _f() _g(1,#a)"},
      {"Say \"hi there\"", 0, "Say \"hi there\""},
      {"If #a {\n  Say 1\n  Say 2\n} Else {\n B\n}\nEnd", 0, "If #a {Say 1; Say 2} Else {B}; End"},
      {"@REPEAT 2 3 Cmd 1", 0, "@R(2,3) Cmd 1"},
      {"@ADJUST_FRAME 3\nCmd", 0, "@AF 3; Cmd"},
      // Precedence: || < && < + - * / < & | < comparisons < !.
      {"C 1 + 2 * 3", 0, "C (* (+ 1 2) 3)"},
      {"C 1 - 2 - 3", 0, "C (- (- 1 2) 3)"},
      {"C #a + 1 == 3", 0, "C (+ #a (== 1 3))"},
      {"C #a & #b == 1", 0, "C (& #a (== #b 1))"},
      {"C !#a == 1", 0, "C (== (! #a) 1)"},
      {"C #a || #b && #c", 0, "C (|| #a (&& #b #c))"},
      {"C #a && #b | #c < 2", 0, "C (&& #a (| #b (< #c 2)))"},
      {"C (1 + 2) * 3", 0, "C (* (+ 1 2) 3)"},
      {"C !(#a)", 0, "C (! #a)"},
      {"C 1 >= 2 <= 3 > 4", 0, "C (> (<= (>= 1 2) 3) 4)"},
      // Errors at the top level leave the complete prefix.
      {"Cmd )", 1, "Cmd"},
      {"A\n)\nB", 1, "A"},
      {"A\nB \xB0\xA1", 1, "A; B"},
      {"A\n\xB0\xA1\nB", 1, "A"},
      {"Cmd -5", 1, "Cmd"},
      {"A\nCmd 1, 2", 1, "A; Cmd 1"},
      {"Cmd \"abc", 1, "Cmd"},
      {"Cmd ^ 1", 1, "Cmd"},
      {"A\nB = 1", 1, "A; B"},
      // Errors inside a statement leave nothing.
      {"A {\nB \xB0\n}", 1, "null"},
      {"A {B\n}", 1, "null"},
      {"A {\nB }", 1, "null"},
      {"A {\n}", 1, "null"},
      {"@REPEAT 1 Cmd", 1, "null"},
      {"@ADJUST_FRAME #a", 1, "null"},
      {"A\nCmd _f", 1, "null"},
      {"A\nCmd !!#a", 1, "null"},
      {"A\nCmd (1", 1, "null"},
      {"A\nCmd 1 +", 1, "null"},
  };
  for (const ParseCase& c : cases) {
    const ParseOutcome got = Parse(c.text);
    EXPECT_EQ(got.result, c.result) << "text: " << c.text;
    EXPECT_EQ(got.tree, c.tree) << "text: " << c.text;
  }
}

TEST(ScriptParser, ErrorsReportTheLineOfTheOffendingToken) {
  const struct {
    std::string text;
    int32_t line;
  } cases[] = {
      {"A 1\nB 2", 0},
      {"A\nB\nC )", 3},
      {"A\r\nB\r\n\r\nC -1", 4},
      {"A {\n  B\n  C ^\n}", 3},
      {"A {\n  B (1\n}", 2},          // the line feed that ends the open expression
      {"\n\nA", 1},
      {"A \"x\\\n\\y\" ,", 2},     // after a literal continued onto line 2
      {"A\n" + std::string(10, '(') + "\n", 2},
      {"A {\nB\n", 3},                 // the end of the text
  };
  for (const auto& c : cases) {
    // -1 shows whether ParseScriptText wrote a line; a parse without error writes 0. In "\n\nA"
    // the first line feed is the offending token, and in "A {\nB\n" the end of the text is
    // reported on the line after its last line feed.
    int32_t line = -1;
    ZA_token_StatementList* root = nullptr;
    ParseScriptText(c.text.data(), c.text.size(), nullptr, &root, &line);
    EXPECT_EQ(line, c.line) << c.text;
    DeleteAllParseTokens();
  }
}

TEST(ScriptParser, ConstantsOfTheContextReachTheTree) {
  ZA_Script_Parse_Context context;
  // E_SHOES becomes 12, GAMEOVER the string "gameover", and the lowercase e_shoes stays an
  // identifier.
  const ParseOutcome got = Parse("Show E_SHOES GAMEOVER e_shoes", &context);
  EXPECT_EQ(got.result, 0);
  EXPECT_EQ(got.tree, "Show 12 \"gameover\" e_shoes");
  // The parse clears the current context before it returns.
  EXPECT_EQ(GetCurrentParseContext(), nullptr);
}

TEST(ScriptParser, LocationsComeFromTheValuedTokens) {
  const std::string text = "A 1\n\nB {\n  C #x\n}\nD";
  ZA_token_StatementList* root = nullptr;
  ASSERT_EQ(ParseScriptText(text.data(), text.size(), nullptr, &root), 0);
  ASSERT_NE(root, nullptr);
  const auto& s = root->Elements();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0]->GetLine(), 1);
  EXPECT_EQ(s[0]->GetColumn(), -1);
  EXPECT_EQ(s[1]->GetLine(), 3);
  EXPECT_EQ(s[2]->GetLine(), 6);
  // A command without parameters has a list that no token located.
  EXPECT_EQ(s[2]->GetParams()->GetLine(), 0);
  EXPECT_EQ(s[2]->GetParams()->GetColumn(), 0);
  // The block takes the location of its first statement.
  const ZA_token_StatementBlock* block = s[1]->GetParams()->Elements()[0]->GetBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetLine(), 4);
  EXPECT_EQ(block->GetList()->Elements()[0]->GetLine(), 4);
  DeleteAllParseTokens();
}

TEST(ScriptParser, FrameAdjustmentHasNoPosition) {
  const std::string text = "A\n@ADJUST_FRAME 5";
  ZA_token_StatementList* root = nullptr;
  ASSERT_EQ(ParseScriptText(text.data(), text.size(), nullptr, &root), 0);
  const ZA_token_Statement* s = root->Elements()[1];
  EXPECT_EQ(s->GetKind(), ZA_token_Statement::kFrameAdjustment);
  EXPECT_EQ(s->GetFrameAdjustment(), 5);
  // A frame adjustment carries only its count: no line, name or parameter list.
  EXPECT_EQ(s->GetLine(), 0);
  EXPECT_EQ(s->GetName(), nullptr);
  EXPECT_EQ(s->GetParams(), nullptr);
  std::ostringstream dump;
  root->Dump(dump);  // must not read through the missing name and list
  DeleteAllParseTokens();
}

// Wraps inner in depth copies of open and close after "Cmd ", e.g. Nested(2, "(", "1", ")") is
// "Cmd ((1))".
std::string Nested(int depth, const std::string& open, const std::string& inner, const std::string& close) {
  std::string s = "Cmd ";
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(ScriptParser, NestingIsBoundedByTheStacks) {
  // Result 2 marks a nesting limit: 9995 parentheses fit, 9996 do not, and the refused parse
  // leaves a null tree.
  EXPECT_EQ(Parse(Nested(9995, "(", "1", ")")).result, 0);
  const ParseOutcome deep = Parse(Nested(9996, "(", "1", ")"));
  EXPECT_EQ(deep.result, 2);
  EXPECT_EQ(deep.tree, "null");
  EXPECT_EQ(Parse(Nested(200000, "(", "1", ")")).result, 2);

  std::string blocks = "A";
  for (int i = 0; i < 5000; ++i) blocks += " {\nB";
  for (int i = 0; i < 5000; ++i) blocks += "\n}";
  // 5000 nested blocks exceed the limit while 300 stay within it.
  EXPECT_EQ(Parse(blocks).result, 2);
  std::string fewer = "A";
  for (int i = 0; i < 300; ++i) fewer += " {\nB";
  for (int i = 0; i < 300; ++i) fewer += "\n}";
  EXPECT_EQ(Parse(fewer).result, 0);
}

TEST(ScriptParser, ExpressionDepthIsBounded) {
  // A long chain needs no stack but makes a deep tree: refused past the limit.
  std::string ok = "Cmd 1", tooDeep = "Cmd 1";
  // n "+1" terms give a tree n levels deep: kMaxDepth - 1 terms pass and kMaxDepth fail with 2.
  for (int i = 0; i < ZA_token_Exp::kMaxDepth - 1; ++i) ok += "+1";
  for (int i = 0; i < ZA_token_Exp::kMaxDepth; ++i) tooDeep += "+1";
  EXPECT_EQ(Parse(ok).result, 0);
  // The complete statement A before the deep one is not kept: a depth refusal leaves a null tree.
  const ParseOutcome got = Parse("A\n" + tooDeep);
  EXPECT_EQ(got.result, 2);
  EXPECT_EQ(got.tree, "null");
  // Negations and function calls count toward the same depth limit.
  EXPECT_EQ(Parse(Nested(ZA_token_Exp::kMaxDepth, "!(", "1", ")")).result, 2);
  EXPECT_EQ(Parse(Nested(ZA_token_Exp::kMaxDepth, "_f(", "1", ")")).result, 2);
}

TEST(ScriptParser, AScannerFailureIsAResultNotAnExit) {
  // A length the scanner cannot count is refused before any byte is read.
  const char text[] = "Cmd";
  // INT32_MAX is passed as the length of a four-byte array; the scanner refuses it in its
  // constructor, so no byte past the array is read.
  ZA_Script_Lexer lexer(text, static_cast<size_t>(INT32_MAX));
  EXPECT_TRUE(lexer.Failed());
  ZA_token* value = nullptr;
  ZA_SCRIPT_YYLTYPE loc{};
  EXPECT_EQ(lexer.Next(&value, &loc), ZA_SCRIPT_LEX_FAILED);
  // root starts as a non-null marker so the check can see the failed parse write nullptr into it.
  ZA_token_StatementList* root = reinterpret_cast<ZA_token_StatementList*>(1);
  EXPECT_EQ(ParseScriptText(text, static_cast<size_t>(INT32_MAX), nullptr, &root), kScriptParseLexerFailed);
  EXPECT_EQ(root, nullptr);
  EXPECT_EQ(ParseTokenCount(), 0u);
}

TEST(ScriptParser, FailedParsesLeaveNoNodes) {
  // Each text fails in a different way: an open expression at the end of the text, a stray
  // parenthesis, a missing operand and a short @REPEAT.
  for (const char* text : {"A {\nB (1 + \n", "A\nB )", "Cmd 1 + + 2", "@REPEAT 1"}) {
    ZA_token_StatementList* root = nullptr;
    ParseScriptText(text, std::strlen(text), nullptr, &root);
    // A failed parse leaves its nodes registered; only DeleteAllParseTokens frees them.
    EXPECT_GT(ParseTokenCount(), 0u) << text;
    DeleteAllParseTokens();
    EXPECT_EQ(ParseTokenCount(), 0u) << text;
  }
}

TEST(ParseTree, ConstantsTextsAndIsConstant) {
  // GetText strips a leading quote, a trailing quote, both or neither.
  EXPECT_EQ(ZA_token_ConstExp("\"ab\"").GetText(), "ab");
  EXPECT_EQ(ZA_token_ConstExp("ab\"").GetText(), "ab");
  EXPECT_EQ(ZA_token_ConstExp("\"ab").GetText(), "ab");
  EXPECT_EQ(ZA_token_ConstExp("ab").GetText(), "ab");
  DeleteAllParseTokens();

  struct Case {
    const char* text;
    bool constant;
  } cases[] = {{"C 1 + #a", false}, {"C 1 + 2", true}, {"C !(1)", true}, {"C _f()", false},
               {"C \"s\" == 2", true}};
  for (const Case& c : cases) {
    ZA_token_StatementList* root = nullptr;
    ASSERT_EQ(ParseScriptText(c.text, std::strlen(c.text), nullptr, &root), 0);
    EXPECT_EQ(root->Elements()[0]->GetParams()->Elements()[0]->GetExpression()->IsConstant(), c.constant)
        << c.text;
    DeleteAllParseTokens();
  }
}

TEST(ParseTree, Dump) {
  const std::string text = "A 1 x\nB (#v + 2) \"s\" 3w _f(1)";
  ZA_token_StatementList* root = nullptr;
  ASSERT_EQ(ParseScriptText(text.data(), text.size(), nullptr, &root), 0);
  std::ostringstream out;
  root->Dump(out);
  // Each statement prints its index, line, name and parameter count, then its parameters between
  // BEGIN_PARAM_LIST and END_PARAM_LIST and a blank line; a frame prints as count[w] and a call
  // lists its arguments in braces.
  EXPECT_EQ(out.str(),
            "BEGIN_STATEMENT_LIST\n"
            "[ 0] [lineNo : 1] [ID:A] ( 2 params : )\n"
            "BEGIN_PARAM_LIST\n"
            "[ 0] [Int:1]\n"
            "[ 1] [ID:x]\n"
            "END_PARAM_LIST\n"
            "\n"
            "[ 1] [lineNo : 2] [ID:B] ( 4 params : )\n"
            "BEGIN_PARAM_LIST\n"
            "[ 0] [ [Var:v] + [Int:2] ]\n"
            "[ 1] [Str:\"s\"]\n"
            "[ 2] 3[w]\n"
            "[ 3] [FuncCall:f]  { [Int:1] } \n"
            "END_PARAM_LIST\n"
            "\n"
            "END_STATEMENT_LIST\n");
  DeleteAllParseTokens();
}

TEST(ParseTree, RegistryDeletesEachNodeOnce) {
  // Constructing a node registers it, so two new nodes give a count of 2.
  auto* a = new ZA_token_ID("a");
  auto* b = new ZA_token_ID("b");
  RegisterParseToken(a);  // already registered: no second entry
  EXPECT_EQ(ParseTokenCount(), 2u);
  delete b;  // deleted on its own: the registry forgets it
  EXPECT_EQ(ParseTokenCount(), 1u);
  DeleteAllParseTokens();
  EXPECT_EQ(ParseTokenCount(), 0u);
  // Translating a null tree returns nullptr.
  EXPECT_EQ(TranslateParseTree(nullptr, nullptr), nullptr);
}

}  // namespace
