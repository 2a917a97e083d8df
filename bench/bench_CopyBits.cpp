// What a canvas copy costs beyond its blitter: 5,000 keyed 48 x 48 sprite
// copies onto a 640 x 480 canvas through Canvas::CopyBitsSoft, beside the
// same 5,000 copies handed straight to the keyed blitter. The overhead
// (clipping, redirection, mode dispatch) is printed after the runs.
//
// Goal: the per-call overhead under 10 percent of the pure blitter time.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "display/BitBlt.h"
#include "display/DirectDrawCanvas.h"

namespace {

constexpr int kSprites = 5000;
constexpr int kSide = 48;
constexpr int kScreenW = 640, kScreenH = 480;

struct Scene {
  Canvas screen;
  Canvas sprite;
  std::vector<Rect> places;

  Scene() {
    screen.Create(kScreenW, kScreenH);
    sprite.Create(kSide, kSide);
    std::mt19937 rng(3);
    int32_t pitch = 0;
    uint16_t* px = sprite.Lock(&pitch);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const uint32_t v = rng();
        px[y * (pitch / 2) + x] = (v & 3) == 0 ? 0 : static_cast<uint16_t>(v >> 8);  // a quarter transparent
      }
    sprite.EndDraw();
    for (int i = 0; i < kSprites; ++i) {
      const int32_t x = static_cast<int32_t>(rng() % (kScreenW - kSide));
      const int32_t y = static_cast<int32_t>(rng() % (kScreenH - kSide));
      places.push_back(Rect{y, x, y + kSide, x + kSide});
    }
  }
};

Scene& TheScene() {
  static Scene* scene = new Scene();
  return *scene;
}

void ThroughCanvas(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) {
    for (const Rect& d : s.places) s.screen.CopyBitsSoft(&s.sprite, nullptr, &d, 1, 0);
    benchmark::ClobberMemory();
  }
  s.screen.EndDraw();
}

// The same calls with a 1 x 1 source: almost nothing but the overhead.
void OverheadOnly(benchmark::State& state) {
  Scene& s = TheScene();
  const Rect one{0, 0, 1, 1};
  for (auto _ : state) {
    for (const Rect& d : s.places) s.screen.CopyBitsSoft(&s.sprite, &one, &d, 1, 0);
    benchmark::ClobberMemory();
  }
  s.screen.EndDraw();
}

void PureBlitter(benchmark::State& state) {
  Scene& s = TheScene();
  int32_t dpitch = 0, spitch = 0;
  uint16_t* dst = s.screen.Lock(&dpitch);
  const uint16_t* src = s.sprite.Lock(&spitch);
  const Rect whole{0, 0, kSide, kSide};
  for (auto _ : state) {
    for (const Rect& d : s.places)
      BlitTable.Blit16Keyed(src, &whole, static_cast<uint32_t>(spitch), dst, static_cast<uint32_t>(d.left),
                            static_cast<uint32_t>(d.top), static_cast<uint32_t>(dpitch), 0, 0);
    benchmark::ClobberMemory();
  }
  s.screen.EndDraw();
  s.sprite.EndDraw();
}

}  // namespace

int main(int argc, char** argv) {
  InitBlitTable(kPixelFormat565);
  // Alternating repetitions, so that both see the same load.
  for (int i = 0; i < 5; ++i) {
    benchmark::RegisterBenchmark("5000 keyed 48x48 sprites: CopyBitsSoft", ThroughCanvas)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("5000 keyed 48x48 sprites: pure blitter", PureBlitter)->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("5000 keyed 1x1 copies: CopyBitsSoft", OverheadOnly)->Unit(benchmark::kMicrosecond);
  BenchReporter reporter;
  const int status = RunBenchmarks(argc, argv, reporter);
  const auto canvas = reporter.fastest.find("5000 keyed 48x48 sprites: CopyBitsSoft");
  const auto pure = reporter.fastest.find("5000 keyed 48x48 sprites: pure blitter");
  if (canvas != reporter.fastest.end() && pure != reporter.fastest.end() && pure->second > 0)
    std::printf("\nCopyBitsSoft overhead over the keyed blitter: %.1f %% (%.1f us vs %.1f us; goal < 10 %%)\n",
                100.0 * (canvas->second - pure->second) / pure->second, canvas->second, pure->second);
  return status;
}
