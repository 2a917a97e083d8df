// The fight of the sample adventure as the player sees it: the program on
// the sample data set, headless, the game screen up after START and its
// intro, the player beside the squirrel facing it and the fight begun (one
// plain attack sent, the squirrel striking back). Then:
//  - one world tick of the in-process server (every living object of the
//    start map takes its tick; what it sends reaches the client's queue),
//    as a fraction of the 125 ms tick;
//  - one drawn frame of the whole game screen (every pane marked for
//    repainting, one main-loop pass that presents it), as a fraction of the
//    50 ms frame.
//
// Goal: both under 1 %.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/ZA_HumanObject.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/story/AdvStoryPane.h"
#include "BenchReporter.h"
#include "app/GameScreenBuilder.h"
#include "app/QorvinApp.h"
#include "core/EventDispatcher.h"
#include "link/Socket.h"
#include "panes/ScreenPane.h"
#include "platform/Backend.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Path.h"
#include "platform/Process.h"
#include "screens/MainMenu.h"
#include "world/MapPane.h"

#ifndef QV_SAMPLE_DATA_BUILDER
#define QV_SAMPLE_DATA_BUILDER ""
#endif

namespace {

constexpr uint32_t kFightPassMs = 10;
constexpr int kFightPassLimit = 20000;
constexpr double kFightTickMs = 125.0;
constexpr double kFightFrameMs = 50.0;
// The squirrel's cell and the one north of it, where the player stands.
constexpr uint16_t kFightSquirrelX = 10, kFightSquirrelY = 34;

std::string g_fightData;

bool MakeFightSampleData() {
  const std::string builder = QV_SAMPLE_DATA_BUILDER;
  if (builder.empty()) return false;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv-bench-fight";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  g_fightData = folder.string();
  const std::string command = "\"" + builder + "\" \"" + g_fightData + "\" >/dev/null";
  return std::system(command.c_str()) == 0;
}

void FightPass() {
  plat::AdvanceFakeClock(kFightPassMs);
  EventDispatcher::GetInstance()->RunOnce();
}

template <class Done>
bool FightRunUntil(Done done) {
  for (int pass = 0; pass < kFightPassLimit; ++pass) {
    if (done()) return true;
    FightPass();
  }
  return done();
}

// The game screen after START and its intro, the player north of the
// squirrel facing it, one blow struck.
bool StartFight(QorvinApp* app) {
  AppOptions options;
  options.dataFolder = g_fightData;
  app->SetOptions(options);
  AppSettings windowed;
  windowed.fullScreen = 0;
  if (app->Init(windowed) != 0) return false;
  app->SetPassLimit(1);
  app->Run();
  if (!FightRunUntil([] { return MainMenuPane::GetInstance() && MainMenuPane::GetInstance()->IsInTree(); }))
    return false;
  LocalServer* server = LocalServer::GetInstance();
  if (!server) return false;
  server->SetPlayer("용사", 0, 1, 0);
  server->SetStartLabel("START");
  if (!GameScreenBuilder::Build(*MainMenuPane::GetInstance()->Menu())) return false;
  // The intro plays to its end: a first showing cannot be cut short.
  if (!FightRunUntil([server] {
        const MapPane* view = MapPane::GetInstance();
        return view && view->IsMapEntered() && !server->IsMovieShowing() && AdvStoryPane::OpenCount() == 0;
      }))
    return false;
  ZA_HumanObject* player = server->GetUserHuman();
  ZA_Map* map = server->GetCurrentMap();
  if (!player || !map || !map->WarpObject(player, kFightSquirrelX, kFightSquirrelY - 1)) return false;
  server->ChangeDir(player->GetId(), 2);
  for (int i = 0; i < 20; ++i) FightPass();
  const uint8_t attack[] = {0x13};
  if (Socket* link = Socket::GetLink()) link->SendPacket(attack, 1);
  for (int i = 0; i < 50; ++i) FightPass();
  return true;
}

void FightWorldTick(benchmark::State& state) {
  LocalServer* server = LocalServer::GetInstance();
  for (auto _ : state) {
    server->OnTimer(LocalServer::kWorldTickTimer, 0, 0);
    // The client takes what the tick sent, outside the measure.
    state.PauseTiming();
    FightPass();
    state.ResumeTiming();
  }
}

void FightDrawnFrame(benchmark::State& state) {
  ScreenPane* root = ScreenPane::GetInstance();
  for (auto _ : state) {
    root->Invalidate(nullptr);
    if (MapPane* view = MapPane::GetInstance()) view->Invalidate(nullptr);
    FightPass();
  }
}

class FightTimes : public BenchReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        milliseconds.push_back({r.benchmark_name(), r.GetAdjustedRealTime()});
    BenchReporter::ReportRuns(runs);
  }
  std::vector<std::pair<std::string, double>> milliseconds;
};

}  // namespace

int main(int argc, char** argv) {
  plat::SelectBackend(plat::Backend::Headless);
  plat::UseFakeClock(1000);
  if (!MakeFightSampleData()) {
    std::printf("fight: built without the sample data builder, or it failed\n");
    return 1;
  }
  QorvinApp* app = QorvinApp::GetInstance();
  const std::string folder = plat::CurrentFolder();
  if (!StartFight(app)) {
    std::printf("fight: the game screen beside the squirrel was never reached\n");
    return 1;
  }
  benchmark::RegisterBenchmark("one world tick during the fight", FightWorldTick)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("one drawn frame of the game screen", FightDrawnFrame)->Unit(benchmark::kMillisecond);
  FightTimes reporter;
  const int status = RunBenchmarks(argc, argv, reporter);
  std::printf("\n");
  for (const auto& [name, ms] : reporter.milliseconds) {
    const double budget = name.find("tick") != std::string::npos ? kFightTickMs : kFightFrameMs;
    const double percent = 100.0 * ms / budget;
    std::printf("%-40s %.4f ms (%.2f %% of %.0f ms)  goal < 1 %%: %s\n", name.c_str(), ms, percent, budget,
                percent < 1.0 ? "met" : "missed");
  }
  app->Shutdown();
  app->SetOptions(AppOptions{});
  app->SetPassLimit(0);
  plat::ChangeFolder(folder);
  std::filesystem::remove_all(g_fightData);
  return status;
}
