// The two waits a player sees before the game, on the sample data set that
// `make run` starts on, headless, the clock moved 10 ms per main-loop pass
// so that only the program's own work is measured (the fades and timers the
// screens wait on by design are not):
//  - start-up to the first drawn frame of the main menu: the application's
//    start-up (archives, display, fonts, layouts, tile tables, the
//    in-process server on the sample adventure), the start terminal and its
//    hand-over, until a frame is presented with the menu on screen;
//  - START to the first drawn frame of the intro: the new player and the
//    start label handed to the server, the game screen built, the start
//    script run, until a frame is presented with the intro on screen;
//  - the intro cut short (ended as its own last step ends it) to the first
//    drawn frame of the world: the story's first lines run, the view
//    request answered, until a frame is presented with the player on the
//    start map;
//  - beside them, reading the ten archives alone (open and close).
//
// A wait that never ends is reported as that benchmark's error, and the
// others still run.
//
// Goal: each of the three waits under 0.3 s.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Adventure/LocalServer.h"
#include "Adventure/story/AdvStoryPane.h"
#include "BenchReporter.h"
#include "app/GameScreenBuilder.h"
#include "app/QorvinApp.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"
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

// A new game opens with the intro, before the world.
bool MenuToIntro() {
  MainMenuPane* menu = MainMenuPane::GetInstance();
  LocalServer* server = LocalServer::GetInstance();
  if (!menu || !server) return false;
  server->SetPlayer("용사", 0, 1, 0);
  server->SetStartLabel("START");
  if (!GameScreenBuilder::Build(*menu->Menu())) return false;
  return RunUntilFrame([] { return AdvStoryPane::OpenCount() > 0; });
}

// The intro ended as its last step ends it; the story then brings the
// player in.
bool IntroToWorld() {
  const Screen* tree = Screen::GetInstance();
  if (!tree) return false;
  for (Pane* pane : PanesOfClass(*tree, "AdvStoryPane"))
    if (auto* story = dynamic_cast<AdvStoryPane*>(pane)) story->Finish();
  return RunUntilFrame([] {
    const MapPane* view = MapPane::GetInstance();
    return view && view->IsMapEntered() && view->GetPlayer() && AdvStoryPane::OpenCount() == 0;
  });
}

void EndStart(QorvinApp* app, const std::string& folder) {
  app->Shutdown();
  app->SetOptions(AppOptions{});
  app->SetPassLimit(0);
  plat::ChangeFolder(folder);
}

// A stretch of the start: null once its end is on the screen, or what never
// showed.
using StartStretch = const char* (*)(QorvinApp* app);
const char* ToMenu(QorvinApp* app) { return StartToMenu(app) ? nullptr : "the menu never showed"; }
const char* ToIntro(QorvinApp*) { return MenuToIntro() ? nullptr : "the intro never showed"; }
const char* ToWorld(QorvinApp*) { return IntroToWorld() ? nullptr : "the world never showed after the intro"; }

// Each run goes through the stretches before the measured one untimed, then
// through the measured one, and shuts the program down untimed. A stretch
// that never ends is the benchmark's error: the benchmark library refuses
// any timing call after one, so the run ends untimed and the benchmark is
// left at once.
void MeasureStretch(benchmark::State& state, const std::vector<StartStretch>& before, StartStretch measured) {
  QorvinApp* app = QorvinApp::GetInstance();
  const std::string folder = plat::CurrentFolder();
  for (auto _ : state) {
    state.PauseTiming();
    const char* failure = nullptr;
    for (StartStretch stretch : before)
      if (!failure) failure = stretch(app);
    state.ResumeTiming();
    if (!failure) failure = measured(app);
    if (failure) {
      state.SkipWithError(failure);
      EndStart(app, folder);
      return;
    }
    state.PauseTiming();
    EndStart(app, folder);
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

class StartTimes : public BenchReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration) continue;
      if (r.error_occurred)
        failures.push_back({r.benchmark_name(), r.error_message});
      else
        seconds.push_back({r.benchmark_name(), r.GetAdjustedRealTime()});
    }
    BenchReporter::ReportRuns(runs);
  }
  std::vector<std::pair<std::string, double>> seconds;  // in the unit of the run: seconds
  std::vector<std::pair<std::string, std::string>> failures;
};

}  // namespace

int main(int argc, char** argv) {
  plat::SelectBackend(plat::Backend::Headless);
  plat::UseFakeClock(0);
  if (!MakeStartSampleData()) {
    std::printf("start screens: built without the sample data builder, or it failed\n");
    return 1;
  }
  benchmark::RegisterBenchmark("start-up to the first menu frame",
                               [](benchmark::State& state) { MeasureStretch(state, {}, &ToMenu); })
      ->Unit(benchmark::kSecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("START to the intro's first frame",
                               [](benchmark::State& state) { MeasureStretch(state, {&ToMenu}, &ToIntro); })
      ->Unit(benchmark::kSecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("the intro cut short to the world's first frame",
                               [](benchmark::State& state) {
                                 MeasureStretch(state, {&ToMenu, &ToIntro}, &ToWorld);
                               })
      ->Unit(benchmark::kSecond)
      ->Iterations(5);
  benchmark::RegisterBenchmark("reading the ten archives alone", ReadArchivesAlone)->Unit(benchmark::kSecond);
  StartTimes reporter;
  const int status = RunBenchmarks(argc, argv, reporter);
  std::printf("\n");
  for (const auto& [name, seconds] : reporter.seconds)
    std::printf("%-52s %.4f s (%.1f %% of a second)%s\n", name.c_str(), seconds, 100.0 * seconds,
                name.find("archives") == std::string::npos
                    ? (seconds < 0.3 ? "  goal < 0.3 s: met" : "  goal < 0.3 s: missed")
                    : "");
  for (const auto& [name, why] : reporter.failures) std::printf("%-52s failed: %s\n", name.c_str(), why.c_str());
  std::filesystem::remove_all(g_startData);
  return status;
}
