// What a frame costs the SDL back end's window at rest, on the dummy video
// driver (the drawing into the window's pixels; the system's copy of the
// areas given to the screen is not in it): a frame whose animated ground
// tiles changed, some 40 tiles of 48 x 24 over the map as at rest, in a
// window of the game's own size and in one of 1920 x 1080, beside the whole
// window drawn again (as after a size change, or shown again) at 1920 x
// 1080.
//
// Goal: a changed frame costs in the 1920 x 1080 window under twice what
// it costs in the 640 x 480 one, and under half of the whole window drawn
// again: a large window at rest is not rescaled whole for every frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Window.h"

namespace {

constexpr int kTiles = 40;
constexpr int kTileW = 48, kTileH = 24;

struct Scene {
  std::unique_ptr<plat::DisplaySurface> frame;
  std::vector<plat::PixelRect> tiles;
  uint16_t phase = 0;

  Scene() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::ForceWindowed(true);
    plat::SelectBackend(plat::Backend::Sdl);
    std::string error;
    if (!plat::OpenMainWindow({}, &error) || !plat::OpenDisplay(640, 480, &error)) {
      std::fprintf(stderr, "no window on the dummy driver: %s\n", error.c_str());
      std::exit(1);
    }
    frame = plat::CreateDisplaySurface(640, 480);
    std::mt19937 rng(5);
    uint16_t* px = nullptr;
    int pitch = 0;
    frame->Lock(&px, &pitch);
    for (int i = 0; i < 640 * 480; ++i) px[i] = static_cast<uint16_t>(rng());
    frame->Unlock();
    // The map view's part of the picture, above the panels.
    for (int i = 0; i < kTiles; ++i) {
      const int x = static_cast<int>(rng() % (640 - kTileW)), y = static_cast<int>(rng() % (330 - kTileH));
      tiles.push_back(plat::PixelRect{y, x, y + kTileH, x + kTileW});
    }
    Resize(640, 480);
  }
  static void Drain() {
    plat::WindowEvent e;
    while (plat::PollWindowEvent(&e)) {
    }
  }
  static void Resize(int w, int h) {
    plat::SdlSetWindowSize(w, h);
    Drain();
  }
  // The tiles' next picture, handed to the display as the game hands it a
  // frame: the whole frame, with only the tiles changed.
  void NextFrame() {
    ++phase;
    uint16_t* px = nullptr;
    int pitch = 0;
    frame->Lock(&px, &pitch);
    for (const plat::PixelRect& t : tiles)
      for (int y = t.top; y < t.bottom; ++y)
        for (int x = t.left; x < t.right; ++x) px[y * 640 + x] = static_cast<uint16_t>(px[y * 640 + x] + phase);
    frame->Unlock();
    plat::PresentFrame(*frame, {});
  }
};

Scene& TheScene() {
  static Scene* scene = new Scene();
  return *scene;
}

void ChangedFrame(benchmark::State& state, int w, int h) {
  Scene& s = TheScene();
  Scene::Resize(w, h);
  for (auto _ : state) s.NextFrame();
}

// Shown again after it was hidden, the window is drawn whole: its black
// borders and the whole picture at its size.
void WholeWindow(benchmark::State& state) {
  TheScene();
  Scene::Resize(1920, 1080);
  for (auto _ : state) {
    state.PauseTiming();
    plat::SdlHideWindow(true);
    Scene::Drain();
    state.ResumeTiming();
    plat::SdlHideWindow(false);
    Scene::Drain();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const char* small = "changed frame, window 640x480";
  const char* large = "changed frame, window 1920x1080";
  const char* whole = "whole window drawn again, 1920x1080";
  for (int i = 0; i < 3; ++i) {
    benchmark::RegisterBenchmark(small, [](benchmark::State& st) {
      ChangedFrame(st, 640, 480);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(large, [](benchmark::State& st) {
      ChangedFrame(st, 1920, 1080);
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(whole, WholeWindow)->Unit(benchmark::kMicrosecond);
  }
  BenchReporter reporter;
  const int status = RunBenchmarks(argc, argv, reporter);
  if (reporter.fastest.count(small) && reporter.fastest.count(large) && reporter.fastest.count(whole) &&
      reporter.fastest[small] > 0 && reporter.fastest[whole] > 0)
    std::printf(
        "\nA changed frame: %.1f us at 640x480, %.1f us at 1920x1080 (%.2f times; goal < 2), %.0f %% of the whole "
        "window drawn again (%.1f us; goal < 50 %%)\n",
        reporter.fastest[small], reporter.fastest[large], reporter.fastest[large] / reporter.fastest[small],
        100.0 * reporter.fastest[large] / reporter.fastest[whole], reporter.fastest[whole]);
  plat::CloseDisplay();
  plat::CloseMainWindow();
  return status;
}
