// The first fights through the local link, as the client sends them: the
// basic attack and the attack spell against the sample squirrel, a grouped
// monster falling into coma instead of dying, a script waiting for the
// spell to land, and the sample START's band taking its turns, the
// herbalist turning to its fallen bandit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_LivingObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"

namespace {

// The player at (10, 30) facing north, the squirrel right in front of it,
// and a script that answers the attack spell landing on the squirrel.
constexpr const char* kFightScript =
    "TILE_MOVIE_START 1\r\n"
    "ImportUser 0 10 30 N\r\n"
    "CreateCreature 0 10 29 S \"다람쥐\"\r\n"
    "WaitSpelled \"다람쥐\" 0 1 \"공격마법\" {\r\n"
    "  CHAT \"User\" 0 SYSTEM_MSG \"명중!\"\r\n"
    "}\r\n";

std::string FightHex(uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) {
    char b[4];
    std::snprintf(b, sizeof b, "%02x ", (value >> (8 * i)) & 0xFF);
    out += b;
  }
  return out;
}

bool FightSaw(const LocalServerHarness& h, int opcode) {
  const std::vector<int> ops = h.Opcodes();
  return std::find(ops.begin(), ops.end(), opcode) != ops.end();
}

std::vector<std::string> FightMessages(const LocalServerHarness& h) {
  std::vector<std::string> out;
  for (const auto& p : h.received.packets)
    if (p.size() >= 4 && p[0] == 0x0A) out.emplace_back(p.begin() + 4, p.end());
  return out;
}

struct FightStage {
  LocalServerHarness h{LocalServerHarness::WithScript("FIGHT", kFightScript)};
  ZA_HumanObject* player = nullptr;
  ZA_LivingObject* squirrel = nullptr;
  uint32_t squirrelId = 0;

  FightStage() {
    h.Start("FIGHT");
    h.Pump(1000);
    player = h.Server().GetUserHuman();
    squirrelId = LocalServerHarness::IdOf("다람쥐");
    squirrel = h.Server().FindLivingObject(squirrelId);
    h.TakeHexes();
  }
};

}  // namespace

TEST(FightScenes, TheBasicAttackHitsTheSquirrelInFront) {
  FightStage s;
  ASSERT_NE(s.player, nullptr);
  ASSERT_NE(s.squirrel, nullptr);
  ASSERT_EQ(s.player->GetY(), 30);
  const int32_t before = s.squirrel->GetHP();
  // The player's critical roll (none) and its weapon's damage step.
  for (int32_t draw : {99, 0}) s.h.random.Push(draw);
  s.h.Send("13");
  s.h.Pump();
  // Motion, sound and the health bar; the sample row shows no hit picture.
  for (int op : {0x1A, 0x19, 0x13}) EXPECT_TRUE(FightSaw(s.h, op)) << std::hex << op;
  ASSERT_NE(s.h.Server().FindLivingObject(s.squirrelId), nullptr);
  EXPECT_LT(s.squirrel->GetHP(), before);
}

TEST(FightScenes, TheAttackSpellCastAtTheSquirrelCostsManaAndWakesTheWaitingScript) {
  FightStage s;
  ASSERT_NE(s.squirrel, nullptr);
  const int32_t mana = s.player->GetMP();
  const int32_t before = s.squirrel->GetHP();
  // Spell slot 1 is the attack spell; the target bytes name the squirrel.
  s.h.Send("0f 01 " + FightHex(s.squirrelId, 4) + FightHex(10, 2) + FightHex(29, 2));
  s.h.Pump();
  EXPECT_LT(s.player->GetMP(), mana);
  // The sample spell's picture is the flight 10000 from the player to the
  // squirrel.
  const auto be32 = [](uint32_t v) {
    return std::vector<uint8_t>{static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                                static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
  };
  std::vector<uint8_t> flight{0x29};
  for (uint32_t id : {s.squirrelId, s.player->GetId()})
    for (uint8_t b : be32(id)) flight.push_back(b);
  flight.insert(flight.end(), {0x27, 0x10});
  EXPECT_TRUE(std::any_of(s.h.received.packets.begin(), s.h.received.packets.end(), [&flight](const auto& p) {
    return p.size() >= flight.size() && std::equal(flight.begin(), flight.end(), p.begin());
  }));
  if (ZA_LivingObject* still = s.h.Server().FindLivingObject(s.squirrelId)) {
    EXPECT_LT(still->GetHP(), before);
  }
  s.h.Pump(1000);
  const std::vector<std::string> messages = FightMessages(s.h);
  EXPECT_NE(std::find(messages.begin(), messages.end(), "명중!"), messages.end());
}

TEST(FightScenes, AGroupedMonsterAtTheEndOfItsHealthFallsIntoComa) {
  FightStage s;
  ASSERT_NE(s.squirrel, nullptr);
  const uint32_t friendId = s.h.Server().CreateCreature(12, 29, 2, "다람쥐");
  ASSERT_NE(friendId, 0u);
  ZA_ObjectGroup::GetInstance()->Join(s.squirrelId, friendId);
  s.squirrel->SetHP(1, false);
  for (int32_t draw : {99, 0}) s.h.random.Push(draw);
  s.h.Send("13");
  s.h.Pump(2000);
  ZA_LivingObject* fallen = s.h.Server().FindLivingObject(s.squirrelId);
  ASSERT_NE(fallen, nullptr);
  int32_t slot = -1;
  EXPECT_TRUE(fallen->FindSpelledSlot(237, slot));
}

TEST(FightScenes, TheSampleBandTakesItsTurnsAndTriesToRescueItsFallenMember) {
  // The band's patterns take their turns on the real server from the start
  // (healer every 1200 ms, bandit every 900 ms); idle, out of sight of the
  // player and without wandering, they draw nothing.
  LocalServerHarness h;
  h.StartNewGame();
  h.Pump(250);
  const uint32_t banditId = LocalServerHarness::IdOf(adventure_sample::kBandAttacker);
  const uint32_t healerId = LocalServerHarness::IdOf(adventure_sample::kBandHealer);
  ZA_LivingObject* bandit = h.Server().FindLivingObject(banditId);
  ZA_LivingObject* healer = h.Server().FindLivingObject(healerId);
  ASSERT_NE(bandit, nullptr);
  ASSERT_NE(healer, nullptr);
  EXPECT_EQ(bandit->GetX(), adventure_sample::kBandAttackerStart.x);
  EXPECT_EQ(healer->GetX(), adventure_sample::kBandHealerStart.x);
  const ZA_HumanObject* player = h.Server().GetUserHuman();
  EXPECT_GT(ZA_GetDistance(*player, *bandit), static_cast<int16_t>(h.Server().GetCurrentMap()->GetViewRange()));
  EXPECT_TRUE(ZA_ObjectGroup::GetInstance()->IsSameGroup(banditId, healerId));

  // Beaten to 0 HP while grouped, the bandit falls into coma. At its turn
  // at 2400 ms the herbalist beside it turns to it and makes a "코마디움"
  // from the item table; a monster holds no inventory, so the cure is
  // refused and deleted, and the bandit stays down.
  const size_t items = ZA_ItemObjectMan::GetInstance()->GetCount();
  bandit->SetHP(1, false);
  bandit->TakeDamage(nullptr, 5, 0, false);
  h.Pump(0);
  ASSERT_TRUE(bandit->GetStateFlags() & ZA_LivingObject::kComa);
  healer->ChangeDir(0);
  h.Pump(1200);
  ASSERT_EQ(h.Server().FindLivingObject(banditId), bandit);
  EXPECT_EQ(healer->GetDirection(), 1) << "turned right, to the fallen member";
  EXPECT_TRUE(bandit->GetStateFlags() & ZA_LivingObject::kComa);
  EXPECT_EQ(ZA_ItemObjectMan::GetInstance()->GetCount(), items);
  EXPECT_EQ(h.random.draws, 0);
}
