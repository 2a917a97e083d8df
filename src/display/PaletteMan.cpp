/*
 * Builds and keeps the game's 16-bit palettes, addressed by ids of the form bank << 24 plus index.
 * The constructor loads each bank's palette files from its archive and sets each bank's base id. A
 * family with no files gets base 0, so it falls back to palette 0. It then reads the text .tbl
 * files through BiRPaletteTable into tables that map tile, static, item, part and effect numbers
 * to palette ids. Cycle tables list colour ranges that a timer rotates every kCycleInterval while
 * their cycle is active. The world hooks learn which tiles belong to a cycle and which cycles
 * changed.
 */
#include "display/PaletteMan.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/FastFile.h"
#include "core/Seams.h"
#include "display/PixelTables.h"

namespace {

// A function-local static, so hooks can be installed before any PaletteMan exists.
PaletteWorldHooks& Hooks() {
  static PaletteWorldHooks hooks;
  return hooks;
}

// Returned for ids no bank can hold. It is refilled on every call, so callers always get 256 zero
// entries.
PALETTE256& ZeroPalette() {
  static PALETTE256 zero{};
  zero.fill(0);  // whatever a caller did to it, it draws nothing
  return zero;
}

constexpr int32_t kNumberLimit = 0x7FFFFFFF;

}  // namespace

// ---------------------------------------------------------------------------
// BiRPaletteTable

BiRPaletteTable::BiRPaletteTable(FastFile* archive, const char* name) { Open(archive, name); }

BiRPaletteTable::~BiRPaletteTable() { Close(); }

bool BiRPaletteTable::Open(FastFile* archive, const char* name) {
  Close();
  if (!archive || !archive->IsOpen() || !name) return false;
  handle_ = archive->OpenEntry(name);
  if (!handle_) return false;
  archive_ = archive;
  start_ = p_ = archive->GetData(handle_);
  // A negative entry size counts as 0, so ReadFields finds the table empty.
  end_ = p_ ? p_ + std::max(0, FastFile::GetSize(handle_)) : nullptr;
  return p_ != nullptr;
}

void BiRPaletteTable::Close() {
  if (handle_) FastFile::CloseEntry(handle_);
  handle_ = nullptr;
  archive_ = nullptr;
  start_ = p_ = end_ = nullptr;
}

// Turns the 1-based first and last fields into 0-based indices.
bool BiRPaletteTable::ReadLine(int32_t* first, int32_t* last, int32_t* value) {
  int32_t f[3];
  if (!ReadFields(f)) return false;
  *first = f[0] - 1;
  *last = f[1] - 1;
  *value = f[2];
  return true;
}

// Each line holds up to three decimal numbers. Any other character separates numbers, and //
// starts a comment. Signs are separators, so every field is nonnegative, and values are capped at
// 0x7FFFFFFF. Lines with fewer than two numbers are skipped; an empty line or the end of data
// stops the table. For example, "5 9 3 // x" gives {5,9,3}, and "7 2" gives {7,7,2}, a one-entry
// range.
bool BiRPaletteTable::ReadFields(int32_t fields[3]) {
  for (;;) {
    if (!p_ || p_ >= end_ || *p_ == '\n') return false;  // an empty line ends the table
    int count = 0;
    bool inField = false, ignoring = false, slash = false, comment = false;
    for (; p_ < end_ && *p_ != '\n'; ++p_) {
      if (comment) continue;
      const uint8_t c = *p_;
      if (c == '/') {
        if (slash) comment = true;
        slash = true;
      } else if (c >= '0' && c <= '9') {
        if (!inField) {
          inField = true;
          ignoring = count >= 3;  // digits of a fourth field are ignored
          if (!ignoring) fields[count++] = 0;
        }
        if (ignoring) continue;
        const int64_t v = int64_t{fields[count - 1]} * 10 + (c - '0');
        fields[count - 1] = static_cast<int32_t>(std::min<int64_t>(v, kNumberLimit));
      } else {
        inField = false;
        slash = false;
      }
    }
    if (p_ < end_) ++p_;  // the line feed
    if (count >= 2) {
      if (count == 2) {
        fields[2] = fields[1];
        fields[1] = fields[0];
      }
      return true;
    }
  }
}

// ---------------------------------------------------------------------------
// PaletteArray

PALETTE256* PaletteArray::Get(int32_t index) {
  // Storage grows in steps of 16; for example, index 20 makes 32 slots. Any access creates a
  // zeroed palette and raises Count to the highest index touched plus 1.
  if (index < 0 || index >= kMaxIndex) return nullptr;
  if (static_cast<size_t>(index) >= slots_.size()) slots_.resize(static_cast<size_t>(index / 16) * 16 + 16);
  if (!slots_[index]) {
    slots_[index] = std::make_unique<PALETTE256>();
    slots_[index]->fill(0);
  }
  count_ = std::max(count_, index + 1);
  return slots_[index].get();
}

void PaletteMan::SetWorldHooks(PaletteWorldHooks hooks) { Hooks() = std::move(hooks); }

const PaletteWorldHooks& PaletteMan::GetWorldHooks() { return Hooks(); }

// Banks are loaded before any table, because the tables read each bank's base and Count. Avatar
// palettes are appended to the GUI bank after the GUI palettes; for example, 12 GUI palettes put
// the avatars at index 12 onward, where avatarBase_ points.
PaletteMan::PaletteMan() {
  for (int32_t b = 0; b < kBankCount; ++b) {
    banks_[b] = std::make_unique<PaletteArray>();
    base_[b] = b << 24;
  }
  FastFile* mainArchive = GetMainArchive();

  LoadPalette(0, "qorvin.pal", mainArchive);
  LoadNumbered(kMonsters, GetHadesArchive(), "mns%03d.pal", 0, false);
  LoadNumbered(kEffects, GetRohArchive(), "eff%03d.pal", 0, false);
  const int32_t tiles = LoadRun(kTiles, GetSeoArchive(), "mpt.pal", "mpt%04d.pal");
  // With no tile palettes, the base becomes 0 before the cycle tables are read, so their ids point
  // at palette 0.
  if (tiles == 0) base_[kTiles] = 0;
  LoadCycleTables(tileCycles_, tiles, base_[kTiles], GetSeoArchive(), "mpt%04d.tbl");
  const int32_t statics = LoadRun(kStatics, GetIaArchive(), "stc.pal", "stc%04d.pal");
  if (statics == 0) base_[kStatics] = 0;
  LoadCycleTables(staticCycles_, statics, base_[kStatics], GetIaArchive(), "stc%04d.tbl");

  const int32_t gui = LoadNumbered(kGui, GetSetoaArchive(), "gui%02d.pal", 0, true);
  const int32_t avatars = LoadNumbered(kGui, GetAdvGArchive(), "pal_av%02d.pal", gui, true);
  avatarBase_ = avatars > 0 ? base_[kGui] + gui : 0;

  LoadNumbered(kItems, mainArchive, "item%03d.pal", 0, false);
  for (int32_t letter = 0; letter < kPartRows; ++letter) {
    char pattern[16];
    std::snprintf(pattern, sizeof pattern, "pal%c%%03d.pal", kPartLetters[letter]);
    LoadNumbered(kFirstPart + letter, GetKhanArchive(), pattern, 0, false);
  }
  // A family without files draws with the default palette; the GUI bank
  // keeps its own base.
  for (int32_t b : {1, 2, 3, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})
    if (banks_[b]->Count() == 0) base_[b] = 0;

  // Cycle tables are loaded before these, because LoadRangeTable adds table entries to the cycles'
  // member lists.
  LoadRangeTable(staticTable_, kStatics, GetIaArchive(), "stcpal.tbl", &staticCycles_, false);
  LoadRangeTable(tileTable_, kTiles, GetSeoArchive(), "mptpal.tbl", &tileCycles_, true);
  LoadPartTables();
  LoadRangeTable(itemTable_, kItems, mainArchive, "itempal.tbl", nullptr, false);

  // Timer 0 drives all rotation; it is started only when some cycle exists, and OnTimer re-arms
  // it.
  if (!tileCycles_.empty() || !staticCycles_.empty()) SetTimer(0, kCycleInterval);
}

PaletteMan::~PaletteMan() { KillAllTimers(); }

// The bank is taken from the top byte, masked to 7 bits, and the index from the low 24 bits; for
// example, 0x05000003 is bank 5, index 3.
PALETTE256* PaletteMan::Slot(int32_t id) {
  const int32_t bank = (id >> 24) & 0x7F;
  if (!banks_[bank]) return nullptr;
  return banks_[bank]->Get(id & 0xFFFFFF);
}

// An unknown bank yields the shared zero palette. An unseen index in a known bank gets a new
// zeroed slot.
uint16_t* PaletteMan::GetPalette(int32_t id) {
  PALETTE256* p = Slot(id);
  return p ? p->data() : ZeroPalette().data();
}

// Entry 0 is zeroed, whatever the colours hold.
uint16_t* PaletteMan::SetPalette(int32_t id, const uint8_t* rgb) {
  PALETTE256* p = Slot(id);
  if (!p || !rgb) return nullptr;
  ConvertPalette(p->data(), rgb);
  (*p)[0] = 0;
  return p->data();
}

// For example, when entry 0 converts to 0, entry 255 becomes 1, so it still differs from the
// transparent 0.
uint16_t* PaletteMan::SetGuiPalette(int32_t id, const uint8_t* rgb) {
  PALETTE256* p = Slot(id);
  if (!p || !rgb) return nullptr;
  ConvertPalette(p->data(), rgb);
  // In GUI pictures index 0 is transparent and index 255 draws its colour.
  (*p)[255] = (*p)[0] ? (*p)[0] : 1;
  (*p)[0] = 0;
  return p->data();
}

namespace {
// The first palette of an entry, or null when it is missing or too short.
const uint8_t* PaletteData(FastFile* archive, const char* name, int32_t* size) {
  if (!archive || !archive->IsOpen()) return nullptr;
  FastFileHandle* h = archive->OpenEntry(name);
  if (!h) return nullptr;
  const uint8_t* data = archive->GetData(h);
  *size = FastFile::GetSize(h);
  FastFile::CloseEntry(h);
  return data;
}
}  // namespace

// Only the first 768 bytes are used. Index 0 is forced to black and index 255 to white before
// conversion. False also when the id has no slot.
bool PaletteMan::LoadPalette(int32_t id, const char* name, FastFile* archive) {
  if (!archive) archive = GetMainArchive();
  int32_t size = 0;
  const uint8_t* data = PaletteData(archive, name, &size);
  if (!data || size < kPaletteBytes || !Slot(id)) return false;
  uint8_t rgb[kPaletteBytes];
  std::memcpy(rgb, data, kPaletteBytes);
  rgb[0] = rgb[1] = rgb[2] = 0;
  rgb[765] = rgb[766] = rgb[767] = 255;
  SetPalette(id, rgb);
  return true;
}

// Dynamic ids start at index 1 of the kDynamic bank and are never reused.
int32_t PaletteMan::AllocPaletteId() { return (kDynamic << 24) + ++dynamicCounter_; }

// False only when the entry is missing, so LoadNumbered stops at the first gap.
bool PaletteMan::LoadBankPalette(int32_t id, FastFile* archive, const char* name, bool gui) {
  int32_t size = 0;
  const uint8_t* data = PaletteData(archive, name, &size);
  if (!data) return false;
  // A short palette is refused; its number stays taken, so that the
  // numbers after it keep their ids.
  if (size < kPaletteBytes)
    Slot(id);
  else if (gui)
    SetGuiPalette(id, data);
  else
    SetPalette(id, data);
  return true;
}

// Loads pattern numbers 0, 1, 2 and so on into consecutive indices from firstIndex until a file is
// missing, and returns how many were read. For example, gui00 to gui11 give 12.
int32_t PaletteMan::LoadNumbered(int32_t bank, FastFile* archive, const char* pattern, int32_t firstIndex, bool gui) {
  int32_t k = 0;
  for (; firstIndex + k < PaletteArray::kMaxIndex; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, k);
    if (!LoadBankPalette((bank << 24) + firstIndex + k, archive, name, gui)) break;
  }
  return k;
}

// A single file of concatenated palettes is tried first. For example, 2,000 bytes give 2 palettes,
// and the last 464 bytes are ignored.
int32_t PaletteMan::LoadRun(int32_t bank, FastFile* archive, const char* single, const char* pattern) {
  int32_t size = 0;
  const uint8_t* data = PaletteData(archive, single, &size);
  if (!data) return LoadNumbered(bank, archive, pattern, 0, false);
  // Whole palettes only: a partial one at the end is not read.
  int32_t k = 0;
  for (; int64_t{k + 1} * kPaletteBytes <= size && k < PaletteArray::kMaxIndex; ++k)
    SetPalette((bank << 24) + k, data + int64_t{k} * kPaletteBytes);
  return k;
}

// One table per palette of the family, tried max(1, found) times, so a family with no palettes
// still tries number 0. Each line gives a range's first, last and period, up to kMaxRanges lines.
// Files without ranges add no cycle.
void PaletteMan::LoadCycleTables(std::vector<PaletteCycle>& cycles, int32_t found, int32_t base, FastFile* archive,
                                 const char* pattern) {
  const int32_t records = std::max(1, found);
  for (int32_t k = 0; k < records; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, pattern, k);
    BiRPaletteTable reader(archive, name);
    if (!reader.IsOpen()) continue;
    PaletteCycle cycle;
    int32_t f[3];
    while (cycle.rangeCount < PaletteCycle::kMaxRanges && reader.ReadFields(f))
      cycle.ranges[cycle.rangeCount++] = PaletteCycleRange{f[0], f[1], f[2], 0};
    if (cycle.rangeCount == 0) continue;
    cycle.paletteId = base + k;
    cycle.members = std::make_unique<intList>();
    cycles.push_back(std::move(cycle));
  }
}

// Two passes. The first finds the largest last field, capped at kMaxTableLength, and fills the
// table with the bank base. The second maps entries first-1 to last-1 to base+p, and an unknown p
// falls back to 0. For example, "3 5 2" sets entries 2 to 4 to base+2.
void PaletteMan::LoadRangeTable(std::vector<int32_t>& table, int32_t bank, FastFile* archive, const char* name,
                                std::vector<PaletteCycle>* cycles, bool tiles) {
  BiRPaletteTable reader(archive, name);
  if (!reader.IsOpen()) return;
  int32_t f[3];
  int32_t length = 0;
  bool any = false;
  while (reader.ReadFields(f)) {
    any = true;
    length = std::max(length, std::min(f[1], kMaxTableLength));
  }
  if (!any) return;
  const int32_t base = base_[bank];
  const int32_t count = banks_[bank]->Count();
  table.assign(static_cast<size_t>(length), base);
  reader.Rewind();
  while (reader.ReadFields(f)) {
    const int32_t p = f[2] < count ? f[2] : 0;
    const int32_t last = std::min(f[1], length);
    for (int32_t i = std::max(f[0] - 1, 0); i < last; ++i) table[i] = base + p;
  }
  if (!cycles) return;
  const auto& addFlags = tiles ? Hooks().addGroundTileFlags : Hooks().addStaticTileFlags;
  // For tiles, entry i is matched through table[i+1], since tile numbers are stored shifted by
  // one; each entry joins at most one cycle, the first that matches.
  for (int32_t i = 0; i < length; ++i) {
    const int32_t id = tiles ? (i + 1 < length ? table[i + 1] : base) : table[i];
    for (PaletteCycle& c : *cycles) {
      if (c.paletteId != id) continue;
      c.members->Add(i);
      if (addFlags) addFlags(i, 1);
      break;
    }
  }
}

// Each row starts filled with its bank's base. Unlike the other tables, palX.tbl columns are
// 0-based and inclusive, capped at kPartColumns-1.
void PaletteMan::LoadPartTables() {
  partTable_.assign(static_cast<size_t>(kPartRows) * kPartColumns, 0);
  for (int32_t row = 0; row < kPartRows; ++row)
    std::fill_n(partTable_.begin() + row * kPartColumns, kPartColumns, base_[kFirstPart + row]);
  for (int32_t row = 0; row < kPartRows; ++row) {
    const int32_t bank = kFirstPart + row;
    const int32_t count = banks_[bank]->Count();
    if (count == 0) continue;
    char name[16];
    std::snprintf(name, sizeof name, "pal%c.tbl", kPartLetters[row]);
    BiRPaletteTable reader(GetKhanArchive(), name);
    int32_t f[3];
    while (reader.ReadFields(f)) {
      const int32_t p = f[2] < count ? f[2] : 0;
      const int32_t last = std::min(f[1], kPartColumns - 1);
      for (int32_t i = f[0]; i <= last; ++i) partTable_[row * kPartColumns + i] = base_[bank] + p;
    }
  }
}

// Read once. The third field packs kind*1000 + palette; for example, 2005 is kind 2, palette 5.
void PaletteMan::LoadEffectPalettes(int32_t count) {
  if (effectsLoaded_ || count < 1) return;
  effectsLoaded_ = true;
  count = std::min(count, kMaxTableLength);
  const int32_t base = base_[kEffects];
  const int32_t bankCount = banks_[kEffects]->Count();
  effectIds_.assign(static_cast<size_t>(count), base);
  effectKinds_.assign(static_cast<size_t>(count), 0);
  BiRPaletteTable reader(GetRohArchive(), "effpal.tbl");
  int32_t f[3];
  while (reader.ReadFields(f)) {
    int32_t p = f[2] % 1000;
    if (p >= bankCount) p = 0;
    const int32_t kind = f[2] / 1000;
    const int32_t last = std::min(f[1], count);
    for (int32_t i = std::max(f[0] - 1, 0); i < last; ++i) {
      effectIds_[i] = base + p;
      effectKinds_[i] = kind;
    }
  }
}

int32_t PaletteMan::GetBankCount(int32_t bank) const {
  return bank >= 0 && bank < 256 && banks_[bank] ? banks_[bank]->Count() : 0;
}

int32_t PaletteMan::GetMonsterPaletteId(int32_t n) const {
  return n >= 0 && n < banks_[kMonsters]->Count() ? base_[kMonsters] + n : base_[kMonsters];
}

int32_t PaletteMan::GetEffectPaletteId(int32_t n) const {
  return n >= 0 && static_cast<size_t>(n) < effectIds_.size() ? effectIds_[n] : base_[kEffects];
}

int32_t PaletteMan::GetEffectPaletteKind(int32_t n) const {
  return n >= 0 && static_cast<size_t>(n) < effectKinds_.size() ? effectKinds_[n] : 0;
}

int32_t PaletteMan::GetItemPaletteId(int32_t n) const {
  return n >= 0 && static_cast<size_t>(n) < itemTable_.size() ? itemTable_[n] : base_[kItems];
}

// A nonzero alternate always gives palette id 0.
int32_t PaletteMan::GetStaticPaletteId(int32_t n, int32_t alternate) const {
  if (alternate) return 0;
  return n >= 0 && static_cast<size_t>(n) < staticTable_.size() ? staticTable_[n] : base_[kStatics];
}

int32_t PaletteMan::GetTilePaletteId(int32_t tile, int32_t alternate) const {
  if (alternate) return 0;
  // Widened to 64 bits, so tile INT32_MAX cannot overflow; tile -1 reads entry 0.
  const int64_t i = int64_t{tile} + 1;
  return i >= 0 && static_cast<size_t>(i) < tileTable_.size() ? tileTable_[i] : base_[kTiles];
}

// GUI ids ignore base_ and use kGui << 24 directly; unknown numbers give 0.
int32_t PaletteMan::GetGuiPaletteId(int32_t n) const {
  return n >= 0 && n < banks_[kGui]->Count() ? (kGui << 24) + n : 0;
}

int32_t PaletteMan::GetPartPaletteId(int32_t kind, int32_t n) const {
  // Kinds 4 and 7 share row 4, and kinds 0 and 10 share row 0.
  static constexpr int32_t kRowOfKind[15] = {0, 1, 2, 3, 4, 5, 6, 4, 8, 9, 0, 7, 10, 11, 12};
  if (kind < 0 || kind >= 15 || n < 0 || n >= kPartColumns) return 0;
  return partTable_[kRowOfKind[kind] * kPartColumns + n];
}

void PaletteMan::DeactivateAnimations() {
  for (PaletteCycle& c : tileCycles_) c.active = 0;
  for (PaletteCycle& c : staticCycles_) c.active = 0;
}

// Turns on only the first cycle whose palette matches the tile's.
void PaletteMan::ActivateTileAnimation(int32_t tile) {
  const int32_t id = GetTilePaletteId(tile, 0);
  for (PaletteCycle& c : tileCycles_)
    if (c.paletteId == id) {
      c.active = 1;
      return;
    }
}

void PaletteMan::ActivateObjectAnimation(int32_t n) {
  const int32_t id = GetStaticPaletteId(n, 0);
  for (PaletteCycle& c : staticCycles_)
    if (c.paletteId == id) {
      c.active = 1;
      return;
    }
}

namespace {
const int32_t* Members(const std::vector<PaletteCycle>& cycles, int32_t i, int32_t* count) {
  if (i < 0 || static_cast<size_t>(i) >= cycles.size() || !cycles[i].members) return nullptr;
  *count = cycles[i].members->GetCount();
  return cycles[i].members->Values();
}
}  // namespace

const int32_t* PaletteMan::GetTileAnimation(int32_t i, int32_t* count) const { return Members(tileCycles_, i, count); }
const int32_t* PaletteMan::GetObjectAnimation(int32_t i, int32_t* count) const {
  return Members(staticCycles_, i, count);
}

const PaletteCycle* PaletteMan::GetTileCycle(int32_t i) const {
  return i >= 0 && static_cast<size_t>(i) < tileCycles_.size() ? &tileCycles_[i] : nullptr;
}
const PaletteCycle* PaletteMan::GetObjectCycle(int32_t i) const {
  return i >= 0 && static_cast<size_t>(i) < staticCycles_.size() ? &staticCycles_[i] : nullptr;
}

// start is kept at 1 or above, so entry 0 never moves. Upward over 3..5 with colours a b c gives c
// a b and returns c; downward gives b c a and returns a. When end < start, for example for first 0
// and last 0, palette[end] is copied to palette[start].
uint16_t PaletteMan::RotatePaletteRange(uint16_t* palette, int32_t first, int32_t last, bool upward) {
  // The range is kept inside the palette and off the transparent entry,
  // whatever a cycle table asks for.
  const int32_t start = std::clamp(first, 1, 255);
  const int32_t end = std::clamp(last, 0, 255);
  if (start == end) return palette[start];
  if (end < start) {
    palette[start] = palette[end];
    return palette[start];
  }
  if (upward) {
    const uint16_t wrapped = palette[end];
    std::memmove(palette + start + 1, palette + start, sizeof(uint16_t) * static_cast<size_t>(end - start));
    palette[start] = wrapped;
    return wrapped;
  }
  const uint16_t wrapped = palette[start];
  std::memmove(palette + start, palette + start + 1, sizeof(uint16_t) * static_cast<size_t>(end - start));
  palette[end] = wrapped;
  return wrapped;
}

// Each range counts timer ticks and rotates once every period ticks. The post hook receives the
// cycle's index once per tick when any of its ranges rotated.
void PaletteMan::Tick(std::vector<PaletteCycle>& cycles, bool tiles) {
  for (size_t r = 0; r < cycles.size(); ++r) {
    PaletteCycle& c = cycles[r];
    if (!c.active) continue;
    bool changed = false;
    for (int32_t i = 0; i < c.rangeCount; ++i) {
      PaletteCycleRange& range = c.ranges[i];
      if (range.period == 0) continue;  // never rotates
      if (++range.counter < range.period) continue;
      range.counter = 0;
      changed = true;
      RotatePaletteRange(GetPalette(c.paletteId), range.first, range.last, true);
    }
    if (!changed) continue;
    const auto& post = tiles ? Hooks().postGroundAnimation : Hooks().postStaticAnimation;
    if (post) post(static_cast<int32_t>(r));
  }
}

bool PaletteMan::OnTimer(uint32_t id, uintptr_t, uintptr_t) {
  if (id != 0) return true;
  Tick(tileCycles_, true);
  Tick(staticCycles_, false);
  SetTimer(0, kCycleInterval);
  return true;
}

// These forwarders fail when no PaletteMan instance exists.
bool LoadPaletteFile(int32_t id, const char* name, FastFile* archive) {
  PaletteMan* pm = PaletteMan::GetInstance();
  return pm ? pm->LoadPalette(id, name, archive) : false;
}

uint16_t* SetPaletteColours(int32_t id, const uint8_t* rgb) {
  PaletteMan* pm = PaletteMan::GetInstance();
  return pm ? pm->SetPalette(id, rgb) : nullptr;
}

// Each lambda reports whether the named world hook is installed.
QV_SEAM("PaletteWorldHooks.postGroundAnimation", [] { return bool(PaletteMan::GetWorldHooks().postGroundAnimation); });
QV_SEAM("PaletteWorldHooks.postStaticAnimation", [] { return bool(PaletteMan::GetWorldHooks().postStaticAnimation); });
QV_SEAM("PaletteWorldHooks.addGroundTileFlags", [] { return bool(PaletteMan::GetWorldHooks().addGroundTileFlags); });
QV_SEAM("PaletteWorldHooks.addStaticTileFlags", [] { return bool(PaletteMan::GetWorldHooks().addStaticTileFlags); });
