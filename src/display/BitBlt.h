#pragma once
// The blitters: every software copy between 16-bit pixel buffers.
//
// Every operation takes the source base, a pointer to the source Rect
// {top, left, bottom, right} (bottom and right exclusive), the source pitch in
// bytes, its own leading arguments, the destination base, the destination x
// and y in pixels, the destination pitch in bytes, its own trailing arguments,
// and mirror (horizontal) and flip (vertical) last. Source pixel
// (left + i, top + j) lands on column x + i (x + w - 1 - i when mirrored) and
// row y + j (y + h - 1 - j when flipped). Operations do no clipping: the
// caller keeps the rectangle inside both buffers. 16-bit buffers are 2-byte
// aligned with even pitches. Source and destination are distinct buffers, or
// one buffer with the rectangle mapped onto itself without mirror or flip.
//
// Two-form operations run a packed form (16-bit lanes, many pixels per vector
// step) for unmirrored draws and the per-pixel form otherwise; both give
// identical pixels except for the grey operations, whose two grey formulas
// differ on purpose. A mirrored draw of a run-coded operation goes through a
// per-pixel form too, rather than being dropped.
//
// Levels, tints and run levels are clamped to their tables (levels 0..32,
// tints 0..3). No operation keeps per-call values in shared storage, so
// different threads may draw into different buffers at once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "display/GrafPort.h"
#include "display/PixelTables.h"

// ---------------------------------------------------------------------------
// Run-coded levels.

// Codes of one row: each (run length << 8) | level. A run of length 0 is
// passed over; levels above 32 count as 32. `count` bounds the row: the
// decoder never reads past it, and pixels beyond the row's last run get
// level 0.
struct RunLevelRow {
  const uint16_t* codes = nullptr;
  uint32_t count = 0;
};

// Rows of run codes, indexed by source row. A view: the codes belong to the
// image or light map that holds them, and must outlive the view's use.
class RunLevelStream {
 public:
  RunLevelStream() = default;
  // Parsed rows point into the stream's own codes: it moves, never copies.
  RunLevelStream(RunLevelStream&&) = default;
  RunLevelStream& operator=(RunLevelStream&&) = default;
  RunLevelStream(const RunLevelStream&) = delete;
  RunLevelStream& operator=(const RunLevelStream&) = delete;

  // Rows given directly (for instance row pointers and run counts of an alpha
  // map). A row without codes draws at level 0 after the first run.
  static RunLevelStream FromRows(std::vector<RunLevelRow> rows);

  // Rows stored as `rowCount` little-endian u32 byte offsets followed by
  // little-endian u16 codes, offsets counted from the start of the table, as
  // image planes keep them. Each row ends where the next higher row starts or
  // at the end of the data. False, with `error` set, when the table does not
  // fit, an offset lies outside the codes, or an offset is odd. The codes are
  // copied, so the data need not outlive the stream.
  static bool ParseOffsetTable(std::span<const uint8_t> data, uint32_t rowCount,
                               RunLevelStream* out, const char** error = nullptr);

  // Rows at `offsets` counted in codes from `codes` (for instance a light
  // map's row table over its run data), bounded the same way. False, with
  // `error` set, when an offset lies past the codes. A view: the codes are not
  // copied.
  static bool FromCodeOffsets(const uint16_t* codes, size_t codeCount,
                              std::span<const uint32_t> offsets, RunLevelStream* out,
                              const char** error = nullptr);

  uint32_t RowCount() const { return static_cast<uint32_t>(rows_.size()); }
  // An empty row for a row index outside the stream.
  RunLevelRow Row(uint32_t row) const { return row < rows_.size() ? rows_[row] : RunLevelRow{}; }

 private:
  std::vector<RunLevelRow> rows_;
  std::vector<uint16_t> owned_;  // codes of a parsed table
};

// ---------------------------------------------------------------------------
// Operation signatures.

using Blit16Fn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst,
                          uint32_t dx, uint32_t dy, uint32_t dstPitch, int32_t mirror, int32_t flip);
using Blit16KeyFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch, uint16_t key,
                             void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch, int32_t mirror,
                             int32_t flip);
using Blit16GreyFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst,
                              uint32_t dx, uint32_t dy, uint32_t dstPitch, uint32_t tint,
                              int32_t mirror, int32_t flip);
using Blit16GreyKeyedFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch,
                                   uint16_t key, void* dst, uint32_t dx, uint32_t dy,
                                   uint32_t dstPitch, uint32_t tint, int32_t mirror, int32_t flip);
using Blit8Fn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch,
                         const uint16_t* palette, void* dst, uint32_t dx, uint32_t dy,
                         uint32_t dstPitch, int32_t mirror, int32_t flip);
using Blit16FadeFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch,
                              uint16_t colour, void* dst, uint32_t dx, uint32_t dy,
                              uint32_t dstPitch, uint16_t level, int32_t mirror, int32_t flip);
using Blit16FadeKeyedFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch,
                                   uint16_t colour, uint16_t key, void* dst, uint32_t dx,
                                   uint32_t dy, uint32_t dstPitch, uint16_t level, int32_t mirror,
                                   int32_t flip);
using Blit16FadeMapFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch,
                                 uint16_t colour, void* dst, uint32_t dx, uint32_t dy,
                                 uint32_t dstPitch, const void* mapBase, uint32_t mapPitch,
                                 int32_t mirror, int32_t flip);
using Blit16LevelFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst,
                               uint32_t dx, uint32_t dy, uint32_t dstPitch, uint16_t level,
                               int32_t mirror, int32_t flip);
using Blit16LevelKeyedFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch,
                                    uint16_t key, void* dst, uint32_t dx, uint32_t dy,
                                    uint32_t dstPitch, uint16_t level, int32_t mirror,
                                    int32_t flip);
// Level map (Blit16BlendMap) or alpha image (Blit16AlphaLayer): a 16-bit image
// aligned with the source.
using Blit16MapFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst,
                             uint32_t dx, uint32_t dy, uint32_t dstPitch, const void* mapBase,
                             uint32_t mapPitch, int32_t mirror, int32_t flip);
using Blit16RunBlendFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch,
                                  void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch,
                                  const RunLevelStream* rows, uint8_t firstLength,
                                  uint8_t firstLevel, uint16_t skip, int32_t mirror, int32_t flip);
using Blit16RunFadeFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch,
                                 uint16_t colour, void* dst, uint32_t dx, uint32_t dy,
                                 uint32_t dstPitch, const RunLevelStream* rows, uint8_t firstLength,
                                 uint8_t firstLevel, uint16_t skip, int32_t mirror, int32_t flip);
using Blit16RunFadeFloorFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch,
                                      uint16_t colour, void* dst, uint32_t dx, uint32_t dy,
                                      uint32_t dstPitch, uint16_t floor, const RunLevelStream* rows,
                                      uint8_t firstLength, uint8_t firstLevel, uint16_t skip,
                                      int32_t mirror, int32_t flip);
using Blit16RunFadeTwoFn = void (*)(const void* src, const Rect* srcRect, uint32_t srcPitch,
                                    uint16_t colour, void* dst, uint32_t dx, uint32_t dy,
                                    uint32_t dstPitch, const RunLevelStream* rows1,
                                    uint8_t firstLength1, uint8_t firstLevel1, uint16_t skip1,
                                    const RunLevelStream* rows2, uint8_t firstLength2,
                                    uint8_t firstLevel2, uint16_t skip2, int32_t mirror,
                                    int32_t flip);

// The 24 operations, in table order, each entry named after its operation.
struct BlitFunctions {
  Blit16Fn Blit16Copy = nullptr;
  Blit16Fn Blit16Invert = nullptr;
  Blit16Fn Blit16Keyed = nullptr;
  Blit16KeyFn Blit16KeyColor = nullptr;
  Blit16Fn Blit16Half = nullptr;
  Blit16GreyFn Blit16Grey = nullptr;
  Blit16GreyKeyedFn Blit16GreyKeyed = nullptr;
  Blit8Fn Blit8Copy = nullptr;
  Blit8Fn Blit8CopyLocal = nullptr;
  Blit8Fn Blit8Keyed = nullptr;
  Blit16FadeFn Blit16Fade = nullptr;
  Blit16FadeKeyedFn Blit16FadeKeyed = nullptr;
  Blit16FadeMapFn Blit16FadeMap = nullptr;
  Blit16LevelFn Blit16Blend = nullptr;
  Blit16LevelKeyedFn Blit16BlendKeyed = nullptr;
  Blit16MapFn Blit16BlendMap = nullptr;
  Blit16Fn Blit16Screen = nullptr;
  Blit16MapFn Blit16AlphaLayer = nullptr;
  Blit16RunBlendFn Blit16RunBlend = nullptr;
  Blit16RunBlendFn Blit16RunBlendPtr = nullptr;
  Blit16RunFadeFn Blit16RunFade = nullptr;
  Blit16RunFadeTwoFn Blit16RunFadeTwo = nullptr;
  Blit16RunFadeFloorFn Blit16RunFadeFloor = nullptr;
  Blit16Fn Blit16Add = nullptr;
};

// ---------------------------------------------------------------------------
// Globals, written only by the set-up operations.

extern BlitFunctions BlitTable;
// 1: unmirrored draws use the packed forms. Set by InitBlitTable; clearing it
// sends every draw to the per-pixel forms.
extern int32_t BlitUseMmx;
// 1: the run-coded fades (one level stream, two, or one over a floor), the
// blends and fades at one level and the 50 percent blend run their vector
// forms, a register of pixels a step, and so do the 8-bit palette copies where
// AVX-512 may be used (else they stay per pixel); 0: the packed loops above
// and per-pixel palette copies. Set by InitBlitTable to kBlitVectorRunsBuilt
// (0 in a build with QV_NO_BLIT_SSE2 or for a processor without SSE2); both
// forms give the same pixels.
extern int32_t BlitUseVectorRuns;
extern const int32_t kBlitVectorRunsBuilt;
// The widest registers those forms may use where the processor has them: 2
// AVX-512, 1 AVX2, 0 SSE2 only (all give the same pixels). Set to 2 by
// InitBlitTable.
extern int32_t BlitWideRuns;
// The form the run-coded fades take now: 0 the packed loops, 1 SSE2, 2 AVX2,
// 3 AVX-512.
int32_t BlitRunFadeForm();
// 1 RGB565 or 2 RGB555; chooses the per-pixel form.
extern int32_t BlitPixelFormat;
// Bit 1 = rows bottom-up, bit 0 = mirror. Read only by Blit16ScaleChannels,
// which takes no flip argument; per thread.
extern thread_local uint8_t BlitFlipFlags;

// Per channel c = 0..31: red 0.299, green 0.587, blue 0.114 times 16c.
extern uint16_t GreyWeightTables[3][32];
// Per output channel (red, green, blue), tint 0..3 and grey level 0..31.
extern uint16_t TintTables[3][4][32];
// The blitters' own 50 percent blend tables (65,536 entries each).
extern uint16_t* BlitHalfTable;
extern uint16_t* BlitLowBitsTable;
// Red, green and blue masks of the format, each repeated four times. The
// packed forms are compiled per format and need them not; they stay for
// code that works on four pixels in a 64-bit word.
extern uint64_t MmxChannelMasks[3];

// ---------------------------------------------------------------------------
// Set-up.

// Fills the table for format 1 or 2 and builds the pixel tables; 1, or 0 for
// another format (then the tables and masks are not built).
int32_t InitBlitTable(int32_t format);
// Frees the pixel tables and clears every table entry.
void ResetBlitTable();
void BuildPixelTables(bool is565);
void RebuildPixelTables(bool is565);
void FreePixelTables();
void InitMmxChannelMasks(uint8_t is565);
void SetBlitFlipFlags(int32_t mirror, int32_t flip);

// ---------------------------------------------------------------------------
// Operations (the entries the table points to).

// Copies: per-pixel only, both formats (whole pixel values move).
void Blit16Copy(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst, uint32_t dx,
                uint32_t dy, uint32_t dstPitch, int32_t mirror, int32_t flip);
void Blit16Invert(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst, uint32_t dx,
                  uint32_t dy, uint32_t dstPitch, int32_t mirror, int32_t flip);
void Blit16Keyed(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst, uint32_t dx,
                 uint32_t dy, uint32_t dstPitch, int32_t mirror, int32_t flip);
void Blit16KeyColor(const void* src, const Rect* srcRect, uint32_t srcPitch, uint16_t key,
                    void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch, int32_t mirror,
                    int32_t flip);
// 8-bit indexed source (one byte per pixel) through 256 palette pixels; a
// null palette draws nothing.
void Blit8Copy(const void* src, const Rect* srcRect, uint32_t srcPitch, const uint16_t* palette,
               void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch, int32_t mirror,
               int32_t flip);
void Blit8CopyLocal(const void* src, const Rect* srcRect, uint32_t srcPitch,
                    const uint16_t* palette, void* dst, uint32_t dx, uint32_t dy,
                    uint32_t dstPitch, int32_t mirror, int32_t flip);
void Blit8Keyed(const void* src, const Rect* srcRect, uint32_t srcPitch, const uint16_t* palette,
                void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch, int32_t mirror,
                int32_t flip);

// Blends and table-driven effects.
void Blit16Half(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst, uint32_t dx,
                uint32_t dy, uint32_t dstPitch, int32_t mirror, int32_t flip);
void Blit16Grey(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst, uint32_t dx,
                uint32_t dy, uint32_t dstPitch, uint32_t tint, int32_t mirror, int32_t flip);
void Blit16GreyKeyed(const void* src, const Rect* srcRect, uint32_t srcPitch, uint16_t key,
                     void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch, uint32_t tint,
                     int32_t mirror, int32_t flip);
void Blit16Fade(const void* src, const Rect* srcRect, uint32_t srcPitch, uint16_t colour,
                void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch, uint16_t level,
                int32_t mirror, int32_t flip);
void Blit16FadeKeyed(const void* src, const Rect* srcRect, uint32_t srcPitch, uint16_t colour,
                     uint16_t key, void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch,
                     uint16_t level, int32_t mirror, int32_t flip);
void Blit16FadeMap(const void* src, const Rect* srcRect, uint32_t srcPitch, uint16_t colour,
                   void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch, const void* mapBase,
                   uint32_t mapPitch, int32_t mirror, int32_t flip);
void Blit16Blend(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst, uint32_t dx,
                 uint32_t dy, uint32_t dstPitch, uint16_t level, int32_t mirror, int32_t flip);
void Blit16BlendKeyed(const void* src, const Rect* srcRect, uint32_t srcPitch, uint16_t key,
                      void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch, uint16_t level,
                      int32_t mirror, int32_t flip);
void Blit16BlendMap(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst,
                    uint32_t dx, uint32_t dy, uint32_t dstPitch, const void* mapBase,
                    uint32_t mapPitch, int32_t mirror, int32_t flip);
void Blit16Screen(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst, uint32_t dx,
                  uint32_t dy, uint32_t dstPitch, int32_t mirror, int32_t flip);
void Blit16AlphaLayer(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst,
                      uint32_t dx, uint32_t dy, uint32_t dstPitch, const void* alphaBase,
                      uint32_t alphaPitch, int32_t mirror, int32_t flip);
void Blit16Add(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst, uint32_t dx,
               uint32_t dy, uint32_t dstPitch, int32_t mirror, int32_t flip);
// Outside the table: the alpha layer without mirror or flip, and per-channel
// scaling by factors in 32nds (rows bottom-up when BlitFlipFlags bit 1 is set).
void Blit16AlphaLayerSimple(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst,
                            uint32_t dx, uint32_t dy, uint32_t dstPitch, const void* alphaBase,
                            uint32_t alphaPitch);
void Blit16ScaleChannels(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst,
                         uint32_t dx, uint32_t dy, uint32_t dstPitch, uint16_t redFactor,
                         uint16_t greenFactor, uint16_t blueFactor);

// Run-coded levels. The first run stands before the stored codes of every
// row; skip counts row pixels (first run included) before the drawn part. A
// null stream draws nothing. Mirrored draws are drawn too.
void Blit16RunBlend(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst,
                    uint32_t dx, uint32_t dy, uint32_t dstPitch, const RunLevelStream* rows,
                    uint8_t firstLength, uint8_t firstLevel, uint16_t skip, int32_t mirror,
                    int32_t flip);
void Blit16RunBlendPtr(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst,
                       uint32_t dx, uint32_t dy, uint32_t dstPitch, const RunLevelStream* rows,
                       uint8_t firstLength, uint8_t firstLevel, uint16_t skip, int32_t mirror,
                       int32_t flip);
void Blit16RunFade(const void* src, const Rect* srcRect, uint32_t srcPitch, uint16_t colour,
                   void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch,
                   const RunLevelStream* rows, uint8_t firstLength, uint8_t firstLevel,
                   uint16_t skip, int32_t mirror, int32_t flip);
void Blit16RunFadeFloor(const void* src, const Rect* srcRect, uint32_t srcPitch, uint16_t colour,
                        void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch, uint16_t floor,
                        const RunLevelStream* rows, uint8_t firstLength, uint8_t firstLevel,
                        uint16_t skip, int32_t mirror, int32_t flip);
void Blit16RunFadeTwo(const void* src, const Rect* srcRect, uint32_t srcPitch, uint16_t colour,
                      void* dst, uint32_t dx, uint32_t dy, uint32_t dstPitch,
                      const RunLevelStream* rows1, uint8_t firstLength1, uint8_t firstLevel1,
                      uint16_t skip1, const RunLevelStream* rows2, uint8_t firstLength2,
                      uint8_t firstLevel2, uint16_t skip2, int32_t mirror, int32_t flip);
// Outside the table: the source added over the destination by the run-coded
// levels, the destination weighted by 32 - level, every channel limited to
// its maximum. Arguments as for Blit16RunBlend.
void Blit16RunAlphaLayer(const void* src, const Rect* srcRect, uint32_t srcPitch, void* dst, uint32_t dx, uint32_t dy,
                         uint32_t dstPitch, const RunLevelStream* rows, uint8_t firstLength, uint8_t firstLevel,
                         uint16_t skip, int32_t mirror, int32_t flip);
