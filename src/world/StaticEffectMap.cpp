// The static effect cells of every map and the static effect clock.
#include "world/StaticEffectMap.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <string>

#include "core/EventDispatcher.h"
#include "panes/MetaTable.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "world/MapPane.h"
#include "world/MapViewInterface.h"
#include "world/StaticEffectTables.h"

const ClassInfo StaticEffectMap::classInfo{nullptr, &TimerHandler::classInfo};

namespace {
// One function-local clock is shared by every instance and by the static effect panes' TimeNow; it
// reads 0 until the first clock tick.
uint32_t& StaticEffectClock() {
  static uint32_t clock = 0;
  return clock;
}

// A decimal number at the start of a field; what follows the digits is
// ignored, and a field without digits reads 0.
uint32_t StaticEffectNumber(const char* text) {
  uint32_t value = 0;
  if (!text) return 0;
  // Digits accumulate in unsigned arithmetic, so "12a" reads 12 and a value past the uint32 range
  // wraps around.
  for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + static_cast<uint32_t>(*text - '0');
  return value;
}
}  // namespace

uint32_t StaticEffectMap::GetClock() { return StaticEffectClock(); }

void StaticEffectMap::SetClock(uint32_t now) { StaticEffectClock() = now; }

// The answer arrives later through OnTimer under kTableTimer.
StaticEffectMap::StaticEffectMap() { RequestTable("SEffect"); }

StaticEffectMap::~StaticEffectMap() = default;

void StaticEffectMap::RequestTable(const char* name) {
  if (StaticEffectTables* tables = StaticEffectTables::Current()) tables->RequestTable(name, this, kTableTimer);
}

void StaticEffectMap::SetMap(uint16_t map, int32_t width, int32_t height) {
  currentMap_ = map;
  // Negative sizes clamp to 0, giving empty grids that Inside rejects at every cell.
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  effects_.assign(cells, kNoEffect);
  // Presence is cleared with the effects, so marks from the previous map do not carry over.
  presence_.assign(cells, 0);
  auto it = records_.find(map);
  if (it == records_.end()) return;
  // Cells are stored row by row at y * width + x; a later record for the same cell overwrites an
  // earlier one.
  for (const Record& r : it->second)
    if (Inside(r.x, r.y)) effects_[static_cast<size_t>(r.y) * static_cast<size_t>(width_) + r.x] = r.value;
}

uint16_t StaticEffectMap::GetEffectValue(int32_t x, int32_t y) const {
  return Inside(x, y) ? effects_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]
                      : kNoEffect;
}

bool StaticEffectMap::IsPresent(int32_t x, int32_t y) const {
  return Inside(x, y) && presence_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

bool StaticEffectMap::SetPresent(int32_t x, int32_t y, bool present) {
  if (!Inside(x, y)) return false;
  presence_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = present ? 1 : 0;
  return true;
}

void StaticEffectMap::AddRecords(uint16_t map, const std::vector<Record>& records) {
  // operator[] creates the map's list on first use, and records are appended, so loading the same
  // rows twice keeps both copies.
  std::vector<Record>& kept = records_[map];
  kept.insert(kept.end(), records.begin(), records.end());
}

void StaticEffectMap::LoadTable(const MetaTable& table) {
  std::vector<Record> working;
  working.reserve(512);
  bool haveMap = false;
  uint16_t current = 0;
  for (uint32_t i = 0; i < table.GetRowCount(); ++i) {
    const MetaRow* row = table.GetRow(static_cast<int32_t>(i));
    // Rows with fewer than x, y and value fields are skipped.
    if (!row || row->GetFieldCount() < kMinRowFields) continue;
    const uint16_t map = static_cast<uint16_t>(StaticEffectNumber(row->GetKey()));
    // The batch is flushed whenever the key changes; because AddRecords appends, keys 5, 5, 7, 5
    // still leave map 5 with all three of its records.
    if ((!haveMap || map != current) && !working.empty()) {
      AddRecords(current, working);
      working.clear();
    }
    current = map;
    haveMap = true;
    Record r;
    // Fields narrow to the record's byte and u16 widths, so an x of "300" is stored as 44.
    r.x = static_cast<uint8_t>(StaticEffectNumber(row->GetField(0)));
    r.y = static_cast<uint8_t>(StaticEffectNumber(row->GetField(1)));
    r.value = static_cast<uint16_t>(StaticEffectNumber(row->GetField(2)));
    working.push_back(r);
  }
  if (!working.empty()) AddRecords(current, working);
}

bool StaticEffectMap::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  EventDispatcher* d = EventDispatcher::GetInstance();
  if (id == kClockTimer) {
    if (d) {
      // Each tick stores the dispatcher time and sets the clock timer again, keeping a 50 ms pace.
      SetClock(d->Now());
      d->SetTimer(this, kClockTimer, kClockInterval);
    }
    return true;
  }
  if (id != kTableTimer) return false;
  StaticEffectTables* tables = StaticEffectTables::Current();
  // A status other than ready, or no source, consumes the answer without asking again.
  if (a != StaticEffectTables::kTableReady || !tables) return true;
  const MetaTable* table = tables->GetTable(static_cast<uint32_t>(b));
  if (!table) return true;
  LoadTable(*table);
  // When the view already shows the current map and SetMap has given it a size, the grid is
  // rebuilt so the new records appear, and the view then adds the effects in sight.
  if (auto* view = dynamic_cast<MapPane*>(MapViewInterface::Current());
      view && view->GetGrid().GetMapNumber() == currentMap_ && width_ > 0) {
    SetMap(currentMap_, width_, height_);
    view->AddStaticEffectsInView();
  }
  if (d) {
    // Every timer of this object is killed first, so the clock starts only once the table has been
    // loaded.
    d->KillTimers(this, TimerHandler::kAllTimers);
    d->SetTimer(this, kClockTimer, kClockInterval);
  }
  return true;
}

bool FuzzStaticEffectRows(const uint8_t* data, size_t size) {
  std::unique_ptr<MetaTable> table = ParseMetaTableBody(data, size);
  if (!table) return false;
  StaticEffectMap map;
  map.LoadTable(*table);
  // Each map is laid on a 64 by 64 grid, so records with x or y of 64 or more are skipped.
  for (const auto& [number, records] : map.GetRecords()) map.SetMap(number, 64, 64);
  return true;
}

bool StaticEffectMap::DumpToFile() const {
  std::string text;
  char line[96];
  for (const auto& [map, records] : records_) {
    std::snprintf(line, sizeof line, "; map %d, vector capacity = %d\n", int{map},
                  static_cast<int>(std::min<size_t>(records.capacity(), INT32_MAX)));
    text += line;
    for (const Record& r : records) {
      std::snprintf(line, sizeof line, "%d\t%d\t%d\t%d\n", int{map}, int{r.x}, int{r.y}, int{r.value});
      text += line;
    }
    text += "\n";
  }
  const std::string path = plat::PathForWrite(kDumpFile, false);
  // An empty path means no place to write, and the result is then false.
  return !path.empty() && plat::AtomicWriteFile(path, text);
}
