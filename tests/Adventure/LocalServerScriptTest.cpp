// The script operations of the local server that place, move, remove and
// quote objects, bring the player in and block input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"

namespace {

// Map 1 current, the view centred on (10, 30).
ZA_Map* ScriptOpsMap(LocalServerHarness& h) {
  h.Server().SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
  ZA_Map* map = h.Server().GetCurrentMap();
  map->SetViewCentre(10, 30);
  return map;
}

ZA_HumanObject* ScriptOpsHuman(const char* name) { return ZA_HumanObjectMan::GetInstance()->FindByName(name); }

bool ScriptOpsOnMap(const ZA_Map* map, uint32_t id) { return map->GetObjectList()->FindById(id) != nullptr; }

}  // namespace

TEST(LocalServerScript, CreateCreature) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  EXPECT_EQ(s.CreateCreature(11, 30, 1, "촌장"), 0u);  // no map: nothing made
  EXPECT_EQ(ZA_MonsterObjectMan::GetInstance()->GetCount(), 0u);
  ZA_Map* map = ScriptOpsMap(h);

  // A dead human is revived, placed and then turned where the client sees it.
  ZA_HumanObject* elder = ScriptOpsHuman("촌장");
  elder->SetDead();
  h.TakeHexes();
  EXPECT_EQ(s.CreateCreature(11, 30, 2, "촌장"), elder->GetId());
  EXPECT_FALSE(elder->IsDead());
  EXPECT_EQ(elder->GetX(), 11);
  EXPECT_EQ(elder->GetDirection(), 2);
  const std::vector<int> opcodes = h.Opcodes();
  ASSERT_FALSE(opcodes.empty());
  EXPECT_EQ(opcodes.back(), 0x11);

  // Already on the map: moved to the new cell.
  EXPECT_EQ(s.CreateCreature(12, 31, 2, "촌장"), elder->GetId());
  EXPECT_EQ(elder->GetX(), 12);
  EXPECT_EQ(elder->GetY(), 31);

  // A monster of that definition.
  const uint32_t squirrel = s.CreateCreature(13, 30, 3, "다람쥐");
  EXPECT_GE(squirrel, ZA_MonsterObjectMan::kBaseId);
  EXPECT_TRUE(ScriptOpsOnMap(map, squirrel));
  EXPECT_EQ(s.FindLivingObject(squirrel)->GetDirection(), 3);

  // Neither, or a monster that cannot be placed: nothing stays.
  EXPECT_EQ(s.CreateCreature(13, 31, 0, "없는이름"), 0u);
  EXPECT_EQ(s.CreateCreature(200, 200, 0, "다람쥐"), 0u);
  EXPECT_EQ(s.CreateCreature(13, 31, 0, nullptr), 0u);
  EXPECT_EQ(ZA_MonsterObjectMan::GetInstance()->GetCount(), 1u);
}

TEST(LocalServerScript, ImportUserSendsThePlayerInOrderAndFadesIn) {
  {
    LocalServerHarness h;
    EXPECT_EQ(h.Server().ImportUser(10, 30, 0, nullptr), 0u);  // no map: only the fade
    EXPECT_TRUE(h.TakeHexes().empty());
    EXPECT_EQ(h.hookCalls, std::vector<std::string>{"fadeOut(5)"});
  }
  LocalServerHarness h;
  ZA_Map* map = ScriptOpsMap(h);
  ZA_HumanObject* player = h.Server().GetUserHuman();
  EXPECT_EQ(h.Server().ImportUser(10, 30, 0, nullptr), player->GetId());
  // The two spells and the four skills, the inventory, the fourteen
  // equipment slots, status, appearance, map size, then the player placed
  // (drawn by the map), its position and picture, and what stands around
  // him (here only he).
  std::vector<int> expected = {0x17, 0x17, 0x2C, 0x2C, 0x2C, 0x2C, 0x0F, 0x0F, 0x0F, 0x0F};
  for (int slot = 1; slot <= 14; ++slot) expected.push_back(slot == 1 || slot == 2 || slot == 13 ? 0x37 : 0x38);
  for (int op : {0x08, 0x05, 0x15, 0x33, 0x04, 0x33, 0x33}) expected.push_back(op);
  EXPECT_EQ(h.Opcodes(), expected);
  EXPECT_EQ(h.received.Hex(24), "08 3c 01 00 00 01 00 00 00 00 32 00 00 00 0a 05 05 05 05 07 00 00 00 00 00 00 00 "
                                "00 00 00 00 00 00 00 00 00 00 32 00 00 00 0a 00 00 00 00 00 00 00 00 00 00 00 00 "
                                "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 64 00 00");
  EXPECT_EQ(h.hookCalls, std::vector<std::string>{"fadeOut(5)"});
  EXPECT_TRUE(ScriptOpsOnMap(map, player->GetId()));

  // A named human becomes the player's.
  ZA_HumanObject* elder = ScriptOpsHuman("촌장");
  EXPECT_EQ(h.Server().ImportUser(12, 30, 1, "촌장"), elder->GetId());
  EXPECT_EQ(h.Server().GetUserHuman(), elder);
  EXPECT_EQ(player->GetUser(), nullptr);
}

TEST(LocalServerScript, RemoveObjKeepsHumansAndDeletesMonsters) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  ZA_Map* map = ScriptOpsMap(h);
  ZA_HumanObject* player = s.GetUserHuman();
  ASSERT_TRUE(map->AddObject(player, 10, 30));
  const uint32_t squirrel = s.CreateCreature(11, 30, 0, "다람쥐");
  s.RemoveObj(player->GetId());
  s.RemoveObj(squirrel);
  s.RemoveObj(0x20000999);
  EXPECT_FALSE(ScriptOpsOnMap(map, player->GetId()));
  EXPECT_EQ(s.FindObject(player->GetId()), player);
  EXPECT_FALSE(ScriptOpsOnMap(map, squirrel));
  EXPECT_EQ(s.FindObject(squirrel), nullptr);
}

TEST(LocalServerScript, ChatModesAsBytes) {
  LocalServerHarness h;
  const uint32_t villager = ScriptOpsHuman("마을 사람")->GetId();
  ASSERT_EQ(villager, 0x10000002u);
  struct Case {
    int32_t mode;
    const char* hex;
  };
  // "마을 사람" is b8 b6 c0 bb 20 bb e7 b6 f7.
  const Case cases[] = {
      {0, "0d 00 10 00 00 02 0d b8 b6 c0 bb 20 bb e7 b6 f7 3a 20 68 69"},
      {1, "0a 00 00 0d b8 b6 c0 bb 20 bb e7 b6 f7 3e 20 68 69"},
      {2, "0a 00 00 0d b8 b6 c0 bb 20 bb e7 b6 f7 22 20 68 69"},
      {3, "0d 01 10 00 00 02 0d b8 b6 c0 bb 20 bb e7 b6 f7 21 20 68 69"},
      {4, "0a 03 00 02 68 69"},
      {5, nullptr},
      {-1, nullptr},
  };
  for (const Case& c : cases) {
    h.Server().Chat(villager, c.mode, "hi", 77);
    EXPECT_EQ(h.TakeHexes(), c.hex ? std::vector<std::string>{c.hex} : std::vector<std::string>{}) << c.mode;
  }
  h.Server().Chat(0x10000999, 4, "hi", 0);  // no such object
  EXPECT_TRUE(h.TakeHexes().empty());
}

// A script's attack answers 1 when the basic attack was used: the player
// knows it, and answers 0 while it is switched off or the player is gone.
TEST(LocalServerScript, AttackAnswersWhetherTheBasicAttackWasUsed) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  ZA_Map* map = ScriptOpsMap(h);
  ZA_HumanObject* player = s.GetUserHuman();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->GetBasicAttackSkill(), nullptr);
  ASSERT_TRUE(map->AddObject(player, 10, 30));
  s.SetBasicAttack(player->GetId(), 0);
  EXPECT_EQ(s.Attack(player->GetId()), 0) << "switched off";
  s.SetBasicAttack(player->GetId(), 1);
  EXPECT_EQ(s.Attack(player->GetId()), 1);
  player->SetDead();
  EXPECT_EQ(s.Attack(player->GetId()), 0) << "dead";
}

TEST(LocalServerScript, SmallOperations) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  ZA_Map* map = ScriptOpsMap(h);
  ZA_HumanObject* villager = ScriptOpsHuman("마을 사람");
  ASSERT_TRUE(map->AddObject(villager, 11, 30));
  h.TakeHexes();
  s.ProcessUserInput(0, 0);
  s.ProcessUserInput(0, 5);
  s.ShowEmoticon(villager->GetId(), 2);
  EXPECT_EQ(h.TakeHexes(), (std::vector<std::string>{"51 00 00", "51 01", "1a 10 00 00 02 0b 00 64"}));
  EXPECT_EQ(s.SetLocation(villager->GetId(), 12, 31), 1);
  EXPECT_EQ(villager->GetX(), 12);
  EXPECT_EQ(s.SetLocation(0x10000999, 12, 31), 0) << "no such object";
  EXPECT_EQ(s.SetLocation(villager->GetId(), 60000, 31), 0) << "off the map";
  EXPECT_EQ(villager->GetX(), 12);
  // A walk answers whether a path starts; an attack whether the skill was
  // used (the villager has none).
  EXPECT_EQ(s.ProcessMovePosition(villager->GetId(), 14, 31), 1);
  EXPECT_EQ(s.ProcessMovePosition(villager->GetId(), villager->GetX(), villager->GetY()), 0) << "already there";
  EXPECT_EQ(s.ProcessMovePosition(0x10000999, 14, 31), 0);
  EXPECT_EQ(s.Attack(villager->GetId()), 0);
  EXPECT_EQ(s.Attack(0x10000999), 0);
  s.TileMovieEnd();
  s.TileMovieStart(99);  // no such map: the current one stays
  EXPECT_EQ(s.GetCurrentMap(), map);
  // The current map again: cleared of its objects.
  s.TileMovieStart(adventure_sample::kStartMapNumber);
  EXPECT_EQ(s.GetCurrentMap(), map);
  EXPECT_FALSE(ScriptOpsOnMap(map, villager->GetId()));
  s.GameOver();
  EXPECT_EQ(h.hookCalls.back(), "gameOver");
}
