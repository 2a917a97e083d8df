// The per-layer index of animated tiles and their visible cells.
#include "world/TileCellIndex.h"

#include <cstddef>

// Back to counting state with no entries.
void TileCellIndex::Clear() {
  entries_ = {};
  positions_ = {};
  state_ = 0;
}

// A lower-bound search over entries sorted by tile. Example: for tiles {3,7,9} and tile 8, lo ends
// at 2, which is where 8 would be inserted.
int32_t TileCellIndex::IndexOf(uint16_t tile) const {
  int32_t lo = 0, hi = EntryCount();
  while (lo < hi) {
    const int32_t mid = (lo + hi) / 2;
    if (entries_[static_cast<size_t>(mid)].tile < tile) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

const TileCellIndex::Entry* TileCellIndex::Find(uint16_t tile) const {
  const int32_t i = IndexOf(tile);
  return i < EntryCount() && entries_[static_cast<size_t>(i)].tile == tile ? &entries_[static_cast<size_t>(i)]
                                                                            : nullptr;
}

TileCellIndex::Entry* TileCellIndex::FindMutable(uint16_t tile) { return const_cast<Entry*>(Find(tile)); }

void TileCellIndex::CountTile(uint16_t tile) {
  // Once built, counting is ignored until Clear.
  if (state_ != 0) return;
  if (Entry* e = FindMutable(tile)) {
    ++e->total;
    return;
  }
  // Capacity grows in steps of kEntryStep; for example, a full 128 reserves 256.
  if (entries_.size() == entries_.capacity()) entries_.reserve((entries_.size() / kEntryStep + 1) * kEntryStep);
  Entry e;
  e.tile = tile;
  e.total = 1;
  // Inserting at the lower bound keeps the entries sorted and free of duplicates.
  entries_.insert(entries_.begin() + IndexOf(tile), e);
}

void TileCellIndex::Build() {
  state_ = 1;
  int32_t sum = 0;
  for (Entry& e : entries_) {
    // Prefix sums: totals 2,5,1 give first 0,2,7 and 8 position slots.
    e.first = sum;
    e.filled = 0;
    sum += e.total;
  }
  positions_.assign(static_cast<size_t>(sum), TileCellPosition{});
}

void TileCellIndex::ResetPositions() {
  if (state_ != 1) return;
  // Only the fill counts reset, so refilling after a scroll allocates nothing.
  for (Entry& e : entries_) e.filled = 0;
}

void TileCellIndex::AddPosition(int32_t row, int32_t column, uint16_t tile) {
  if (state_ != 1) return;
  Entry* e = FindMutable(tile);
  if (!e || e->filled >= e->total) return;
  // Since filled < total, first+filled stays inside the tile's own block.
  positions_[static_cast<size_t>(e->first + e->filled++)] = TileCellPosition{row, column};
}

const TileCellPosition* TileCellIndex::FindCells(uint16_t tile, int32_t* count) const {
  const Entry* e = Find(tile);
  if (!e) return nullptr;
  *count = e->filled;
  // A tile whose total is 0 has no block, yet *count is still set to 0.
  return e->total > 0 ? &positions_[static_cast<size_t>(e->first)] : nullptr;
}
