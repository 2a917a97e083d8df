// The sneak move on a 10 x 8 map with walls: the cell behind the creature
// in front, then its two sides, for the four facings; the map's edges; the
// player's warp and a creature's; a monster whose pattern sneaks in its own
// turn and keeps acting; and the sample player's sneak through the skill
// packet.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_ActPattern.h"
#include "Adventure/ZA_ActionArg.h"
#include "Adventure/ZA_ActionProcRegistry.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_LivingTexts.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_SneakMoveProc.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "support/PacketCapture.h"
#include "support/ProcCaseRunner.h"

namespace {

using SneakKind = ProcCaseObject::Kind;
using SneakCell = std::pair<uint16_t, uint16_t>;

// A skill row that, were it read, would show a motion, a sound and a
// picture and hit only monsters; the sneak reads none of it.
ProcCaseAction SneakRow() {
  return {.key = "SneakMoveSkill", .spell = false, .name = "잠행", .targetKinds = 1, .motion = 1, .sound = 1,
          .targetEffect = 1, .delay = 80};
}

// What stands on a cell of a row.
enum class SneakBlock : uint8_t { kFree, kWall, kLiving, kItem };

struct SneakRowCase {
  const char* pins;
  uint8_t facing;
  SneakCell creature;
  // Behind the creature, its first side, its second side.
  SneakBlock behind = SneakBlock::kFree;
  SneakBlock side1 = SneakBlock::kFree;
  SneakBlock side2 = SneakBlock::kFree;
  // 0 behind, 1 and 2 the sides, -1 no jump.
  int lands = 0;
  bool nobodyInFront = false;
};

struct SneakOffset {
  int32_t dx, dy;
};
SneakOffset SneakStep(uint8_t facing) {
  const SneakOffset steps[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  return steps[facing & 3];
}

// Runs a row with a plain creature as the user; checks where it ends and
// what the client heard.
void ExpectSneakRow(const SneakRowCase& row) {
  SCOPED_TRACE(row.pins);
  const SneakOffset s = SneakStep(row.facing);
  const int32_t tx = row.creature.first, ty = row.creature.second;
  const int32_t ux = tx - s.dx, uy = ty - s.dy;
  const int32_t cells[3][2] = {{tx + s.dx, ty + s.dy}, {tx - s.dy, ty + s.dx}, {tx + s.dy, ty - s.dx}};
  const SneakBlock blocks[3] = {row.behind, row.side1, row.side2};
  ProcCase c{.pins = row.pins,
             .action = SneakRow(),
             .objects = {{.name = "a", .x = static_cast<uint16_t>(ux), .y = static_cast<uint16_t>(uy),
                          .direction = row.facing}},
             .mapWidth = 10,
             .mapHeight = 8};
  if (!row.nobodyInFront)
    c.objects.push_back({.name = "t", .x = static_cast<uint16_t>(tx), .y = static_cast<uint16_t>(ty)});
  std::vector<SneakCell> items;
  for (int i = 0; i < 3; ++i) {
    const SneakCell cell{static_cast<uint16_t>(cells[i][0]), static_cast<uint16_t>(cells[i][1])};
    if (blocks[i] == SneakBlock::kWall) c.walls.push_back(cell);
    if (blocks[i] == SneakBlock::kLiving)
      c.objects.push_back({.name = "b" + std::to_string(i), .x = cell.first, .y = cell.second});
    if (blocks[i] == SneakBlock::kItem) items.push_back(cell);
  }
  ProcCaseRunner runner(c);
  ZA_LivingObject* user = runner.Object(0);
  ASSERT_NE(user, nullptr);
  if (!items.empty()) ZA_ItemDataTable::GetInstance()->ImportText(adventure_sample::ItemTableText());
  for (const SneakCell& cell : items) {
    ZA_ItemObject* apple = ZA_ItemObjectMan::GetInstance()->CreateItemByName("사과");
    ASSERT_NE(apple, nullptr);
    ASSERT_TRUE(user->GetMap()->AddObject(apple, cell.first, cell.second));
  }
  runner.Packets().Clear();
  const ProcCaseResult r = runner.Run();
  if (row.lands < 0) {
    EXPECT_EQ(r.packets, std::vector<std::string>{});
    EXPECT_EQ(user->GetX(), ux);
    EXPECT_EQ(user->GetY(), uy);
    EXPECT_EQ(user->GetDirection(), row.facing);
    return;
  }
  // Off the map and on again, then the turn toward the creature.
  EXPECT_EQ(r.packets, (std::vector<std::string>{"0e", "07", "11"}));
  const int32_t lx = cells[row.lands][0], ly = cells[row.lands][1];
  EXPECT_EQ(user->GetX(), lx);
  EXPECT_EQ(user->GetY(), ly);
  const uint8_t toward = row.lands == 0 ? static_cast<uint8_t>((row.facing + 2) % 4)
                                        : static_cast<uint8_t>(tx > lx ? 1 : tx < lx ? 3 : ty > ly ? 2 : 0);
  EXPECT_EQ(user->GetDirection(), toward);
  EXPECT_EQ(r.messages, (std::map<std::string, std::vector<std::string>>{})) << "no cool-down, no message";
}

// Turns of a pattern that uses the sneak each time, with their times.
class SneakTurnPattern : public ZA_ActPattern {
 public:
  SneakTurnPattern(WorldTime& time, std::function<void()> use) : time_(time), use_(std::move(use)) {}
  void Act() override {
    turns.push_back(time_.Now());
    use_();
  }
  std::vector<uint32_t> turns;

 private:
  WorldTime& time_;
  std::function<void()> use_;
};

}  // namespace

TEST(ZA_SneakMoveProc, TheKeyResolves) {
  ZA_ActionProcRegistry registry;
  ZA_ActionProc* proc = registry.Get("SneakMoveSkill");
  EXPECT_NE(dynamic_cast<ZA_SneakMoveSkillProc*>(proc), nullptr);
  ASSERT_NE(proc, nullptr);
  EXPECT_EQ(proc->TypeCode(), 14);
}

TEST(ZA_SneakMoveProc, BehindThenBesideForEveryFacing) {
  using B = SneakBlock;
  const char* const facingNames[4] = {"up", "right", "down", "left"};
  std::vector<std::string> pins;
  std::vector<SneakRowCase> rows;
  for (uint8_t f = 0; f < 4; ++f) {
    const std::string n = facingNames[f];
    const SneakCell t{5, 4};
    const SneakRowCase forFacing[] = {
        {"the cell behind is free", f, t},
        {"behind a wall: the first side", f, t, B::kWall, B::kFree, B::kFree, 1},
        {"behind a creature, the first side a wall: the other side", f, t, B::kLiving, B::kWall, B::kFree, 2},
        {"all three blocked: nothing", f, t, B::kWall, B::kLiving, B::kWall, -1},
        {"an item behind does not block", f, t, B::kItem, B::kFree, B::kFree, 0},
        {"nobody in front: nothing", f, t, B::kFree, B::kFree, B::kFree, -1, true},
    };
    for (const SneakRowCase& row : forFacing) {
      pins.push_back(n + ": " + row.pins);
      rows.push_back(row);
    }
  }
  // clang-format off
  const SneakRowCase edges[] = {
      {"mended: creature at x 0 facing up, behind a wall, the first side taken; the second side is x -1, not 65535",
       0, {0, 4}, B::kWall, B::kLiving, B::kFree, -1},
      {"mended: creature at y 0 facing left, behind a wall, the second side taken; the first side is y -1",
       3, {5, 0}, B::kWall, B::kFree, B::kLiving, -1},
      {"creature at x 0 facing left: behind is off the map, the first side",
       3, {0, 4}, B::kFree, B::kFree, B::kFree, 1},
      {"creature at the right and bottom edges facing down: behind is off the map, the first side",
       2, {9, 7}, B::kFree, B::kFree, B::kFree, 1},
  };
  // clang-format on
  for (const SneakRowCase& row : edges) {
    pins.push_back(row.pins);
    rows.push_back(row);
  }
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].pins = pins[i].c_str();
    ExpectSneakRow(rows[i]);
  }
}

TEST(ZA_SneakMoveProc, TheUsersEdgeAndState) {
  // The user at x 0 facing left: the cell in front is off the map.
  {
    ProcCaseRunner runner({.pins = "front off the map",
                           .action = SneakRow(),
                           .objects = {{.name = "a", .x = 0, .y = 4, .direction = 3}},
                           .mapWidth = 10,
                           .mapHeight = 8});
    EXPECT_EQ(runner.Run().packets, std::vector<std::string>{});
    EXPECT_EQ(runner.Object(0)->GetX(), 0);
  }
  // Asleep: told so, no jump.
  ExpectProcCase({.pins = "an asleep user is told so and stays",
                  .action = SneakRow(),
                  .objects = {{.name = "a", .x = 5, .y = 3, .effects = {{202, 2}}}, {.name = "t", .x = 5, .y = 4}},
                  .mapWidth = 10,
                  .mapHeight = 8},
                 {.messages = {{"a", {"OnMessage(1," + std::string(za_texts::kSleepMessage) + ")"}}},
                  .vitals = {"a 100/100 0/0", "t 100/100 0/0"},
                  .effects = {"a 202@5 v=2 d=100 p=1 pic=0/0"}});
  // Kept: the creature's target class and whether it may be targeted do
  // not matter; a monster's jump is seen as its removal and its draw.
  ProcCaseRunner runner({.pins = "a monster sneaks behind a creature that may not be targeted",
                         .action = SneakRow(),
                         .objects = {{.name = "m", .kind = SneakKind::kMonster, .x = 5, .y = 3},
                                     {.name = "t", .x = 5, .y = 4, .canBeTargeted = false, .targetClass = 4}},
                         .mapWidth = 10,
                         .mapHeight = 8});
  EXPECT_EQ(runner.Run().packets, (std::vector<std::string>{"0e", "07", "11"}));
  EXPECT_EQ(runner.Object(0)->GetY(), 5);
  EXPECT_EQ(runner.Object(0)->GetDirection(), 0);
}

TEST(ZA_SneakMoveProc, ThePlayersRoad) {
  ProcCaseRunner runner({.pins = "the player sneaks behind a monster",
                         .action = SneakRow(),
                         .objects = {{.name = "p", .kind = SneakKind::kPlayer, .x = 2, .y = 4, .direction = 1},
                                     {.name = "m", .kind = SneakKind::kMonster, .x = 3, .y = 4}},
                         .mapWidth = 10,
                         .mapHeight = 8});
  const ProcCaseResult r = runner.Run();
  // The player's own warp: the map size, its position and picture (which
  // the server sends), the objects around it (its own picture again, the
  // monster); then its turn.
  EXPECT_EQ(r.packets, (std::vector<std::string>{"15", "33", "07", "11"}));
  EXPECT_EQ(runner.Server().calls, (std::vector<std::string>{"SendPlayerPosition(4,4)", "SendPlayerDraw()"}));
  const ZA_LivingObject* player = runner.Object(0);
  EXPECT_EQ(player->GetX(), 4);
  EXPECT_EQ(player->GetY(), 4);
  EXPECT_EQ(player->GetDirection(), 3);
  EXPECT_EQ(player->GetMap()->GetViewCentreX(), 4);
}

TEST(ZA_SneakMoveProc, AMonsterKeepsActingAfterASneakInItsOwnTurn) {
  ProcCaseRunner runner({.pins = "mended: the pattern that the warp stopped is started again",
                         .action = SneakRow(),
                         .objects = {{.name = "m", .kind = SneakKind::kMonster, .x = 5, .y = 3},
                                     {.name = "t", .x = 5, .y = 4}},
                         .mapWidth = 10,
                         .mapHeight = 8});
  ZA_LivingObject* monster = runner.Object(0);
  ASSERT_NE(monster, nullptr);
  ZA_Action* sneak = runner.Action();
  auto* pattern = new SneakTurnPattern(runner.Time(), [sneak] {
    ZA_NoActionArg arg;
    sneak->Use(arg);
  });
  pattern->SetInterval(700);
  EXPECT_EQ(monster->SetPattern(pattern), nullptr);
  monster->StartPattern();
  const uint32_t start = runner.Time().Now();
  runner.Time().Pump(700);
  EXPECT_EQ(monster->GetY(), 5) << "behind the creature";
  EXPECT_EQ(monster->GetDirection(), 0);
  EXPECT_TRUE(pattern->IsStarted());
  EXPECT_EQ(runner.Collect().packets, (std::vector<std::string>{"0e", "07", "11"}));
  runner.Time().Pump(700);
  EXPECT_EQ(monster->GetY(), 3) << "and back in its next turn";
  EXPECT_EQ(monster->GetDirection(), 2);
  EXPECT_EQ(pattern->turns, (std::vector<uint32_t>{start + 700, start + 1400}));
}

TEST(ZA_SneakMoveProc, TheSamplePlayerSneaksBehindASquirrel) {
  LocalServerHarness h;
  LocalServer& s = h.Server();
  s.SetCurrentMap(ZA_Map::GetOrLoad(adventure_sample::kStartMapNumber));
  ZA_Map* map = s.GetCurrentMap();
  ASSERT_NE(map, nullptr);
  map->SetViewCentre(10, 30);
  ZA_HumanObject* player = s.GetUserHuman();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(map->AddObject(player, 10, 30));
  const uint8_t slot = player->FindSkillSlot("잠행");
  ASSERT_NE(slot, ZA_LivingObject::kNoSlot) << "the sample player holds the sneak";
  for (int i = 0; i < 10; ++i) h.random.Push(0);
  const uint8_t facing = player->GetDirection() & 3;
  const SneakOffset step = SneakStep(facing);
  const uint32_t id = s.CreateCreature(static_cast<uint16_t>(10 + step.dx), static_cast<uint16_t>(30 + step.dy), 0,
                                       "다람쥐");
  ASSERT_NE(id, 0u);
  h.Pump(1000);
  h.TakeHexes();
  h.Send("3e " + PacketCapture::ToHex({static_cast<uint8_t>(slot + 1)}));
  h.Pump();
  EXPECT_EQ(player->GetX(), 10 + 2 * step.dx);
  EXPECT_EQ(player->GetY(), 30 + 2 * step.dy);
  EXPECT_EQ(player->GetDirection(), (facing + 2) % 4) << "facing the squirrel";
  // The map size, the position, the player's picture, the objects around
  // (the player's own picture among them), then the turn; no motion, sound
  // or picture of the skill.
  const std::vector<int> opcodes = h.Opcodes();
  const auto warp = std::find(opcodes.begin(), opcodes.end(), 0x15);
  ASSERT_GE(opcodes.end() - warp, 4);
  EXPECT_EQ(std::vector<int>(warp, warp + 3), (std::vector<int>{0x15, 0x04, 0x33}));
  EXPECT_EQ(opcodes.back(), 0x11);
  for (int op : opcodes) EXPECT_TRUE(op != 0x1A && op != 0x19 && op != 0x29) << op;
}
