#pragma once
// A scalar model of the pixel formulas, written channel by channel from their
// definitions, and a harness that runs a blitter over small rectangles
// (widths 0 to 9, several heights, every mirror and flip) and compares the
// whole destination buffer, guard bands included, with the model.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "display/BitBlt.h"

namespace blitref {

struct Fmt {
  int id;        // 1 RGB565, 2 RGB555
  int rShift;
  int gMax;
  const char* name;
};
inline const Fmt k565{1, 11, 63, "RGB565"};
inline const Fmt k555{2, 10, 31, "RGB555"};
inline const Fmt kFormats[] = {k565, k555};

inline int R(const Fmt& f, uint16_t p) { return (p >> f.rShift) & 31; }
inline int G(const Fmt& f, uint16_t p) { return (p >> 5) & f.gMax; }
inline int B(uint16_t p) { return p & 31; }
inline uint16_t Pack(const Fmt& f, int r, int g, int b) {
  return static_cast<uint16_t>(r << f.rShift | g << 5 | b);
}
inline int Lvl(int level) { return std::min(level, 32); }

inline uint16_t Mix(const Fmt& f, uint16_t a, uint16_t b, int level) {
  const int l = Lvl(level);
  auto ch = [&](int x, int y) { return (x * l + y * (32 - l)) / 32; };
  return Pack(f, ch(R(f, a), R(f, b)), ch(G(f, a), G(f, b)), ch(B(a), B(b)));
}
inline uint16_t Half(const Fmt& f, uint16_t a, uint16_t b) {
  return Pack(f, (R(f, a) + R(f, b)) / 2, (G(f, a) + G(f, b)) / 2, (B(a) + B(b)) / 2);
}
inline int Top5Green(const Fmt& f, uint16_t p) { return f.gMax == 63 ? G(f, p) >> 1 : G(f, p); }
inline uint16_t PackGrey(const Fmt& f, int r, int g, int b) {
  return static_cast<uint16_t>(r << f.rShift | g << (f.gMax == 63 ? 6 : 5) | b);
}
// Unmirrored draws: weights 38, 75, 15 in 128ths.
inline uint16_t GreyPacked(const Fmt& f, uint16_t p, int tint) {
  const int sum = 38 * R(f, p) + 75 * Top5Green(f, p) + 15 * B(p);
  const int y = sum / 128, twice = std::min(31, sum / 64);
  const int t = std::min(tint, 3);
  return PackGrey(f, t == 1 ? twice : y, t == 2 ? twice : y, t == 3 ? twice : y);
}
// Mirrored draws: 0.299, 0.587, 0.114 times 16c, each rounded half to even.
inline int Weight(double w, int c) {
  const double x = w * 16.0 * c;
  const double fl = static_cast<double>(static_cast<int>(x));
  if (x - fl > 0.5) return static_cast<int>(fl) + 1;
  if (x - fl < 0.5) return static_cast<int>(fl);
  return static_cast<int>(fl) % 2 == 0 ? static_cast<int>(fl) : static_cast<int>(fl) + 1;
}
inline uint16_t GreyPerPixel(const Fmt& f, uint16_t p, int tint) {
  const int y = std::min(
      31, (Weight(0.299, R(f, p)) + Weight(0.587, Top5Green(f, p)) + Weight(0.114, B(p))) / 16);
  const int t = std::min(tint, 3), twice = std::min(2 * y, 31);
  return PackGrey(f, t == 1 ? twice : y, t == 2 ? twice : y, t == 3 ? twice : y);
}
inline uint16_t Screen(const Fmt& f, uint16_t s, uint16_t d) {
  // s + d - s d / (max + 1), rounded down.
  auto exact = [](int x, int y, int max) {
    return std::min(max, ((max + 1) * x + (max + 1 - x) * y) / (max + 1));
  };
  return Pack(f, exact(R(f, s), R(f, d), 31), exact(G(f, s), G(f, d), f.gMax), exact(B(s), B(d), 31));
}
inline uint16_t Add(const Fmt& f, uint16_t s, uint16_t d) {
  return Pack(f, std::min(31, R(f, s) + R(f, d)), std::min(f.gMax, G(f, s) + G(f, d)),
              std::min(31, B(s) + B(d)));
}
inline uint16_t Layer(const Fmt& f, uint16_t s, uint16_t d, uint16_t alpha) {
  const int ar = (alpha >> 10) & 31, ag = (alpha >> 5) & 31, ab = alpha & 31;
  return Pack(f, std::min(31, (32 * R(f, s) + (32 - ar) * R(f, d)) / 32),
              std::min(f.gMax, (32 * G(f, s) + (32 - ag) * G(f, d)) / 32),
              std::min(31, (32 * B(s) + (32 - ab) * B(d)) / 32));
}
inline uint16_t Scale(const Fmt& f, uint16_t s, int fr, int fg, int fb) {
  return Pack(f, std::min(31, ((R(f, s) * fr) & 0xFFFF) / 32),
              std::min(f.gMax, ((G(f, s) * fg) & 0xFFFF) / 32),
              std::min(31, ((B(s) * fb) & 0xFFFF) / 32));
}

// Level of row pixel `pos` of a run-coded row: the first run, then the codes,
// expanded; 0 beyond the last run; levels above 32 count as 32.
inline int RunLevelAt(int firstLength, int firstLevel, const std::vector<uint16_t>& codes,
                      uint32_t pos) {
  if (pos < static_cast<uint32_t>(firstLength)) return Lvl(firstLevel);
  pos -= firstLength;
  for (uint16_t c : codes) {
    const uint32_t len = c >> 8;
    if (pos < len) return Lvl(c & 0xFF);
    pos -= len;
  }
  return 0;
}

// Fixed buffers: a 16 x 8 source (pitch 17 pixels) whose rectangle starts at
// column 2, row 1; a 16 x 10 destination (pitch 19 pixels) drawn at (3, 3).
constexpr int kSrcW = 16, kSrcH = 8, kSrcPitchPx = 17;
constexpr int kDstW = 16, kDstH = 10, kDstPitchPx = 19;
constexpr int kLeft = 2, kTop = 1, kX = 3, kY = 3;

template <class S>
struct Source {
  std::vector<S> px = std::vector<S>(kSrcPitchPx * kSrcH);
  S At(int i, int j) const { return px[(kTop + j) * kSrcPitchPx + kLeft + i]; }
};

// A 16-bit image aligned with the source (level map or alpha image).
struct Map {
  std::vector<uint16_t> px = std::vector<uint16_t>(kSrcPitchPx * kSrcH);
  uint16_t At(int i, int j) const { return px[(kTop + j) * kSrcPitchPx + kLeft + i]; }
  const void* Base() const { return px.data(); }
  static constexpr uint32_t kPitch = kSrcPitchPx * 2;
};

template <class S>
using Call = std::function<void(const S* src, const Rect* r, uint32_t sp, uint16_t* dst, uint32_t x,
                                uint32_t y, uint32_t dp, int32_t mirror, int32_t flip)>;
// New destination pixel for rectangle pixel (i, j): s over the old d.
template <class S>
using Ref = std::function<uint16_t(S s, uint16_t d, int i, int j, bool mirrored)>;

// Runs the blitter over every width 0..9, heights 0..3 and 5, and every
// mirror and flip combination; the whole destination must equal the model.
template <class S>
void Sweep(const Fmt& f, bool packed, const Source<S>& src, Call<S> call, Ref<S> ref,
           const std::string& what, uint32_t seed = 7) {
  ASSERT_EQ(InitBlitTable(f.id), 1);
  BlitUseMmx = packed ? 1 : 0;
  std::mt19937 rng(seed);
  for (int w = 0; w <= 9; ++w) {
    for (int h : {0, 1, 2, 3, 5}) {
      for (int m = 0; m < 2; ++m) {
        for (int fl = 0; fl < 2; ++fl) {
          std::vector<uint16_t> dst(kDstPitchPx * kDstH);
          for (auto& p : dst) p = static_cast<uint16_t>(rng());
          const std::vector<uint16_t> before = dst;
          const Rect r{kTop, kLeft, kTop + h, kLeft + w};
          call(src.px.data(), &r, kSrcPitchPx * sizeof(S), dst.data(), kX, kY, kDstPitchPx * 2, m, fl);
          std::vector<uint16_t> expected = before;
          for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
              const int col = kX + (m ? w - 1 - i : i);
              const int row = kY + (fl ? h - 1 - j : j);
              uint16_t& e = expected[row * kDstPitchPx + col];
              e = ref(src.At(i, j), e, i, j, m != 0);
            }
          }
          ASSERT_EQ(dst, expected) << what << " " << f.name << (packed ? " packed" : " per-pixel")
                                   << " w=" << w << " h=" << h << " mirror=" << m << " flip=" << fl;
        }
      }
    }
  }
  BlitUseMmx = 1;
}

// Random pixels with some zeros and some `key` values among them.
inline Source<uint16_t> RandomSource(uint32_t seed, uint16_t key = 0) {
  std::mt19937 rng(seed);
  Source<uint16_t> s;
  for (auto& p : s.px) {
    const uint32_t v = rng();
    p = (v % 7 == 0) ? 0 : (v % 7 == 1) ? key : static_cast<uint16_t>(v >> 8);
  }
  return s;
}

inline Map RandomMap(uint32_t seed, uint32_t modulo) {
  std::mt19937 rng(seed);
  Map m;
  for (auto& p : m.px) p = static_cast<uint16_t>(rng() % modulo);
  return m;
}

}  // namespace blitref
