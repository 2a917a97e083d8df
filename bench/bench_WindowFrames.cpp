// What a frame costs the SDL back end's window, on the dummy video driver
// (the drawing into the window's pixels; the system's copy of the areas
// given to the screen is not in it): a frame at rest, whose animated ground
// tiles changed, some 40 tiles of 48 x 24 over the map, in a window of the
// game's own size and in one of 1920 x 1080, beside the whole window drawn
// again (as after a size change, or shown again) at 1920 x 1080; and a
// walking frame, every pixel of it changed as the map scrolls, at 640 x 480,
// 1920 x 1080 and 3840 x 2160 (the picture at scale 2 and 4).
//
// Goal: a changed frame costs in the 1920 x 1080 window under twice what
// it costs in the 640 x 480 one, and under half of the whole window drawn
// again: a large window at rest is not rescaled whole for every frame. The
// walking frames show what the processor's scaling costs where nothing is
// spared: at 3840 x 2160 it must leave room in a 60 Hz frame (16.7 ms).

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

// Two whole frames that differ at every pixel, shown in turn: each is a
// frame of the map scrolling under a walking player.
struct Walk {
  std::unique_ptr<plat::DisplaySurface> frames[2];
  int next = 0;

  Walk() {
    std::mt19937 rng(9);
    for (auto& f : frames) {
      f = plat::CreateDisplaySurface(640, 480);
      uint16_t* px = nullptr;
      int pitch = 0;
      f->Lock(&px, &pitch);
      for (int i = 0; i < 640 * 480; ++i) px[i] = static_cast<uint16_t>(rng() | 1);
      f->Unlock();
    }
    // The second frame differs from the first everywhere.
    uint16_t* a = nullptr;
    uint16_t* b = nullptr;
    int pitch = 0;
    frames[0]->Lock(&a, &pitch);
    frames[1]->Lock(&b, &pitch);
    for (int i = 0; i < 640 * 480; ++i)
      if (a[i] == b[i]) b[i] = static_cast<uint16_t>(a[i] ^ 0x0842);
    frames[1]->Unlock();
    frames[0]->Unlock();
  }
  void NextFrame() {
    plat::PresentFrame(*frames[next], {});
    next ^= 1;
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

void WalkingFrame(benchmark::State& state, int w, int h) {
  TheScene();
  static Walk* walk = new Walk();
  if (!plat::SdlSetWindowSize(w, h)) {
    state.SkipWithError("the window did not take the size");
    return;
  }
  Scene::Drain();
  const uint64_t rows = plat::SdlFrames().rowsUploaded;
  for (auto _ : state) walk->NextFrame();
  // Every row of every frame drawn: nothing was spared.
  if (plat::SdlFrames().rowsUploaded - rows != static_cast<uint64_t>(state.iterations()) * 480)
    state.SkipWithError("a walking frame was not drawn whole");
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
  const char* walkSmall = "walking frame, window 640x480";
  const char* walkLarge = "walking frame, window 1920x1080";
  const char* walkHuge = "walking frame, window 3840x2160";
  struct Case {
    const char* name;
    void (*frame)(benchmark::State&, int, int);
    int width, height;
  };
  const Case cases[] = {{small, ChangedFrame, 640, 480},
                        {large, ChangedFrame, 1920, 1080},
                        {walkSmall, WalkingFrame, 640, 480},
                        {walkLarge, WalkingFrame, 1920, 1080},
                        {walkHuge, WalkingFrame, 3840, 2160}};
  for (int i = 0; i < 3; ++i) {
    for (const Case& c : cases)
      benchmark::RegisterBenchmark(c.name, [c](benchmark::State& st) {
        c.frame(st, c.width, c.height);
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
  if (reporter.Fastest(walkSmall) > 0 && reporter.Fastest(walkLarge) > 0 && reporter.Fastest(walkHuge) > 0)
    std::printf(
        "A walking frame, drawn whole: %.1f us at 640x480, %.1f us at 1920x1080, %.1f us at 3840x2160 (%.0f %% of a "
        "60 Hz frame; goal < 100 %%)\n",
        reporter.Fastest(walkSmall), reporter.Fastest(walkLarge), reporter.Fastest(walkHuge),
        100.0 * reporter.Fastest(walkHuge) / 16667.0);
  plat::CloseDisplay();
  plat::CloseMainWindow();
  return status;
}
