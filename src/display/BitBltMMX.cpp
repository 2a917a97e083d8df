// Packed forms of the blitters. Every channel is computed in its own 16-bit
// lane with 16-bit intermediates (which is why red is taken down five bits
// before it is multiplied), so each row loop is straight-line code on arrays
// of u16 that the compiler turns into vector instructions; the results equal
// the per-pixel forms bit for bit (except grey, whose packed formula uses the
// weights 38/128, 75/128 and 15/128). The blends and fades at one level and
// the 50 percent blend also have vector forms that keep each step's pixels in
// registers and, for the blends, use the processor's multiply-high
// instructions, which the compiler does not find by itself.

#include "display/BitBltMMX.h"

#include <type_traits>
#include <utility>

#if defined(__SSE2__) && !defined(QV_NO_BLIT_SSE2)
#define QV_BLIT_SSE2 1
#include <immintrin.h>
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(QV_NO_BLIT_CLONES)
#define QV_BLIT_WIDE_RUNS 1
#endif
const int32_t kBlitVectorRunsBuilt = 1;
#else
const int32_t kBlitVectorRunsBuilt = 0;
#endif

namespace blit {
namespace {

inline uint16_t U16(uint32_t v) { return static_cast<uint16_t>(v); }

// mix(a, b, L) = per channel (a * L + b * (32 - L)) >> 5, for L <= 32.
template <class F>
inline uint16_t Mix(uint16_t a, uint16_t b, uint16_t level) {
  const uint16_t inv = U16(kMaxLevel - level);
  const uint16_t bl = U16(U16(U16((a & F::B) * level) + U16((b & F::B) * inv)) >> 5);
  const uint16_t gr = U16(U16(U16(U16((a & F::G) * level) + U16((b & F::G) * inv)) >> 5) & F::G);
  const uint16_t rd = U16(
      U16(U16(U16(U16(((a >> 5) & F::R5) * level) + U16(((b >> 5) & F::R5) * inv)) >> 5) & F::R5)
      << 5);
  return U16(bl | gr | rd);
}

// The colour's share of a mix, (32 - L) times each channel, taken once per
// call: mix(a, colour, L) = MixWeighted(a, L, share).
struct ColourShare {
  uint16_t b, g, r;
};
template <class F>
inline ColourShare ShareOf(uint16_t colour, uint16_t level) {
  const uint16_t inv = U16(kMaxLevel - level);
  return {U16((colour & F::B) * inv), U16((colour & F::G) * inv), U16(((colour >> 5) & F::R5) * inv)};
}
template <class F>
inline uint16_t MixWeighted(uint16_t a, uint16_t level, const ColourShare& c) {
  const uint16_t bl = U16(U16(U16((a & F::B) * level) + c.b) >> 5);
  const uint16_t gr = U16(U16(U16(U16((a & F::G) * level) + c.g) >> 5) & F::G);
  const uint16_t rd = U16(U16(U16(U16(U16(((a >> 5) & F::R5) * level) + c.r) >> 5) & F::R5) << 5);
  return U16(bl | gr | rd);
}

template <class F>
inline uint16_t RedOf(uint16_t p) { return U16((p >> F::RShift) & 31); }
template <class F>
inline uint16_t GreenOf(uint16_t p) { return U16((p >> 5) & F::GMax); }
inline uint16_t BlueOf(uint16_t p) { return U16(p & 31); }
template <class F>
inline uint16_t Pack(uint16_t r, uint16_t g, uint16_t b) {
  return U16((r << F::RShift) | (g << 5) | b);
}

template <class F>
inline uint16_t Grey(uint16_t p, uint32_t tint) {
  const uint16_t sum = U16(38 * RedOf<F>(p) + 75 * U16((p >> F::GTop5Shift) & 31) + 15 * BlueOf(p));
  const uint16_t y = U16(sum >> 7);
  const uint16_t twice = std::min<uint16_t>(U16(sum >> 6), 31);
  const uint16_t r = tint == 1 ? twice : y;
  const uint16_t g = tint == 2 ? twice : y;
  const uint16_t b = tint == 3 ? twice : y;
  return U16((r << F::RShift) | (g << F::GreyGShift) | b);
}

// screen: (32 s + (32 - s) d) >> 5 per 5-bit channel, (64 s + (64 - s) d) >> 6
// for the 6-bit green.
template <class F>
inline uint16_t Screen(uint16_t s, uint16_t d) {
  constexpr uint16_t gs = F::GMax + 1;
  constexpr int gShift = F::GMax == 63 ? 6 : 5;
  const uint16_t sr = RedOf<F>(s), sg = GreenOf<F>(s), sb = BlueOf(s);
  const uint16_t r = std::min<uint16_t>(U16(U16(32 * sr + U16(32 - sr) * RedOf<F>(d)) >> 5), 31);
  const uint16_t g = std::min<uint16_t>(U16(U16(gs * sg + U16(gs - sg) * GreenOf<F>(d)) >> gShift), F::GMax);
  const uint16_t b = std::min<uint16_t>(U16(U16(32 * sb + U16(32 - sb) * BlueOf(d)) >> 5), 31);
  return Pack<F>(r, g, b);
}

template <class F>
inline uint16_t Add(uint16_t s, uint16_t d) {
  const uint16_t r = std::min<uint16_t>(U16(RedOf<F>(s) + RedOf<F>(d)), 31);
  const uint16_t g = std::min<uint16_t>(U16(GreenOf<F>(s) + GreenOf<F>(d)), F::GMax);
  const uint16_t b = std::min<uint16_t>(U16(BlueOf(s) + BlueOf(d)), 31);
  return Pack<F>(r, g, b);
}

// The alpha image is in RGB555 layout whatever the display's format.
template <class F>
inline uint16_t Layer(uint16_t s, uint16_t d, uint16_t alpha) {
  const uint16_t ar = U16((alpha >> 10) & 31), ag = U16((alpha >> 5) & 31), ab = U16(alpha & 31);
  const uint16_t r = std::min<uint16_t>(U16(U16(32 * RedOf<F>(s) + U16(32 - ar) * RedOf<F>(d)) >> 5), 31);
  const uint16_t g = std::min<uint16_t>(U16(U16(32 * GreenOf<F>(s) + U16(32 - ag) * GreenOf<F>(d)) >> 5), F::GMax);
  const uint16_t b = std::min<uint16_t>(U16(U16(32 * BlueOf(s) + U16(32 - ab) * BlueOf(d)) >> 5), 31);
  return Pack<F>(r, g, b);
}

template <class F>
inline uint16_t Scale(uint16_t s, uint16_t fr, uint16_t fg, uint16_t fb) {
  const uint16_t r = std::min<uint16_t>(U16(U16(RedOf<F>(s) * fr) >> 5), 31);
  const uint16_t g = std::min<uint16_t>(U16(U16(GreenOf<F>(s) * fg) >> 5), F::GMax);
  const uint16_t b = std::min<uint16_t>(U16(U16(BlueOf(s) * fb) >> 5), 31);
  return Pack<F>(r, g, b);
}

// The floor of the mean of every channel: the bits both have, and half of
// those only one has, each channel's lowest such bit dropped first so that
// nothing moves into the channel below.
template <class F>
inline uint16_t Half(uint16_t s, uint16_t d) {
  return U16((s & d & (F::R | F::G | F::B)) + (((s ^ d) & F::HalfMask) >> 1));
}

// Runs fn(source row, destination row, row index) for every row. A row that
// is the destination row itself (a rectangle faded in place) goes through the
// same loops: every pixel is read before it is written.
template <class RowFn>
[[gnu::always_inline]] inline void ForRows(const Area& a, RowFn fn) {
  for (int32_t j = 0; j < a.h; ++j) fn(a.SrcRow(j), a.DstRow(j), j);
}

template <class F>
QV_BLIT_CLONES void Grey(const Area& a, uint32_t tint, bool keyed, uint16_t key) {
  tint = ClampTint(tint);
  const int32_t w = a.w;
  ForRows(a, [&](const uint16_t* s, uint16_t* d, int32_t) {
    if (keyed) {
      for (int32_t i = 0; i < w; ++i) d[i] = s[i] == key ? d[i] : Grey<F>(s[i], tint);
    } else {
      for (int32_t i = 0; i < w; ++i) d[i] = Grey<F>(s[i], tint);
    }
  });
}

template <class F>
QV_BLIT_CLONES void Fade(const Area& a, uint16_t colour, uint16_t level, bool keyed, uint16_t key) {
  level = ClampLevel(level);
  const ColourShare share = ShareOf<F>(colour, level);
  const int32_t w = a.w;
  ForRows(a, [&](const uint16_t* s, uint16_t* d, int32_t) {
    if (keyed && s == d) {
      // The rectangle fade works in place: one pointer keeps the loop free of
      // the overlap test that would send it down the scalar path.
      for (int32_t i = 0; i < w; ++i) {
        const uint16_t p = d[i];
        d[i] = p == key ? p : MixWeighted<F>(p, level, share);
      }
    } else if (keyed) {
      for (int32_t i = 0; i < w; ++i) d[i] = s[i] == key ? d[i] : MixWeighted<F>(s[i], level, share);
    } else {
      for (int32_t i = 0; i < w; ++i) d[i] = MixWeighted<F>(s[i], level, share);
    }
  });
}

template <class F>
QV_BLIT_CLONES void FadeMap(const Area& a, uint16_t colour, const MapArg& map) {
  const int32_t w = a.w;
  ForRows(a, [&](const uint16_t* s, uint16_t* d, int32_t j) {
    const uint16_t* m = map.Row(a, j);
    for (int32_t i = 0; i < w; ++i) d[i] = Mix<F>(s[i], colour, std::min(m[i], kMaxLevel));
  });
}

template <class F>
QV_BLIT_CLONES void Blend(const Area& a, uint16_t level, bool keyed, uint16_t key) {
  level = ClampLevel(level);
  const int32_t w = a.w;
  ForRows(a, [&](const uint16_t* s, uint16_t* d, int32_t) {
    if (keyed) {
      for (int32_t i = 0; i < w; ++i) d[i] = s[i] == key ? d[i] : Mix<F>(s[i], d[i], level);
    } else {
      for (int32_t i = 0; i < w; ++i) d[i] = Mix<F>(s[i], d[i], level);
    }
  });
}

template <class F>
QV_BLIT_CLONES void BlendMap(const Area& a, const MapArg& map) {
  const int32_t w = a.w;
  ForRows(a, [&](const uint16_t* s, uint16_t* d, int32_t j) {
    const uint16_t* m = map.Row(a, j);
    for (int32_t i = 0; i < w; ++i) d[i] = Mix<F>(s[i], d[i], std::min(m[i], kMaxLevel));
  });
}

template <class F>
QV_BLIT_CLONES void Half(const Area& a) {
  const int32_t w = a.w;
  ForRows(a, [&](const uint16_t* s, uint16_t* d, int32_t) {
    for (int32_t i = 0; i < w; ++i) d[i] = s[i] == 0 ? d[i] : Half<F>(s[i], d[i]);
  });
}

template <class F>
QV_BLIT_CLONES void Screen(const Area& a) {
  const int32_t w = a.w;
  ForRows(a, [&](const uint16_t* s, uint16_t* d, int32_t) {
    for (int32_t i = 0; i < w; ++i) d[i] = Screen<F>(s[i], d[i]);
  });
}

template <class F>
QV_BLIT_CLONES void Add(const Area& a) {
  const int32_t w = a.w;
  ForRows(a, [&](const uint16_t* s, uint16_t* d, int32_t) {
    for (int32_t i = 0; i < w; ++i) d[i] = Add<F>(s[i], d[i]);
  });
}

template <class F>
QV_BLIT_CLONES void AlphaLayer(const Area& a, const MapArg& alpha) {
  const int32_t w = a.w;
  ForRows(a, [&](const uint16_t* s, uint16_t* d, int32_t j) {
    const uint16_t* m = alpha.Row(a, j);
    for (int32_t i = 0; i < w; ++i) d[i] = Layer<F>(s[i], d[i], m[i]);
  });
}

template <class F>
QV_BLIT_CLONES void ScaleChannels(const Area& a, uint16_t fr, uint16_t fg, uint16_t fb) {
  const int32_t w = a.w;
  ForRows(a, [&](const uint16_t* s, uint16_t* d, int32_t) {
    for (int32_t i = 0; i < w; ++i) d[i] = Scale<F>(s[i], fr, fg, fb);
  });
}

// Thirty-two pixels a pass, then sixteen, eight and one at a time. Spelt out
// rather than left to the vectoriser, which tests every row for overlapping
// buffers before it picks a loop; here only a destination row that starts
// less than a step after its source row goes pixel by pixel, as a step would
// read pixels the one before it has written.
typedef uint16_t KeyLanes16 __attribute__((vector_size(32)));
typedef uint16_t KeyLanes8 __attribute__((vector_size(16)));
// The lanes in reverse order. A shuffle with constant lanes is one both
// compilers take; the variable-mask form is g++'s alone. In place, as a wide
// vector by value would change the calling convention.
template <class V, size_t... k>
[[gnu::always_inline]] inline void ReverseLanes(V& v, std::index_sequence<k...>) {
  v = __builtin_shufflevector(v, v, (sizeof...(k) - 1 - k)...);
}
// Mirrored, the step's lanes are reversed before they land.
template <class V, bool kMirror = false>
[[gnu::always_inline]] inline void KeyedStep(const uint16_t* s, uint16_t* d, uint16_t key) {
  V sv, dv;
  std::memcpy(&sv, s, sizeof sv);
  std::memcpy(&dv, d, sizeof dv);
  if constexpr (kMirror) ReverseLanes(sv, std::make_index_sequence<sizeof(V) / sizeof(uint16_t)>{});
  dv = sv == key ? dv : sv;
  std::memcpy(d, &dv, sizeof dv);
}

QV_BLIT_CLONES void Keyed(const Area& a, uint16_t key) {
  // The area in locals: the pixel stores could otherwise change it, as far as
  // the compiler knows, and it would be read again for every row.
  const int32_t w = a.w, h = a.h;
  const uint8_t* srow = a.src;
  uint8_t* drow = a.dst;
  const ptrdiff_t sp = a.srcPitch, dp = a.dstPitch;
  for (int32_t j = 0; j < h; ++j, srow += sp, drow += dp) {
    const uint16_t* s = reinterpret_cast<const uint16_t*>(srow);
    uint16_t* d = reinterpret_cast<uint16_t*>(drow);
    const uintptr_t sa = reinterpret_cast<uintptr_t>(s), da = reinterpret_cast<uintptr_t>(d);
    int32_t i = 0;
    if (sa >= da || da - sa >= sizeof(KeyLanes16)) {
      for (; i + 32 <= w; i += 32) {
        KeyedStep<KeyLanes16>(s + i, d + i, key);
        KeyedStep<KeyLanes16>(s + i + 16, d + i + 16, key);
      }
      if (i + 16 <= w) {
        KeyedStep<KeyLanes16>(s + i, d + i, key);
        i += 16;
      }
      if (i + 8 <= w) {
        KeyedStep<KeyLanes8>(s + i, d + i, key);
        i += 8;
      }
    }
    for (; i < w; ++i) d[i] = s[i] == key ? d[i] : s[i];
  }
}

// The mirrored copy: a step of the source row read forwards, its lanes
// reversed, lands on the step the same distance from the destination row's
// end. A row that shares memory with its source goes pixel by pixel, in the
// order the per-pixel form reads and writes.
QV_BLIT_CLONES void KeyedMirrored(const Area& a, uint16_t key) {
  const int32_t w = a.w, h = a.h;
  const uint8_t* srow = a.src;
  uint8_t* drow = a.dst;
  const ptrdiff_t sp = a.srcPitch, dp = a.dstPitch;
  const uintptr_t rowBytes = static_cast<uintptr_t>(w) * sizeof(uint16_t);
  for (int32_t j = 0; j < h; ++j, srow += sp, drow += dp) {
    const uint16_t* s = reinterpret_cast<const uint16_t*>(srow);
    uint16_t* d = reinterpret_cast<uint16_t*>(drow);
    const uintptr_t sa = reinterpret_cast<uintptr_t>(s), da = reinterpret_cast<uintptr_t>(d);
    int32_t i = 0;
    if (sa >= da + rowBytes || da >= sa + rowBytes) {
      for (; i + 16 <= w; i += 16) KeyedStep<KeyLanes16, true>(s + i, d + (w - i - 16), key);
      if (i + 8 <= w) {
        KeyedStep<KeyLanes8, true>(s + i, d + (w - i - 8), key);
        i += 8;
      }
    }
    for (; i < w; ++i) {
      uint16_t& t = d[w - 1 - i];
      t = s[i] == key ? t : s[i];
    }
  }
}

template <class F>
QV_BLIT_CLONES void Run(const Area& a, RunLevels& levels, uint16_t colour) {
  uint16_t lv[kRunChunk + kRunPad];
  const bool blend = levels.mode == RunMode::Blend;
  ForRows(a, [&](const uint16_t* s, uint16_t* d, int32_t j) {
    levels.StartRow(a, j);
    for (int32_t i0 = 0; i0 < a.w; i0 += kRunChunk) {
      const int32_t n = std::min(kRunChunk, a.w - i0);
      levels.Fill(lv, n);
      const uint16_t* sc = s + i0;
      uint16_t* dc = d + i0;
      if (blend) {
        for (int32_t i = 0; i < n; ++i) dc[i] = Mix<F>(sc[i], dc[i], lv[i]);
      } else {
        for (int32_t i = 0; i < n; ++i) dc[i] = Mix<F>(sc[i], colour, lv[i]);
      }
    }
  });
}

#ifdef QV_BLIT_SSE2
// Sixteen 16-bit lanes: two SSE2 registers in the baseline form, one in the
// AVX2 form; their levels are bytes. (A vector wider than the registers
// would be taken apart through the stack in the baseline form.)
typedef uint16_t Lanes __attribute__((vector_size(32)));
typedef uint8_t LevelLanes __attribute__((vector_size(16)));
constexpr int32_t kLanes = static_cast<int32_t>(sizeof(Lanes) / sizeof(uint16_t));
// Thirty-two lanes, one AVX-512 register.
typedef uint16_t Lanes512 __attribute__((vector_size(64)));
typedef uint8_t LevelLanes512 __attribute__((vector_size(32)));
// A vector at any address that may alias the pixels or levels there.
template <class V>
struct [[gnu::packed, gnu::may_alias]] Unaligned {
  V v;
};
template <class V, class T>
[[gnu::always_inline]] inline const Unaligned<V>& At(const T* p) {
  return *reinterpret_cast<const Unaligned<V>*>(p);
}
template <class V, class T>
[[gnu::always_inline]] inline Unaligned<V>& At(T* p) {
  return *reinterpret_cast<Unaligned<V>*>(p);
}
#ifdef QV_BLIT_WIDE_RUNS
// The first n (below 32) pixels or levels at p, the lanes past them zero;
// and the pixels' store.
[[gnu::target("avx2,avx512f,avx512bw,avx512vl")]] inline void LoadFirst(const uint16_t* p, int32_t n, Lanes512* out) {
  *out = reinterpret_cast<Lanes512>(_mm512_maskz_loadu_epi16((1u << n) - 1, p));
}
[[gnu::target("avx2,avx512f,avx512bw,avx512vl")]] inline void LoadFirst(const uint8_t* p, int32_t n,
                                                                        LevelLanes512* out) {
  *out = reinterpret_cast<LevelLanes512>(_mm256_maskz_loadu_epi8((1u << n) - 1, p));
}
[[gnu::target("avx2,avx512f,avx512bw,avx512vl")]] inline void StoreFirst(uint16_t* p, int32_t n, const Lanes512& v) {
  _mm512_mask_storeu_epi16(p, (1u << n) - 1, reinterpret_cast<__m512i>(v));
}
#endif
// The first n pixels (or levels) at p: a whole register, or in the AVX-512
// form fewer at the end of a row.
template <int kForm, class V, class T>
[[gnu::always_inline]] inline void LoadPixels(const T* p, int32_t n, V* out) {
  if constexpr (kForm == 2) {
    if (n < static_cast<int32_t>(sizeof(V) / sizeof(T))) {
      LoadFirst(p, n, out);
      return;
    }
  }
  *out = At<V>(p).v;
}
template <int kForm, class V>
[[gnu::always_inline]] inline void StorePixels(uint16_t* p, int32_t n, const V& v) {
  if constexpr (kForm == 2) {
    if (n < static_cast<int32_t>(sizeof(V) / sizeof(uint16_t))) {
      StoreFirst(p, n, v);
      return;
    }
  }
  At<V>(p).v = v;
}

// Pixels per decoded chunk: a screen row in one, so that the decoder's exit
// is taken once a row.
constexpr int32_t kVectorRunChunk = 2048;

// Level bytes zero-extended to 16-bit lanes. The wide forms interleave the
// bytes with zeros, which the compiler makes one widening instruction; the
// plain conversion would be taken apart into halves there. SSE2 has no such
// instruction, and its conversion is the better one. Vectors wider than the
// baseline's registers pass by reference: by value they would change the
// calling convention.
template <class V, class L, size_t... k>
[[gnu::always_inline]] inline void WidenByShuffle(const L& l, V* out, std::index_sequence<k...>) {
  typedef uint8_t Bytes __attribute__((vector_size(sizeof(V))));
  const Bytes b = __builtin_shufflevector(l, L{}, (k % 2 ? sizeof(L) : k / 2)...);
  *out = reinterpret_cast<const V&>(b);
}
template <int kForm, class V, class L>
[[gnu::always_inline]] inline void Widen(const L& l, V* out) {
  if constexpr (kForm == 0)
    *out = __builtin_convertvector(l, V);
  else
    WidenByShuffle(l, out, std::make_index_sequence<sizeof(V)>{});
}

// The fade towards a colour other than black in the AVX-512 form, where a
// register can hold a value for each of 32 levels: the colour's shares at
// levels 0 to 31, looked up by each lane's level, and the pixel's share from
// the high half of its product with 2048 L, as in the fades at one level
// below (MixConstants tells the terms); fewer instructions than three
// products and their masks. 2048 x 32 does not fit sixteen bits, so a lane
// at level 32 keeps the pixel's channels, which is what the mix gives there.
struct TintShares {
  Lanes512 green, redBlue, blueBias;
};
struct NoTintShares {};

template <class F>
TintShares TintSharesOf(uint16_t colour) {
  TintShares t;
  const uint16_t cb = BlueOf(colour);
  for (int32_t k = 0; k < 32; ++k) {
    const uint16_t inv = U16(kMaxLevel - k);
    t.green[k] = U16(GreenOf<F>(colour) * inv);
    t.redBlue[k] = U16((RedOf<F>(colour) * inv << (F::RShift - 5)) + cb - k);
    t.blueBias[k] = U16(32 - cb);
  }
  return t;
}

#ifdef QV_BLIT_WIDE_RUNS
template <class F>
[[gnu::target("avx2,avx512f,avx512bw,avx512vl")]] inline void TintedFadeLanes(const Lanes512& s,
                                                                              const LevelLanes512& lb,
                                                                              const TintShares& t, Lanes512* out) {
  constexpr uint16_t kGreenLane = static_cast<uint16_t>(~(F::R | F::B));
  const __mmask32 whole = _mm256_cmpeq_epi8_mask(reinterpret_cast<__m256i>(lb), _mm256_set1_epi8(kMaxLevel));
  Lanes512 lv;
  Widen<2>(lb, &lv);
  const __m512i up = reinterpret_cast<__m512i>(lv << 11);
  const __m512i index = reinterpret_cast<__m512i>(lv);
  const Lanes512 g = reinterpret_cast<Lanes512>(_mm512_mulhi_epu16(reinterpret_cast<__m512i>(s & F::G), up)) +
                     reinterpret_cast<Lanes512>(_mm512_permutexvar_epi16(index, reinterpret_cast<__m512i>(t.green)));
  const Lanes512 rb =
      reinterpret_cast<Lanes512>(_mm512_mulhi_epu16(reinterpret_cast<__m512i>((s & (F::R | F::B)) + t.blueBias), up)) +
      reinterpret_cast<Lanes512>(_mm512_permutexvar_epi16(index, reinterpret_cast<__m512i>(t.redBlue)));
  const Lanes512 mixed = rb ^ ((rb ^ g) & kGreenLane);
  const Lanes512 kept = s & (F::R | F::G | F::B);
  *out = reinterpret_cast<Lanes512>(
      _mm512_mask_mov_epi16(reinterpret_cast<__m512i>(mixed), whole, reinterpret_cast<__m512i>(kept)));
}
#endif

// mix(s, colour, L) of a vector of pixels, L the larger of the two levels
// (or of the level and the floor). Each channel sum
// s*L + c*(32 - L) is formed as (s - c)*L + 32c in 16-bit lanes: the true
// sum is below 2^16, so the wrapped lanes hold it exactly and the result
// equals Mix bit for bit. Black (every fade of the light map) needs no colour
// terms; another colour takes its shares from `tint` in the AVX-512 form.
template <class F, RunMode kMode, bool kBlack, int kForm, class V = Lanes, class L = LevelLanes, class T>
[[gnu::always_inline]] inline void VectorFadeStep(const uint16_t* s, uint16_t* d, const uint8_t* l1, const uint8_t* l2,
                                                  uint8_t floor, uint16_t colour, [[maybe_unused]] const T& tint,
                                                  int32_t n = static_cast<int32_t>(sizeof(V) / sizeof(uint16_t))) {
  const uint16_t cb = colour & F::B, cg = colour & F::G, cr = RedOf<F>(colour);
  V sv;
  LoadPixels<kForm>(s, n, &sv);
  // One load of the pixels in a register: left to itself the compiler reads
  // them again for each channel, and the loads, split across cache lines
  // where the row is not aligned, are what the step waits for.
  if constexpr (kForm > 0) __asm__("" : "+v"(sv));
  L lb;
  LoadPixels<kForm>(l1, n, &lb);
  if (kMode == RunMode::FadeTwo) {
    L other;
    LoadPixels<kForm>(l2, n, &other);
    lb = lb > other ? lb : other;
  } else if (kMode == RunMode::FadeFloor) {
    const L f = L{} + floor;
    lb = lb > f ? lb : f;
  }
#ifdef QV_BLIT_WIDE_RUNS
  if constexpr (kForm == 2 && !kBlack && sizeof(V) == sizeof(Lanes512)) {
    V out;
    TintedFadeLanes<F>(sv, lb, tint, &out);
    StorePixels<kForm>(d, n, out);
    return;
  }
#endif
  V lv;
  Widen<kForm>(lb, &lv);
  // Red is taken down to its own five bits, and its sum, below 2^10, goes
  // back up in one shift: bits 5..9 of the sum land on the red field.
  V b = sv & F::B, g = sv & F::G, r = sv >> F::RShift;
  if (F::RShift + 5 < 16) r &= 31;
  if (!kBlack) {
    b -= cb;
    g -= cg;
    r -= cr;
  }
  b *= lv;
  g *= lv;
  r *= lv;
  if (!kBlack) {
    b += U16(cb << 5);
    g += U16(cg << 5);
    r += U16(cr << 5);
  }
  StorePixels<kForm>(d, n, (b >> 5) | ((g >> 5) & F::G) | ((r << (F::RShift - 5)) & F::R));
}

template <class F, RunMode kMode, bool kBlack, int kForm, class V, class L, class T>
[[gnu::always_inline]] inline void VectorFadeRow(const uint16_t* s, uint16_t* d, const uint8_t* l1, const uint8_t* l2,
                                                 uint8_t floor, int32_t n, uint16_t colour, const T& tint) {
  constexpr int32_t kStep = static_cast<int32_t>(sizeof(V) / sizeof(uint16_t));
  int32_t i = 0;
  // Two steps a pass: two independent chains for the vector unit.
  for (; i + 2 * kStep <= n; i += 2 * kStep) {
    VectorFadeStep<F, kMode, kBlack, kForm, V, L>(s + i, d + i, l1 + i, l2 + i, floor, colour, tint);
    VectorFadeStep<F, kMode, kBlack, kForm, V, L>(s + i + kStep, d + i + kStep, l1 + i + kStep, l2 + i + kStep, floor,
                                                  colour, tint);
  }
  if constexpr (kForm == 2) {
    // The rest in whole and then masked steps: the pixel loop's vector form
    // cost as much as the row's full steps.
    for (; i < n; i += kStep)
      VectorFadeStep<F, kMode, kBlack, kForm, V, L>(s + i, d + i, l1 + i, l2 + i, floor, colour, tint,
                                                    std::min(kStep, n - i));
  } else {
    for (; i + kLanes <= n; i += kLanes)
      VectorFadeStep<F, kMode, kBlack, kForm>(s + i, d + i, l1 + i, l2 + i, floor, colour, tint);
    for (; i < n; ++i) {
      const uint8_t other = kMode == RunMode::FadeTwo ? l2[i] : floor;
      d[i] = Mix<F>(s[i], colour, std::max(l1[i], other));
    }
  }
}

// Decodes the levels a chunk at a time (a row, or a part of a long row) and
// mixes the chunk, in one function for the whole area. The decoder runs a
// chunk ahead of the mix, into the other of two buffers: a level read
// straight after the overlapping stores that wrote it would wait for them to
// reach the cache. kForm: 0 compiled for SSE2, 1 for AVX2, 2 for AVX-512.
template <class F, RunMode kMode, bool kBlack, int kForm>
[[gnu::always_inline]] inline void VectorRunFadeArea(const Area& a, RunLevels& levels, uint16_t colour) {
  constexpr bool kTwo = kMode == RunMode::FadeTwo;
  constexpr int32_t kRoom = kVectorRunChunk + kByteRunBlock;
  constexpr int kVectorBytes = 16 << kForm;
  using V = std::conditional_t<kForm == 2, Lanes512, Lanes>;
  using L = std::conditional_t<kForm == 2, LevelLanes512, LevelLanes>;
  uint8_t l1[2][kRoom];
  uint8_t l2[2][kTwo ? kRoom : 1];
  const uint8_t floor = static_cast<uint8_t>(kMode == RunMode::FadeFloor ? levels.floor : 0);
  std::conditional_t<kForm == 2 && !kBlack, TintShares, NoTintShares> tint;
  if constexpr (kForm == 2 && !kBlack) tint = TintSharesOf<F>(colour);
  const auto decode = [&](int32_t j, int32_t i0, int32_t buffer) __attribute__((always_inline)) {
    if (i0 == 0) levels.StartRow(a, j);
    const int32_t n = std::min(kVectorRunChunk, a.w - i0);
    levels.d1.FillBytes<kVectorBytes>(l1[buffer], n);
    if (kTwo) levels.d2.FillBytes<kVectorBytes>(l2[buffer], n);
  };
  int32_t buffer = 0;
  decode(0, 0, 0);
  for (int32_t j = 0; j < a.h; ++j) {
    const uint16_t* s = a.SrcRow(j);
    uint16_t* d = a.DstRow(j);
    for (int32_t i0 = 0; i0 < a.w; i0 += kVectorRunChunk) {
      if (i0 + kVectorRunChunk < a.w)
        decode(j, i0 + kVectorRunChunk, buffer ^ 1);
      else if (j + 1 < a.h)
        decode(j + 1, 0, buffer ^ 1);
      const int32_t n = std::min(kVectorRunChunk, a.w - i0);
      VectorFadeRow<F, kMode, kBlack, kForm, V, L>(s + i0, d + i0, l1[buffer], l2[kTwo ? buffer : 0], floor, n, colour,
                                                   tint);
      buffer ^= 1;
    }
  }
}

// The SSE2, AVX2 and AVX-512 forms, picked by the processor and
// BlitWideRuns (as the clones of the other loops are picked, but with a
// decoder of its own for each).
template <class F, RunMode kMode, bool kBlack>
void VectorRunFadeSse2(const Area& a, RunLevels& levels, uint16_t colour) {
  VectorRunFadeArea<F, kMode, kBlack, 0>(a, levels, colour);
}
#ifdef QV_BLIT_WIDE_RUNS
template <class F, RunMode kMode, bool kBlack>
[[gnu::target("avx2")]] void VectorRunFadeAvx2(const Area& a, RunLevels& levels, uint16_t colour) {
  VectorRunFadeArea<F, kMode, kBlack, 1>(a, levels, colour);
}
template <class F, RunMode kMode, bool kBlack>
[[gnu::target("avx2,avx512f,avx512bw,avx512vl")]] void VectorRunFadeAvx512(const Area& a, RunLevels& levels,
                                                                           uint16_t colour) {
  VectorRunFadeArea<F, kMode, kBlack, 2>(a, levels, colour);
}
#endif

// The widest form of this processor, 0 to 2.
int32_t WidestRunForm() {
#ifdef QV_BLIT_WIDE_RUNS
  static const int32_t widest = __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") ? 2
                                : __builtin_cpu_supports("avx2")                                         ? 1
                                                                                                         : 0;
  return widest;
#else
  return 0;
#endif
}

template <class F, RunMode kMode, bool kBlack>
void VectorRunFade(const Area& a, RunLevels& levels, uint16_t colour) {
  switch (std::min(WidestRunForm(), BlitWideRuns)) {
#ifdef QV_BLIT_WIDE_RUNS
    case 2:
      VectorRunFadeAvx512<F, kMode, kBlack>(a, levels, colour);
      return;
    case 1:
      VectorRunFadeAvx2<F, kMode, kBlack>(a, levels, colour);
      return;
#endif
    default:
      VectorRunFadeSse2<F, kMode, kBlack>(a, levels, colour);
  }
}

template <class F, RunMode kMode>
void VectorRunFade(const Area& a, RunLevels& levels, uint16_t colour) {
  if (colour == 0)
    VectorRunFade<F, kMode, true>(a, levels, colour);
  else
    VectorRunFade<F, kMode, false>(a, levels, colour);
}

template <class F>
void VectorRunFade(const Area& a, RunLevels& levels, uint16_t colour) {
  switch (levels.mode) {
    case RunMode::Fade:
      VectorRunFade<F, RunMode::Fade>(a, levels, colour);
      break;
    case RunMode::FadeFloor:
      VectorRunFade<F, RunMode::FadeFloor>(a, levels, colour);
      break;
    case RunMode::FadeTwo:
      VectorRunFade<F, RunMode::FadeTwo>(a, levels, colour);
      break;
    case RunMode::Blend:
      break;
  }
}

// ---------------------------------------------------------------------------
// The vector forms of the blends and fades at one level from 1 to 31, a
// register of pixels a step. The high half of a 16 x 16-bit product divides
// by 32 for free when one factor is the level times 2048, so each channel sum
// x L + y (32 - L) is formed where its quotient lands on the channel's own
// bits and the channels are only masked together at the end:
// - green: L (sg - dg) from the rounded product of the green field difference
//   (32 (sg - dg)) and 1024 L, which is exact, plus dg's field: the sum is
//   below 2^11, so its bits from 5 up are the mixed green;
// - red and blue in one lane: the product of (the red field, blue sb - db
//   lifted by a bias) and 2048 L is sr L 2^(RShift-5), the bias's share and
//   floor((sb - db) L / 32); that of (the destination's red field lifted by the
//   same bias) and 2048 (32 - L) adds dr (32 - L) 2^(RShift-5) and the rest of
//   the bias's share. With db added, red's bits hold the mixed red and the low
//   five bits the mixed blue. The bias, 32 in RGB565 and 2^15 in RGB555, keeps
//   sb - db from borrowing from red, and its two shares add up to 32 or 2^15:
//   a bit the result takes from the green lane.
// The fade towards a colour has the colour's shares as constants. 2048 L and
// 2048 (32 - L) must fit sixteen bits: levels 0 and 32 take the packed loops.
typedef uint16_t Lanes128 __attribute__((vector_size(16)));

// High halves of unsigned products.
inline void MulHigh(const Lanes128& a, const Lanes128& b, Lanes128* out) {
  *out = reinterpret_cast<Lanes128>(_mm_mulhi_epu16(reinterpret_cast<__m128i>(a), reinterpret_cast<__m128i>(b)));
}
#ifdef QV_BLIT_WIDE_RUNS
[[gnu::target("avx2")]] inline void MulHigh(const Lanes& a, const Lanes& b, Lanes* out) {
  *out = reinterpret_cast<Lanes>(_mm256_mulhi_epu16(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b)));
}
[[gnu::target("avx2,avx512f,avx512bw,avx512vl")]] inline void MulHigh(const Lanes512& a, const Lanes512& b,
                                                                      Lanes512* out) {
  *out = reinterpret_cast<Lanes512>(_mm512_mulhi_epu16(reinterpret_cast<__m512i>(a), reinterpret_cast<__m512i>(b)));
}
// Signed products taken down fifteen bits, rounded (not in SSE2).
[[gnu::target("avx2")]] inline void MulRound(const Lanes& a, const Lanes& b, Lanes* out) {
  *out = reinterpret_cast<Lanes>(_mm256_mulhrs_epi16(reinterpret_cast<__m256i>(a), reinterpret_cast<__m256i>(b)));
}
[[gnu::target("avx2,avx512f,avx512bw,avx512vl")]] inline void MulRound(const Lanes512& a, const Lanes512& b,
                                                                       Lanes512* out) {
  *out = reinterpret_cast<Lanes512>(_mm512_mulhrs_epi16(reinterpret_cast<__m512i>(a), reinterpret_cast<__m512i>(b)));
}
#endif

// What a blend or fade at one level keeps for the whole area.
struct MixConstants {
  uint16_t level = 0;
  uint16_t up = 0, down = 0, round = 0;           // 2048 L, 2048 (32 - L), 1024 L
  uint16_t green = 0, blueBias = 0, redBlue = 0;  // the colour's shares (fade)
};

template <class F>
MixConstants MixConstantsOf(uint16_t level, uint16_t colour) {
  MixConstants c;
  const uint16_t inv = U16(kMaxLevel - level);
  c.level = level;
  c.up = U16(level << 11);
  c.down = U16(inv << 11);
  c.round = U16(level << 10);
  const uint16_t cb = BlueOf(colour);
  c.green = U16(GreenOf<F>(colour) * inv);
  c.blueBias = U16(32 - cb);
  c.redBlue = U16((RedOf<F>(colour) * inv << (F::RShift - 5)) + cb - level);
  return c;
}

// Bits the result takes from the green lane: green's, and bit 15 of RGB555.
template <class F>
constexpr uint16_t kGreenLaneBits = static_cast<uint16_t>(~(F::R | F::B));

// The same, in every lane.
template <class V>
struct MixLanes {
  explicit MixLanes(const MixConstants& c)
      : level(c.level),
        up(V{} + c.up),
        down(V{} + c.down),
        round(V{} + c.round),
        green(V{} + c.green),
        blueBias(V{} + c.blueBias),
        redBlue(V{} + c.redBlue) {}
  uint16_t level;
  V up, down, round, green, blueBias, redBlue;
};

template <class F, int kForm, class V>
[[gnu::always_inline]] inline void BlendLanes(const V& s, const V& d, const MixLanes<V>& c, V* out) {
  constexpr uint16_t kBias = F::RShift == 11 ? 0x20 : 0x8000;
  const V dg = d & F::G;
  V g, p, q;
  if constexpr (kForm == 0) {
    // SSE2 has no rounded product: the green sum from two products.
    MulHigh(s & F::G, c.up, &p);
    MulHigh(dg, c.down, &q);
    g = p + q;
  } else {
    MulRound((s & F::G) - dg, c.round, &g);
    g += dg;
  }
  const V db = d & F::B;
  MulHigh(((s & (F::R | F::B)) | kBias) - db, c.up, &p);
  MulHigh((d & F::R) | kBias, c.down, &q);
  const V rb = p + q + db;
  *out = rb ^ ((rb ^ g) & kGreenLaneBits<F>);
}

template <class F, class V>
[[gnu::always_inline]] inline void FadeLanes(const V& s, const MixLanes<V>& c, V* out) {
  V g, rb;
  MulHigh(s & F::G, c.up, &g);
  MulHigh((s & (F::R | F::B)) + c.blueBias, c.up, &rb);
  g += c.green;
  rb += c.redBlue;
  *out = rb ^ ((rb ^ g) & kGreenLaneBits<F>);
}

// The 50 percent blend where the source is not 0.
template <class F, class V>
[[gnu::always_inline]] inline void HalfLanes(const V& s, const V& d, V* out) {
  const V half = (s & d & (F::R | F::G | F::B)) + (((s ^ d) & F::HalfMask) >> 1);
  *out = s == 0 ? d : half;
}

// The saturating sum of each channel: red is summed from its own lane
// bottom, where its carry cannot leave the lane.
template <class F, class V>
[[gnu::always_inline]] inline void AddLanes(const V& s, const V& d, V* out) {
  const V r = ((s >> F::RShift) & 31) + ((d >> F::RShift) & 31);
  const V g = (s & F::G) + (d & F::G);
  const V b = (s & F::B) + (d & F::B);
  *out = ((r < 31 ? r : 31) << F::RShift) | (g < F::G ? g : F::G) | (b < 31 ? b : 31);
}

enum class MixOp { Blend, Fade, Half, Add };

template <class F, int kForm, MixOp kOp, bool kKeyed, class V>
[[gnu::always_inline]] inline void MixStep(const uint16_t* s, uint16_t* d, int32_t n, const MixLanes<V>& c,
                                           uint16_t key) {
  V sv, dv{}, out;
  LoadPixels<kForm>(s, n, &sv);
  if (kOp != MixOp::Fade || kKeyed) LoadPixels<kForm>(d, n, &dv);
  // One load of each in a register: left to itself the compiler reads them
  // again for each channel, and the loads are what the step waits for.
  if constexpr (kForm > 0) __asm__("" : "+v"(sv), "+v"(dv));
  if constexpr (kOp == MixOp::Fade)
    FadeLanes<F>(sv, c, &out);
  else if constexpr (kOp == MixOp::Blend)
    BlendLanes<F, kForm>(sv, dv, c, &out);
  else if constexpr (kOp == MixOp::Half)
    HalfLanes<F>(sv, dv, &out);
  else
    AddLanes<F>(sv, dv, &out);
  if (kKeyed) out = sv == key ? dv : out;
  StorePixels<kForm>(d, n, out);
}

template <class F, int kForm, MixOp kOp, bool kKeyed>
[[gnu::always_inline]] inline void VectorMixArea(const Area& a, const MixConstants& c, uint16_t colour, uint16_t key) {
  using V = std::conditional_t<kForm == 2, Lanes512, std::conditional_t<kForm == 1, Lanes, Lanes128>>;
  constexpr int32_t kStep = static_cast<int32_t>(sizeof(V) / sizeof(uint16_t));
  const MixLanes<V> lanes(c);
  const int32_t w = a.w;
  for (int32_t j = 0; j < a.h; ++j) {
    const uint16_t* s = a.SrcRow(j);
    uint16_t* d = a.DstRow(j);
    int32_t i = 0;
    // A source row starting less than a step before its destination row
    // would be read after the pixels they share are written: pixel by pixel.
    const uintptr_t sa = reinterpret_cast<uintptr_t>(s), da = reinterpret_cast<uintptr_t>(d);
    if (sa >= da || da - sa >= sizeof(V)) {
      for (; i + kStep <= w; i += kStep) MixStep<F, kForm, kOp, kKeyed, V>(s + i, d + i, kStep, lanes, key);
      if (kForm == 2 && i < w) {
        MixStep<F, kForm, kOp, kKeyed, V>(s + i, d + i, w - i, lanes, key);
        continue;
      }
    }
    for (; i < w; ++i) {
      const uint16_t p = s[i];
      if (kKeyed && p == key) continue;
      if (kOp == MixOp::Half)
        d[i] = p == 0 ? d[i] : Half<F>(p, d[i]);
      else if (kOp == MixOp::Add)
        d[i] = Add<F>(p, d[i]);
      else
        d[i] = Mix<F>(p, kOp == MixOp::Fade ? colour : d[i], c.level);
    }
  }
}

template <class F, MixOp kOp, bool kKeyed>
[[gnu::flatten]] void VectorMixSse2(const Area& a, const MixConstants& c, uint16_t colour, uint16_t key) {
  VectorMixArea<F, 0, kOp, kKeyed>(a, c, colour, key);
}
#ifdef QV_BLIT_WIDE_RUNS
template <class F, MixOp kOp, bool kKeyed>
[[gnu::target("avx2"), gnu::flatten]] void VectorMixAvx2(const Area& a, const MixConstants& c, uint16_t colour,
                                                         uint16_t key) {
  VectorMixArea<F, 1, kOp, kKeyed>(a, c, colour, key);
}
template <class F, MixOp kOp, bool kKeyed>
[[gnu::target("avx2,avx512f,avx512bw,avx512vl"), gnu::flatten]] void VectorMixAvx512(const Area& a,
                                                                                     const MixConstants& c,
                                                                                     uint16_t colour, uint16_t key) {
  VectorMixArea<F, 2, kOp, kKeyed>(a, c, colour, key);
}
#endif

template <class F, MixOp kOp, bool kKeyed>
void VectorMix(const Area& a, uint16_t level, uint16_t colour, uint16_t key) {
  const MixConstants c = MixConstantsOf<F>(level, colour);
  switch (std::min(WidestRunForm(), BlitWideRuns)) {
#ifdef QV_BLIT_WIDE_RUNS
    case 2:
      VectorMixAvx512<F, kOp, kKeyed>(a, c, colour, key);
      return;
    case 1:
      VectorMixAvx2<F, kOp, kKeyed>(a, c, colour, key);
      return;
#endif
    default:
      VectorMixSse2<F, kOp, kKeyed>(a, c, colour, key);
  }
}

template <class F, MixOp kOp>
void VectorMix(const Area& a, uint16_t level, uint16_t colour, bool keyed, uint16_t key) {
  if (keyed)
    VectorMix<F, kOp, true>(a, level, colour, key);
  else
    VectorMix<F, kOp, false>(a, level, colour, key);
}
#endif

#ifdef QV_BLIT_WIDE_RUNS
// The 8-bit copies, 32 pixels a step: the palette's 256 entries stay in
// eight registers, a two-register permute picks the entry of each quarter by
// the index's low six bits, and bits 6 and 7 choose among the four quarters.
// Mirrored, the step's indices are reversed first and the step lands where
// its pixels end. A row that shares memory with its source goes pixel by
// pixel, in the order the per-pixel form reads and writes.
[[gnu::target("avx2,avx512f,avx512bw,avx512vl")]] void PaletteAvx512(const Area& a, const uint16_t* palette, bool keyed,
                                                                     bool mirror) {
  __m512i p[8];
  for (int32_t k = 0; k < 8; ++k) p[k] = _mm512_loadu_si512(palette + 32 * k);
  const __m512i bit6 = _mm512_set1_epi16(0x40), bit7 = _mm512_set1_epi16(0x80);
  const __m512i lanes = _mm512_set_epi16(31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12,
                                         11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
  const int32_t w = a.w, h = a.h;
  const uintptr_t rowBytes = static_cast<uintptr_t>(w);
  for (int32_t j = 0; j < h; ++j) {
    const uint8_t* s = a.SrcRow<uint8_t>(j);
    uint16_t* d = a.DstRow(j);
    const uintptr_t sa = reinterpret_cast<uintptr_t>(s), da = reinterpret_cast<uintptr_t>(d);
    if (sa < da + 2 * rowBytes && da < sa + rowBytes) {
      for (int32_t i = 0; i < w; ++i) {
        uint16_t& t = d[mirror ? w - 1 - i : i];
        t = keyed && s[i] == 0 ? t : palette[s[i]];
      }
      continue;
    }
    for (int32_t i = 0; i < w; i += 32) {
      const int32_t n = std::min(32, w - i);
      const __mmask32 first = static_cast<__mmask32>((uint64_t{1} << n) - 1);
      __m512i index = _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(first, s + i));
      uint16_t* out = d + i;
      if (mirror) {
        index =
            _mm512_permutexvar_epi16(_mm512_sub_epi16(_mm512_set1_epi16(static_cast<int16_t>(n - 1)), lanes), index);
        out = d + (w - i - n);
      }
      const __m512i q0 = _mm512_permutex2var_epi16(p[0], index, p[1]);
      const __m512i q1 = _mm512_permutex2var_epi16(p[2], index, p[3]);
      const __m512i q2 = _mm512_permutex2var_epi16(p[4], index, p[5]);
      const __m512i q3 = _mm512_permutex2var_epi16(p[6], index, p[7]);
      const __mmask32 b6 = _mm512_test_epi16_mask(index, bit6), b7 = _mm512_test_epi16_mask(index, bit7);
      const __m512i v =
          _mm512_mask_blend_epi16(b7, _mm512_mask_blend_epi16(b6, q0, q1), _mm512_mask_blend_epi16(b6, q2, q3));
      const __mmask32 store = keyed ? first & _mm512_test_epi16_mask(index, index) : first;
      _mm512_mask_storeu_epi16(out, store, v);
    }
  }
}
#endif

// Calls the instance of the display's format.
#define QV_PACKED_DISPATCH(call)                             \
  switch (BlitPixelFormat) {                                 \
    case kPixelFormat565: { using F = Fmt565; call; break; } \
    case kPixelFormat555: { using F = Fmt555; call; break; } \
    default: break;                                          \
  }

}  // namespace

void PackedKeyed(const Area& a, uint16_t key) { Keyed(a, key); }
void PackedKeyedMirrored(const Area& a, uint16_t key) { KeyedMirrored(a, key); }
void PackedGrey(const Area& a, uint32_t tint, bool keyed, uint16_t key) {
  QV_PACKED_DISPATCH(Grey<F>(a, tint, keyed, key))
}
void PackedFade(const Area& a, uint16_t colour, uint16_t level, bool keyed, uint16_t key) {
#ifdef QV_BLIT_SSE2
  level = ClampLevel(level);
  if (BlitUseVectorRuns && level > 0 && level < kMaxLevel) {
    QV_PACKED_DISPATCH((VectorMix<F, MixOp::Fade>(a, level, colour, keyed, key)))
    return;
  }
#endif
  QV_PACKED_DISPATCH(Fade<F>(a, colour, level, keyed, key))
}
void PackedFadeMap(const Area& a, uint16_t colour, const MapArg& map) {
  QV_PACKED_DISPATCH(FadeMap<F>(a, colour, map))
}
void PackedBlend(const Area& a, uint16_t level, bool keyed, uint16_t key) {
#ifdef QV_BLIT_SSE2
  level = ClampLevel(level);
  if (BlitUseVectorRuns && level > 0 && level < kMaxLevel) {
    QV_PACKED_DISPATCH((VectorMix<F, MixOp::Blend>(a, level, 0, keyed, key)))
    return;
  }
#endif
  QV_PACKED_DISPATCH(Blend<F>(a, level, keyed, key))
}
void PackedHalf(const Area& a) {
#ifdef QV_BLIT_SSE2
  if (BlitUseVectorRuns) {
    QV_PACKED_DISPATCH((VectorMix<F, MixOp::Half, false>(a, 0, 0, 0)))
    return;
  }
#endif
  QV_PACKED_DISPATCH(Half<F>(a))
}
void PackedBlendMap(const Area& a, const MapArg& map) { QV_PACKED_DISPATCH(BlendMap<F>(a, map)) }
void PackedScreen(const Area& a) { QV_PACKED_DISPATCH(Screen<F>(a)) }
void PackedAdd(const Area& a) {
#ifdef QV_BLIT_SSE2
  if (BlitUseVectorRuns) {
    QV_PACKED_DISPATCH((VectorMix<F, MixOp::Add, false>(a, 0, 0, 0)))
    return;
  }
#endif
  QV_PACKED_DISPATCH(Add<F>(a))
}
void PackedAlphaLayer(const Area& a, const MapArg& alpha) {
  QV_PACKED_DISPATCH(AlphaLayer<F>(a, alpha))
}
void PackedScaleChannels(const Area& a, uint16_t fr, uint16_t fg, uint16_t fb) {
  QV_PACKED_DISPATCH(ScaleChannels<F>(a, fr, fg, fb))
}
void PackedRun(const Area& a, RunLevels& levels, uint16_t colour) {
  if (BlitUseVectorRuns && levels.mode != RunMode::Blend && VectorRunFade(a, levels, colour)) return;
  QV_PACKED_DISPATCH(Run<F>(a, levels, colour))
}

bool VectorPalette([[maybe_unused]] const Area& a, [[maybe_unused]] const uint16_t* palette,
                   [[maybe_unused]] bool keyed, [[maybe_unused]] bool mirror) {
#ifdef QV_BLIT_WIDE_RUNS
  if (BlitUseVectorRuns && std::min(WidestRunForm(), BlitWideRuns) >= 2) {
    PaletteAvx512(a, palette, keyed, mirror);
    return true;
  }
#endif
  return false;
}

int32_t RunFadeForm() {
#ifdef QV_BLIT_SSE2
  if (BlitUseVectorRuns) return 1 + std::clamp(std::min(WidestRunForm(), BlitWideRuns), 0, 2);
#endif
  return 0;
}

bool VectorRunFade([[maybe_unused]] const Area& a, [[maybe_unused]] RunLevels& levels,
                   [[maybe_unused]] uint16_t colour) {
#ifdef QV_BLIT_SSE2
  if (levels.mode == RunMode::Blend) return false;
  QV_PACKED_DISPATCH(VectorRunFade<F>(a, levels, colour))
  return true;
#else
  return false;
#endif
}

#undef QV_PACKED_DISPATCH

}  // namespace blit

int32_t BlitRunFadeForm() { return blit::RunFadeForm(); }
