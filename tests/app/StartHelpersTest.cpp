// The working directory from the command line, the patcher hand-over and the
// town-map opener.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/SpecialServerFlag.h"
#include "app/StartHelpers.h"
#include "dialogs/TownMapPane.h"
#include "panes/Screen.h"
#include "support/PanelHarness.h"
#include "support/FakeLink.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "support/TempDir.h"

namespace {

TEST(StartHelpers, FolderOfTheProgramPathOnTheCommandLine) {
  const std::string longest = "C:\\" + std::string(247, 'd') + "\\prog.exe";  // 259 characters
  struct Case {
    std::string line;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"\"C:\\Game Dir\\prog.exe\" -window", "C:\\Game Dir"},
      {"\"C:\\Game Dir\\prog.exe\" \"D:\\other dir\\x\" a\\b", "C:\\Game Dir"},
      {"\"C:\\Game Dir\\prog.exe\"", "C:\\Game Dir"},
      {"C:\\Games\\prog.exe -x \"q\\r\"", "C:\\Games"},
      {"C:\\Games\\prog.exe\t-x", "C:\\Games"},
      {"\"C:\\unclosed\\prog.exe", "C:\\unclosed"},
      {"prog.exe C:\\data\\file", std::nullopt},  // only the first token counts
      {"\"prog.exe\" C:\\data\\", std::nullopt},
      {"", std::nullopt},
      {"\"\"", std::nullopt},
      {" C:\\Games\\prog.exe", std::nullopt},  // the first token is empty
      {longest, longest.substr(0, longest.rfind('\\'))},
      {"C:\\" + std::string(248, 'd') + "\\prog.exe", std::nullopt},  // 260: refused, not cut
      {"/usr/games/harrowen --x", "/usr/games"},
      {"build/release/harrowen", "build/release"},
      {"/harrowen", "/"},
  };
  ASSERT_EQ(longest.size(), 259u);
  for (const Case& c : cases) EXPECT_EQ(FolderFromCommandLine(c.line), c.folder) << c.line;
}

class ProgramFolder : public testing::Test {
 protected:
  void TearDown() override {
    plat::ChangeFolder(saved);
    plat::SetProgramFolder(".");
    SpecialServerFlag = 0;
  }
  void Write(const std::string& name, const std::string& text) {
    plat::MakeFolder(dir.File("Patch"));
    ASSERT_TRUE(plat::AtomicWriteFile(dir.File(name), text));
  }
  // A patcher that leaves a mark when it runs.
  void WritePatcher() {
    Write("Patcher.exe", "#!/bin/sh\necho ran > '" + dir.File("ran") + "'\n");
    std::filesystem::permissions(dir.File("Patcher.exe"), std::filesystem::perms::owner_all);
  }
  // The patcher runs on its own: its mark is waited for up to waitMs.
  bool PatcherRan(int waitMs) {
    plat::UseRealClock();
    for (int i = 0; i < waitMs / 10 && !plat::FileExists(dir.File("ran")); ++i) plat::Sleep(10);
    plat::UseFakeClock(0);
    return plat::FileExists(dir.File("ran"));
  }

  TempDir dir;
  std::string saved = plat::CurrentFolder();
};

TEST_F(ProgramFolder, TheDevelopmentSettingWinsOverTheCommandLine) {
  ASSERT_TRUE(plat::AtomicWriteFile(dir.File("here"), "x"));
  SetWorkingDirectoryFromCommandLine(dir.Path());
  EXPECT_TRUE(plat::FileExists("here"));
  EXPECT_EQ(plat::ProgramFolder(), plat::CurrentFolder());

  // Without it the test program's own command line names the folder, counted
  // from where the program started, wherever the current directory is now.
  const auto folder = FolderFromCommandLine(plat::CommandLine());
  ASSERT_TRUE(folder.has_value()) << plat::CommandLine();
  ASSERT_TRUE(plat::ChangeFolder(plat::StartFolder()));
  ASSERT_TRUE(plat::ChangeFolder(*folder));
  const std::string expected = plat::CurrentFolder();
  for (int call = 0; call < 2; ++call) {
    ASSERT_TRUE(plat::ChangeFolder(dir.Path()));
    SetWorkingDirectoryFromCommandLine("");
    EXPECT_EQ(plat::CurrentFolder(), expected);
    EXPECT_EQ(plat::ProgramFolder(), expected);
  }
}

TEST_F(ProgramFolder, WithoutBothPatchFilesNothingStartsAndBothGo) {
  plat::SetProgramFolder(dir.Path());
  WritePatcher();
  for (int present = 0; present < 4; ++present) {
    SCOPED_TRACE(present);
    if (present & 1) Write("Patch/Info", "i");
    if (present & 2) Write("Patch/Script", "s");
    if (present == 3) {
      // Both present, but "Script" is a folder that cannot be read as a file.
      plat::RemoveFile(dir.File("Patch/Script"));
      plat::MakeFolder(dir.File("Patch/Script"));
    }
    EXPECT_EQ(StartPendingPatch(), 0);
    EXPECT_FALSE(plat::FileExists(dir.File("Patch/Info")));
    if (present != 3) {
      EXPECT_FALSE(plat::FileExists(dir.File("Patch/Script")));
    }
  }
  EXPECT_FALSE(PatcherRan(200));
}

TEST_F(ProgramFolder, BothPatchFilesStartThePatcherAndEndTheProcess) {
  // The child is a fork of this process: it starts the patcher in this
  // test's folder, where the patcher's mark can be looked for.
  GTEST_FLAG_SET(death_test_style, "fast");
  plat::SetProgramFolder(dir.Path());
  WritePatcher();
  Write("Patch/Info", "i");
  Write("Patch/Script", "s");
  EXPECT_EXIT(StartPendingPatch(), testing::ExitedWithCode(0), "");
  EXPECT_TRUE(PatcherRan(5000));
  // The patcher takes over the files: the program leaves them alone.
  EXPECT_TRUE(plat::FileExists(dir.File("Patch/Info")));
  EXPECT_TRUE(plat::FileExists(dir.File("Patch/Script")));

  // Without a patcher to start the program goes on, and the files go.
  plat::RemoveFile(dir.File("Patcher.exe"));
  EXPECT_EQ(StartPendingPatch(), 0);
  EXPECT_FALSE(plat::FileExists(dir.File("Patch/Info")));
  EXPECT_FALSE(plat::FileExists(dir.File("Patch/Script")));
}

TEST(StartHelpers, TownMapIsAskedOfASpecialServerOnly) {
  OpenTownMap();  // no link: nothing to send through
  FakeLink link;
  Socket::SetLink(&link);
  OpenTownMap();
  EXPECT_TRUE(link.sent.empty());
  SpecialServerFlag = 1;
  OpenTownMap();
  SpecialServerFlag = 0;
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0], (std::vector<uint8_t>{0x2C}));
  Socket::SetLink(nullptr);
}

TEST(StartHelpers, TheTownMapOpensOnceOverTheGameScreen) {
  PanelHarness panels;
  OpenTownMap();
  TownMapPane* map = TownMapPane::GetInstance();
  ASSERT_NE(map, nullptr);
  OpenTownMap();
  EXPECT_EQ(TownMapPane::GetInstance(), map);
  int count = 0;
  for (Pane* p : Screen::GetInstance()->ChildPanes(panels.GameScreen()))
    if (dynamic_cast<TownMapPane*>(p)) ++count;
  EXPECT_EQ(count, 1);
  map->Close();
  panels.Run(1);
  // With the special server the request goes out and no map opens.
  SpecialServerFlag = 1;
  OpenTownMap();
  SpecialServerFlag = 0;
  EXPECT_EQ(TownMapPane::GetInstance(), nullptr);
  EXPECT_EQ(panels.Sent(), (std::vector<std::string>{"2C"}));
}

TEST(StartHelpers, BuildSwitchesAreOn) {
  static_assert(BuildSwitchA() && BuildSwitchB());
}

}  // namespace
