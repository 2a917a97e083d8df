#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The formula engine: small numeric formulas from data files, compiled once
// into trees of typed nodes and evaluated by index with one-character
// variables that the caller sets before each evaluation.
//
// No node owns its operands. Every node made while a generator is active is
// recorded by it (through the registration hooks below) and destroyed exactly
// once, with the generator or when the compilation that made it fails.

class __baseExpression {
 public:
  virtual ~__baseExpression() = default;
};

template <class T>
class __expression;

// Registration of new nodes, one function per result type; the generator
// that compiles a formula installs them to keep track of the nodes it owns.
struct ExpressionHooks {
  std::function<void(__baseExpression* node)> numeric;
  std::function<void(__baseExpression* node)> boolean;
};
void SetExpressionHooks(ExpressionHooks hooks);
const ExpressionHooks& GetExpressionHooks();
void NotifyNumericExpression(__baseExpression* node);
void NotifyBoolExpression(__baseExpression* node);

template <>
class __expression<double> : public __baseExpression {
 public:
  __expression() { NotifyNumericExpression(this); }
  virtual double Evaluate() const = 0;
};

template <>
class __expression<bool> : public __baseExpression {
 public:
  __expression() { NotifyBoolExpression(this); }
  virtual bool Evaluate() const = 0;
};

template <class T>
class valueOperator : public __expression<T> {
 public:
  explicit valueOperator(T value) : value(value) {}
  T Evaluate() const override { return value; }
  T value;
};

template <class R, class A>
class __unaryOperator : public __expression<R> {
 public:
  explicit __unaryOperator(__expression<A>* operand) : operand(operand) {}
  __expression<A>* operand;
};

template <class R, class A>
class notOperator : public __unaryOperator<R, A> {
 public:
  using __unaryOperator<R, A>::__unaryOperator;
  R Evaluate() const override { return !this->operand->Evaluate(); }
};

template <class R, class L, class Rt>
class __binaryOperator : public __expression<R> {
 public:
  __binaryOperator(__expression<L>* left, __expression<Rt>* right) : left(left), right(right) {}
  __expression<L>* left;
  __expression<Rt>* right;
};

template <class R, class L, class Rt>
class addOperator : public __binaryOperator<R, L, Rt> {
 public:
  using __binaryOperator<R, L, Rt>::__binaryOperator;
  R Evaluate() const override {
    L l = this->left->Evaluate();
    return l + this->right->Evaluate();
  }
};

template <class R, class L, class Rt>
class subtractOperator : public __binaryOperator<R, L, Rt> {
 public:
  using __binaryOperator<R, L, Rt>::__binaryOperator;
  R Evaluate() const override {
    L l = this->left->Evaluate();
    return l - this->right->Evaluate();
  }
};

template <class R, class L, class Rt>
class multiplyOperator : public __binaryOperator<R, L, Rt> {
 public:
  using __binaryOperator<R, L, Rt>::__binaryOperator;
  R Evaluate() const override {
    L l = this->left->Evaluate();
    return l * this->right->Evaluate();
  }
};

// IEEE quotient that never raises a floating-point fault, even when traps
// are enabled: a zero divisor gives a signed infinity, 0/0 a NaN.
double GuardedDivide(double left, double right);

template <class R, class L, class Rt>
class divideOperator : public __binaryOperator<R, L, Rt> {
 public:
  using __binaryOperator<R, L, Rt>::__binaryOperator;
  R Evaluate() const override {
    L l = this->left->Evaluate();
    return GuardedDivide(l, this->right->Evaluate());
  }
};

// Comparisons follow IEEE rules: any comparison with a NaN is false.
template <class R, class L, class Rt>
class equalOperator : public __binaryOperator<R, L, Rt> {
 public:
  using __binaryOperator<R, L, Rt>::__binaryOperator;
  R Evaluate() const override {
    L l = this->left->Evaluate();
    return l == this->right->Evaluate();
  }
};

template <class R, class L, class Rt>
class lessOperator : public __binaryOperator<R, L, Rt> {
 public:
  using __binaryOperator<R, L, Rt>::__binaryOperator;
  R Evaluate() const override {
    L l = this->left->Evaluate();
    return l < this->right->Evaluate();
  }
};

template <class R, class L, class Rt>
class greaterOperator : public __binaryOperator<R, L, Rt> {
 public:
  using __binaryOperator<R, L, Rt>::__binaryOperator;
  R Evaluate() const override {
    L l = this->left->Evaluate();
    return l > this->right->Evaluate();
  }
};

template <class R, class L, class Rt>
class andOperator : public __binaryOperator<R, L, Rt> {
 public:
  using __binaryOperator<R, L, Rt>::__binaryOperator;
  R Evaluate() const override { return this->left->Evaluate() ? this->right->Evaluate() : false; }
};

template <class R, class L, class Rt>
class orOperator : public __binaryOperator<R, L, Rt> {
 public:
  using __binaryOperator<R, L, Rt>::__binaryOperator;
  R Evaluate() const override { return this->left->Evaluate() ? true : this->right->Evaluate(); }
};

template <class R, class C, class T, class E>
class __ternaryOperator : public __expression<R> {
 public:
  __ternaryOperator(__expression<C>* condition, __expression<T>* then, __expression<E>* otherwise)
      : condition(condition), then(then), otherwise(otherwise) {}
  __expression<C>* condition;
  __expression<T>* then;
  __expression<E>* otherwise;
};

template <class R, class C>
class conditionalOperator : public __ternaryOperator<R, C, R, R> {
 public:
  using __ternaryOperator<R, C, R, R>::__ternaryOperator;
  R Evaluate() const override {
    return this->condition->Evaluate() ? this->then->Evaluate() : this->otherwise->Evaluate();
  }
};

// A malformed formula. Carries nothing; belongs to none of the Error classes.
class DAZExpressionException {};

// One row of the operator table; a lower level binds tighter.
struct FormulaOperator {
  const char* text;
  int32_t incomingLevel;
  int32_t stackedLevel;
  int32_t operandCount;
  int32_t partner;  // row, or -1
};

constexpr int32_t kFormulaOperatorCount = 14;
extern const FormulaOperator kFormulaOperators[kFormulaOperatorCount];

// Row of the operator whose text is the whole token, or -1.
int32_t LookupFormulaOperator(const char* token);

class ExpressionGenerator {
 public:
  static constexpr int32_t kMaxFormulas = 1024;
  static constexpr size_t kTokenSize = 1024;
  // Evaluation and node checks recurse through the tree; data files cannot
  // make it deeper than this.
  static constexpr int32_t kMaxDepth = 256;

  // Writes the next token, zero-terminated, into buffer (at most capacity
  // bytes) and returns true, or returns false when the formula has ended.
  using Reader = bool (*)(char* buffer, size_t capacity);

  ExpressionGenerator(const char* numericNames, const char* boolNames);
  ~ExpressionGenerator();
  ExpressionGenerator(const ExpressionGenerator&) = delete;
  ExpressionGenerator& operator=(const ExpressionGenerator&) = delete;

  // Compiles one formula and returns its index. Throws DAZExpressionException
  // for a malformed formula or a full table; the stored formulas are then
  // unchanged.
  int32_t Compile(Reader reader);

  void SetVariable(char code, double value);
  void SetBoolVariable(char code, bool value);
  // 0.0 for an index that names no formula.
  double Evaluate(int32_t index) const;

  void CommitPendingNodes();
  void DiscardPendingNodes();

  // Builds the node of operator row from the operands taken off the operand
  // stack (last = the one that was on top); throws for wrong types or a row
  // that makes no node.
  __baseExpression* MakeOperatorNode(__baseExpression* last, __baseExpression* secondLast,
                                     __baseExpression* thirdLast, int32_t row);

  int32_t Count() const { return count_; }
  // Nodes recorded so far (committed and pending), for checks of ownership.
  size_t RecordedNodeCount() const;

 private:
  // New nodes go to the committed or the pending lists.
  void InstallHooks(bool pending);
  void ClearHooks();

  __expression<double>* expressions_[kMaxFormulas] = {};
  int32_t count_ = 0;
  std::vector<__baseExpression*> committedNumeric_;
  std::vector<__baseExpression*> pendingNumeric_;
  std::vector<__baseExpression*> committedBool_;
  std::vector<__baseExpression*> pendingBool_;
  valueOperator<double>* numericVariables_[256] = {};
  valueOperator<bool>* boolVariables_[256] = {};
};
