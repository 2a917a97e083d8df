// Actions in use: the argument kinds and how they read a cast request, the
// area queries, the target filter, cast lines under a staff, and the
// motion, effect and sound packets.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionTargetFilter.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "HumanTestKit.h"
#include "packet/Packet.h"
#include "packet/PacketFactory.h"
#include "packet/SEffectLayer.h"
#include "packet/SMotion.h"
#include "packet/SSoundEffect.h"
#include "support/PacketCapture.h"
#include "support/TestLiving.h"
#include "support/TestObject.h"

namespace {

// Builds the argument the way a spell of that argument kind would make it. Only `argKind` is set
// on the data. The kind is cast to `uint8_t`, so -1 arrives as 255. The test at 101 shows that
// kinds 1 to 8 give an argument and every other kind gives null.
std::unique_ptr<ZA_ActionArg> ActionUseArg(int8_t kind) {
  ZA_SpellData d;
  d.argKind = static_cast<uint8_t>(kind);
  return ZA_Spell(&d).CreateArg();
}

// Reads the bytes into a fresh argument of the kind. It renders the result as "target id/x/y d0 d1
// d2 d3", or returns "refused" when `ReadFromPacket` fails. Every argument shows all seven values,
// so the fields a kind does not read appear as 0.
std::string ActionUseRead(int8_t kind, const std::vector<uint8_t>& bytes) {
  std::unique_ptr<ZA_ActionArg> arg = ActionUseArg(kind);
  pck_reader reader(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (!arg->ReadFromPacket(reader)) return "refused";
  std::string out = std::to_string(arg->GetTargetId()) + "/" + std::to_string(arg->GetTargetX()) + "/" +
                    std::to_string(arg->GetTargetY());
  for (int8_t i = 0; i < 4; ++i) out += " " + std::to_string(arg->GetDigit(i));
  return out;
}

}  // namespace

TEST(ZA_ActionArg, KindsAndCastRequests) {
  // Four bytes of target id read big-endian (0x00000102 = 258), then x and y as two-byte
  // big-endian values (5 and 6), giving "258/5/6".
  const std::vector<uint8_t> target = {0x00, 0x00, 0x01, 0x02, 0x00, 0x05, 0x00, 0x06};
  EXPECT_EQ(ActionUseRead(2, target), "258/5/6 0 0 0 0");
  // Four two-byte values 1, 2, 9, 7. The rows below show how many each kind keeps: kind 3 keeps
  // four, kind 4 three, kind 6 two and kind 7 one. The digits a kind does not read stay 0.
  const std::vector<uint8_t> digits = {0x00, 0x01, 0x00, 0x02, 0x00, 0x09, 0x00, 0x07};
  EXPECT_EQ(ActionUseRead(4, digits), "0/0/0 1 2 9 0");
  // The first pair is 0x05 0x01, yet digit 0 reads as 1. Only the low byte of each two-byte value
  // is kept. Six bytes are enough for kind 4.
  EXPECT_EQ(ActionUseRead(4, {0x05, 0x01, 0x00, 0x02, 0x00, 0x09}), "0/0/0 1 2 9 0") << "high bytes dropped";
  EXPECT_EQ(ActionUseRead(3, digits), "0/0/0 1 2 9 7");
  EXPECT_EQ(ActionUseRead(6, digits), "0/0/0 1 2 0 0");
  EXPECT_EQ(ActionUseRead(7, digits), "0/0/0 1 0 0 0");
  // Every short prefix is refused.
  const std::pair<int8_t, size_t> needs[] = {{2, 8}, {3, 8}, {4, 6}, {6, 4}, {7, 2}};
  for (auto [kind, need] : needs)
    for (size_t n = 0; n < need; ++n)
      EXPECT_EQ(ActionUseRead(kind, std::vector<uint8_t>(digits.begin(), digits.begin() + n)), "refused")
          << int(kind) << " " << n;

  // The kinds CreateArg makes, and their answers.
  const int8_t kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
  // Kinds 0, 9 and -1 give null. For kinds 1 to 8, `GetKind` echoes the kind and the slot is 0
  // only for kind 8, else 255. Only kind 1 has text.
  for (int8_t k : kinds) {
    std::unique_ptr<ZA_ActionArg> arg = ActionUseArg(k);
    if (k < 1 || k > 8) {
      EXPECT_EQ(arg, nullptr) << int(k);
      continue;
    }
    ASSERT_NE(arg, nullptr);
    EXPECT_EQ(arg->GetKind(), k);
    EXPECT_EQ(arg->GetSlot(), k == 8 ? 0 : 255) << int(k);
    EXPECT_EQ(arg->GetText() != nullptr, k == 1) << int(k);
  }
  ZA_SkillData skillData;
  // A skill's `CreateArg` gives an argument of kind `kNone`, never null.
  EXPECT_EQ(ZA_Skill(&skillData).CreateArg()->GetKind(), ZA_ActionArg::kNone);

  // A slot argument reads nothing; digits outside 0..3 are not kept.
  std::unique_ptr<ZA_ActionArg> slot = ActionUseArg(8);
  // Eight bytes are on offer, yet the slot argument accepts them and its slot is still 0.
  pck_reader slotBytes(target.data(), 8);
  EXPECT_TRUE(slot->ReadFromPacket(slotBytes));
  EXPECT_EQ(slot->GetSlot(), 0);
  // Digit indexes outside 0..3 are ignored when set and read back as 0.
  ZA_NumberActionArg number(2);
  number.SetDigit(4, 9);
  number.SetDigit(-1, 9);
  EXPECT_EQ(number.GetDigit(4), 0);
  EXPECT_EQ(number.GetDigit(-1), 0);
}

TEST(ZA_ActionArg, TextStopsAtAZeroOrTheEndOfTheRequest) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  std::string longText(300, 'a');
  // 254 'a' bytes followed by a two-byte pair that would cross the 255-byte cap. Both bytes of the
  // pair are dropped, so 254 remain.
  std::string split = std::string(254, 'a') + "\xb0\xa1" + "tail";
  const Case cases[] = {
      {std::string("hi\0there", 8), "hi"}, {"no zero", "no zero"},         {"", ""},
      {longText, std::string(255, 'a')},   {split, std::string(254, 'a')},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ZA_ActionArg> arg = ActionUseArg(1);
    pck_reader reader(reinterpret_cast<const uint8_t*>(c.bytes.data()), static_cast<uint32_t>(c.bytes.size()));
    EXPECT_TRUE(arg->ReadFromPacket(reader));
    // Kind 1 always has text, so `GetText` is not null here.
    EXPECT_EQ(std::string(arg->GetText()), c.text);
  }
}

namespace {

// A 10 x 8 map with one object on every cell; the user stands on it too.
struct ActionAreaMap {
  // Object ids are 0x30000000 + y*16 + x. Since x < 10, no two cells share an id.
  ActionAreaMap() {
    for (uint16_t y = 0; y < 8; ++y)
      for (uint16_t x = 0; x < 10; ++x) {
        objects.push_back(std::make_unique<TestObject>(0x30000000u + y * 16u + x));
        map.AddObject(objects.back().get(), x, y);
      }
    map.SetViewRange(2);
  }
  // Collects the cells of the objects the action's query yields. A set keeps the user's cell from
  // counting twice. A null query comes back as the single cell {-1,-1}, which the callers read as
  // "no query".
  std::set<std::pair<int, int>> Cells(const ZA_Action& action, int32_t x, int32_t y) {
    std::set<std::pair<int, int>> cells;
    std::unique_ptr<ZA_MapObjectIterator> query = action.QueryTargets(user, x, y);
    if (!query) return {{-1, -1}};
    while (ZA_Object* o = query->Next()) cells.emplace(o->GetX(), o->GetY());
    return cells;
  }
  std::vector<std::unique_ptr<TestObject>> objects;
  TestLiving user{0x20000001};
  ZA_Map map{1, 10, 8, {}};
};

}  // namespace

// For each area code, counts the cells reached when aiming at 3,3 from two places and facings.
// Areas 5 and 6 cover all 80 cells. Areas -1 (stored as 255) and 13 make no query.
TEST(ZA_Action, QueryTargetsOfEveryArea) {
  struct Case {
    int x, y, direction;
    // `counts[area + 1]`, so index 0 holds area -1.
    int counts[15];  // areas -1 to 13; -1: no query
  };
  const Case cases[] = {
      {0, 0, 0, {-1, 0, 3, 5, 6, 80, 80, 0, 6, 6, 4, 9, 15, 39, -1}},
      {5, 4, 1, {-1, 1, 5, 5, 13, 80, 80, 3, 13, 13, 9, 9, 40, 39, -1}},
  };
  for (const Case& c : cases) {
    ActionAreaMap m;
    ASSERT_TRUE(m.map.AddObject(&m.user, static_cast<uint16_t>(c.x), static_cast<uint16_t>(c.y)));
    m.user.SetDirection(static_cast<uint8_t>(c.direction));
    ZA_SkillData d;
    d.areaSize = 4;
    ZA_Skill action(&d);
    for (int area = -1; area <= 13; ++area) {
      d.area = static_cast<uint8_t>(area);
      std::set<std::pair<int, int>> cells = m.Cells(action, 3, 3);
      // -1 stands for the sentinel cell that `Cells` returns for a null query.
      const int count = cells.count({-1, -1}) ? -1 : static_cast<int>(cells.size());
      EXPECT_EQ(count, c.counts[area + 1]) << "area " << area << " from " << c.x << "," << c.y;
    }
    // A negative view range reaches no cell; a huge area size stops at the
    // map's edges.
    m.map.SetViewRange(0xF0);
    d.area = 3;
    EXPECT_TRUE(m.Cells(action, 0, 0).empty());
    d.area = 11;
    // Area 11 with the largest `int32_t` size still yields exactly the 80 cells of the map.
    d.areaSize = 0x7FFFFFFF;
    EXPECT_EQ(m.Cells(action, 0, 0).size(), 80u);
    // Takes the user off the map before the next case builds a fresh fixture.
    m.map.RemoveObject(&m.user);
  }
}

// The user stands at 5,4 with facing 1, whose front is x+1. Area 0 reaches only 6,4. Area 1
// reaches 5,5 but not 6,5. Area 2 reaches two cells ahead. Area 4 accepts any cell, even off the
// map. Area 6 reaches from the user's cell to 7,4 but not 8,4. Areas 9 and -1 reach nothing.
TEST(ZA_Action, AimsOnlyWhereTheAreaReaches) {
  ActionAreaMap m;
  ASSERT_TRUE(m.map.AddObject(&m.user, 5, 4));
  m.user.SetDirection(1);
  ZA_SkillData d;
  ZA_Skill skill(&d);
  struct Case {
    int area, x, y;
    bool in;
  };
  const Case cases[] = {{0, 6, 4, true}, {0, 5, 3, false}, {1, 5, 5, true},   {1, 6, 5, false},
                        {2, 7, 4, true}, {3, 8, 4, false}, {4, 90, 90, true}, {6, 5, 4, true},
                        {6, 7, 4, true}, {6, 8, 4, false}, {9, 5, 4, false},  {-1, 5, 4, false}};
  for (const Case& c : cases) {
    d.area = static_cast<uint8_t>(c.area);
    EXPECT_EQ(skill.IsTargetInRange(m.user, c.x, c.y), c.in) << c.area << " " << c.x << "," << c.y;
  }
  ZA_SpellData withArg;
  withArg.argKind = 2;
  // A spell whose argument is kind 2 is in range at 90,90, off the map.
  EXPECT_TRUE(ZA_Spell(&withArg).IsTargetInRange(m.user, 90, 90));
  m.map.RemoveObject(&m.user);
}

// Owner, friend (grouped with the owner), stranger and a non-human creature stand in a row. Among
// these kind values only 7 and 4 keep anything: 7 keeps humans and the creature, 4 only humans.
// Rule 0 and rule 6 keep everyone the kinds allow. Rule 5 keeps the owner's group, rule 7 the
// humans outside it, and rule 8 everything outside it.
TEST(ZA_ActionTargetFilter, KindsAndGroupRules) {
  HumanTestWorld world;
  ZA_Map map(1, 10, 10, {});
  ZA_HumanObject* owner = world.Make("owner");
  ZA_HumanObject* friendly = world.Make("friend");
  ZA_HumanObject* stranger = world.Make("stranger");
  TestLiving creature(0x20000009);
  ASSERT_TRUE(map.AddObject(owner, 1, 1));
  ASSERT_TRUE(map.AddObject(friendly, 2, 1));
  ASSERT_TRUE(map.AddObject(stranger, 3, 1));
  ASSERT_TRUE(map.AddObject(&creature, 4, 1));
  world.groups.Join(friendly->GetId(), owner->GetId());
  // Walks the whole 10 x 10 map through the filter and joins the kept names in the order `Next`
  // returns them.
  auto walk = [&](uint32_t kinds, uint8_t rule) {
    ZA_RectMapObjectIterator query(&map, Rect{0, 0, 10, 10});
    ZA_ActionTargetFilter filter(&query, kinds, rule, owner->GetId());
    std::string names;
    while (ZA_LivingObject* o = filter.Next()) names += std::string(o->GetName()) + " ";
    return names;
  };
  struct Case {
    uint32_t kinds;
    uint8_t rule;
    const char* names;
  };
  const Case cases[] = {
      {7, 0, "owner friend stranger living "},
      {4, 0, "owner friend stranger "},
      {1, 0, ""},
      {2, 0, ""},
      {5, 0, ""},
      {0, 0, ""},
      {3, 0, ""},
      {7, 5, "owner friend "},
      {4, 7, "stranger "},
      {7, 8, "stranger living "},
      {7, 6, "owner friend stranger living "},
  };
  for (const Case& c : cases) EXPECT_EQ(walk(c.kinds, c.rule), c.names) << c.kinds << "/" << int(c.rule);
  // A filter over a null query yields nothing.
  ZA_ActionTargetFilter none(nullptr, 7, 0, 0);
  EXPECT_EQ(none.Next(), nullptr);
  map.RemoveObject(&creature);
}

// `staffValues` 0, 1 and 2 hold the mode, value and parameter. The rows show that mode 1 subtracts
// the value floored at 0 (5-2=3, 5-9 gives 0). Mode 2 replaces the delay with the value (7). Mode
// 3 caps the delay at the value (min(5,3)=3, min(5,9)=5). Mode 0 leaves the delay as it is.
TEST(ZA_Spell, CastLinesUnderAStaffRule) {
  HumanTestWorld world;
  HumanTestPiece staff;
  staff.kind = "Staff";
  staff.name = "staff";
  world.Define(staff);
  auto* rule = dynamic_cast<ZA_StaffData*>(world.table.FindByName("staff"));
  ASSERT_NE(rule, nullptr);
  ZA_HumanObject* human = world.Make("mage", 3);
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("staff"), false));
  struct Case {
    uint32_t mode, value, parameter;
    int32_t delay, spellClass, lines;
  };
  const Case cases[] = {
      {1, 2, 0, 5, 2, 3}, {1, 9, 0, 5, 2, 0}, {2, 7, 0, 5, 2, 7},  {3, 3, 0, 5, 2, 3},
      {3, 9, 0, 5, 2, 5}, {4, 3, 0, 2, 2, 1}, {4, 3, 0, 3, 2, 3},  {5, 1, 1, 4, 0, 1},
      {5, 1, 1, 4, 1, 4}, {5, 1, 2, 4, 1, 1}, {5, 1, 2, 4, 2, 4},  {6, 8, 4, 4, 2, 8},
      {6, 8, 3, 4, 2, 4}, {0, 8, 3, 4, 2, 4}, {9, 8, 3, -4, 2, 0}, {2, 0xFFFFFFFB, 0, 4, 2, 0},
  };
  for (const Case& c : cases) {
    rule->staffValues[0] = c.mode;
    rule->staffValues[1] = c.value;
    rule->staffValues[2] = c.parameter;
    ZA_SpellData d;
    d.delay = c.delay;
    d.spellClass = c.spellClass;
    ZA_Spell spell(&d);
    // With no owner, the lines are the delay floored at 0, whatever the staff rule says.
    EXPECT_EQ(spell.GetCastLines(), std::max(c.delay, 0)) << "no owner";
    spell.SetOwner(human);
    EXPECT_EQ(spell.GetCastLines(), c.lines) << c.mode << " " << c.value << " " << c.parameter << " " << c.delay;
  }
  TestLiving monster(0x20000002);
  ZA_SpellData d;
  d.delay = 6;
  ZA_Spell spell(&d);
  spell.SetOwner(&monster);
  // A monster owner carries no staff, so the plain delay of 6 applies.
  EXPECT_EQ(spell.GetCastLines(), 6);
}

TEST(ZA_Action, UsePacketsParseAsTheClientReadsThem) {
  HumanTestWorld world;
  PacketCapture packets;
  server_pck_factory factory;
  ZA_SkillData d;
  d.motion = 40;
  for (int i = 0; i < 5; ++i) d.classMotions[i] = static_cast<uint8_t>(41 + i);
  d.motionTime = 0x8001;
  d.sound = 0x1234;
  d.targetEffect = 0x10203;
  d.userEffect = 0x405;
  ZA_Skill action(&d);

  action.SendTargetEffect(0x10000001, 0x20000002);
  action.SendCellEffect(7, 9);
  action.SendUseSound();
  ASSERT_EQ(packets.packets.size(), 3u);
  // Layout: 0x29, target id, source id, the low 16 bits of `targetEffect` (0x10203 becomes 02 03),
  // `userEffect` 04 05, then 00 64.
  EXPECT_EQ(packets.Hex(0), "29 10 00 00 01 20 00 00 02 02 03 04 05 00 64");
  // The cell form has a zero id where the ids stand, then the effect, 00 64, and x and y as
  // two-byte values.
  EXPECT_EQ(packets.Hex(1), "29 00 00 00 00 02 03 00 64 00 07 00 09");
  // The sound 0x1234 is sent as its low byte 0x34 only.
  EXPECT_EQ(packets.Hex(2), "19 34");
  auto* objectEffect = dynamic_cast<SEffectLayer*>(factory.Create(0x29, packets.packets[0].data(), 15));
  ASSERT_NE(objectEffect, nullptr);
  EXPECT_EQ(objectEffect->targetId, 0x10000001u);
  EXPECT_EQ(objectEffect->sourceEffect, 0x405);
  factory.Release(objectEffect);
  auto* cellEffect = dynamic_cast<SEffectLayer*>(factory.Create(0x29, packets.packets[1].data(), 13));
  ASSERT_NE(cellEffect, nullptr);
  EXPECT_TRUE(cellEffect->IsCellForm());
  EXPECT_EQ(cellEffect->cellY, 9);
  factory.Release(cellEffect);
  auto* sound = dynamic_cast<SSoundEffect*>(factory.Create(0x19, packets.packets[2].data(), 2));
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->number, 0x34);
  factory.Release(sound);

  // No effect packet when both effects are 0.
  packets.Clear();
  // With both effects at 0, `SendTargetEffect` sends no packet at all.
  d.targetEffect = d.userEffect = 0;
  action.SendTargetEffect(1, 2);
  EXPECT_TRUE(packets.packets.empty());

  // The motion by job: 0 and jobs above 5 the definition's, 1 to 5 their
  // own; a monster the definition's; motion 0 sends nothing.
  for (uint8_t job = 0; job <= 6; ++job) {
    ZA_HumanObject* human = world.Make("job" + std::to_string(job), job);
    packets.Clear();
    action.SendUseMotion(*human);
    ASSERT_EQ(packets.packets.size(), 1u);
    auto* motion = dynamic_cast<SMotion*>(factory.Create(0x1A, packets.packets[0].data(), 8));
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(motion->objectId, human->GetId());
    // Jobs 1 to 5 use `classMotions[job-1]`, which is 40+job here. Jobs 0 and 6 use the
    // definition's motion of 40.
    EXPECT_EQ(motion->motion, job >= 1 && job <= 5 ? 40u + job : 40u) << int(job);
    EXPECT_EQ(motion->duration, 0x8001);
    factory.Release(motion);
  }
  TestLiving monster(0x20000003);
  // A monster has no job, so it gets the definition's motion.
  EXPECT_EQ(action.GetUseMotion(monster), 40);
  d.motion = 0;
  packets.Clear();
  action.SendUseMotion(monster);
  EXPECT_TRUE(packets.packets.empty());
}

// Plain test livings with no group table behind them. Rules 5, 7 and 8 keep nobody, while rule 0
// keeps b, the one object at the queried point 2,1.
TEST(ZA_ActionTargetFilter, GroupRulesWithoutAGroupTableKeepNothing) {
  ZA_Map map(1, 4, 4, {});
  TestLiving a(0x20000011, "a");
  TestLiving b(0x20000012, "b");
  ASSERT_TRUE(map.AddObject(&a, 1, 1));
  ASSERT_TRUE(map.AddObject(&b, 2, 1));
  for (uint8_t rule : {0, 5, 7, 8}) {
    ZA_PointMapObjectIterator query(&map, 2, 1);
    ZA_ActionTargetFilter filter(&query, 7, rule, a.GetId());
    EXPECT_EQ(filter.Next(), rule == 0 ? &b : nullptr) << int(rule);
  }
  map.RemoveObject(&a);
  map.RemoveObject(&b);
}
