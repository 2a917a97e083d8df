/*
 * Evaluates script expression trees: constants, variables found in a scope, calls to built-in
 * functions found in the scope, logical not, and binary operators. Evaluation recurses through
 * Evaluate. Each type error, unknown name or bad operation is thrown as a new ZA_SCRIPT_EXCEPTION
 * that carries the line and column of the element at fault. Texts created during evaluation, both
 * function results and concatenations, are copied into memory obtained from the context, so the
 * borrowed value views remain valid for the running script. Integer arithmetic wraps at 32 bits.
 */
#include "Adventure/script/ZA_Script_Exp.h"

#include <cstring>


#include "Adventure/script/ZA_Script_Context.h"

const ClassInfo ZA_Script_Exp::classInfo{nullptr, &ZA_Script_Element::classInfo};
const ClassInfo ZA_Script_ConstExp::classInfo{nullptr, &ZA_Script_Exp::classInfo};
const ClassInfo ZA_Script_VarExp::classInfo{nullptr, &ZA_Script_Exp::classInfo};
const ClassInfo ZA_Script_ExpList::classInfo{nullptr, &ZA_Script_Element::classInfo};
const ClassInfo ZA_Script_FuncExp::classInfo{nullptr, &ZA_Script_Exp::classInfo};
const ClassInfo ZA_Script_UnaryOpExp::classInfo{nullptr, &ZA_Script_Exp::classInfo};
const ClassInfo ZA_Script_BinaryOpExp::classInfo{nullptr, &ZA_Script_Exp::classInfo};

namespace {

// The message is passed through %s, so a percent sign in it is printed as it stands.
[[noreturn]] void Fail(const ZA_Script_Element* at, const char* message) {
  throw new ZA_SCRIPT_EXCEPTION(0, at->GetLine(), at->GetColumn(), "%s", message);
}

// A string value whose text is null acts as the empty text.
const char* TextOf(const ZA_SCRIPT_VALUE& v) { return v.GetString() ? v.GetString() : ""; }

int32_t CompareTexts(const char* a, const char* b) {
  // Unsigned bytes; a prefix is the smaller.
  const int r = std::strcmp(a, b);
  // strcmp guarantees only the sign of its result, so that sign is folded to -1, 0 or 1.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool Known(int32_t type) { return type == ZA_SCRIPT_VALUE::kInteger || type == ZA_SCRIPT_VALUE::kString; }

}  // namespace

// A type of 0 accepts any result. Otherwise a mismatch fails at the expression with the given
// message; for example, kInteger with a text result throws.
ZA_SCRIPT_VALUE ZA_EvaluateChecked(const ZA_Script_Exp* expression, ZA_Script_Context* context,
                                   ZA_Script_Scope* scope, int32_t type, const char* message) {
  ZA_SCRIPT_VALUE v = expression->Evaluate(context, scope);
  if (type != 0 && v.GetType() != type) Fail(expression, message);
  return v;
}

// ---- constants and variables ----------------------------------------------------

ZA_Script_ConstExp* ZA_Script_ConstExp::CreateInteger(int32_t value) {
  return new ZA_Script_ConstExp(ZA_SCRIPT_VALUE(value));
}

ZA_Script_ConstExp* ZA_Script_ConstExp::CreateString(ZA_Script_StringAllocator* pool, const char* text) {
  // Returns null and builds nothing when there is no pool or the copy fails. On success, the
  // constant points at the pool's copy, not at text.
  if (!pool) return nullptr;
  const char* copy = pool->AllocString(text);
  if (!copy) return nullptr;
  return new ZA_Script_ConstExp(ZA_SCRIPT_VALUE(copy));
}

ZA_Script_VarExp* ZA_Script_VarExp::Create(const char* name) { return new ZA_Script_VarExp(name); }

ZA_SCRIPT_VALUE ZA_Script_VarExp::Evaluate(ZA_Script_Context*, ZA_Script_Scope* scope) const {
  ZA_SCRIPT_VALUE v;
  // A missing scope is reported the same way as an unknown name.
  if (!scope || !scope->FindVariable(name_, v))
    throw new ZA_SCRIPT_EXCEPTION(0, GetLine(), GetColumn(), "variable '%s' not found", name_.c_str());
  return v;
}

int32_t ZA_Script_VarExp::GetType(ZA_Script_Context*, ZA_Script_Scope* scope) const {
  // 0 means the type cannot be known here.
  return scope ? scope->GetVariableType(name_) : 0;
}

// ---- calls -------------------------------------------------------------------------

ZA_Script_ExpList* ZA_Script_ExpList::Create(int32_t count) {
  // The count is clamped to 0..kMaxCount, which is what lets FuncExp::Evaluate use a fixed array
  // of kMaxCount values.
  if (count < 0) count = 0;
  if (count > kMaxCount) count = kMaxCount;
  return new ZA_Script_ExpList(count);
}

void ZA_Script_ExpList::SetExp(int32_t index, ZA_Script_Exp* expression) {
  // Out-of-range indexes are ignored, and GetExp returns null for them.
  if (index >= 0 && index < count_) expressions_[index] = expression;
}

ZA_Script_Exp* ZA_Script_ExpList::GetExp(int32_t index) const {
  return index >= 0 && index < count_ ? expressions_[index] : nullptr;
}

void ZA_Script_ExpList::EvaluateAll(ZA_Script_Context* context, ZA_Script_Scope* scope,
                                    ZA_SCRIPT_VALUE* values) const {
  // An empty slot evaluates to the integer 0. The values array must have room for count_ entries.
  for (int32_t i = 0; i < count_; ++i)
    values[i] = expressions_[i] ? expressions_[i]->Evaluate(context, scope) : ZA_SCRIPT_VALUE();
}

ZA_Script_FuncExp* ZA_Script_FuncExp::Create(const char* name, ZA_Script_ExpList* args) {
  // A call needs an argument list, even an empty one; with null args, nothing is built.
  if (!args) return nullptr;
  return new ZA_Script_FuncExp(name, args);
}

ZA_SCRIPT_VALUE ZA_Script_FuncExp::Evaluate(ZA_Script_Context* context, ZA_Script_Scope* scope) const {
  // The function is resolved through the scope at each evaluation, not when the tree is built.
  ZA_Script_BuiltIn function = scope ? scope->FindFunction(name_) : nullptr;
  if (!function) throw new ZA_SCRIPT_EXCEPTION(0, GetLine(), GetColumn(), "function '%s' not found", name_.c_str());
  // Arguments live on the stack, so a call nested in its own arguments or a
  // call evaluated again by another execution never overwrites them.
  ZA_SCRIPT_VALUE values[ZA_Script_ExpList::kMaxCount];
  args_->EvaluateAll(context, scope, values);
  ZA_SCRIPT_VALUE result = function(context, scope, args_->GetCount(), values);
  // A text the game returned is valid only during its call: keep a copy
  // that lives as long as the running script.
  if (result.GetType() == ZA_SCRIPT_VALUE::kString && context) {
    const char* copy = context->AllocString(TextOf(result));
    // If the copy fails, the result becomes the empty text rather than keep pointing at the game's
    // text.
    result.SetString(copy ? copy : "");
  }
  return result;
}

int32_t ZA_Script_FuncExp::GetType(ZA_Script_Context*, ZA_Script_Scope* scope) const {
  return scope ? scope->GetFunctionType(name_) : 0;
}

// ---- operators ----------------------------------------------------------------------

ZA_Script_UnaryOpExp* ZA_Script_UnaryOpExp::CreateNot(ZA_Script_Exp* operand) {
  if (!operand) return nullptr;
  return new ZA_Script_UnaryOpExp(operand);
}

ZA_SCRIPT_VALUE ZA_Script_UnaryOpExp::Evaluate(ZA_Script_Context* context, ZA_Script_Scope* scope) const {
  const ZA_SCRIPT_VALUE v = operand_->Evaluate(context, scope);
  // Any nonzero integer gives 0, and 0 gives 1; a text operand fails.
  if (v.GetType() != ZA_SCRIPT_VALUE::kInteger) Fail(operand_, "type error : type of operand of operator ! must be INT");
  return ZA_SCRIPT_VALUE(v.GetInteger() == 0 ? 1 : 0);
}

ZA_Script_BinaryOpExp* ZA_Script_BinaryOpExp::Create(int32_t op, ZA_Script_Exp* left, ZA_Script_Exp* right) {
  // Operators outside kAnd..kBitOr are refused with null.
  if (!left || !right || op < kAnd || op > kBitOr) return nullptr;
  return new ZA_Script_BinaryOpExp(op, left, right);
}

ZA_SCRIPT_VALUE ZA_Script_BinaryOpExp::Evaluate(ZA_Script_Context* context, ZA_Script_Scope* scope) const {
  // Both sides always run: && and || do not short-circuit.
  const ZA_SCRIPT_VALUE l = left_->Evaluate(context, scope);
  const ZA_SCRIPT_VALUE r = right_->Evaluate(context, scope);
  // The types are checked only after both sides have run, so the right side's effects happen even
  // when the left side fails.
  if (!Known(l.GetType())) Fail(left_, "type error : cannot determine types of operands");
  if (!Known(r.GetType())) Fail(right_, "type error : cannot determine types of operands");

  const bool ints = l.GetType() == ZA_SCRIPT_VALUE::kInteger && r.GetType() == ZA_SCRIPT_VALUE::kInteger;
  switch (op_) {
    case kEqual:
    case kLessEqual:
    case kLess:
    case kGreaterEqual:
    case kGreater: {
      // Both values must have the same type. Texts compare bytewise, so "ab" < "abc" < "b".
      if (l.GetType() != r.GetType()) Fail(this, "type error : type mismatch for two operands of binary operator");
      int32_t c;
      if (ints)
        c = l.GetInteger() < r.GetInteger() ? -1 : (l.GetInteger() > r.GetInteger() ? 1 : 0);
      else
        c = CompareTexts(TextOf(l), TextOf(r));
      bool result = false;
      switch (op_) {
        case kEqual: result = c == 0; break;
        case kLessEqual: result = c <= 0; break;
        case kLess: result = c < 0; break;
        case kGreaterEqual: result = c >= 0; break;
        default: result = c > 0; break;
      }
      return ZA_SCRIPT_VALUE(result ? 1 : 0);
    }
    case kAdd: {
      if (l.GetType() != r.GetType()) Fail(left_, "type error : types of both operands must be same");
      if (ints)
        return ZA_SCRIPT_VALUE(static_cast<int32_t>(static_cast<uint32_t>(l.GetInteger()) +
                                                    static_cast<uint32_t>(r.GetInteger())));
      const char* a = TextOf(l);
      const char* b = TextOf(r);
      const size_t la = std::strlen(a), lb = std::strlen(b);
      // The combined length is checked before allocating; "abc" + "de" needs 5 characters.
      if (la + lb > kMaxStringLength) Fail(this, "string too long");
      if (!context) Fail(this, "no running script to hold the text");
      char* out = context->Allocate(static_cast<int32_t>(la + lb));
      if (!out) Fail(this, "out of memory");
      std::memcpy(out, a, la);
      // Copying lb + 1 bytes brings the second text's terminator along.
      std::memcpy(out + la, b, lb + 1);
      return ZA_SCRIPT_VALUE(out);
    }
    default:
      break;
  }

  // The remaining operators take integers only.
  static const char kIntOnly[] = "type error : type of operand of operator & and | must be INT";
  // The message names & and |, but it is used for every remaining operator.
  if (l.GetType() != ZA_SCRIPT_VALUE::kInteger) Fail(left_, kIntOnly);
  if (r.GetType() != ZA_SCRIPT_VALUE::kInteger) Fail(right_, kIntOnly);
  const int32_t a = l.GetInteger(), b = r.GetInteger();
  const uint32_t ua = static_cast<uint32_t>(a), ub = static_cast<uint32_t>(b);
  switch (op_) {
    // Logical and and or yield 0 or 1: 2 && 4 is 1, while 2 & 4 is 0.
    case kAnd: return ZA_SCRIPT_VALUE(a != 0 && b != 0 ? 1 : 0);
    case kOr: return ZA_SCRIPT_VALUE(a != 0 || b != 0 ? 1 : 0);
    case kSubtract: return ZA_SCRIPT_VALUE(static_cast<int32_t>(ua - ub));
    // Products wrap: 65536 * 65536 gives 0.
    case kMultiply: return ZA_SCRIPT_VALUE(static_cast<int32_t>(ua * ub));
    case kDivide:
      if (b == 0) Fail(right_, "divide by zero");
      // The one quotient outside the range wraps as the other operators do.
      if (a == INT32_MIN && b == -1) return ZA_SCRIPT_VALUE(INT32_MIN);
      // Division truncates toward zero, so -7 / 2 is -3.
      return ZA_SCRIPT_VALUE(a / b);
    case kBitAnd: return ZA_SCRIPT_VALUE(static_cast<int32_t>(ua & ub));
    default: return ZA_SCRIPT_VALUE(static_cast<int32_t>(ua | ub));
  }
}
