// The script operations of actions, effects, behaviour, attributes,
// possessions, queries and groups, as the story scripts call them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_ActPattern.h"
#include "Adventure/ZA_ActionDataTable.h"
#include "Adventure/ZA_ActionProc.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObject.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "Adventure/ZA_Spelled_Standard.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"

namespace {

// Drives LocalServer's script operations through a LocalServerHarness: effect and action packets,
// casting and skill use, AI pattern swaps, attribute setting, item and equipment creation, queries
// on unknown ids and group requests sent as packet 0x2E. Each test builds its own harness.
// TakeHexes returns the captured client packets as hex and clears them, while Opcodes reads their
// opcodes without clearing, so tests pair the two. This helper makes the sample start map current
// and centres the view at (10,30), where the player is placed so it is in view. Several operations
// do nothing without a current map or for an id not on it.
ZA_Map* ActionsOpsMap(LocalServerHarness& h) {
  h.Server().SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
  ZA_Map* map = h.Server().GetCurrentMap();
  map->SetViewCentre(10, 30);
  return map;
}

ZA_HumanObject* ActionsOpsHuman(const char* name) { return ZA_HumanObjectMan::GetInstance()->FindByName(name); }

}  // namespace

// Without a map nothing is sent, and with a map but nobody in view EffectWorld still sends
// nothing, so effect packets reach only viewers.
TEST(LocalServerActions, EffectsAsBytes) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  s.EffectSelf(0x10000001, 7);  // no map: nothing
  s.EffectWorld(0, 7);
  EXPECT_TRUE(h.TakeHexes().empty());
  ZA_Map* map = ActionsOpsMap(h);
  s.EffectWorld(0, 7);  // nobody in view
  EXPECT_TRUE(h.TakeHexes().empty());
  ZA_HumanObject* player = s.GetUserHuman();
  ASSERT_TRUE(map->AddObject(player, 10, 30));
  // Drops the packets that adding the player produced, so only the effects are compared.
  h.TakeHexes();
  const std::string id = "10 00 00 01";
  s.EffectSelf(player->GetId(), 7);
  s.EffectOther(0x20000009, player->GetId(), 8);
  s.EffectWorld(0, 9);
  s.EffectPos(0, 3, 4, 5);
  s.EffectSelf(0x10000999, 7);  // not on the map
  // Each object form gives one 0x29 packet with the player's id bytes and the effect number, even
  // EffectOther whose source 0x20000009 is not on the map; EffectPos carries effect 5 and the
  // position 3, 4 instead; the id not on the map adds nothing, leaving four packets.
  EXPECT_EQ(h.TakeHexes(), (std::vector<std::string>{"29 " + id + " 00 00 00 00 00 07 00 00 00 64",
                                                      "29 " + id + " 00 00 00 00 00 08 00 00 00 64",
                                                      "29 " + id + " 00 00 00 00 00 09 00 00 00 64",
                                                      "29 00 00 00 00 00 05 00 64 00 03 00 04"}));
  // The action forms: unknown names show nothing; a spell's effects and sound.
  s.ActionEffectSelf(player->GetId(), "없는마법");
  EXPECT_TRUE(h.TakeHexes().empty());
  s.ActionEffectPos(0, 3, 4, "공격마법");
  // A known spell at a position sends its effect 0x29 and then its sound 0x19.
  const std::vector<int> ops = h.Opcodes();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0], 0x29);
  EXPECT_EQ(ops[1], 0x19);
}

// Unknown spell and skill names, and a known spell cast by an id that doesn't exist, send nothing
// and leave the caster's HP as it was.
TEST(LocalServerActions, CastOfUnknownNamesDoesNothing) {
  LocalServerHarness h;
  ActionsOpsMap(h);
  ZA_HumanObject* player = h.Server().GetUserHuman();
  const int32_t hp = player->GetHP();
  h.TakeHexes();
  h.Server().Cast(player->GetId(), "없는마법");
  h.Server().UseSkill(player->GetId(), "없는기술");
  h.Server().CastOther(player->GetId(), player->GetId(), "없는마법");
  h.Server().Cast(0x10000999, "기절");
  EXPECT_TRUE(h.TakeHexes().empty());
  EXPECT_EQ(player->GetHP(), hp);
}

// Each DoAI frees the pattern it replaces exactly once; an unknown name or nullptr leaves no
// pattern, and nullptr with none set must not free anything again.
TEST(LocalServerActions, DoAIFreesEveryOldPatternOnce) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  ActionsOpsMap(h);
  const uint32_t squirrel = s.CreateCreature(13, 30, 3, "다람쥐");
  ZA_LivingObject* monster = s.FindLivingObject(squirrel);
  ASSERT_NE(monster, nullptr);
  s.DoAI(squirrel, adventure_sample::kGuardPattern);
  ASSERT_NE(monster->GetPattern(), nullptr);
  s.DoAI(squirrel, adventure_sample::kAttackerPattern);  // replaced, the old one freed (ASan)
  EXPECT_NE(monster->GetPattern(), nullptr);
  s.DoAI(squirrel, "없는패턴");
  EXPECT_EQ(monster->GetPattern(), nullptr);
  s.DoAI(squirrel, adventure_sample::kGuardPattern);
  s.DoAI(squirrel, nullptr);
  EXPECT_EQ(monster->GetPattern(), nullptr);
  s.DoAI(squirrel, nullptr);
  EXPECT_EQ(monster->GetPattern(), nullptr);
}

// Basic attack changes only for an object on the map; after that, 0 turns it off and 1 back on.
TEST(LocalServerActions, BasicAttackAndSpelledState) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  ZA_HumanObject* player = s.GetUserHuman();
  s.SetBasicAttack(player->GetId(), 0);  // off the map: unchanged
  EXPECT_TRUE(player->IsBasicAttackEnabled());
  ZA_Map* map = ActionsOpsMap(h);
  ASSERT_TRUE(map->AddObject(player, 10, 30));
  s.SetBasicAttack(player->GetId(), 0);
  EXPECT_FALSE(player->IsBasicAttackEnabled());
  s.SetBasicAttack(player->GetId(), 1);
  EXPECT_TRUE(player->IsBasicAttackEnabled());
  // The state query returns the flags as a signed value, and 0 for an id it cannot find.
  EXPECT_EQ(s.GetObjSpelledState(player->GetId()), static_cast<int32_t>(player->GetStateFlags()));
  EXPECT_EQ(s.GetObjSpelledState(0x10000999), 0);
}

// By index: 0 sets the level to the low byte (0x1FF becomes 0xFF), 1 sets the class but refuses 6,
// 2 to 6 set the five base stats, 11 experience, 12 money, 13 with 5 makes it invincible, 14 with
// 1 makes it untargetable and with 0 targetable again, 15 level-up points, and 16 changes nothing.
TEST(LocalServerActions, SetAttributeTable) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  ZA_HumanObject* human = s.GetUserHuman();
  const uint32_t id = human->GetId();
  // Wraps each number in a ZA_SCRIPT_VALUE, as a script would pass it.
  auto set = [&](int32_t index, int32_t value) {
    const ZA_SCRIPT_VALUE v(value);
    s.SetAttribute(id, index, &v);
  };
  set(0, 0x1FF);
  EXPECT_EQ(human->GetLevel(), 0xFF);
  set(1, 3);
  EXPECT_EQ(human->GetClass(), 3);
  set(1, 6);  // past the jobs: refused
  EXPECT_EQ(human->GetClass(), 3);
  set(2, 11);
  set(3, 12);
  set(4, 13);
  set(5, 14);
  set(6, 15);
  EXPECT_EQ(human->GetBaseStrength(), 11);
  EXPECT_EQ(human->GetBaseIntelligence(), 12);
  EXPECT_EQ(human->GetBaseWisdom(), 13);
  EXPECT_EQ(human->GetBaseConstitution(), 14);
  EXPECT_EQ(human->GetBaseDexterity(), 15);
  set(8, 500);
  set(7, 0);  // a script's 0 HP leaves the object alive
  // Index 8 is set first; index 7 then puts HP at 0 without killing.
  EXPECT_EQ(human->GetHP(), 0);
  EXPECT_FALSE(human->IsDead());
  set(11, 1234);
  EXPECT_EQ(human->GetExperience(), 1234u);
  set(12, 777);
  EXPECT_EQ(human->GetMoney(), 777u);
  set(13, 5);
  EXPECT_TRUE(human->IsInvincible());
  set(14, 1);
  EXPECT_FALSE(human->CanBeTargeted());
  set(14, 0);
  EXPECT_TRUE(human->CanBeTargeted());
  set(15, 9);
  EXPECT_EQ(human->GetLevelUpPoints(), 9);
  set(16, 1);  // above 15: nothing
  EXPECT_EQ(human->GetLevel(), 0xFF);
}

// AddItem cuts a count into stacks of the definition's maximum and places each one; with a maximum
// of 10, a count of 25 gives stacks of 10, 10 and 5.
TEST(LocalServerActions, AddItemSplitsIntoStacks) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  ZA_HumanObject* human = ActionsOpsHuman("촌장");
  const ZA_ItemData* potion = ZA_ItemDataTable::GetInstance()->FindByName("빨간물약");
  ASSERT_NE(potion, nullptr);
  const int32_t stack = potion->GetMaxCount();
  ASSERT_GT(stack, 1);
  const size_t before = ZA_ItemObjectMan::GetInstance()->GetCount();
  s.AddItem(human->GetId(), "빨간물약", 2 * stack + stack / 2);
  // Scans all thirty inventory slots for stacks of this potion.
  std::vector<int32_t> counts;
  for (uint8_t slot = 0; slot < 30; ++slot)
    if (const ZA_ItemObject* item = human->GetItem(slot); item && item->GetDefinition() == potion)
      counts.push_back(item->GetCount());
  EXPECT_EQ(counts, (std::vector<int32_t>{stack, stack, stack / 2}));
  s.AddItem(human->GetId(), "없는물건", 5);
  s.AddItem(human->GetId(), "빨간물약", 0);
  // The unknown name and the zero count create nothing, so only the three stacks were added.
  EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), before + 3);

  // A full inventory: every stack made is deleted again.
  while (!human->GetInventory()->IsFull()) s.AddItem(human->GetId(), "사과", 1);
  const size_t full = ZA_ItemObjectMan::GetInstance()->GetCount();
  s.AddItem(human->GetId(), "빨간물약", 3 * stack);
  // Every stack made for the full inventory was deleted again, so the manager's count is
  // unchanged.
  EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), full);
  // A stack that holds nothing ends the loop.
  auto* bundle = dynamic_cast<ZA_BundleItemData*>(ZA_ItemDataTable::GetInstance()->FindByName("빨간물약"));
  ASSERT_NE(bundle, nullptr);
  // Changes the shared potion definition so that a stack holds nothing; the call goes to a
  // different human whose inventory is not full, so only the zero-size stack can explain why no
  // item is kept.
  bundle->maxCount = 0;
  s.AddItem(ActionsOpsHuman("마을 사람")->GetId(), "빨간물약", 5);
  EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), full);
}

// Unknown ids give null names and -1 coordinates; with no map the player's gender reads 2 and its
// job 6; monsters are counted only once creatures exist on a map.
TEST(LocalServerActions, QueriesOfUnknownIds) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  EXPECT_EQ(s.GetName(0x10000999), nullptr);
  EXPECT_EQ(s.GetLocX(0x10000999), -1);
  EXPECT_EQ(s.GetLocY(0x30000999), -1);
  EXPECT_EQ(s.GetHumanGender(0x10000001), 2);  // no map
  EXPECT_EQ(s.GetJob(0x10000001), 6);
  EXPECT_EQ(s.GetMonsterCount(), 0);
  EXPECT_EQ(s.GetUserObjectId(), s.GetUserHuman()->GetId());
  ActionsOpsMap(h);
  s.CreateCreature(13, 30, 3, "다람쥐");
  s.CreateCreature(14, 30, 3, "다람쥐");
  EXPECT_EQ(s.GetMonsterCount(), 2);
  const uint32_t elder = s.CreateCreature(11, 30, 1, "촌장");
  EXPECT_EQ(s.CheckObjExist(elder), 1);
  EXPECT_EQ(s.GetJob(elder), ActionsOpsHuman("촌장")->GetClass());
  // Slot -1 and the empty slot 14 both report no item and no name.
  EXPECT_EQ(s.CheckItemExist(elder, -1), 0);
  EXPECT_EQ(s.CheckItemExist(elder, 14), 0);
  EXPECT_EQ(s.GetItemName(elder, 14), nullptr);
  EXPECT_EQ(s.GetLocX(elder), 11);
}

// The first invite of the elder groups the two and replies with notice 0x0A and profile 0x39; the
// same invite again takes the elder out; an unknown one-byte name gets a single refusal notice.
TEST(LocalServerActions, GroupInviteJoinsAndBreaksUp) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  ZA_HumanObject* player = s.GetUserHuman();
  ZA_HumanObject* elder = ActionsOpsHuman("촌장");
  ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance();
  h.TakeHexes();
  // mode 2, "촌장" (c3 cc c0 e5)
  h.Send("2e 02 04 c3 cc c0 e5");
  h.Pump();
  EXPECT_TRUE(groups->IsSameGroup(player->GetId(), elder->GetId()));
  std::vector<int> ops = h.Opcodes();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0], 0x0A);
  EXPECT_EQ(ops[1], 0x39);
  h.TakeHexes();
  h.Send("2e 02 04 c3 cc c0 e5");  // again: the elder leaves
  h.Pump();
  EXPECT_FALSE(groups->IsSameGroup(player->GetId(), elder->GetId()));
  EXPECT_EQ(h.Opcodes().size(), 2u);
  h.TakeHexes();
  h.Send("2e 02 01 41");  // nobody of that name
  h.Pump();
  EXPECT_EQ(h.TakeHexes(), (std::vector<std::string>{"0a 03 00 1a 41 b4 d4 c0 ba 20 c5 b8 b8 a3 bd c7 b7 d0 bf a1 20 be "
                                                      "f8 bd c0 b4 cf b4 d9 2e"}));
  // SetGroup with 0 on a lone object does nothing.
  s.SetGroup(elder->GetId(), 0);
  EXPECT_TRUE(h.TakeHexes().empty());
}

namespace {

// Records each use it is asked for in place of a definition's procedure.
class ActionsRecordingProc : public ZA_ActionProc {
 public:
  // Writes "name by owner-id kind k at target" for each use, with 0 for a missing owner, so the
  // order and arguments of uses can be compared.
  void Use(ZA_LivingObject* owner, ZA_Action& action, ZA_ActionArg& arg) override {
    uses.push_back(std::string(action.GetName()) + " by " + std::to_string(owner ? owner->GetId() : 0) + " kind " +
                   std::to_string(arg.GetKind()) + " at " + std::to_string(arg.GetTargetId()));
  }
  std::vector<std::string> uses;
};

// Puts the recorder into a row for the test's life.
class ActionsProcSwap {
 public:
  // Keeps the row's procedure and puts it back on destruction, so the shared action table is
  // unchanged after the test; copying is barred so it is put back only once.
  ActionsProcSwap(ZA_ActionData* row, ZA_ActionProc* proc) : row_(row), saved_(row->proc) { row->proc = proc; }
  ~ActionsProcSwap() { row_->proc = saved_; }
  ActionsProcSwap(const ActionsProcSwap&) = delete;
  ActionsProcSwap& operator=(const ActionsProcSwap&) = delete;

 private:
  ZA_ActionData* row_;
  ZA_ActionProc* saved_;
};

// The messages and profiles among what the client received, and cleared.
std::vector<int> ActionsGroupNews(LocalServerHarness& h) {
  std::vector<int> news;
  // Keeps only the notice 0x0A and profile 0x39 opcodes, then clears every captured packet, the
  // others included.
  for (int op : h.Opcodes())
    if (op == 0x0A || op == 0x39) news.push_back(op);
  h.TakeHexes();
  return news;
}

}  // namespace

// Casts by self and skills reach the procedure with kind 5 and target 0; CastOther with a target
// spell gives kind 2 aimed at the elder, and with a spell that takes no target falls back to kind
// 5 and target 0; an unknown target id reaches no procedure, so five calls record four uses.
TEST(LocalServerActions, UsesReachTheProcedureWithTheirArgument) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  ActionsRecordingProc recorder;
  // The three rows are swapped for the test's life and restored in reverse order when it ends.
  ActionsProcSwap stun(ZA_SpellDataTable::GetInstance()->FindByName("기절"), &recorder);
  ActionsProcSwap attack(ZA_SpellDataTable::GetInstance()->FindByName("공격마법"), &recorder);
  ActionsProcSwap kick(ZA_SkillDataTable::GetInstance()->FindByName("기본공격"), &recorder);
  const uint32_t player = s.GetUserHuman()->GetId();
  const uint32_t elder = ActionsOpsHuman("촌장")->GetId();
  s.Cast(player, "기절");
  s.UseSkill(elder, "기본공격");
  s.CastOther(player, elder, "공격마법");  // a target spell aims at the target
  s.CastOther(player, elder, "기절");      // a spell without a target casts without one
  s.CastOther(player, 0x10000999, "공격마법");
  const std::string p = std::to_string(player);
  const std::string e = std::to_string(elder);
  EXPECT_EQ(recorder.uses, (std::vector<std::string>{"기절 by " + p + " kind 5 at 0", "기본공격 by " + e + " kind 5 at 0",
                                                     "공격마법 by " + p + " kind 2 at " + e,
                                                     "기절 by " + p + " kind 5 at 0"}));
}

// With a matching cure, poison 133 and stun 237 end at value 0 or 3, while curse 150 ends only at
// value 0; a cure of another code leaves the effect in place.
TEST(LocalServerActions, ReleaseSpellEndsWhatItsCureEnds) {
  struct Case {
    int32_t effectCode;
    int32_t value;
    int32_t cure;
    bool ends;
  };
  const Case cases[] = {
      {133, 0, 133, true}, {133, 3, 133, true}, {150, 0, 150, true}, {150, 3, 150, false},
      {237, 0, 237, true}, {237, 3, 237, true}, {133, 0, 150, false}, {150, 0, 237, false},
  };
  for (const Case& c : cases) {
    LocalServerHarness h;
    ZA_Map* map = ActionsOpsMap(h);
    ZA_HumanObject* human = ActionsOpsHuman("촌장");
    ASSERT_TRUE(map->AddObject(human, 11, 30));
    ZA_Spelled* effect = nullptr;
    // c.value goes in as the fifth constructor argument of each effect.
    if (c.effectCode == 133) effect = new ZA_PoisonSpelled("p", 1, 100, 10, c.value, 0, 0);
    if (c.effectCode == 150) effect = new ZA_CurseSpelled("c", 1, 100, 10, c.value, 0, 0);
    if (c.effectCode == 237) effect = new ZA_StunSpelled("s", 1, 100, 10, c.value, 0, 0);
    const int32_t slot = human->AddSpelled(effect);
    ASSERT_GE(slot, 0);
    h.Server().ReleaseSpell(human->GetId(), c.cure);
    EXPECT_EQ(human->GetSpelled(slot) == nullptr, c.ends) << c.effectCode << " " << c.value << " " << c.cure;
  }
}

TEST(LocalServerActions, EquipmentComesAndGoes) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  ZA_HumanObject* human = ActionsOpsHuman("마을 사람");
  // Every part is emptied first, so the item count taken next is the baseline.
  for (int32_t p = 0; p < 14; ++p) s.RemoveEquip(human->GetId(), p);
  const size_t before = ZA_ItemObjectMan::GetInstance()->GetCount();
  s.AddEquip(human->GetId(), "사과");  // no equipment: deleted again
  EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), before);
  s.AddEquip(human->GetId(), "가죽모자");
  // Finds the part that took the hat; GetEquipment takes the part plus one, while RemoveEquip
  // takes the part itself.
  const int32_t part = [&] {
    for (int32_t p = 0; p < 14; ++p)
      if (human->GetEquipment(static_cast<int8_t>(p + 1))) return p;
    return -1;
  }();
  ASSERT_GE(part, 0);
  EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), before + 1);
  s.AddEquip(human->GetId(), "가죽모자");  // the slot is taken: deleted
  EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), before + 1);
  // Parts -1 and 14 lie outside 0 to 13 and remove nothing.
  s.RemoveEquip(human->GetId(), -1);
  s.RemoveEquip(human->GetId(), 14);
  EXPECT_NE(human->GetEquipment(static_cast<int8_t>(part + 1)), nullptr);
  s.RemoveEquip(human->GetId(), part);
  EXPECT_EQ(human->GetEquipment(static_cast<int8_t>(part + 1)), nullptr);
  // Removing the hat deletes it, bringing the item count back to the baseline.
  EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), before);
}

// Removing a group leader tells the player only when the player is in that group; the remaining
// member is left as a group of 1.
TEST(LocalServerActions, DeletedGroupLeaderTellsOnlyItsGroup) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  ActionsOpsMap(h);
  ZA_HumanObject* player = s.GetUserHuman();
  const uint32_t a = s.CreateCreature(13, 30, 3, "다람쥐");
  const uint32_t b = s.CreateCreature(14, 30, 3, "다람쥐");
  const uint32_t c = s.CreateCreature(15, 30, 3, "다람쥐");
  s.SetGroup(a, b);  // b joins a's group
  h.TakeHexes();
  s.RemoveObj(a);  // the player is not in it: nobody is told
  EXPECT_EQ(ActionsGroupNews(h), (std::vector<int>{}));
  EXPECT_EQ(ZA_ObjectGroup::GetInstance()->GetMembers(b, nullptr, 10), 1);
  s.SetGroup(c, player->GetId());  // the player joins the squirrel's group
  EXPECT_EQ(h.Opcodes(), (std::vector<int>{0x0A, 0x39}));
  h.TakeHexes();
  s.RemoveObj(c);
  EXPECT_EQ(ActionsGroupNews(h), (std::vector<int>{0x0A, 0x39}));
  h.TakeHexes();
  // Grouped monsters that go with a new game or with the server: silently.
  const uint32_t d = s.CreateCreature(13, 30, 3, "다람쥐");
  s.SetGroup(d, player->GetId());
  s.SetGroup(d, s.CreateCreature(14, 31, 3, "다람쥐"));
  h.TakeHexes();
  // Restart with grouped monsters sends no group news.
  s.Restart();
  EXPECT_EQ(ActionsGroupNews(h), (std::vector<int>{}));
  s.SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
  const uint32_t e = s.CreateCreature(13, 30, 3, "다람쥐");
  // No check follows; this only runs grouping again against whatever group state Restart left.
  s.SetGroup(e, s.CreateCreature(14, 31, 3, "다람쥐"));
}

namespace {

// Packet 0x0A of type 3 with the text, as hex.
std::string ActionsNoticeHex(const std::string& text) {
  // Writes the fixed "0a 03 00", a one-byte length and each text byte as two lowercase hex digits
  // and a space, then drops the last space; "A" gives "0a 03 00 01 41".
  static const char kDigits[] = "0123456789abcdef";
  std::string hex = "0a 03 00 ";
  const auto put = [&](uint8_t b) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
    hex += ' ';
  };
  put(static_cast<uint8_t>(text.size()));
  for (char c : text) put(static_cast<uint8_t>(c));
  hex.pop_back();
  return hex;
}

}  // namespace

// The body after 0x2E is a mode, a name length and the name bytes: mode 2 invites, mode 3 asks to
// join, and another mode or a length longer than the bytes sent does nothing.
TEST(LocalServerActions, GroupRequestCases) {
  enum Setup { kAlone, kPlayerLeadsElder, kElderLeadsPlayer, kElderWithVillager, kPlayerWithVillager };
  enum Notice { kNone, kElderJoined, kElderLeft, kPlayerLeft, kRefused };
  struct Case {
    const char* what;
    Setup setup;
    const char* packet;  // 0x2E after its opcode; "c3 cc c0 e5" is "촌장"
    Notice notice;
    int32_t playerGroupAfter;
    bool elderWithPlayerAfter;
  };
  // Inviting your own member removes that member, inviting your leader removes you, and anyone
  // already in a group other than yours is refused.
  const Case cases[] = {
      {"invite a lone character", kAlone, "02 04 c3 cc c0 e5", kElderJoined, 2, true},
      {"invite a member the player leads", kPlayerLeadsElder, "02 04 c3 cc c0 e5", kElderLeft, 1, false},
      {"invite the player's leader", kElderLeadsPlayer, "02 04 c3 cc c0 e5", kPlayerLeft, 1, false},
      {"invite someone of another group", kElderWithVillager, "02 04 c3 cc c0 e5", kRefused, 1, false},
      {"ask to join while grouped", kPlayerWithVillager, "03 04 c3 cc c0 e5", kRefused, 2, false},
      {"ask to join a lone character", kAlone, "03 04 c3 cc c0 e5", kElderJoined, 2, true},
      {"another mode", kAlone, "05 04 c3 cc c0 e5", kNone, 1, false},
      {"a cut packet", kAlone, "02 09 c3", kNone, 1, false},
  };
  for (const Case& c : cases) {
    LocalServerHarness h;
    LocalServer& s = h.Server();
    const uint32_t player = s.GetUserHuman()->GetId();
    const uint32_t elder = ActionsOpsHuman("촌장")->GetId();
    const uint32_t villager = ActionsOpsHuman("마을 사람")->GetId();
    ZA_ObjectGroup* groups = ZA_ObjectGroup::GetInstance();
    // Join takes the joining id first and the leader second, as the setup names show.
    if (c.setup == kPlayerLeadsElder) groups->Join(elder, player);
    if (c.setup == kElderLeadsPlayer) groups->Join(player, elder);
    if (c.setup == kElderWithVillager) groups->Join(villager, elder);
    if (c.setup == kPlayerWithVillager) groups->Join(villager, player);
    h.TakeHexes();
    h.Send("2e " + std::string(c.packet));
    h.Pump();
    const std::vector<std::string> got = h.TakeHexes();
    // The player's display name is needed for the text when the player is the one leaving.
    const std::string playerName = s.GetUserHuman()->GetDisplayName();
    switch (c.notice) {
      case kNone: EXPECT_TRUE(got.empty()) << c.what; break;
      case kRefused: EXPECT_EQ(got, std::vector<std::string>{ActionsNoticeHex("그룹할 수 없습니다.")}) << c.what; break;
      default: {
        const std::string text = c.notice == kElderJoined ? std::string("촌장") + "님 그룹에 참가"
                                 : c.notice == kElderLeft ? std::string("촌장") + "님 그룹 탈퇴"
                                                          : playerName + "님 그룹 탈퇴";
        ASSERT_EQ(got.size(), 2u) << c.what;
        EXPECT_EQ(got[0], ActionsNoticeHex(text)) << c.what;
        // Only the opcode of the profile packet is checked.
        EXPECT_EQ(got[1].substr(0, 2), "39") << c.what;
      }
    }
    // GetMembers with no buffer returns just the count; 1 means the player stands alone.
    EXPECT_EQ(groups->GetMembers(player, nullptr, 10), c.playerGroupAfter) << c.what;
    EXPECT_EQ(groups->IsSameGroup(player, elder), c.elderWithPlayerAfter) << c.what;
  }
}
