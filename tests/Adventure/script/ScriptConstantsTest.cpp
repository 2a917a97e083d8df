// The predefined constants, checked name by name against a table typed
// independently of the code that defines them.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "Adventure/script/ZA_Script_ID.h"
#include "Adventure/script/ZA_Script_Misc.h"

namespace {

// One expected constant: the name the script uses, the integer it must hold, and for the three
// string constants the text it must hold instead.
struct Constant {
  const char* name;
  // Not checked for the string constants, which all carry 0 here; the loop compares their text
  // instead.
  int32_t value;
  // The only switch between the two checks: a null pointer means an integer constant.
  const char* text;  // non-null for the string constants
};

// Each row is looked up by name, so the order of the groups does not matter. Values are not
// positions: the EMOT group goes from 8 to 12, and the LST group is not ascending. The thirteen
// LSS rows are single bits, from 0x0001 to 0x1000.
constexpr Constant kTable[] = {
    {"DM_NORMAL", 0, nullptr}, {"DM_PREV", 1, nullptr}, {"DM_NEXT", 2, nullptr},

    {"E_WEAPON", 0, nullptr}, {"E_CLOTH", 1, nullptr}, {"E_SHIELD", 2, nullptr}, {"E_HEAD", 3, nullptr},
    {"E_EARINGS", 4, nullptr}, {"E_NECKLACE", 5, nullptr}, {"E_LGLOBE", 6, nullptr}, {"E_RGLOBE", 7, nullptr},
    {"E_LEFTRING", 8, nullptr}, {"E_RIGHTRING", 9, nullptr}, {"E_BELT", 10, nullptr}, {"E_GACBAN", 11, nullptr},
    {"E_SHOES", 12, nullptr}, {"E_ADD", 13, nullptr},

    {"SET_LEV", 0, nullptr}, {"SET_CLASS", 1, nullptr}, {"SET_STR", 2, nullptr}, {"SET_INT", 3, nullptr},
    {"SET_WIS", 4, nullptr}, {"SET_CON", 5, nullptr}, {"SET_DEX", 6, nullptr}, {"SET_HP", 7, nullptr},
    {"SET_MAXHP", 8, nullptr}, {"SET_MP", 9, nullptr}, {"SET_MAXMP", 10, nullptr}, {"SET_EXP", 11, nullptr},
    {"SET_GOLD", 12, nullptr}, {"SET_INVINCIBLE", 13, nullptr}, {"SET_CANTBETARGET", 14, nullptr},
    {"SET_LEVELUPPOINT", 15, nullptr},

    {"HC_PEASANT", 0, nullptr}, {"HC_FIGHTER", 1, nullptr}, {"HC_THIEF", 2, nullptr}, {"HC_WIZARD", 3, nullptr},
    {"HC_CLERIC", 4, nullptr}, {"HC_MONK", 5, nullptr}, {"HG_MALE", 0, nullptr}, {"HG_FEMALE", 1, nullptr},

    {"UI_INVENTORY", 0, nullptr}, {"INV_ITEM", 0, nullptr}, {"INV_SKILL", 1, nullptr}, {"INV_SPELL", 2, nullptr},
    {"INV_CHAT", 3, nullptr}, {"INV_STATUS", 4, nullptr}, {"INV_SKILL2", 5, nullptr}, {"INV_SPELL2", 6, nullptr},
    {"INV_STATUS2", 7, nullptr}, {"INV_ITEM_EXTENDED", 8, nullptr},

    {"EMOT_A1", 0, nullptr}, {"EMOT_A2", 1, nullptr}, {"EMOT_A3", 2, nullptr}, {"EMOT_A4", 3, nullptr},
    {"EMOT_A5", 4, nullptr}, {"EMOT_A6", 5, nullptr}, {"EMOT_A7", 6, nullptr}, {"EMOT_A8", 7, nullptr},
    {"EMOT_A9", 8, nullptr}, {"EMOT_A0", 12, nullptr}, {"EMOT_A_", 13, nullptr}, {"EMOT_B1", 14, nullptr},
    {"EMOT_B2", 15, nullptr}, {"EMOT_B3", 16, nullptr}, {"EMOT_B4", 17, nullptr}, {"EMOT_B5", 18, nullptr},
    {"EMOT_B6", 19, nullptr}, {"EMOT_B7", 20, nullptr}, {"EMOT_B8", 21, nullptr}, {"EMOT_B9", 22, nullptr},
    {"EMOT_B0", 23, nullptr}, {"EMOT_B_", 24, nullptr},

    {"BTN_ITEM", 0, nullptr}, {"BTN_SKILL", 1, nullptr}, {"BTN_SPELL", 2, nullptr}, {"BTN_CHAT", 3, nullptr},
    {"BTN_STATUS", 4, nullptr}, {"BTN_HELP", 5, nullptr}, {"BTN_TOWNMAP", 6, nullptr},
    {"BTN_GROUPVIEW", 7, nullptr},

    {"GAMEOVER", 0, "gameover"}, {"CONTINUE", 0, "continue"}, {"TITLE", 0, "title"},

    {"LSS_PhysicalImmortal", 0x0001, nullptr}, {"LSS_MentalImmortal", 0x0002, nullptr},
    {"LSS_Sleeped", 0x0004, nullptr}, {"LSS_Poisoned", 0x0008, nullptr}, {"LSS_Cursed", 0x0010, nullptr},
    {"LSS_Blessed", 0x0020, nullptr}, {"LSS_ReflectSpell", 0x0040, nullptr}, {"LSS_Coma", 0x0080, nullptr},
    {"LSS_ReflectDamage", 0x0100, nullptr}, {"LSS_Stealth", 0x0200, nullptr}, {"LSS_Blinded", 0x0400, nullptr},
    {"LSS_Shield", 0x0800, nullptr}, {"LSS_Freeze", 0x1000, nullptr},

    {"LST_Coma", 237, nullptr}, {"LST_Poisoned", 133, nullptr}, {"LST_Cursed", 150, nullptr},
};

TEST(ScriptConstants, EveryNameAndValueOfTheTable) {
  // Fixes the row count at 100 when the test is compiled, so adding or dropping a row needs this
  // number changed too; the Size check at the end then ties the context's own count to the same
  // figure.
  static_assert(std::size(kTable) == 100);
  // Nothing is added to this context, so every constant must come from its constructor.
  ZA_Script_Parse_Context context;
  std::set<std::string> names;
  for (const Constant& c : kTable) {
    // Tags any failure in the loop with the row's name, so a mismatch among 100 rows points
    // straight at its row.
    SCOPED_TRACE(c.name);
    // insert returns false in second on a repeated name. A twin row would pass twice and would
    // also let the size check below hide a constant that is missing.
    EXPECT_TRUE(names.insert(c.name).second);  // the table itself has no twin
    ZA_SCRIPT_VALUE v;
    // ASSERT leaves the whole test on failure, so the rows after a missing name go unchecked.
    ASSERT_TRUE(context.FindConstant(c.name, v));
    // For example, GAMEOVER must come back as the string "gameover", not as the 0 stored beside
    // it.
    if (c.text) {
      // The type is asserted before the getter runs, so a value of the wrong type ends the test
      // instead of being read through the wrong getter.
      ASSERT_EQ(v.GetType(), ZA_SCRIPT_VALUE::kString);
      EXPECT_STREQ(v.GetString(), c.text);
    } else {
      ASSERT_EQ(v.GetType(), ZA_SCRIPT_VALUE::kInteger);
      EXPECT_EQ(v.GetInteger(), c.value);
    }
  }
  // Nothing beyond the table, and every entry the context holds is one of it.
  EXPECT_EQ(context.GetConstants()->Size(), std::size(kTable));
  // The equal size and this membership check together make the two sets identical: the context
  // holds no constant the table lacks.
  for (const auto& [name, entry] : context.GetConstants()->Entries()) EXPECT_TRUE(names.count(name)) << name;
}

// Lookup matches case exactly: a lowercase, mixed-case or fully uppercase form of a defined name
// is not found.
TEST(ScriptConstants, NamesAreCaseSensitive) {
  ZA_Script_Parse_Context context;
  ZA_SCRIPT_VALUE v;
  // LSS_COMA differs from the defined LSS_Coma only by case, as does each of the other spellings.
  for (const char* name : {"e_weapon", "Emot_A0", "lss_coma", "Title", "LSS_COMA"})
    EXPECT_FALSE(context.FindConstant(name, v)) << name;
}

}  // namespace
