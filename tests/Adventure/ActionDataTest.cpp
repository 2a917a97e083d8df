// Skill and spell definition rows: exact bodies, round trips, long texts and
// the text-row columns.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Adventure/ZA_ActionData.h"
#include "support/PacketCapture.h"

namespace {

// The common part of the golden rows: name "ab", every field distinct.
const char kActionDataCommonHex[] =
    "34 12 02 61 62 %s 28 00 00 00 03 f4 01 07 01 ff ff ff ff 02 00 00 00 01 02 03 04 05 06 07 08 09 0a 03 02 00 00 "
    "05 04 00 00 09 0b 10 00 00 00 07";

std::string ActionDataCommon(const char* keyHex) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, kActionDataCommonHex, keyHex);
  return buffer;
}

void FillActionDataCommon(ZA_ActionData& d) {
  d.icon = 0x1234;
  d.name = "ab";
  d.delay = 40;
  d.motion = 3;
  d.motionTime = 500;
  d.sound = 0x0107;
  d.extra1 = -1;
  d.extra2 = 2;
  for (int i = 0; i < 5; ++i) {
    d.classValues[i] = static_cast<uint8_t>(i + 1);
    d.classMotions[i] = static_cast<uint8_t>(i + 6);
  }
  d.targetEffect = 0x0203;
  d.userEffect = 0x0405;
  d.effectExtra = 9;
  d.area = 11;
  d.areaSize = 16;
  d.targetKinds = 0x107;  // only the low byte is stored
}

std::vector<uint8_t> StoreActionData(const ZA_ActionData& d) {
  uint8_t buffer[4096];
  std::optional<size_t> n = d.StoreBody(buffer, sizeof buffer);
  EXPECT_TRUE(n.has_value());
  return std::vector<uint8_t>(buffer, buffer + n.value_or(0));
}

// The text rows that import into the golden rows (area 11/4 squares to 16).
const char kSkillDataRow[] =
    "4660\tab^other\t40\t3\t500\t263\t-1/2\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t515/1029/9\t11/4\tCreature\t1\t2\t150";
const char kSpellDataRow[] =
    "4660\t\"ab\"\t40\t3\t500\t263\t-1/2\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t515/1029/9\t11/4\tcreature\t30\t2\t100\t1\t"
    "120/x\t\"p?\"";

}  // namespace

TEST(ZA_ActionDataBody, GoldenSkillAndSpellBodiesRoundTrip) {
  ZA_SkillData skill(nullptr, "Kick");
  FillActionDataCommon(skill);
  skill.skillExtra1 = 1;
  skill.skillExtra2 = 2;
  skill.damagePercent = 150;
  const std::vector<uint8_t> skillBody = StoreActionData(skill);
  EXPECT_EQ(PacketCapture::ToHex(skillBody), ActionDataCommon("04 4b 69 63 6b") + " 01 02 96 00 00 00");
  EXPECT_EQ(skillBody.size(), 46u + 2 + 4 + 6);

  ZA_SpellData spell(nullptr, "Heal");
  FillActionDataCommon(spell);
  spell.manaCost = 30;
  spell.duration = 100;
  spell.argKind = 2;
  spell.power = 120;
  spell.extraText = "x";
  spell.hostile = 1;
  spell.prompt = "p?";
  const std::vector<uint8_t> spellBody = StoreActionData(spell);
  EXPECT_EQ(PacketCapture::ToHex(spellBody),
            ActionDataCommon("04 48 65 61 6c") + " 1e 00 00 00 64 00 00 00 02 78 00 00 00 01 78 01 02 70 3f");
  EXPECT_EQ(spellBody.size(), 46u + 2 + 4 + 16 + 1 + 2);

  // Load reads back every stored field; the procedure and class stay.
  ZA_SkillData skillBack;
  ASSERT_EQ(skillBack.LoadBody(skillBody.data(), skillBody.size()), skillBody.size());
  EXPECT_EQ(skillBack.procKey, "Kick");
  EXPECT_EQ(skillBack.targetKinds, 7u);
  EXPECT_EQ(StoreActionData(skillBack), skillBody);
  ZA_SpellData spellBack;
  ASSERT_EQ(spellBack.LoadBody(spellBody.data(), spellBody.size()), spellBody.size());
  EXPECT_EQ(spellBack.prompt, "p?");
  EXPECT_EQ(spellBack.spellClass, ZA_SpellData::kOtherClass);
  EXPECT_EQ(StoreActionData(spellBack), spellBody);

  // Every cut of a body is refused, never read past.
  for (size_t cut = 0; cut < spellBody.size(); ++cut) {
    ZA_SpellData shortRow;
    EXPECT_FALSE(shortRow.LoadBody(spellBody.data(), cut)) << cut;
  }
}

TEST(ZA_ActionDataBody, LongTextsAreCutOnACharacterBoundary) {
  ZA_SpellData spell(nullptr, "Heal");
  // 300 bytes: two single bytes, then double-byte characters; byte 255
  // would split a character, so the name keeps 254.
  spell.name = "ab";
  for (int i = 0; i < 149; ++i) spell.name += "\xb0\xa1";
  spell.prompt = "end";
  spell.power = 77;
  const std::vector<uint8_t> body = StoreActionData(spell);
  ZA_SpellData back;
  ASSERT_EQ(back.LoadBody(body.data(), body.size()), body.size());
  EXPECT_EQ(back.name, spell.name.substr(0, 254));
  EXPECT_EQ(back.power, 77);
  EXPECT_EQ(back.prompt, "end");

  // A text stops at a zero byte inside it.
  ZA_SkillData zero(nullptr, std::string("Ki\0ck", 5));
  const std::vector<uint8_t> zeroBody = StoreActionData(zero);
  ZA_SkillData zeroBack;
  ASSERT_TRUE(zeroBack.LoadBody(zeroBody.data(), zeroBody.size()));
  EXPECT_EQ(zeroBack.procKey, "Ki");
}

TEST(ZA_ActionDataText, RowsImportIntoTheGoldenBodies) {
  ZA_SkillData skill(kSkillDataRow, nullptr, "Kick");
  ZA_SkillData golden(nullptr, "Kick");
  FillActionDataCommon(golden);
  golden.skillExtra1 = 1;
  golden.skillExtra2 = 2;
  golden.damagePercent = 150;
  EXPECT_EQ(StoreActionData(skill), StoreActionData(golden));
  EXPECT_EQ(skill.name, "ab");
  EXPECT_EQ(skill.targetKindText, "Creature");

  // CR LF endings and doubled tabs read the same.
  std::string doubled = kSpellDataRow;
  for (size_t at = doubled.find('\t'); at != std::string::npos; at = doubled.find('\t', at + 2))
    doubled.insert(at, "\t");
  ZA_SpellData spell((doubled + "\r\n").c_str(), nullptr, "Heal");
  EXPECT_EQ(spell.name, "ab");
  EXPECT_EQ(spell.targetKinds, 7u);
  EXPECT_EQ(spell.manaCost, 30);
  EXPECT_EQ(spell.argKind, 2);
  EXPECT_EQ(spell.duration, 100);
  EXPECT_EQ(spell.hostile, 1);
  EXPECT_EQ(spell.power, 120);
  EXPECT_EQ(spell.extraText, "x");
  EXPECT_EQ(spell.prompt, "p?");
}

TEST(ZA_ActionDataText, ColumnCases) {
  const std::string head = "1\tn\t0\t0\t0\t0\t0/0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0/0/0\t";
  struct Case {
    const char* area;
    const char* kind;
    int8_t areaType;
    int32_t areaSize;
    uint32_t kinds;
  };
  const Case cases[] = {
      {"3/4", "monster", 3, 16, 1}, {"21/4", "Creature", 21, 4, 7},
      {"11", "USER", 11, 0, 4},     {"12/2", "Intelly", 12, 4, 1},
      {"-2/3", "No", -2, 9, 0},     {"12/99999999", "Dragons", 12, std::numeric_limits<int32_t>::max(), 0},
  };
  for (const Case& c : cases) {
    ZA_SkillData d((head + c.area + "\t" + c.kind + "\t5\t6\t0").c_str(), nullptr, "K");
    EXPECT_EQ(static_cast<int8_t>(d.area), c.areaType) << c.area;
    EXPECT_EQ(d.areaSize, c.areaSize) << c.area;
    EXPECT_EQ(d.targetKinds, c.kinds) << c.kind;
    EXPECT_EQ(d.targetKindText, c.kind);
    EXPECT_EQ(d.damagePercent, 100) << "0 becomes 100";
  }

  // A spell's power without a text part, a quoted prompt with a tab, and
  // numbers too large for their field never overflow.
  ZA_SpellData spell((head + "0\tNo\t99999999999\t2\t5\t0\t120\t\"two\twords\"\tignored").c_str(), nullptr, "S");
  EXPECT_EQ(spell.power, 120);
  EXPECT_EQ(spell.extraText, "");
  EXPECT_EQ(spell.prompt, "two\twords");
  EXPECT_EQ(spell.argKind, 2);

  // Short rows read their missing columns as 0 or empty.
  ZA_SpellData shortRow("7", nullptr, "S");
  EXPECT_EQ(shortRow.icon, 7);
  EXPECT_EQ(shortRow.name, "");
  EXPECT_EQ(shortRow.argKind, 0);
  EXPECT_EQ(shortRow.prompt, "");
}
