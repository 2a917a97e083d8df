#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "display/GrafPort.h"

class FastFile;

// Alpha levels 0 to 63 held as rows of runs. A run is a u16: run length 1 to
// 255 in the high byte, the level in the low 6 bits. The runs of a row add
// up to exactly the row's width.
namespace alpharun {
inline uint16_t Make(uint32_t length, uint32_t level) { return static_cast<uint16_t>((length << 8) | (level & 63)); }
inline uint32_t Length(uint16_t run) { return run >> 8; }
inline uint32_t Level(uint16_t run) { return run & 63; }
}  // namespace alpharun

// The light map of one map ("%06d.hea"), used in place from the mapped
// archive. Every table entry and row of the file is checked when it is
// loaded, so the rows handed out always hold runs covering the light map's
// width from the first column.
//
// File (u32 little-endian): word 1, 2 map origin x, y; word 6 cell offset;
// word 7 width; word 8 height; word 9 C; C column entries (the first is the
// pixel x where rows start); word8 x C row entries (the first word 8 are the
// offsets of the rows' runs in u16 units from the start of the run data);
// then the runs.
class HEASession {
 public:
  static constexpr size_t kHeaderBytes = 40;
  static constexpr uint32_t kMaxSide = 65535;

  HEASession() = default;
  virtual ~HEASession() = default;
  HEASession(const HEASession&) = delete;
  HEASession& operator=(const HEASession&) = delete;

  // 1 when the entry was found and is a sound light map; 0 otherwise (a
  // malformed file is refused as a whole and leaves the session unloaded).
  int32_t Load(const char* name, FastFile* archive);
  // The same over bytes the caller keeps alive.
  int32_t LoadData(const uint8_t* data, size_t size);
  bool IsLoaded() const { return data_ != nullptr; }
  void Unload();
  const uint8_t* GetData() const { return data_; }
  const Rect& GetRect() const { return rect_; }

  // Lists the rows of a rectangle wholly inside {0, 0, height, width}; 0
  // (the previous list kept) otherwise.
  int32_t BuildRows(const Rect& rect);
  const uint16_t* const* GetRows() const { return rows_.data(); }
  // Run counts of the listed rows (the codes that cover the row).
  const uint32_t* GetRowCounts() const { return counts_.data(); }
  int32_t GetRowCapacity() const { return static_cast<int32_t>(rows_.capacity()); }
  int32_t GetColumnOffset() const { return columnOffset_; }
  uint32_t GetWidth() const { return width_; }
  uint32_t GetHeight() const { return height_; }

  Point CellToPixel(int32_t x, int32_t y) const;

 private:
  const uint8_t* data_ = nullptr;
  uint32_t originX_ = 0, originY_ = 0, cellOffset_ = 0, width_ = 0, height_ = 0;
  int32_t firstColumn_ = 0;
  std::vector<const uint16_t*> rowStart_;  // per light-map row
  std::vector<uint32_t> rowCount_;
  Rect rect_;
  std::vector<const uint16_t*> rows_;
  std::vector<uint32_t> counts_;
  int32_t columnOffset_ = 0;
};

// An editable alpha map: the alpha layers of memory canvases, painted with
// rectangles and patterns.
class HalfEncodedAlpha {
 public:
  static constexpr int32_t kMaxSide = 65535;

  HalfEncodedAlpha() = default;
  virtual ~HalfEncodedAlpha() { Clear(); }
  HalfEncodedAlpha(const HalfEncodedAlpha&) = delete;
  HalfEncodedAlpha& operator=(const HalfEncodedAlpha&) = delete;

  // Level 0 everywhere. padTop and padBottom extra row pointers above and
  // below alias the first and last rows. 0 for an empty or oversized map.
  int32_t Create(int32_t width, int32_t height, int32_t unused, int32_t padTop, int32_t padBottom);
  // height u32 little-endian byte offsets (from the end of that table), then
  // each row's runs. Zero-length codes are skipped, a run is cut at the
  // width and a row the data leaves short is completed at level 0. 0, and no
  // map, when an offset lies outside the data.
  int32_t CreateFromData(int32_t width, int32_t height, const uint8_t* data, size_t size);
  int32_t Clear();

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  void GetBounds(Rect* out) const { *out = Rect{0, 0, height_, width_}; }
  // Row pointers; row 0 first, padding readable before and after.
  uint16_t* const* GetRows() const { return pointers_.empty() ? nullptr : pointers_.data() + padTop_; }
  const uint16_t* GetRow(int32_t y) const {
    return y >= 0 && y < height_ && !pointers_.empty() ? Row(y) : nullptr;
  }
  int32_t GetRunCount(int32_t y) const { return y >= 0 && y < height_ ? counts_[static_cast<size_t>(y)] : 0; }
  // Level of one pixel (for callers that need a single value).
  int32_t LevelAt(int32_t x, int32_t y) const;

  // Changes with every painting of the levels, and never repeats, not even
  // across maps: equal stamps mean the same levels in the same map.
  uint64_t GetStamp() const { return stamp_; }

  void ClearDirtyRect() { dirty_ = Rect{}; }
  void GetDirtyRect(Rect* out) const { *out = dirty_; }
  void InvalidateAll() { dirty_ = Rect{0, 0, height_, width_}; }
  void AddDirtyRect(const Rect& rect);

  int32_t FillRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t level);
  int32_t CombineRows(int32_t x, int32_t y, int32_t width, int32_t height, const HalfEncodedAlpha& source,
                      int32_t sourceX, int32_t sourceY);
  int32_t CombineRowsMax(int32_t x, int32_t y, int32_t width, int32_t height, const HalfEncodedAlpha& source,
                         int32_t sourceX, int32_t sourceY);
  // A whole source placed with its top-left pixel at (x, y).
  struct Placed {
    const HalfEncodedAlpha* source = nullptr;
    int32_t x = 0, y = 0;
  };
  // Makes rows [top, bottom) anew: one level throughout, then the sources
  // laid over it in order, each cut at the map's edges; where sources meet,
  // the brighter shows (keepMax) or the later one. The levels are those of
  // FillRect over the rows followed by CombineRowsMax (or CombineRows) of
  // each source; each row is built once, from left to right.
  int32_t PaintRows(int32_t top, int32_t bottom, int32_t level, const Placed* placed, size_t count, bool keepMax);
  // Rows [top, bottom) as PaintRows makes them, for a map last painted by
  // PaintRows with these sources each placed (dx, dy) back: a row is the one
  // dy above it moved dx across where that row lies in the map and no source
  // reaches the columns the move uncovers, and is painted otherwise. The rows
  // are read as they were before the call; a caller moving several ranges
  // moves the ones further along the move first.
  int32_t MoveRows(int32_t top, int32_t bottom, int32_t dx, int32_t dy, int32_t level, const Placed* placed,
                   size_t count, bool keepMax);
  // Splices runCount runs into row y at x over n pixels (n cut at the width
  // and at what the runs cover).
  int32_t SetRowRuns(int32_t y, int32_t x, int32_t n, const uint16_t* runs, int32_t runCount);

  // Runs of one level covering n pixels (255 per run, then the rest) into
  // out, which must hold n / 255 + 1 runs; returns their number.
  static int32_t MakeRuns(uint16_t* out, int32_t n, int32_t level);

 private:
  int32_t Combine(int32_t x, int32_t y, int32_t width, int32_t height, const HalfEncodedAlpha& source,
                  int32_t sourceX, int32_t sourceY, bool keepMax);
  void Splice(int32_t y, int32_t x, const uint16_t* span, size_t spanCount);
  void SpliceAt(int32_t y, int32_t i, int32_t start, int32_t x, int32_t n, const uint16_t* span, size_t spanCount);
  void Locate(int32_t y, int32_t x, int32_t* index, int32_t* start) const;
  size_t Extract(int32_t y, int32_t x, int32_t n, uint16_t* out) const;
  size_t ExtractFrom(int32_t y, int32_t i, int32_t start, int32_t x, int32_t n, uint16_t* out) const;
  void Build(int32_t width, int32_t height, int32_t padTop, int32_t padBottom);
  uint16_t* Row(int32_t y) const { return pointers_[static_cast<size_t>(padTop_ + y)]; }
  uint16_t* Slot(int32_t y) const { return slots_ + static_cast<size_t>(y) * slotRuns_; }
  // Points row y (and the padding that aliases it) at row.
  void SetRow(int32_t y, uint16_t* row);
  // Row y with room for n runs, its runs kept.
  uint16_t* Reserve(int32_t y, size_t n);
  // n runs as row y.
  void Store(int32_t y, const uint16_t* runs, size_t n);
  // Narrows [top, bottom) to the layer's rows: false when none are left.
  // Else marks the layer changed and cuts the sources at the map's edges and
  // at those rows into spans_.
  bool BeginRows(int32_t* top, int32_t* bottom, const Placed* placed, size_t count);
  // Builds row y from the fill level and spans_.
  void PaintRow(int32_t y, uint32_t base, bool keepMax);
  // Row y made of row from moved dx across, base where the move uncovers it.
  void MoveRow(int32_t y, int32_t from, int32_t dx, uint32_t base);
  void Touch();

  Rect dirty_;
  std::vector<uint16_t*> pointers_;
  // A row lives in its slot, one after another in slab_, while its runs fit
  // there: the rows of a layer lie together in a few cache lines, as few as
  // painting and drawing them touch. A row of more runs has a room of width
  // runs in rows_ (kept once made).
  static constexpr size_t kSlotRuns = 64;
  static constexpr size_t kLineRuns = 32;
  std::vector<uint16_t> slab_;
  uint16_t* slots_ = nullptr;
  size_t slotRuns_ = 0;
  std::vector<std::vector<uint16_t>> rows_;
  std::vector<int32_t> counts_;
  int32_t padTop_ = 0;
  int32_t width_ = 0, height_ = 0;
  uint64_t stamp_ = 0;
  // Working rows kept between calls, so that painting allocates nothing once
  // they have grown.
  std::vector<uint16_t> theirs_, mine_, combined_, spliced_, built_;
  // The sources of a PaintRows call cut at the map's edges: the map rows
  // and columns they cover, the map row of their first row, and the source
  // columns left of the map.
  struct PaintSpan {
    const uint16_t* const* rows;
    const int32_t* counts;
    int32_t top, bottom, origin, left, right, skip;
  };
  std::vector<PaintSpan> spans_;
  // The sources crossing the row being built, as PaintRows walks them.
  struct PaintCursor {
    const uint16_t* runs;
    int32_t count, index, left, start, end;
  };
  std::vector<PaintCursor> cursors_;
  // The rows [first, second) of the sources a MoveRows call paints.
  std::vector<std::pair<int32_t, int32_t>> reaching_;
};

// Clips a source rectangle and places the rest in the destination, counted
// from the opposite edge on a mirrored axis. False, both outputs empty, when
// nothing is left.
bool MapRectMirrored(const Rect& source, const Rect& dest, const Rect& clip, Rect* clippedSource, Rect* clippedDest,
                     bool mirrorX, bool mirrorY);
