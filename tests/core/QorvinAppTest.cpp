/*
 * Tests application start-up against a temporary data folder named by HARROWEN_DATA. AppStart
 * writes the ten archives, with national.dat carrying a message table and a font. StartError runs
 * Init then Shutdown, and when Init throws an Error* it returns the error's text and abandons the
 * app. Further tests drive the app event loop through a pass limit, scripted window events and a
 * fake clock, and parse the skill motion table from text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/Error.h"
#include "core/EventDispatcher.h"
#include "core/QorvinApp.h"
#include "display/CIPane.h"
#include "platform/Clock.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "platform/Window.h"
#include "support/ArchiveWriter.h"
#include "support/FontFileWriter.h"
#include "support/TempDir.h"

namespace {

// The ten archives start-up looks for. Each test leaves one out or writes them all.
const char* const kArchives[] = {"Qorvin.dat", "seo.dat",  "khan.dat", "setoa.dat", "national.dat",
                                 "ia.dat",     "hades.dat", "roh.dat",  "adv.dat",   "advg.dat"};

void WriteArchive(const std::string& path, std::vector<qvfmt::ArchiveEntry> entries) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(qvfmt::BuildArchive(std::move(entries), qvfmt::ArchiveLayout::Plain, bytes));
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

std::vector<uint8_t> Font() {
  std::vector<uint8_t> font;
  // A font with a single glyph, enough to be stored as national.dat's font entry.
  qvfmt::BuildFontFile(12, {{'A', {6, {0x8000}}}}, font);
  return font;
}

// A data folder with all ten archives, minus the one named.
class AppStart : public testing::Test {
 protected:
  void Build(const std::string& missing = "") {
    for (const char* name : kArchives) {
      if (missing == name) continue;
      std::vector<qvfmt::ArchiveEntry> entries;
      if (std::strcmp(name, "national.dat") == 0) {
        entries.push_back({"msg.tbl", {'a', '\r', '\n'}});
        entries.push_back({"daz.lft", Font()});
      }
      WriteArchive(dir.File(name), std::move(entries));
    }
    // Overwrite is 1, so each call replaces any earlier setting.
    setenv("HARROWEN_DATA", dir.Path().c_str(), 1);
  }
  // Restores the environment, scripted events, working folder and program folder, so the next test
  // starts without this folder.
  void TearDown() override {
    unsetenv("HARROWEN_DATA");
    plat::ClearScriptedEvents();
    plat::ChangeFolder(saved);
    plat::SetProgramFolder(".");
  }
  // Start-up's own text for the error, as the entry routine would show it.
  std::string StartError() {
    QorvinApp* app = QorvinApp::GetInstance();
    std::string text;
    try {
      app->Init(AppSettings{});
      app->Shutdown();
    } catch (Error* e) {
      text = e->Text();
      delete e;
      app->Abandon();
    }
    return text;
  }
  TempDir dir;
  std::string saved = plat::CurrentFolder();
};

}  // namespace

TEST_F(AppStart, EachMissingArchiveStopsStartUpWithItsMessage) {
  const std::pair<const char*, const char*> cases[] = {
      {"Qorvin.dat", "main data file not found"}, {"seo.dat", "seo.dat not found"},
      {"khan.dat", "khan.dat not found"},         {"setoa.dat", "setoa.dat not found"},
      {"national.dat", "national.dat not found"}, {"ia.dat", "ia.dat not found"},
      {"hades.dat", "hades.dat not found"},       {"roh.dat", "roh.dat not found"},
      {"adv.dat", "Adv.dat not found"},           {"advg.dat", "AdvG.dat not found"},
  };
  for (const auto& [file, message] : cases) {
    TempDir fresh;
    for (const char* name : kArchives)
      if (std::strcmp(name, file) != 0) WriteArchive(fresh.File(name), {});
    setenv("HARROWEN_DATA", fresh.Path().c_str(), 1);
    std::string text = StartError();
    EXPECT_NE(text.find(message), std::string::npos) << file << ": " << text;
    EXPECT_FALSE(QorvinApp::GetInstance()->IsInitialised());
  }
}

TEST_F(AppStart, SecondMainArchiveNameIsAccepted) {
  // With Qorvin.dat absent, Harrowen.dat is taken as the main archive and start-up raises no
  // error.
  Build("Qorvin.dat");
  WriteArchive(dir.File("Harrowen.dat"), {});
  EXPECT_EQ(StartError(), "");
}

TEST_F(AppStart, AppEventChainRunsToTheStartScreenAndCloseEndsTheLoop) {
  Build();
  QorvinApp* app = QorvinApp::GetInstance();
  // Shutdown gives -1 before Init, 0 once after it, and -1 again after that.
  EXPECT_EQ(app->Shutdown(), -1);  // before Init
  AppSettings windowed;
  windowed.fullScreen = 0;
  ASSERT_EQ(app->Init(windowed), 0);
  EXPECT_FALSE(app->IsFullScreen());
  // The pass limit makes Run return, and 20 passes are enough to reach app event 5.
  app->SetPassLimit(20);
  app->Run();
  // Windowed: no intro video, straight on to the start screen.
  EXPECT_EQ(app->LastAppEvent(), 5);
  EXPECT_EQ(CIPane::GetInstance(), nullptr);

  // The window's close ends the loop after the current pass.
  plat::WindowEvent close;
  close.kind = plat::WindowEventKind::Quit;
  plat::PushScriptedEvent(close);
  app->SetPassLimit(1000);
  app->Run();
  // The scripted Quit sets QuitFlag, and Run stops before the 1000-pass limit.
  EXPECT_EQ(QuitFlag, 1);
  EXPECT_EQ(app->Shutdown(), 0);
  EXPECT_EQ(app->Shutdown(), -1);
  app->SetPassLimit(0);
}

TEST_F(AppStart, FullScreenPlaysTheIntroAndGoesOnWhenItEnds) {
  Build();  // the archives hold no videos: each ends at its first tick
  QorvinApp* app = QorvinApp::GetInstance();
  ASSERT_EQ(app->Init(AppSettings{}), 0);
  ASSERT_TRUE(app->IsFullScreen());
  EventDispatcher* d = EventDispatcher::GetInstance();
  // The chain is started by hand, and each pass moves the fake clock by 10 ms so each video can
  // end. The loop stops at event 5 or after 200 passes, and a video pane must have shown up at
  // some pass.
  d->PostAppEvent(0, 0, 0);
  bool sawVideo = false;
  for (int pass = 0; pass < 200 && app->LastAppEvent() != 5; ++pass) {
    plat::AdvanceFakeClock(10);
    d->RunOnce();
    sawVideo = sawVideo || CIPane::GetInstance() != nullptr;
  }
  EXPECT_TRUE(sawVideo);
  EXPECT_EQ(app->LastAppEvent(), 5);
  EXPECT_EQ(CIPane::GetInstance(), nullptr);
  EXPECT_EQ(app->Shutdown(), 0);
}

TEST(SkillMotionTable, RowsValuesAndAllowedAppearances) {
  // The table is global, so it is cleared before each parse.
  for (auto& row : SkillMotionTable) row = SkillMotionRow{};
  const char text[] =
      "; comment 1 2 3 4\n"
      "3, 10, 20, 5, 1, 7\n"
      "no numbers here\n"
      "200 1 2 3 4\n"      // row out of range: ignored
      "4 1 2 3 600 511\n"  // appearance 600 out of range: ignored
      "5 9 9 9 1";         // no line feed: not read
  // The length leaves out the terminating NUL.
  ParseSkillMotionTable(text, sizeof text - 1);
  EXPECT_EQ(SkillMotionTable[3].value1, 10);
  EXPECT_EQ(SkillMotionTable[3].value2, 20);
  // Commas and spaces both separate the numbers. Row 3 takes 10 and 20 as its first two values,
  // and appearances 1 and 7 are allowed while 2 is not.
  EXPECT_EQ(SkillMotionTable[3].value3, 6);
  EXPECT_EQ(SkillMotionTable[3].allowed[1], 1);
  EXPECT_EQ(SkillMotionTable[3].allowed[7], 1);
  EXPECT_EQ(SkillMotionTable[3].allowed[2], 0);
  // Only the out-of-range 600 is dropped; 511 on the same line is still allowed.
  EXPECT_EQ(SkillMotionTable[4].allowed[511], 1);
  // Row 5 has no line feed after it, so it stays unread.
  EXPECT_EQ(SkillMotionTable[5].value1, 0);
  EXPECT_EQ(SkillMotionTable[1].value1, 0);  // the comment line
}
