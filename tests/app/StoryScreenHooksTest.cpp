// The story screens as the adventure reaches them: the server's movie
// operation opens the screen through the hooks the application installs,
// the screen's 0x96 wakes the waiting script, and a restart closes what is
// still shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/LocalSocket.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/story/AdvStoryPane.h"
#include "Adventure/story/GameOverPane.h"
#include "Adventure/story/StoryScreens.h"
#include "app/StoryScreenHooks.h"
#include "core/EventDispatcher.h"
#include "core/EventMan.h"
#include "core/FastFile.h"
#include "link/Socket.h"
#include "packet/PacketFactory.h"
#include "support/formats/AdventureSampleData.h"
#include "support/LocalServerHarness.h"
#include "support/PaneHarness.h"
#include "support/formats/PcxWriter.h"
#include "support/ScopedArchive.h"
#include "support/formats/StorySampleData.h"

namespace {

std::vector<uint8_t> StoryHooksText(const std::string& text) { return {text.begin(), text.end()}; }

// The pane stage with the real local link and server: what the running
// program has between a script and the story screens.
class StoryHooksStage {
 public:
  // The script "MOVIE" (none when empty) beside the sample adventure's;
  // "advg.dat" holds the given entries, else a short intro and a title.
  explicit StoryHooksStage(const std::string& script, std::vector<qvfmt::ArchiveEntry> advg = {}) {
    EventMan::LinkFactory previous = EventMan::SetLinkFactory(
        [](EventMan& owner) { return LocalSocket::MakeForEventMan(owner, false, 0, 0); });
    PaneHarness::Options options;
    if (advg.empty()) {
      std::vector<uint8_t> palette(768, 0);
      palette[3] = 200;
      const std::vector<uint8_t> pcx = qvfmt::BuildPcx(64, 48, std::vector<uint8_t>(64 * 48, 1), palette);
      advg = {{"pic.pcx", pcx}, {"intro", StoryHooksText("#file pic.pcx\nOnce upon a time\n")}, {"title.pcx", pcx}};
    }
    options.advgEntries = std::move(advg);
    h = std::make_unique<PaneHarness>(std::move(options));
    EventMan::SetLinkFactory(std::move(previous));
    if (Socket* link = Socket::GetLink()) link->DoGetRawBytes(false);
    h->Dispatcher()->SetPacketFactory(std::make_unique<server_pck_factory>());
    std::vector<qvfmt::ArchiveEntry> adv = LocalServerHarness::SampleEntries();
    if (!script.empty()) adv.push_back({"MOVIE.txt", StoryHooksText(script)});
    adv_ = std::make_unique<qvtest::ScopedArchive>(GetAdvArchive(), std::move(adv));
    ia_ = std::make_unique<qvtest::ScopedArchive>(
        GetIaArchive(), std::vector<qvfmt::ArchiveEntry>{{"SOTP.DAT", adventure_sample::StaticTileFlags()}});
    server = std::make_unique<LocalServer>();
    InstallStoryScreenHooks(*server);
  }
  ~StoryHooksStage() {
    CloseStoryScreens();
    server.reset();
    ia_.reset();
    adv_.reset();
    h.reset();
  }

  void Start(const char* label = "MOVIE") {
    server->SetStartLabel(label);
    const uint8_t viewRequest[1] = {0x05};
    Socket::GetLink()->SendPacket(viewRequest, 1);
    Steps(2);
  }
  void Steps(int n) { h->RunPasses(n, 50); }
  // Steps until the condition holds, at most limitMs.
  template <typename Condition>
  bool StepsUntil(Condition condition, int limitMs) {
    for (int ms = 0; ms < limitMs; ms += 50) {
      if (condition()) return true;
      Steps(1);
    }
    return condition();
  }

  std::unique_ptr<PaneHarness> h;
  std::unique_ptr<LocalServer> server;

 private:
  std::unique_ptr<qvtest::ScopedArchive> adv_;
  std::unique_ptr<qvtest::ScopedArchive> ia_;
};

TEST(StoryScreenHooks, TheScriptWaitsForTheMovieAndGoesOnAfterIt) {
  StoryHooksStage s("ShowMovie 0 \"intro\"\r\nShowMovie 1w \"title\"\r\n");
  s.Start();
  ASSERT_TRUE(s.StepsUntil([] { return AdvStoryPane::OpenCount() == 1; }, 2000));
  EXPECT_TRUE(s.server->IsMovieShowing());
  // The script waits: no title while the story runs.
  s.Steps(100);
  EXPECT_EQ(GameOverPane::GetInstance(), nullptr);
  // The story ends (480 + 18 pixels of roll, then the closing fade), its
  // 0x96 reaches the server and the script opens the title.
  ASSERT_TRUE(s.StepsUntil([] { return GameOverPane::GetInstance() != nullptr; }, 40000));
  EXPECT_EQ(AdvStoryPane::OpenCount(), 0);
  EXPECT_EQ(GameOverPane::GetInstance()->GetKind(), GameOverPane::kTitle);
  EXPECT_TRUE(s.server->IsMovieShowing());
  // The title ends, reports and closes itself.
  ASSERT_TRUE(s.StepsUntil([&] { return !s.server->IsMovieShowing(); }, 10000));
  s.Steps(2);
  EXPECT_EQ(GameOverPane::GetInstance(), nullptr);
}

TEST(StoryScreenHooks, TheRestartClosesTheShownScreenWithoutAReport) {
  StoryHooksStage s("ShowMovie 0 \"intro\"\r\n");
  s.Start();
  ASSERT_TRUE(s.StepsUntil([] { return AdvStoryPane::OpenCount() == 1; }, 2000));
  OpenGameOverScreen(GameOverPane::kGameOver, "gameover.pcx", false, 1234);
  s.server->Restart();
  EXPECT_EQ(AdvStoryPane::OpenCount(), 0);
  s.Steps(2);
  EXPECT_EQ(GameOverPane::GetInstance(), nullptr);
  EXPECT_FALSE(s.server->IsMovieShowing());
}

TEST(StoryScreenHooks, TheSampleAdventureOpensWithTheIntroAndEndsWithTheGameOver) {
  StoryHooksStage s("", story_sample::Entries("advg.dat"));
  // Each fade of the world back in, and whether the intro had come and gone
  // by then.
  std::vector<bool> fadesIn;
  bool introOpened = false;
  ClientHooks hooks = s.server->GetClientHooks();
  hooks.fadeOut = [&](TimerHandler* handler, uint32_t eventId) {
    fadesIn.push_back(introOpened && AdvStoryPane::OpenCount() == 0);
    handler->SetTimer(eventId, 0);
  };
  s.server->SetClientHooks(std::move(hooks));
  s.Start("START");
  ASSERT_TRUE(s.StepsUntil([] { return AdvStoryPane::OpenCount() == 1; }, 2000));
  introOpened = true;
  // The intro comes first: the story has not brought the player in, and
  // nothing has faded the world in.
  ASSERT_NE(s.server->GetUserHuman(), nullptr);
  EXPECT_EQ(s.server->GetUserHuman()->GetMap(), nullptr);
  EXPECT_TRUE(fadesIn.empty());
  // The intro ends, and the story brings the player in: the world fades in
  // once.
  ASSERT_TRUE(s.StepsUntil([] { return AdvStoryPane::OpenCount() == 0; }, 60000));
  ASSERT_TRUE(s.StepsUntil([&] { return !s.server->IsMovieShowing(); }, 2000));
  ASSERT_TRUE(s.StepsUntil([&] { return s.server->GetUserHuman()->GetMap() != nullptr; }, 2000));
  EXPECT_EQ(fadesIn, std::vector<bool>{true});
  // The player dies: the game-over screen, then the restart takes it away.
  s.server->GetUserHuman()->Die();
  ASSERT_TRUE(s.StepsUntil([] { return GameOverPane::GetInstance() != nullptr; }, 2000));
  EXPECT_EQ(GameOverPane::GetInstance()->GetKind(), GameOverPane::kGameOver);
  EXPECT_NE(GameOverPane::GetInstance()->Picture().pBaseAddr, nullptr);
  ASSERT_TRUE(s.StepsUntil([] { return GameOverPane::GetInstance() == nullptr; }, 20000));
  EXPECT_EQ(s.server->GetRunState(), LocalServer::kIdle);
  EXPECT_EQ(fadesIn.size(), 1u);
}

}  // namespace
