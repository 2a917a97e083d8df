#include "display/HalfEncodedAlpha.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "core/ByteOrder.h"
#include "core/FastFile.h"
#include "core/General2.h"

namespace {

std::atomic<uint64_t> g_alphaStamps{0};

// Appends a run to the *count runs of out, merging it into the last one when
// the levels match and the lengths fit in one run.
void AppendMerged(uint16_t* out, size_t* count, uint32_t length, uint32_t level) {
  if (length == 0) return;
  if (*count > 0 && alpharun::Level(out[*count - 1]) == level && alpharun::Length(out[*count - 1]) + length <= 255) {
    out[*count - 1] = alpharun::Make(alpharun::Length(out[*count - 1]) + length, level);
    return;
  }
  out[(*count)++] = alpharun::Make(length, level);
}

// Builds a row from pixels handed in stretch by stretch: pixels of one level
// are held until the level changes, then written as runs of 255 and the
// rest. The stretch is kept in registers, not read back from the row.
struct StretchWriter {
  uint16_t* out;
  size_t made = 0;
  uint32_t level = 0, length = 0;

  [[gnu::always_inline]] void Add(uint32_t n, uint32_t at) {
    if (n == 0) return;
    if (at != level) {
      Flush();
      level = at;
    }
    length += n;
  }
  [[gnu::always_inline]] void Flush() {
    for (; length > 255; length -= 255) out[made++] = alpharun::Make(255, level);
    if (length > 0) out[made++] = alpharun::Make(length, level);
    length = 0;
  }
  size_t Finish() {
    Flush();
    return made;
  }
};

}  // namespace

// ---------------------------------------------------------------------------
// HEASession

int32_t HEASession::Load(const char* name, FastFile* archive) {
  if (!name || !archive || !archive->IsOpen()) return 0;
  FastFileHandle* h = archive->OpenEntry(name);
  if (!h) return 0;
  const uint8_t* data = archive->GetData(h);
  const int32_t size = FastFile::GetSize(h);
  FastFile::CloseEntry(h);
  if (!data || size <= 0) return 0;
  return LoadData(data, static_cast<size_t>(size));
}

int32_t HEASession::LoadData(const uint8_t* data, size_t size) {
  if (!data || size < kHeaderBytes) return 0;
  const uint32_t width = LoadLE32(data + 28), height = LoadLE32(data + 32), c = LoadLE32(data + 36);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || c == 0) return 0;
  const uint64_t columnBytes = uint64_t{c} * 4;
  const uint64_t rowBytes = uint64_t{height} * c * 4;
  const uint64_t runStart = kHeaderBytes + columnBytes + rowBytes;
  if (runStart > size) return 0;
  const int32_t firstColumn = static_cast<int32_t>(LoadLE32(data + kHeaderBytes));
  if (firstColumn < 0 || static_cast<uint32_t>(firstColumn) >= width) return 0;
  const uint32_t rowWidth = width - static_cast<uint32_t>(firstColumn);
  const uint8_t* rowTable = data + kHeaderBytes + columnBytes;
  const uint8_t* runs = data + runStart;
  const uint64_t runUnits = (size - runStart) / 2;

  // Every row must reach its width inside the run data.
  std::vector<const uint16_t*> starts(height);
  std::vector<uint32_t> counts(height);
  for (uint32_t y = 0; y < height; ++y) {
    const uint64_t offset = LoadLE32(rowTable + 4 * uint64_t{y});
    uint64_t covered = 0, n = 0;
    while (covered < rowWidth) {
      if (offset + n >= runUnits) return 0;
      covered += LoadLE16(runs + 2 * (offset + n)) >> 8;
      ++n;
    }
    starts[y] = reinterpret_cast<const uint16_t*>(runs + 2 * offset);
    counts[y] = static_cast<uint32_t>(n);
  }
  Unload();
  data_ = data;
  originX_ = LoadLE32(data + 4);
  originY_ = LoadLE32(data + 8);
  cellOffset_ = LoadLE32(data + 24);
  width_ = width;
  height_ = height;
  firstColumn_ = firstColumn;
  rowStart_ = std::move(starts);
  rowCount_ = std::move(counts);
  return 1;
}

void HEASession::Unload() {
  data_ = nullptr;
  rowStart_ = {};
  rowCount_ = {};
  rows_ = {};
  counts_ = {};
  rect_ = Rect{};
  columnOffset_ = 0;
  width_ = height_ = 0;
}

int32_t HEASession::BuildRows(const Rect& rect) {
  if (!data_ || rect.IsEmpty()) return 0;
  Rect inside;
  const Rect whole{0, 0, static_cast<int32_t>(height_), static_cast<int32_t>(width_)};
  if (!IntersectRect(rect, whole, &inside) || !(inside == rect)) return 0;
  const size_t n = static_cast<size_t>(rect.bottom - rect.top);
  if (rows_.capacity() < n) {
    rows_ = {};
    counts_ = {};
    rows_.reserve(n);
    counts_.reserve(n);
  }
  rows_.clear();
  counts_.clear();
  for (size_t i = 0; i < n; ++i) {
    rows_.push_back(rowStart_[rect.top + i]);
    counts_.push_back(rowCount_[rect.top + i]);
  }
  columnOffset_ = rect.left - firstColumn_;
  rect_ = rect;
  return 1;
}

Point HEASession::CellToPixel(int32_t x, int32_t y) const {
  Point p;
  // Wrapping arithmetic: cells far outside the map give far-off pixels, never
  // an overflow.
  p.h = static_cast<int32_t>(28u * (static_cast<uint32_t>(x) - static_cast<uint32_t>(y) + cellOffset_) + originX_);
  p.v = static_cast<int32_t>(14u * (static_cast<uint32_t>(x) + static_cast<uint32_t>(y)) + originY_);
  return p;
}

// ---------------------------------------------------------------------------
// HalfEncodedAlpha

void HalfEncodedAlpha::Touch() { stamp_ = g_alphaStamps.fetch_add(1, std::memory_order_relaxed) + 1; }

void HalfEncodedAlpha::SetRow(int32_t y, uint16_t* row) {
  pointers_[static_cast<size_t>(padTop_ + y)] = row;
  // The padding aliases the edge rows.
  if (y == 0)
    for (int32_t i = 0; i < padTop_; ++i) pointers_[static_cast<size_t>(i)] = row;
  if (y == height_ - 1)
    for (size_t i = static_cast<size_t>(padTop_ + height_); i < pointers_.size(); ++i) pointers_[i] = row;
}

uint16_t* HalfEncodedAlpha::Reserve(int32_t y, size_t n) {
  uint16_t* row = Row(y);
  if (row != Slot(y) || n <= slotRuns_) return row;
  std::vector<uint16_t>& own = rows_[static_cast<size_t>(y)];
  if (own.size() < static_cast<size_t>(width_)) own.resize(static_cast<size_t>(width_));
  std::copy(row, row + counts_[static_cast<size_t>(y)], own.data());
  SetRow(y, own.data());
  return own.data();
}

void HalfEncodedAlpha::Store(int32_t y, const uint16_t* runs, size_t n) {
  uint16_t* to = Slot(y);
  if (n > slotRuns_) {
    std::vector<uint16_t>& own = rows_[static_cast<size_t>(y)];
    if (own.size() < static_cast<size_t>(width_)) own.resize(static_cast<size_t>(width_));
    to = own.data();
  }
  std::memcpy(to, runs, n * sizeof(uint16_t));
  counts_[static_cast<size_t>(y)] = static_cast<int32_t>(n);
  if (Row(y) != to) SetRow(y, to);
}

void HalfEncodedAlpha::Build(int32_t width, int32_t height, int32_t padTop, int32_t padBottom) {
  Touch();
  width_ = width;
  height_ = height;
  padTop_ = std::max(0, padTop);
  padBottom = std::max(0, padBottom);
  rows_.assign(static_cast<size_t>(height), {});
  counts_.assign(static_cast<size_t>(height), 0);
  slotRuns_ = std::min<size_t>(kSlotRuns, static_cast<size_t>(width));
  // The slots start on a cache line.
  slab_.assign(static_cast<size_t>(height) * slotRuns_ + kLineRuns, 0);
  const uintptr_t at = reinterpret_cast<uintptr_t>(slab_.data());
  slots_ = slab_.data() + (((at + kLineRuns * 2 - 1) & ~uintptr_t{kLineRuns * 2 - 1}) - at) / 2;
  pointers_.assign(static_cast<size_t>(padTop_ + height + padBottom), nullptr);
  for (int32_t i = 0; i < static_cast<int32_t>(pointers_.size()); ++i)
    pointers_[i] = Slot(std::clamp(i - padTop_, 0, height - 1));
  InvalidateAll();
}

int32_t HalfEncodedAlpha::Create(int32_t width, int32_t height, int32_t, int32_t padTop, int32_t padBottom) {
  Clear();
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return 0;
  Build(width, height, padTop, padBottom);
  for (int32_t y = 0; y < height; ++y)
    counts_[y] = MakeRuns(Reserve(y, static_cast<size_t>(width) / 255 + 1), width, 0);
  return 1;
}

int32_t HalfEncodedAlpha::CreateFromData(int32_t width, int32_t height, const uint8_t* data, size_t size) {
  Clear();
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || !data) return 0;
  const uint64_t table = uint64_t{static_cast<uint32_t>(height)} * 4;
  if (table > size) return 0;
  const uint64_t runBytes = size - table;
  for (int32_t y = 0; y < height; ++y)
    if (LoadLE32(data + 4 * y) > runBytes) return 0;
  Build(width, height, 0, 0);
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* p = data + table + LoadLE32(data + 4 * y);
    const uint8_t* end = data + size;
    std::vector<uint16_t> row;
    int32_t covered = 0;
    while (covered < width && end - p >= 2) {
      const uint16_t code = LoadLE16(p);
      p += 2;
      int32_t length = static_cast<int32_t>(alpharun::Length(code));
      if (length == 0) continue;
      length = std::min(length, width - covered);
      row.push_back(alpharun::Make(static_cast<uint32_t>(length), alpharun::Level(code)));
      covered += length;
    }
    // A row the data leaves short is completed at level 0.
    for (int32_t rest = width - covered; rest > 0; rest -= 255) row.push_back(alpharun::Make(std::min(rest, 255), 0));
    Store(y, row.data(), row.size());
  }
  return 1;
}

int32_t HalfEncodedAlpha::Clear() {
  const bool had = !rows_.empty();
  Touch();
  rows_ = {};
  slab_ = {};
  slots_ = nullptr;
  slotRuns_ = 0;
  pointers_ = {};
  counts_ = {};
  padTop_ = 0;
  width_ = height_ = 0;
  return had ? 1 : 0;
}

int32_t HalfEncodedAlpha::LevelAt(int32_t x, int32_t y) const {
  if (y < 0 || y >= height_ || x < 0 || x >= width_) return 0;
  int32_t start = 0;
  for (int32_t i = 0; i < counts_[y]; ++i) {
    start += static_cast<int32_t>(alpharun::Length(Row(y)[i]));
    if (x < start) return static_cast<int32_t>(alpharun::Level(Row(y)[i]));
  }
  return 0;
}

void HalfEncodedAlpha::AddDirtyRect(const Rect& rect) {
  Rect clipped;
  if (!IntersectRect(rect, Rect{0, 0, height_, width_}, &clipped)) return;
  if (dirty_.IsEmpty()) {
    dirty_ = clipped;
    return;
  }
  dirty_.top = std::min(dirty_.top, clipped.top);
  dirty_.left = std::min(dirty_.left, clipped.left);
  dirty_.bottom = std::max(dirty_.bottom, clipped.bottom);
  dirty_.right = std::max(dirty_.right, clipped.right);
}

int32_t HalfEncodedAlpha::MakeRuns(uint16_t* out, int32_t n, int32_t level) {
  int32_t count = 0;
  for (; n > 0; n -= 255) out[count++] = alpharun::Make(static_cast<uint32_t>(std::min(n, 255)), static_cast<uint32_t>(level));
  return count;
}

// The first run of row y that reaches past pixel x, and the pixel where it
// starts; the row's run count when x lies beyond the row.
void HalfEncodedAlpha::Locate(int32_t y, int32_t x, int32_t* index, int32_t* start) const {
  const uint16_t* row = Row(y);
  const int32_t count = counts_[y];
  int32_t i = 0, at = 0;
  for (; i < count; ++i) {
    const int32_t length = static_cast<int32_t>(alpharun::Length(row[i]));
    if (at + length > x) break;
    at += length;
  }
  *index = i;
  *start = at;
}

// The runs of [x, x + n) of row y into out (room for n runs), cut where the
// range cuts them; returns their number.
size_t HalfEncodedAlpha::Extract(int32_t y, int32_t x, int32_t n, uint16_t* out) const {
  int32_t i = 0, start = 0;
  Locate(y, x, &i, &start);
  return ExtractFrom(y, i, start, x, n, out);
}

size_t HalfEncodedAlpha::ExtractFrom(int32_t y, int32_t i, int32_t start, int32_t x, int32_t n, uint16_t* out) const {
  const uint16_t* row = Row(y);
  const int32_t count = counts_[y];
  const int32_t end = x + n;
  size_t made = 0;
  for (; i < count && start < end; ++i) {
    const int32_t length = static_cast<int32_t>(alpharun::Length(row[i]));
    const int32_t a = std::max(start, x), b = std::min(start + length, end);
    if (a < b) out[made++] = alpharun::Make(static_cast<uint32_t>(b - a), alpharun::Level(row[i]));
    start += length;
  }
  return made;
}

// Replaces the pixels [x, x + covered by span) of row y. The runs before and
// after the span are split where the span cuts them, and the span's first
// and last runs merge with their neighbours when the levels match and the
// lengths fit.
void HalfEncodedAlpha::Splice(int32_t y, int32_t x, const uint16_t* span, size_t spanCount) {
  int32_t n = 0;
  for (size_t k = 0; k < spanCount; ++k) n += static_cast<int32_t>(alpharun::Length(span[k]));
  if (n <= 0) return;
  // A span over the whole row is the row (its first run has nothing before
  // it to merge with, and nothing follows).
  if (x == 0 && n >= width_ && alpharun::Length(span[0]) != 0) {
    if (spanCount > static_cast<size_t>(width_)) return;
    Store(y, span, spanCount);
    return;
  }
  int32_t i = 0, start = 0;
  Locate(y, x, &i, &start);
  SpliceAt(y, i, start, x, n, span, spanCount);
}

// Splice with the first run that reaches past x already found (index i,
// starting at pixel start) and the span's width n. The runs before the one
// in front of the span stay where they are; the span with its two
// neighbours is built aside and the rest of the row moves once.
void HalfEncodedAlpha::SpliceAt(int32_t y, int32_t i, int32_t start, int32_t x, int32_t n, const uint16_t* span,
                                size_t spanCount) {
  uint16_t* row = Row(y);
  const int32_t rowCount = counts_[y];
  const int32_t end = x + n;
  const size_t room = spanCount + 3;
  if (spliced_.size() < room) spliced_.resize(room);
  uint16_t* out = spliced_.data();
  size_t count = 0;
  // The run before the span's place may take in the span's first run.
  const int32_t kept = i > 0 ? i - 1 : 0;
  if (i > 0) out[count++] = row[i - 1];
  if (i < rowCount && start < x)
    out[count++] = alpharun::Make(static_cast<uint32_t>(x - start), alpharun::Level(row[i]));
  if (spanCount > 0) {
    AppendMerged(out, &count, alpharun::Length(span[0]), alpharun::Level(span[0]));
    std::copy(span + 1, span + spanCount, out + count);
    count += spanCount - 1;
  }
  // Skip the replaced pixels; the run that holds the span's end keeps its rest.
  int32_t j = i;
  for (; j < rowCount; ++j) {
    const int32_t length = static_cast<int32_t>(alpharun::Length(row[j]));
    const int32_t runEnd = start + length;
    start = runEnd;
    if (runEnd <= end) continue;
    AppendMerged(out, &count, static_cast<uint32_t>(std::min(length, runEnd - end)), alpharun::Level(row[j]));
    ++j;
    break;
  }
  const size_t tail = static_cast<size_t>(rowCount - j);
  const size_t total = static_cast<size_t>(kept) + count + tail;
  if (total > static_cast<size_t>(width_)) return;  // cannot happen while every row covers the width
  row = Reserve(y, total);
  if (tail > 0) std::memmove(row + kept + count, row + j, tail * sizeof(uint16_t));
  std::memcpy(row + kept, out, count * sizeof(uint16_t));
  counts_[y] = static_cast<int32_t>(total);
}

int32_t HalfEncodedAlpha::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t level) {
  Rect r;
  const Rect want{y, x, static_cast<int32_t>(int64_t{y} + height), static_cast<int32_t>(int64_t{x} + width)};
  if (width <= 0 || height <= 0 || !IntersectRect(want, Rect{0, 0, height_, width_}, &r)) return 1;
  Touch();
  const size_t room = static_cast<size_t>(r.right - r.left) / 255 + 1;
  if (combined_.size() < room) combined_.resize(room);
  const size_t count = static_cast<size_t>(MakeRuns(combined_.data(), r.right - r.left, level & 63));
  for (int32_t row = r.top; row < r.bottom; ++row) Splice(row, r.left, combined_.data(), count);
  return 1;
}

int32_t HalfEncodedAlpha::Combine(int32_t x, int32_t y, int32_t width, int32_t height, const HalfEncodedAlpha& source,
                                  int32_t sourceX, int32_t sourceY, bool keepMax) {
  if (width <= 0 || height <= 0 || &source == this) return 1;
  Touch();
  Rect from;
  const Rect want{sourceY, sourceX, static_cast<int32_t>(int64_t{sourceY} + height),
                  static_cast<int32_t>(int64_t{sourceX} + width)};
  if (!IntersectRect(want, Rect{0, 0, source.height_, source.width_}, &from)) return 1;
  const int64_t dx = int64_t{x} + (from.left - sourceX), dy = int64_t{y} + (from.top - sourceY);
  const Rect placed{static_cast<int32_t>(dy), static_cast<int32_t>(dx),
                    static_cast<int32_t>(dy + from.bottom - from.top), static_cast<int32_t>(dx + from.right - from.left)};
  Rect to;
  if (!IntersectRect(placed, Rect{0, 0, height_, width_}, &to)) return 1;
  const int32_t sx = from.left + (to.left - placed.left), sy = from.top + (to.top - placed.top);
  const int32_t n = to.right - to.left;
  const size_t room = static_cast<size_t>(n) + 1;
  if (theirs_.size() < room) theirs_.resize(room);
  if (mine_.size() < room) mine_.resize(room);
  if (combined_.size() < room) combined_.resize(room);
  // A light placed whole hands over its rows as they are.
  const bool wholeRows = sx == 0 && n == source.width_;
  for (int32_t row = 0; row < to.bottom - to.top; ++row) {
    const int32_t y = to.top + row;
    const uint16_t* theirs = theirs_.data();
    size_t theirCount = 0;
    if (wholeRows) {
      theirs = source.Row(sy + row);
      theirCount = static_cast<size_t>(source.counts_[sy + row]);
    } else {
      theirCount = source.Extract(sy + row, sx, n, theirs_.data());
    }
    int32_t i = 0, start = 0;
    Locate(y, to.left, &i, &start);
    if (!keepMax) {
      if (to.left == 0 && n >= width_)
        Splice(y, to.left, theirs, theirCount);
      else
        SpliceAt(y, i, start, to.left, n, theirs, theirCount);
      continue;
    }
    const uint16_t* mine = mine_.data();
    const size_t mineCount = ExtractFrom(y, i, start, to.left, n, mine_.data());
    uint16_t* combined = combined_.data();
    size_t made = 0;
    size_t a = 0, b = 0;
    uint32_t leftA = mineCount == 0 ? 0 : alpharun::Length(mine[0]);
    uint32_t leftB = theirCount == 0 ? 0 : alpharun::Length(theirs[0]);
    while (a < mineCount && b < theirCount) {
      const uint32_t step = std::min(leftA, leftB);
      const uint32_t level = std::max(alpharun::Level(mine[a]), alpharun::Level(theirs[b]));
      // Equal levels that meet are merged, cut at 255 (a step is 255 at most,
      // so what the last run cannot take fits in one more).
      uint32_t rest = step;
      if (made > 0 && alpharun::Level(combined[made - 1]) == level && alpharun::Length(combined[made - 1]) < 255) {
        const uint32_t add = std::min(rest, 255 - alpharun::Length(combined[made - 1]));
        combined[made - 1] = alpharun::Make(alpharun::Length(combined[made - 1]) + add, level);
        rest -= add;
      }
      if (rest > 0) combined[made++] = alpharun::Make(rest, level);
      leftA -= step;
      leftB -= step;
      if (leftA == 0 && ++a < mineCount) leftA = alpharun::Length(mine[a]);
      if (leftB == 0 && ++b < theirCount) leftB = alpharun::Length(theirs[b]);
    }
    if (to.left == 0 && n >= width_)
      Splice(y, to.left, combined, made);
    else
      SpliceAt(y, i, start, to.left, n, combined, made);
  }
  return 1;
}

int32_t HalfEncodedAlpha::CombineRows(int32_t x, int32_t y, int32_t width, int32_t height,
                                      const HalfEncodedAlpha& source, int32_t sourceX, int32_t sourceY) {
  return Combine(x, y, width, height, source, sourceX, sourceY, false);
}

int32_t HalfEncodedAlpha::CombineRowsMax(int32_t x, int32_t y, int32_t width, int32_t height,
                                         const HalfEncodedAlpha& source, int32_t sourceX, int32_t sourceY) {
  return Combine(x, y, width, height, source, sourceX, sourceY, true);
}

bool HalfEncodedAlpha::BeginRows(int32_t* rowsTop, int32_t* rowsBottom, const Placed* placed, size_t count) {
  const int32_t top = *rowsTop = std::max(*rowsTop, 0);
  const int32_t bottom = *rowsBottom = std::min(*rowsBottom, height_);
  if (top >= bottom) return false;
  Touch();
  spans_.clear();
  for (size_t k = 0; k < count; ++k) {
    const HalfEncodedAlpha* source = placed[k].source;
    if (!source || source == this || source->pointers_.empty()) continue;
    const int64_t x = placed[k].x, y = placed[k].y;
    const int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(x + source->width_, width_);
    const int64_t first = std::max<int64_t>(y, top), last = std::min<int64_t>(y + source->height_, bottom);
    if (left >= right || first >= last) continue;
    spans_.push_back(PaintSpan{source->pointers_.data() + source->padTop_, source->counts_.data(),
                               static_cast<int32_t>(first), static_cast<int32_t>(last), static_cast<int32_t>(y),
                               static_cast<int32_t>(left), static_cast<int32_t>(right),
                               static_cast<int32_t>(left - x)});
  }
  return true;
}

int32_t HalfEncodedAlpha::PaintRows(int32_t top, int32_t bottom, int32_t level, const Placed* placed, size_t count,
                                    bool keepMax) {
  // Each source cut at the map's edges once: the rows and columns it covers.
  if (!BeginRows(&top, &bottom, placed, count)) return 1;
  const uint32_t base = static_cast<uint32_t>(level & 63);
  // Rows lie apart in memory, beyond what the processor fetches ahead by
  // itself: the rows a few ahead are asked for while this one is built.
  constexpr int32_t kAhead = 12;
  for (int32_t y = top; y < bottom; ++y) {
    if (y + kAhead < bottom) {
      __builtin_prefetch(Row(y + kAhead), 1);
      for (const PaintSpan& p : spans_)
        if (y + kAhead >= p.top && y + kAhead < p.bottom) __builtin_prefetch(p.rows[y + kAhead - p.origin]);
    }
    PaintRow(y, base, keepMax);
  }
  return 1;
}

void HalfEncodedAlpha::PaintRow(int32_t y, uint32_t base, bool keepMax) {
  cursors_.clear();
  for (const PaintSpan& p : spans_) {
    if (y < p.top || y >= p.bottom) continue;
    const uint16_t* runs = p.rows[y - p.origin];
    const int32_t runCount = p.counts[y - p.origin];
    // The source's columns left of the map are passed over.
    int32_t skip = p.skip;
    int32_t index = 0;
    for (; index < runCount && static_cast<int32_t>(alpharun::Length(runs[index])) <= skip; ++index)
      skip -= static_cast<int32_t>(alpharun::Length(runs[index]));
    if (index >= runCount) continue;
    cursors_.push_back(PaintCursor{runs, runCount, index, static_cast<int32_t>(alpharun::Length(runs[index])) - skip,
                                   p.left, p.right});
  }
  if (built_.size() < static_cast<size_t>(width_)) built_.resize(static_cast<size_t>(width_));
  uint16_t* out = built_.data();
  if (cursors_.empty()) {
    Store(y, out, static_cast<size_t>(MakeRuns(out, width_, static_cast<int32_t>(base))));
    return;
  }
  // Runs of one level follow as one stretch cut at 255, however they were
  // handed in: the row never needs more runs than it has pixels.
  StretchWriter row{out};
  if (cursors_.size() == 1) {
    // One source: dark, its runs, dark.
    const PaintCursor& c = cursors_[0];
    row.Add(static_cast<uint32_t>(c.start), base);
    int32_t at = c.start;
    for (int32_t index = c.index, left = c.left; at < c.end;) {
      const int32_t n = std::min(left, c.end - at);
      const uint32_t lit = alpharun::Level(c.runs[index]);
      row.Add(static_cast<uint32_t>(n), keepMax ? std::max(lit, base) : lit);
      at += n;
      if (++index >= c.count) break;
      left = static_cast<int32_t>(alpharun::Length(c.runs[index]));
    }
    row.Add(static_cast<uint32_t>(width_ - at), base);
    Store(y, out, row.Finish());
    return;
  }
  // Each step runs to the nearest edge of a run or a source.
  for (int32_t at = 0; at < width_;) {
    int32_t next = width_;
    uint32_t shown = base;
    for (const PaintCursor& c : cursors_) {
      if (c.start > at) {
        next = std::min(next, c.start);
      } else if (c.end > at) {
        next = std::min({next, c.end, at + c.left});
        const uint32_t lit = alpharun::Level(c.runs[c.index]);
        shown = keepMax ? std::max(shown, lit) : lit;
      }
    }
    const int32_t step = next - at;
    row.Add(static_cast<uint32_t>(step), shown);
    for (PaintCursor& c : cursors_) {
      if (c.start > at || c.end <= at) continue;
      c.left -= step;
      while (c.left == 0 && next < c.end) {
        // A row that ends short of its source's width ends the source there.
        if (++c.index >= c.count) {
          c.end = next;
          break;
        }
        c.left = static_cast<int32_t>(alpharun::Length(c.runs[c.index]));
      }
    }
    at = next;
  }
  Store(y, out, row.Finish());
}

int32_t HalfEncodedAlpha::MoveRows(int32_t top, int32_t bottom, int32_t dx, int32_t dy, int32_t level,
                                   const Placed* placed, size_t count, bool keepMax) {
  if (!BeginRows(&top, &bottom, placed, count)) return 1;
  const uint32_t base = static_cast<uint32_t>(level & 63);
  // The columns the move uncovers, [uncoveredLeft, uncoveredRight).
  const int64_t uncoveredLeft = dx >= 0 ? 0 : std::max<int64_t>(int64_t{width_} + dx, 0);
  const int64_t uncoveredRight = dx >= 0 ? std::min<int64_t>(dx, width_) : width_;
  const bool whole = uncoveredRight - uncoveredLeft >= width_;
  if (built_.size() < static_cast<size_t>(width_)) built_.resize(static_cast<size_t>(width_));
  // Rows are read before they are written over: a move down is made from
  // the bottom up.
  const int32_t first = dy > 0 ? bottom - 1 : top, last = dy > 0 ? top - 1 : bottom, step = dy > 0 ? -1 : 1;
  // The rows of the sources that reach the uncovered columns, found once:
  // they are painted, not moved.
  reaching_.clear();
  if (dx != 0)
    for (const PaintSpan& p : spans_)
      if (p.left < uncoveredRight && p.right > uncoveredLeft) reaching_.emplace_back(p.top, p.bottom);
  constexpr int32_t kAhead = 8;
  for (int32_t y = first; y != last; y += step) {
    const int64_t from = int64_t{y} - dy;
    const int64_t ahead = from + int64_t{step} * kAhead;
    if (ahead >= 0 && ahead < height_) __builtin_prefetch(Row(static_cast<int32_t>(ahead)));
    bool paint = whole || from < 0 || from >= height_;
    for (size_t k = 0; !paint && k < reaching_.size(); ++k)
      paint = y >= reaching_[k].first && y < reaching_[k].second;
    if (paint)
      PaintRow(y, base, keepMax);
    else
      MoveRow(y, static_cast<int32_t>(from), dx, base);
  }
  return 1;
}

void HalfEncodedAlpha::MoveRow(int32_t y, int32_t from, int32_t dx, uint32_t base) {
  const uint16_t* runs = Row(from);
  const int32_t runCount = counts_[static_cast<size_t>(from)];
  // The moved row has at most the runs read and those of the uncovered
  // columns: it is built straight in its slot when it surely fits there and
  // the slot is not the row read.
  const size_t most = static_cast<size_t>(runCount) + static_cast<size_t>(std::abs(int64_t{dx})) / 255 + 2;
  const bool inSlot = from != y && most <= slotRuns_;
  uint16_t* out = inSlot ? Slot(y) : built_.data();
  StretchWriter row{out};
  if (dx > 0) row.Add(static_cast<uint32_t>(dx), base);
  // The kept pixels [keepLeft, keepRight) of the row read.
  const int32_t keepLeft = std::max(-dx, 0), keepRight = width_ - std::max(dx, 0);
  int32_t i = 0, at = 0;
  // Runs wholly left of them are passed over; each run after adds its
  // pixels, cut at the edges, up to the one that reaches keepRight.
  for (; i < runCount && at + static_cast<int32_t>(alpharun::Length(runs[i])) <= keepLeft; ++i)
    at += static_cast<int32_t>(alpharun::Length(runs[i]));
  for (; i < runCount; ++i) {
    const int32_t next = at + static_cast<int32_t>(alpharun::Length(runs[i]));
    const int32_t a = std::max(at, keepLeft);
    if (next >= keepRight) {
      if (a < keepRight) row.Add(static_cast<uint32_t>(keepRight - a), alpharun::Level(runs[i]));
      break;
    }
    row.Add(static_cast<uint32_t>(next - a), alpharun::Level(runs[i]));
    at = next;
  }
  if (dx < 0) row.Add(static_cast<uint32_t>(-dx), base);
  const size_t made = row.Finish();
  if (!inSlot) {
    Store(y, out, made);
    return;
  }
  counts_[static_cast<size_t>(y)] = static_cast<int32_t>(made);
  if (Row(y) != out) SetRow(y, out);
}

int32_t HalfEncodedAlpha::SetRowRuns(int32_t y, int32_t x, int32_t n, const uint16_t* runs, int32_t runCount) {
  if (y < 0 || y >= height_ || x < 0 || x >= width_) return 0;
  n = std::min(n, width_ - x);
  Touch();
  const size_t room = static_cast<size_t>(std::max(n, 1));
  if (combined_.size() < room) combined_.resize(room);
  size_t count = 0;
  int32_t covered = 0;
  for (int32_t i = 0; runs && i < runCount && covered < n; ++i) {
    int32_t length = static_cast<int32_t>(alpharun::Length(runs[i]));
    if (length == 0) continue;
    length = std::min(length, n - covered);
    combined_[count++] = alpharun::Make(static_cast<uint32_t>(length), alpharun::Level(runs[i]));
    covered += length;
  }
  Splice(y, x, combined_.data(), count);
  return 1;
}

bool MapRectMirrored(const Rect& source, const Rect& dest, const Rect& clip, Rect* clippedSource, Rect* clippedDest,
                     bool mirrorX, bool mirrorY) {
  Rect s;
  if (!IntersectRect(source, clip, &s)) {
    *clippedSource = Rect{};
    *clippedDest = Rect{};
    return false;
  }
  const int32_t h = s.bottom - s.top, w = s.right - s.left;
  const int32_t top = dest.top + (mirrorY ? source.bottom - s.bottom : s.top - source.top);
  const int32_t left = dest.left + (mirrorX ? source.right - s.right : s.left - source.left);
  *clippedSource = s;
  *clippedDest = Rect{top, left, top + h, left + w};
  return true;
}
