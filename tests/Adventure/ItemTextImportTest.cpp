/*
 * Checks how ZA_ItemDataTable::ImportText turns underscore-separated text rows into definitions.
 * The type-name column picks the kind, the nine base columns follow, then the kind's own columns.
 * Each RowCase is imported as one row into a fresh table, and its check lambda reads the result
 * through As; a wrong kind makes the reference dynamic_cast throw std::bad_cast. Further tests
 * cover the unread remainder returned by ImportTextRow, pooled text shared between rows, and the
 * line, comment and kind filtering of a whole text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Adventure/ZA_ItemData.h"
#include "Adventure/ZA_ItemDataTable.h"

namespace {
// The nine columns every row starts with, then "_" and the kind's own.
std::string Base(const std::string& name = "N") { return "1_" + name + "_D_pool_free_0_0_0_10"; }
// Equipment columns 10 to 26: durability 50, HP 20, min level 3/4, classes 2/5.
const std::string kEquip = "_50_1/2_-1_300_20_30/31_1_2_3_4_5_6_7_3/4_2/5_8_-9";

// One import case: a label for the trace, the type-name column, the rest of the row, and the
// checks on the single definition it yields.
struct RowCase {
  const char* what;
  const char* typeName;
  std::string row;  // behind the type-name column
  std::function<void(const ZA_ItemData&)> check;
};

template <class T>
const T& As(const ZA_ItemData& d) {
  return dynamic_cast<const T&>(d);
}
}  // namespace

TEST(ZA_ItemData, ImportTextRows) {
  const RowCase cases[] = {
      {"names split at ^, free text keeps it, codes as digits", "Item", "7_Sword^Blade_Disp^X_pool_free^kept_9_357_1234_50",
       [](const ZA_ItemData& d) {
         // The code columns are split into digits. 357 gives ones 7, tens 5 and hundreds 3. 1234
         // gives thousands 1234 / 1000 = 1, hundreds 1234 / 100 = 12, ones 4 and tens 3.
         EXPECT_EQ(d.sprite, 7);
         EXPECT_EQ(d.name, "Sword");
         EXPECT_EQ(d.displayName, "Disp");
         EXPECT_STREQ(d.pooledText, "pool");
         EXPECT_EQ(d.freeText, "free^kept");
         EXPECT_EQ(d.number, 9u);
         EXPECT_EQ(d.codeAOnes, 7);
         EXPECT_EQ(d.codeATens, 5);
         EXPECT_EQ(d.codeAHundreds, 3);
         EXPECT_EQ(d.codeBThousands, 1);
         EXPECT_EQ(d.codeBHundreds, 12u);
         EXPECT_EQ(d.codeBOnes, 4);
         EXPECT_EQ(d.codeBTens, 3);
         EXPECT_EQ(d.price, 50u);
       }},
      {"quoted name keeps blanks and separators", "Item", "1_\"Long_Sword x\"_\"A^B\"_p_\"q\x81\"_z\"_0_0_0_0",
       [](const ZA_ItemData& d) {
         EXPECT_EQ(d.name, "Long_Sword x");
         // After the quotes are removed, the display name is still cut at its first '^': "A^B"
         // leaves "A".
         EXPECT_EQ(d.displayName, "A");
         EXPECT_EQ(d.freeText, "q\x81\"_z");  // a trail byte never closes the quotes
       }},
      {"trail bytes equal to the separators split nothing", "Item", "1_\x81_\x81^^Tail_\x81__p_f_0_0_0_0",
       [](const ZA_ItemData& d) {
         // 0x81 opens a two-byte character, so the '_' and the '^' after it are taken as its
         // second byte. Only the next '^' ends the name, and "Tail" is dropped.
         EXPECT_EQ(d.name, "\x81_\x81^");
         EXPECT_EQ(d.displayName, "\x81_");
       }},
      {"numbers as atoi, runs of separators as one, sprite kept to 16 bits", "Item", "__65537__N___D_p_f_12abc_ -357_x_99999999999",
       [](const ZA_ItemData& d) {
         // 65537 kept to 16 bits is 1. Leading and repeated separators do not create empty
         // columns.
         EXPECT_EQ(d.sprite, 1);
         EXPECT_EQ(d.name, "N");
         EXPECT_EQ(d.number, 12u);
         // " -357" reads as -357. The digit split follows C division, so ones is -7 and hundreds
         // -3, each stored as uint16_t.
         EXPECT_EQ(d.codeAOnes, static_cast<uint16_t>(-7));
         EXPECT_EQ(d.codeAHundreds, static_cast<uint16_t>(-3));
         EXPECT_EQ(d.codeBHundreds, 0u);
         // The 32-bit price keeps only the low 32 bits of 99999999999.
         EXPECT_EQ(d.price, static_cast<uint32_t>(99999999999ULL));
       }},
      {"a short-text column over 255 bytes runs into the next column", "Item",
       "1_N_D_" + std::string(300, 'p') + "_F_9_0_0_0",
       [](const ZA_ItemData& d) {
         // The pooled text stops at 255 bytes. The 45 bytes left become the free-text column, so
         // each later column shifts one place: "F" reads as the number 0 and "9" lands in the
         // codes.
         EXPECT_EQ(std::string(d.pooledText), std::string(255, 'p'));
         EXPECT_EQ(d.freeText, std::string(45, 'p'));
         EXPECT_EQ(d.number, 0u);  // "F"
         EXPECT_EQ(d.codeAOnes, 9);
       }},
      {"row that ends early", "Item", "5_N",
       [](const ZA_ItemData& d) {
         // Columns missing at the row's end leave texts empty and numbers zero.
         EXPECT_EQ(d.name, "N");
         EXPECT_EQ(d.displayName, "");
         EXPECT_STREQ(d.pooledText, "");
         EXPECT_EQ(d.price, 0u);
       }},
      {"bundle count 0 becomes 1", "Potion", Base() + "_0_3",
       [](const ZA_ItemData& d) {
         // A stack maximum below 1 is raised to 1, so the potion is not stackable.
         EXPECT_EQ(d.GetMaxCount(), 1);
         EXPECT_EQ(As<ZA_PotionData>(d).potionKind, 3);
       }},
      {"bundle count -3 becomes 1, potion 18 gives 0", "Potion", Base() + "_-3_18",
       [](const ZA_ItemData& d) {
         EXPECT_EQ(d.GetMaxCount(), 1);
         // A potion kind above 17 is read as 0.
         EXPECT_EQ(As<ZA_PotionData>(d).potionKind, 0);
       }},
      {"potion kind 256 gives 0", "Potion", Base() + "_5_256",
       [](const ZA_ItemData& d) { EXPECT_EQ(As<ZA_PotionData>(d).potionKind, 0); }},
      {"potion kind 273 gives 17", "Potion", Base() + "_5_273",
       [](const ZA_ItemData& d) {
         // The kind is kept to 8 bits first: 273 is 256 + 17, giving 17, while 256 gives 0.
         EXPECT_EQ(As<ZA_PotionData>(d).potionKind, 17);
         EXPECT_TRUE(d.IsStackable());
       }},
      {"drugs without text", "Drugs", Base() + "_9_30_40",
       [](const ZA_ItemData& d) {
         auto& g = As<ZA_DrugsData>(d);
         EXPECT_EQ(g.hpCost, 30u);
         EXPECT_EQ(g.mpGain, 40u);
         EXPECT_EQ(g.drugText, "");
       }},
      {"drugs text whole", "Drugs", Base() + "_9_30_40_\"so_bitter\"",
       [](const ZA_ItemData& d) { EXPECT_EQ(As<ZA_DrugsData>(d).drugText, "so_bitter"); }},
      {"money: count replaced, coin value is the price", "Money", "1_G_G_p_f_0_0_0_25_500",
       [](const ZA_ItemData& d) {
         // For money, the count column is replaced by 2147483647 and the price column supplies
         // coinValue. The trailing 500 is not used.
         EXPECT_EQ(d.GetMaxCount(), 2147483647);
         EXPECT_EQ(As<ZA_MoneyData>(d).coinValue, 25u);
       }},
      {"equipment columns and pair defaults", "Armor", Base() + kEquip + "_anything_2_300_7_1_8_9_10_11",
       [](const ZA_ItemData& d) {
         auto& a = As<ZA_ArmorData>(d);
         // A durability column without a '/' pair gets 100 as its second value, while an unpaired
         // HP column gets a factor of 0.
         EXPECT_EQ(a.durability, 50u);
         EXPECT_EQ(a.durability2, 100u);
         EXPECT_EQ(a.armorBonus, 1u);
         EXPECT_EQ(a.secondBonus, 2u);
         EXPECT_EQ(a.thirdBonus, -1);
         // 300 kept to 8 bits is 300 - 256 = 44.
         EXPECT_EQ(a.fourthBonus, 44);  // 300 kept to 8 bits
         EXPECT_EQ(a.hpBonus, 20u);
         EXPECT_EQ(a.hpFactor, 0u);
         EXPECT_EQ(a.mpBonus, 30u);
         EXPECT_EQ(a.mpFactor, 31u);
         EXPECT_EQ(a.strBonus, 1);
         EXPECT_EQ(a.conBonus, 5);
         EXPECT_EQ(a.sixthValue, 6);
         EXPECT_EQ(a.nature, 7);
         EXPECT_EQ(a.minLevel, 3);
         EXPECT_EQ(a.minLevel2, 4);
         // Both maximum levels come out as 127 although kEquip holds no column for them.
         EXPECT_EQ(a.maxLevel, 127);
         EXPECT_EQ(a.maxLevel2, 127);
         EXPECT_EQ(a.requiredClass, 2);
         EXPECT_EQ(a.forbiddenClass, 5);
         EXPECT_EQ(a.lastTotalBonus1, 8);
         EXPECT_EQ(a.lastTotalBonus2, -9);
         // The first armour column is skipped, whatever it holds. Slot, look and colour come
         // before the gender restriction.
         EXPECT_EQ(a.armorSlot, 2);
         EXPECT_EQ(a.armorLook, 300);
         EXPECT_EQ(a.lookColor, 7);
         EXPECT_EQ(a.genderRestriction, 1);
         EXPECT_EQ(a.armorExtra1, 8);
         EXPECT_EQ(a.lookOffset, 9);
         EXPECT_EQ(a.armorExtra2, 10);
         EXPECT_EQ(a.armorExtraValue, 11u);
         // No column is read for the last byte, so the final "11" goes to armorExtraValue and this
         // stays 0.
         EXPECT_EQ(a.armorLastByte, 0);
       }},
      {"short armour row", "Armor", Base() + kEquip + "_x_3_12_4",
       [](const ZA_ItemData& d) {
         auto& a = As<ZA_ArmorData>(d);
         EXPECT_EQ(a.armorSlot, 3);
         EXPECT_EQ(a.lookColor, 4);
         // Columns missing from a short armour row stay zero.
         EXPECT_EQ(a.genderRestriction, 0);
         EXPECT_EQ(a.armorExtraValue, 0u);
       }},
      {"damage forms, hex look, letter x skips two columns", "TwoHandedWeapon", Base() + kEquip + "_3m7_5_77_1A_2_x_both hands",
       [](const ZA_ItemData& d) {
         auto& w = As<ZA_TwoHandedWeaponData>(d);
         // The damage text is kept as written, and "3m7" gives min 3 and max 7. A bare "5" gives 5
         // for both.
         EXPECT_EQ(w.damageText[0], "3m7");
         EXPECT_EQ(w.damageMin[0], 3);
         EXPECT_EQ(w.damageMax[0], 7);
         // Imported definitions get their damage table built from each pair at once.
         EXPECT_EQ(w.damageTable[0][1], 3);
         EXPECT_EQ(w.damageTable[0][8], 7);
         EXPECT_EQ(w.damageMin[1], 5);
         EXPECT_EQ(w.damageMax[1], 5);
         EXPECT_EQ(w.damageTable[1][4], 5);
         EXPECT_EQ(w.weaponNumber, 77u);
         // The look column is read as hex: "1A" gives 0x1A. In the next case, "zz" gives 0.
         EXPECT_EQ(w.weaponLook, 0x1A);
         EXPECT_EQ(w.weaponExtraByte, 2);
         EXPECT_EQ(w.extraKind, 0u);
         EXPECT_EQ(w.extraText, "");
         EXPECT_EQ(w.extraCount, 0);
         EXPECT_EQ(w.twoHandedText, "both hands");
       }},
      {"letter a reads text and count", "TwoHandedWeapon", Base() + kEquip + "_1m2_1_1_zz_0_apple_\"ex_tra\"_12_th",
       [](const ZA_ItemData& d) {
         auto& w = As<ZA_TwoHandedWeaponData>(d);
         // The look "zz" gives 0. A column starting with lowercase 'a' sets extraKind 1 and reads
         // a text and a count; the limit takes the same count.
         EXPECT_EQ(w.weaponLook, 0);
         EXPECT_EQ(w.extraKind, 1u);
         EXPECT_EQ(w.extraText, "ex_tra");
         EXPECT_EQ(w.extraCount, 12);
         EXPECT_EQ(w.extraCountLimit, 12);
         EXPECT_EQ(w.twoHandedText, "th");
       }},
      {"letter u, staff columns after it", "Staff", Base() + kEquip + "_2mm9_0_0_0x1f_0_u_t_4_7_8_9_glow",
       [](const ZA_ItemData& d) {
         auto& s = As<ZA_StaffData>(d);
         EXPECT_EQ(s.damageMin[0], 2);
         // Repeated 'm' between the numbers acts as one, so "2mm9" gives 2 to 9.
         EXPECT_EQ(s.damageMax[0], 9);
         // A "0x" prefix is accepted in the hex look column.
         EXPECT_EQ(s.weaponLook, 0x1F);
         // 'u' sets extraKind 2. Its text and count columns come before the three staff values and
         // the staff text.
         EXPECT_EQ(s.extraKind, 2u);
         EXPECT_EQ(s.extraCount, 4);
         EXPECT_EQ(s.staffValues[0], 7u);
         EXPECT_EQ(s.staffValues[2], 9u);
         EXPECT_EQ(s.staffText, "glow");
       }},
      {"capital A is no letter", "Staff", Base() + kEquip + "_1_1_1_1_1_Apple_4_5_6",
       [](const ZA_ItemData& d) {
         auto& s = As<ZA_StaffData>(d);
         EXPECT_EQ(s.extraKind, 0u);
         // An uppercase 'A' is not a letter code, so no text or count is read and the next column
         // is already the first staff value.
         EXPECT_EQ(s.staffValues[0], 4u);
         EXPECT_EQ(s.staffText, "");
       }},
      {"projectile reads as a weapon", "Projectile", Base() + kEquip + "_2m4",
       [](const ZA_ItemData& d) {
         auto& w = As<ZA_WeaponData>(d);
         EXPECT_EQ(w.damageMax[0], 4);
         // Only the first damage pair is present, so the second pair stays zero.
         EXPECT_EQ(w.damageMin[1], 0);
         EXPECT_STREQ(d.GetTypeName(), "Projectile");
       }},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.what);
    ZA_ItemDataTable table;
    // Each row goes into a fresh table. Exactly one definition, of the named kind, must result.
    ASSERT_EQ(table.ImportText(std::string(c.typeName) + "_" + c.row), 1);
    ASSERT_STREQ(table.GetAt(0)->GetTypeName(), c.typeName);
    c.check(*table.GetAt(0));
  }
}

TEST(ZA_ItemData, ImportReturnsTheRestOfTheRow) {
  ZA_ItemData d;
  // ImportTextRow returns what is left of the row after the kind's own columns.
  EXPECT_EQ(d.ImportTextRow("1_N_D_p_f_0_0_0_10_rest_of_row"), "rest_of_row");
  ZA_WeaponData w;
  // 'q' is not a letter code, so the weapon stops after that column and the remainder is "after".
  EXPECT_EQ(w.ImportTextRow(Base() + kEquip + "_1_1_1_1_1_q_after"), "after");
  // The row constructor runs the kind's own import.
  ZA_PotionData p(Base() + "_40_2");
  EXPECT_EQ(p.GetMaxCount(), 40);
  EXPECT_EQ(p.potionKind, 2);
}

// Rows whose pooled texts are equal point at one shared copy.
TEST(ZA_ItemData, RowsWithEqualPooledTextShareIt) {
  ZA_ItemDataTable table;
  ASSERT_EQ(table.ImportText("Item_1_A_A_same_f_0_0_0_0\nItem_2_B_B_same_g_0_0_0_0\n"), 2);
  EXPECT_EQ(table.GetAt(0)->pooledText, table.GetAt(1)->pooledText);
}

// Lines starting with ';' and blank lines are skipped, and "\r\n", "\n" and a lone "\r" all end a
// line. Rows of the kind Equip or of an unknown kind are not added. A last line without a line end
// is still read.
TEST(ZA_ItemDataTable, ImportTextLinesCommentsAndUnknownKinds) {
  ZA_ItemDataTable table;
  const std::string text =
      "; comment line\r\n"
      ";Item_1_Hidden_x_p_f_0_0_0_0\r\n"
      "\r\n\r\n"
      "Item_1_First_x_p_f_0_0_0_0\n"
      "Equip_1_Abstract_x_p_f_0_0_0_0\r"
      "Sword_1_Unknown_x_p_f_0_0_0_0\r\n"
      "Money_1_Gold_x_p_f_0_0_0_3\r\n"
      "Item_1_First_second_p_f_0_0_0_0";  // no line end; same name
  // Three rows are added: First, Gold and the duplicate First.
  EXPECT_EQ(table.ImportText(text), 3);
  EXPECT_EQ(table.FindByName("Hidden"), nullptr);
  EXPECT_EQ(table.FindByName("Abstract"), nullptr);
  EXPECT_EQ(table.FindByName("Unknown"), nullptr);
  ASSERT_NE(table.FindByName("Gold"), nullptr);
  // With two rows named "First", FindByName returns the earlier one.
  EXPECT_EQ(table.FindByName("First"), table.GetAt(0));
  EXPECT_EQ(table.FindByName(static_cast<const char*>(nullptr)), nullptr);
  EXPECT_EQ(table.ImportText(""), 0);
}
