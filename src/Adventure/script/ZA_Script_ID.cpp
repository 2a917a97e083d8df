/*
 * Implements the parse context, which owns three helpers for one compiled script: the object list
 * that deletes the statement tree, the string pool, and the table of predefined constants. The
 * constructor makes all three and then fills the table. String constants are copied into the pool
 * before entering the table, so their values point at memory that lives exactly as long as the
 * context. The two FindConstant overloads read the table for the lexer, one taking a C string and
 * one a string_view.
 */
#include "Adventure/script/ZA_Script_ID.h"

#include <iterator>

// Records LObject as the parent class in the class information.
const ClassInfo ZA_Script_Parse_Context::classInfo{nullptr, &LObject::classInfo};

// All three helpers exist before DefineConstants runs, since filling the table uses both the pool
// and the constant table.
ZA_Script_Parse_Context::ZA_Script_Parse_Context()
    : objects_(new ZA_Script_ObjectDeallocator),
      strings_(new ZA_Script_StringAllocator),
      constants_(new ZA_Script_IDs) {
  // A virtual call from the constructor reaches this class's own table,
  // which is what every parse context starts with.
  ZA_Script_Parse_Context::DefineConstants();
}

ZA_Script_Parse_Context::~ZA_Script_Parse_Context() {
  // The statement tree first: its objects may still point at pooled texts.
  delete objects_;
  // The pool goes after the object list, so no tree object outlives the texts it may point at.
  delete strings_;
  delete constants_;
}

// A null name is refused; otherwise the result is whatever the table's Add reports.
bool ZA_Script_Parse_Context::DefineIntConstant(const char* name, int32_t value) {
  if (!name) return false;
  return constants_->Add(name, ZA_SCRIPT_VALUE(value));
}

bool ZA_Script_Parse_Context::DefineStringConstant(const char* name, const char* text) {
  if (!name) return false;
  // Copying into the pool means the constant never refers to the caller's text; a null text is
  // copied as empty.
  const char* copy = strings_->AllocString(text);
  return constants_->Add(name, ZA_SCRIPT_VALUE(copy));
}

bool ZA_Script_Parse_Context::FindConstant(const char* name, ZA_SCRIPT_VALUE& out) const {
  // Only this overload guards against a null name; the string_view one passes the view straight
  // on.
  return name && constants_->Get(name, out);
}

bool ZA_Script_Parse_Context::FindConstant(std::string_view name, ZA_SCRIPT_VALUE& out) const {
  return constants_->Get(name, out);
}

// From here on the object list, not the caller, deletes the object.
void ZA_Script_Parse_Context::RegisterObject(LObject* object) { objects_->Register(object); }

namespace {
// A name and its integer value, one row of a constant table.
struct IntConstant {
  const char* name;
  int32_t value;
};

// In definition order, group by group.
constexpr IntConstant kIntConstants[] = {
    // Helper-window buttons.
    {"DM_NORMAL", 0}, {"DM_PREV", 1}, {"DM_NEXT", 2},
    // Equipment slots.
    {"E_WEAPON", 0}, {"E_CLOTH", 1}, {"E_SHIELD", 2}, {"E_HEAD", 3}, {"E_EARINGS", 4},
    {"E_NECKLACE", 5}, {"E_LGLOBE", 6}, {"E_RGLOBE", 7}, {"E_LEFTRING", 8}, {"E_RIGHTRING", 9},
    {"E_BELT", 10}, {"E_GACBAN", 11}, {"E_SHOES", 12}, {"E_ADD", 13},
    // Attributes of SET_ATTRIBUTE.
    {"SET_LEV", 0}, {"SET_CLASS", 1}, {"SET_STR", 2}, {"SET_INT", 3}, {"SET_WIS", 4},
    {"SET_CON", 5}, {"SET_DEX", 6}, {"SET_HP", 7}, {"SET_MAXHP", 8}, {"SET_MP", 9},
    {"SET_MAXMP", 10}, {"SET_EXP", 11}, {"SET_GOLD", 12}, {"SET_INVINCIBLE", 13},
    {"SET_CANTBETARGET", 14}, {"SET_LEVELUPPOINT", 15},
    // Human classes and genders.
    {"HC_PEASANT", 0}, {"HC_FIGHTER", 1}, {"HC_THIEF", 2}, {"HC_WIZARD", 3}, {"HC_CLERIC", 4},
    {"HC_MONK", 5}, {"HG_MALE", 0}, {"HG_FEMALE", 1},
    // Panel states.
    {"UI_INVENTORY", 0}, {"INV_ITEM", 0}, {"INV_SKILL", 1}, {"INV_SPELL", 2}, {"INV_CHAT", 3},
    {"INV_STATUS", 4}, {"INV_SKILL2", 5}, {"INV_SPELL2", 6}, {"INV_STATUS2", 7},
    {"INV_ITEM_EXTENDED", 8},
    // Emoticons (9 to 11 unused).
    {"EMOT_A1", 0}, {"EMOT_A2", 1}, {"EMOT_A3", 2}, {"EMOT_A4", 3}, {"EMOT_A5", 4},
    {"EMOT_A6", 5}, {"EMOT_A7", 6}, {"EMOT_A8", 7}, {"EMOT_A9", 8}, {"EMOT_A0", 12},
    {"EMOT_A_", 13}, {"EMOT_B1", 14}, {"EMOT_B2", 15}, {"EMOT_B3", 16}, {"EMOT_B4", 17},
    {"EMOT_B5", 18}, {"EMOT_B6", 19}, {"EMOT_B7", 20}, {"EMOT_B8", 21}, {"EMOT_B9", 22},
    {"EMOT_B0", 23}, {"EMOT_B_", 24},
    // Buttons.
    {"BTN_ITEM", 0}, {"BTN_SKILL", 1}, {"BTN_SPELL", 2}, {"BTN_CHAT", 3}, {"BTN_STATUS", 4},
    {"BTN_HELP", 5}, {"BTN_TOWNMAP", 6}, {"BTN_GROUPVIEW", 7},
};

// The state values are single bits, so scripts can combine them with the bitwise OR operator and
// test them with the bitwise AND operator.
constexpr IntConstant kStateConstants[] = {
    // Timed-effect state bits.
    {"LSS_PhysicalImmortal", 0x0001}, {"LSS_MentalImmortal", 0x0002}, {"LSS_Sleeped", 0x0004},
    {"LSS_Poisoned", 0x0008}, {"LSS_Cursed", 0x0010}, {"LSS_Blessed", 0x0020},
    {"LSS_ReflectSpell", 0x0040}, {"LSS_Coma", 0x0080}, {"LSS_ReflectDamage", 0x0100},
    {"LSS_Stealth", 0x0200}, {"LSS_Blinded", 0x0400}, {"LSS_Shield", 0x0800},
    {"LSS_Freeze", 0x1000},
    // Timed-effect types.
    {"LST_Coma", 237}, {"LST_Poisoned", 133}, {"LST_Cursed", 150},
};
}  // namespace

// Definition order is the integer groups, then the three movie-name strings, then the state bits
// and effect types.
void ZA_Script_Parse_Context::DefineConstants() {
  for (const IntConstant& c : kIntConstants) DefineIntConstant(c.name, c.value);
  // Movie names.
  DefineStringConstant("GAMEOVER", "gameover");
  DefineStringConstant("CONTINUE", "continue");
  DefineStringConstant("TITLE", "title");
  // The state constants are defined last, after the movie names.
  for (const IntConstant& c : kStateConstants) DefineIntConstant(c.name, c.value);
}
