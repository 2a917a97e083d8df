#include "support/formats/AdventureSampleData.h"

#include <stdexcept>
#include <string>

#include "Adventure/ZA_ActionData.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_MonsterDataTable.h"
#include "Adventure/ZA_TextColumns.h"
#include "support/formats/CharacterTextWriter.h"
#include "support/formats/MapFileWriter.h"

namespace adventure_sample {

std::string ItemTableText() {
  // Columns: sprite, name, display name, pooled text, free text, number,
  // code A, code B, price, then the kind's own.
  return
      "; item definitions of the sample adventure\r\n"
      "Weapon_101_목검^Wooden Sword_목검_weapon_\"A practice sword\"_1_0_0_120_"
      "1000/100_3/0_0_0_0_0_0_0_0_0_0_0_0_1/0_0/0_0_0_"
      "3m7_2m4_1_1A_0_x\r\n"
      "Projectile_102_화살_화살_arrow_\"Arrows\"_2_0_0_5_"
      "500_0_0_0_0_0_0_0_0_0_0_0_0_1/0_0/0_0_0_"
      "2m5_1m3_2_2B_0_x\r\n"
      "Staff_103_지팡이_지팡이_staff_\"A wooden staff\"_3_0_0_300_"
      "800_1_0_0_0_10_0_0_2_0_0_0_0_1/0_3/0_0_0_"
      "1m4_1m2_3_3C_0_x_5_6_7_\"Glows faintly\"\r\n"
      "Armor_201_가죽갑옷_가죽 갑옷_armor_\"Leather armour\"_4_0_0_200_"
      "900/100_4/0_0_0_0_0_0_0_0_0_0_0_0_1/0_0/0_0_0_"
      "-_2_5_3_-1_0_0_0_0\r\n"
      "Item_301_사과_사과_food_\"A red apple\"_5_0_0_10\r\n"
      "Potion_302_빨간물약_빨간 물약_potion_\"Heals a little\"_6_0_0_30_50_1\r\n"
      "Drugs_303_약초_약초_drug_\"Bitter\"_7_0_0_15_20_5_10_\"Tastes bad\"\r\n"
      "Money_304_금화_금화_money_\"Coins\"_8_0_0_1_0\r\n"
      "MonkWeapon_104_너클_너클_knuckle_\"Iron knuckles\"_9_0_0_150_"
      "700_1/0_0_0_0_0_0_0_0_0_0_0_0_1/0_5/0_0_0_"
      "2m6_1m3_4_4D_0_x\r\n"
      "TwoHandedWeapon_105_대검_대검_greatsword_\"A heavy blade\"_10_0_0_500_"
      "1200_5/0_0_0_0_0_0_0_0_0_0_0_0_1/0_0/0_0_0_"
      "5m13_3m9_5_5E_0_x_\"Both hands\"\r\n"
      // Shield, helmet and shoes fit both genders (2): a row that ends
      // before its gender column is for men only.
      "Armor_202_나무방패_나무 방패_shield_\"A wooden shield\"_11_0_0_80_"
      "600_2/0_-3_1_10_5_0_0_0_0_0_0_0_1/0_0/0_0_-2_"
      "-_3_6_0_2_0_0_0_0\r\n"
      "Armor_203_가죽모자_가죽 모자_helmet_\"A leather cap\"_12_0_0_60_"
      "400_1/0_0_0_0_0_0_0_0_0_0_0_0_1/0_0/0_0_0_"
      "-_4_7_0_2_0_0_0_0\r\n"
      "Armor_204_가죽신_가죽 신_shoes_\"Leather shoes\"_13_0_0_40_"
      "300_1/0_0_0_0_0_0_2_0_0_0_0_0_1/0_0/0_0_0_"
      "-_13_8_0_2_0_0_0_0\r\n"
      // A neck piece of nature 2.
      "Armor_205_불목걸이_불 목걸이_necklace_\"Warm to the touch\"_14_0_0_700_"
      "500_0/0_0_0_0_0_0_0_0_0_0_0_2_1/0_0/0_0_0_"
      "-_6_0_0_2_0_0_0_0\r\n"
      "Potion_305_주황물약_주황 물약_potion_\"Heals more\"_15_0_0_100_50_2\r\n"
      "Potion_306_해독제_해독제_potion_\"Cures poison\"_16_0_0_40_50_3\r\n"
      "Potion_307_파란물약_파란 물약_potion_\"Restores mana\"_17_0_0_50_50_11\r\n"
      "Potion_308_부활약_부활약_potion_\"Wakes the fallen\"_18_0_0_500_10_12\r\n"
      "Drugs_309_독초_독초_drug_\"Very bitter\"_19_0_0_25_20_30_40_\"Burns\"\r\n"
      // Goods of the potion merchant beside the potions.
      // Bread is eaten as a potion of the smallest healing.
      "Potion_314_빵_빵_food_\"Fresh from the oven\"_24_0_0_8_20_1\r\n"
      "Item_315_횃불_횃불_tool_\"Lights the way in the dark\"_25_0_0_25\r\n"
      "Item_316_밧줄_밧줄_tool_\"A coil of strong rope\"_26_0_0_40\r\n"
      "Drugs_317_쑥_쑥_drug_\"A bundle of mugwort\"_27_0_0_12_30_2_5_\"Smells green\"\r\n"
      // The coin piles; each holds its price when made.
      "Money_310_금전더미_금전더미_money_\"A heap of gold\"_20_0_0_1000_0\r\n"
      "Money_311_은전더미_은전더미_money_\"A heap of silver\"_21_0_0_100_0\r\n"
      "Money_312_동전더미_동전더미_money_\"A heap of copper\"_22_0_0_10_0\r\n"
      "Money_313_동전_동전_money_\"A copper coin\"_23_0_0_1_0\r\n"
      // What a group healer brings a fallen member round with, and the
      // strong draught a monster keeps for when it is hurt.
      "Potion_318_코마디움_코마디움_potion_\"Brings the fallen round\"_28_0_0_300_10_12\r\n"
      "Potion_319_비상약_비상약_potion_\"Kept for the worst moment\"_29_0_0_150_50_2\r\n";
}

std::string MonsterTableText() {
  // Columns, tab-separated: sprite, name, display name, text, value, level
  // a/b, armour/spare, HP a/b, MP a/b, five bytes, two values, a pair, a
  // value, ratings D/C, a value, three ignored columns, damage min m max,
  // text, byte, text, byte, attack and defence nature.
  return "; monster definitions of the sample adventure\r\n"
         "Monster\t12\t다람쥐^Squirrel\t다람쥐\tsquirrel\t1\t1/2\t90/0\t30/40\t0\t1\t2\t3\t4\t5\t10\t20\t"
         "1/2\t5\t10/20\t0\t-\t-\t-\t1m3\tnut\t0\t-\t0\t0\t0\r\n"
         // The wolf of the den: its nature bites the player's hard (140
         // percent) and shrugs off his blows (50 percent).
         "Monster\t40\t늑대^Wolf\t늑대\twolf\t2\t5/6\t60/1\t200/250\t20\t0\t0\t0\t0\t0\t30\t0\t"
         "0\t0\t15/5\t0\t-\t-\t-\t3m9\tfang\t0\t-\t0\t1\t1\r\n"
         "Monster\t77\t루딘왕^Rudin\t루딘왕\tking\t3\t20\t0/0\t2000\t300/400\t0\t0\t0\t0\t0\t500\t0\t"
         "0\t0\t40/30\t0\t-\t-\t-\t20m60\tcrown\t1\t-\t0\t3\t5\r\n"
         // A band of two: the bandit fights, the herbalist heals and
         // rescues it.
         "Monster\t13\t도적^Bandit\t도적\tbandit\t2\t3/4\t70/0\t80/100\t0\t0\t0\t0\t0\t0\t20\t0\t"
         "0\t0\t20/10\t0\t-\t-\t-\t2m6\tdagger\t0\t-\t0\t0\t0\r\n"
         "Monster\t14\t약초꾼^Herbalist\t약초꾼\therbalist\t2\t3/4\t80/0\t60/80\t100/120\t0\t0\t0\t0\t0\t20\t0\t"
         "0\t0\t10/20\t0\t-\t-\t-\t1m3\therbs\t0\t-\t0\t0\t0\r\n";
}

std::vector<uint8_t> MonsterTableBytes() { return MonsterTableBytes(MonsterTableText()); }

std::vector<uint8_t> MonsterTableBytes(const std::string& text) {
  // Row by row, like the item table, so that the published table stays.
  std::vector<std::unique_ptr<ZA_MonsterData>> rows;
  ZA_TextColumns lines(text, "\r\n");
  lines.SetQuotes(false);
  std::string_view line;
  while (lines.NextTokenRef(line)) {
    ZA_TextColumns columns(line, "\t");
    auto d = ZA_MonsterDataTable::CreateByTypeName(columns.NextToken(255));
    if (!d) continue;
    d->ImportTextRow(columns.Rest());
    rows.push_back(std::move(d));
  }
  return za_table::WriteTable(rows);
}

std::vector<uint8_t> ItemTableBytes() { return ItemTableBytes(ItemTableText()); }

std::vector<uint8_t> ItemTableBytes(const std::string& text) {
  // Built row by row rather than through a table object, so that making the
  // sample never replaces the process's published table.
  std::vector<std::unique_ptr<ZA_ItemData>> rows;
  ZA_TextColumns lines(text, "\r\n");
  lines.SetQuotes(false);
  std::string_view line;
  while (lines.NextTokenRef(line)) {
    ZA_TextColumns columns(line, "_");
    auto d = ZA_ItemDataTable::CreateByTypeName(columns.NextToken(255));
    if (!d) continue;
    d->ImportTextRow(columns.Rest());
    rows.push_back(std::move(d));
  }
  std::vector<uint8_t> bytes;
  ZA_ByteWriter out(bytes, 1 << 20);
  za_table::WriteCount(out, static_cast<int32_t>(rows.size()));
  for (const auto& d : rows) za_table::WriteRow(out, d->GetTypeName(), *d);
  return bytes;
}

std::string SkillTableText() {
  // Columns, tab-separated: procedure key, icon, name, delay, motion,
  // motion time, sound, extras a/b, five job values, five job motions,
  // target/user/extra effect, area[/size], target kind, two extra bytes,
  // damage percent (0 reads as 100). Effect 1 (the ring), the flights
  // 10000 and 10001 and sounds 1 to 4 exist in the sample set. The client
  // holds each pose of a motion for ten times its motion time in
  // milliseconds, and the player can neither step nor turn until it ends:
  // the plain attack's three poses are over in 0.3 seconds, every other
  // motion's in 0.4.
  return "; skill definitions of the sample adventure\r\n"
         "PlainAttackSkill\t1\t기본공격\t0\t1\t15\t1\t0/0\t0\t0\t0\t0\t0\t1\t1\t1\t1\t1\t0/0/0\t0\tCreature\t"
         "0\t0\t0\r\n"
         "KickSkill\t2\t발차기^Kick\t16\t2\t20\t2\t0/0\t0\t0\t0\t0\t0\t2\t2\t2\t2\t2\t1/0/0\t0\tCreature\t"
         "0\t0\t150\r\n"
         "SenseMonsterSkill\t3\t몬스터감지\t80\t3\t20\t3\t0/0\t0\t0\t0\t0\t0\t3\t3\t3\t3\t3\t0/1/0\t3\tMonster\t"
         "0\t0\t0\r\n"
         // Area 8: the view range around the user, sparing the user's group;
         // it strikes monsters only, never the people of the village.
         "WindBladeSkill\t4\t바람칼날^Wind Blade\t40\t2\t20\t2\t0/0\t0\t0\t0\t0\t0\t2\t2\t2\t2\t2\t1/0/0\t8\t"
         "Monster\t0\t0\t120\r\n"
         "BackStabSkill\t5\t등찌르기^Back Stab\t24\t2\t20\t2\t0/0\t0\t0\t0\t0\t0\t2\t2\t2\t2\t2\t1/0/0\t0\t"
         "Creature\t0\t0\t200\r\n"
         // The skills that cast the sample's skill spells, and the sneak.
         "FreezeSkill\t6\t얼음손^Freeze\t40\t2\t20\t2\t0/0\t0\t0\t0\t0\t0\t2\t2\t2\t2\t2\t1/0/0\t0\t"
         "Creature\t0\t0\t0\r\n"
         "FreezeAttackSkill\t7\t잠의손^Freeze Attack\t40\t2\t20\t2\t0/0\t0\t0\t0\t0\t0\t2\t2\t2\t2\t2\t1/0/0\t0\t"
         "Creature\t0\t0\t0\r\n"
         "PoisonAttackSkill\t8\t독찌르기^Poison Attack\t32\t2\t20\t2\t0/0\t0\t0\t0\t0\t0\t2\t2\t2\t2\t2\t1/0/0\t0\t"
         "Creature\t0\t0\t100\r\n"
         "SneakMoveSkill\t9\t잠행^Sneak Move\t16\t0\t0\t0\t0/0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0/0/0\t0\t"
         "Creature\t0\t0\t0\r\n"
         "RemoveFreezeSkill\t10\t녹이기^Thaw\t40\t3\t20\t3\t0/0\t0\t0\t0\t0\t0\t3\t3\t3\t3\t3\t1/0/0\t0\t"
         "Creature\t0\t0\t0\r\n"
         "PhysicalImmortalSkill\t11\t철벽^Iron Wall\t80\t3\t20\t3\t0/0\t0\t0\t0\t0\t0\t3\t3\t3\t3\t3\t1/0/0\t0\t"
         "Creature\t0\t0\t0\r\n";
}

std::string SpellTableText() {
  // The common columns as in the skill table, then mana cost, argument
  // kind, duration, hostile, power[/text] and the prompt. The attack spell
  // flies from its caster to its target (flight 10000).
  return "; spell definitions of the sample adventure\r\n"
         "StunSpell\t10\t기절\t0\t0\t0\t4\t0/0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0/0/0\t0\tCreature\t"
         "0\t5\t40\t0\t0\t-\r\n"
         "AttackSpell\t11\t공격마법\t1\t4\t20\t3\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t10000/0/0\t0\tCreature\t"
         "10\t2\t0\t1\t30\t\"누구를 공격할까요?\"\r\n"
         "HealSpell\t12\t쿠로\t1\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "5\t2\t0\t0\t50\t\"누구를 치료할까요?\"\r\n"
         "CurseSpell\t13\t저주\t2\t4\t20\t3\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "8\t2\t80\t1\t5\t\"누구를 저주할까요?\"\r\n"
         "SleepSpell\t14\t수면\t2\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "8\t2\t60\t1\t0\t\"누구를 재울까요?\"\r\n"
         "PoisonSpell\t15\t중독\t2\t4\t20\t3\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "8\t2\t80\t1\t3\t\"누구를 중독시킬까요?\"\r\n"
         "CurePoisonSpell\t16\t디베노모\t1\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "5\t2\t0\t0\t0\t\"누구의 독을 풀까요?\"\r\n"
         "RemoveSleepSpell\t17\t디나르콜리\t1\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "5\t2\t0\t0\t0\t\"누구를 깨울까요?\"\r\n"
         "RecoverSpell\t18\t회복\t2\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "20\t2\t0\t0\t100\t\"누구를 회복시킬까요?\"\r\n"
         "SkillSleepSpell\t19\t기술수면\t0\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "0\t2\t40\t1\t0\t-\r\n"
         "SkillFreezeSpell\t20\t기술빙결\t0\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "0\t2\t30\t1\t0\t-\r\n"
         "SkillPoisonSpell\t21\t기술중독\t0\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "0\t2\t80\t1\t3\t-\r\n"
         "PhysicalImmortalSpell\t22\t물리무적\t0\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "0\t2\t50\t0\t0\t-\r\n"
         "BlessSpell\t23\t축복\t0\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "8\t2\t100\t0\t5\t\"누구를 축복할까요?\"\r\n"
         "ShieldSpell\t24\t보호막\t0\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "8\t5\t100\t0\t0\t-\r\n"
         "HealSelfSpell\t25\t자가치유\t0\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "8\t5\t0\t0\t40\t-\r\n"
         "DistantAttackSpell\t26\t원격공격\t1\t4\t20\t3\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "10\t2\t0\t1\t30\t\"누구를 공격할까요?\"\r\n"
         "ArmageddonSpell\t27\t아마겟돈\t8\t4\t20\t3\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "30\t5\t0\t1\t50\t-\r\n"
         "RemoveCurseSpell\t28\t저주해제\t1\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "5\t2\t0\t0\t0\t\"누구의 저주를 풀까요?\"\r\n"
         "CureBlindSpell\t29\t시력회복\t1\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "5\t2\t0\t0\t0\t\"누구의 눈을 뜨게 할까요?\"\r\n"
         "RemoveFreezeSelfSpell\t30\t해빙\t0\t4\t20\t2\t0/0\t0\t0\t0\t0\t0\t4\t4\t4\t4\t4\t1/0/0\t0\tCreature\t"
         "5\t5\t0\t0\t0\t-\r\n";
}

namespace {

// Rows made directly with no procedure, so that the sample neither depends
// on which procedures exist nor replaces the published tables.
template <class Row>
std::vector<uint8_t> SampleActionTableBytes(const std::string& text) {
  std::vector<std::unique_ptr<Row>> rows;
  ZA_TextColumns lines(text, "\r\n");
  lines.SetQuotes(false);
  std::string_view line;
  while (lines.NextTokenRef(line)) {
    ZA_TextColumns columns(line, "\t");
    std::string key = columns.NextToken(255);
    if (key.empty() || key[0] == ';') continue;
    auto d = std::make_unique<Row>(nullptr, key);
    d->ImportTextRow(columns.Rest());
    rows.push_back(std::move(d));
  }
  std::vector<uint8_t> bytes;
  ZA_ByteWriter out(bytes, 1 << 20);
  za_table::WriteCount(out, static_cast<int32_t>(rows.size()));
  for (const auto& d : rows) za_table::WriteRow(out, d->procKey, *d);
  return bytes;
}

}  // namespace

std::vector<uint8_t> SkillTableBytes() { return SkillTableBytes(SkillTableText()); }
std::vector<uint8_t> SpellTableBytes() { return SpellTableBytes(SpellTableText()); }
std::vector<uint8_t> SkillTableBytes(const std::string& text) { return SampleActionTableBytes<ZA_SkillData>(text); }
std::vector<uint8_t> SpellTableBytes(const std::string& text) { return SampleActionTableBytes<ZA_SpellData>(text); }

std::string HumanText() {
  CharacterTextWriter w;
  w.Start()
      .Field("name", "용사")
      .Field("gender", "0")
      .Field("class", "0")
      .Field("hair", "1")
      .Field("color", "0")
      .Field("str", "5")
      .Field("dex", "5")
      .Field("int", "5")
      .Field("wis", "5")
      .Field("con", "5")
      .Field("hit", "50,50")
      .Field("mana", "10,10")
      .Field("exp", "0")
      .Field("lev", "1")
      .Field("levupPt", "0")
      .List("skill", {{0, "기본공격"}, {1, "바람칼날"}, {2, "몬스터감지"}, {3, "잠행"}})
      .List("spell", {{0, "공격마법"}, {1, "쿠로"}})
      .List("inventory", {{0, "빨간물약"}, {1, "사과"}, {2, "금화"}, {3, "파란물약"}})
      .List("equipment", {{0, "목검"}, {0, "가죽갑옷"}, {0, "가죽신"}})
      .End();
  w.Start()
      .Field("name", "\"마을 사람\"")
      .Field("gender", "1")
      .Field("class", "0")
      .Field("hit", "30,30")
      .Field("mana", "0,0")
      .Field("lev", "1")
      .List("equipment", {{0, "가죽모자"}})
      .End();
  w.Start()
      .Field("name", "대장장이")
      .Field("gender", "0")
      .Field("class", "0")
      .Field("hair", "2")
      .Field("color", "2")
      .Field("hit", "60,60")
      .Field("mana", "0,0")
      .Field("lev", "3")
      .List("equipment", {{0, "목검"}, {0, "가죽갑옷"}})
      .End();
  w.Start()
      .Field("name", "촌장")
      .Field("gender", "0")
      .Field("class", "0")
      .Field("hair", "3")
      .Field("color", "1")
      .Field("hit", "40,40")
      .Field("mana", "20,20")
      .Field("lev", "5")
      .End();
  w.Start()
      .Field("name", "시약상인")
      .Field("gender", "1")
      .Field("class", "0")
      .Field("hit", "40,40")
      .Field("mana", "0,0")
      .Field("lev", "2")
      .End();
  w.Start()
      .Field("name", "현자")
      .Field("gender", "0")
      .Field("class", "0")
      .Field("hair", "3")
      .Field("color", "1")
      .Field("hit", "30,30")
      .Field("mana", "50,50")
      .Field("lev", "7")
      .End();
  w.Start()
      .Field("name", "\"주막 주인\"")
      .Field("gender", "0")
      .Field("class", "0")
      .Field("hair", "1")
      .Field("color", "2")
      .Field("hit", "40,40")
      .Field("mana", "0,0")
      .Field("lev", "2")
      .End();
  return w.Text();
}

std::string PatternText() {
  return "// behaviour patterns of the sample adventure\r\n"
         "MON_PATTERN_NAME 습격자\r\n"
         "SPEED 800\r\n"
         "FIRST_ATTACK T\r\n"
         "TARGET_CHANGEABLE T\r\n"
         "SKILL_ATTACK 1 기본공격 100\r\n"
         "DROP_ITEM 2 사과 50 빨간물약 20\r\n"
         "DROP_MONEY 30 60\r\n"
         "DANGER_MESSAGE \"살려 줘!\" 30\r\n"
         "TARGET_SIGHT_RANGE 8\r\n"
         "MON_PATTERN_END\r\n"
         "\r\n"
         "MON_PATTERN_NAME 치유사\r\n"
         "SPEED 1200\r\n"
         "NOWANDERING T\r\n"
         "HEAL_GROUP 50\r\n"
         "DECOMA_GROUP T\r\n"
         "DESPELL_POISON T\r\n"
         "MAGIC_ATTACK 1 공격마법 40\r\n"
         "DANGER_ITEM 빨간물약 20\r\n"
         "DROP_ITEM 1 약초 100\r\n"
         "MON_PATTERN_END\r\n"
         "\r\n"
         "MON_PATTERN_NAME 문지기\r\n"
         "RETURNHOME T\r\n"
         "NOWANDERING T\r\n"
         "TARGET_SIGHT_RANGE 5\r\n"
         "CHASE_SIGHT_RANGE 6\r\n"
         "SKILL_ATTACK 1 기본공격 100\r\n"
         "MON_PATTERN_END\r\n"
         "\r\n"
         "MON_PATTERN_NAME 호위병\r\n"
         "SPEED 900\r\n"
         "NOWANDERING T\r\n"
         "CHASE_GROUP_LEADER 2\r\n"
         "TARGET_CHANGEABLE T\r\n"
         "SKILL_ATTACK 1 기본공격 100\r\n"
         "DANGER_ITEM 비상약 30\r\n"
         "DROP_ITEM 1 빨간물약 100\r\n"
         "DROP_MONEY 50 100\r\n"
         "MON_PATTERN_END\r\n"
         "\r\n"
         "MON_PATTERN_NAME 들짐승\r\n"
         "SPEED 1000\r\n"
         "NOWANDERING T\r\n"
         "TARGET_CHANGEABLE T\r\n"
         "CHASE_SIGHT_RANGE 6\r\n"
         "SKILL_ATTACK 1 기본공격 100\r\n"
         "DROP_ITEM 1 사과 100\r\n"
         "DROP_MONEY 10 100\r\n"
         "MON_PATTERN_END\r\n"
         "\r\n"
         "MON_PATTERN_NAME 굴지기\r\n"
         "SPEED 800\r\n"
         "FIRST_ATTACK T\r\n"
         "NOWANDERING T\r\n"
         "RETURNHOME T\r\n"
         "TARGET_SIGHT_RANGE 3\r\n"
         "CHASE_SIGHT_RANGE 6\r\n"
         "SKILL_ATTACK 1 기본공격 100\r\n"
         "MON_PATTERN_END\r\n";
}

std::string StartScriptText() {
  // A new game sets the story's progress to its beginning, shows the intro
  // and then hands over to the story, which keeps its progress in these
  // global variables: a save holds them, and a loaded game starts the story
  // again from its first line. The intro plays over the screen that the
  // menu's fade left black, before the story brings the player in: that
  // fades the world in, once. The hand-over waits a tick, so that the intro
  // is up before the story's first line runs.
  std::string text = std::string("CreateGVal 0 #") + kStartedFlag + " 0\r\n";
  for (const StoryFoe& foe : kStoryFoes) text += std::string("CreateGVal 0 #") + foe.downFlag + " 0\r\n";
  text += std::string("CreateGVal 0 #") + kExperienceTally + " 0\r\n";
  text += std::string("CreateGVal 0 #") + kSavedX + " " + std::to_string(kPlayerStart.x) + "\r\n";
  text += std::string("CreateGVal 0 #") + kSavedY + " " + std::to_string(kPlayerStart.y) + "\r\n";
  return text + "ShowMovie 0 \"intro\"\r\n" + "TILE_MOVIE_END 1w \"" + kStoryScriptName + "\"\r\n";
}

const StoryFoe& SampleFoe(const char* name) {
  for (const StoryFoe& foe : kStoryFoes)
    if (name && std::string(foe.name) == name) return foe;
  throw std::invalid_argument(std::string("no creature of the story is named \"") + (name ? name : "") + "\"");
}

namespace {

// The lines that answer a creature's fall, indented into its WaitDie block:
// it stays down, the story's experience grows by its share, the message box
// and a sound tell the player, and the game is saved with the player's cell,
// so that neither the fall nor its experience is lost by leaving. Its drop
// is its pattern's.
std::string FallAnswer(const StoryFoe& foe, const std::string& indent) {
  const std::string tally = std::string("#") + kExperienceTally;
  std::string text = indent + "CreateGVal 0 #" + foe.downFlag + " 1\r\n";
  text += indent + "CreateGVal 0 " + tally + " " + tally + " + " + std::to_string(foe.experience) + "\r\n";
  text += indent + "SetCommand \"User\" 0 SET_ATTRIBUTE 11 " + tally + "\r\n";
  text += indent + "CHAT \"User\" 0 SYSTEM_MSG \"" + foe.deathMessage + "\"\r\n";
  text += indent + "PlaySoundEffect 0 " + std::to_string(kFallSound) + "\r\n";
  text += indent + "CreateGVal 0 #" + kSavedX + " _GetLocX(\"User\")\r\n";
  text += indent + "CreateGVal 0 #" + kSavedY + " _GetLocY(\"User\")\r\n";
  text += indent + "Save 0\r\n";
  return text;
}

// A creature of the story, unless it has fallen: made at its cell, given its
// pattern (then `extra`), and its fall answered.
std::string StoryFoeLines(const char* name, Cell at, const char* facing, const char* pattern,
                          const std::string& extra = {}) {
  const StoryFoe& foe = SampleFoe(name);
  const std::string quoted = std::string("\"") + name + "\"";
  std::string text = std::string("Do 0 #") + foe.downFlag + " == 0 {\r\n";
  text +=
      "  CreateCreature 0 " + std::to_string(at.x) + " " + std::to_string(at.y) + " " + facing + " " + quoted + "\r\n";
  text += "  DoAI " + quoted + " 0 \"" + pattern + "\"\r\n" + extra;
  text += "  WaitDie " + quoted + " 0 0 {\r\n" + FallAnswer(foe, "    ") + "  }\r\n";
  return text + "}\r\n";
}

}  // namespace

std::string StoryScriptText() {
  const std::string person = std::string("\"") + kPerson + "\"";
  const std::string started = std::string("#") + kStartedFlag;
  auto quoted = [](const char* text) { return std::string("\"") + text + "\""; };
  auto at = [](Cell c) { return std::to_string(c.x) + " " + std::to_string(c.y); };
  // One script line a source line.
  // clang-format off
  return "TILE_MOVIE_START 1\r\n"
         "CreateCreature 0 " + at(kPersonStart) + " W " + person + "\r\n" +
         // A band far from the start that fights only when attacked; each
         // block starts at the next tick, in this order, so the bandit joins
         // the herbalist's group when both still stand.
         StoryFoeLines(kBandHealer, kBandHealerStart, "W", kHealerPattern) +
         StoryFoeLines(kBandAttacker, kBandAttackerStart, "W", kEscortPattern,
                       std::string("  SetGroup ") + quoted(kBandAttacker) + " 0 " + quoted(kBandHealer) + "\r\n") +
         // The wolf in its den south of the village, out of the first
         // walk's way: far too strong for a newcomer who stays to fight it.
         StoryFoeLines(kWolf, kWolfStart, "N", kDenPattern) +
         // The player where the story left him: the start, or the cell of
         // the save; and the field's music, from the first moment on.
         "ImportUser 0 #" + kSavedX + " #" + kSavedY + " N\r\n"
         "PlayMusic 0 " + std::to_string(kFieldMusic) + "\r\n" +
         // The squirrel near the start. A block goes on beside the lines
         // after it, so what needs the squirrel is inside.
         StoryFoeLines(kMonster, kMonsterStart, "N", kBeastPattern) +
         // A new game: the greeting and the gifts, once, then a save, so
         // that CONTINUE finds this hero and not one of an older game. The
         // way back from the village (and a continued game) is greeted
         // back and saved where the road came in.
         "Do 0 " + started + " == 0 {\r\n"
         "  CHAT \"User\" 0 SYSTEM_MSG " + quoted(kGreeting) + "\r\n"
         "  AddItem \"User\" 0 " + quoted(kGivenItem) + " " + std::to_string(kGivenItemCount) + "\r\n"
         "  AddSkill \"User\" 0 " + quoted(kGivenSkill) + "\r\n"
         "  AddSpell \"User\" 0 " + quoted(kGivenSpell) + "\r\n"
         "  AddEquip \"User\" 0 \"가죽모자\"\r\n"
         "  SetCommand \"User\" 0 SET_ATTRIBUTE 12 " + std::to_string(kGivenGold) + "\r\n"
         "  CreateGVal 0 " + started + " 1\r\n"
         "  Save 0\r\n"
         "} else {\r\n"
         "  CHAT \"User\" 0 SYSTEM_MSG " + quoted(kFieldReturnMessage) + "\r\n"
         "  Save 0\r\n"
         "}\r\n"
         "WaitDie \"User\" 0 0 {\r\n"
         "  ShowMovie 0 \"gameover\"\r\n"
         "  GameOver 1w\r\n"
         "}\r\n"
         "WaitClicked " + person + " 0 1 {\r\n"
         "  CHAT " + person + " 0 NORMAL_MSG \"어서 오게, 젊은이.\"\r\n"
         "  AskMenu " + person + " 1w " + quoted(kQuestion) + " " + quoted(kFirstAnswer) + " " +
         quoted(kSecondAnswer) + "\r\n"
         "  Do 2w #LAST_ASK_MENU_ANSWER == 1 {\r\n"
         "    CHAT " + person + " 0 NORMAL_MSG " + quoted(kFirstReply) + "\r\n"
         "    ZidedWindow " + person + " 0 DM_NEXT 0 " + quoted(kWayPage) + "\r\n"
         "    ShowWorldMap 1w \"들판\" \"마을\" 0 1\r\n"
         "    TILE_MOVIE_END 2w \"TOWN\"\r\n"
         "  } else {\r\n"
         "    CHAT " + person + " 0 NORMAL_MSG " + quoted(kSecondReply) + "\r\n"
         "  }\r\n"
         "}\r\n"
         "CreateCreature 0 " + at(kMerchantStart) + " S \"시약상인\"\r\n"
         "CreateCreature 0 " + at(kSmithStart) + " E \"" + kSmith + "\"\r\n"
         "WaitClicked \"시약상인\" 0 2 {\r\n"
         "  Merchant \"시약상인\" 0 \"빨간물약\" \"해독제\" \"빵\" \"횃불\" \"밧줄\" \"쑥\"\r\n"
         "}\r\n"
         "WaitClicked " + quoted(kSmith) + " 0 4 {\r\n"
         "  CHAT " + quoted(kSmith) + " 0 NORMAL_MSG " + quoted(kSmithLine) + "\r\n"
         "}\r\n"
         // The companion the player may take into his group.
         "CreateCreature 0 " + at(kCompanionStart) + " E " + quoted(kCompanion) + "\r\n"
         "WaitClicked " + quoted(kCompanion) + " 0 5 {\r\n"
         "  CHAT " + quoted(kCompanion) + " 0 NORMAL_MSG " + quoted(kCompanionLine) + "\r\n"
         "}\r\n"
         "CreateCreature 0 " + at(kSageStart) + " S " + quoted(kSage) + "\r\n"
         "WaitClicked " + quoted(kSage) + " 0 3 {\r\n"
         "  CHAT " + quoted(kSage) + " 0 NORMAL_MSG " + quoted(kSaying) + "\r\n"
         "}\r\n";
  // clang-format on
}

std::string SecondScriptText() {
  const std::string innkeeper = std::string("\"") + kInnkeeper + "\"";
  auto quoted = [](const char* text) { return std::string("\"") + text + "\""; };
  auto at = [](Cell c) { return std::to_string(c.x) + " " + std::to_string(c.y); };
  std::string text = "TILE_MOVIE_START " + std::to_string(kVillageMapNumber) + "\r\n";
  text += "CreateCreature 0 " + at(kInnkeeperStart) + " W " + innkeeper + "\r\n";
  text += "ImportUser 0 " + at(kVillageArrival) + " N\r\n";
  text += "PlayMusic 0 " + std::to_string(kVillageMusic) + "\r\n";
  text += "CHAT \"User\" 0 SYSTEM_MSG " + quoted(kVillageArrivalMessage) + "\r\n";
  // The field takes him back on the cell where the road from here comes
  // in; the rest of the story's progress is the field's own.
  text += std::string("CreateGVal 0 #") + kSavedX + " " + std::to_string(kFieldReturn.x) + "\r\n";
  text += std::string("CreateGVal 0 #") + kSavedY + " " + std::to_string(kFieldReturn.y) + "\r\n";
  text += "Save 0\r\n";
  text += "WaitClicked " + innkeeper + " 0 1 {\r\n";
  text += "  AskMenu " + innkeeper + " 1w " + quoted(kVillageQuestion) + " " + quoted(kVillageFirstAnswer) + " " +
          quoted(kVillageSecondAnswer) + "\r\n";
  text += "  Do 2w #LAST_ASK_MENU_ANSWER == 1 {\r\n";
  text += "    CHAT " + innkeeper + " 0 NORMAL_MSG " + quoted(kVillageFarewell) + "\r\n";
  // The hand-over's frame follows the travel's: one counted from the same
  // start would come first, before the travel began its wait.
  text += "    ShowWorldMap " + std::to_string(kVillageFarewellTicks) + "w \"들판\" \"마을\" 1 0\r\n";
  text += "    TILE_MOVIE_END " + std::to_string(kVillageFarewellTicks + 1) + "w " + quoted(kStoryScriptName) + "\r\n";
  text += "  } else {\r\n";
  text += "    CHAT " + innkeeper + " 0 NORMAL_MSG " + quoted(kVillageReply) + "\r\n";
  text += "  }\r\n";
  text += "}\r\n";
  return text;
}

std::vector<uint8_t> StartMap() {
  qvfmt::MapFileWriter map(kStartMapWidth, kStartMapHeight);
  map.FillFloor(kFieldFloorTile);
  // The path: north from the start, then east to the door.
  for (uint16_t y = kHouseDoor.y; y <= kPlayerStart.y; ++y) map.At(kPlayerStart.x, y).floor = kPathFloorTile;
  for (uint16_t x = kPlayerStart.x; x <= kHouseDoor.x; ++x) map.At(x, kHouseDoor.y + 1).floor = kPathFloorTile;
  map.At(kHouseDoor.x, kHouseDoor.y).floor = kPathFloorTile;
  for (uint16_t y = kHouseTopLeft.y; y <= kHouseBottomRight.y; ++y)
    for (uint16_t x = kHouseTopLeft.x; x <= kHouseBottomRight.x; ++x) map.At(x, y).floor = kStoneFloorTile;
  // Meadows in flower, away from the path.
  static const Cell kMeadows[] = {{4, 24}, {15, 31}, {30, 12}, {26, 34}};
  for (const Cell& m : kMeadows)
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (dx * dx + dy * dy <= 5) map.At(static_cast<uint16_t>(m.x + dx), static_cast<uint16_t>(m.y + dy)).floor =
                                        kFlowerFloorTile;
  for (uint16_t y = kPondTopLeft.y; y <= kPondBottomRight.y; ++y)
    for (uint16_t x = kPondTopLeft.x; x <= kPondBottomRight.x; ++x) map.At(x, y).floor = kWaterFloorTile;
  for (uint16_t x = kHouseTopLeft.x; x <= kHouseBottomRight.x; ++x) {
    map.SetStatic1(x, kHouseTopLeft.y, kWallTile);
    if (x != kHouseDoor.x) map.SetStatic1(x, kHouseBottomRight.y, kWallTile);
  }
  for (uint16_t y = kHouseTopLeft.y; y <= kHouseBottomRight.y; ++y) {
    map.SetStatic1(kHouseTopLeft.x, y, kWallTile);
    map.SetStatic1(kHouseBottomRight.x, y, kWallTile);
  }
  map.SetStatic1(kHouseDoor.x, kHouseDoor.y, kDoorOpenTile);
  map.At(kTorch.x, kTorch.y).static2 = kTorchTile;
  static const Cell kTrees[] = {{3, 4},   {4, 4},   {5, 9},   {8, 20},  {30, 30}, {31, 30},
                                {32, 31}, {35, 15}, {6, 35},  {22, 33}, {28, 5},  {36, 25}};
  for (const Cell& t : kTrees) map.At(t.x, t.y).static2 = kTreeTile;
  map.At(kTreeBesideStart.x, kTreeBesideStart.y).static2 = kTreeTile;
  // Beyond the village: scattered trees and meadows from a fixed scatter.
  for (uint16_t y = 0; y < kStartMapHeight; ++y)
    for (uint16_t x = 0; x < kStartMapWidth; ++x) {
      if (x < kVillageSide && y < kVillageSide) continue;
      const unsigned n = (x * 73856093u) ^ (y * 19349663u);
      const unsigned h = (n ^ (n >> 13)) * 0x5bd1e995u;
      if ((h >> 7) % 23 == 0)
        map.At(x, y).static2 = kTreeTile;
      else if ((h >> 11) % 17 == 0)
        map.At(x, y).floor = kFlowerFloorTile;
    }
  for (uint16_t y = 25; y <= 26; ++y) map.At(kPlayerStart.x, y).static2 = kCanopyTile;
  return map.Bytes();
}

std::vector<uint8_t> VillageMap() {
  qvfmt::MapFileWriter map(kVillageMapWidth, kVillageMapHeight);
  map.FillFloor(kMeadowFloorTile);
  for (uint16_t y = kSquareTopLeft.y; y <= kSquareBottomRight.y; ++y)
    for (uint16_t x = kSquareTopLeft.x; x <= kSquareBottomRight.x; ++x) map.At(x, y).floor = kCobbleFloorTile;
  // The lane: from the south edge up to the square, two cells wide, the
  // arrival on its east half; and a branch west between the gardens.
  for (uint16_t y = kSquareBottomRight.y + 1; y < kVillageMapHeight; ++y)
    for (uint16_t x = kVillageArrival.x - 1; x <= kVillageArrival.x; ++x) map.At(x, y).floor = kLaneFloorTile;
  for (uint16_t x = 4; x < kVillageArrival.x - 1; ++x) map.At(x, 25).floor = kLaneFloorTile;
  map.At(kWell.x, kWell.y).static2 = kWellTile;
  // Timber houses west, north and east of the square, each with the gap of
  // its door towards the square and a cobbled floor inside.
  struct House {
    Cell topLeft, bottomRight, door;
  };
  static const House kHouses[] = {
      {{12, 15}, {17, 20}, {17, 18}}, {{18, 4}, {24, 10}, {21, 10}}, {{27, 14}, {32, 20}, {27, 17}}};
  for (const House& h : kHouses)
    for (uint16_t y = h.topLeft.y; y <= h.bottomRight.y; ++y)
      for (uint16_t x = h.topLeft.x; x <= h.bottomRight.x; ++x) {
        const bool door = x == h.door.x && y == h.door.y;
        const bool edge = x == h.topLeft.x || x == h.bottomRight.x || y == h.topLeft.y || y == h.bottomRight.y;
        if (edge && !door)
          map.SetStatic1(x, y, kTimberWallTile);
        else
          map.At(x, y).floor = kCobbleFloorTile;
      }
  // Garden fences along the rows either side of the lane's branch.
  for (uint16_t x = 8; x <= 15; ++x) {
    map.SetStatic1(x, 23, kFenceTile);
    map.SetStatic1(x, 27, kFenceTile);
  }
  // Crates stacked by the houses and at the square's corners.
  static const Cell kCrates[] = {{23, 22}, {16, 21}, {26, 13}, {26, 21}, {28, 22}, {17, 11}};
  for (const Cell& c : kCrates) map.At(c.x, c.y).static2 = kCratesTile;
  // Round trees around the village, and a belt of them along its edges.
  static const Cell kLeafTrees[] = {{17, 28}, {14, 30}, {24, 28}, {26, 31}, {10, 20}, {7, 14},  {30, 25},
                                    {33, 28}, {28, 8},  {12, 9},  {35, 12}, {22, 34}, {15, 35}, {31, 35}};
  for (const Cell& t : kLeafTrees) map.At(t.x, t.y).static2 = kLeafTreeTile;
  for (uint16_t y = 0; y < kVillageMapHeight; ++y)
    for (uint16_t x = 0; x < kVillageMapWidth; ++x) {
      const bool rim = x < 3 || y < 2 || x >= kVillageMapWidth - 3 || y >= kVillageMapHeight - 2;
      const unsigned n = (x * 83492791u) ^ (y * 19349663u);
      if (rim && map.At(x, y).floor != kLaneFloorTile && (n >> 5) % 3 == 0) map.At(x, y).static2 = kLeafTreeTile;
    }
  return map.Bytes();
}

std::vector<uint8_t> StaticTileFlags() {
  // The test tiles close one side each (5 carries only 0x10), the canopy
  // hangs half-transparent, the open door and the torch carry nothing;
  // every other tile of both maps closes all four sides.
  static const uint16_t kBlocking[] = {kWallTile, kTreeTile,   kTimberWallTile, kFenceTile,
                                       kWellTile, kCratesTile, kLeafTreeTile};
  std::vector<std::pair<uint16_t, uint8_t>> flags = {
      {1, 0x01}, {2, 0x02}, {3, 0x04}, {4, 0x08}, {5, 0x10}, {kCanopyTile, 0x40}, {kDoorOpenTile, 0}, {kTorchTile, 0}};
  for (const uint16_t tile : kBlocking) flags.push_back({tile, 0x0F});
  return qvfmt::StaticTileFlagBytes(flags, kTorchTile + 6);  // the torch's whole row of pictures
}

std::string SkillBookText() { return "SkillbookUsed\n기본공격\nSkill:얍!\n독찌르기\nSkill:받아라!\n"; }

std::string SpellBookText() {
  std::string text = "SpellbookUsed\n공격마법\nSpell0:불꽃이여\nSpell1:모여라\nSpell2:날아가라!\n";
  for (int i = 3; i < 10; ++i) text += "Spell" + std::to_string(i) + ":\n";
  return text;
}

}  // namespace adventure_sample
