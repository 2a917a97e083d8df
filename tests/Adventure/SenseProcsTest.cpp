// The Sense Monster skill on the case runner's map: the pictures up to the
// first monster, its report with natures and a signed level, a report from
// a name too long for the message, and a sleeping user; and the sample
// player's sense through the skill packet, as the client receives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_Action.h"
#include "Adventure/ZA_ActionProcRegistry.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_SenseProcs.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "support/PacketCapture.h"
#include "support/ProcCaseRunner.h"

namespace {

using SenseCaseKind = ProcCaseObject::Kind;

// Area 6: the three cells in front of the user, nearest first.
ProcCaseAction SenseRow() {
  // Every case that acts expects the packets 1a and 19 before any picture, and nothing more when
  // no monster is in reach.
  return {.key = "SenseMonsterSkill", .spell = false, .name = "감지", .area = 6, .motion = 3, .sound = 3,
          .targetEffect = 1};
}
// The user at (10, 10) facing down.
ProcCaseObject SenseUser() { return {.name = "a"}; }
// Only y is set, so x keeps the runner's default column, the user's own, and y 11 to 13 are the
// three cells of area 6 in front of a user facing down.
ProcCaseObject SenseMonster(std::string name, uint16_t y) {
  return {.name = std::move(name), .kind = SenseCaseKind::kMonster, .y = y};
}

// The exact report text a case expects; the level goes through to_string, so -3 prints as "-3",
// and the HP shown is the value passed, the monster's current one.
std::string SenseReport(const std::string& name, int hp, int level, const char* attack, const char* defence) {
  return "       *****  Sense Monster  ***** \n\n   Name: " + name + "\n   HP: " + std::to_string(hp) +
         "\n   Lev: " + std::to_string(level) + "\n   ATTACK NATURE:  " + attack + "\n   DEFENSE NATURE:  " + defence +
         "\n";
}

// The observer call as the runner records it, e.g. type 8 for a report and type 1 for the sleep
// notice.
std::string SenseMessage(int type, const std::string& text) {
  return "OnMessage(" + std::to_string(type) + "," + text + ")";
}

}  // namespace

TEST(ZA_SenseProcs, TheKeyResolves) {
  // A fresh registry resolves the skill's key to the sense procedure, whose type code is 10.
  ZA_ActionProcRegistry registry;
  ZA_ActionProc* proc = registry.Get("SenseMonsterSkill");
  EXPECT_NE(dynamic_cast<ZA_SenseMonsterSkillProc*>(proc), nullptr);
  ASSERT_NE(proc, nullptr);
  EXPECT_EQ(proc->TypeCode(), 10);
  // Checked at compile time: the report's byte limit must equal the largest message the server
  // sends.
  static_assert(kSenseMonsterReportBytes == LocalServer::kMaxMessageBytes);
}

TEST(ZA_SenseProcs, TheFirstMonsterIsReported) {
  // A picture packet template; {%} becomes the target's name and {a} stands for the user.
  const std::string pictureOn = "29 {%} {a} 00 01 00 00 00 64";
  auto picture = [&](const std::string& name) {
    std::string p = pictureOn;
    // Replaces only the percent sign, so "{%}" becomes "{m1}" for the name m1.
    return p.replace(p.find('%'), 1, name);
  };
  struct SenseCase {
    ProcCase c;
    ProcCaseResult want;
  };
  // clang-format off
  const SenseCase cases[] = {
      {{.pins = "nobody in reach: the motion and sound only", .action = SenseRow(), .objects = {SenseUser()}},
       {.packets = {"1a", "19"}, .vitals = {"a 100/100 0/0"}}},
      {{.pins = "a creature, a monster, a second monster: two pictures, the first monster reported",
        .action = SenseRow(),
        .objects = {SenseUser(), {.name = "h", .y = 11}, SenseMonster("m1", 12), SenseMonster("m2", 13)}},
       {.packets = {"1a", "19", picture("h"), picture("m1")},
        .messages = {{"a", {SenseMessage(8, SenseReport("m1", 100, 0, "없음", "없음"))}}},
        .vitals = {"a 100/100 0/0", "h 100/100 0/0", "m1 100/100 0/0", "m2 100/100 0/0"}}},
      {{.pins = "natures 7 and 9: wood and none; level -3 printed signed; the HP as it is now",
        .action = SenseRow(),
        .objects = {SenseUser(), [] {
                      // Built in a lambda so the modified monster can sit inside the case's object
                      // list.
                      auto m = SenseMonster("m", 11);
                      m.hp = 42;
                      m.attackNature = 7;
                      m.defenceNature = 9;
                      m.level = -3;
                      return m;
                    }()},
        // A definition's nature 7 is drawn for each monster made.
        .draws = {0, 0}},
       {.packets = {"1a", "19", picture("m")},
        .messages = {{"a", {SenseMessage(8, SenseReport("m", 42, -3, "나무", "없음"))}}},
        .vitals = {"a 100/100 0/0", "m 42/100 0/0"}}},
      {{.pins = "a creature that may not be targeted gets no picture; the monster behind it is reported",
        .action = SenseRow(),
        .objects = {SenseUser(), {.name = "h", .y = 11, .canBeTargeted = false}, SenseMonster("m", 12)}},
       {.packets = {"1a", "19", picture("m")},
        .messages = {{"a", {SenseMessage(8, SenseReport("m", 100, 0, "없음", "없음"))}}},
        .vitals = {"a 100/100 0/0", "h 100/100 0/0", "m 100/100 0/0"}}},
      {{.pins = "an asleep user is told so and nothing else happens",
        .action = SenseRow(),
        .objects = {[] { auto o = SenseUser(); o.effects = {{202, 2}}; return o; }(), SenseMonster("m", 11)}},
       {.messages = {{"a", {SenseMessage(1, za_texts::kSleepMessage)}}},
        .vitals = {"a 100/100 0/0", "m 100/100 0/0"},
        .effects = {"a 202@5 v=2 d=100 p=1 pic=0/0"}}},
  };
  // clang-format on
  for (const SenseCase& row : cases) ExpectProcCase(row.c, row.want);
}

TEST(ZA_SenseProcs, ALongNameIsCutSoTheReportFits) {
  // 250 bytes: a one-byte letter, then double-byte characters, so a cut at
  // an even length would split one.
  std::string name = "x";
  while (name.size() + 2 <= 250) name += "가";
  // The loop stops at 249 bytes, "x" and 124 two-byte characters, since one more would make 251;
  // "y" brings the name to 250.
  name += "y";
  ASSERT_EQ(name.size(), 250u);
  // The monster stands at y 11, the first cell in front of the user.
  ProcCaseRunner runner({.pins = "a 250-byte name", .action = SenseRow(), .objects = {SenseUser(), SenseMonster(name, 11)}});
  const ProcCaseResult r = runner.Run();
  const auto& calls = r.messages.at("a");
  ASSERT_EQ(calls.size(), 1u);
  const std::string prefix = "OnMessage(8,";
  ASSERT_EQ(calls[0].rfind(prefix, 0), 0u);
  // Strips the "OnMessage(8," prefix and the closing parenthesis, leaving the report text itself.
  const std::string report = calls[0].substr(prefix.size(), calls[0].size() - prefix.size() - 1);
  EXPECT_LE(report.size(), kSenseMonsterReportBytes);
  EXPECT_GE(report.size(), kSenseMonsterReportBytes - 1) << "cut by one character at most";
  const std::string head = "       *****  Sense Monster  ***** \n\n   Name: ";
  const std::string tail = "\n   HP: 100\n   Lev: 0\n   ATTACK NATURE:  없음\n   DEFENSE NATURE:  없음\n";
  ASSERT_EQ(report.rfind(head, 0), 0u);
  ASSERT_GE(report.size(), head.size() + tail.size());
  EXPECT_EQ(report.substr(report.size() - tail.size()), tail) << "the lines after the name stay whole";
  // What remains between the fixed head and tail is the part of the name that was kept.
  const std::string kept = report.substr(head.size(), report.size() - head.size() - tail.size());
  EXPECT_EQ(name.rfind(kept, 0), 0u) << "a prefix of the name";
  // An odd length means the one-byte x plus whole two-byte characters, so no character was split.
  EXPECT_EQ(kept.size() % 2, 1u) << "the letter and whole double-byte characters";

  // A short name is kept whole; a limit below the fixed lines still bounds
  // the text.
  const ZA_LivingObject* monster = runner.Object(1);
  ASSERT_NE(monster, nullptr);
  // With a limit of 40, below the length of the fixed lines alone, the report is still no longer
  // than 40 bytes.
  EXPECT_LE(ZA_SenseMonsterReport(*monster, 40).size(), 40u);
}

TEST(ZA_SenseProcs, TheSamplePlayerSensesTheMonsterInFront) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  s.SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
  ZA_Map* map = s.GetCurrentMap();
  ASSERT_NE(map, nullptr);
  map->SetViewCentre(10, 30);
  ZA_HumanObject* player = s.GetUserHuman();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(map->AddObject(player, 10, 30));
  const uint8_t slot = player->FindSkillSlot("몬스터감지");
  ASSERT_NE(slot, ZA_LivingObject::kNoSlot) << "the sample player holds the sense";
  // Zero draws queued for the random rolls made while the squirrel is created.
  for (int i = 0; i < 10; ++i) h.random.Push(0);
  const int dx[4] = {0, 1, 0, -1};
  const int dy[4] = {-1, 0, 1, 0};
  // The low two bits index the step tables: 0 is (0,-1), 1 is (1,0), 2 is (0,1), 3 is (-1,0), so
  // the squirrel lands in the cell the player faces.
  const uint8_t facing = player->GetDirection() & 3;
  const uint32_t id = s.CreateCreature(10 + dx[facing], 30 + dy[facing], 0, "다람쥐");
  ASSERT_NE(id, 0u);
  ZA_LivingObject* squirrel = s.FindLivingObject(id);
  ASSERT_NE(squirrel, nullptr);
  h.Pump(1000);
  h.TakeHexes();
  // The skill packet 3e names the list slot as slot + 1.
  h.Send("3e " + PacketCapture::ToHex({static_cast<uint8_t>(slot + 1)}));
  h.Pump();
  std::vector<std::vector<uint8_t>> reports;
  size_t pictures = 0;
  for (const auto& p : h.received.packets) {
    if (!p.empty() && p[0] == 0x29) ++pictures;
    // Type 0x0A packets carry messages and 0x29 ones pictures; exactly one of each is expected.
    if (p.size() >= 2 && p[0] == 0x0A) reports.push_back(p);
  }
  EXPECT_EQ(pictures, 1u);
  ASSERT_EQ(reports.size(), 1u);
  // Nature names by number, 0 to 7; a value of 8 or more reports as the first, none.
  const char* const natures[] = {"없음", "불", "물", "바람", "땅", "빛", "암흑", "나무"};
  const auto nature = [&](uint8_t n) { return n < 8 ? natures[n] : natures[0]; };
  // The level is read as a signed byte, so a stored 253 would print as -3.
  const std::string text = SenseReport(squirrel->GetDisplayName(), squirrel->GetHP(),
                                       static_cast<int8_t>(squirrel->GetLevel()),
                                       nature(squirrel->GetAttackNature()), nature(squirrel->GetDefenceNature()));
  // The expected packet: 0x0A, message type 8, the text length as two bytes high first, then the
  // text; e.g. 300 bytes gives 01 2c.
  std::vector<uint8_t> want = {0x0A, 8, static_cast<uint8_t>(text.size() >> 8), static_cast<uint8_t>(text.size())};
  want.insert(want.end(), text.begin(), text.end());
  EXPECT_EQ(reports[0], want);
}
