/*
 * Compiles infix formulas into trees of numeric and boolean expression nodes with an
 * operator-precedence parser over two stacks, and evaluates them by index. Variables are leaf
 * nodes made in the constructor and shared by every formula naming them, so one SetVariable
 * changes all. Nodes reported through the global hooks go to the hooked generator's lists: pending
 * during a Compile, committed once it succeeds. Pending nodes are deleted when the next Compile
 * starts, and every list is deleted with the generator; only one generator can be hooked at a
 * time.
 */
#include "core/ExpressionGenerator.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <system_error>
#include <utility>

namespace {

// Global, so only the generator that installed the hooks last receives notified nodes.
ExpressionHooks g_hooks;
// The generator whose lists the installed hooks fill, if any.
const ExpressionGenerator* g_hookOwner = nullptr;

// An entry of the operand stack; depth is the height of the node's tree.
struct Operand {
  __baseExpression* node;
  int32_t depth;
};

// A waiting operator: its table row, its level while stacked, and how many operands its reduction
// takes (0 for parentheses and "?").
struct StackedOperator {
  int32_t row;
  int32_t stackedLevel;
  int32_t operandCount;
};

// A token made only of digits and at most one point. A token without any
// digit (empty, or a point alone) is rejected by the caller.
bool IsNumberToken(const char* token, bool* hasDigit) {
  int points = 0;
  *hasDigit = false;
  for (const char* p = token; *p; ++p) {
    if (*p == '.') {
      // A second point rejects the token.
      if (++points > 1) return false;
    } else if (*p >= '0' && *p <= '9') {
      *hasDigit = true;
    } else {
      return false;
    }
  }
  return true;
}

// Decimal conversion that ignores the process locale.
double ParseNumber(const char* token) {
  size_t n = std::strlen(token);
  double value = 0.0;
  auto [end, ec] = std::from_chars(token, token + n, value, std::chars_format::fixed);
  if (ec == std::errc::result_out_of_range) {
    // Too many digits for a double: huge values become infinity, tiny ones 0.
    for (const char* p = token; *p && *p != '.'; ++p)
      if (*p != '0') return std::numeric_limits<double>::infinity();
    return 0.0;
  }
  // Any other failure, or characters left over, is a malformed formula.
  if (ec != std::errc() || end != token + n) throw DAZExpressionException();
  return value;
}

template <class T>
__expression<T>* As(__baseExpression* node) {
  // Null when the node holds the other value type.
  return dynamic_cast<__expression<T>*>(node);
}

template <class T>
__expression<T>* Need(__baseExpression* node) {
  // A type mismatch, such as "!" over a number, is a malformed formula.
  __expression<T>* typed = As<T>(node);
  if (!typed) throw DAZExpressionException();
  return typed;
}

}  // namespace

void SetExpressionHooks(ExpressionHooks hooks) {
  g_hooks = std::move(hooks);
  // No generator is hooked after this, so none will clear hooks set by someone else.
  g_hookOwner = nullptr;
}
const ExpressionHooks& GetExpressionHooks() { return g_hooks; }

void NotifyNumericExpression(__baseExpression* node) {
  if (g_hooks.numeric) g_hooks.numeric(node);
}

void NotifyBoolExpression(__baseExpression* node) {
  if (g_hooks.boolean) g_hooks.boolean(node);
}

// Division by zero never traps: 0/0 and NaN/0 give NaN, and otherwise the sign of the infinity
// combines both signs, so 5 / -0.0 gives -infinity.
double GuardedDivide(double left, double right) {
  if (right != 0.0) return left / right;
  if (left == 0.0 || std::isnan(left)) return std::numeric_limits<double>::quiet_NaN();
  bool negative = std::signbit(left) != std::signbit(right);
  double inf = std::numeric_limits<double>::infinity();
  return negative ? -inf : inf;
}

// Each row: text, two precedence levels, operand count, partner row; ")" closes row 6 "(", and ":"
// closes row 8 "?".
const FormulaOperator kFormulaOperators[kFormulaOperatorCount] = {
    {"+", 5, 5, 2, -1},   {"-", 5, 5, 2, -1},    {"*", 3, 3, 2, -1},  {"/", 3, 3, 2, -1},
    {"&", 3, 3, 2, -1},   {"|", 3, 3, 2, -1},    {"(", 0, 100, 0, -1}, {")", 10, 100, 0, 6},
    {"?", 10, 11, 0, -1}, {":", 10, 10, 3, 8},   {"!", 1, 1, 1, -1},  {"=", 2, 2, 2, -1},
    {"<", 6, 6, 2, -1},   {">", 6, 6, 2, -1},
};

namespace {
constexpr int32_t kRowColon = 9;
}  // namespace

// A linear scan; -1 for any other token.
int32_t LookupFormulaOperator(const char* token) {
  for (int32_t row = 0; row < kFormulaOperatorCount; ++row)
    if (std::strcmp(token, kFormulaOperators[row].text) == 0) return row;
  return -1;
}

ExpressionGenerator::ExpressionGenerator(const char* numericNames, const char* boolNames) {
  // Hooks point at the committed lists before the variables are made, so any node reported
  // meanwhile lives until the destructor.
  CommitPendingNodes();
  for (const char* p = numericNames ? numericNames : ""; *p; ++p)
    numericVariables_[static_cast<uint8_t>(*p)] = new valueOperator<double>(0.0);
  for (const char* p = boolNames ? boolNames : ""; *p; ++p)
    boolVariables_[static_cast<uint8_t>(*p)] = new valueOperator<bool>(false);
}

ExpressionGenerator::~ExpressionGenerator() {
  ClearHooks();
  for (auto* list : {&committedNumeric_, &committedBool_, &pendingNumeric_, &pendingBool_}) {
    for (__baseExpression* node : *list) delete node;
    list->clear();
  }
  std::memset(numericVariables_, 0, sizeof numericVariables_);
  std::memset(boolVariables_, 0, sizeof boolVariables_);
  count_ = 0;
}

void ExpressionGenerator::ClearHooks() {
  // Only the owner clears them, so destroying another generator leaves the current hooks alone.
  if (g_hookOwner == this) SetExpressionHooks({});
}

void ExpressionGenerator::InstallHooks(bool pending) {
  std::vector<__baseExpression*>& numeric = pending ? pendingNumeric_ : committedNumeric_;
  std::vector<__baseExpression*>& boolean = pending ? pendingBool_ : committedBool_;
  // The lambdas hold references to this generator's lists, which ClearHooks drops in the
  // destructor.
  SetExpressionHooks({[&numeric](__baseExpression* node) { numeric.push_back(node); },
                      [&boolean](__baseExpression* node) { boolean.push_back(node); }});
  g_hookOwner = this;
}

void ExpressionGenerator::CommitPendingNodes() {
  committedNumeric_.insert(committedNumeric_.end(), pendingNumeric_.begin(), pendingNumeric_.end());
  committedBool_.insert(committedBool_.end(), pendingBool_.begin(), pendingBool_.end());
  pendingNumeric_.clear();
  pendingBool_.clear();
  InstallHooks(false);
}

void ExpressionGenerator::DiscardPendingNodes() {
  for (__baseExpression* node : pendingNumeric_) delete node;
  for (__baseExpression* node : pendingBool_) delete node;
  pendingNumeric_.clear();
  pendingBool_.clear();
  InstallHooks(true);
}

size_t ExpressionGenerator::RecordedNodeCount() const {
  return committedNumeric_.size() + pendingNumeric_.size() + committedBool_.size() + pendingBool_.size();
}

void ExpressionGenerator::SetVariable(char code, double value) {
  if (valueOperator<double>* v = numericVariables_[static_cast<uint8_t>(code)]) v->value = value;
}

void ExpressionGenerator::SetBoolVariable(char code, bool value) {
  if (valueOperator<bool>* v = boolVariables_[static_cast<uint8_t>(code)]) v->value = value;
}

double ExpressionGenerator::Evaluate(int32_t index) const {
  // An out-of-range index gives 0.0 rather than failing.
  if (index < 0 || index >= count_) return 0.0;
  const __expression<double>* root = expressions_[index];
  return root ? root->Evaluate() : 0.0;
}

// last is the operand popped first, the rightmost: for "c ? x : y", last is y, secondLast x and
// thirdLast c.
__baseExpression* ExpressionGenerator::MakeOperatorNode(__baseExpression* last, __baseExpression* secondLast,
                                                        __baseExpression* thirdLast, int32_t row) {
  using D = double;
  using B = bool;
  switch (row) {
    case 0: return new addOperator<D, D, D>(Need<D>(secondLast), Need<D>(last));
    case 1: return new subtractOperator<D, D, D>(Need<D>(secondLast), Need<D>(last));
    case 2: return new multiplyOperator<D, D, D>(Need<D>(secondLast), Need<D>(last));
    case 3: return new divideOperator<D, D, D>(Need<D>(secondLast), Need<D>(last));
    case 4: return new andOperator<B, B, B>(Need<B>(secondLast), Need<B>(last));
    case 5: return new orOperator<B, B, B>(Need<B>(secondLast), Need<B>(last));
    case 10: return new notOperator<B, B>(Need<B>(last));
    case 11:
      // "=" compares booleans when the left operand is boolean, else numbers; mixed types throw in
      // Need.
      if (As<B>(secondLast)) return new equalOperator<B, B, B>(Need<B>(secondLast), Need<B>(last));
      return new equalOperator<B, D, D>(Need<D>(secondLast), Need<D>(last));
    case 12: return new lessOperator<B, D, D>(Need<D>(secondLast), Need<D>(last));
    case 13: return new greaterOperator<B, D, D>(Need<D>(secondLast), Need<D>(last));
    // The condition must be boolean; the type of the result follows the middle operand.
    case kRowColon: {
      __expression<B>* condition = Need<B>(thirdLast);
      if (As<B>(secondLast)) return new conditionalOperator<B, B>(condition, Need<B>(secondLast), Need<B>(last));
      return new conditionalOperator<D, B>(condition, Need<D>(secondLast), Need<D>(last));
    }
    default: throw DAZExpressionException();
  }
}

int32_t ExpressionGenerator::Compile(Reader reader) {
  std::vector<StackedOperator> operators;
  std::vector<Operand> operands;
  // Deletes nodes left by an earlier failed Compile and points the hooks at the pending lists.
  DiscardPendingNodes();
  // A full table is refused before any token is read or node made.
  if (count_ >= kMaxFormulas) throw DAZExpressionException();

  char token[kTokenSize];
  bool first = true;
  bool end = false;
  while (true) {
    // The formula is read as if enclosed in parentheses.
    if (first) {
      std::strcpy(token, "(");
      first = false;
    } else if (reader && reader(token, sizeof token)) {
      token[sizeof token - 1] = '\0';  // a reader that overran gets cut, never read past
    } else {
      std::strcpy(token, ")");
      end = true;
    }

    bool hasDigit = false;
    int32_t row = -1;
    // "." passes as a number token but has no digit, so it is rejected.
    if (IsNumberToken(token, &hasDigit)) {
      if (!hasDigit) throw DAZExpressionException();
      double value = ParseNumber(token);
      operands.push_back({new valueOperator<double>(value), 1});
    } else if ((row = LookupFormulaOperator(token)) >= 0) {
      const FormulaOperator& incoming = kFormulaOperators[row];
      while (true) {
        if (operators.empty()) {
          operators.push_back({row, incoming.stackedLevel, incoming.operandCount});
          break;
        }
        const StackedOperator top = operators.back();
        // A closer meets its partner: ")" drops the matching "(", and ":" replaces "?" with a
        // three-operand ":" entry that later reduces condition and both branches.
        if (incoming.partner >= 0 && top.row == incoming.partner) {
          operators.pop_back();
          if (row == kRowColon) operators.push_back({kRowColon, 10, 3});
          break;
        }
        // When the top's stacked level exceeds the incoming level the new operator waits on top;
        // otherwise the top is reduced and the test repeats.
        if (top.stackedLevel > incoming.incomingLevel) {
          operators.push_back({row, incoming.stackedLevel, incoming.operandCount});
          break;
        }
        // Reduce the operator on top; too few operands is a malformed formula.
        if (top.operandCount < 1 || static_cast<size_t>(top.operandCount) > operands.size())
          throw DAZExpressionException();
        __baseExpression* taken[3] = {nullptr, nullptr, nullptr};
        int32_t depth = 0;
        for (int32_t i = 0; i < top.operandCount; ++i) {
          taken[i] = operands.back().node;
          if (operands.back().depth > depth) depth = operands.back().depth;
          operands.pop_back();
        }
        // A leaf counts 1 and each operator one more, so trees taller than kMaxDepth are refused.
        if (depth + 1 > kMaxDepth) throw DAZExpressionException();
        operands.push_back({MakeOperatorNode(taken[0], taken[1], taken[2], top.row), depth + 1});
        operators.pop_back();
      }
    } else if (token[0] != '\0' && token[1] == '\0') {
      valueOperator<double>* leaf = numericVariables_[static_cast<uint8_t>(token[0])];
      if (!leaf) throw DAZExpressionException();
      operands.push_back({leaf, 1});
    } else if (token[0] == '_' && token[1] != '\0' && token[2] == '\0') {
      valueOperator<bool>* leaf = boolVariables_[static_cast<uint8_t>(token[1])];
      if (!leaf) throw DAZExpressionException();
      operands.push_back({leaf, 1});
    } else {
      throw DAZExpressionException();
    }
    if (end) break;
  }

  // Exactly one operand must remain; a null reader gives "()" with no operand and fails here.
  if (operands.size() != 1) throw DAZExpressionException();
  __expression<double>* root = As<double>(operands.back().node);
  // The root must be numeric, so "a<b" alone is refused.
  if (!root) throw DAZExpressionException();
  expressions_[count_] = root;
  ++count_;
  // Committing keeps these nodes from the next Compile's discard.
  CommitPendingNodes();
  return count_ - 1;
}
