// The first adventure played through the whole program as a user plays it:
// the sample data set built into a fresh folder, the program started there
// headless on the fake clock, and the input script of this folder replayed
// into it. After each step of the script the state it should have left
// behind is checked here; a step that hangs fails its own "wait for" with its
// name. Screenshots of the run land in the build's test-output folder.
#include <gtest/gtest.h>

#include <fnmatch.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "app/QorvinApp.h"
#include "core/ClientPlayerName.h"
#include "core/FastFile.h"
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
#include "screens/CreateUserDialogPane.h"
#include "support/TempDir.h"
#include "support/TestOutput.h"

#ifndef QV_SAMPLE_DATA_BUILDER
#define QV_SAMPLE_DATA_BUILDER ""
#endif
#ifndef QV_PLAY_FOLDER
#define QV_PLAY_FOLDER ""
#endif

namespace {

std::vector<std::string> g_playMisses;
void RecordPlayMiss(const FastFile& archive, const char* name) { g_playMisses.push_back(archive.Label() + ":" + name); }

std::string PlayFile(const std::string& name) { return std::string(QV_PLAY_FOLDER) + "/" + name; }

// The reviewed patterns of entries the run may miss, one a line.
std::vector<std::string> AllowedMisses() {
  std::vector<uint8_t> bytes;
  std::vector<std::string> patterns;
  if (!plat::ReadWholeFile(PlayFile("missing-entries.txt"), bytes)) return patterns;
  std::string line;
  for (size_t i = 0; i <= bytes.size(); ++i) {
    if (i < bytes.size() && bytes[i] != '\n') {
      line += static_cast<char>(bytes[i]);
      continue;
    }
    if (!line.empty() && line[0] != '#') patterns.push_back(line);
    line.clear();
  }
  return patterns;
}

bool HasPane(const char* name) {
  const Screen* tree = Screen::GetInstance();
  return tree && HasPaneOfClass(*tree, name);
}

// Pixels of the shown frame in a rectangle that are near white (text).
int BrightPixels(int top, int left, int bottom, int right) {
  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  int n = 0;
  for (int v = top; v < bottom; ++v)
    for (int h = left; h < right; ++h) {
      const size_t at = static_cast<size_t>(v) * 640 + static_cast<size_t>(h);
      if (at >= front.size()) continue;
      const uint16_t p = front[at];
      if ((p >> 11) >= 24 && ((p >> 5) & 63) >= 48 && (p & 31) >= 24) ++n;
    }
  return n;
}

class PlayThrough : public testing::Test {
 protected:
  void SetUp() override {
    const std::string builder = QV_SAMPLE_DATA_BUILDER;
    ASSERT_FALSE(builder.empty());
    const std::string command = builder + " " + data.Path() + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    plat::SelectBackend(plat::Backend::Headless);
    plat::ClearScriptedEvents();
    plat::UseFakeClock(1000);
    g_playMisses.clear();
    FastFile::SetMissObserver(&RecordPlayMiss);
  }
  void TearDown() override {
    FastFile::SetMissObserver(nullptr);
    QorvinApp::GetInstance()->SetInputScript(nullptr);
    QorvinApp::GetInstance()->SetOptions(AppOptions{});
    plat::ClearScriptedEvents();
    plat::ChangeFolder(saved);
    plat::SetProgramFolder(".");
  }

  TempDir data;
  std::string saved = plat::CurrentFolder();
};

}  // namespace

TEST_F(PlayThrough, TheFirstAdventureFromTheTerminalOn) {
  std::vector<plat::InputStep> steps;
  std::string error;
  ASSERT_TRUE(plat::LoadInputScript(PlayFile("play-through.txt"), &steps, &error)) << error;
  auto player = std::make_unique<plat::InputScriptPlayer>(std::move(steps), qvtest::TestOutputFolder());

  // What each step must have left behind, checked when the next one starts.
  int hairBefore = -1;
  const std::map<std::string, std::function<void()>> checks = {
      {"terminal",
       [] {
         EXPECT_TRUE(HasPane("MainMenuPane"));
         EXPECT_FALSE(HasPane("AgreementDialogPane"));
         EXPECT_FALSE(HasPane("TerminalPane"));
         // The version in the menu's bottom-right corner.
         EXPECT_GT(BrightPixels(446, 550, 462, 632), 30);
       }},
      {"reserved name",
       [] {
         // The reserved name brought the refusal over the dialog.
         EXPECT_TRUE(HasPane("CreateUserDialogPane"));
         EXPECT_TRUE(HasPane("AlertPane"));
       }},
      {"name",
       [&] {
         const CreateUserDialogPane* dialog = CreateUserDialogPane::GetInstance();
         ASSERT_NE(dialog, nullptr);
         EXPECT_FALSE(HasPane("AlertPane"));
         EXPECT_EQ(dialog->Sex(), 0);
         hairBefore = dialog->Hair();
       }},
      {"creation",
       [&] {
         EXPECT_FALSE(HasPane("CreateUserDialogPane"));
         EXPECT_STREQ(ClientPlayerName(), "하늘");
         // Male, and the hair style after the one shown before.
         const ZA_HumanObject* player =
             LocalServer::GetInstance() ? LocalServer::GetInstance()->GetUserHuman() : nullptr;
         ASSERT_NE(player, nullptr);
         EXPECT_STREQ(player->GetName(), "하늘");
         EXPECT_EQ(player->GetGender(), 0);
         EXPECT_EQ(player->GetHair(), hairBefore % CreateUserDialogPane::kMaleHairStyles + 1);
       }},
  };
  std::vector<std::string> reached;
  std::string current;
  auto check = [&](const std::string& step) {
    auto it = checks.find(step);
    if (it == checks.end()) return;
    SCOPED_TRACE("step " + step);
    it->second();
  };
  player->GetHooks().stepReached = [&](const std::string& name, int) {
    check(current);
    current = name;
    reached.push_back(name);
  };

  QorvinApp* app = QorvinApp::GetInstance();
  AppOptions options;
  options.dataFolder = data.Path();
  options.headless = true;
  app->SetOptions(options);
  // The whole play is bounded too, should a step wait for nothing.
  app->SetPassLimit(100000);
  ASSERT_EQ(app->Init(AppSettings{}), 0) << app->InitFailure();
  app->SetInputScript(std::move(player));
  app->Run();
  const plat::InputScriptPlayer* script = app->InputScript();
  EXPECT_EQ(script->GetState(), plat::InputScriptPlayer::State::Finished) << script->Error() << "\n"
                                                                          << app->ScriptFailureTree();
  check(current);
  app->Shutdown();

  EXPECT_EQ(reached, (std::vector<std::string>{"terminal", "reserved name", "name", "creation"}));
  // What the data set lacks is what the program can do without.
  const std::set<std::string> misses(g_playMisses.begin(), g_playMisses.end());
  std::string listed;
  for (const std::string& m : misses) listed += m + "\n";
  qvtest::WriteTestOutput("play-through-missing-entries.txt", std::vector<uint8_t>(listed.begin(), listed.end()));
  const std::vector<std::string> allowed = AllowedMisses();
  ASSERT_FALSE(allowed.empty());
  for (const std::string& miss : misses) {
    const bool listed = std::any_of(allowed.begin(), allowed.end(), [&](const std::string& pattern) {
      return fnmatch(pattern.c_str(), miss.c_str(), 0) == 0;
    });
    EXPECT_TRUE(listed) << miss << " was looked up and is missing";
  }
  for (const std::string& pattern : allowed) {
    const bool used = std::any_of(misses.begin(), misses.end(), [&](const std::string& miss) {
      return fnmatch(pattern.c_str(), miss.c_str(), 0) == 0;
    });
    EXPECT_TRUE(used) << pattern << " is allowed to be missing but no lookup missed it";
  }
}
