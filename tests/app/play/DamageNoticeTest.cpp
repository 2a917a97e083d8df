// Damage told in words through the program's own start-up on the sample data
// set, damaged: a player is never left before a black game screen. The main
// menu comes back with words that name the save, or the script at fault with
// its line, its map, its loop, the script it hands over to or how long it
// kept the player out of the world; nothing of the damaged session is saved,
// and the menu answers afterwards, no fade of the ended game left under it.
// A story that only looks like damage (a loop that waits, a chain of
// scripts that ends) plays on, and the options menu answers the player
// while its fades come and go; a save that cannot be written when he leaves
// is told, and the menu still comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "panes/AlertPane.h"
#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"
#include "platform/File.h"
#include "support/DamageNoticeStage.h"
#include "support/LeaveSteps.h"
#include "support/SaveFileHeads.h"
#include "support/TempDir.h"
#include "support/formats/AdventureSampleData.h"

#ifndef QV_SAMPLE_DATA_BUILDER
#define QV_SAMPLE_DATA_BUILDER ""
#endif
#ifndef QV_PLAY_FOLDER
#define QV_PLAY_FOLDER ""
#endif

namespace {

// Changes the variable the start script's second line defines into a name
// without its '#': the compiler refuses line 2.
bool DamageStartScript(const std::string& archivePath) {
  std::vector<uint8_t> bytes;
  if (!plat::ReadWholeFile(archivePath, bytes)) return false;
  const std::string text(bytes.begin(), bytes.end());
  const std::string first = "CreateGVal 0 #" + std::string(adventure_sample::kStartedFlag) + " 0\r\nCreateGVal 0 #";
  const size_t line = text.find(first);
  if (line == std::string::npos) return false;
  bytes[line + first.size() - 1] = 'Q';
  return plat::AtomicWriteFile(archivePath, bytes.data(), bytes.size());
}

// Puts the line before the story's text (nothing else changed).
std::function<bool(std::vector<uint8_t>&)> DamageFirstLine(const std::string& line) {
  return [line](std::vector<uint8_t>& text) {
    const std::string first = line + "\r\n";
    text.insert(text.begin(), first.begin(), first.end());
    return true;
  };
}

// Replaces the first `from` in the text by `to`; false when it is not there.
std::function<bool(std::vector<uint8_t>&)> DamageReplace(const std::string& from, const std::string& to) {
  return [from, to](std::vector<uint8_t>& text) {
    std::string whole(text.begin(), text.end());
    const size_t at = whole.find(from);
    if (at == std::string::npos) return false;
    whole.replace(at, from.size(), to);
    text.assign(whole.begin(), whole.end());
    return true;
  };
}

bool DamageScreenHas(const char* paneClass) {
  const Screen* tree = Screen::GetInstance();
  return tree && HasPaneOfClass(*tree, paneClass);
}

}  // namespace

TEST(DamageNotice, TheDamagedSaveAndStartScriptAreToldOnTheMenu) {
  TempDir data;
  std::string error;
  ASSERT_TRUE(damage_stage::BuildSampleData(QV_SAMPLE_DATA_BUILDER, data.Path(), false, &error)) << error;
  ASSERT_TRUE(DamageStartScript(data.File("adv.dat")));
  ASSERT_TRUE(plat::MakeFolder(data.File("adventure")));
  ASSERT_TRUE(plat::AtomicWriteFile(data.File("adventure/save.dat"), std::string("ZYMADV SAVEDATA but no more")));
  // The terminal, CONTINUE on the damaged save, then the play-through's way
  // to START, and the wait for the menu.
  std::vector<plat::InputStep> terminal, start, save, back;
  ASSERT_TRUE(damage_stage::PlayThroughStart(QV_PLAY_FOLDER, &terminal, &start, &error) &&
              damage_stage::OwnSteps("damage-notice-save.txt",
                                     "step damaged save\nmouse click 320 296\nwait for AlertPane 200\nwait 10\n"
                                     "step save alert closed\nkey Enter\nwait 10\n",
                                     &save, &error) &&
              damage_stage::OwnSteps("damage-notice-back.txt",
                                     "step damaged script\nwait for MainMenuPane 3000\nwait for AlertPane 400\n"
                                     "wait 10\nstep end\n",
                                     &back, &error))
      << error;
  std::vector<plat::InputStep> steps = terminal;
  for (const auto* part : {&save, &start, &back}) steps.insert(steps.end(), part->begin(), part->end());

  const std::map<std::string, std::function<void()>> checks = {
      {"damaged save",
       [] {
         EXPECT_TRUE(damage_stage::OnMenu());
         EXPECT_EQ(damage_stage::AlertTexts(), std::vector<std::string>{"The save file is damaged."});
       }},
      {"damaged script",
       [] {
         EXPECT_TRUE(damage_stage::OnMenu()) << "the game screen stayed";
         const std::vector<std::string> texts = damage_stage::AlertTexts();
         ASSERT_EQ(texts.size(), 1u);
         EXPECT_EQ(texts[0].rfind("script START, line 2: ", 0), 0u) << texts[0];
       }},
  };
  const std::vector<std::string> reached = damage_stage::Play(data.Path(), std::move(steps), checks);
  ASSERT_FALSE(reached.empty());
  EXPECT_EQ(reached.back(), "end");
}

// The story START hands over to, cut short, garbled or broken after its
// first line: each ends on the menu with the story's name and line, and the
// menu still answers: START goes through character creation again, to the
// same notice.
TEST(DamageNotice, AStoryHandedOverToThatCannotStartIsToldOnTheMenu) {
  TempDir data;
  std::string error;
  ASSERT_TRUE(damage_stage::BuildSampleData(QV_SAMPLE_DATA_BUILDER, data.Path(), true, &error)) << error;
  std::vector<uint8_t> whole;
  ASSERT_TRUE(plat::ReadWholeFile(data.File("adv.dat"), whole));
  std::vector<plat::InputStep> terminal, start, intro, back, again;
  ASSERT_TRUE(damage_stage::PlayThroughStart(QV_PLAY_FOLDER, &terminal, &start, &error) &&
              damage_stage::IntroCutShort(&intro, &error) &&
              damage_stage::OwnSteps("damage-notice-story.txt",
                                     "step damaged story\nwait for MainMenuPane 3000\nwait for AlertPane 400\n"
                                     "wait 10\nstep notice closed\nkey Enter\nwait 10\n",
                                     &back, &error) &&
              damage_stage::OwnSteps("damage-notice-again.txt",
                                     "step damaged again\nwait for MainMenuPane 3000\nwait for AlertPane 400\n"
                                     "wait 10\nstep end\n",
                                     &again, &error))
      << error;
  std::vector<plat::InputStep> steps = terminal;
  for (const auto* part : {&start, &intro, &back, &start, &intro, &again})
    steps.insert(steps.end(), part->begin(), part->end());

  // Each damage changes the story's text and answers the notice it expects
  // ("" when it cannot); a notice ending in "..." is expected to begin so.
  const std::string script = "script " + std::string(adventure_sample::kStoryScriptName) + ", line ";
  struct StoryDamage {
    const char* name;
    std::function<std::string(std::vector<uint8_t>&)> damage;
  };
  const StoryDamage damages[] = {
      {"cut to 900 bytes",
       [&script](std::vector<uint8_t>& text) -> std::string {
         if (text.size() <= 900) return "";
         text.resize(900);
         // The parse stops at the end of the text, inside a block.
         return script + std::to_string(std::count(text.begin(), text.end(), '\n') + 1) + ": parse error";
       }},
      {"bytes flipped in its first 2 KiB",
       [&script](std::vector<uint8_t>& text) -> std::string {
         for (size_t i = 40; i < text.size() && i < 2048; i += 97) text[i] ^= 0xFF;
         return text.size() > 40 ? script + "..." : "";
       }},
      {"\"))))\" before line 2",
       [&script](std::vector<uint8_t>& text) -> std::string {
         const auto end = std::find(text.begin(), text.end(), '\n');
         if (end == text.end()) return "";
         text.insert(end + 1, {')', ')', ')', ')'});
         return script + "2: parse error";
       }},
  };
  for (const StoryDamage& d : damages) {
    SCOPED_TRACE(d.name);
    ASSERT_TRUE(plat::AtomicWriteFile(data.File("adv.dat"), whole.data(), whole.size()));
    std::string told;
    ASSERT_TRUE(
        damage_stage::ChangeArchiveEntry(data.File("adv.dat"), std::string(adventure_sample::kStoryScriptName) + ".txt",
                                         [&](std::vector<uint8_t>& text) { return !(told = d.damage(text)).empty(); }));
    const auto toldOnMenu = [&told] {
      EXPECT_TRUE(damage_stage::OnMenu()) << "the game screen stayed";
      EXPECT_FALSE(DamageScreenHas("BlindPane")) << "the ended game's fade stayed under the menu";
      const std::vector<std::string> texts = damage_stage::AlertTexts();
      ASSERT_EQ(texts.size(), 1u);
      const size_t open = told.find("...");
      if (open == std::string::npos)
        EXPECT_EQ(texts[0], told);
      else
        EXPECT_EQ(texts[0].rfind(told.substr(0, open), 0), 0u) << texts[0];
    };
    const std::vector<std::string> reached =
        damage_stage::Play(data.Path(), steps, {{"damaged story", toldOnMenu}, {"damaged again", toldOnMenu}});
    ASSERT_FALSE(reached.empty());
    EXPECT_EQ(reached.back(), "end");
  }
}

// Stories that would hold the player before a black screen for good, each
// as its damage changes the sample story: the hand-over's fade of a story
// that hands over without end stays, and so does the menu's fade before a
// story that never brings the player into the world. The session ends on
// the menu with words that name the script, as soon as a loop comes round
// and after half a minute of game time without the player in the world
// (and not before); the player's old save stays as it was, though the
// village of a loop saves in each round; the menu answers: START opens
// character creation again.
TEST(DamageNotice, AStoryThatHoldsThePlayerBeforeABlackScreenIsToldOnTheMenu) {
  const std::string field = std::string(adventure_sample::kStoryScriptName) + ".txt";
  const std::string town = std::string(adventure_sample::kSecondScriptName) + ".txt";
  const std::string keptOut = "script FIELD has not brought the player into the world within 30 seconds";
  struct StoryDamage {
    const char* name;
    std::map<std::string, std::function<bool(std::vector<uint8_t>&)>> entries;
    // Passes (5 ms of game time each) during which the game screen stays.
    int held;
    std::string told;
  };
  const StoryDamage damages[] = {
      {"hands over to itself",
       {{field, DamageFirstLine("TILE_MOVIE_END 0 \"FIELD\"")}},
       0,
       "script FIELD hands over again and again without waiting"},
      {"field and village hand over to each other, the village saving",
       {{field, DamageFirstLine("TILE_MOVIE_END 0 \"TOWN\"")},
        {town, DamageReplace("Save 0\r\n", "Save 0\r\nTILE_MOVIE_END 0 \"FIELD\"\r\n")}},
       0,
       "scripts FIELD, TOWN hand over again and again without waiting"},
      {"hands over to a script that is not there",
       {{field, DamageFirstLine("TILE_MOVIE_END 0 \"NOSUCH\"")}},
       0,
       "script FIELD hands over to NOSUCH, which cannot be started"},
      {"waits for a click on nobody",
       {{field,
         [](std::vector<uint8_t>& text) {
           const std::string story = "WaitClicked \"nobody\" 0 1 {\r\n  CHAT \"User\" 0 SYSTEM_MSG \"here\"\r\n}\r\n";
           text.assign(story.begin(), story.end());
           return true;
         }}},
       4000,
       keptOut},
      {"brings the player in at a frame it never reaches",
       {{field, DamageReplace("ImportUser 0 ", "ImportUser 100000 ")}},
       4000,
       keptOut},
  };
  const std::string oldSave = "ZYMADV SAVEDATA of an earlier game";
  for (const StoryDamage& d : damages) {
    SCOPED_TRACE(d.name);
    TempDir data;
    std::string error;
    ASSERT_TRUE(damage_stage::BuildSampleData(QV_SAMPLE_DATA_BUILDER, data.Path(), true, &error)) << error;
    for (const auto& [entry, damage] : d.entries)
      ASSERT_TRUE(damage_stage::ChangeArchiveEntry(data.File("adv.dat"), entry, damage)) << entry;
    ASSERT_TRUE(plat::AtomicWriteFile(data.File("adventure/save.dat"), oldSave));
    std::vector<plat::InputStep> steps, told;
    ASSERT_TRUE(damage_stage::StepsToStory(QV_PLAY_FOLDER, &steps, &error) &&
                damage_stage::OwnSteps("damage-notice-black.txt",
                                       "step held\nwait " + std::to_string(std::max(d.held, 1)) +
                                           "\nstep told\nwait for MainMenuPane 8000\nwait for AlertPane 400\n"
                                           "wait 10\nstep notice closed\nkey Enter\nwait 10\n"
                                           "mouse click 320 256\nwait for CreateUserDialogPane 500\nwait 10\n"
                                           "step end\n",
                                       &told, &error))
        << error;
    steps.insert(steps.end(), told.begin(), told.end());

    const std::map<std::string, std::function<void()>> checks = {
        {"held",
         [&d] {
           if (d.held > 1) {
             EXPECT_FALSE(damage_stage::OnMenu()) << "told before its time";
           }
         }},
        {"told", [&d, &data, &oldSave] {
           EXPECT_TRUE(damage_stage::OnMenu()) << "the game screen stayed";
           EXPECT_FALSE(DamageScreenHas("BlindPane")) << "the ended game's fade stayed under the menu";
           EXPECT_EQ(damage_stage::AlertTexts(), std::vector<std::string>{d.told});
           std::vector<uint8_t> save;
           ASSERT_TRUE(plat::ReadWholeFile(data.File("adventure/save.dat"), save));
           EXPECT_EQ(std::string(save.begin(), save.end()), oldSave) << "the damaged session saved";
         }}};
    const std::vector<std::string> reached = damage_stage::Play(data.Path(), std::move(steps), checks);
    ASSERT_FALSE(reached.empty());
    EXPECT_EQ(reached.back(), "end");
  }
}

// A story split into a chain of eight scripts, each handing over to the
// next before it waits for anything, ends its chain in the story that
// brings the player in: no loop, no damage.
TEST(DamageNotice, AChainOfScriptsThatEndsIsNoDamage) {
  TempDir data;
  std::string error;
  ASSERT_TRUE(damage_stage::BuildSampleData(QV_SAMPLE_DATA_BUILDER, data.Path(), true, &error)) << error;
  const std::string field = std::string(adventure_sample::kStoryScriptName) + ".txt";
  ASSERT_TRUE(damage_stage::EditArchive(data.File("adv.dat"), [&field](std::vector<qvfmt::ArchiveEntry>& entries) {
    auto story = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.name == field; });
    if (story == entries.end()) return false;
    // FIELD, then CHAIN1 to CHAIN7, hand over; STORY is the sample's field.
    entries.push_back({"STORY.txt", story->data});
    const auto handOver = [](const std::string& to) {
      const std::string line = "TILE_MOVIE_END 0 \"" + to + "\"\r\n";
      return std::vector<uint8_t>(line.begin(), line.end());
    };
    story->data = handOver("CHAIN1");
    for (int i = 1; i <= 7; ++i)
      entries.push_back(
          {"CHAIN" + std::to_string(i) + ".txt", handOver(i < 7 ? "CHAIN" + std::to_string(i + 1) : "STORY")});
    return true;
  }));
  std::vector<plat::InputStep> steps, chain;
  ASSERT_TRUE(damage_stage::StepsToStory(QV_PLAY_FOLDER, &steps, &error) &&
              damage_stage::OwnSteps("damage-notice-chain.txt",
                                     "step chain\nwait for no BlindPane 6000\nwait 20\nstep end\n", &chain, &error))
      << error;
  steps.insert(steps.end(), chain.begin(), chain.end());
  const std::map<std::string, std::function<void()>> checks = {{"chain", [] {
                                                                  EXPECT_FALSE(damage_stage::OnMenu());
                                                                  EXPECT_EQ(damage_stage::AlertTexts(),
                                                                            std::vector<std::string>{});
                                                                  LocalServer* server = LocalServer::GetInstance();
                                                                  ASSERT_NE(server, nullptr);
                                                                  EXPECT_EQ(server->GetCurrentScript(), "STORY");
                                                                  ZA_HumanObject* player = server->GetUserHuman();
                                                                  ASSERT_NE(player, nullptr);
                                                                  EXPECT_NE(player->GetMap(), nullptr);
                                                                }}};
  const std::vector<std::string> reached = damage_stage::Play(data.Path(), std::move(steps), checks);
  ASSERT_FALSE(reached.empty());
  EXPECT_EQ(reached.back(), "end");
}

// A story that hands over to itself after a tick waits for the clock and is
// no damage, but the world fades out and in twice a second for good. The
// options menu answers the player whenever he asks, whatever the fade
// does: the options button opens it and Escape closes it at the first try
// in every phase of the fades, and its Exit leaves the game at the first
// click and key.
TEST(DamageNotice, TheOptionsMenuAnswersAtOnceWhileAStoryFadesInALoop) {
  TempDir data;
  std::string error;
  ASSERT_TRUE(damage_stage::BuildSampleData(QV_SAMPLE_DATA_BUILDER, data.Path(), true, &error)) << error;
  ASSERT_TRUE(damage_stage::ChangeArchiveEntry(data.File("adv.dat"),
                                               std::string(adventure_sample::kStoryScriptName) + ".txt",
                                               DamageFirstLine("TILE_MOVIE_END 1 \"FIELD\"")));
  // Rounds a little longer than the double-click time (a second press
  // sooner is a double click, which the button row leaves alone) and than
  // a third of the loop's round of fades, so that the presses fall in its
  // every phase.
  constexpr int kRounds = 8;
  std::string text = "step loop\nwait 600\n";
  for (int i = 0; i < kRounds; ++i) {
    const std::string n = std::to_string(i);
    text += "step open " + n + "\nwait 97\nmouse click 556 388\nwait 2\nstep opened " + n +
            "\nwait 60\nkey Escape\nwait 60\n";
  }
  text += "step exit\nwait 97\n" + leave_steps::ToMenu("", "step leave asked\n") +
          "step menu answers\nwait 100\nmouse click 320 256\nwait for CreateUserDialogPane 500\nstep end\n";
  std::vector<plat::InputStep> steps, rounds;
  ASSERT_TRUE(damage_stage::StepsToStory(QV_PLAY_FOLDER, &steps, &error) &&
              damage_stage::OwnSteps("damage-notice-options.txt", text, &rounds, &error))
      << error;
  steps.insert(steps.end(), rounds.begin(), rounds.end());

  std::map<std::string, std::function<void()>> checks = {
      {"loop",
       [] {
         EXPECT_FALSE(damage_stage::OnMenu()) << "a loop that waits was told as damage";
         EXPECT_EQ(damage_stage::AlertTexts(), std::vector<std::string>{});
       }},
      {"exit", [] { EXPECT_TRUE(DamageScreenHas("SafeQuitAlert")) << "Exit was not answered"; }},
  };
  for (int i = 0; i < kRounds; ++i) {
    const std::string n = std::to_string(i);
    checks["open " + n] = [] { EXPECT_TRUE(DamageScreenHas("OptionPane")) << "the options button was not answered"; };
    checks["opened " + n] = [] { EXPECT_FALSE(DamageScreenHas("OptionPane")) << "Escape was not answered"; };
  }
  const std::vector<std::string> reached = damage_stage::Play(data.Path(), std::move(steps), checks);
  ASSERT_FALSE(reached.empty());
  EXPECT_EQ(reached.back(), "end");
}

// A save the story holds when the player leaves by the options menu's Exit
// (asked during a hand-over's fade, before the next script's first tick),
// while the save file cannot be written (a folder stands in its place): he
// is told so, the fade the ended game left goes so that he sees the notice
// and the leave alert, and once he has answered the notice the leave goes
// on as after any Exit: the leave alert's OK brings the main menu, nothing
// of the game is left on the screen, and the menu answers.
TEST(DamageNotice, AHeldSaveThatCannotBeWrittenAtExitIsToldAndTheMenuComes) {
  TempDir data;
  std::string error;
  std::vector<plat::InputStep> steps;
  ASSERT_TRUE(damage_stage::StoryAndOwnSteps(
      QV_SAMPLE_DATA_BUILDER, QV_PLAY_FOLDER, data.Path(), "damage-notice-exit-save.txt",
      "step world\nwait for no BlindPane 600\nwait 20\n" +
          leave_steps::ToMenu("step hold\nwait 2\nstep exit\n",
                              "wait 20\nstep told\nwait 200\nkey Enter\nwait 200\nstep answered\n") +
          "step menu\nwait 100\nmouse click 320 256\nwait for CreateUserDialogPane 500\nstep end\n",
      &steps, &error))
      << error;

  const std::string savePath = data.File("adventure/save.dat");
  const auto notices = [] {
    std::vector<std::string> texts;
    if (const Screen* tree = Screen::GetInstance())
      for (Pane* pane : PanesOfClass(*tree, "AlertNoticePane"))
        if (const auto* alert = dynamic_cast<const AlertPane*>(pane)) texts.push_back(alert->Text());
    return texts;
  };
  const std::map<std::string, std::function<void()>> checks = {
      {"world",
       [&savePath] {
         ASSERT_TRUE(plat::RemoveFile(savePath));
         ASSERT_TRUE(plat::MakeFolder(savePath));
         ASSERT_TRUE(plat::MakeFolder(savePath + "/taken"));
       }},
      {"hold",
       [] {
         LocalServer* server = LocalServer::GetInstance();
         ASSERT_NE(server, nullptr);
         ASSERT_EQ(server->RunScript(adventure_sample::kStoryScriptName), 1);
         server->Save();
         EXPECT_TRUE(server->IsSavePending()) << "the save was not held";
       }},
      // Each check sees the screen as its step leaves it.
      {"exit",
       [&notices] {
         EXPECT_EQ(notices(), std::vector<std::string>{"The game could not be saved; the old save stays."});
         EXPECT_TRUE(DamageScreenHas("SafeQuitAlert"));
       }},
      {"told",
       [&notices] {
         EXPECT_EQ(notices(), std::vector<std::string>{});
         EXPECT_TRUE(DamageScreenHas("SafeQuitAlert"));
         EXPECT_FALSE(DamageScreenHas("BlindPane")) << "the leave alert is behind the ended game's fade";
       }},
      {"answered",
       [&notices] {
         EXPECT_TRUE(damage_stage::OnMenu());
         EXPECT_EQ(notices(), std::vector<std::string>{});
         EXPECT_EQ(damage_stage::AlertTexts(), std::vector<std::string>{});
         EXPECT_FALSE(DamageScreenHas("SafeQuitAlert"));
         EXPECT_FALSE(DamageScreenHas("BlindPane"));
       }},
  };
  const std::vector<std::string> reached = damage_stage::Play(data.Path(), std::move(steps), checks);
  ASSERT_FALSE(reached.empty());
  EXPECT_EQ(reached.back(), "end");
}

// The village map cut in half: the travel would bring the player onto the
// field instead and save him there as if in the village. The session ends
// on the menu with the map's number and the script that shows it, and the
// arrival saves nothing: the save is still the new game's, on the field.
TEST(DamageNotice, AMapThatCannotBeReadIsToldOnTheMenu) {
  TempDir data;
  std::string error;
  ASSERT_TRUE(damage_stage::BuildSampleData(QV_SAMPLE_DATA_BUILDER, data.Path(), true, &error)) << error;
  char village[16];
  std::snprintf(village, sizeof village, "%06d.map", adventure_sample::kVillageMapNumber);
  ASSERT_TRUE(damage_stage::ChangeArchiveEntry(data.File("adv.dat"), village, [](std::vector<uint8_t>& map) {
    map.resize(map.size() / 2);
    return true;
  }));
  std::vector<plat::InputStep> steps, shown, travel, back;
  ASSERT_TRUE(damage_stage::StepsToStory(QV_PLAY_FOLDER, &steps, &error) &&
              damage_stage::OwnSteps("damage-notice-shown.txt", "step shown\nwait for no BlindPane 600\nwait 20\n",
                                     &shown, &error) &&
              damage_stage::PlayThroughParts(QV_PLAY_FOLDER, {"ask the way", "field map"}, &travel, &error) &&
              damage_stage::OwnSteps("damage-notice-map.txt",
                                     "step damaged map\nwait for MainMenuPane 3000\nwait for AlertPane 400\n"
                                     "wait 10\nstep end\n",
                                     &back, &error))
      << error;
  for (const auto* part : {&shown, &travel, &back}) steps.insert(steps.end(), part->begin(), part->end());

  const std::string told = "script " + std::string(adventure_sample::kSecondScriptName) + ", map " +
                           std::to_string(adventure_sample::kVillageMapNumber) + ": cannot be read";
  const std::map<std::string, std::function<void()>> checks = {
      {"damaged map", [&told, &data] {
         EXPECT_TRUE(damage_stage::OnMenu()) << "the game screen stayed";
         EXPECT_EQ(damage_stage::AlertTexts(), std::vector<std::string>{told});
         const std::optional<SaveFileHeads> save = ReadSaveFileHeadsAt(data.File("adventure/save.dat"));
         ASSERT_TRUE(save);
         EXPECT_EQ(save->script, adventure_sample::kStoryScriptName) << "the arrival was saved";
       }}};
  const std::vector<std::string> reached = damage_stage::Play(data.Path(), std::move(steps), checks);
  ASSERT_FALSE(reached.empty());
  EXPECT_EQ(reached.back(), "end");
}
