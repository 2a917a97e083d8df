#pragma once
// Internals of the blitters: pixel format traits, the drawn area, the
// run-level decoder and the packed forms. Only BitBlt.cpp and BitBltMMX.cpp
// include this; everyone else draws through BitBlt.h.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "display/BitBlt.h"

// Hot loops are compiled three times on x86-64, for the baseline, for AVX2
// and for the AVX-512 level (whose 32-pixel steps halve the instructions of
// the compute-bound blends), and the loader picks the one the processor runs.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(QV_NO_BLIT_CLONES)
#define QV_BLIT_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#else
#define QV_BLIT_CLONES
#endif

namespace blit {

// Channel layout of a pixel format. R5 is the red mask shifted down by five,
// so that red times a level of at most 32 still fits sixteen bits.
struct Fmt565 {
  static constexpr uint16_t R = 0xF800, G = 0x07E0, B = 0x001F;
  static constexpr int RShift = 11;
  static constexpr int GMax = 63;
  static constexpr int GTop5Shift = 6;   // the top five bits of green
  static constexpr int GreyGShift = 6;   // where a 5-bit grey green goes
  static constexpr uint16_t R5 = R >> 5;
  static constexpr uint16_t HalfMask = 0xF7DE, LowBits = 0x0821;
};
struct Fmt555 {
  static constexpr uint16_t R = 0x7C00, G = 0x03E0, B = 0x001F;
  static constexpr int RShift = 10;
  static constexpr int GMax = 31;
  static constexpr int GTop5Shift = 5;
  static constexpr int GreyGShift = 5;
  static constexpr uint16_t R5 = R >> 5;
  static constexpr uint16_t HalfMask = 0x7BDE, LowBits = 0x0421;
};

constexpr uint16_t kMaxLevel = 32;
inline uint16_t ClampLevel(uint32_t level) { return static_cast<uint16_t>(std::min<uint32_t>(level, kMaxLevel)); }
inline uint32_t ClampTint(uint32_t tint) { return std::min<uint32_t>(tint, 3); }

// The rectangle to draw, resolved to row addresses. The destination of
// source row j is DstRow(j): bottom-up when flipped.
struct Area {
  const uint8_t* src = nullptr;  // source pixel (left, top)
  ptrdiff_t srcPitch = 0;
  uint8_t* dst = nullptr;        // destination pixel of source row 0 at column x
  ptrdiff_t dstPitch = 0;        // negative when flipped
  int32_t w = 0, h = 0;
  int32_t top = 0, left = 0;

  template <class T = uint16_t>
  const T* SrcRow(int32_t j) const { return reinterpret_cast<const T*>(src + j * srcPitch); }
  uint16_t* DstRow(int32_t j) const { return reinterpret_cast<uint16_t*>(dst + j * dstPitch); }
};

// False when the rectangle is empty (or a base is null): nothing to draw.
inline bool MakeArea(const void* src, const Rect* r, uint32_t srcPitch, size_t srcPixelBytes,
                     void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch, bool flip, Area* a) {
  if (!src || !dst || !r) return false;
  a->w = r->right - r->left;
  a->h = r->bottom - r->top;
  if (a->w <= 0 || a->h <= 0) return false;
  a->top = r->top;
  a->left = r->left;
  a->srcPitch = static_cast<ptrdiff_t>(srcPitch);
  a->src = static_cast<const uint8_t*>(src) + static_cast<ptrdiff_t>(r->top) * a->srcPitch +
           static_cast<ptrdiff_t>(r->left) * static_cast<ptrdiff_t>(srcPixelBytes);
  const size_t firstRow = flip ? size_t{dy} + static_cast<size_t>(a->h) - 1 : size_t{dy};
  a->dst = static_cast<uint8_t*>(dst) + firstRow * dstPitch + size_t{dx} * 2;
  a->dstPitch = flip ? -static_cast<ptrdiff_t>(dstPitch) : static_cast<ptrdiff_t>(dstPitch);
  return true;
}

// A 16-bit image aligned with the source (level map or alpha image).
struct MapArg {
  const uint8_t* base = nullptr;
  uint32_t pitch = 0;
  const uint16_t* Row(const Area& a, int32_t j) const {
    return reinterpret_cast<const uint16_t*>(base + static_cast<ptrdiff_t>(a.top + j) * pitch +
                                             static_cast<ptrdiff_t>(a.left) * 2);
  }
};

// One run-coded level stream of a call.
struct RunArg {
  const RunLevelStream* rows = nullptr;
  uint8_t firstLength = 0;
  uint8_t firstLevel = 0;
  uint16_t skip = 0;
};

// Levels a decoder may write past the end of what it is asked for (Fill,
// FillBytes).
constexpr int32_t kRunPad = 32;
constexpr int32_t kByteRunBlock = 64;

// Per stored level byte, its clamped level in each byte of a u64.
inline constexpr auto kLevelBytes = [] {
  std::array<uint64_t, 256> t{};
  for (uint32_t v = 0; v < 256; ++v) t[v] = std::min<uint32_t>(v, kMaxLevel) * 0x0101010101010101u;
  return t;
}();

// Walks the levels of one row. The row's code count bounds every read; once
// the codes are used up, the rest of the row is at level 0.
class RunDecoder {
 public:
  void Start(const RunArg& arg, uint32_t sourceRow, int32_t left) {
    const RunLevelRow row = arg.rows->Row(sourceRow);
    p_ = row.codes;
    end_ = row.codes ? row.codes + row.count : row.codes;
    len_ = arg.firstLength;
    level_ = ClampLevel(arg.firstLevel);
    uint32_t k = (uint32_t{arg.skip} + static_cast<uint32_t>(left)) & 0xFFFF;
    // Whole runs before the drawn part are passed over run by run.
    while (len_ <= k) {
      k -= len_;
      Next();
    }
    len_ -= k;
  }

  // The next n levels, in row order. Runs are stored in whole blocks of
  // kRunPad levels, the next run overwriting the excess, so `out` needs room
  // for kRunPad levels past n.
  void Fill(uint16_t* out, int32_t n) {
    int32_t i = 0;
    while (i < n) {
      while (len_ == 0) Next();
      const int32_t m = static_cast<int32_t>(std::min<uint32_t>(len_, static_cast<uint32_t>(n - i)));
      // Two blocks unconditionally: most runs end there, and a loop whose
      // trip count follows the run lengths would mispredict at every run.
      uint16_t block[kRunPad / 2];
      for (int32_t k = 0; k < kRunPad / 2; ++k) block[k] = level_;
      std::memcpy(out + i, block, sizeof block);
      std::memcpy(out + i + kRunPad / 2, block, sizeof block);
      for (int32_t k = kRunPad; k < m; k += kRunPad / 2) std::memcpy(out + i + k, block, sizeof block);
      i += m;
      len_ -= static_cast<uint32_t>(m);
    }
  }

  // As Fill, one byte per level, for the vector form. Every run stores
  // kByteRunBlock levels at once whatever its length, the next run
  // overwriting the excess, so that only a run longer than that decides a
  // branch by its length; `out` needs room for kByteRunBlock levels past n. A
  // code's low byte is its level and its high byte its length (codes are
  // host-order, and the vector form is built for little-endian processors
  // only). kVectorBytes: the block is stored in parts as wide as the vector
  // registers (16, 32 or 64 bytes), since a wider vector is built through
  // the stack.
  template <int kVectorBytes>
  [[gnu::always_inline]] inline void FillBytes(uint8_t* out, int32_t n) {
    // Eight copies of a level byte in each u64 lane: a broadcast made in one
    // or two instructions.
    typedef uint64_t Block64 __attribute__((vector_size(64)));
    typedef uint64_t Block32 __attribute__((vector_size(32)));
    typedef uint64_t Block16 __attribute__((vector_size(16)));
    using Block =
        std::conditional_t<kVectorBytes == 64, Block64, std::conditional_t<kVectorBytes == 32, Block32, Block16>>;
    const uint32_t total = static_cast<uint32_t>(n);
    uint32_t i = 0;
    uint32_t len = len_;
    Block block = Block{} + kLevelBytes[level_ & 0xFF];
    const uint8_t* p = reinterpret_cast<const uint8_t*>(p_);
    const uint8_t* const end = reinterpret_cast<const uint8_t*>(end_);
    const auto store = [out](uint32_t at, const Block& b) __attribute__((always_inline)) {
      for (uint32_t k = 0; k < kByteRunBlock; k += sizeof b) std::memcpy(out + at + k, &b, sizeof b);
    };
    for (;;) {
      // Two runs a pass, with one set of tests, while both are shorter than
      // a block, end inside the chunk and a code follows them.
      while (end - p >= 4) {
        const uint32_t next = p[1];
        const uint32_t after = i + len + next;
        if (((len | next) >= static_cast<uint32_t>(kByteRunBlock)) | (after >= total)) break;
        store(i, block);
        store(i + len, Block{} + kLevelBytes[p[0]]);
        i = after;
        len = p[3];
        block = Block{} + kLevelBytes[p[2]];
        p += 4;
      }
      // One run, with the rare cases.
      store(i, block);
      const uint32_t left = total - i;
      // One test for both rare cases: the run reaches the chunk's end, or it
      // is longer than a block.
      if ((len >= left) | (len > static_cast<uint32_t>(kByteRunBlock))) [[unlikely]] {
        const uint32_t stop = std::min(len, left);
        for (uint32_t k = kByteRunBlock; k < stop; k += sizeof block) std::memcpy(out + i + k, &block, sizeof block);
        if (len >= left) {
          len_ = len - left;
          level_ = static_cast<uint16_t>(block[0] & 0xFF);
          p_ = reinterpret_cast<const uint16_t*>(p);
          return;
        }
      }
      i += len;
      if (p == end) [[unlikely]] {
        len = UINT32_MAX;
        block = Block{};
      } else {
        len = p[1];
        block = Block{} + kLevelBytes[p[0]];
        p += 2;
      }
    }
  }

 private:
  void Next() {
    if (p_ == end_) {
      len_ = UINT32_MAX;
      level_ = 0;
      return;
    }
    const uint16_t code = *p_++;
    len_ = code >> 8;
    level_ = ClampLevel(code & 0xFF);
  }

  const uint16_t* p_ = nullptr;
  const uint16_t* end_ = nullptr;
  uint32_t len_ = 0;
  uint16_t level_ = 0;
};

// Pixels per chunk of decoded run levels.
constexpr int32_t kRunChunk = 256;

enum class RunMode { Blend, Fade, FadeFloor, FadeTwo };

// Decodes the levels of row j (one or two streams, floor applied) for the
// chunk [i0, i0 + n) of the drawn part.
struct RunLevels {
  RunMode mode;
  RunArg r1, r2;
  uint16_t floor = 0;
  RunDecoder d1, d2;

  void StartRow(const Area& a, int32_t j) {
    d1.Start(r1, static_cast<uint32_t>(a.top + j), a.left);
    if (mode == RunMode::FadeTwo) d2.Start(r2, static_cast<uint32_t>(a.top + j), a.left);
  }
  void Fill(uint16_t* out, int32_t n) {
    d1.Fill(out, n);
    if (mode == RunMode::FadeTwo) {
      uint16_t other[kRunChunk + kRunPad];
      d2.Fill(other, n);
      for (int32_t i = 0; i < n; ++i) out[i] = std::max(out[i], other[i]);
    } else if (mode == RunMode::FadeFloor) {
      for (int32_t i = 0; i < n; ++i) out[i] = std::max(out[i], floor);
    }
  }
};

// ---------------------------------------------------------------------------
// Packed forms: unmirrored, rows bottom-up when the area is flipped. Each
// serves both pixel formats (by BlitPixelFormat) and draws nothing for
// another format.
void PackedKeyed(const Area& a, uint16_t key);
// The keyed copy mirrored left to right.
void PackedKeyedMirrored(const Area& a, uint16_t key);
void PackedGrey(const Area& a, uint32_t tint, bool keyed, uint16_t key);
void PackedFade(const Area& a, uint16_t colour, uint16_t level, bool keyed, uint16_t key);
void PackedFadeMap(const Area& a, uint16_t colour, const MapArg& map);
void PackedBlend(const Area& a, uint16_t level, bool keyed, uint16_t key);
void PackedBlendMap(const Area& a, const MapArg& map);
void PackedHalf(const Area& a);
void PackedScreen(const Area& a);
void PackedAdd(const Area& a);
void PackedAlphaLayer(const Area& a, const MapArg& alpha);
void PackedScaleChannels(const Area& a, uint16_t fr, uint16_t fg, uint16_t fb);
void PackedRun(const Area& a, RunLevels& levels, uint16_t colour);
// The vector form of the run-coded fades (not Blend); false when this build
// has none, and nothing is drawn.
bool VectorRunFade(const Area& a, RunLevels& levels, uint16_t colour);
// The 8-bit copies through a palette of 256 entries (keyed: index 0 left
// out), mirrored or not, in the vector form; false when this build or
// processor has none or BlitUseVectorRuns is 0, and nothing is drawn.
bool VectorPalette(const Area& a, const uint16_t* palette, bool keyed, bool mirror);
// What BlitRunFadeForm tells.
int32_t RunFadeForm();

}  // namespace blit
