/*
 * Tests ExpressionGenerator, which reads a formula token by token through a callback and compiles
 * it into a tree of typed nodes. The compiled formula is stored under the next index of a table
 * and evaluated against declared numeric variables and boolean variables. The test splits a string
 * on whitespace and serves the pieces from a global list through a plain function, because the
 * reader is passed as a function pointer. The cases cover precedence and associativity, the rules
 * for ?: and booleans, rejected input, the table and depth limits, indexes after a failed
 * compilation, and the generator's ownership of every node it records.
 */
#include "core/ExpressionGenerator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The reader is a plain function: it serves the tokens of g_tokens in order.
std::vector<std::string> g_tokens;
// Index of the next token to serve; CompileTokens sets it back to 0 for each formula.
size_t g_next = 0;

// Copies at most capacity - 1 bytes and terminates, so a longer token arrives cut short; returning
// false marks the end of the formula.
bool ReadToken(char* buffer, size_t capacity) {
  if (g_next >= g_tokens.size()) return false;
  std::strncpy(buffer, g_tokens[g_next].c_str(), capacity - 1);
  buffer[capacity - 1] = '\0';
  ++g_next;
  return true;
}

// Splits on runs of whitespace, so empty text gives no tokens at all.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// Replaces the global token list and rewinds it, so each compilation sees only its own tokens.
int32_t CompileTokens(ExpressionGenerator& gen, std::vector<std::string> tokens) {
  g_tokens = std::move(tokens);
  g_next = 0;
  return gen.Compile(&ReadToken);
}

int32_t CompileText(ExpressionGenerator& gen, const std::string& text) { return CompileTokens(gen, Split(text)); }

// None of the accepted formulas evaluates to this value, so it can mark rejection safely.
constexpr double kFail = -12345.0;  // marks a formula that must be rejected

struct Case {
  const char* formula;
  double t, d;
  bool a, b;
  double expected;
};

}  // namespace

TEST(ExpressionGenerator, FormulaTable) {
  const double inf = std::numeric_limits<double>::infinity();
  // Minus and divide group to the left, so 8 - 3 - 2 gives 3 and 8 / 4 / 2 gives 1. A missing ")"
  // is accepted, and a stray ")" closes what came before, so 1 + 2 ) * 3 gives 9. Division by zero
  // follows IEEE rules and gives infinity. There is no unary minus. A boolean result is accepted
  // only as a ?: condition, and a nested conditional needs parentheses.
  const Case cases[] = {
      {"1 + 2 * 3", 0, 0, false, false, 7},
      {"8 - 3 - 2", 0, 0, false, false, 3},
      {"8 / 4 / 2", 0, 0, false, false, 1},
      {"d < 10 ? 1 : 2", 0, 5, false, false, 1},
      {"d < 10 ? 1 : 2", 0, 20, false, false, 2},
      {"2 * 3 < 7 ? t : 0", 4.5, 0, false, false, 4.5},
      {"( t + 1 ) = 3 ? 1 : 0", 2, 0, false, false, 1},
      {"( 1 = 1 & 2 = 2 ) ? 5 : 6", 0, 0, false, false, 5},
      {"( 1 = 1 | 2 = 3 ) ? 5 : 6", 0, 0, false, false, 5},
      {"_a ? 1 : ( _b ? 2 : 3 )", 0, 0, false, true, 2},
      {"_a ? 1 : ( _b ? 2 : 3 )", 0, 0, true, false, 1},
      {"! _a ? 1 : 0", 0, 0, true, false, 0},
      {"! _a ? 1 : 0", 0, 0, false, false, 1},
      {"( _a = _b ) ? 1 : 0", 0, 0, true, true, 1},
      {"( _a ? _b : _a ) ? 7 : 8", 0, 0, true, false, 8},
      {"d > 1 ? 1 : 0 ? 2 : 3", 0, 0, false, false, kFail},  // number as condition
      {"5", 0, 0, false, false, 5},
      {"1.5 + .5 + 2.", 0, 0, false, false, 4},
      {"( 1 + 2", 0, 0, false, false, 3},
      {"1 + 2 ) * 3", 0, 0, false, false, 9},
      {"t / d", 1, 0, false, false, inf},
      {"0 - t / d", 1, 0, false, false, -inf},
      {"t * d + t", 3, 2, false, false, 9},
      // Malformed formulas.
      {"2 * 3 = 6", 0, 0, false, false, kFail},
      {"t + 1 = 3 ? 1 : 0", 0, 0, false, false, kFail},
      {"1 = 1 & 2 = 2", 0, 0, false, false, kFail},
      {"_a ? 1 : _b ? 2 : 3", 0, 0, false, false, kFail},
      {"t ? 1 : 2", 0, 0, false, false, kFail},
      {"", 0, 0, false, false, kFail},
      {"1 2", 0, 0, false, false, kFail},
      {"1.2.3", 0, 0, false, false, kFail},
      {".", 0, 0, false, false, kFail},
      {"<=", 0, 0, false, false, kFail},
      {"-1", 0, 0, false, false, kFail},
      {"abc", 0, 0, false, false, kFail},
      {"x", 0, 0, false, false, kFail},
      {"_z ? 1 : 2", 0, 0, false, false, kFail},
      {"_a", 0, 0, false, false, kFail},
      {"1 < 2", 0, 0, false, false, kFail},
      {"* 2", 0, 0, false, false, kFail},   // operand stack underflow
      {"! ! _a", 0, 0, false, false, kFail},  // underflow once "!" meets "!"
      {"+", 0, 0, false, false, kFail},
      {"1 : 2", 0, 0, false, false, kFail},
      {"_a ? 1 )", 0, 0, false, false, kFail},
      {"1 ,5", 0, 0, false, false, kFail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formula);
    // A fresh generator for each row declares numeric variables t, T and d and boolean variables a
    // and b, which formulas name as _a and _b.
    ExpressionGenerator gen("tTd", "ab");
    gen.SetVariable('t', c.t);
    gen.SetVariable('d', c.d);
    gen.SetBoolVariable('a', c.a);
    gen.SetBoolVariable('b', c.b);
    if (c.expected == kFail) {
      // A rejected formula throws and adds nothing to the table.
      EXPECT_THROW(CompileText(gen, c.formula), DAZExpressionException);
      EXPECT_EQ(gen.Count(), 0);
      continue;
    }
    int32_t index = -1;
    ASSERT_NO_THROW(index = CompileText(gen, c.formula));
    // The first formula compiled into an empty table gets index 0.
    EXPECT_EQ(index, 0);
    EXPECT_DOUBLE_EQ(gen.Evaluate(index), c.expected);
  }
}

// Variables are read when a formula is evaluated, not when it is compiled: t / d gives NaN while
// both are 0.0 and gives 0.5 once they are set to 2 and 4.
TEST(ExpressionGenerator, ZeroOverZeroIsNaNAndVariablesAreShared) {
  ExpressionGenerator gen("tTd", "");
  int32_t quotient = CompileText(gen, "t / d");
  int32_t sum = CompileText(gen, "t + T");
  EXPECT_EQ(sum, 1);
  EXPECT_TRUE(std::isnan(gen.Evaluate(quotient)));  // every variable starts at 0.0
  gen.SetVariable('t', 2.0);
  gen.SetVariable('d', 4.0);
  int32_t later = CompileText(gen, "t * t");
  EXPECT_DOUBLE_EQ(gen.Evaluate(quotient), 0.5);
  // T was never set, so t + T gives 2.0 + 0.0.
  EXPECT_DOUBLE_EQ(gen.Evaluate(sum), 2.0);
  EXPECT_DOUBLE_EQ(gen.Evaluate(later), 4.0);
  gen.SetVariable('x', 5.0);  // no such variable: nothing changes
  EXPECT_DOUBLE_EQ(gen.Evaluate(sum), 2.0);
  // Indexes outside 0 to Count() - 1 evaluate to 0.0 instead of failing.
  EXPECT_EQ(gen.Evaluate(-1), 0.0);
  EXPECT_EQ(gen.Evaluate(gen.Count()), 0.0);
}

TEST(ExpressionGenerator, FailedCompileKeepsIndexAndNodesAreOwnedOnce) {
  ExpressionGenerator gen("tTd", "a");
  const size_t leaves = gen.RecordedNodeCount();
  // One leaf is recorded for each declared variable: t, T, d and a.
  EXPECT_EQ(leaves, 4u);
  EXPECT_EQ(CompileText(gen, "1 + 2"), 0);
  // 1 + 2 adds three nodes: two constants and the sum.
  EXPECT_EQ(gen.RecordedNodeCount(), leaves + 3);
  // A failure deep in the formula leaves its nodes pending ...
  EXPECT_THROW(CompileText(gen, "1 + 2 * 3 + _a"), DAZExpressionException);
  EXPECT_GT(gen.RecordedNodeCount(), leaves + 3);
  // ... until the next compilation discards them; it gets the next index.
  EXPECT_EQ(CompileText(gen, "t + 4"), 1);
  EXPECT_EQ(gen.RecordedNodeCount(), leaves + 3 + 2);
  EXPECT_DOUBLE_EQ(gen.Evaluate(0), 3.0);
  EXPECT_DOUBLE_EQ(gen.Evaluate(1), 4.0);
  // A failed compilation as the last act: the generator frees its nodes
  // (LeakSanitizer and ASan catch a leak or a double delete).
  EXPECT_THROW(CompileText(gen, "( 1 + 2 ) * ( 3"), DAZExpressionException);
}

// Declaring t twice still records two leaves, and setting t reaches the leaf the formula uses.
TEST(ExpressionGenerator, RepeatedNameGetsFreshLeaf) {
  ExpressionGenerator gen("tt", "");
  EXPECT_EQ(gen.RecordedNodeCount(), 2u);
  int32_t i = CompileText(gen, "t");
  gen.SetVariable('t', 3.0);
  EXPECT_DOUBLE_EQ(gen.Evaluate(i), 3.0);
}

TEST(ExpressionGenerator, TableFullAndHostileInputAreRejected) {
  ExpressionGenerator gen("t", "");
  for (int32_t i = 0; i < ExpressionGenerator::kMaxFormulas; ++i) ASSERT_EQ(CompileText(gen, "1"), i);
  // Once the table is full, a further compilation throws and earlier formulas stay usable.
  EXPECT_THROW(CompileText(gen, "1"), DAZExpressionException);
  EXPECT_EQ(gen.Count(), ExpressionGenerator::kMaxFormulas);
  EXPECT_DOUBLE_EQ(gen.Evaluate(ExpressionGenerator::kMaxFormulas - 1), 1.0);

  ExpressionGenerator deep("t", "");
  // A chain deeper than the evaluator may recurse is refused.
  std::vector<std::string> chain{"t"};
  // 100000 additions give a chain of 200001 tokens; the generator refuses it instead of building a
  // tree too deep to evaluate.
  for (int i = 0; i < 100000; ++i) {
    chain.push_back("+");
    chain.push_back("1");
  }
  EXPECT_THROW(CompileTokens(deep, chain), DAZExpressionException);
  // A token that fills the whole buffer, and a long run of digits.
  EXPECT_THROW(CompileTokens(deep, {std::string(5000, 'a')}), DAZExpressionException);
  // 400 nines overflow a double to infinity instead of being rejected.
  int32_t big = CompileTokens(deep, {std::string(400, '9')});
  EXPECT_TRUE(std::isinf(deep.Evaluate(big)));
  // A value far below the smallest double evaluates to 0.0.
  int32_t small = CompileTokens(deep, {"0." + std::string(400, '0') + "1"});
  EXPECT_EQ(deep.Evaluate(small), 0.0);
}

TEST(ExpressionGenerator, ShortCircuitAndSingleBranch) {
  // Counts its evaluations, so the test can see which operands an operator reads.
  struct Counter : __expression<bool> {
    explicit Counter(bool v) : v(v) {}
    bool Evaluate() const override {
      ++calls;
      return v;
    }
    bool v;
    mutable int calls = 0;
  };
  struct NumCounter : __expression<double> {
    double Evaluate() const override {
      ++calls;
      return 1.0;
    }
    mutable int calls = 0;
  };
  ExpressionGenerator gen("", "");  // records and frees the nodes made below
  auto* f = new Counter(false);
  auto* t = new Counter(true);
  auto* right = new Counter(true);
  // right is a child of both the and node and the or node, yet it is recorded only once among the
  // 8 nodes: 3 Counters, 2 operators, 2 NumCounters and the conditional.
  auto* andNode = new andOperator<bool, bool, bool>(f, right);
  auto* orNode = new orOperator<bool, bool, bool>(t, right);
  EXPECT_FALSE(andNode->Evaluate());
  EXPECT_TRUE(orNode->Evaluate());
  // A false left side of & and a true left side of | decide the result, so right is never
  // evaluated.
  EXPECT_EQ(right->calls, 0);
  auto* a = new NumCounter;
  auto* b = new NumCounter;
  auto* cond = new conditionalOperator<double, bool>(t, a, b);
  EXPECT_EQ(cond->Evaluate(), 1.0);
  // The conditional evaluates only the branch its condition picks.
  EXPECT_EQ(a->calls, 1);
  EXPECT_EQ(b->calls, 0);
  EXPECT_EQ(gen.RecordedNodeCount(), 8u);
}
