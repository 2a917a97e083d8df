// Whole scenes through the local link, as the client lives them: the
// sample START script, a click that makes the villager speak and, once the
// player has answered his pages and the field map's travel has arrived, hand
// over to the next script, the village's own map with its tune, its save and
// the way back (which saves too), a frozen player's walk and turn, a game over
// followed by a new start, and the sound, music and save of the first win.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_HumanObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_MonsterObjectMan.h"
#include "Adventure/ZA_ObjectGroup.h"
#include "panes/MessageDialogPacket.h"
#include "panes/MessageDialogReply.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "support/FakeSpelled.h"
#include "support/LocalServerHarness.h"
#include "support/SaveFileHeads.h"
#include "support/formats/AdventureSampleData.h"

namespace {

std::vector<std::string> SceneMessages(const LocalServerHarness& h, uint8_t opcode) {
  std::vector<std::string> out;
  const size_t at = opcode == 0x0A ? 4 : 7;
  for (const auto& p : h.received.packets)
    if (p.size() >= at && p[0] == opcode) out.emplace_back(p.begin() + static_cast<long>(at), p.end());
  return out;
}

// The current map is the one of that number, and the player stands on it
// at that cell.
void ExpectPlayerOnMapAt(LocalServerHarness& h, int number, adventure_sample::Cell cell) {
  const ZA_Map* map = h.Server().GetCurrentMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetNumber(), number);
  const ZA_HumanObject* player = h.Server().GetUserHuman();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetMap(), map);
  EXPECT_EQ(player->GetX(), cell.x);
  EXPECT_EQ(player->GetY(), cell.y);
}

// The script a save file starts again; empty when there is no save.
std::string SceneSavedScript() {
  const std::optional<SaveFileHeads> save = ReadProgramSaveHeads();
  return save ? save->script : std::string();
}

std::string SceneId(uint32_t id) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%02x %02x %02x %02x", id >> 24, (id >> 16) & 0xFF, (id >> 8) & 0xFF, id & 0xFF);
  return hex;
}

}  // namespace

TEST(LocalServerScenes, StartPlacesThePlayerAndTheOthersOnMapOne) {
  LocalServerHarness h;
  h.Start("START");
  EXPECT_EQ(h.Server().GetRunState(), LocalServer::kRunning);
  EXPECT_EQ(h.Server().GetCurrentScript(), "START");
  // A new game opens with its intro, before the story brings the player
  // into the world; the client ends it.
  h.Pump(2 * LocalServer::kScriptTickMs);
  EXPECT_EQ(h.hookCalls, (std::vector<std::string>{"story(intro,1234)"}));
  ASSERT_NE(h.Server().GetUserHuman(), nullptr);
  EXPECT_EQ(h.Server().GetUserHuman()->GetMap(), nullptr);
  h.Send("96 00 00 04 d2");
  h.Pump(LocalServer::kScriptTickMs);
  ZA_Map* map = h.Server().GetCurrentMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetNumber(), adventure_sample::kStartMapNumber);
  const ZA_HumanObject* player = h.Server().GetUserHuman();
  EXPECT_EQ(player->GetMap(), map);
  EXPECT_EQ(player->GetX(), adventure_sample::kPlayerStart.x);
  EXPECT_EQ(player->GetY(), adventure_sample::kPlayerStart.y);
  const uint32_t villager = LocalServerHarness::IdOf("마을 사람");
  ASSERT_NE(map->GetObjectList()->FindById(villager), nullptr);
  // The squirrel and, far off, the band of two and the wolf in its den.
  EXPECT_EQ(ZA_MonsterObjectMan::GetInstance()->GetCount(), 4u);
  // The elder waits beside the start in no group, for the player to invite
  // him; the player gets its gear and gold.
  EXPECT_EQ(SceneMessages(h, 0x0A), std::vector<std::string>{adventure_sample::kGreeting});
  const uint32_t elder = LocalServerHarness::IdOf(adventure_sample::kCompanion);
  const ZA_Object* companion = map->GetObjectList()->FindById(elder);
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(companion->GetX(), adventure_sample::kCompanionStart.x);
  EXPECT_EQ(companion->GetY(), adventure_sample::kCompanionStart.y);
  EXPECT_FALSE(ZA_ObjectGroup::GetInstance()->IsSameGroup(player->GetId(), elder));
  EXPECT_FALSE(ZA_ObjectGroup::GetInstance()->IsSameGroup(player->GetId(), villager));
  EXPECT_EQ(player->GetMoney(), 500u);
  const std::vector<int> opcodes = h.Opcodes();
  // clang-format off
  const std::vector<int> expected = {// the new game's script hands over to the story
                                     0x51, 0x17, 0x17, 0x2C, 0x2C, 0x2C, 0x2C, 0x0F, 0x0F, 0x0F, 0x0F, 0x37,
                                     0x37, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38, 0x38,
                                     0x37, 0x38, 0x08, 0x05, 0x15, 0x33, 0x04, 0x33,
                                     // the view around him: he, the villager; the field's
                                     // music; then the people placed after him, each
                                     // turned his way
                                     0x33, 0x33, 0x19, 0x33, 0x11, 0x33, 0x11, 0x33, 0x11, 0x33, 0x11,
                                     // and the squirrel of a new game, and the greeting
                                     0x07, 0x0A};
  // clang-format on
  ASSERT_GE(opcodes.size(), expected.size());
  EXPECT_EQ(std::vector<int>(opcodes.begin(), opcodes.begin() + static_cast<long>(expected.size())), expected);
  // After the intro the hand-over fades out and the player's arrival fades
  // the world in, once.
  EXPECT_EQ(h.hookCalls, (std::vector<std::string>{"story(intro,1234)", "fadeIn(4)", "fadeOut(5)"}));
  EXPECT_EQ(h.Server().GetCurrentScript(), adventure_sample::kStoryScriptName);
}

TEST(LocalServerScenes, AClickOnTheVillagerMakesHimSpeakAndHandsOver) {
  LocalServerHarness h;
  h.StartNewGame();
  h.TakeHexes();
  h.Send("43 01 " + SceneId(LocalServerHarness::IdOf("마을 사람")));
  h.Pump(2000);
  EXPECT_EQ(SceneMessages(h, 0x0D), std::vector<std::string>{"마을 사람: 어서 오게, 젊은이."});
  // He asks; the first entry is to go, and he shows the way in a page.
  for (uint8_t choice : {1, 0}) {
    std::vector<uint8_t> page;
    for (const auto& p : h.received.packets)
      if (!p.empty() && p[0] == 0x30) page = p;
    ASSERT_FALSE(page.empty());
    h.TakeHexes();
    MessageDialogPacket shown;
    ASSERT_TRUE(shown.Read(page.data(), page.size()));
    EXPECT_TRUE(choice == 0 ? MessageDialogReply(shown).Next() : MessageDialogReply(shown).Choose(choice));
    h.Pump(1000);
  }
  h.Pump(1000);
  // The travel scene: the field map from the field to the village, and
  // the story waits for the arrival.
  const std::vector<int> opcodes = h.Opcodes();
  ASSERT_NE(std::find(opcodes.begin(), opcodes.end(), 0x2E), opcodes.end());
  EXPECT_EQ(h.Server().GetCurrentScript(), adventure_sample::kStoryScriptName);
  h.TakeHexes();
  h.Pump(2000);
  EXPECT_EQ(h.Server().GetCurrentScript(), adventure_sample::kStoryScriptName);
  EXPECT_EQ(SceneSavedScript(), adventure_sample::kStoryScriptName) << "the village saved before the arrival";
  // The client's 9-byte arrival for destination 1 moves the player on.
  h.Send("3f 00 01 00 01 00 01 00 01");
  h.Pump(2000);
  EXPECT_EQ(h.Server().GetCurrentScript(), adventure_sample::kSecondScriptName);
  h.Pump(1000);
  EXPECT_EQ(SceneMessages(h, 0x0A), std::vector<std::string>{adventure_sample::kVillageArrivalMessage});
  EXPECT_EQ(h.Server().GetFadeState(), LocalServer::kNoFade);
  EXPECT_EQ(h.Server().PendingEventCount(), 0u);
}

// The village is a map of its own: the travel puts the player there among
// its own people and saves; a continued game goes on there, and the
// innkeeper's first answer takes the travel back to the field.
TEST(LocalServerScenes, TheVillageIsAMapOfItsOwnWithASaveAndAWayBack) {
  namespace as = adventure_sample;
  LocalServerHarness h;
  // A new game, handed over to the village as the travel there does.
  h.StartNewGame();
  h.TakeHexes();
  ASSERT_EQ(h.Server().RunScript(as::kSecondScriptName), 1);
  h.Pump(2000);
  // Map 2 announced by its size, the player on the arrival cell, the
  // innkeeper beside him and nobody of the field.
  auto expectInVillage = [&h] {
    ExpectPlayerOnMapAt(h, as::kVillageMapNumber, as::kVillageArrival);
    const ZA_Map* map = h.Server().GetCurrentMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetWidth(), as::kVillageMapWidth);
    const ZA_HumanObject* innkeeper = ZA_HumanObjectMan::GetInstance()->FindByName(as::kInnkeeper);
    ASSERT_NE(innkeeper, nullptr);
    EXPECT_EQ(innkeeper->GetMap(), map);
    EXPECT_EQ(innkeeper->GetX(), as::kInnkeeperStart.x);
    const ZA_HumanObject* villager = ZA_HumanObjectMan::GetInstance()->FindByName(as::kPerson);
    ASSERT_NE(villager, nullptr);
    EXPECT_NE(villager->GetMap(), map);
  };
  expectInVillage();
  std::string sizes;
  std::vector<std::string> sounds;
  for (const std::string& hex : h.TakeHexes()) {
    if (hex.substr(0, 2) == "15") sizes = hex;
    if (hex.substr(0, 2) == "19") sounds.push_back(hex);
  }
  EXPECT_EQ(sizes, "15 00 02 28 28 00 00 00 00 00");
  // The village's own tune (music 2, sent as 128 + 2).
  EXPECT_EQ(sounds, std::vector<std::string>{"19 82"});
  // Saved on arrival: a loaded game starts the village's script again,
  // with its tune.
  ASSERT_TRUE(plat::FindFile(LocalServer::kSavePath));
  h.Server().SetStartLabel("elsewhere");
  EXPECT_EQ(h.Server().Load(LocalServer::kSavePath), 1u);
  EXPECT_EQ(h.Server().GetStartLabel(), as::kSecondScriptName);
  ASSERT_EQ(h.Server().RunScript(as::kSecondScriptName), 1);
  h.Pump(2000);
  sounds.clear();
  for (const std::string& hex : h.TakeHexes())
    if (hex.substr(0, 2) == "19") sounds.push_back(hex);
  EXPECT_EQ(sounds, std::vector<std::string>{"19 82"});

  // The second answer: a line, and the player stays.
  const uint32_t innkeeper = LocalServerHarness::IdOf(as::kInnkeeper);
  auto ask = [&h, innkeeper](uint8_t choice) {
    h.TakeHexes();
    h.Send("43 01 " + SceneId(innkeeper));
    h.Pump(1000);
    std::vector<uint8_t> page;
    for (const auto& p : h.received.packets)
      if (!p.empty() && p[0] == 0x30) page = p;
    ASSERT_FALSE(page.empty());
    MessageDialogPacket shown;
    ASSERT_TRUE(shown.Read(page.data(), page.size()));
    EXPECT_EQ(shown.text, as::kVillageQuestion);
    EXPECT_EQ(shown.entries, (std::vector<std::string>{as::kVillageFirstAnswer, as::kVillageSecondAnswer}));
    h.TakeHexes();
    EXPECT_TRUE(MessageDialogReply(shown).Choose(choice));
    h.Pump(4000);
  };
  ask(2);
  EXPECT_EQ(SceneMessages(h, 0x0D), std::vector<std::string>{std::string(as::kInnkeeper) + ": " + as::kVillageReply});
  EXPECT_EQ(h.Server().GetCurrentScript(), as::kSecondScriptName);
  expectInVillage();

  // The first: the travel back, from the village to the field.
  ask(1);
  const std::vector<int> opcodes = h.Opcodes();
  EXPECT_NE(std::find(opcodes.begin(), opcodes.end(), 0x2E), opcodes.end());
  EXPECT_EQ(h.Server().GetCurrentScript(), as::kSecondScriptName);
  h.Send("3f 00 00 00 00 00 00 00 00");
  h.Pump(3000);
  EXPECT_EQ(h.Server().GetCurrentScript(), as::kStoryScriptName);
  ExpectPlayerOnMapAt(h, as::kStartMapNumber, as::kFieldReturn);
  EXPECT_NE(LocalServerHarness::IdOf(as::kPerson), 0u);
  EXPECT_EQ(ZA_HumanObjectMan::GetInstance()->FindByName(as::kInnkeeper)->GetMap(), nullptr);
  // The start is behind him: no intro, greeting or gifts again; the field
  // greets him back. The squirrel he never met still waits for him.
  EXPECT_EQ(std::count(h.hookCalls.begin(), h.hookCalls.end(), "story(intro,1234)"), 1);
  EXPECT_EQ(SceneMessages(h, 0x0A), std::vector<std::string>{as::kFieldReturnMessage});
  EXPECT_NE(LocalServerHarness::IdOf(as::kMonster), 0u);
  // The way back saved: a loaded game goes on on the field.
  EXPECT_EQ(SceneSavedScript(), as::kStoryScriptName);
}

TEST(LocalServerScenes, AFrozenPlayerTurnsButDoesNotWalk) {
  LocalServerHarness h;
  h.StartNewGame();
  ZA_HumanObject* player = h.Server().GetUserHuman();
  auto* ice = new FakeSpelled(901, 901, 4);
  ice->flags = 0x1000;
  ASSERT_EQ(player->AddSpelled(ice), 4);
  h.TakeHexes();
  h.Send("06 00 01");
  h.Send("11 01");
  h.Pump();
  EXPECT_EQ(player->GetY(), adventure_sample::kPlayerStart.y);
  EXPECT_EQ(player->GetDirection(), 1);
  std::vector<int> opcodes = h.Opcodes();
  EXPECT_EQ(opcodes, (std::vector<int>{0x0A, 0x11}));  // the frozen notice, then the turn
  h.TakeHexes();
  player->RemoveSpelled(4);
  h.Send("06 00 01");
  h.Pump(1000);
  EXPECT_EQ(player->GetY(), adventure_sample::kPlayerStart.y - 1);
  opcodes = h.Opcodes();
  ASSERT_FALSE(opcodes.empty());
  EXPECT_EQ(h.received.Hex(1).substr(0, 2), "0b");
}

TEST(LocalServerScenes, GameOverThenANewStart) {
  LocalServerHarness h(LocalServerHarness::WithScript(
      "GO", "TILE_MOVIE_START 1\r\nImportUser 0 10 30 N\r\nCreateCreature 0 12 30 S \"다람쥐\"\r\nGameOver 2w\r\n"));
  h.Start("GO");
  h.Pump(3000);
  EXPECT_EQ(h.hookCalls.back(), "gameOver");
  EXPECT_EQ(h.Server().GetRunState(), LocalServer::kIdle);
  EXPECT_EQ(ZA_MonsterObjectMan::GetInstance()->GetCount(), 0u);
  const std::vector<int> opcodes = h.Opcodes();
  EXPECT_NE(std::find(opcodes.begin(), opcodes.end(), 0x4C), opcodes.end());
  h.TakeHexes();
  h.Send("05");
  h.Pump(1000);
  EXPECT_EQ(h.Server().GetRunState(), LocalServer::kRunning);
  const ZA_HumanObject* player = h.Server().GetUserHuman();
  EXPECT_EQ(player->GetMap(), h.Server().GetCurrentMap());
  EXPECT_EQ(ZA_MonsterObjectMan::GetInstance()->GetCount(), 1u);
}

// Beating the squirrel: the victory sound (the map's music plays from the
// start already) and a save that the next start can load.
TEST(LocalServerScenes, BeatingTheSquirrelPlaysItsSoundAndSaves) {
  LocalServerHarness h;
  h.StartNewGame();
  // The new game saved once it had given its gifts; the fall saves anew.
  const std::optional<std::string> started = plat::FindFile(LocalServer::kSavePath);
  ASSERT_TRUE(started);
  EXPECT_EQ(SceneSavedScript(), adventure_sample::kStoryScriptName);
  ASSERT_TRUE(plat::RemoveFile(*started));
  h.TakeHexes();
  ZA_MonsterObject* squirrel = ZA_MonsterObjectMan::GetInstance()->FindByName("다람쥐");
  ASSERT_NE(squirrel, nullptr);
  squirrel->Die();
  h.Pump(1000);
  std::vector<std::string> sounds;
  for (const std::string& hex : h.TakeHexes())
    if (hex.substr(0, 2) == "19") sounds.push_back(hex);
  EXPECT_EQ(sounds, (std::vector<std::string>{"19 02"}));
  ASSERT_TRUE(plat::FindFile(LocalServer::kSavePath));
  h.Server().SetStartLabel("elsewhere");
  EXPECT_EQ(h.Server().Load(LocalServer::kSavePath), 1u);
  EXPECT_EQ(h.Server().GetStartLabel(), adventure_sample::kStoryScriptName);
}

// The looks the server sends for the start's people are the ones the sample
// part images are drawn for: every part they name has its pictures.
#include "support/formats/FigureSampleData.h"

TEST(LocalServerScenes, ThePeopleOfTheStartWearTheLooksOfTheSamplePartImages) {
  LocalServerHarness h;
  h.StartNewGame();
  // The last 0x33 of an id, as the human pane's seven words.
  auto looks = [&h](uint32_t id) {
    figure_sample::Look look;
    for (const auto& p : h.received.packets) {
      if (p.size() < 26 || p[0] != 0x33 || (uint32_t{p[6]} << 24 | p[7] << 16 | p[8] << 8 | p[9]) != id) continue;
      auto u16 = [&p](size_t at) { return static_cast<uint32_t>(p[at] << 8 | p[at + 1]); };
      const uint32_t sex = (p[12] >> 4) == 2 ? 1 : 0, bodyColour = p[12] & 0x0F;
      const uint32_t l[14] = {sex,   u16(10),          p[20],      1,     u16(13), p[15], p[21],
                              bodyColour != 0, bodyColour, u16(16), 0,     p[19],   p[22], p[18]};
      for (int i = 0; i < 7; ++i) look.words[i] = l[2 * i] | l[2 * i + 1] << 16;
    }
    return std::vector<uint32_t>(look.words, look.words + 7);
  };
  auto expected = [](const figure_sample::Look& look) { return std::vector<uint32_t>(look.words, look.words + 7); };
  EXPECT_EQ(looks(h.Server().GetUserHuman()->GetId()), expected(figure_sample::PlayerLook()));
  // The others may stand out of the player's view: each is asked for its
  // figure. The smith wears the sword and armour his look window shows.
  const struct {
    const char* who;
    const char* name;
    figure_sample::Look look;
  } people[] = {{"villager", "마을 사람", figure_sample::VillagerLook()},
                {"smith", adventure_sample::kSmith, figure_sample::SmithLook()},
                {"elder", adventure_sample::kCompanion, figure_sample::ElderLook()}};
  for (const auto& person : people) {
    const ZA_HumanObject* human = ZA_HumanObjectMan::GetInstance()->FindByName(person.name);
    ASSERT_NE(human, nullptr) << person.who;
    human->SendDrawHuman();
    h.Pump();
    EXPECT_EQ(looks(human->GetId()), expected(person.look)) << person.who;
  }
}
