// Damage told in words through the program's own start-up: the sample data
// set with a damaged save file and a start script with a few changed bytes
// in its archive. CONTINUE says the save is damaged and START, whose script
// cannot be compiled, ends on the main menu with the script's name and
// line instead of a black game screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/QorvinApp.h"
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
#include "support/formats/AdventureSampleData.h"
#include "support/TempDir.h"
#include "support/TestOutput.h"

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
  const std::string first = "CreateGVal 0 #" + std::string(adventure_sample::kSavedFlag) + " 0\r\nCreateGVal 0 #";
  const size_t line = text.find(first);
  if (line == std::string::npos) return false;
  bytes[line + first.size() - 1] = 'Q';
  return plat::AtomicWriteFile(archivePath, bytes.data(), bytes.size());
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

// The terminal, CONTINUE on the damaged save, then the play-through's way
// to START (its steps before the game screen), and the wait for the menu.
bool DamageSteps(std::vector<plat::InputStep>* steps, std::string* error) {
  std::vector<plat::InputStep> play;
  if (!plat::LoadInputScript(std::string(QV_PLAY_FOLDER) + "/play-through.txt", &play, error)) return false;
  std::vector<plat::InputStep> terminal, start;
  bool inTerminal = true;
  for (const plat::InputStep& s : play) {
    if (s.kind == plat::InputStepKind::Step && s.text == "game screen") break;
    if (s.kind == plat::InputStepKind::Step && s.text != "terminal") inTerminal = false;
    (inTerminal ? terminal : start).push_back(s);
  }
  // Each own part is a script file of its own in the test output folder.
  const auto load = [error](const char* name, const std::string& text, std::vector<plat::InputStep>* out) {
    const std::string path = qvtest::TestOutputFolder() + "/" + name;
    return plat::AtomicWriteFile(path, text) && plat::LoadInputScript(path, out, error);
  };
  std::vector<plat::InputStep> save, back;
  if (!load("damage-notice-save.txt",
            "step damaged save\nmouse click 320 296\nwait for AlertPane 200\nwait 10\n"
            "step save alert closed\nkey Enter\nwait 10\n",
            &save) ||
      !load("damage-notice-back.txt",
            "step damaged script\nwait for MainMenuPane 3000\nwait for AlertPane 400\nwait 10\nstep end\n", &back))
    return false;
  *steps = terminal;
  steps->insert(steps->end(), save.begin(), save.end());
  steps->insert(steps->end(), start.begin(), start.end());
  steps->insert(steps->end(), back.begin(), back.end());
  return true;
}

}  // namespace

TEST(DamageNotice, TheDamagedSaveAndStartScriptAreToldOnTheMenu) {
  TempDir data;
  const std::string saved = plat::CurrentFolder();
  const std::string command = std::string(QV_SAMPLE_DATA_BUILDER) + " " + data.Path() + " >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  ASSERT_TRUE(DamageStartScript(data.File("adv.dat")));
  ASSERT_TRUE(plat::MakeFolder(data.File("adventure")));
  ASSERT_TRUE(plat::AtomicWriteFile(data.File("adventure/save.dat"), std::string("ZYMADV SAVEDATA but no more")));
  std::vector<plat::InputStep> steps;
  std::string error;
  ASSERT_TRUE(DamageSteps(&steps, &error)) << error;

  plat::SelectBackend(plat::Backend::Headless);
  plat::ClearScriptedEvents();
  plat::UseFakeClock(1000);
  auto player = std::make_unique<plat::InputScriptPlayer>(std::move(steps), qvtest::TestOutputFolder());
  // Each check runs when the step after it begins.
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
  options.dataFolder = data.Path();
  options.headless = true;
  app->SetOptions(options);
  app->SetPassLimit(20000);
  ASSERT_EQ(app->Init(AppSettings{}), 0) << app->InitFailure();
  app->SetInputScript(std::move(player));
  app->Run();
  const plat::InputScriptPlayer* script = app->InputScript();
  EXPECT_EQ(script->GetState(), plat::InputScriptPlayer::State::Finished) << script->Error() << "\n"
                                                                          << app->ScriptFailureTree();
  app->Shutdown();
  app->SetInputScript(nullptr);
  app->SetOptions(AppOptions{});
  app->SetPassLimit(0);
  plat::ClearScriptedEvents();
  plat::ChangeFolder(saved);
  plat::SetProgramFolder(".");
  EXPECT_EQ(reached.back(), "end");
}
