// The sample player's damaging skills through the skill packet on the
// in-process server: the wind blade it holds hits every monster around it,
// and the kick answers as its wooden sword calls for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_DamageSkillProcs.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Map.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "support/PacketCapture.h"

namespace {

std::vector<std::string> SampleSkillMessages(const LocalServerHarness& h) {
  std::vector<std::string> out;
  for (const auto& p : h.received.packets)
    if (p.size() >= 4 && p[0] == 0x0A) out.emplace_back(p.begin() + 4, p.end());
  return out;
}

size_t SampleSkillCount(const LocalServerHarness& h, uint8_t opcode) {
  size_t n = 0;
  for (const auto& p : h.received.packets)
    if (!p.empty() && p[0] == opcode) ++n;
  return n;
}

}  // namespace

TEST(SampleDamageSkills, ThePlayersWindBladeHitsTheMonstersAroundAndItsKickWantsNoSword) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  s.SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
  ZA_Map* map = s.GetCurrentMap();
  ASSERT_NE(map, nullptr);
  map->SetViewCentre(10, 30);
  ZA_HumanObject* player = s.GetUserHuman();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(map->AddObject(player, 10, 30));
  const ZA_Skill* blade = player->GetSkillList()->Get(1);
  ASSERT_NE(blade, nullptr);
  EXPECT_NE(dynamic_cast<const ZA_WindBladeSkillProc*>(blade->GetData()->proc), nullptr);
  // The squirrels' draws and the player's critical rolls.
  for (int i = 0; i < 40; ++i) h.random.Push(0);
  const uint32_t near = s.CreateCreature(11, 30, 0, "다람쥐");
  const uint32_t far = s.CreateCreature(14, 32, 0, "다람쥐");
  ASSERT_TRUE(near && far);
  auto hp = [&s](uint32_t id) {
    const ZA_LivingObject* o = s.FindLivingObject(id);
    return o ? o->GetHP() : -1;
  };
  const int32_t nearBefore = hp(near);
  const int32_t farBefore = hp(far);

  // The skill packet names list slot 1 as 2.
  h.Pump(1000);
  h.TakeHexes();
  h.Send("3e 02");
  h.Pump();
  EXPECT_EQ(SampleSkillCount(h, 0x29), 2u) << "the picture on each squirrel";
  EXPECT_LT(hp(near), nearBefore);
  EXPECT_LT(hp(far), farBefore);
  EXPECT_EQ(SampleSkillCount(h, 0x3F), 1u) << "the cool-down of slot 1";

  // The kick, given to the player in the first free list slot: the wooden
  // sword it wears is a weapon of the wrong kind.
  ASSERT_TRUE(player->AddSkill(ZA_Skill::CreateByName("발차기")));
  const uint8_t kick = player->FindSkillSlot("발차기");
  ASSERT_NE(kick, ZA_LivingObject::kNoSlot);
  EXPECT_NE(dynamic_cast<const ZA_KickSkillProc*>(player->GetSkillList()->Get(kick)->GetData()->proc), nullptr);
  // A fresh squirrel in front of the player (the blade's ones are dead).
  const int dx[4] = {0, 1, 0, -1};
  const int dy[4] = {-1, 0, 1, 0};
  const uint8_t facing = player->GetDirection() & 3;
  const uint32_t front = s.CreateCreature(10 + dx[facing], 30 + dy[facing], 0, "다람쥐");
  ASSERT_NE(front, 0u);
  const int32_t frontBefore = hp(front);
  h.Pump(1000);
  h.TakeHexes();
  h.Send("3e " + PacketCapture::ToHex({static_cast<uint8_t>(kick + 1)}));
  h.Pump();
  EXPECT_EQ(SampleSkillMessages(h), std::vector<std::string>{za_damage_skill_texts::kWeaponNotSuitable});
  EXPECT_EQ(SampleSkillCount(h, 0x29), 0u);
  EXPECT_EQ(hp(front), frontBefore);
  EXPECT_EQ(SampleSkillCount(h, 0x3F), 0u) << "no cool-down after an unfit weapon";
}
