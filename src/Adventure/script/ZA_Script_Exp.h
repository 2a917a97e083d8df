/*
 * Declares the expression nodes of the script language: literals, variable reads, calls with an
 * argument list, logical negation and the binary operators, all under ZA_Script_Exp and so all
 * carrying a source position from ZA_Script_Element. Constructors are private, so nodes come only
 * from the static factories, which take operand pointers without owning them. IsConstant tells
 * whether a subtree depends on nothing at run time: literals say yes, variables and calls say no,
 * and operators say yes only when every operand does. ZA_EvaluateChecked pairs one evaluation with
 * a type check against the expected value type.
 */
#pragma once
#include <cstdint>
#include <string>

#include "Adventure/script/ZA_Script_Def.h"
#include "Adventure/script/ZA_Script_Statement.h"

// Expression trees: built once by the translation, evaluated each time a
// statement runs, in a running context and the scope of the execution that
// runs the statement. Nodes never own their operands: the parse context's
// object list deletes them.

class ZA_Script_Context;
class ZA_Script_Scope;
class ZA_Script_StringAllocator;

class ZA_Script_Exp : public ZA_Script_Element {
  DECLARE_CLASSINFO()

 public:
  // The longest text a concatenation may make: joining a text to itself
  // under a repeat would otherwise double it at every run.
  static constexpr size_t kMaxStringLength = 0x10000;

  // Const, so a node keeps no run-time state; every result is computed afresh from the context and
  // scope given, which lets several executions share one tree.
  virtual ZA_SCRIPT_VALUE Evaluate(ZA_Script_Context* context, ZA_Script_Scope* scope) const = 0;
  // The static type: 1 integer, 2 string, 0 unknown. Never throws.
  virtual int32_t GetType(ZA_Script_Context* context, ZA_Script_Scope* scope) const = 0;
  // True only for a subtree built wholly from literals and operators over them; any variable or
  // call anywhere below makes it false.
  virtual bool IsConstant() const = 0;
};

// A literal: evaluation ignores context and scope and returns a copy of the stored value, whose
// own type is the static type.
class ZA_Script_ConstExp : public ZA_Script_Exp {
  DECLARE_CLASSINFO()

 public:
  // An integer literal needs no pool; only string literals take one, for their text.
  static ZA_Script_ConstExp* CreateInteger(int32_t value);
  // The text is copied into the pool, which must outlive the node.
  static ZA_Script_ConstExp* CreateString(ZA_Script_StringAllocator* pool, const char* text);

  ZA_SCRIPT_VALUE Evaluate(ZA_Script_Context*, ZA_Script_Scope*) const override { return value_; }
  int32_t GetType(ZA_Script_Context*, ZA_Script_Scope*) const override { return value_.GetType(); }
  bool IsConstant() const override { return true; }

 private:
  // Private, so a literal exists only through the two factories.
  explicit ZA_Script_ConstExp(const ZA_SCRIPT_VALUE& value) : value_(value) {}
  ZA_SCRIPT_VALUE value_;
};

// Keeps only the name as text, with no binding, so each evaluation and type query works from the
// context and scope it is handed.
class ZA_Script_VarExp : public ZA_Script_Exp {
  DECLARE_CLASSINFO()

 public:
  static ZA_Script_VarExp* Create(const char* name);

  ZA_SCRIPT_VALUE Evaluate(ZA_Script_Context* context, ZA_Script_Scope* scope) const override;
  int32_t GetType(ZA_Script_Context* context, ZA_Script_Scope* scope) const override;
  bool IsConstant() const override { return false; }
  const char* GetName() const { return name_.c_str(); }

 private:
  // A null name is stored as the empty text instead of building a string from null.
  explicit ZA_Script_VarExp(const char* name) : name_(name ? name : "") {}
  std::string name_;
};

// The arguments of one call, at most 16.
class ZA_Script_ExpList : public ZA_Script_Element {
  DECLARE_CLASSINFO()

 public:
  // Fixes the size of the argument array; slots at or past the count stay null.
  static constexpr int32_t kMaxCount = 16;
  static ZA_Script_ExpList* Create(int32_t count);

  int32_t GetCount() const { return count_; }
  void SetExp(int32_t index, ZA_Script_Exp* expression);
  ZA_Script_Exp* GetExp(int32_t index) const;
  // Evaluates every argument left to right into values[0..count).
  void EvaluateAll(ZA_Script_Context* context, ZA_Script_Scope* scope, ZA_SCRIPT_VALUE* values) const;

 private:
  explicit ZA_Script_ExpList(int32_t count) : count_(count) {}
  // Every slot starts null until SetExp fills it.
  ZA_Script_Exp* expressions_[kMaxCount] = {};
  int32_t count_ = 0;
};

// A call by name; args_ points at the argument list, which the node does not own.
class ZA_Script_FuncExp : public ZA_Script_Exp {
  DECLARE_CLASSINFO()

 public:
  static ZA_Script_FuncExp* Create(const char* name, ZA_Script_ExpList* args);

  ZA_SCRIPT_VALUE Evaluate(ZA_Script_Context* context, ZA_Script_Scope* scope) const override;
  int32_t GetType(ZA_Script_Context* context, ZA_Script_Scope* scope) const override;
  bool IsConstant() const override { return false; }
  const char* GetName() const { return name_.c_str(); }
  ZA_Script_ExpList* GetArgs() const { return args_; }

 private:
  // As for variables, a null name is kept as the empty text.
  ZA_Script_FuncExp(const char* name, ZA_Script_ExpList* args) : name_(name ? name : ""), args_(args) {}
  std::string name_;
  ZA_Script_ExpList* args_ = nullptr;
};

// Logical negation only, the one factory is CreateNot; its static type is integer whatever the
// operand is.
class ZA_Script_UnaryOpExp : public ZA_Script_Exp {
  DECLARE_CLASSINFO()

 public:
  static ZA_Script_UnaryOpExp* CreateNot(ZA_Script_Exp* operand);

  ZA_SCRIPT_VALUE Evaluate(ZA_Script_Context* context, ZA_Script_Scope* scope) const override;
  int32_t GetType(ZA_Script_Context*, ZA_Script_Scope*) const override { return ZA_SCRIPT_VALUE::kInteger; }
  // A null operand makes the node non-constant instead of being dereferenced.
  bool IsConstant() const override { return operand_ && operand_->IsConstant(); }

 private:
  explicit ZA_Script_UnaryOpExp(ZA_Script_Exp* operand) : operand_(operand) {}
  ZA_Script_Exp* operand_ = nullptr;
};

// One node class serves all thirteen operators, chosen by op_; each named factory only forwards
// its enum value to Create.
class ZA_Script_BinaryOpExp : public ZA_Script_Exp {
  DECLARE_CLASSINFO()

 public:
  // Values run 0 to 12 and are what GetOperator reports back.
  enum : int32_t {
    kAnd = 0, kOr = 1, kEqual = 2, kLessEqual = 3, kLess = 4, kGreaterEqual = 5, kGreater = 6,
    kAdd = 7, kSubtract = 8, kMultiply = 9, kDivide = 10, kBitAnd = 11, kBitOr = 12,
  };
  static ZA_Script_BinaryOpExp* Create(int32_t op, ZA_Script_Exp* left, ZA_Script_Exp* right);
  static ZA_Script_BinaryOpExp* CreateAnd(ZA_Script_Exp* l, ZA_Script_Exp* r) { return Create(kAnd, l, r); }
  static ZA_Script_BinaryOpExp* CreateOr(ZA_Script_Exp* l, ZA_Script_Exp* r) { return Create(kOr, l, r); }
  static ZA_Script_BinaryOpExp* CreateEqual(ZA_Script_Exp* l, ZA_Script_Exp* r) { return Create(kEqual, l, r); }
  static ZA_Script_BinaryOpExp* CreateLessEqual(ZA_Script_Exp* l, ZA_Script_Exp* r) {
    return Create(kLessEqual, l, r);
  }
  static ZA_Script_BinaryOpExp* CreateLess(ZA_Script_Exp* l, ZA_Script_Exp* r) { return Create(kLess, l, r); }
  static ZA_Script_BinaryOpExp* CreateGreaterEqual(ZA_Script_Exp* l, ZA_Script_Exp* r) {
    return Create(kGreaterEqual, l, r);
  }
  static ZA_Script_BinaryOpExp* CreateGreater(ZA_Script_Exp* l, ZA_Script_Exp* r) {
    return Create(kGreater, l, r);
  }
  static ZA_Script_BinaryOpExp* CreateAdd(ZA_Script_Exp* l, ZA_Script_Exp* r) { return Create(kAdd, l, r); }
  static ZA_Script_BinaryOpExp* CreateSubtract(ZA_Script_Exp* l, ZA_Script_Exp* r) {
    return Create(kSubtract, l, r);
  }
  static ZA_Script_BinaryOpExp* CreateMultiply(ZA_Script_Exp* l, ZA_Script_Exp* r) {
    return Create(kMultiply, l, r);
  }
  static ZA_Script_BinaryOpExp* CreateDivide(ZA_Script_Exp* l, ZA_Script_Exp* r) {
    return Create(kDivide, l, r);
  }
  static ZA_Script_BinaryOpExp* CreateBitAnd(ZA_Script_Exp* l, ZA_Script_Exp* r) {
    return Create(kBitAnd, l, r);
  }
  static ZA_Script_BinaryOpExp* CreateBitOr(ZA_Script_Exp* l, ZA_Script_Exp* r) { return Create(kBitOr, l, r); }

  ZA_SCRIPT_VALUE Evaluate(ZA_Script_Context* context, ZA_Script_Scope* scope) const override;
  int32_t GetType(ZA_Script_Context*, ZA_Script_Scope*) const override { return ZA_SCRIPT_VALUE::kInteger; }
  // Both operands are dereferenced with no null check, so Create must be given non-null left and
  // right expressions.
  bool IsConstant() const override { return left_->IsConstant() && right_->IsConstant(); }
  int32_t GetOperator() const { return op_; }

 private:
  ZA_Script_BinaryOpExp(int32_t op, ZA_Script_Exp* left, ZA_Script_Exp* right)
      : left_(left), right_(right), op_(op) {}
  ZA_Script_Exp* left_ = nullptr;
  ZA_Script_Exp* right_ = nullptr;
  // Holds one of the enum values above.
  int32_t op_ = 0;
};

// Evaluates an expression and checks its type (1 or 2; 0 accepts either);
// a wrong type throws the message at the expression's position.
ZA_SCRIPT_VALUE ZA_EvaluateChecked(const ZA_Script_Exp* expression, ZA_Script_Context* context,
                                   ZA_Script_Scope* scope, int32_t type, const char* message);
