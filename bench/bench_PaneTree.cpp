// What a frame of the root pane costs on a tree shaped like the game screen:
// about 150 panes (a full-screen bar composed in four strips, a side panel
// with 40 buttons, 100 small panes). Three runs:
//  - an idle frame: nothing dirty, so no Draw and no present (both counted);
//  - ten dirty 48 x 48 panes repainted, composed and presented;
//  - the walk of the clean tree alone (an idle frame);
//  - a 2,000-row list scrolled by one row per frame.
//
// Goals: the idle frame calls no Draw and presents nothing; the dirty frame
// takes under 1 ms; the idle walk costs under 5 percent of that millisecond;
// the scrolled list repaints only the row that came into view, in under
// 0.5 ms a frame.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "core/EventDispatcher.h"
#include "display/VideoSystem.h"
#include "panes/BlackHole.h"
#include "panes/ListPane.h"
#include "panes/Pane.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Headless.h"
#include "platform/Process.h"

namespace {

int64_t g_draws = 0;

class BenchPane : public Pane {
 public:
  BenchPane(int32_t mode, uint16_t colour, std::vector<Rect> strips = {})
      : Pane(mode, 0), colour_(colour), strips_(std::move(strips)) {}
  void Draw() override {
    ++g_draws;
    SetForeColor(colour_);
    FillRect(BoundsRect());
  }
  int32_t GetDrawRects(Rect* out) override {
    if (out)
      for (size_t i = 0; i < strips_.size(); ++i) out[i] = strips_[i];
    return static_cast<int32_t>(strips_.size());
  }

 private:
  uint16_t colour_;
  std::vector<Rect> strips_;
};

struct Stage {
  VideoSystem video;
  EventDispatcher dispatcher;
  Screen screen;
  ScreenPane* root = nullptr;
  std::vector<BenchPane*> panes;
  std::vector<BenchPane*> small;

  Stage() {
    video.Init(640, 480, VideoSystem::kFullScreen);
    video.SetActive(true);
    root = new ScreenPane(640, 480, 8, "Qorvin.pal");
    root->Attach(Rect{0, 0, 480, 640}, nullptr, nullptr);
    auto add = [this](BenchPane* p, const Rect& frame, Pane* parent) {
      p->Attach(frame, nullptr, parent);
      panes.push_back(p);
      return p;
    };
    add(new BenchPane(0, 0x1111, {{0, 0, 8, 640}, {0, 0, 400, 8}, {0, 632, 400, 640}, {400, 0, 480, 640}}),
        Rect{0, 0, 480, 640}, root);
    BenchPane* side = add(new BenchPane(0, 0x2222), Rect{0, 480, 400, 640}, root);
    for (int i = 0; i < 40; ++i)
      add(new BenchPane(1, 0x3333), Rect{10 + (i / 4) * 38, 4 + (i % 4) * 38, 42 + (i / 4) * 38, 36 + (i % 4) * 38},
          side);
    for (int i = 0; i < 100; ++i) {
      const int32_t v = 10 + (i / 10) * 38, h = 10 + (i % 10) * 46;
      small.push_back(add(new BenchPane(1, static_cast<uint16_t>(0x4000 + i)), Rect{v, h, v + 48, h + 48}, root));
    }
    root->ForceFullRedraw();
    root->Refresh();
  }
  ~Stage() {
    for (BenchPane* p : panes) BlackHole::DestroyPaneNow(p);
    BlackHole::DestroyPaneNow(root);
  }
  // A frame as the timer runs it: every firing lowers the full-redraw
  // countdown first (timer 3 with a count of 0 changes nothing else).
  void Frame() {
    root->OnTimer(ScreenPane::kSuspendTimer, 0, 0);
    root->Refresh();
  }
};

Stage& TheStage() {
  static Stage* stage = new Stage();
  return *stage;
}

int64_t g_rows = 0;

// Rows of 16 pixels, each filled with a colour of its own.
class BenchList : public ListPane {
 public:
  BenchList() : ListPane(4, 64, 120, 16, 0, 1, 1) {
    for (int32_t i = 0; i < 2000; ++i) AppendItem(&i);
  }
  void DrawItem(int32_t index, void*, const Rect& cell) override {
    ++g_rows;
    SetForeColor(static_cast<uint16_t>(0x0841 * (index % 31)));
    FillRect(&cell);
  }
};

struct Counts {
  int64_t draws = 0;
  uint64_t presents = 0;
  int64_t frames = 0;
};
std::map<std::string, Counts> g_counts;

void IdleFrame(benchmark::State& state) {
  Stage& s = TheStage();
  s.Frame();
  const int64_t draws = g_draws;
  const uint64_t presents = plat::HeadlessPresentCount();
  for (auto _ : state) s.Frame();
  Counts& c = g_counts["idle"];
  c.draws += g_draws - draws;
  c.presents += plat::HeadlessPresentCount() - presents;
  c.frames += static_cast<int64_t>(state.iterations());
}

void TenDirtyPanes(benchmark::State& state) {
  Stage& s = TheStage();
  const int64_t draws = g_draws;
  const uint64_t presents = plat::HeadlessPresentCount();
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) s.small[static_cast<size_t>(i) * 10]->Invalidate(nullptr);
    s.Frame();
  }
  Counts& c = g_counts["dirty"];
  c.draws += g_draws - draws;
  c.presents += plat::HeadlessPresentCount() - presents;
  c.frames += static_cast<int64_t>(state.iterations());
}

void ScrollListByOneRow(benchmark::State& state) {
  Stage& s = TheStage();
  static BenchList* list = nullptr;
  if (!list) {
    list = new BenchList;
    list->Attach(Rect{10, 500, 394, 632}, nullptr, s.root);  // 24 whole rows
    s.Frame();
  }
  const int64_t rows = g_rows;
  int64_t frames = 0;
  int32_t step = 1;
  for (auto _ : state) {
    const int32_t p = list->GetScrollPosition(ScrollablePane::kVertical);
    if (p + step < 0 || p + step > list->GetScrollRange(ScrollablePane::kVertical)) step = -step;
    list->ScrollTo(ScrollablePane::kVertical, p, p + step);
    s.Frame();
    ++frames;
  }
  Counts& c = g_counts["list"];
  c.draws += g_rows - rows;
  c.frames += frames;
}

}  // namespace

int main(int argc, char** argv) {
  plat::SelectBackend(plat::Backend::Headless);
  plat::UseFakeClock(0);
  TheStage();
  for (int i = 0; i < 3; ++i) {
    benchmark::RegisterBenchmark("idle frame, 150 clean panes", IdleFrame)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ten dirty 48x48 panes: repaint, compose, present", TenDirtyPanes)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("2,000-row list scrolled one row per frame", ScrollListByOneRow)
        ->Unit(benchmark::kMicrosecond);
  }
  BenchReporter reporter;
  const int status = RunBenchmarks(argc, argv, reporter);
  const Counts idle = g_counts["idle"], dirty = g_counts["dirty"];
  std::printf("\npanes in the tree: %zu\n", TheStage().panes.size() + 1);
  std::printf("idle frames: %lld, Draw calls %lld, presents %llu (goal: 0 and 0)\n", static_cast<long long>(idle.frames),
              static_cast<long long>(idle.draws), static_cast<unsigned long long>(idle.presents));
  std::printf("dirty frames: %lld, Draw calls per frame %.1f, presents per frame %.1f\n",
              static_cast<long long>(dirty.frames), dirty.frames ? double(dirty.draws) / dirty.frames : 0.0,
              dirty.frames ? double(dirty.presents) / dirty.frames : 0.0);
  const double walk = reporter.fastest["idle frame, 150 clean panes"];
  const double frame = reporter.fastest["ten dirty 48x48 panes: repaint, compose, present"];
  if (frame > 0)
    std::printf(
        "dirty frame %.1f us (goal < 1000 us); idle walk %.2f us = %.2f %% of the 1 ms budget (goal < 5 %%), "
        "%.1f %% of the measured dirty frame\n",
        frame, walk, 100.0 * walk / 1000.0, 100.0 * walk / frame);
  const Counts list = g_counts["list"];
  std::printf("list frames: %lld, rows drawn per frame %.2f (goal: 1); %.1f us a frame (goal < 500 us)\n",
              static_cast<long long>(list.frames), list.frames ? double(list.draws) / list.frames : 0.0,
              reporter.fastest["2,000-row list scrolled one row per frame"]);
  return status;
}
