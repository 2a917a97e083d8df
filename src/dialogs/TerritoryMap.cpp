// The territory file's reader, the territory grid and the reachable region.
#include "dialogs/TerritoryMap.h"

#include <algorithm>

#include "core/ByteCursor.h"
#include "core/FastFile.h"

// Ids other than these four give 0, which a record's owner field reads as held by nobody.
int32_t TerritoryMap::GetFixedOwner(int32_t id) {
  switch (id) {
    case 1:
      return 1;
    case 61:
      return 4;
    case 75:
      return 3;
    case 114:
      return 2;
    default:
      return 0;
  }
}

namespace {

// Reads one record after its id; false when it does not fit in the bytes
// (or a count is negative), and the list ends there.
bool ReadTerritoryRecord(LEReader& in, TerritoryRecord* out) {
  // Capping n at a quarter of the bytes left means resize never asks for more neighbours than the
  // bytes could fill. For example, 40 bytes left allow up to 10 ids, and a count of 11 is refused
  // before anything is allocated.
  const int32_t n = in.ReadI32();
  if (in.Failed() || n < 0 || static_cast<size_t>(n) > in.Remaining() / 4) return false;
  out->neighbours.resize(static_cast<size_t>(n));
  for (int32_t& id : out->neighbours) id = in.ReadI32();
  const int32_t m = in.ReadI32();
  // Each cell takes 8 bytes, so 40 bytes left allow at most 5 cells.
  if (in.Failed() || m < 0 || static_cast<size_t>(m) > in.Remaining() / 8) return false;
  out->cells.resize(static_cast<size_t>(m));
  for (TerritoryCell& c : out->cells) {
    c.x = in.ReadI32();
    c.y = in.ReadI32();
  }
  // A read that failed inside either loop still refuses the record here.
  return in.Ok();
}

// Both ends are inclusive: -4096 and 4096 pass, 4097 fails.
bool TerritoryCellInRange(const TerritoryCell& c) {
  return c.x >= -TerritoryMap::kCoordinateLimit && c.x <= TerritoryMap::kCoordinateLimit &&
         c.y >= -TerritoryMap::kCoordinateLimit && c.y <= TerritoryMap::kCoordinateLimit;
}

}  // namespace

// The 1x1 rectangle at the origin with one-cell grids keeps Index and Contains valid on an empty
// map, where only (0, 0) is inside.
void TerritoryMap::Clear() {
  table_.clear();
  reachable_.clear();
  rect_ = Rect{0, 0, 1, 1};
  grid_.assign(1, 0);
  mask_.assign(1, 0);
}

void TerritoryMap::Load(const uint8_t* bytes, size_t size) {
  Clear();
  // The bounds start at the first cell rather than at +-1000, so a map that
  // lies wholly beyond 1000 is not stretched back to it (and past the cap).
  bool anyCell = false;
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  // Null bytes are read as zero length, so the loop never runs and the map stays as Clear left it.
  LEReader in(bytes, bytes ? size : 0);
  // Fewer than 4 bytes cannot hold an id, so trailing bytes are ignored.
  while (in.Remaining() >= 4) {
    const int32_t id = in.ReadI32();
    if (id <= 0) break;
    TerritoryRecord record;
    if (!ReadTerritoryRecord(in, &record)) break;
    // A record with any out-of-range cell is skipped whole and reading goes on with the next
    // record, whereas a cut record ends the list.
    if (!std::all_of(record.cells.begin(), record.cells.end(), TerritoryCellInRange)) continue;
    for (const TerritoryCell& c : record.cells) {
      if (!anyCell) {
        minX = maxX = c.x;
        minY = maxY = c.y;
        anyCell = true;
      }
      minX = std::min(minX, c.x);
      minY = std::min(minY, c.y);
      maxX = std::max(maxX, c.x);
      maxY = std::max(maxY, c.y);
    }
    // emplace leaves an existing id untouched, so the first record stays, while this record's
    // cells have already widened the bounds above.
    table_.emplace(id, std::move(record));
  }
  // The fields are top, left, bottom and right. Cells with x from 10 to 12 and y from 5 to 7 give
  // {5, 10, 8, 13}, a 3 by 3 grid. With no cells it is {0, 0, 1, 1}.
  const Rect rect{minY, minX, maxY + 1, maxX + 1};
  // The size is checked only after all records are read, so an oversized map loses its records
  // too. For example, x from -600 to 600 gives a width of 1201, which is more than 1024.
  if (rect.Width() > kMaxGridSide || rect.Height() > kMaxGridSide) {
    Clear();
    return;
  }
  rect_ = rect;
  const size_t cells = static_cast<size_t>(rect_.Width()) * static_cast<size_t>(rect_.Height());
  grid_.assign(cells, 0);
  mask_.assign(cells, 0);
}

// A missing archive or entry still goes through Load, so the old map is cleared rather than kept.
void TerritoryMap::LoadFromArchive() {
  FastFile* archive = GetSetoaArchive();
  FastFileHandle* handle = archive && archive->IsOpen() ? archive->OpenEntry(kEntryName) : nullptr;
  if (!handle) {
    Load(nullptr, 0);
    return;
  }
  const uint8_t* data = archive->GetData(handle);
  const int32_t size = FastFile::GetSize(handle);
  FastFile::CloseEntry(handle);
  // A size of zero or less becomes 0, so nothing is read.
  Load(data, data && size > 0 ? static_cast<size_t>(size) : 0);
}

void TerritoryMap::RemoveUnlisted() {
  std::erase_if(table_, [](const auto& entry) { return entry.second.listed == 0; });
}

// The grid is not cleared first, so a cell of a removed territory keeps its old id unless another
// record paints over it.
void TerritoryMap::PaintGrid() {
  for (const auto& [id, record] : table_)
    for (const TerritoryCell& c : record.cells) SetTerritoryCell(c.x, c.y, id);
}

void TerritoryMap::UpdateReachable(int32_t currentId, int32_t wantedOwner) {
  reachable_.clear();
  // The walk must run before currentId is inserted, because AddReachable skips ids already in the
  // set and would otherwise stop at the start. currentId is added either way, even when it is
  // unknown or held by another owner.
  if (table_.count(currentId)) AddReachable(wantedOwner, currentId);
  reachable_.insert(currentId);
  // Only the cells of reachable territories end up as 1; every other cell is 0.
  std::fill(mask_.begin(), mask_.end(), 0);
  for (int32_t id : reachable_)
    if (const TerritoryRecord* record = Find(id))
      for (const TerritoryCell& c : record->cells) SetReachableCell(c.x, c.y, 1);
}

void TerritoryMap::AddReachable(int32_t wantedOwner, int32_t id) {
  // Depth first in file order, on a stack of its own: a chain as long as
  // the file is no deeper than one call.
  std::vector<int32_t> pending{id};
  while (!pending.empty()) {
    const int32_t at = pending.back();
    pending.pop_back();
    // An id can be pushed more than once, but only its first pop expands it, so cycles end.
    if (reachable_.count(at)) continue;
    const TerritoryRecord* record = Find(at);
    // A missing territory, or one held by another owner, stops the walk there and is not added.
    if (!record || record->owner != wantedOwner) continue;
    reachable_.insert(at);
    // Pushing in reverse makes the first-listed neighbour pop first, which gives the same order as
    // a recursive walk in file order.
    pending.insert(pending.end(), record->neighbours.rbegin(), record->neighbours.rend());
  }
}

// Writes outside the rectangle are dropped.
void TerritoryMap::SetTerritoryCell(int32_t x, int32_t y, int32_t id) {
  if (Contains(x, y)) *TerritoryCellAt(x, y) = id;
}

// Outside the rectangle the answer is 0, the same as an unpainted cell.
int32_t TerritoryMap::GetTerritoryAt(int32_t x, int32_t y) const { return Contains(x, y) ? grid_[Index(x, y)] : 0; }

void TerritoryMap::SetReachableCell(int32_t x, int32_t y, int32_t value) {
  if (Contains(x, y)) *ReachableCellAt(x, y) = value;
}

int32_t TerritoryMap::GetReachableAt(int32_t x, int32_t y) const { return Contains(x, y) ? mask_[Index(x, y)] : 0; }

// The pointer stays valid until that record is erased, because map nodes do not move.
TerritoryRecord* TerritoryMap::Find(int32_t id) {
  auto it = table_.find(id);
  return it == table_.end() ? nullptr : &it->second;
}

const TerritoryRecord* TerritoryMap::Find(int32_t id) const {
  auto it = table_.find(id);
  return it == table_.end() ? nullptr : &it->second;
}
