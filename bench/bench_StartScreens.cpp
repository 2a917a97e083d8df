// The two waits a player sees before the game, on the sample data set that
// `make run` starts on, headless, the clock moved 10 ms per main-loop pass
// so that only the program's own work is measured (the fades and timers the
// screens wait on by design are not):
//  - start-up to the first drawn frame of the main menu: the application's
//    start-up (archives, display, fonts, layouts, tile tables, the
//    in-process server on the sample adventure), the start terminal and its
//    hand-over, until a frame is presented with the menu on screen;
//  - START to the first drawn frame of the game screen: the new player and
//    the start label handed to the server, the game screen built, the view
//    request answered by the story, until a frame is presented with the
//    player on the start map;
//  - beside them, reading the ten archives alone (open and close).
//
// Goal: each of the two under 0.3 s.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "app/GameScreenBuilder.h"
#include "app/QorvinApp.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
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

constexpr int kStartPassLimit = 2000;
constexpr uint32_t kStartPassMs = 10;

std::string g_startData;

bool MakeStartSampleData() {
  const std::string builder = QV_SAMPLE_DATA_BUILDER;
  if (builder.empty()) return false;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv-bench-start-screens";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  g_startData = folder.string();
  const std::string command = "\"" + builder + "\" \"" + g_startData + "\" >/dev/null";
  return std::system(command.c_str()) == 0;
}

// Main-loop passes until done() holds when a frame has just been presented.
template <class Done>
bool RunUntilFrame(Done done) {
  EventDispatcher* d = EventDispatcher::GetInstance();
  for (int pass = 0; pass < kStartPassLimit; ++pass) {
    const uint64_t presents = plat::HeadlessPresentCount();
    plat::AdvanceFakeClock(kStartPassMs);
    d->RunOnce();
    if (plat::HeadlessPresentCount() != presents && done()) return true;
  }
  return false;
}

bool StartToMenu(QorvinApp* app) {
  AppOptions options;
  options.dataFolder = g_startData;
  app->SetOptions(options);
  AppSettings windowed;
  windowed.fullScreen = 0;
  if (app->Init(windowed) != 0) return false;
  // One pass of the loop starts the chain of start-up steps.
  app->SetPassLimit(1);
  app->Run();
  return RunUntilFrame([] { return MainMenuPane::GetInstance() && MainMenuPane::GetInstance()->IsInTree(); });
}

bool MenuToGameScreen() {
  MainMenuPane* menu = MainMenuPane::GetInstance();
  LocalServer* server = LocalServer::GetInstance();
  if (!menu || !server) return false;
  server->SetPlayer("용사", 0, 1, 0);
  server->SetStartLabel("START");
  if (!GameScreenBuilder::Build(*menu->Menu())) return false;
  return RunUntilFrame([] {
    const MapPane* view = MapPane::GetInstance();
    return view && view->IsMapEntered() && view->GetPlayer();
  });
}

void EndStart(QorvinApp* app) {
  app->Shutdown();
  app->SetOptions(AppOptions{});
  app->SetPassLimit(0);
}

void StartUpToMenuFrame(benchmark::State& state) {
  QorvinApp* app = QorvinApp::GetInstance();
  const std::string folder = plat::CurrentFolder();
  for (auto _ : state) {
    if (!StartToMenu(app)) state.SkipWithError("the menu never showed");
    state.PauseTiming();
    EndStart(app);
    plat::ChangeFolder(folder);
    state.ResumeTiming();
  }
}

void StartToGameScreenFrame(benchmark::State& state) {
  QorvinApp* app = QorvinApp::GetInstance();
  const std::string folder = plat::CurrentFolder();
  for (auto _ : state) {
    state.PauseTiming();
    const bool menu = StartToMenu(app);
    state.ResumeTiming();
    if (!menu || !MenuToGameScreen()) state.SkipWithError("the game screen never showed");
    state.PauseTiming();
    EndStart(app);
    plat::ChangeFolder(folder);
    state.ResumeTiming();
  }
}

void ReadArchivesAlone(benchmark::State& state) {
  const std::string folder = plat::CurrentFolder();
  plat::ChangeFolder(g_startData);
  for (auto _ : state) {
    OpenArchives();
    DeleteArchives();
  }
  plat::ChangeFolder(folder);
}

class StartTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred)
        seconds.push_back({r.benchmark_name(), r.GetAdjustedRealTime()});
    ConsoleReporter::ReportRuns(runs);
  }
  std::vector<std::pair<std::string, double>> seconds;  // in the unit of the run: seconds
};

}  // namespace

int main(int argc, char** argv) {
  plat::SelectBackend(plat::Backend::Headless);
  plat::UseFakeClock(0);
  if (!MakeStartSampleData()) {
    std::printf("start screens: built without the sample data builder, or it failed\n");
    return 0;
  }
  benchmark::RegisterBenchmark("start-up to the first menu frame", StartUpToMenuFrame)
      ->Unit(benchmark::kSecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("START to the first game-screen frame", StartToGameScreenFrame)
      ->Unit(benchmark::kSecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("reading the ten archives alone", ReadArchivesAlone)->Unit(benchmark::kSecond);
  benchmark::Initialize(&argc, argv);
  StartTimes reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n");
  for (const auto& [name, seconds] : reporter.seconds)
    std::printf("%-52s %.4f s (%.1f %% of a second)%s\n", name.c_str(), seconds, 100.0 * seconds,
                name.find("archives") == std::string::npos
                    ? (seconds < 0.3 ? "  goal < 0.3 s: met" : "  goal < 0.3 s: missed")
                    : "");
  benchmark::Shutdown();
  std::filesystem::remove_all(g_startData);
  return 0;
}
