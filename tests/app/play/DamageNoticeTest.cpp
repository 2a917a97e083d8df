// Damage told in words through the program's own start-up: the sample data
// set with a damaged save file and a start script with a few changed bytes
// in its archive. CONTINUE says the save is damaged and START, whose script
// cannot be compiled, ends on the main menu with the script's name and
// line instead of a black game screen. So does the story START hands over
// to, cut short, garbled or broken after its first line; the menu still
// answers afterwards. So do a story that hands over to itself without end
// and a map that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "app/QorvinApp.h"
#include "core/FastFile.h"
#include "panels/BackPane.h"
#include "panes/AlertPane.h"
#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Headless.h"
#include "platform/InputScript.h"
#include "platform/InputScriptPlayer.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "support/TempDir.h"
#include "support/TestOutput.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ArchiveWriter.h"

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

// Writes the archive again with one entry changed by damage (false when the
// archive or the entry cannot be read, or damage refuses).
bool DamageArchiveEntry(const std::string& archivePath, const std::string& entry,
                        const std::function<bool(std::vector<uint8_t>&)>& damage) {
  std::vector<qvfmt::ArchiveEntry> entries;
  {
    FastFile archive;
    if (!archive.OpenHostPath(archivePath)) return false;
    for (size_t i = 0; i < archive.EntryCount(); ++i) {
      FastFileHandle* handle = archive.OpenEntry(archive.EntryName(i));
      if (!handle) return false;
      const uint8_t* data = archive.GetData(handle);
      const size_t size = static_cast<size_t>(FastFile::GetSize(handle));
      entries.push_back({archive.EntryName(i), std::vector<uint8_t>(data, data + size)});
      FastFile::CloseEntry(handle);
    }
  }
  bool found = false;
  for (qvfmt::ArchiveEntry& e : entries)
    if (e.name == entry) found = damage(e.data);
  std::vector<uint8_t> bytes;
  return found && qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, bytes) &&
         plat::AtomicWriteFile(archivePath, bytes.data(), bytes.size());
}

// The texts of the open alerts.
std::vector<std::string> DamageAlertTexts() {
  std::vector<std::string> texts;
  if (const Screen* tree = Screen::GetInstance())
    for (Pane* pane : PanesOfClass(*tree, "AlertPane"))
      if (const auto* alert = dynamic_cast<const AlertPane*>(pane)) texts.push_back(alert->Text());
  return texts;
}

bool DamageOnMenu() {
  const Screen* tree = Screen::GetInstance();
  return tree && HasPaneOfClass(*tree, "MainMenuPane") && !BackPane::GetInstance();
}

// The play-through's first parts: the terminal, and the way through START
// and character creation (its steps before the new game's intro).
bool DamagePlayThrough(std::vector<plat::InputStep>* terminal, std::vector<plat::InputStep>* start,
                       std::string* error) {
  std::vector<plat::InputStep> play;
  if (!plat::LoadInputScript(std::string(QV_PLAY_FOLDER) + "/play-through.txt", &play, error)) return false;
  bool inTerminal = true;
  for (const plat::InputStep& s : play) {
    if (s.kind == plat::InputStepKind::Step && s.text == "intro first") break;
    if (s.kind == plat::InputStepKind::Step && s.text != "terminal") inTerminal = false;
    (inTerminal ? terminal : start)->push_back(s);
  }
  return true;
}

// The steps of the play-through's named parts, in the order named, without
// their screenshots.
bool DamagePlayThroughParts(const std::vector<std::string>& parts, std::vector<plat::InputStep>* out,
                            std::string* error) {
  std::vector<plat::InputStep> play;
  if (!plat::LoadInputScript(std::string(QV_PLAY_FOLDER) + "/play-through.txt", &play, error)) return false;
  for (const std::string& part : parts) {
    auto at = std::find_if(play.begin(), play.end(), [&part](const plat::InputStep& s) {
      return s.kind == plat::InputStepKind::Step && s.text == part;
    });
    if (at == play.end()) {
      *error = "the play-through has no part \"" + part + "\"";
      return false;
    }
    do {
      if (at->kind != plat::InputStepKind::Screenshot) out->push_back(*at);
      ++at;
    } while (at != play.end() && at->kind != plat::InputStepKind::Step);
  }
  return true;
}

// Each own part is a script file of its own in the test output folder.
bool DamageOwnSteps(const std::string& name, const std::string& text, std::vector<plat::InputStep>* out,
                    std::string* error) {
  const std::string path = qvtest::TestOutputFolder() + "/" + name;
  return plat::AtomicWriteFile(path, text) && plat::LoadInputScript(path, out, error);
}

// The terminal, CONTINUE on the damaged save, then the play-through's way
// to START, and the wait for the menu.
bool DamageSteps(std::vector<plat::InputStep>* steps, std::string* error) {
  std::vector<plat::InputStep> terminal, start, save, back;
  if (!DamagePlayThrough(&terminal, &start, error) ||
      !DamageOwnSteps("damage-notice-save.txt",
                      "step damaged save\nmouse click 320 296\nwait for AlertPane 200\nwait 10\n"
                      "step save alert closed\nkey Enter\nwait 10\n",
                      &save, error) ||
      !DamageOwnSteps("damage-notice-back.txt",
                      "step damaged script\nwait for MainMenuPane 3000\nwait for AlertPane 400\nwait 10\nstep end\n",
                      &back, error))
    return false;
  *steps = terminal;
  steps->insert(steps->end(), save.begin(), save.end());
  steps->insert(steps->end(), start.begin(), start.end());
  steps->insert(steps->end(), back.begin(), back.end());
  return true;
}

// Plays the steps on the program started on the data folder; each check
// runs when the step after it begins. The names of the steps reached.
std::vector<std::string> DamagePlay(const std::string& dataFolder, std::vector<plat::InputStep> steps,
                                    const std::map<std::string, std::function<void()>>& checks) {
  const std::string saved = plat::CurrentFolder();
  plat::SelectBackend(plat::Backend::Headless);
  plat::ClearScriptedEvents();
  plat::UseFakeClock(1000);
  auto player = std::make_unique<plat::InputScriptPlayer>(std::move(steps), qvtest::TestOutputFolder());
  std::vector<std::string> reached;
  player->GetHooks().stepReached = [&](const std::string& name, int) {
    if (!reached.empty())
      if (auto it = checks.find(reached.back()); it != checks.end()) {
        SCOPED_TRACE("step " + reached.back());
        it->second();
      }
    reached.push_back(name);
  };

  QorvinApp* app = QorvinApp::GetInstance();
  AppOptions options;
  options.dataFolder = dataFolder;
  options.headless = true;
  app->SetOptions(options);
  app->SetPassLimit(20000);
  const int init = app->Init(AppSettings{});
  EXPECT_EQ(init, 0) << app->InitFailure();
  if (init == 0) {
    app->SetInputScript(std::move(player));
    app->Run();
    const plat::InputScriptPlayer* script = app->InputScript();
    EXPECT_EQ(script->GetState(), plat::InputScriptPlayer::State::Finished) << script->Error() << "\n"
                                                                            << app->ScriptFailureTree();
  }
  app->Shutdown();
  app->SetInputScript(nullptr);
  app->SetOptions(AppOptions{});
  app->SetPassLimit(0);
  plat::ClearScriptedEvents();
  plat::ChangeFolder(saved);
  plat::SetProgramFolder(".");
  return reached;
}

}  // namespace

TEST(DamageNotice, TheDamagedSaveAndStartScriptAreToldOnTheMenu) {
  TempDir data;
  const std::string command = std::string(QV_SAMPLE_DATA_BUILDER) + " " + data.Path() + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_TRUE(DamageStartScript(data.File("adv.dat")));
  ASSERT_TRUE(plat::MakeFolder(data.File("adventure")));
  ASSERT_TRUE(plat::AtomicWriteFile(data.File("adventure/save.dat"), std::string("ZYMADV SAVEDATA but no more")));
  std::vector<plat::InputStep> steps;
  std::string error;
  ASSERT_TRUE(DamageSteps(&steps, &error)) << error;

  const std::map<std::string, std::function<void()>> checks = {
      {"damaged save",
       [] {
         EXPECT_TRUE(DamageOnMenu());
         EXPECT_EQ(DamageAlertTexts(), std::vector<std::string>{"The save file is damaged."});
       }},
      {"damaged script",
       [] {
         EXPECT_TRUE(DamageOnMenu()) << "the game screen stayed";
         const std::vector<std::string> texts = DamageAlertTexts();
         ASSERT_EQ(texts.size(), 1u);
         EXPECT_EQ(texts[0].rfind("script START, line 2: ", 0), 0u) << texts[0];
       }},
  };
  const std::vector<std::string> reached = DamagePlay(data.Path(), std::move(steps), checks);
  ASSERT_FALSE(reached.empty());
  EXPECT_EQ(reached.back(), "end");
}

// The story START hands over to, damaged three ways as a stress run found
// them: each ends on the menu with the story's name and line, and the menu
// still answers: START goes through character creation again, to the same
// notice.
TEST(DamageNotice, AStoryHandedOverToThatCannotStartIsToldOnTheMenu) {
  TempDir data;
  const std::string command = std::string(QV_SAMPLE_DATA_BUILDER) + " " + data.Path() + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<uint8_t> whole;
  ASSERT_TRUE(plat::ReadWholeFile(data.File("adv.dat"), whole));
  // The intro comes before the hand-over; seen before, Escape cuts it short.
  ASSERT_TRUE(plat::MakeFolder(data.File("adventure")));
  ASSERT_TRUE(plat::AtomicWriteFile(data.File("adventure/adv.mvi"), std::string("intro\n")));
  std::vector<plat::InputStep> terminal, start, intro, back, again;
  std::string error;
  ASSERT_TRUE(DamagePlayThrough(&terminal, &start, &error)) << error;
  ASSERT_TRUE(DamageOwnSteps("damage-notice-intro.txt",
                             "step intro cut short\nwait for AdvStoryPane 400\nwait 10\nkey Escape\n", &intro,
                             &error) &&
              DamageOwnSteps("damage-notice-story.txt",
                             "step damaged story\nwait for MainMenuPane 3000\nwait for AlertPane 400\nwait 10\n"
                             "step notice closed\nkey Enter\nwait 10\n",
                             &back, &error) &&
              DamageOwnSteps("damage-notice-again.txt",
                             "step damaged again\nwait for MainMenuPane 3000\nwait for AlertPane 400\nwait 10\n"
                             "step end\n",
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
    ASSERT_TRUE(DamageArchiveEntry(data.File("adv.dat"), std::string(adventure_sample::kStoryScriptName) + ".txt",
                                   [&](std::vector<uint8_t>& text) { return !(told = d.damage(text)).empty(); }));
    const auto toldOnMenu = [&told] {
      EXPECT_TRUE(DamageOnMenu()) << "the game screen stayed";
      const std::vector<std::string> texts = DamageAlertTexts();
      ASSERT_EQ(texts.size(), 1u);
      const size_t open = told.find("...");
      if (open == std::string::npos)
        EXPECT_EQ(texts[0], told);
      else
        EXPECT_EQ(texts[0].rfind(told.substr(0, open), 0), 0u) << texts[0];
    };
    const std::vector<std::string> reached =
        DamagePlay(data.Path(), steps, {{"damaged story", toldOnMenu}, {"damaged again", toldOnMenu}});
    ASSERT_FALSE(reached.empty());
    EXPECT_EQ(reached.back(), "end");
  }
}

// A story that hands over to itself before it waits for anything (its first
// line, as a stress run put it there) held the hand-overs' fade to black
// over the game screen for good, taking every key and click. The session
// ends on the menu with the script's name, and the menu answers: START
// opens character creation again.
TEST(DamageNotice, AStoryThatHandsOverWithoutEndIsToldOnTheMenu) {
  TempDir data;
  const std::string command = std::string(QV_SAMPLE_DATA_BUILDER) + " " + data.Path() + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string story = adventure_sample::kStoryScriptName;
  ASSERT_TRUE(DamageArchiveEntry(data.File("adv.dat"), story + ".txt", [&story](std::vector<uint8_t>& text) {
    const std::string first = "TILE_MOVIE_END 0 \"" + story + "\"\r\n";
    text.insert(text.begin(), first.begin(), first.end());
    return true;
  }));
  // The intro has been seen, so that Escape cuts it short.
  ASSERT_TRUE(plat::MakeFolder(data.File("adventure")));
  ASSERT_TRUE(plat::AtomicWriteFile(data.File("adventure/adv.mvi"), std::string("intro\n")));
  std::vector<plat::InputStep> terminal, start, intro, loop;
  std::string error;
  ASSERT_TRUE(DamagePlayThrough(&terminal, &start, &error) &&
              DamageOwnSteps("damage-notice-intro.txt",
                             "step intro\nwait for AdvStoryPane 400\nwait 20\nkey Escape\n", &intro, &error) &&
              DamageOwnSteps("damage-notice-loop.txt",
                             "step story in a loop\nwait for MainMenuPane 1000\nwait for AlertPane 400\nwait 10\n"
                             "step notice closed\nkey Enter\nwait 10\nmouse click 320 256\n"
                             "wait for CreateUserDialogPane 500\nwait 10\nstep end\n",
                             &loop, &error))
      << error;
  std::vector<plat::InputStep> steps = terminal;
  for (const auto* part : {&start, &intro, &loop}) steps.insert(steps.end(), part->begin(), part->end());

  const std::map<std::string, std::function<void()>> checks = {
      {"story in a loop", [&story] {
         EXPECT_TRUE(DamageOnMenu()) << "the game screen stayed";
         EXPECT_EQ(DamageAlertTexts(),
                   std::vector<std::string>{"script " + story + " hands over again and again without waiting"});
       }}};
  const std::vector<std::string> reached = DamagePlay(data.Path(), std::move(steps), checks);
  ASSERT_FALSE(reached.empty());
  EXPECT_EQ(reached.back(), "end");
}

// The village map cut in half, as a stress run left it: the travel brought
// the player onto the field instead, told nothing, and the arrival saved him
// there as if in the village. The session ends on the menu with the map's
// number and the script that shows it, and the arrival saves nothing: the
// save is still the new game's, on the field.
TEST(DamageNotice, AMapThatCannotBeReadIsToldOnTheMenu) {
  TempDir data;
  const std::string command = std::string(QV_SAMPLE_DATA_BUILDER) + " " + data.Path() + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  char village[16];
  std::snprintf(village, sizeof village, "%06d.map", adventure_sample::kVillageMapNumber);
  ASSERT_TRUE(DamageArchiveEntry(data.File("adv.dat"), village, [](std::vector<uint8_t>& map) {
    map.resize(map.size() / 2);
    return true;
  }));
  // The intro has been seen, so that Escape cuts it short.
  ASSERT_TRUE(plat::MakeFolder(data.File("adventure")));
  ASSERT_TRUE(plat::AtomicWriteFile(data.File("adventure/adv.mvi"), std::string("intro\n")));
  std::vector<plat::InputStep> terminal, start, intro, travel, back;
  std::string error;
  ASSERT_TRUE(DamagePlayThrough(&terminal, &start, &error) &&
              DamageOwnSteps("damage-notice-intro.txt",
                             "step intro\nwait for AdvStoryPane 400\nwait 20\nkey Escape\n"
                             "wait for no AdvStoryPane 600\nwait for no BlindPane 600\nwait 20\n",
                             &intro, &error) &&
              DamagePlayThroughParts({"ask the way", "field map"}, &travel, &error) &&
              DamageOwnSteps("damage-notice-map.txt",
                             "step damaged map\nwait for MainMenuPane 3000\nwait for AlertPane 400\nwait 10\n"
                             "step end\n",
                             &back, &error))
      << error;
  std::vector<plat::InputStep> steps = terminal;
  for (const auto* part : {&start, &intro, &travel, &back}) steps.insert(steps.end(), part->begin(), part->end());

  const std::string told = "script " + std::string(adventure_sample::kSecondScriptName) + ", map " +
                           std::to_string(adventure_sample::kVillageMapNumber) + ": cannot be read";
  const std::map<std::string, std::function<void()>> checks = {
      {"damaged map", [&told, &data] {
         EXPECT_TRUE(DamageOnMenu()) << "the game screen stayed";
         EXPECT_EQ(DamageAlertTexts(), std::vector<std::string>{told});
         std::vector<uint8_t> save;
         ASSERT_TRUE(plat::ReadWholeFile(data.File("adventure/save.dat"), save));
         const size_t name = LocalServer::kSaveMagicBytes + 4;
         ASSERT_GT(save.size(), name + LocalServer::kSaveNameField);
         EXPECT_STREQ(reinterpret_cast<const char*>(save.data() + name), adventure_sample::kStoryScriptName)
             << "the arrival was saved";
       }}};
  const std::vector<std::string> reached = DamagePlay(data.Path(), std::move(steps), checks);
  ASSERT_FALSE(reached.empty());
  EXPECT_EQ(reached.back(), "end");
}
