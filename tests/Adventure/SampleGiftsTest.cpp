// What the sample player holds, used as a player uses it on the in-process
// server through the link: the spells cast as the spell page casts them
// (one hits, one is refused with its reason, one heals), the skill the start
// gives with the sword the character wears, the wind blade among the
// villagers, and the bread the merchant sells.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemObject.h"
#include "core/Random.h"
#include "support/LocalServerHarness.h"
#include "support/formats/AdventureSampleData.h"

namespace {

namespace as = adventure_sample;

std::string GiftHex(uint32_t value, int bytes) {
  std::string out;
  char hex[4];
  for (int i = bytes - 1; i >= 0; --i) {
    std::snprintf(hex, sizeof hex, "%02x ", (value >> (8 * i)) & 0xFF);
    out += hex;
  }
  return out;
}

// A fixed-seed generator over the harness's scripted one: fights draw
// more than a script would hold.
class GiftRandom : public RandomSource {
 public:
  GiftRandom() : previous_(SetRandomSource(this)) {}
  ~GiftRandom() override { SetRandomSource(previous_); }
  GiftRandom(const GiftRandom&) = delete;
  GiftRandom& operator=(const GiftRandom&) = delete;
  int32_t Next() override {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int32_t>((state_ >> 1) & 0x7FFFFFFF);
  }

 private:
  uint32_t state_ = 7;
  RandomSource* previous_;
};

struct GiftStage {
  LocalServerHarness h;
  GiftRandom random;
  ZA_HumanObject* player = nullptr;
  GiftStage() {
    h.StartNewGame();
    h.Pump(250);
    player = h.Server().GetUserHuman();
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    for (const auto& p : h.received.packets)
      if (p.size() >= 4 && p[0] == 0x0A) out.emplace_back(p.begin() + 4, p.end());
    return out;
  }
  // The cast as the spell page sends it: its line count, then the request
  // naming the list slot (as slot + 1) and, for a targeted spell, the target.
  void Cast(const char* spell, uint32_t target = 0, int x = 0, int y = 0) {
    const uint8_t slot = player->FindSpellSlot(spell);
    ASSERT_NE(slot, ZA_LivingObject::kNoSlot) << spell;
    h.Pump(1000);
    h.TakeHexes();
    h.Send("4d 01");
    std::string request = "0f " + GiftHex(slot + 1u, 1);
    if (target)
      request += GiftHex(target, 4) + GiftHex(static_cast<uint32_t>(x), 2) + GiftHex(static_cast<uint32_t>(y), 2);
    h.Send(request);
    h.Pump(250);
  }
};

}  // namespace

TEST(SampleGifts, TheSpellsAnswerTheirCastsAndARefusedOneSaysWhy) {
  GiftStage s;
  ASSERT_NE(s.player, nullptr);
  const uint32_t squirrel = LocalServerHarness::IdOf(as::kMonster);
  ZA_LivingObject* monster = s.h.Server().FindLivingObject(squirrel);
  ASSERT_NE(monster, nullptr);
  // The attack spell at the squirrel: its mana, its hit, its word.
  const int32_t mp = s.player->GetMP();
  const int32_t hp = monster->GetHP();
  s.Cast("공격마법", squirrel, monster->GetX(), monster->GetY());
  EXPECT_EQ(s.player->GetMP(), mp - 10);
  monster = s.h.Server().FindLivingObject(squirrel);
  EXPECT_TRUE(!monster || monster->GetHP() < hp);
  EXPECT_EQ(s.Messages(), std::vector<std::string>{"공격마법을 외웠습니다"});
  // The recover spell the start gave costs more than the player's mana.
  s.Cast(as::kGivenSpell, s.player->GetId(), s.player->GetX(), s.player->GetY());
  EXPECT_EQ(s.Messages(), std::vector<std::string>{"마나가 부족합니다."});
  // The heal on himself, with his mana back.
  s.player->SetMP(s.player->GetMaxMP());
  s.player->SetHP(5, true);
  s.Cast("쿠로", s.player->GetId(), s.player->GetX(), s.player->GetY());
  EXPECT_GE(s.player->GetHP(), 50);
  EXPECT_EQ(s.player->GetMP(), s.player->GetMaxMP() - 5);
}

TEST(SampleGifts, BreadFromTheMerchantHealsWhenEaten) {
  GiftStage s;
  ASSERT_NE(s.player, nullptr);
  s.h.Server().AddItem(s.player->GetId(), "빵", 2);
  const uint8_t slot = s.player->FindItemSlot("빵");
  ASSERT_NE(slot, ZA_LivingObject::kNoSlot);
  s.player->SetHP(10, false);
  s.h.Send("1c " + GiftHex(slot + 1u, 1));
  s.h.Pump(250);
  EXPECT_EQ(s.player->GetHP(), s.player->GetMaxHP()) << "eating it did nothing";
  const ZA_ItemObject* rest = s.player->GetInventory()->Get(slot);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->GetCount(), 1);
}

TEST(SampleGifts, TheGivenSkillStrikesWithTheStartSwordAndTheBladeSparesTheVillagers) {
  GiftStage s;
  ASSERT_NE(s.player, nullptr);
  LocalServer& server = s.h.Server();
  // A squirrel in front of the player, the villager and the merchant within
  // the blade's reach.
  const uint8_t facing = s.player->GetDirection() & 3;
  const int dx[4] = {0, 1, 0, -1};
  const int dy[4] = {-1, 0, 1, 0};
  const uint32_t front =
      server.CreateCreature(s.player->GetX() + dx[facing], s.player->GetY() + dy[facing], 0, as::kMonster);
  ASSERT_NE(front, 0u);
  auto hp = [&server](uint32_t id) {
    const ZA_LivingObject* o = server.FindLivingObject(id);
    return o ? o->GetHP() : -1;
  };
  const int32_t before = hp(front);
  const uint8_t skill = s.player->FindSkillSlot(as::kGivenSkill);
  ASSERT_NE(skill, ZA_LivingObject::kNoSlot);
  s.h.Pump(1000);
  s.h.TakeHexes();
  s.h.Send("3e " + GiftHex(skill + 1u, 1));
  s.h.Pump();
  for (const std::string& m : s.Messages()) EXPECT_EQ(m.find("무기"), std::string::npos) << m;
  EXPECT_LT(hp(front), before) << "the given skill did nothing with the given sword";

  const uint32_t villager = LocalServerHarness::IdOf(as::kPerson);
  const uint32_t merchant = LocalServerHarness::IdOf("시약상인");
  const int32_t villagerBefore = hp(villager), merchantBefore = hp(merchant);
  ASSERT_GT(villagerBefore, 0);
  const uint8_t blade = s.player->FindSkillSlot("바람칼날");
  ASSERT_NE(blade, ZA_LivingObject::kNoSlot);
  s.h.Pump(6000);
  s.h.Send("3e " + GiftHex(blade + 1u, 1));
  s.h.Pump();
  EXPECT_EQ(hp(villager), villagerBefore);
  EXPECT_EQ(hp(merchant), merchantBefore);
}
