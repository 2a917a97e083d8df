// The tile attribute table and its process-wide instance.
#include "world/TileAttrTable.h"

#include <algorithm>

#include "core/FastFile.h"
#include "lib/table/table.h"
#include "world/WorldLog.h"

namespace {

// The table lives in a function-local static, so it exists from first use, and Current,
// LoadCurrent and DeleteCurrent all reach the same owner through it.
std::unique_ptr<TileAttrTable>& CurrentTable() {
  static std::unique_ptr<TileAttrTable> table;
  return table;
}

// Frees the parser's blocks however the load ends.
struct TableAllocationScope {
  // Parsed sets are read only inside LoadFromBuffer, and AddEntry copies what it needs into chains
  // the table owns. The destructor can therefore free the parser's blocks on every return path,
  // including the early return after a failed parse.
  TableAllocationScope() { ResetTableAllocations(); }
  ~TableAllocationScope() { FreeTableAllocations(); }
  TableAllocationScope(const TableAllocationScope&) = delete;
  TableAllocationScope& operator=(const TableAllocationScope&) = delete;
};

}  // namespace

// The empty chain holds one default record of type 0, so a tile that no range names finds no shade
// record. It is also the value that new slots take when GetSlot grows them.
TileAttrTable::TileAttrTable() { empty_ = AddEmptyChain(); }

TileAttrTable::~TileAttrTable() { FreeChains(); }

const TileAttrChain* TileAttrTable::AddChain(std::unique_ptr<TileAttrChain> chain) {
  chains_.push_back(std::move(chain));
  return chains_.back().get();
}

const TileAttrChain* TileAttrTable::AddEmptyChain() {
  return AddChain(std::make_unique<TileAttrChain>(1, TileAttrRecord{}));
}

// After this, empty_ is null, so slots grown later hold null; the two getters check for that.
void TileAttrTable::FreeChains() {
  slots_.clear();
  chains_.clear();
  empty_ = nullptr;
}

const TileAttrChain*& TileAttrTable::GetSlot(uint16_t tile) {
  // Example with 0 slots and step 1024: tile 1500 grows the slots to (1500/1024+1)*1024 = 2048,
  // each pointing to empty_. The returned reference is used at once, because a later resize would
  // move the slots.
  if (tile >= slots_.size()) slots_.resize((size_t{tile} / growthStep_ + 1) * growthStep_, empty_);
  return slots_[tile];
}

void TileAttrTable::AddEntry(const TableAttr* records, const TableRange* ranges) {
  auto chain = std::make_unique<TileAttrChain>();
  for (const TableAttr* a = records; a; a = a->next) {
    TileAttrRecord r;
    r.type = a->kind;
    std::copy(a->values, a->values + 4, r.b);
    r.value = static_cast<uint32_t>(a->value);
    chain->push_back(r);
  }
  // The chain is stored before any tile points to it. A tile that several entries name ends up
  // pointing to the last entry's chain.
  const TileAttrChain* kept = AddChain(std::move(chain));
  for (const TableRange* range = ranges; range; range = range->next) {
    // Tile numbers are u16; a range reaching beyond them stops at the last.
    const int32_t from = std::max(range->first, 0);
    // Example: range -5..70000 keeps 0..65535 and logs a warning. A range with first above
    // kMaxTile, or with first > last, walks no tiles.
    const int32_t to = std::min(range->last, kMaxTile);
    if (range->first > kMaxTile || range->last < 0 || range->last > kMaxTile || range->first < 0)
      WorldLog(WorldLogLevel::Warning, "tile range %d..%d kept to %d..%d\n", int{range->first}, int{range->last},
               int{from}, int{to});
    // t is an int32, so the loop ends after 65535 instead of wrapping a u16; every t it casts
    // fits.
    for (int32_t t = from; t <= to; ++t) GetSlot(static_cast<uint16_t>(t)) = kept;
  }
}

bool TileAttrTable::LoadFromBuffer(const void* text, int32_t length) {
  TableAllocationScope allocations;
  TableParseStatus status = TableParseStatus::kOk;
  const TableAttrSet* sets = ParseTableText(text, length, &status);
  // A null result means nothing parsed. A non-ok status with sets means only a leading part
  // parsed, and that part is still loaded.
  if (!sets) return false;
  if (status != TableParseStatus::kOk)
    WorldLog(WorldLogLevel::Warning, "tile attribute text fails after its first sets; those are kept\n");
  for (const TableAttrSet* s = sets; s; s = s->next)
    if (s->attributes && s->targets) AddEntry(s->attributes, s->targets);
  return true;
}

bool TileAttrTable::Load(const char* entryName, FastFile* archive) {
  uint32_t size = 0;
  const uint8_t* data = archive ? archive->FindEntryData(entryName, &size) : nullptr;
  if (!data) return false;
  // The size is checked before it is narrowed to int32.
  if (size > uint32_t{kMaxTableTextSize}) return false;
  return LoadFromBuffer(data, static_cast<int32_t>(size));
}

bool TileAttrTable::GetTileAttr(uint16_t tile, TileAttrRecord& out) {
  const TileAttrChain* chain = GetSlot(tile);
  if (!chain) return false;  // after FreeChains
  for (const TileAttrRecord& r : *chain)
    if (r.type == kShadeType && r.value >= 1) {
      out = r;
      return true;
    }
  return false;
}

void TileAttrTable::GetTileAttrAny(uint16_t tile, TileAttrRecord& out) {
  const TileAttrChain* chain = GetSlot(tile);
  if (chain)
    for (const TileAttrRecord& r : *chain)
      if (r.type == kShadeType) {
        out = r;
        return;
      }
  // Only value is reset; the type and bytes keep the caller's contents.
  out.value = 0;
}

TileAttrTable* TileAttrTable::Current() { return CurrentTable().get(); }

void TileAttrTable::LoadCurrent() {
  // A table is loaded only once. A failed load leaves none, so the next call tries again.
  if (CurrentTable()) return;
  auto table = std::make_unique<TileAttrTable>();
  if (!table->Load("gndattr.tbl", GetSeoArchive())) {
    WorldLog(WorldLogLevel::Warning, "gndattr.tbl is missing from seo.dat or does not parse; no tile is shaded\n");
    return;
  }
  // The table is installed only after a successful load, so Current never returns a partly loaded
  // one.
  CurrentTable() = std::move(table);
}

void TileAttrTable::DeleteCurrent() { CurrentTable().reset(); }

bool TileAttrTable::QueryTileAttr(uint16_t tile, TileAttrRecord& out) {
  TileAttrTable* t = Current();
  return t && t->GetTileAttr(tile, out);
}

void TileAttrTable::QueryTileAttrAny(uint16_t tile, TileAttrRecord& out) {
  TileAttrTable* t = Current();
  if (t)
    t->GetTileAttrAny(tile, out);
  else
    out.value = 0;
}
