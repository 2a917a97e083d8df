// Golden vectors of the status, item, spell and skill packets.
#include "packet/GoldenPackets.h"

namespace {
using W = PacketWriter;

// The four parts of the status packet, each with distinct values.
W& BasePart(W& w) {
  // BasePart gives each field its own value: five leading bytes, then max health 0x06070809 and
  // max mana 0x0A0B0C0D, all read back in the all-parts case.
  w.U8(0x01).U8(0x02).U8(0x03).U8(0x04).U8(0x05).U32(0x06070809).U32(0x0A0B0C0D);
  // Five ability bytes 0x11 to 0x15, then the level-up flag 1 and the level-up points 0x16.
  w.U8(0x11).U8(0x12).U8(0x13).U8(0x14).U8(0x15).U8(1).U8(0x16);
  return w.U32(0x21222324).U32(0x25262728).U32(0x292A2B2C);
}
W& HealthPart(W& w) { return w.U32(0x31323334).U32(0x35363738); }
W& CountersPart(W& w) {
  // Each counter is one 0x01010101 step above the last, so counter i is 0x41424344 + i *
  // 0x01010101. The sixth (i = 5) is 0x46474849, which is the value the all-parts case expects
  // from Money().
  for (uint32_t i = 0; i < 6; ++i) w.U32(0x41424344 + i * 0x01010101);
  return w;
}
W& ExtraPart(W& w, uint8_t sixth) {
  // The sixth byte is the caller's; the last three bytes, 0xFF, 0x80 and 0x7F, are read back as
  // the signed values -1, -128 and 127.
  return w.U8(0x61).U8(0x62).U8(0x63).U8(0x64).U8(0x65).U8(sixth).U8(3).U8(6).U8(7).U8(8).U8(0xFF).U8(0x80).U8(0x7F);
}

// Writes the flags byte, then only the parts whose bit is set, in the fixed order base (0x20),
// health (0x10), counters (0x08), extra (0x04). For 0x7F all four parts follow; for 0x05 only the
// extra part follows.
std::vector<uint8_t> Status(uint8_t flags, uint8_t sixth = 0xF0) {
  W w(0x08);
  w.U8(flags);
  if (flags & 0x20) BasePart(w);
  if (flags & 0x10) HealthPart(w);
  if (flags & 0x08) CountersPart(w);
  if (flags & 0x04) ExtraPart(w, sixth);
  return w;
}

std::vector<uint8_t> Deeds(uint8_t count, bool withDeeds) {
  W w(0x39);
  // The header fields before the deed count: nation 2, clan title, title, group text, group flag
  // 1, class number 4, two bytes, class name and clan name.
  w.U8(2).Str8("CT").Str8("Title").Str8("* Ann\n  Bob\n").U8(1).U8(4).U8(0x17).U8(0x18).Str8("Mage").Str8("Clan");
  // The count is written as given, whether or not withDeeds appends the two entries.
  w.U8(count);
  if (withDeeds) {
    w.U8(0x21).U8(0x22).Str8("k1").Str8("text one");
    // The 80-byte key and text are longer than an entry holds, so this second deed tests the cut.
    w.U8(0x23).U8(0x24).Str8(std::string(80, 'K')).Str8(std::string(80, 'T'));
  }
  return w;
}
}  // namespace

std::vector<GoldenCase> StatusGoldenCases() {
  std::vector<GoldenCase> cases;
  cases.push_back(Golden<SStatus>("SStatus all parts", Status(0x7F),
      [](const SStatus& p, const uint8_t*) {
        EXPECT_EQ(p.flags, 0x7F);
        // Kind 1 for flags 0x7F here and kind 3 for 0xC0 below match the flags' top two bits (0x7F
        // >> 6 = 1, 0xC0 >> 6 = 3).
        EXPECT_EQ(p.kind, 1);
        EXPECT_TRUE(p.hasBase && p.hasHealth && p.hasCounters && p.hasExtra);
        EXPECT_EQ(p.nation, 0x01);
        EXPECT_EQ(p.base1, 0x02);
        EXPECT_EQ(p.base2, 0x03);
        EXPECT_EQ(p.byte4, 0x04);
        EXPECT_EQ(p.byte5, 0x05);
        EXPECT_EQ(p.maxHealth, 0x06070809u);
        EXPECT_EQ(p.maxMana, 0x0A0B0C0Du);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p.abilities[i], 0x11 + i);
        EXPECT_EQ(p.levelUpFlag, 1);
        EXPECT_EQ(p.levelUpPoints, 0x16);
        EXPECT_EQ(p.baseValues[0], 0x21222324u);
        EXPECT_EQ(p.baseValues[1], 0x25262728u);
        EXPECT_EQ(p.baseValues[2], 0x292A2B2Cu);
        EXPECT_EQ(p.health, 0x31323334u);
        EXPECT_EQ(p.mana, 0x35363738u);
        for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(p.counters[i], 0x41424344u + i * 0x01010101u);
        EXPECT_EQ(p.Money(), 0x46474849u);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(p.extra[i], 0x61 + i);
        // The sixth byte is 0xF0 here, and lowNotice is off while highNotice is on. With 0x0F in
        // the next case the two swap.
        EXPECT_EQ(p.extra[5], 0xF0);
        EXPECT_EQ(p.element1, 3);
        EXPECT_EQ(p.element2, 6);
        EXPECT_EQ(p.rate, 7);
        EXPECT_EQ(p.settingsByte, 8);
        EXPECT_EQ(p.signedValues[0], -1);
        EXPECT_EQ(p.signedValues[1], -128);
        EXPECT_EQ(p.signedValues[2], 127);
        EXPECT_TRUE(p.noticeA && p.noticeA2 && p.noticeB && p.extraNotice);
        EXPECT_FALSE(p.lowNotice);
        EXPECT_TRUE(p.highNotice);
      }));
  // Flags 0x05 hold only the extra bit and the 0x01 bit, so no base, health or counters part is
  // written and noticeA stays off.
  cases.push_back(Golden<SStatus>("SStatus extra and notice B", Status(0x05, 0x0F),
      [](const SStatus& p, const uint8_t*) {
        EXPECT_TRUE(p.hasExtra);
        EXPECT_FALSE(p.hasBase || p.hasHealth || p.hasCounters || p.noticeA);
        EXPECT_TRUE(p.extraNotice);
        EXPECT_TRUE(p.lowNotice);
        EXPECT_FALSE(p.highNotice);
      }));
  // Flags 0x01 alone: noticeB is set, but with no extra part none of the extra notices is.
  cases.push_back(Golden<SStatus>("SStatus notice B alone", Status(0x01),
      [](const SStatus& p, const uint8_t*) {
        EXPECT_TRUE(p.noticeB);
        EXPECT_FALSE(p.extraNotice || p.lowNotice || p.highNotice);
      }));
  // 0xC0 sets no part bit, so the packet is the flags byte alone.
  cases.push_back(Golden<SStatus>("SStatus kind only", Status(0xC0),
      [](const SStatus& p, const uint8_t*) {
        EXPECT_EQ(p.kind, 3);
        EXPECT_FALSE(p.hasBase || p.hasHealth || p.hasCounters || p.hasExtra);
      }));
  cases.push_back(Golden<SAddInventory>("SAddInventory",
      W(0x0F).U8(0x3C).U16(0x0102).Str8("Sword").U32(0x03040506).U8(1).U32(0x0708090A).U32(0x0B0C0D0E),
      [](const SAddInventory& p, const uint8_t*) {
        EXPECT_EQ(p.slot, 0x3C);
        EXPECT_EQ(p.picture, 0x0102);
        EXPECT_EQ(Text(p.name), "Sword");
        EXPECT_EQ(p.nameLength, 5u);
        EXPECT_EQ(p.count, 0x03040506u);
        EXPECT_EQ(p.stackFlag, 1);
        EXPECT_EQ(p.maxValue, 0x0708090Au);
        EXPECT_EQ(p.currentValue, 0x0B0C0D0Eu);
      }));
  cases.push_back(Golden<SRemoveInventory>("SRemoveInventory", W(0x10).U8(5),
      [](const SRemoveInventory& p, const uint8_t*) { EXPECT_EQ(p.slot, 5); }));
  cases.push_back(Golden<SAddSpell>("SAddSpell", W(0x17).U8(0x48).U16(0x0102).U8(3).Str8("Fire").Str8("Target?").U8(0x99),
      [](const SAddSpell& p, const uint8_t*) {
        EXPECT_EQ(p.slot, 0x48);
        EXPECT_EQ(p.icon, 0x0102);
        EXPECT_EQ(p.spellType, 3);
        EXPECT_EQ(Text(p.name), "Fire");
        EXPECT_EQ(Text(p.prompt), "Target?");
        EXPECT_EQ(p.promptLength, 7u);
        EXPECT_EQ(p.lastByte, 0x99u);
      }));
  cases.push_back(Golden<SRemoveSpell>("SRemoveSpell", W(0x18).U8(6),
      [](const SRemoveSpell& p, const uint8_t*) { EXPECT_EQ(p.slot, 6); }));
  cases.push_back(Golden<SAddSkill>("SAddSkill", W(0x2C).U8(0x11).U16(0x0203).Str8("Slash"),
      [](const SAddSkill& p, const uint8_t*) {
        EXPECT_EQ(p.slot, 0x11);
        EXPECT_EQ(p.icon, 0x0203);
        EXPECT_EQ(Text(p.name), "Slash");
      }));
  cases.push_back(Golden<SRemoveSkill>("SRemoveSkill", W(0x2D).U8(7),
      [](const SRemoveSkill& p, const uint8_t*) { EXPECT_EQ(p.slot, 7); }));
  // The 0xEE byte between the name and the max value goes into no checked field. The two values
  // after it read back right only if the parser steps over that byte.
  cases.push_back(Golden<SAddEquip>("SAddEquip skips one byte",
      W(0x37).U8(2).U16(0x0304).Str8("Helm").U8(0xEE).U32(0x05060708).U32(0x090A0B0C),
      [](const SAddEquip& p, const uint8_t*) {
        EXPECT_EQ(p.slot, 2);
        EXPECT_EQ(p.picture, 0x0304);
        EXPECT_EQ(Text(p.name), "Helm");
        EXPECT_EQ(p.maxValue, 0x05060708u);
        EXPECT_EQ(p.currentValue, 0x090A0B0Cu);
      }));
  cases.push_back(Golden<SRemoveEquip>("SRemoveEquip", W(0x38).U8(8),
      [](const SRemoveEquip& p, const uint8_t*) { EXPECT_EQ(p.slot, 8); }));
  cases.push_back(Golden<SSelfLook>("SSelfLook", Deeds(2, true),
      [](const SSelfLook& p, const uint8_t*) {
        EXPECT_EQ(p.nation, 2);
        EXPECT_EQ(Text(p.clanTitle), "CT");
        EXPECT_EQ(Text(p.title), "Title");
        EXPECT_EQ(Text(p.groupText), "* Ann\n  Bob\n");
        EXPECT_EQ(p.groupFlag, 1);
        EXPECT_EQ(p.classNumber, 4u);
        EXPECT_EQ(p.byte7, 0x17u);
        EXPECT_EQ(p.byte8, 0x18u);
        EXPECT_EQ(Text(p.className), "Mage");
        EXPECT_EQ(Text(p.clanName), "Clan");
        // ASSERT, so that a wrong count stops the case before the deed entries are read.
        ASSERT_EQ(p.deedsCount, 2);
        EXPECT_EQ(p.deeds[0].first, 0x21u);
        EXPECT_EQ(p.deeds[0].second, 0x22u);
        EXPECT_EQ(Text(p.deeds[0].key), "k1");
        // A carriage return is added to each deed text, so "text one" reads back as "text one\r".
        EXPECT_EQ(Text(p.deeds[0].text), "text one\r");
        EXPECT_EQ(p.deeds[1].first, 0x23u);
        // Texts longer than the entry are cut: 69 bytes of key, 68 of text
        // and the carriage return.
        EXPECT_EQ(Text(p.deeds[1].key), std::string(69, 'K'));
        EXPECT_EQ(Text(p.deeds[1].text), std::string(68, 'T') + "\r");
      }));
  cases.push_back(Golden<SSelfLook>("SSelfLook without deeds", Deeds(0, false),
      [](const SSelfLook& p, const uint8_t*) {
        EXPECT_EQ(p.deedsCount, 0);
        EXPECT_EQ(Text(p.clanName), "Clan");
      }));
  cases.push_back(Golden<SSpelled>("SSpelled", W(0x3A).U16(0x0102).U8(3),
      [](const SSpelled& p, const uint8_t*) {
        EXPECT_EQ(p.icon, 0x0102);
        EXPECT_EQ(p.timeLevel, 3);
      }));
  cases.push_back(Golden<SLevelPoint>("SLevelPoint", W(0x3D).U8(1).U8(0x22),
      [](const SLevelPoint& p, const uint8_t*) {
        EXPECT_EQ(p.levelUpFlag, 1);
        EXPECT_EQ(p.levelUpPoints, 0x22);
      }));
  cases.push_back(Golden<SActionDelay>("SActionDelay", W(0x3F).U8(1).U8(0x33).U32(0x01020304),
      [](const SActionDelay& p, const uint8_t*) {
        EXPECT_EQ(p.book, 1);
        EXPECT_EQ(p.slot, 0x33);
        EXPECT_EQ(p.seconds, 0x01020304u);
      }));
  // The packet is the opcode alone; the case checks only that it parses.
  cases.push_back(Golden<SSpellDelayCancel>("SSpellDelayCancel", W(0x48), [](const SSpellDelayCancel&, const uint8_t*) {}));
  cases.push_back(Golden<SManual>("SManual recipe page",
      W(0x50).U8(0x11).U8(0x12).U8(1).U8(0x13).U16(0x1415).Str8("Potion").Str16("Desc text").Str16("Herb x2").U8(0x16),
      [](const SManual& p, const uint8_t* payload) {
        EXPECT_EQ(p.value1, 0x11);
        EXPECT_EQ(p.itemSlot, 0x12);
        EXPECT_EQ(p.pageKind, 1);
        EXPECT_EQ(p.pageNumber, 0x13);
        EXPECT_EQ(p.picture, 0x1415);
        // Pointer equality shows the name is a view into the payload, not a copy, so it is valid
        // only while the payload buffer lives.
        EXPECT_EQ(p.name.data, payload + 8);
        EXPECT_EQ(Text(p.name.data, p.name.length), "Potion");
        EXPECT_EQ(Text(p.description.data, p.description.length), "Desc text");
        EXPECT_EQ(Text(p.ingredients.data, p.ingredients.length), "Herb x2");
        EXPECT_EQ(p.lastByte, 0x16);
      }));
  // Page kind 0 with one more byte reads that byte as the page count 5, with no page fields.
  cases.push_back(Golden<SManual>("SManual opening", W(0x50).U8(0x21).U8(0x22).U8(0).U8(5),
      [](const SManual& p, const uint8_t*) {
        EXPECT_EQ(p.pageKind, 0);
        EXPECT_EQ(p.pageCount, 5);
      }));
  // Page kind 0xFF with nothing after it leaves the page count at 0 and the name empty.
  cases.push_back(Golden<SManual>("SManual other kind", W(0x50).U8(0x31).U8(0x32).U8(0xFF),
      [](const SManual& p, const uint8_t*) {
        EXPECT_EQ(p.pageKind, 0xFF);
        EXPECT_EQ(p.pageCount, 0);
        EXPECT_EQ(p.name.length, 0u);
      }));
  return cases;
}

// Lets other tests build the same status packet with their own flags and sixth extra byte.
std::vector<uint8_t> GoldenStatusPacket(uint8_t flags, uint8_t sixth) { return Status(flags, sixth); }
