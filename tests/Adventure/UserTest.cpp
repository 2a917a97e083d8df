// The player's observer: the packets of every report, the senders as the
// client reads them, the bulk senders, the action interval, and the client
// requests it carries out for the player.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "Adventure/UserTestKit.h"
#include "Adventure/ZA_EquipObject.h"
#include "packet/SAddEquip.h"
#include "packet/SAddInventory.h"
#include "packet/SAddSkill.h"
#include "packet/SAddSpell.h"
#include "packet/SSelfLook.h"
#include "packet/SStatus.h"
#include "platform/Clock.h"
#include "support/FakeSpelled.h"

namespace {

using Strings = std::vector<std::string>;

// Short packets as hex, longer ones as "opcode/length".
Strings UserSummaries(const PacketCapture& capture) {
  Strings out;
  for (const auto& p : capture.packets) {
    // Packets of 12 bytes or fewer are compared byte for byte as hex. Longer ones are compared
    // only by first byte and length, so a 34-byte packet opening with 0x08 becomes "08/34".
    if (p.size() <= 12) {
      out.push_back(PacketCapture::ToHex(p));
    } else {
      char b[32];
      // The byte is promoted to int for %02x, and the 32-byte buffer holds the two digits, the
      // slash and any size_t in decimal.
      std::snprintf(b, sizeof b, "%02x/%zu", p[0], p.size());
      out.push_back(b);
    }
  }
  return out;
}

// Writes the 32-bit id high byte first as four spaced hex pairs, the order the packets in these
// tests carry it; 0x01020304 gives "01 02 03 04", which is 11 characters and fits the 16-byte
// buffer.
std::string UserIdHex(uint32_t id) {
  char b[16];
  std::snprintf(b, sizeof b, "%02x %02x %02x %02x", id >> 24, (id >> 16) & 0xFF, (id >> 8) & 0xFF, id & 0xFF);
  return b;
}

// Each test gets a fresh world, plus two equipment pieces: a weapon named sword with sprite 0x10,
// and a cap for slot 4 whose maxLevel is 20.
struct UserFixture : testing::Test {
  UserFixture() {
    w.world.Define({.kind = "Weapon", .name = "sword", .sprite = 0x10});
    w.world.Define({.name = "cap", .slot = 4, .maxLevel = 20});
  }
  // Routes a request to the user's handler chosen by its first byte, passing the whole buffer and
  // its length. The vector must not be empty, and an opcode with no case fails the running test.
  void Send(const std::vector<uint8_t>& bytes) {
    switch (bytes[0]) {
      case 0x0E: w.user.HandleSay(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      case 0x0F: w.user.HandleCastSpell(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      case 0x13: w.user.HandleBasicAttack(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      case 0x19: w.user.HandleWhisper(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      case 0x1C: w.user.HandleUseItem(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      case 0x1D: w.user.HandleMotion(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      case 0x30: w.user.HandleSwapSlots(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      case 0x3E: w.user.HandleUseSkill(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      case 0x44: w.user.HandleTakeOff(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      case 0x47: w.user.HandleSpendLevelPoint(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      case 0x4D: w.user.HandleCastLines(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      case 0x4E: w.user.HandleCastLine(bytes.data(), static_cast<uint32_t>(bytes.size())); break;
      default: FAIL() << "no handler";
    }
  }
  // The player's id in the same hex form, for building expected packet strings.
  std::string IdHex() const { return UserIdHex(w.human->GetId()); }

  UserTestWorld w;
};

}  // namespace

TEST_F(UserFixture, EveryObserverOperationsPackets) {
  const std::string id = IdHex();
  // Each case names one observer call, the summaries of the packets it must send and the service
  // calls it must make. Cases that only send packets leave calls empty.
  struct Case {
    const char* name;
    std::function<void(ZA_User&)> act;
    Strings packets;
    Strings calls = {};
  } cases[] = {
      {"level", [](ZA_User& u) { u.OnStatus(0); }, {"08/34"}},
      {"experience", [](ZA_User& u) { u.OnStatus(1); }, {"08/26"}},
      {"HP: 2 + 32 + 8", [](ZA_User& u) { u.OnStatus(2); }, {"08/42"}},
      {"MP", [](ZA_User& u) { u.OnStatus(3); }, {"08/42"}},
      {"armour", [](ZA_User& u) { u.OnStatus(4); }, {"08/15"}},
      {"blindness", [](ZA_User& u) { u.OnStatus(8); }, {"08/15"}},
      {"unknown status kinds", [](ZA_User& u) { u.OnStatus(9), u.OnStatus(-1); }, {}},
      {"money: 2 + 32 + 24", [](ZA_User& u) { u.OnValueChanged(5); }, {"08/58"}},
      {"level-up points", [](ZA_User& u) { u.OnValueChanged(6); }, {"08/58"}},
      {"unknown value kind", [](ZA_User& u) { u.OnValueChanged(7); }, {}},
      {"profile", [](ZA_User& u) { u.OnProfile(2); }, {"39/16"}},
      {"unknown profile kind", [](ZA_User& u) { u.OnProfile(6); }, {}},
      {"empty inventory slot", [](ZA_User& u) { u.OnInventorySlot(2); }, {"10 03"}},
      {"empty skill slot", [](ZA_User& u) { u.OnSkillSlot(0); }, {"2d 01"}},
      {"empty spell slot", [](ZA_User& u) { u.OnSpellSlot(71); }, {"18 48"}},
      {"empty equipment slot", [](ZA_User& u) { u.OnEquipSlot(3); }, {"38 03", "08/47"}},
      {"equipment slot out of range", [](ZA_User& u) { u.OnEquipSlot(15), u.OnEquipSlot(0); }, {}},
      {"timed effect", [](ZA_User& u) { u.OnSpelled(0x0102, 3); }, {"3a 01 02 03"}},
      {"action delay", [](ZA_User& u) { u.OnActionDelay(1, 4, 0x01020304); }, {"3f 01 05 01 02 03 04"}},
      {"message", [](ZA_User& u) { u.OnMessage(3, "hi"); }, {}, {"SendMessage(3,hi)"}},
      {"death", [](ZA_User& u) { u.OnDeath(); }, {}},
      {"import status", [](ZA_User& u) { u.SendStatus(ZA_User::kStatusImport); }, {"08/79"}},
      {"position", [](ZA_User& u) { u.SendUserPosition(); }, {"04 00 0a 00 0a"}},
      {"appearance", [](ZA_User& u) { u.SendUserAppearance(); }, {"05 " + id + " 01 00 01"}},
      {"own step", [](ZA_User& u) { u.SendMove(9, 10, 1); }, {"0b 01 00 09 00 0a 00 00 00 00 00"}},
      {"speech over the player", [](ZA_User& u) { u.SendSay(2, "ab"); }, {"0d 02 " + id + " 02 61 62"}},
      {"cancelled cast", [](ZA_User& u) { u.SendSpellDelayCancel(); }, {"48"}},
  };
  // Every case runs twice: once on the fixture's user, whose human is set, and once on a user that
  // has none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Capture and call log are cleared before each run, so only this act's output is compared.
    w.capture.Clear();
    w.services.calls.clear();
    c.act(w.user);
    EXPECT_EQ(UserSummaries(w.capture), c.packets);
    EXPECT_EQ(w.services.calls, c.calls);
    // Without a human nothing is sent at all.
    ZA_User lone;
    w.capture.Clear();
    w.services.calls.clear();
    c.act(lone);
    EXPECT_TRUE(w.capture.packets.empty());
    EXPECT_TRUE(w.services.calls.empty());
  }
  // The bulk senders get the same check once, on a fresh user with no human.
  ZA_User lone;
  lone.SendAllInventory();
  lone.SendAllEquipment();
  lone.SendSelfLook();
  EXPECT_TRUE(w.capture.packets.empty());
}

// Gives every field of the import status a distinct value, then reads the 79-byte packet back
// through the client's own SStatus parser.
TEST_F(UserFixture, StatusAsTheClientReadsIt) {
  ZA_HumanObject& h = *w.human;
  // The cap is worn before capture starts, so its effect is already in the status.
  ASSERT_TRUE(h.PutOnEquipment(w.world.Piece("cap"), false));
  h.SetNation(3);
  h.SetLevel(12);
  h.SetStrength(11);
  h.SetIntelligence(12);
  h.SetWisdom(13);
  h.SetConstitution(14);
  h.SetDexterity(15);
  h.SetLevelUpPoints(2);
  h.SetHP(40, false);
  h.SetMP(20);
  // Experience and money have four distinct bytes or all bits set, which catches a byte-order slip
  // or a truncated field.
  h.SetExperience(0x01020304);
  h.SetMoney(0xFFFFFFFF);
  h.SetAttackNature(2);
  h.SetDefenceNature(5);
  h.SetDirection(3);
  // Blindness comes from an active effect carrying kBlind, and it reads back as 8 in the second
  // extra byte.
  auto* blind = new FakeSpelled(7);
  blind->flags = ZA_LivingObject::kBlind;
  ASSERT_GE(h.AddSpelled(blind), 0);
  w.capture.Clear();
  w.user.SendStatus(ZA_User::kStatusImport);
  ASSERT_EQ(w.capture.packets.size(), 1u);
  EXPECT_EQ(w.capture.packets[0].size(), 79u);
  ParseUserPacket<SStatus>(w.capture.packets[0], [&](const SStatus& s) {
    EXPECT_EQ(s.flags, 0x3C);
    EXPECT_TRUE(s.hasBase && s.hasHealth && s.hasCounters && s.hasExtra);
    EXPECT_EQ(s.nation, 3);
    EXPECT_EQ(s.byte4, 12) << "level";
    EXPECT_EQ(s.maxHealth, 100u);
    EXPECT_EQ(s.maxMana, 50u);
    EXPECT_EQ((std::vector<int>(s.abilities, s.abilities + 5)), (std::vector<int>{11, 12, 13, 14, 15}));
    EXPECT_EQ(s.levelUpFlag, 1);
    EXPECT_EQ(s.levelUpPoints, 2);
    EXPECT_EQ(s.health, 40u);
    EXPECT_EQ(s.mana, 20u);
    EXPECT_EQ(s.counters[0], 0x01020304u);
    EXPECT_EQ(s.Money(), 0xFFFFFFFFu);
    EXPECT_EQ(s.extra[0], 3) << "direction";
    EXPECT_EQ(s.extra[1], 8) << "blind";
    EXPECT_EQ(s.element1, 2);
    EXPECT_EQ(s.element2, 5);
  });
  // The misc part: direction, blindness, four zeros, natures, rating, 0,
  // armour, the fourth and third totals.
  const std::vector<uint8_t>& p = w.capture.packets[0];
  // The range builds a vector from the packet's last 13 bytes, so the tail is checked as hex
  // independently of the parser.
  EXPECT_EQ(PacketCapture::ToHex({p.end() - 13, p.end()}), "03 08 00 00 00 00 02 05 00 00 64 00 00");
}

// Slot numbers go out one higher than the index used on the human: item index 2 is shown as slot 3
// and spell index 4 as slot 5.
TEST_F(UserFixture, SlotPacketsAsTheClientReadsThem) {
  ZA_HumanObject& h = *w.human;
  ZA_SkillData& skillData = w.book.DeclareSkill("slash");
  skillData.icon = 0x0203;
  ZA_SpellData& spellData = w.book.DeclareSpell("fire", 2);
  spellData.icon = 0x0405;
  spellData.prompt = "where?";
  spellData.delay = 3;
  ASSERT_TRUE(h.PutItem(2, w.Item("potion", 5)));
  ParseUserPacket<SAddInventory>(w.Last(), [](const SAddInventory& p) {
    EXPECT_EQ(p.slot, 3);
    EXPECT_EQ(p.picture, 0x8005);
    EXPECT_STREQ(reinterpret_cast<const char*>(p.name), "Potion");
    EXPECT_EQ(p.count, 5u);
    EXPECT_EQ(p.stackFlag, 1);
  });
  // A fixed 18 bytes plus the six characters of "Potion".
  EXPECT_EQ(w.Last().size(), 18u + 6);
  ASSERT_TRUE(h.PutSkill(0, w.book.MakeSkill("slash")));
  // Skill index 0 goes out as 2c, slot 01, icon 02 03, name length 05, then the five bytes of
  // "slash".
  EXPECT_EQ(PacketCapture::ToHex(w.Last()), "2c 01 02 03 05 73 6c 61 73 68");
  ParseUserPacket<SAddSkill>(w.Last(), [](const SAddSkill&) {});
  ASSERT_TRUE(h.PutSpell(4, new FakeSpell(&spellData, &w.book.log)));
  // A fixed 8 bytes plus "fire" (4) and "where?" (6).
  EXPECT_EQ(w.Last().size(), 8u + 4 + 6);
  ParseUserPacket<SAddSpell>(w.Last(), [](const SAddSpell& p) {
    EXPECT_EQ(p.slot, 5);
    EXPECT_EQ(p.icon, 0x0405);
    EXPECT_EQ(p.spellType, 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(p.name), "fire");
    EXPECT_STREQ(reinterpret_cast<const char*>(p.prompt), "where?");
    EXPECT_EQ(p.lastByte, 3) << "cast lines";
  });
  ASSERT_TRUE(h.PutSpell(9, w.book.MakeSpell("ice")));

  // Slot 1 decides the cast lines: every spell is sent again (after the
  // human's new look).
  w.capture.Clear();
  ASSERT_TRUE(h.PutOnEquipment(w.world.Piece("sword"), false));
  // Wearing the sword produces the human's look, the equipment slot and a status, then the two
  // spells again.
  EXPECT_EQ(w.capture.Opcodes(), (std::vector<int>{0x33, 0x37, 0x08, 0x17, 0x17}));
  ParseUserPacket<SAddEquip>(w.capture.packets[1], [](const SAddEquip& p) {
    EXPECT_EQ(p.slot, 1);
    EXPECT_STREQ(reinterpret_cast<const char*>(p.name), "sword");
    EXPECT_EQ(p.maxValue, 500u);
  });
  // A fixed 14 bytes plus the five of "sword".
  EXPECT_EQ(w.capture.packets[1].size(), 14u + 5);
  EXPECT_EQ(w.capture.packets[2][1], 0x24);
  // The resent spells sit at indexes 4 and 9, so they carry slot bytes 5 and 10.
  EXPECT_EQ(w.capture.packets[3][1], 5);
  EXPECT_EQ(w.capture.packets[4][1], 10);

  // The bulk senders: occupied slots in order; every equipment slot.
  ASSERT_TRUE(h.PutItem(58, w.Item("apple")));
  w.capture.Clear();
  w.user.SendAllInventory();
  w.user.SendAllSkills();
  w.user.SendAllSpells();
  // Only occupied slots are sent: the potion and the apple (index 58, shown as 59), the one skill
  // and the two spells.
  EXPECT_EQ(w.capture.Opcodes(), (std::vector<int>{0x0F, 0x0F, 0x2C, 0x17, 0x17}));
  EXPECT_EQ(w.capture.packets[1][1], 59);
  w.capture.Clear();
  w.user.SendAllEquipment();
  // Equipment is sent for every slot from 1 to 14 whether worn or not: slot 1 holds the sword
  // (0x37), and slot 14 is empty ("38 0e").
  ASSERT_EQ(w.capture.packets.size(), 14u);
  EXPECT_EQ(w.capture.packets[0][0], 0x37);
  EXPECT_EQ(PacketCapture::ToHex(w.capture.packets[13]), "38 0e");
}

// Runs the same steps from a plain start and from 0xFFFFFA00, which is 1536 ticks before the
// 32-bit clock wraps.
TEST_F(UserFixture, ActionIntervalAcrossTheClockWrap) {
  w.human->PutSkill(0, w.book.MakeSkill("slash"));
  w.human->PutSpell(0, w.book.MakeSpell("fire"));
  // Slot byte 1 picks index 0, and skill slot 5 is empty.
  const std::vector<uint8_t> skill = PacketWriter(0x3E).U8(1), spell = PacketWriter(0x0F).U8(1),
                             attack = PacketWriter(0x13), emptySkill = PacketWriter(0x3E).U8(5);
  // From 0xFFFFFA00 the third step is carried at 0xFFFFFFDC. The next wait of 499 lands at 0x1CF,
  // and the attack is refused because 0x1CF minus 0xFFFFFFDC is still 499 modulo 2^32. The steps
  // show that 500 ticks since the last carried request are enough.
  for (uint32_t start : {100000u, 0xFFFFFA00u}) {
    SCOPED_TRACE(start);
    plat::UseFakeClock(start);
    w.book.log.uses.clear();
    struct Step {
      uint32_t wait;
      const std::vector<uint8_t>* packet;
      bool carried;
    } steps[] = {
        {1000, &skill, true},   {400, &spell, false}, {100, &spell, true},
        {499, &attack, false},  {1, &attack, true},   // an attack that does nothing still counts
        {400, &skill, false},   {100, &emptySkill, true}, {499, &skill, false},
        {1, &skill, true},      {600, &spell, true},
    };
    // Counts the carried requests that should reach the action book. The attack and the empty
    // skill slot take the interval but use nothing.
    size_t uses = 0;
    for (const Step& s : steps) {
      plat::AdvanceFakeClock(s.wait);
      const uint32_t before = w.user.GetLastActionTime();
      Send(*s.packet);
      // A request is taken as carried when it moves the last action time.
      EXPECT_EQ(w.user.GetLastActionTime() != before, s.carried) << PacketCapture::ToHex(*s.packet);
      if (s.carried && s.packet != &attack && s.packet != &emptySkill) ++uses;
    }
    EXPECT_EQ(w.book.log.uses.size(), uses);
  }
}

// A sleeping human's refused attack still takes the interval. The take-off and swap sent after it
// change nothing and send no packets, and each of the three refusals makes one service call.
TEST_F(UserFixture, SleepAndComaRefuseAfterTheIntervalIsTaken) {
  w.human->PutSkill(0, w.book.MakeSkill("slash"));
  auto* sleep = new FakeSpelled(7);
  sleep->flags = ZA_LivingObject::kAsleep;
  ASSERT_GE(w.human->AddSpelled(sleep), 0);
  ASSERT_TRUE(w.human->PutOnEquipment(w.world.Piece("sword"), false));
  w.services.calls.clear();
  w.capture.Clear();
  Send(PacketWriter(0x13));
  EXPECT_EQ(w.user.GetLastActionTime(), plat::TickCount()) << "recorded on a refused attack";
  Send(PacketWriter(0x44).U8(1));
  Send(PacketWriter(0x30).U8(0).U8(1).U8(2));
  EXPECT_NE(w.human->GetEquipment(1), nullptr);
  EXPECT_EQ(w.services.calls.size(), 3u) << "each refusal tells why";
  EXPECT_EQ(w.capture.packets.size(), 0u);
}

TEST_F(UserFixture, SwapTable) {
  ZA_HumanObject& h = *w.human;
  struct Case {
    const char* name;
    int pane, from, to;
    // Positions here follow the client's numbering, one above the index used on the human, so from
    // 3 to 7 moves index 2 to index 6.
    Strings before;  // slot 1..8 contents of the pane
    Strings after;
    std::vector<int> opcodes;
  } cases[] = {
      {"one item moves", 0, 3, 7, {"", "", "apple"}, {"", "", "", "", "", "", "apple"}, {0x10, 0x0F}},
      {"two items cross", 0, 1, 2, {"apple", "potion"}, {"potion", "apple"}, {0x10, 0x10, 0x0F, 0x0F}},
      {"two stacks of one kind stay apart", 0, 1, 2, {"potion", "potion"}, {"potion", "potion"},
       {0x10, 0x10, 0x0F, 0x0F}},
      {"a stack never joins another elsewhere", 0, 1, 2, {"potion", "apple", "potion"},
       {"apple", "potion", "potion"}, {0x10, 0x10, 0x0F, 0x0F}},
      {"slot 0", 0, 0, 2, {"apple"}, {"apple"}, {}},
      {"past the inventory", 0, 1, 60, {"apple"}, {"apple"}, {}},
      {"unknown pane", 3, 1, 2, {"apple"}, {"apple"}, {}},
      {"spells cross", 1, 1, 2, {"fire", "ice"}, {"ice", "fire"}, {0x18, 0x18, 0x17, 0x17}},
      {"one skill moves", 2, 2, 1, {"", "slash"}, {"slash"}, {0x2D, 0x2C}},
      {"past the skill book", 2, 1, 73, {"slash"}, {"slash"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the first eight slots of all three panes, so no case sees what an earlier one left
    // behind.
    for (uint8_t i = 0; i < 8; ++i) {
      ZA_DeleteItem(h.RemoveItem(i));
      delete h.RemoveSkill(i);
      delete h.RemoveSpell(i);
    }
    std::vector<int32_t> counts;
    for (uint8_t i = 0; i < c.before.size(); ++i) {
      const std::string& n = c.before[i];
      if (n.empty()) continue;
      if (c.pane == 1) ASSERT_TRUE(h.PutSpell(i, w.book.MakeSpell(n)));
      else if (c.pane == 2) ASSERT_TRUE(h.PutSkill(i, w.book.MakeSkill(n)));
      else ASSERT_TRUE(h.PlaceItem(i, w.Item(n, n == "potion" ? 15 - i : 1)));
    }
    int32_t total = 0;
    // The item count before the swap, compared afterwards with the note "nothing lost".
    for (uint8_t i = 0; i < 8; ++i) total += h.GetItem(i) ? h.GetItem(i)->GetCount() : 0;
    w.capture.Clear();
    // Pane 0 is the inventory, 1 the spells and 2 the skills. Pane 3, slot 0 and slots past the
    // end leave everything as it was and send nothing.
    Send(PacketWriter(0x30).U8(static_cast<uint32_t>(c.pane)).U8(static_cast<uint32_t>(c.from)).U8(static_cast<uint32_t>(c.to)));
    Strings after;
    int32_t totalAfter = 0;
    for (uint8_t i = 0; i < 8; ++i) {
      // Reads back the names of the swapped pane, and always totals the item counts as well.
      const char* n = c.pane == 1 ? (h.GetSpell(i) ? h.GetSpell(i)->GetName() : "")
                      : c.pane == 2 ? (h.GetSkill(i) ? h.GetSkill(i)->GetName() : "")
                                    : (h.GetItem(i) ? h.GetItem(i)->GetName() : "");
      after.push_back(n);
      totalAfter += h.GetItem(i) ? h.GetItem(i)->GetCount() : 0;
    }
    Strings expected = c.after;
    // Pads the expected list with empty strings up to eight slots.
    expected.resize(8);
    EXPECT_EQ(after, expected);
    EXPECT_EQ(totalAfter, total) << "nothing lost";
    EXPECT_EQ(w.capture.Opcodes(), c.opcodes);
  }
}

TEST_F(UserFixture, TakeOff) {
  ZA_HumanObject& h = *w.human;
  ZA_EquipObject* sword = w.world.Piece("sword");
  ASSERT_TRUE(h.PutOnEquipment(sword, false));
  // -1 goes out as byte 0xFF. Slots 0, 15 and 0xFF all send nothing.
  for (int8_t bad : {0, 15, -1}) {
    w.capture.Clear();
    Send(PacketWriter(0x44).U8(static_cast<uint8_t>(bad)));
    EXPECT_TRUE(w.capture.packets.empty());
  }
  Send(PacketWriter(0x44).U8(2));  // nothing worn there
  EXPECT_TRUE(w.capture.packets.empty());

  // A full inventory: the piece is worn again.
  for (uint8_t i = 0; i < ZA_HumanObject::kInventorySlots; ++i) ASSERT_TRUE(h.PlaceItem(i, w.Item("apple")));
  w.capture.Clear();
  Send(PacketWriter(0x44).U8(1));
  // The sword comes off (0x33, 0x38, 0x08) and, with no free inventory slot, goes back on (0x33,
  // 0x37, 0x08).
  EXPECT_EQ(w.capture.Opcodes(), (std::vector<int>{0x33, 0x38, 0x08, 0x33, 0x37, 0x08}));
  EXPECT_EQ(h.GetEquipment(1), sword);

  // Neither the inventory nor the body: the piece goes on the human's cell.
  ZA_EquipObject* cap = w.world.Piece("cap");
  ASSERT_TRUE(h.PutOnEquipment(cap, false));
  // Level 30 is above the cap's maxLevel of 20. With the inventory still full, the cap ends up on
  // the map at the human's cell (10, 10).
  h.SetLevel(30);
  Send(PacketWriter(0x44).U8(4));
  EXPECT_EQ(h.GetEquipment(4), nullptr);
  EXPECT_EQ(cap->GetMap(), w.map.get());
  EXPECT_EQ(cap->GetX(), 10);

  // Room in the inventory: off and into it.
  ZA_DeleteItem(h.RemoveItem(7));
  w.capture.Clear();
  Send(PacketWriter(0x44).U8(1));
  EXPECT_EQ(w.capture.Opcodes(), (std::vector<int>{0x33, 0x38, 0x08, 0x0F}));
  EXPECT_EQ(h.GetItem(7), sword);
}

TEST_F(UserFixture, SelfLookGroupLists) {
  ZA_HumanObject& h = *w.human;
  auto look = [&] {
    w.capture.Clear();
    w.user.SendSelfLook();
    std::string group, className;
    unsigned classNumber = 99;
    ParseUserPacket<SSelfLook>(w.Last(), [&](const SSelfLook& p) {
      group = reinterpret_cast<const char*>(p.groupText);
      className = reinterpret_cast<const char*>(p.className);
      classNumber = p.classNumber;
    });
    // The self look is 12 bytes plus the group text and the class name.
    EXPECT_EQ(w.Last().size(), 12u + group.size() + className.size());
    return std::make_pair(group, className);
  };
  EXPECT_EQ(look(), std::make_pair(std::string(), std::string("전사"))) << "alone";

  std::vector<ZA_HumanObject*> others;
  for (const char* name : {"Ann", "Bob"}) {
    others.push_back(w.world.Make(name));
    w.services.living[others.back()->GetId()] = others.back();
    w.world.groups.Join(others.back()->GetId(), h.GetId());
  }
  // The player's line starts with "* " and each other member's with two spaces, each ending in a
  // newline.
  EXPECT_EQ(look().first, "* Hero\n  Ann\n  Bob\n");

  // Only whole lines within 255 bytes: 31-byte names make 34-byte lines.
  for (char c = 'a'; c < 'a' + 8; ++c) {
    others.push_back(w.world.Make(std::string(31, c)));
    w.services.living[others.back()->GetId()] = others.back();
    w.world.groups.Join(others.back()->GetId(), h.GetId());
  }
  const std::string group = look().first;
  EXPECT_EQ(group.size(), 7u + 6 + 6 + 6 * 34) << group;
  EXPECT_EQ(group.substr(group.size() - 34), "  " + std::string(31, 'f') + "\n");

  h.SetClass(6);
  EXPECT_EQ(look().second, "") << "class 6 has no name";
  w.capture.Clear();
  // Changing the class sends one 0x39 packet.
  h.SetClass(5);
  EXPECT_EQ(w.capture.Opcodes(), std::vector<int>{0x39});
}

// The request byte picks one ability by bit: 1 strength, 2 dexterity, 4 intelligence, 8 wisdom, 16
// constitution. Bit 3 matches none.
TEST_F(UserFixture, LevelPoints) {
  ZA_HumanObject& h = *w.human;
  struct Case {
    const char* name;
    int16_t points;
    uint8_t bit;
    int16_t intelligence;
    Strings stats;  // str dex int wis con after
    int points_after;
  } cases[] = {
      {"no points", 0, 4, 10, {"10", "10", "10", "10", "10"}, 0},
      {"intelligence", 2, 4, 10, {"10", "10", "11", "10", "10"}, 1},
      {"at 215", 2, 4, 215, {"10", "10", "215", "10", "10"}, 2},
      {"strength", 1, 1, 10, {"11", "10", "10", "10", "10"}, 0},
      {"dexterity", 1, 2, 10, {"10", "11", "10", "10", "10"}, 0},
      {"wisdom", 1, 8, 10, {"10", "10", "10", "11", "10"}, 0},
      {"constitution", 1, 16, 10, {"10", "10", "10", "10", "11"}, 0},
      {"unknown bit", 1, 3, 10, {"10", "10", "10", "10", "10"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.SetStrength(10), h.SetDexterity(10), h.SetIntelligence(c.intelligence), h.SetWisdom(10), h.SetConstitution(10);
    h.SetLevelUpPoints(c.points);
    w.capture.Clear();
    Send(PacketWriter(0x47).U8(c.bit));
    EXPECT_EQ((Strings{std::to_string(h.GetBaseStrength()), std::to_string(h.GetBaseDexterity()),
                       std::to_string(h.GetBaseIntelligence()), std::to_string(h.GetBaseWisdom()),
                       std::to_string(h.GetBaseConstitution())}),
              c.stats);
    EXPECT_EQ(h.GetLevelUpPoints(), c.points_after);
    // Spending a point sends two status packets. A refused request sends none.
    const size_t statusPackets = c.points_after == c.points ? 0 : 2;
    EXPECT_EQ(w.capture.packets.size(), statusPackets) << "the value and the points, as status";
  }
}

TEST_F(UserFixture, SpeechWhispersMotionsAndCastLines) {
  ZA_HumanObject& h = *w.human;
  const std::string id = std::to_string(h.GetId());
  w.world.Make("Ann");
  struct Case {
    const char* name;
    std::vector<uint8_t> packet;
    Strings calls;
  } cases[] = {
      {"say", PacketWriter(0x0E).U8(0).Str8("hi"), {"SendSay(0," + id + ",Hero: hi)"}},
      {"shout", PacketWriter(0x0E).U8(1).Str8("hi"), {"SendSay(1," + id + ",Hero! hi)"}},
      {"mode 2 is not for the player", PacketWriter(0x0E).U8(2).Str8("hi"), {}},
      {"whisper to oneself", PacketWriter(0x19).Str8("Hero").Str8("psst"),
       {"SendMessage(0,Hero\" psst)", "SendMessage(0,Hero> psst)"}},
      {"whisper to another", PacketWriter(0x19).Str8("Ann").Str8("psst"), {"SendMessage(0,Ann> psst)"}},
      {"whisper to nobody", PacketWriter(0x19).Str8("Zed").Str8("psst"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    w.services.calls.clear();
    Send(c.packet);
    EXPECT_EQ(w.services.calls, c.calls);
  }
  w.capture.Clear();
  Send(PacketWriter(0x1D).U8(3));
  Send(PacketWriter(0x4E).Str8("abc"));
  // A cast line goes out as a 0x0D say packet with mode 2, like SendSay(2, ...).
  EXPECT_EQ(w.capture.Hexes(), (Strings{"1a " + IdHex() + " 0c 00 64", "0d 02 " + IdHex() + " 03 61 62 63"}));
  Send(PacketWriter(0x4D).U8(3));
  EXPECT_EQ(h.GetPendingCastLines(), 3);
  // 3 sets the pending cast lines, and 0xFD leaves them at 0.
  Send(PacketWriter(0x4D).U8(0xFD));
  EXPECT_EQ(h.GetPendingCastLines(), 0);
}

// Feeds every prefix of each request, from one byte to the whole. The test fails only on a crash
// or a check caught by the build's tools, plus the final whisper check.
TEST_F(UserFixture, EveryPrefixOfEveryRequest) {
  ZA_HumanObject& h = *w.human;
  w.world.Make("Ann");
  h.PutSkill(0, w.book.MakeSkill("slash"));
  h.PutSpell(0, new FakeSpell(&w.book.DeclareSpell("bolt", 2), &w.book.log));
  h.PutItem(0, w.Item("potion", 3));
  h.SetLevelUpPoints(50);
  const std::vector<std::vector<uint8_t>> packets = {
      PacketWriter(0x0E).U8(0).Str8("hello"),
      PacketWriter(0x0F).U8(1).U32(h.GetId()).U16(10).U16(10),
      PacketWriter(0x13),
      PacketWriter(0x19).Str8("Ann").Str8("psst"),
      PacketWriter(0x1C).U8(1),
      PacketWriter(0x1D).U8(2),
      PacketWriter(0x30).U8(0).U8(1).U8(2),
      PacketWriter(0x3E).U8(1),
      PacketWriter(0x44).U8(1),
      PacketWriter(0x47).U8(4),
      PacketWriter(0x4D).U8(2),
      PacketWriter(0x4E).Str8("words"),
  };
  for (const auto& full : packets) {
    for (size_t n = 1; n <= full.size(); ++n) {
      // Advancing 1000 ticks each time keeps the action interval from refusing any prefix.
      plat::AdvanceFakeClock(1000);
      // Exactly n bytes on the heap, so a read past them is caught.
      std::vector<uint8_t> prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      Send(prefix);
    }
  }
  // A whisper cut inside its text shows nothing.
  w.services.calls.clear();
  // The text's length byte says 4, but only two bytes follow.
  const std::vector<uint8_t> cut = PacketWriter(0x19).Str8("Ann").U8(4).Raw("ps");
  Send(cut);
  EXPECT_TRUE(w.services.calls.empty());
}

TEST_F(UserFixture, HumansRoutesThroughItsUser) {
  ZA_HumanObject& h = *w.human;
  h.SetPendingCastLines(2);
  h.Move(1);
  // With cast lines pending, Move cancels the cast (0x48) before the step packet. The step packet
  // carries 10, 10, the position before the step, while X becomes 11.
  EXPECT_EQ(w.capture.Hexes(), (Strings{"48", "0b 01 00 0a 00 0a 00 00 00 00 00"})) << "the cast ends with the step";
  EXPECT_EQ(h.GetX(), 11);
  // A human without a user steps as anyone else.
  ZA_HumanObject* other = w.world.Make("Ann");
  w.map->AddObject(other, 5, 5);
  w.capture.Clear();
  other->SetPendingCastLines(2);
  other->Move(1);
  // A human with no user only gets the general 0x0C packet, with no cancel sent.
  EXPECT_EQ(w.capture.Opcodes(), std::vector<int>{0x0C});
  w.map->RemoveObject(other);
}
