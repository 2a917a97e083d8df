// The blitter table, its set-up, the per-pixel forms and the dispatch entries.
// The per-pixel forms take every pixel apart into its channels and handle
// mirroring; the packed forms (BitBltMMX.cpp) serve unmirrored draws.

#include "display/BitBlt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

#include "display/BitBltMMX.h"

// The dispatch table is filled by InitBlitTable and emptied by ResetBlitTable.
BlitFunctions BlitTable;
int32_t BlitUseMmx = 0;
int32_t BlitUseVectorRuns = 0;
int32_t BlitWideRuns = 2;
int32_t BlitPixelFormat = 0;
// Bit 0 is mirror and bit 1 is flip. It is per thread, and Blit16ScaleChannels reads the flip bit
// from it instead of taking a parameter.
thread_local uint8_t BlitFlipFlags = 0;
// GreyWeightTables[ch][c] holds a luma weight times 16 times the 5-bit value c.
// TintTables[ch][t][y] gives channel ch of grey y under tint t. BuildPixelTables fills both.
uint16_t GreyWeightTables[3][32];
uint16_t TintTables[3][4][32];
uint16_t* BlitHalfTable = nullptr;
uint16_t* BlitLowBitsTable = nullptr;
uint64_t MmxChannelMasks[3];

using blit::Area;
using blit::Fmt555;
using blit::Fmt565;
using blit::MapArg;
using blit::RunArg;
using blit::RunLevels;
using blit::RunMode;

// ---------------------------------------------------------------------------
// Run-level streams.

RunLevelStream RunLevelStream::FromRows(std::vector<RunLevelRow> rows) {
  RunLevelStream s;
  s.rows_ = std::move(rows);
  return s;
}

namespace {
bool Fail(const char** error, const char* why) {
  if (error) *error = why;
  return false;
}

// Rows at `offsets` (in codes): a row has no terminator, so it ends where the
// next higher stored row begins, or at the end of the codes.
std::vector<RunLevelRow> BoundRows(const uint16_t* codes, size_t codeCount,
                                   std::span<const uint32_t> offsets) {
  // Example: offsets {4, 0, 4, 9} over 12 codes give starts {0, 4, 9}. Row 0 then covers codes 0
  // to 3, both rows at 4 cover 4 to 8, and the row at 9 covers 9 to 11. Duplicates share one
  // range, and an offset equal to codeCount gives an empty row.
  std::vector<uint32_t> starts(offsets.begin(), offsets.end());
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::vector<RunLevelRow> rows(offsets.size());
  for (size_t r = 0; r < offsets.size(); ++r) {
    const auto next = std::upper_bound(starts.begin(), starts.end(), offsets[r]);
    const size_t end = next == starts.end() ? codeCount : *next;
    rows[r].codes = codes + offsets[r];
    rows[r].count = static_cast<uint32_t>(end - offsets[r]);
  }
  return rows;
}
}  // namespace

bool RunLevelStream::FromCodeOffsets(const uint16_t* codes, size_t codeCount,
                                     std::span<const uint32_t> offsets, RunLevelStream* out,
                                     const char** error) {
  // Null codes are accepted only with a count of zero, where every row is empty.
  if (!codes && codeCount) return Fail(error, "run codes missing");
  // Keeping every offset at most codeCount keeps end - offset in BoundRows from wrapping.
  for (uint32_t off : offsets)
    if (off > codeCount) return Fail(error, "run row offset outside the codes");
  RunLevelStream s;
  s.rows_ = BoundRows(codes, codeCount, offsets);
  *out = std::move(s);
  return true;
}

bool RunLevelStream::ParseOffsetTable(std::span<const uint8_t> data, uint32_t rowCount,
                                      RunLevelStream* out, const char** error) {
  // The product is 64-bit, so a huge rowCount cannot wrap before it is compared with the data
  // size.
  const uint64_t tableBytes = uint64_t{rowCount} * 4;
  if (tableBytes > data.size()) return Fail(error, "run table is larger than its data");
  // The codes are the little-endian 16-bit words after the table; an odd trailing byte is ignored.
  const size_t codeCount = static_cast<size_t>((data.size() - tableBytes) / 2);
  std::vector<uint32_t> offsets(rowCount);
  for (uint32_t r = 0; r < rowCount; ++r) {
    const uint8_t* p = data.data() + size_t{r} * 4;
    const uint32_t off = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
    // Offsets are in bytes from the start of data and must land inside the codes, their end
    // included. Example: with rowCount 2, tableBytes is 8; offset 8 is code 0, and offset 12 is
    // code 2.
    if (off < tableBytes || off > tableBytes + uint64_t{codeCount} * 2)
      return Fail(error, "run row offset outside the codes");
    if (off % 2 != 0) return Fail(error, "run row offset is odd");
    offsets[r] = static_cast<uint32_t>((off - tableBytes) / 2);
  }
  RunLevelStream s;
  // The codes are copied into owned_, and the rows are bounded over that copy rather than over
  // data.
  s.owned_.resize(codeCount);
  const uint8_t* codes = data.data() + tableBytes;
  for (size_t i = 0; i < codeCount; ++i)
    s.owned_[i] = static_cast<uint16_t>(codes[2 * i] | codes[2 * i + 1] << 8);
  s.rows_ = BoundRows(s.owned_.data(), codeCount, offsets);
  *out = std::move(s);
  return true;
}

// ---------------------------------------------------------------------------
// Set-up.

void FreePixelTables() {
  delete[] BlitHalfTable;
  delete[] BlitLowBitsTable;
  BlitHalfTable = nullptr;
  BlitLowBitsTable = nullptr;
}

void BuildPixelTables(bool is565) {
  FreePixelTables();
  // The luma weights are scaled by 16, so Grey adds three entries and shifts right by 4. For c =
  // 31 the entries are 148, 291 and 57; their sum 496 >> 4 gives 31.
  static constexpr double kWeights[3] = {0.299, 0.587, 0.114};
  for (int c = 0; c < 32; ++c) {
    for (int ch = 0; ch < 3; ++ch) {
      // Nearest integer, ties to even (the default rounding mode).
      GreyWeightTables[ch][c] = static_cast<uint16_t>(std::lrint(kWeights[ch] * 16.0 * c));
    }
    for (int t = 0; t < 4; ++t) {
      for (int ch = 0; ch < 3; ++ch)
        TintTables[ch][t][c] = static_cast<uint16_t>(t == ch + 1 ? std::min(2 * c, 31) : c);
    }
  }
  // The blitters compute the 50 percent blend without these tables; they stay
  // for code that blends single pixels. Without memory they are left out.
  BlitHalfTable = new (std::nothrow) uint16_t[65536];
  BlitLowBitsTable = new (std::nothrow) uint16_t[65536];
  // If either allocation fails, both are freed, so the tables are present together or not at all.
  if (!BlitHalfTable || !BlitLowBitsTable) {
    FreePixelTables();
    return;
  }
  FillHalfTables(is565, BlitHalfTable, BlitLowBitsTable);
}

void RebuildPixelTables(bool is565) { BuildPixelTables(is565); }

void InitMmxChannelMasks(uint8_t is565) {
  // Copies a 16-bit mask into all four 16-bit lanes of a 64-bit word.
  auto four = [](uint64_t m) { return m | m << 16 | m << 32 | m << 48; };
  MmxChannelMasks[0] = four(is565 ? 0xF800 : 0x7C00);
  MmxChannelMasks[1] = four(is565 ? 0x07E0 : 0x03E0);
  MmxChannelMasks[2] = four(0x001F);
}

void SetBlitFlipFlags(int32_t mirror, int32_t flip) {
  BlitFlipFlags = static_cast<uint8_t>((flip ? 2 : 0) | (mirror ? 1 : 0));
}

void ResetBlitTable() {
  FreePixelTables();
  BlitTable = BlitFunctions{};
}

int32_t InitBlitTable(int32_t format) {
  // The old pixel tables are freed first. They are rebuilt below only for the two known formats.
  ResetBlitTable();
  BlitPixelFormat = format;
  BlitUseMmx = 1;
  BlitUseVectorRuns = kBlitVectorRunsBuilt;
  BlitWideRuns = 2;
  // Aggregate initialisation is positional, so this order must match the member order of
  // BlitFunctions.
  BlitTable = BlitFunctions{
      &Blit16Copy,      &Blit16Invert,      &Blit16Keyed,      &Blit16KeyColor,
      &Blit16Half,      &Blit16Grey,        &Blit16GreyKeyed,  &Blit8Copy,
      &Blit8CopyLocal,  &Blit8Keyed,        &Blit16Fade,       &Blit16FadeKeyed,
      &Blit16FadeMap,   &Blit16Blend,       &Blit16BlendKeyed, &Blit16BlendMap,
      &Blit16Screen,    &Blit16AlphaLayer,  &Blit16RunBlend,   &Blit16RunBlendPtr,
      &Blit16RunFade,   &Blit16RunFadeTwo,  &Blit16RunFadeFloor, &Blit16Add,
  };
  if (format == kPixelFormat565) {
    BuildPixelTables(true);
    InitMmxChannelMasks(1);
    return 1;
  }
  if (format == kPixelFormat555) {
    BuildPixelTables(false);
    InitMmxChannelMasks(0);
    return 1;
  }
  // For an unknown format the table is still filled, but there are no pixel tables, and
  // QV_PIXEL_DISPATCH draws nothing.
  return 0;
}

// ---------------------------------------------------------------------------
// Per-pixel forms.

namespace {

// Pixel channel access and per-channel operations for format F. Red sits at F::RShift, green at
// bit 5 masked by F::GMax, and blue in the low five bits.
template <class F>
struct Px {
  static int R(uint16_t p) { return (p >> F::RShift) & 31; }
  static int G(uint16_t p) { return (p >> 5) & F::GMax; }
  static int B(uint16_t p) { return p & 31; }
  static uint16_t Pack(int r, int g, int b) {
    return static_cast<uint16_t>(r << F::RShift | g << 5 | b);
  }

  // level/32 of a plus the rest of b, per channel. Level 32 gives a and 0 gives b. Example: red 31
  // over red 0 at level 16 gives 496 >> 5 = 15.
  static uint16_t Mix(uint16_t a, uint16_t b, int level) {
    const int inv = 32 - level;
    return Pack((R(a) * level + R(b) * inv) >> 5, (G(a) * level + G(b) * inv) >> 5,
                (B(a) * level + B(b) * inv) >> 5);
  }
  // The floor of the mean of every channel, as HalfTable and LowBitsTable
  // give it.
  static uint16_t Half(uint16_t a, uint16_t b) {
    // Per channel this is (a >> 1) + (b >> 1) plus one when both low bits are set. Example: 3 and
    // 5 give 1 + 2 + 1 = 4; 3 and 6 give 1 + 3 = 4, the floor of 4.5.
    return static_cast<uint16_t>(((a & F::HalfMask) >> 1) + ((b & F::HalfMask) >> 1) +
                                 (a & b & F::LowBits));
  }
  static uint16_t Grey(uint16_t p, uint32_t tint) {
    // Green is taken as its top five bits, so it indexes the 32-entry tables in either format.
    // GreyGShift puts the grey back in the green field. The clamp keeps y at most 31.
    const int r5 = R(p), g5 = (p >> F::GTop5Shift) & 31, b5 = B(p);
    const int y = std::min((GreyWeightTables[0][r5] + GreyWeightTables[1][g5] +
                            GreyWeightTables[2][b5]) >> 4, 31);
    return static_cast<uint16_t>(TintTables[0][tint][y] << F::RShift |
                                 TintTables[1][tint][y] << F::GreyGShift | TintTables[2][tint][y]);
  }
  static uint16_t Screen(uint16_t s, uint16_t d) {
    constexpr int gs = F::GMax + 1;
    // Per channel this is s + (1 - s)·d, in units of 32, or of GMax + 1 for green. Example: red 16
    // over red 16 gives (512 + 256) >> 5 = 24.
    const int r = ((32 * R(s) + (32 - R(s)) * R(d)) >> 5);
    const int g = (gs * G(s) + (gs - G(s)) * G(d)) / gs;
    const int b = ((32 * B(s) + (32 - B(s)) * B(d)) >> 5);
    return Pack(std::min(r, 31), std::min(g, F::GMax), std::min(b, 31));
  }
  static uint16_t Add(uint16_t s, uint16_t d) {
    return Pack(std::min(R(s) + R(d), 31), std::min(G(s) + G(d), F::GMax),
                std::min(B(s) + B(d), 31));
  }
  // The source over the destination weighted by w (0 to 32), clamped.
  static uint16_t AddOver(uint16_t s, uint16_t d, int w) {
    // With w = 32 this is a clamped add; with w = 0 the source replaces the destination.
    return Pack(std::min((32 * R(s) + R(d) * w) >> 5, 31), std::min((32 * G(s) + G(d) * w) >> 5, F::GMax),
                std::min((32 * B(s) + B(d) * w) >> 5, 31));
  }
  static uint16_t Layer(uint16_t s, uint16_t d, uint16_t alpha) {
    // The alpha word always holds three 5-bit fields at bits 10, 5 and 0, whatever F is. Each
    // destination channel is kept by (32 - alpha)/32, and the full source is added on top.
    const int ar = (alpha >> 10) & 31, ag = (alpha >> 5) & 31, ab = alpha & 31;
    return Pack(std::min((32 * R(s) + (32 - ar) * R(d)) >> 5, 31),
                std::min((32 * G(s) + (32 - ag) * G(d)) >> 5, F::GMax),
                std::min((32 * B(s) + (32 - ab) * B(d)) >> 5, 31));
  }
};

// Runs px(i, s, d) -> new d for every pixel: rowFn(j) gives px for row j.
template <class Src = uint16_t, class RowFn>
[[gnu::always_inline]] inline void ForPixels(const Area& a, bool mirror, RowFn rowFn) {
  // The source is read left to right. When mirrored, the destination row is written from its far
  // end, and px still receives the source index i.
  const int32_t w = a.w;
  for (int32_t j = 0; j < a.h; ++j) {
    const Src* s = a.SrcRow<Src>(j);
    uint16_t* d = a.DstRow(j);
    auto px = rowFn(j);
    if (!mirror) {
      for (int32_t i = 0; i < w; ++i) d[i] = px(i, s[i], d[i]);
    } else {
      for (int32_t i = 0; i < w; ++i) {
        uint16_t& t = d[w - 1 - i];
        t = px(i, s[i], t);
      }
    }
  }
}

// The same for an operation of one format: nothing for another format.
#define QV_PIXEL_DISPATCH(call)                              \
  switch (BlitPixelFormat) {                                 \
    case kPixelFormat565: { using F = Fmt565; call; break; } \
    case kPixelFormat555: { using F = Fmt555; call; break; } \
    default: break;                                          \
  }

template <class F>
QV_BLIT_CLONES void GreyPx(const Area& a, bool mirror, uint32_t tint, bool keyed, uint16_t key) {
  tint = blit::ClampTint(tint);
  ForPixels(a, mirror, [&](int32_t) {
    return [&](int32_t, uint16_t s, uint16_t d) {
      return keyed && s == key ? d : Px<F>::Grey(s, tint);
    };
  });
}

template <class F>
QV_BLIT_CLONES void MixConstPx(const Area& a, bool mirror, uint16_t colour, uint16_t level, bool keyed,
                uint16_t key) {
  level = blit::ClampLevel(level);
  ForPixels(a, mirror, [&](int32_t) {
    return [&](int32_t, uint16_t s, uint16_t d) {
      return keyed && s == key ? d : Px<F>::Mix(s, colour, level);
    };
  });
}

template <class F>
QV_BLIT_CLONES void BlendPx(const Area& a, bool mirror, uint16_t level, bool keyed, uint16_t key) {
  level = blit::ClampLevel(level);
  ForPixels(a, mirror, [&](int32_t) {
    return [&](int32_t, uint16_t s, uint16_t d) {
      return keyed && s == key ? d : Px<F>::Mix(s, d, level);
    };
  });
}

// Level map: fade towards colour (fade) or blend over the destination.
template <class F>
QV_BLIT_CLONES void MapPx(const Area& a, bool mirror, const MapArg& map, bool fade, uint16_t colour) {
  ForPixels(a, mirror, [&](int32_t j) {
    // Each row fetches its own line of levels. Every pixel's level is clamped before mixing.
    const uint16_t* m = map.Row(a, j);
    return [&, m](int32_t i, uint16_t s, uint16_t d) {
      return Px<F>::Mix(s, fade ? colour : d, blit::ClampLevel(m[i]));
    };
  });
}

template <class F>
QV_BLIT_CLONES void ScreenPx(const Area& a, bool mirror) {
  ForPixels(a, mirror, [](int32_t) {
    return [](int32_t, uint16_t s, uint16_t d) { return Px<F>::Screen(s, d); };
  });
}

template <class F>
QV_BLIT_CLONES void AddPx(const Area& a, bool mirror) {
  ForPixels(a, mirror, [](int32_t) {
    return [](int32_t, uint16_t s, uint16_t d) { return Px<F>::Add(s, d); };
  });
}

template <class F>
QV_BLIT_CLONES void LayerPx(const Area& a, bool mirror, const MapArg& alpha) {
  ForPixels(a, mirror, [&](int32_t j) {
    const uint16_t* m = alpha.Row(a, j);
    return [m](int32_t i, uint16_t s, uint16_t d) { return Px<F>::Layer(s, d, m[i]); };
  });
}

template <class F>
QV_BLIT_CLONES void HalfPx(const Area& a, bool mirror) {
  ForPixels(a, mirror, [](int32_t) {
    // A source pixel of 0 leaves the destination as it was.
    return [](int32_t, uint16_t s, uint16_t d) { return s == 0 ? d : Px<F>::Half(s, d); };
  });
}

// The per-pixel run loop: the levels a chunk at a time, a mirrored request
// written from the row's far end. Inlined into each caller's clones.
template <class Mix>
[[gnu::always_inline]] inline void EachRunPixel(const Area& a, bool mirror, RunLevels& levels, Mix mix) {
  // lv leaves room past the chunk, and Fill produces n levels for the pixels of this chunk.
  uint16_t lv[blit::kRunChunk + blit::kRunPad];
  const int32_t w = a.w;
  for (int32_t j = 0; j < a.h; ++j) {
    const uint16_t* s = a.SrcRow(j);
    uint16_t* d = a.DstRow(j);
    levels.StartRow(a, j);
    for (int32_t i0 = 0; i0 < w; i0 += blit::kRunChunk) {
      const int32_t n = std::min(blit::kRunChunk, w - i0);
      levels.Fill(lv, n);
      for (int32_t i = 0; i < n; ++i) {
        // Only the destination column is reversed when mirrored; the source pixel and the level
        // advance forwards.
        const int32_t col = mirror ? w - 1 - (i0 + i) : i0 + i;
        d[col] = mix(s[i0 + i], d[col], lv[i]);
      }
    }
  }
}

template <class F>
QV_BLIT_CLONES void RunPx(const Area& a, bool mirror, RunLevels& levels, uint16_t colour) {
  // Blend mixes with the destination. Every other run mode mixes towards the constant colour.
  const bool blend = levels.mode == RunMode::Blend;
  EachRunPixel(a, mirror, levels,
               [blend, colour](uint16_t s, uint16_t d, uint16_t l) { return Px<F>::Mix(s, blend ? d : colour, l); });
}

template <class F>
QV_BLIT_CLONES void RunAddPx(const Area& a, bool mirror, RunLevels& levels) {
  EachRunPixel(a, mirror, levels, [](uint16_t s, uint16_t d, uint16_t l) {
    // A higher level keeps less of the destination under the added source.
    return Px<F>::AddOver(s, d, blit::kMaxLevel - blit::ClampLevel(l));
  });
}

QV_BLIT_CLONES void KeyedPx(const Area& a, bool mirror, uint16_t key) {
  ForPixels(a, mirror, [key](int32_t) {
    return [key](int32_t, uint16_t s, uint16_t d) { return s == key ? d : s; };
  });
}

// Makes the area of a 16-bit source; false when there is nothing to draw.
bool Area16(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx, uint32_t dy,
            uint32_t dp, int32_t flip, Area* a) {
  // Two bytes per source pixel. A nonzero flip is passed on to MakeArea.
  return blit::MakeArea(src, r, sp, 2, dst, dx, dy, dp, flip != 0, a);
}

// The packed forms are taken only when they are enabled and the draw is not mirrored.
bool UsePacked(int32_t mirror) { return BlitUseMmx != 0 && mirror == 0; }

void RunDispatch(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx,
                 uint32_t dy, uint32_t dp, int32_t mirror, int32_t flip, RunLevels& levels,
                 uint16_t colour) {
  // FadeTwo needs a second row stream; without the first, or the second when FadeTwo asks for it,
  // nothing is drawn.
  if (!levels.r1.rows || (levels.mode == RunMode::FadeTwo && !levels.r2.rows)) return;
  Area a;
  if (!Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  // Mirrored frames are drawn by the per-pixel form rather than dropped.
  if (UsePacked(mirror)) {
    blit::PackedRun(a, levels, colour);
    return;
  }
  QV_PIXEL_DISPATCH(RunPx<F>(a, mirror != 0, levels, colour))
}

}  // namespace

// ---------------------------------------------------------------------------
// Copies.

void Blit16Copy(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx, uint32_t dy,
                uint32_t dp, int32_t mirror, int32_t flip) {
  Area a;
  if (!Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  if (!mirror) {
    // memmove: a rectangle may be copied onto itself.
    for (int32_t j = 0; j < a.h; ++j) std::memmove(a.DstRow(j), a.SrcRow(j), size_t(a.w) * 2);
    return;
  }
  ForPixels(a, true, [](int32_t) { return [](int32_t, uint16_t s, uint16_t) { return s; }; });
}

void Blit16Invert(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx,
                  uint32_t dy, uint32_t dp, int32_t mirror, int32_t flip) {
  Area a;
  if (!Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  ForPixels(a, mirror != 0, [](int32_t) {
    return [](int32_t, uint16_t s, uint16_t) { return static_cast<uint16_t>(~s); };
  });
}

void Blit16Keyed(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx,
                 uint32_t dy, uint32_t dp, int32_t mirror, int32_t flip) {
  // A keyed copy with the key colour 0.
  Blit16KeyColor(src, r, sp, 0, dst, dx, dy, dp, mirror, flip);
}

void Blit16KeyColor(const void* src, const Rect* r, uint32_t sp, uint16_t key, void* dst,
                    uint32_t dx, uint32_t dy, uint32_t dp, int32_t mirror, int32_t flip) {
  Area a;
  if (!Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  if (UsePacked(mirror)) {
    blit::PackedKeyed(a, key);
    return;
  }
  // A mirrored keyed copy has a packed form too, used whenever packed forms are enabled.
  if (BlitUseMmx != 0) {
    blit::PackedKeyedMirrored(a, key);
    return;
  }
  KeyedPx(a, mirror != 0, key);
}

namespace {
void Blit8(const void* src, const Rect* r, uint32_t sp, const uint16_t* palette, void* dst,
           uint32_t dx, uint32_t dy, uint32_t dp, int32_t mirror, int32_t flip, bool keyed) {
  Area a;
  if (!palette || !blit::MakeArea(src, r, sp, 1, dst, dx, dy, dp, flip != 0, &a)) return;
  // When VectorPalette has drawn the area it returns true; otherwise the per-pixel loop below
  // draws it.
  if (blit::VectorPalette(a, palette, keyed, mirror != 0)) return;
  // The key test is on the index: index 0 is skipped whatever palette[0] is.
  ForPixels<uint8_t>(a, mirror != 0, [&](int32_t) {
    return [&](int32_t, uint8_t s, uint16_t d) { return keyed && s == 0 ? d : palette[s]; };
  });
}
}  // namespace

void Blit8Copy(const void* src, const Rect* r, uint32_t sp, const uint16_t* palette, void* dst,
               uint32_t dx, uint32_t dy, uint32_t dp, int32_t mirror, int32_t flip) {
  Blit8(src, r, sp, palette, dst, dx, dy, dp, mirror, flip, false);
}

void Blit8CopyLocal(const void* src, const Rect* r, uint32_t sp, const uint16_t* palette,
                    void* dst, uint32_t dx, uint32_t dy, uint32_t dp, int32_t mirror,
                    int32_t flip) {
  if (!palette) return;
  std::array<uint16_t, 256> local;
  // Copies 256 entries, so the palette must hold at least 256.
  std::memcpy(local.data(), palette, sizeof local);
  Blit8(src, r, sp, local.data(), dst, dx, dy, dp, mirror, flip, false);
}

void Blit8Keyed(const void* src, const Rect* r, uint32_t sp, const uint16_t* palette, void* dst,
                uint32_t dx, uint32_t dy, uint32_t dp, int32_t mirror, int32_t flip) {
  Blit8(src, r, sp, palette, dst, dx, dy, dp, mirror, flip, true);
}

// ---------------------------------------------------------------------------
// Blends and table-driven effects.

void Blit16Half(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx, uint32_t dy,
                uint32_t dp, int32_t mirror, int32_t flip) {
  Area a;
  if (!Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  if (UsePacked(mirror)) {
    blit::PackedHalf(a);
    return;
  }
  QV_PIXEL_DISPATCH(HalfPx<F>(a, mirror != 0))
}

namespace {
void Grey(const void* src, const Rect* r, uint32_t sp, bool keyed, uint16_t key, void* dst,
          uint32_t dx, uint32_t dy, uint32_t dp, uint32_t tint, int32_t mirror, int32_t flip) {
  Area a;
  if (!Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  if (UsePacked(mirror)) {
    blit::PackedGrey(a, tint, keyed, key);
    return;
  }
  QV_PIXEL_DISPATCH(GreyPx<F>(a, mirror != 0, tint, keyed, key))
}
}  // namespace

void Blit16Grey(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx, uint32_t dy,
                uint32_t dp, uint32_t tint, int32_t mirror, int32_t flip) {
  Grey(src, r, sp, false, 0, dst, dx, dy, dp, tint, mirror, flip);
}

void Blit16GreyKeyed(const void* src, const Rect* r, uint32_t sp, uint16_t key, void* dst,
                     uint32_t dx, uint32_t dy, uint32_t dp, uint32_t tint, int32_t mirror,
                     int32_t flip) {
  Grey(src, r, sp, true, key, dst, dx, dy, dp, tint, mirror, flip);
}

namespace {
void Fade(const void* src, const Rect* r, uint32_t sp, uint16_t colour, bool keyed, uint16_t key,
          void* dst, uint32_t dx, uint32_t dy, uint32_t dp, uint16_t level, int32_t mirror,
          int32_t flip) {
  Area a;
  if (!Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  if (UsePacked(mirror)) {
    blit::PackedFade(a, colour, level, keyed, key);
    return;
  }
  QV_PIXEL_DISPATCH(MixConstPx<F>(a, mirror != 0, colour, level, keyed, key))
}

void Blend(const void* src, const Rect* r, uint32_t sp, bool keyed, uint16_t key, void* dst,
           uint32_t dx, uint32_t dy, uint32_t dp, uint16_t level, int32_t mirror, int32_t flip) {
  Area a;
  if (!Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  if (UsePacked(mirror)) {
    blit::PackedBlend(a, level, keyed, key);
    return;
  }
  QV_PIXEL_DISPATCH(BlendPx<F>(a, mirror != 0, level, keyed, key))
}
}  // namespace

void Blit16Fade(const void* src, const Rect* r, uint32_t sp, uint16_t colour, void* dst,
                uint32_t dx, uint32_t dy, uint32_t dp, uint16_t level, int32_t mirror,
                int32_t flip) {
  Fade(src, r, sp, colour, false, 0, dst, dx, dy, dp, level, mirror, flip);
}

void Blit16FadeKeyed(const void* src, const Rect* r, uint32_t sp, uint16_t colour, uint16_t key,
                     void* dst, uint32_t dx, uint32_t dy, uint32_t dp, uint16_t level,
                     int32_t mirror, int32_t flip) {
  Fade(src, r, sp, colour, true, key, dst, dx, dy, dp, level, mirror, flip);
}

void Blit16FadeMap(const void* src, const Rect* r, uint32_t sp, uint16_t colour, void* dst,
                   uint32_t dx, uint32_t dy, uint32_t dp, const void* mapBase, uint32_t mapPitch,
                   int32_t mirror, int32_t flip) {
  Area a;
  // Without a level map nothing is drawn.
  if (!mapBase || !Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  const MapArg map{static_cast<const uint8_t*>(mapBase), mapPitch};
  if (UsePacked(mirror)) {
    blit::PackedFadeMap(a, colour, map);
    return;
  }
  QV_PIXEL_DISPATCH(MapPx<F>(a, mirror != 0, map, true, colour))
}

void Blit16Blend(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx, uint32_t dy,
                 uint32_t dp, uint16_t level, int32_t mirror, int32_t flip) {
  Blend(src, r, sp, false, 0, dst, dx, dy, dp, level, mirror, flip);
}

void Blit16BlendKeyed(const void* src, const Rect* r, uint32_t sp, uint16_t key, void* dst,
                      uint32_t dx, uint32_t dy, uint32_t dp, uint16_t level, int32_t mirror,
                      int32_t flip) {
  Blend(src, r, sp, true, key, dst, dx, dy, dp, level, mirror, flip);
}

void Blit16BlendMap(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx,
                    uint32_t dy, uint32_t dp, const void* mapBase, uint32_t mapPitch,
                    int32_t mirror, int32_t flip) {
  Area a;
  if (!mapBase || !Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  const MapArg map{static_cast<const uint8_t*>(mapBase), mapPitch};
  if (UsePacked(mirror)) {
    blit::PackedBlendMap(a, map);
    return;
  }
  QV_PIXEL_DISPATCH(MapPx<F>(a, mirror != 0, map, false, 0))
}

void Blit16Screen(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx,
                  uint32_t dy, uint32_t dp, int32_t mirror, int32_t flip) {
  Area a;
  if (!Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  if (UsePacked(mirror)) {
    blit::PackedScreen(a);
    return;
  }
  QV_PIXEL_DISPATCH(ScreenPx<F>(a, mirror != 0))
}

void Blit16AlphaLayer(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx,
                      uint32_t dy, uint32_t dp, const void* alphaBase, uint32_t alphaPitch,
                      int32_t mirror, int32_t flip) {
  Area a;
  if (!alphaBase || !Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  const MapArg alpha{static_cast<const uint8_t*>(alphaBase), alphaPitch};
  if (UsePacked(mirror)) {
    blit::PackedAlphaLayer(a, alpha);
    return;
  }
  QV_PIXEL_DISPATCH(LayerPx<F>(a, mirror != 0, alpha))
}

void Blit16AlphaLayerSimple(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx,
                            uint32_t dy, uint32_t dp, const void* alphaBase, uint32_t alphaPitch) {
  Area a;
  // Never mirrored or flipped, and always drawn per pixel, even when the packed forms are enabled.
  if (!alphaBase || !Area16(src, r, sp, dst, dx, dy, dp, 0, &a)) return;
  const MapArg alpha{static_cast<const uint8_t*>(alphaBase), alphaPitch};
  QV_PIXEL_DISPATCH(LayerPx<F>(a, false, alpha))
}

void Blit16Add(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx, uint32_t dy,
               uint32_t dp, int32_t mirror, int32_t flip) {
  Area a;
  if (!Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  if (UsePacked(mirror)) {
    blit::PackedAdd(a);
    return;
  }
  QV_PIXEL_DISPATCH(AddPx<F>(a, mirror != 0))
}

void Blit16ScaleChannels(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx,
                         uint32_t dy, uint32_t dp, uint16_t redFactor, uint16_t greenFactor,
                         uint16_t blueFactor) {
  Area a;
  // Flip comes from bit 1 of this thread's BlitFlipFlags; there is no mirror, and the packed form
  // is always used.
  if (!Area16(src, r, sp, dst, dx, dy, dp, (BlitFlipFlags & 2) != 0, &a)) return;
  blit::PackedScaleChannels(a, redFactor, greenFactor, blueFactor);
}

// ---------------------------------------------------------------------------
// Run-coded levels.

void Blit16RunBlend(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx,
                    uint32_t dy, uint32_t dp, const RunLevelStream* rows, uint8_t firstLength,
                    uint8_t firstLevel, uint16_t skip, int32_t mirror, int32_t flip) {
  // Only the first run argument is set; the second stays empty because Blend reads one stream.
  RunLevels levels{RunMode::Blend, RunArg{rows, firstLength, firstLevel, skip}, {}, 0, {}, {}};
  RunDispatch(src, r, sp, dst, dx, dy, dp, mirror, flip, levels, 0);
}

void Blit16RunBlendPtr(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx,
                       uint32_t dy, uint32_t dp, const RunLevelStream* rows, uint8_t firstLength,
                       uint8_t firstLevel, uint16_t skip, int32_t mirror, int32_t flip) {
  Blit16RunBlend(src, r, sp, dst, dx, dy, dp, rows, firstLength, firstLevel, skip, mirror, flip);
}

void Blit16RunAlphaLayer(const void* src, const Rect* r, uint32_t sp, void* dst, uint32_t dx, uint32_t dy, uint32_t dp,
                         const RunLevelStream* rows, uint8_t firstLength, uint8_t firstLevel, uint16_t skip,
                         int32_t mirror, int32_t flip) {
  // This path skips RunDispatch, so it checks the rows itself, and it has no packed form.
  if (!rows) return;
  RunLevels levels{RunMode::Blend, RunArg{rows, firstLength, firstLevel, skip}, {}, 0, {}, {}};
  Area a;
  if (!Area16(src, r, sp, dst, dx, dy, dp, flip, &a)) return;
  QV_PIXEL_DISPATCH(RunAddPx<F>(a, mirror != 0, levels))
}

void Blit16RunFade(const void* src, const Rect* r, uint32_t sp, uint16_t colour, void* dst,
                   uint32_t dx, uint32_t dy, uint32_t dp, const RunLevelStream* rows,
                   uint8_t firstLength, uint8_t firstLevel, uint16_t skip, int32_t mirror,
                   int32_t flip) {
  RunLevels levels{RunMode::Fade, RunArg{rows, firstLength, firstLevel, skip}, {}, 0, {}, {}};
  RunDispatch(src, r, sp, dst, dx, dy, dp, mirror, flip, levels, colour);
}

void Blit16RunFadeFloor(const void* src, const Rect* r, uint32_t sp, uint16_t colour, void* dst,
                        uint32_t dx, uint32_t dy, uint32_t dp, uint16_t floor,
                        const RunLevelStream* rows, uint8_t firstLength, uint8_t firstLevel,
                        uint16_t skip, int32_t mirror, int32_t flip) {
  RunLevels levels{RunMode::FadeFloor, RunArg{rows, firstLength, firstLevel, skip}, {},
                   blit::ClampLevel(floor), {}, {}};
  RunDispatch(src, r, sp, dst, dx, dy, dp, mirror, flip, levels, colour);
}

void Blit16RunFadeTwo(const void* src, const Rect* r, uint32_t sp, uint16_t colour, void* dst,
                      uint32_t dx, uint32_t dy, uint32_t dp, const RunLevelStream* rows1,
                      uint8_t firstLength1, uint8_t firstLevel1, uint16_t skip1,
                      const RunLevelStream* rows2, uint8_t firstLength2, uint8_t firstLevel2,
                      uint16_t skip2, int32_t mirror, int32_t flip) {
  RunLevels levels{RunMode::FadeTwo, RunArg{rows1, firstLength1, firstLevel1, skip1},
                   RunArg{rows2, firstLength2, firstLevel2, skip2}, 0, {}, {}};
  RunDispatch(src, r, sp, dst, dx, dy, dp, mirror, flip, levels, colour);
}
