// The sample adventure that `make run` starts on, played on the in-process
// server through the link as the client would: what the start gives the
// player and where it puts everyone, the villager's question and both of
// his replies, and the squirrel falling to plain attacks, striking back,
// announcing its death and leaving its drop to be picked up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_Direction.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "core/Random.h"
#include "panes/MessageDialogPacket.h"
#include "panes/MessageDialogReply.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"

namespace {

namespace as = adventure_sample;

// A fixed-seed generator over the harness's scripted one, so that a fight
// of many turns needs no script of draws.
class SampleAdventureRandom : public RandomSource {
 public:
  SampleAdventureRandom() : previous_(SetRandomSource(this)) {}
  ~SampleAdventureRandom() override { SetRandomSource(previous_); }
  SampleAdventureRandom(const SampleAdventureRandom&) = delete;
  SampleAdventureRandom& operator=(const SampleAdventureRandom&) = delete;
  int32_t Next() override {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int32_t>((state_ >> 1) & 0x7FFFFFFF);
  }

 private:
  uint32_t state_ = 65;
  RandomSource* previous_;
};

std::string SampleAdventureId(uint32_t id) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%02x %02x %02x %02x", id >> 24, (id >> 16) & 0xFF, (id >> 8) & 0xFF, id & 0xFF);
  return hex;
}

// The started sample, its intro movie ended by the client.
struct SampleAdventureStage {
  LocalServerHarness h;
  SampleAdventureRandom random;
  ZA_HumanObject* player = nullptr;

  SampleAdventureStage() {
    h.StartNewGame();
    h.Pump(250);
    player = h.Server().GetUserHuman();
  }

  // The texts of the system messages (0x0A) and of the chat lines (0x0D).
  std::vector<std::string> Messages(uint8_t opcode) const {
    std::vector<std::string> out;
    const size_t at = opcode == 0x0A ? 4 : 7;
    for (const auto& p : h.received.packets)
      if (p.size() >= at && p[0] == opcode) out.emplace_back(p.begin() + static_cast<long>(at), p.end());
    return out;
  }
  bool SawMessage(uint8_t opcode, const std::string& text) const {
    const std::vector<std::string> all = Messages(opcode);
    return std::any_of(all.begin(), all.end(), [&text](const std::string& m) { return m.find(text) != m.npos; });
  }
  // The last message dialog the server opened.
  bool LastDialog(MessageDialogPacket& out) const {
    for (auto p = h.received.packets.rbegin(); p != h.received.packets.rend(); ++p)
      if (!p->empty() && (*p)[0] == 0x30) return out.Read(p->data(), p->size());
    return false;
  }
  void Walk(int direction) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "06 %02x 01", direction);
    h.Send(hex);
    h.Pump(1000);
  }
};

}  // namespace

TEST(SampleAdventure, TheStartGivesThePlayerHisPossessionsAndPlacesEveryone) {
  SampleAdventureStage s;
  ASSERT_NE(s.player, nullptr);
  EXPECT_EQ(s.h.Server().GetCurrentMap()->GetNumber(), as::kStartMapNumber);
  EXPECT_EQ(s.player->GetX(), as::kPlayerStart.x);
  EXPECT_EQ(s.player->GetY(), as::kPlayerStart.y);

  // A stack of the given item, the gold, the skill and the spell beside the
  // plain attack the player knows from his character.
  const uint8_t itemSlot = s.player->FindItemSlot(as::kGivenItem);
  const ZA_ItemObject* item = s.player->GetInventory()->Get(itemSlot);
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->IsStackable());
  EXPECT_EQ(item->GetCount(), as::kGivenItemCount);
  EXPECT_EQ(s.player->GetMoney(), as::kGivenGold);
  for (const char* skill : {as::kGivenSkill, "기본공격"}) {
    const ZA_Skill* known = s.player->GetSkill(s.player->FindSkillSlot(skill));
    ASSERT_NE(known, nullptr) << skill;
    EXPECT_STREQ(known->GetName(), skill);
  }
  ASSERT_NE(s.player->GetBasicAttackSkill(), nullptr);
  EXPECT_STREQ(s.player->GetBasicAttackSkill()->GetName(), "기본공격");
  const ZA_Spell* spell = s.player->GetSpell(s.player->FindSpellSlot(as::kGivenSpell));
  ASSERT_NE(spell, nullptr);
  EXPECT_STREQ(spell->GetName(), as::kGivenSpell);

  // The person and the monster a few steps away, the monster with its
  // pattern.
  ZA_LivingObject* person = s.h.Server().FindLivingObject(LocalServerHarness::IdOf(as::kPerson));
  ZA_LivingObject* monster = s.h.Server().FindLivingObject(LocalServerHarness::IdOf(as::kMonster));
  ASSERT_NE(person, nullptr);
  ASSERT_NE(monster, nullptr);
  for (auto [living, cell] : {std::pair{person, as::kPersonStart}, {monster, as::kMonsterStart}}) {
    EXPECT_EQ(living->GetMap(), s.player->GetMap());
    EXPECT_EQ(living->GetX(), cell.x);
    EXPECT_EQ(living->GetY(), cell.y);
    EXPECT_LE(ZA_GetDistance(*s.player, *living), 5);
  }
  EXPECT_NE(monster->GetPattern(), nullptr);

  // The greeting fits the message box.
  EXPECT_LE(std::strlen(as::kGreeting), 70u);
  EXPECT_TRUE(s.SawMessage(0x0A, as::kGreeting));
  // The tree beside the start blocks.
  EXPECT_FALSE(s.player->GetMap()->CanMoveTo(nullptr, as::kTreeBesideStart.x, as::kTreeBesideStart.y));
}

TEST(SampleAdventure, TheVillagerAsksAQuestionAndRepliesToEitherAnswer) {
  struct Case {
    uint8_t answer;
    const char* reply;
    const char* other;
  };
  for (const Case& c : {Case{1, as::kFirstReply, as::kSecondReply}, Case{2, as::kSecondReply, as::kFirstReply}}) {
    SCOPED_TRACE(c.answer);
    SampleAdventureStage s;
    s.h.TakeHexes();
    s.h.Send("43 01 " + SampleAdventureId(LocalServerHarness::IdOf(as::kPerson)));
    s.h.Pump(1000);
    MessageDialogPacket question;
    ASSERT_TRUE(s.LastDialog(question));
    EXPECT_EQ(question.text, as::kQuestion);
    EXPECT_EQ(question.entries, (std::vector<std::string>{as::kFirstAnswer, as::kSecondAnswer}));
    s.h.TakeHexes();
    ASSERT_TRUE(MessageDialogReply(question).Choose(c.answer));
    s.h.Pump(1000);
    EXPECT_TRUE(s.SawMessage(0x0D, c.reply));
    EXPECT_FALSE(s.SawMessage(0x0D, c.other));
  }
}

TEST(SampleAdventure, TheSquirrelFallsToPlainAttacksAndLeavesItsDrop) {
  SampleAdventureStage s;
  ASSERT_NE(s.player, nullptr);
  const uint32_t squirrelId = LocalServerHarness::IdOf(as::kMonster);
  ZA_LivingObject* squirrel = s.h.Server().FindLivingObject(squirrelId);
  ASSERT_NE(squirrel, nullptr);
  // Down to the cell above the squirrel, facing it.
  while (s.player->GetY() + 1 < as::kMonsterStart.y) {
    const int32_t y = s.player->GetY();
    s.Walk(2);
    ASSERT_EQ(s.player->GetY(), y + 1) << "a step towards the squirrel was refused";
  }
  ASSERT_EQ(s.player->GetDirection(), 2);
  const int32_t hp = s.player->GetHP();
  const uint32_t experience = s.player->GetExperience();
  const uint32_t gold = s.player->GetMoney();
  s.h.TakeHexes();

  int attacks = 0;
  while (s.h.Server().FindLivingObject(squirrelId) && attacks < 12) {
    s.h.Send("13");
    s.h.Pump(1000);
    ++attacks;
  }
  EXPECT_EQ(s.h.Server().FindLivingObject(squirrelId), nullptr) << "still standing after " << attacks << " blows";
  EXPECT_LT(s.player->GetHP(), hp) << "the squirrel struck back";
  EXPECT_GT(s.player->GetExperience(), experience);
  s.h.Pump(1000);
  EXPECT_TRUE(s.SawMessage(0x0A, as::kMonsterDeathMessage));

  // The drop lies where the squirrel fell: coins first, then the item.
  std::vector<std::string> drops;
  ZA_PointMapObjectIterator on(s.player->GetMap(), as::kMonsterStart.x, as::kMonsterStart.y);
  while (ZA_Object* object = on.Next()) drops.emplace_back(object->GetName());
  ASSERT_EQ(drops.size(), 2u);
  EXPECT_EQ(drops[1], as::kBeastDropItem);
  // Into the first free slot, from the cell beside the player.
  auto pickUp = [&s] {
    char hex[32];
    std::snprintf(hex, sizeof hex, "07 %02x 00 %02x 00 %02x", s.player->GetInventory()->GetFirstFree() + 1,
                  as::kMonsterStart.x, as::kMonsterStart.y);
    s.h.Send(hex);
    s.h.Pump();
  };
  pickUp();
  EXPECT_EQ(s.player->GetMoney(), gold + as::kBeastDropMoney);
  pickUp();
  const ZA_ItemObject* apple = s.player->GetInventory()->Get(s.player->FindItemSlot(as::kBeastDropItem));
  ASSERT_NE(apple, nullptr);
  EXPECT_STREQ(apple->GetName(), as::kBeastDropItem);
}
