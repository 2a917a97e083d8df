/*
 * Implements the built-in functions scripts may call and registers each in a scope by name with
 * its declared result type. Every built-in takes the context, scope, argument count and argument
 * array; the object queries turn their first argument into a game object id through the context
 * and then ask the context's game interface. Target does those shared checks, and IntOfObject
 * stamps out each one-argument integer query from an interface member pointer. kBuiltIns is the
 * one list that registration walks.
 */
#include "Adventure/script/ZA_Script_Func.h"

#include "Adventure/script/ZA_Script_Context.h"

// Built-ins never throw: a missing or mistyped argument, an object that no
// longer resolves or a missing interface gives the default result.

namespace {

using Value = ZA_SCRIPT_VALUE;

// The game object and interface a built-in asks about, or false.
bool Target(ZA_Script_Context* context, int32_t argc, const Value* argv, int32_t needed, uint32_t& id,
            ZA_Script_Interface*& iface) {
  // Checks run cheapest first: context, argument count and array, then resolving the first
  // argument (a name or a handle) to an id, the integer type of a second argument when two are
  // needed, and finally the interface.
  if (!context || argc < needed || !argv) return false;
  if (!context->ResolveObjectId(argv[0], id)) return false;
  if (needed >= 2 && argv[1].GetType() != Value::kInteger) return false;
  iface = context->GetInterface();
  return iface != nullptr;
}

// The member pointer is a template argument, so each instantiation is its own plain function with
// the built-in signature; IntOfObject<&ZA_Script_Interface::GetLocX> calls iface->GetLocX(id).
template <int32_t (ZA_Script_Interface::*Op)(uint32_t)>
Value IntOfObject(ZA_Script_Context* context, ZA_Script_Scope*, int32_t argc, const Value* argv) {
  uint32_t id = 0;
  ZA_Script_Interface* iface = nullptr;
  if (!Target(context, argc, argv, 1, id, iface)) return Value(0);
  return Value((iface->*Op)(id));
}

Value GetName(ZA_Script_Context* context, ZA_Script_Scope*, int32_t argc, const Value* argv) {
  uint32_t id = 0;
  ZA_Script_Interface* iface = nullptr;
  // String built-ins fall back to the empty text, integer ones to 0, and a null name from the
  // interface is turned into the empty text.
  if (!Target(context, argc, argv, 1, id, iface)) return Value("");
  const char* text = iface->GetName(id);
  return Value(text ? text : "");
}

// Needs no interface: it returns whatever the context resolves the first argument to.
Value GetObjNum(ZA_Script_Context* context, ZA_Script_Scope*, int32_t argc, const Value* argv) {
  if (!context || argc < 1 || !argv) return Value(0);
  return Value(context->ResolveObject(argv[0]));
}

Value CheckItemExist(ZA_Script_Context* context, ZA_Script_Scope*, int32_t argc, const Value* argv) {
  uint32_t id = 0;
  ZA_Script_Interface* iface = nullptr;
  if (!Target(context, argc, argv, 2, id, iface)) return Value(0);
  // Target has already checked that the second argument is an integer, so GetInteger reads a real
  // integer here.
  return Value(iface->CheckItemExist(id, argv[1].GetInteger()));
}

Value GetItemName(ZA_Script_Context* context, ZA_Script_Scope*, int32_t argc, const Value* argv) {
  uint32_t id = 0;
  ZA_Script_Interface* iface = nullptr;
  if (!Target(context, argc, argv, 2, id, iface)) return Value("");
  const char* text = iface->GetItemName(id, argv[1].GetInteger());
  return Value(text ? text : "");
}

// Takes no arguments, so the count and array are ignored.
Value GetMonsterCount(ZA_Script_Context* context, ZA_Script_Scope*, int32_t, const Value*) {
  ZA_Script_Interface* iface = context ? context->GetInterface() : nullptr;
  return Value(iface ? iface->GetMonsterCount() : 0);
}

Value Abs(ZA_Script_Context*, ZA_Script_Scope*, int32_t argc, const Value* argv) {
  if (argc < 1 || !argv || argv[0].GetType() != Value::kInteger) return Value(0);
  // Negated in unsigned arithmetic so no signed overflow can occur: -5 gives 0u - 0xFFFFFFFB = 5.
  const int32_t v = argv[0].GetInteger();
  // The absolute value of the smallest integer wraps to itself.
  return Value(v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v);
}

// One table row: the script-visible name, the declared result type and the function.
struct BuiltIn {
  const char* name;
  int32_t type;
  ZA_Script_BuiltIn function;
};

// Rows are registered in this order.
const BuiltIn kBuiltIns[] = {
    {"GetName", Value::kString, GetName},
    {"GetLocX", Value::kInteger, IntOfObject<&ZA_Script_Interface::GetLocX>},
    {"GetLocY", Value::kInteger, IntOfObject<&ZA_Script_Interface::GetLocY>},
    {"GetObjNum", Value::kInteger, GetObjNum},
    {"GetHumanGender", Value::kInteger, IntOfObject<&ZA_Script_Interface::GetHumanGender>},
    {"GetObjSpelledState", Value::kInteger, IntOfObject<&ZA_Script_Interface::GetObjSpelledState>},
    {"CheckObjExist", Value::kInteger, IntOfObject<&ZA_Script_Interface::CheckObjExist>},
    {"CheckItemExist", Value::kInteger, CheckItemExist},
    {"GetItemName", Value::kString, GetItemName},
    {"GetJob", Value::kInteger, IntOfObject<&ZA_Script_Interface::GetJob>},
    {"GetMonsterCount", Value::kInteger, GetMonsterCount},
    {"abs", Value::kInteger, Abs},
};

}  // namespace

void ZA_RegisterBuiltInFunctions(ZA_Script_Scope* scope) {
  if (!scope) return;
  // Each row goes to the scope with its declared type; a null scope registers nothing.
  for (const BuiltIn& b : kBuiltIns) scope->DefineFunction(b.name, b.type, b.function);
}
