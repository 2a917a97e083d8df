// Throughput of the blitters beside their references, for a 640 x 480 frame
// and for buffers larger than the caches, and the time to compose a whole
// synthetic frame. Ratios are printed after the runs.
//
// Goals: opaque copy within 1.2x of a row-by-row memcpy; keyed copy and the
// 50 percent blend at least 3x faster than SDL's colour-keyed and alpha-mod
// blits; a frame of tiles, sprites, a light map and two blended layers in
// under 0.5 ms.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "BenchReporter.h"
#include "display/BitBlt.h"

namespace {

struct Size {
  const char* name;
  int w, h;
};
// The names become the "/640x480" and "/4096x4096" suffixes of the benchmark names and the keys of
// BuffersOf. At 4096 x 4096, each 16-bit buffer holds 4096 * 4096 * 2 = 33,554,432 bytes (32 MiB).
const Size kSizes[] = {{"640x480", 640, 480}, {"4096x4096", 4096, 4096}};

// Source and destination of one size, with SDL surfaces over the same pixels.
struct Buffers {
  int w, h;
  std::vector<uint16_t> src, dst;
  SDL_Surface* sdlSrc = nullptr;
  SDL_Surface* sdlDst = nullptr;

  // The fixed seed gives every run the same pixels. Pixel 0 is the colour key that SdlKeyed sets,
  // so about a quarter of the source is transparent.
  Buffers(int width, int height) : w(width), h(height), src(size_t(w) * h), dst(size_t(w) * h) {
    std::mt19937 rng(1);
    for (auto& p : src) {
      const uint32_t v = rng();
      p = (v & 3) == 0 ? 0 : static_cast<uint16_t>(v >> 8);  // a quarter transparent
    }
    for (auto& p : dst) p = static_cast<uint16_t>(rng());
    // The surfaces point at the vectors' pixels, with a pitch of w * 2 bytes. The vectors must
    // therefore never be resized while the surfaces exist.
    sdlSrc = SDL_CreateRGBSurfaceWithFormatFrom(src.data(), w, h, 16, w * 2, SDL_PIXELFORMAT_RGB565);
    sdlDst = SDL_CreateRGBSurfaceWithFormatFrom(dst.data(), w, h, 16, w * 2, SDL_PIXELFORMAT_RGB565);
  }
  ~Buffers() {
    SDL_FreeSurface(sdlSrc);
    SDL_FreeSurface(sdlDst);
  }
  // Fields run top, left, bottom, right, as in Frame's tile rectangles, so this covers the whole
  // buffer.
  Rect Full() const { return Rect{0, 0, h, w}; }
  // Bytes per row: 640 pixels give 1280.
  uint32_t Pitch() const { return static_cast<uint32_t>(w * 2); }
};

// Each size is built once, on its first use in Run before the timed loop, and kept until the
// program ends. All bodies of one size share these buffers, so dst carries what the previous
// benchmark left in it.
Buffers& BuffersOf(const Size& s) {
  static std::map<std::string, Buffers*> all;
  Buffers*& b = all[s.name];
  if (!b) b = new Buffers(s.w, s.h);
  return *b;
}

void Account(benchmark::State& state, const Buffers& b) {
  // Counts the bytes of the blitted area: 640 * 480 * 2 = 614,400 per iteration.
  state.SetBytesProcessed(int64_t(state.iterations()) * b.w * b.h * 2);
}

using Body = void (*)(Buffers&);

void Run(benchmark::State& state, const Size* s, Body body) {
  Buffers& b = BuffersOf(*s);
  for (auto _ : state) {
    body(b);
    // DoNotOptimize and ClobberMemory make the writes to dst count as observed, so the compiler
    // cannot drop the body.
    benchmark::DoNotOptimize(b.dst.data());
    benchmark::ClobberMemory();
  }
  Account(state, b);
}

// --- the blitters -----------------------------------------------------------

void Copy(Buffers& b) {
  const Rect r = b.Full();
  Blit16Copy(b.src.data(), &r, b.Pitch(), b.dst.data(), 0, 0, b.Pitch(), 0, 0);
}
void Keyed(Buffers& b) {
  const Rect r = b.Full();
  Blit16Keyed(b.src.data(), &r, b.Pitch(), b.dst.data(), 0, 0, b.Pitch(), 0, 0);
}
void Half(Buffers& b) {
  const Rect r = b.Full();
  Blit16Half(b.src.data(), &r, b.Pitch(), b.dst.data(), 0, 0, b.Pitch(), 0, 0);
}
void Add(Buffers& b) {
  const Rect r = b.Full();
  Blit16Add(b.src.data(), &r, b.Pitch(), b.dst.data(), 0, 0, b.Pitch(), 0, 0);
}
void Screen(Buffers& b) {
  const Rect r = b.Full();
  Blit16Screen(b.src.data(), &r, b.Pitch(), b.dst.data(), 0, 0, b.Pitch(), 0, 0);
}
void Blend(Buffers& b) {
  const Rect r = b.Full();
  Blit16Blend(b.src.data(), &r, b.Pitch(), b.dst.data(), 0, 0, b.Pitch(), 12, 0, 0);
}
void Fade(Buffers& b) {
  const Rect r = b.Full();
  Blit16Fade(b.src.data(), &r, b.Pitch(), 0, b.dst.data(), 0, 0, b.Pitch(), 12, 0, 0);
}
void FadeKeyedInPlace(Buffers& b) {
  const Rect r = b.Full();
  // Source and destination are both dst, so each iteration fades the previous iteration's result.
  Blit16FadeKeyed(b.dst.data(), &r, b.Pitch(), 0, 0, b.dst.data(), 0, 0, b.Pitch(), 31, 0, 0);
}
void Grey(Buffers& b) {
  const Rect r = b.Full();
  Blit16Grey(b.src.data(), &r, b.Pitch(), b.dst.data(), 0, 0, b.Pitch(), 0, 0, 0);
}
void MirroredKeyed(Buffers& b) {
  const Rect r = b.Full();
  // The argument set here sits where Frame::Sprites passes its "some mirrored" flag.
  Blit16Keyed(b.src.data(), &r, b.Pitch(), b.dst.data(), 0, 0, b.Pitch(), 1, 0);
}

// --- the references -----------------------------------------------------------

void MemcpyRows(Buffers& b) {
  for (int y = 0; y < b.h; ++y)
    std::memcpy(b.dst.data() + size_t(y) * b.w, b.src.data() + size_t(y) * b.w, size_t(b.w) * 2);
}
void SdlKeyed(Buffers& b) {
  // sdlSrc is shared with SdlAlphaMod, which changes its key, blend mode and alpha mod. Each
  // reference therefore sets all three before it blits.
  SDL_SetColorKey(b.sdlSrc, SDL_TRUE, 0);
  SDL_SetSurfaceBlendMode(b.sdlSrc, SDL_BLENDMODE_NONE);
  SDL_SetSurfaceAlphaMod(b.sdlSrc, 255);
  SDL_BlitSurface(b.sdlSrc, nullptr, b.sdlDst, nullptr);
}
void SdlAlphaMod(Buffers& b) {
  SDL_SetColorKey(b.sdlSrc, SDL_FALSE, 0);
  SDL_SetSurfaceBlendMode(b.sdlSrc, SDL_BLENDMODE_BLEND);
  // An alpha mod of 128 is about half, to compare with Blit16Half.
  SDL_SetSurfaceAlphaMod(b.sdlSrc, 128);
  SDL_BlitSurface(b.sdlSrc, nullptr, b.sdlDst, nullptr);
}
// Plain scalar loops of the same formulas (RGB565), kept from vectorising.
__attribute__((optimize("no-tree-vectorize"))) void ScalarAdd(Buffers& b) {
  const size_t n = b.src.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned s = b.src[i], d = b.dst[i];
    // Each channel adds with saturation. For example, red 20 + 15 = 35 clamps to 31; green clamps
    // at 63 because it has 6 bits.
    const unsigned r = std::min(31u, (s >> 11) + (d >> 11));
    const unsigned g = std::min(63u, ((s >> 5) & 63) + ((d >> 5) & 63));
    const unsigned bl = std::min(31u, (s & 31) + (d & 31));
    b.dst[i] = static_cast<uint16_t>(r << 11 | g << 5 | bl);
  }
}
__attribute__((optimize("no-tree-vectorize"))) void ScalarScreen(Buffers& b) {
  const size_t n = b.src.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned s = b.src[i], d = b.dst[i];
    const unsigned sr = s >> 11, sg = (s >> 5) & 63, sb = s & 31;
    // Screen in 5-bit fixed point: s + d - s*d/32. For sr = 16 and dr = 8, (512 + 16 * 8) >> 5 =
    // 20, which equals 16 + 8 - 4.
    const unsigned r = (32 * sr + (32 - sr) * (d >> 11)) >> 5;
    const unsigned g = (64 * sg + (64 - sg) * ((d >> 5) & 63)) >> 6;
    const unsigned bl = (32 * sb + (32 - sb) * (d & 31)) >> 5;
    b.dst[i] = static_cast<uint16_t>(r << 11 | g << 5 | bl);
  }
}

// --- a whole frame ------------------------------------------------------------

struct Frame {
  static constexpr int W = 640, H = 480;
  std::vector<uint16_t> tiles, sprites, layer1, layer2, scene, screen;
  std::vector<std::vector<uint16_t>> light1, light2;
  RunLevelStream stream1, stream2;

  // Holds eight 56 x 28 tiles stacked vertically (pitch 112 bytes) and four 48 x 80 sprites
  // stacked vertically (pitch 96 bytes).
  Frame() : tiles(56 * 28 * 8), sprites(48 * 80 * 4), layer1(W * H), layer2(W * H), scene(W * H), screen(W * H) {
    std::mt19937 rng(2);
    // Diamond tiles 56 x 28, transparent outside the diamond.
    for (int t = 0; t < 8; ++t)
      for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 56; ++x) {
          // Inside the diamond when |x-28|/28 + |y-14|/14 <= 1, scaled to integers. Corner (0,0)
          // gives 784 + 784 > 784, so it is transparent. The `| 1` keeps opaque pixels away from
          // key 0.
          const bool in = std::abs(x - 28) * 28 + std::abs(y - 14) * 56 <= 28 * 28;
          tiles[(t * 28 + y) * 56 + x] = in ? static_cast<uint16_t>(rng() | 1) : 0;
        }
    // About a third of the pixels are transparent. An opaque pixel draws a second number from the
    // generator.
    for (auto& p : sprites) p = (rng() % 3 == 0) ? 0 : static_cast<uint16_t>(rng() | 1);
    for (auto& p : layer1) p = (rng() % 4 == 0) ? 0 : static_cast<uint16_t>(rng());
    for (auto& p : layer2) p = static_cast<uint16_t>(rng());
    // Light maps: runs of 4 to 40 pixels at varying levels.
    auto make = [&](std::vector<std::vector<uint16_t>>& rows, RunLevelStream& s) {
      rows.resize(H);
      std::vector<RunLevelRow> view;
      for (auto& row : rows) {
        for (int covered = 0; covered < W;) {
          // Runs are 4 to 40 pixels long at levels 0 to 32, each packed as len << 8 | level. The
          // last run of a row may pass 640: from 630 covered, a 40-pixel run reaches 670.
          const int len = 4 + static_cast<int>(rng() % 37);
          row.push_back(static_cast<uint16_t>(len << 8 | rng() % 33));
          covered += len;
        }
        // The view points into each row's storage. light1 and light2 stay unchanged afterwards, so
        // the pointers held by the streams stay valid.
        view.push_back({row.data(), static_cast<uint32_t>(row.size())});
      }
      s = RunLevelStream::FromRows(std::move(view));
    };
    make(light1, stream1);
    make(light2, stream2);
  }

  // Ground and Sprites build scene, Light reads scene into screen, and Layers blends over screen.
  // scene and screen are never cleared, so each call draws over the last.
  void Compose() {
    Ground();
    Sprites();
    Light();
    Layers();
  }
  static constexpr uint32_t pitch = W * 2;
  void Ground() {
    // Ground: rows of diamond tiles offset by half a tile.
    for (int row = 0; row * 14 + 28 <= H; ++row)
      for (int x = (row % 2) * 28; x + 56 <= W; x += 56) {
        const int t = (row + x / 56) % 8;
        const Rect r{t * 28, 0, t * 28 + 28, 56};
        Blit16Keyed(tiles.data(), &r, 112, scene.data(), x, row * 14, pitch, 0, 0);
      }
  }
  void Sprites() {
    // Forty sprites, some mirrored.
    for (int i = 0; i < 40; ++i) {
      const int k = i % 4;
      const Rect r{k * 80, 0, k * 80 + 80, 48};
      // Positions are taken modulo 592 and 400, so each 48 x 80 sprite stays inside the frame.
      // Every third sprite, starting at i = 0, sets the mirror argument.
      Blit16Keyed(sprites.data(), &r, 96, scene.data(), (i * 97) % (W - 48), (i * 53) % (H - 80), pitch, i % 3 == 0, 0);
    }
  }
  void Light() {
    // The light map of two layers, onto the screen.
    const Rect all{0, 0, H, W};
    Blit16RunFadeTwo(scene.data(), &all, pitch, 0, screen.data(), 0, 0, pitch, &stream1, 0, 0, 0, &stream2, 0, 0, 0, 0, 0);
  }
  void Layers() {
    // Two translucent layers.
    const Rect all{0, 0, H, W};
    Blit16Half(layer1.data(), &all, pitch, screen.data(), 0, 0, pitch, 0, 0);
    // The second layer is blended at level 8.
    Blit16Blend(layer2.data(), &all, pitch, screen.data(), 0, 0, pitch, 8, 0, 0);
  }
};

Frame& TheFrame() {
  // Built on first use, before the timed loop. It is shared by the whole-frame and part
  // benchmarks, so each part starts from the buffers the earlier runs left.
  static Frame frame;
  return frame;
}

// The member pointer picks the whole Compose or one of its four parts, so all of them time the
// same frame data.
template <void (Frame::*part)()>
void ComposeFrame(benchmark::State& state) {
  Frame& frame = TheFrame();
  for (auto _ : state) {
    (frame.*part)();
    benchmark::DoNotOptimize(frame.screen.data());
    benchmark::ClobberMemory();
  }
}

// --- ratios -------------------------------------------------------------------

class RatioReporter : public BenchReporter {
 public:
  std::map<std::string, double> us;  // every benchmark reports microseconds
  void ReportRuns(const std::vector<Run>& runs) override {
    // With --benchmark_repetitions the median stands for the benchmark; a
    // benchmark registered several times stands by its fastest run (or
    // fastest median).
    const auto keep = [this](const std::string& name, double t) {
      const auto it = us.find(name);
      if (it == us.end() || t < it->second) us[name] = t;
    };
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      // A single run is keyed by its full name. With repetitions, the per-repetition runs are
      // skipped and the median stands instead. A name registered several times, such as the light
      // ratio pair, keeps its lowest time.
      if (r.run_type == Run::RT_Iteration && r.repetitions <= 1) keep(r.benchmark_name(), r.GetAdjustedRealTime());
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        keep(r.run_name.function_name, r.GetAdjustedRealTime());
    }
    BenchReporter::ReportRuns(runs);
  }
};

// op and ref must match the names in main's bodies; each is looked up with the "/size" suffix
// added.
struct Pair {
  const char* op;
  const char* ref;
  const char* goal;
};
const Pair kPairs[] = {
    {"copy", "ref memcpy rows", "time ratio op/ref <= 1.2"},
    {"keyed", "ref SDL colour-key blit", "speed-up ref/op >= 3"},
    {"half", "ref SDL alpha-mod 128 blit", "speed-up ref/op >= 3"},
    {"add", "ref scalar add", "speed-up ref/op"},
    {"screen", "ref scalar screen", "speed-up ref/op"},
};

}  // namespace

int main(int argc, char** argv) {
  // Selects RGB565 before any benchmark runs, matching the pixel format of the SDL surfaces.
  InitBlitTable(kPixelFormat565);
  struct Named {
    const char* name;
    Body body;
  };
  const Named bodies[] = {
      {"copy", Copy},   {"ref memcpy rows", MemcpyRows},
      {"keyed", Keyed}, {"ref SDL colour-key blit", SdlKeyed},
      {"half", Half},   {"ref SDL alpha-mod 128 blit", SdlAlphaMod},
      {"add", Add},     {"ref scalar add", ScalarAdd},
      {"screen", Screen}, {"ref scalar screen", ScalarScreen},
      {"blend 12", Blend}, {"fade 12", Fade}, {"fade keyed in place", FadeKeyedInPlace}, {"grey", Grey}, {"keyed mirrored", MirroredKeyed},
  };
  // Registers 2 sizes by 15 bodies, 30 benchmarks in all. &s points into the static kSizes, so it
  // outlives the runs.
  for (const Size& s : kSizes)
    for (const Named& n : bodies)
      benchmark::RegisterBenchmark((std::string(n.name) + "/" + s.name).c_str(), Run, &s, n.body)
          ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("compose frame 640x480", ComposeFrame<&Frame::Compose>)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("frame part: ground tiles", ComposeFrame<&Frame::Ground>)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("frame part: sprites", ComposeFrame<&Frame::Sprites>)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("frame part: light map", ComposeFrame<&Frame::Light>)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("frame part: two layers", ComposeFrame<&Frame::Layers>)->Unit(benchmark::kMicrosecond);
  // The light map's ratio pairs it with the row memcpy in alternating runs,
  // so that both see the same load of the machine.
  for (int i = 0; i < 3; ++i) {
    // All three copies share one name, and RatioReporter keeps the fastest.
    benchmark::RegisterBenchmark("light ratio: light map", ComposeFrame<&Frame::Light>)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("light ratio: row memcpy 640x480", Run, &kSizes[0], MemcpyRows)
        ->Unit(benchmark::kMicrosecond);
  }

  RatioReporter reporter;
  // The status comes from the reporter's error count. Nothing printed afterwards changes it.
  const int status = RunBenchmarks(argc, argv, reporter);

  std::printf("\n%-12s %-10s %12s %12s %8s  %s\n", "blitter", "size", "op us", "ref us", "ratio", "goal");
  for (const Size& s : kSizes) {
    for (const Pair& p : kPairs) {
      const auto op = reporter.us.find(std::string(p.op) + "/" + s.name);
      const auto ref = reporter.us.find(std::string(p.ref) + "/" + s.name);
      // A pair is left out when either side never measured, for example because a filter excluded
      // it or the run ended in an error.
      if (op == reporter.us.end() || ref == reporter.us.end()) continue;
      const bool copy = std::strcmp(p.op, "copy") == 0;
      // For copy, the ratio is op time over ref time, where lower is better. For the others it is
      // the speed-up, ref over op: op 50 us against ref 200 us prints 4.00.
      const double ratio = copy ? op->second / ref->second : ref->second / op->second;
      std::printf("%-12s %-10s %12.1f %12.1f %8.2f  %s\n", p.op, s.name, op->second,
                  ref->second, ratio, p.goal);
    }
  }
  const auto light = reporter.us.find("light ratio: light map");
  const auto rows = reporter.us.find("light ratio: row memcpy 640x480");
  // rows->second > 0 guards the division below.
  if (light != reporter.us.end() && rows != reporter.us.end() && rows->second > 0)
    std::printf(
        "light map of two run-coded layers, 640x480: %.1f us = %.2f x a row memcpy (%.1f us; goal <= 3); "
        "%s form\n",
        light->second, light->second / rows->second, rows->second,
        std::array{"packed scalar", "SSE2", "AVX2", "AVX-512"}[BlitRunFadeForm() & 3]);
  const auto frame = reporter.us.find("compose frame 640x480");
  if (frame != reporter.us.end())
    std::printf("compose frame 640x480: %.3f ms (goal < 0.5 ms)\n", frame->second / 1000.0);
  return status;
}
