// The "Light" table: the request, the parse of map and profile rows, and the
// lookup the map view makes when the map or the hour changes.
#include "world/LightList.h"

#include <cstring>
#include <limits>

#include "panes/MetaTable.h"
#include "panes/MetaTableManager.h"

// A null text, or one with no digits, gives 0.
int32_t LightFieldNumber(const char* text) {
  if (!text) return 0;
  while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\v' || *text == '\f') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  int64_t value = 0;
  constexpr int64_t kLightNumberCap = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // The value is capped at 2^31, so a long run of digits cannot overflow.
    if (value > kLightNumberCap) value = kLightNumberCap;
  }
  // Negation stays in range: "-99999999999" is capped to 2^31 and gives INT32_MIN.
  if (negative) return static_cast<int32_t>(-value);
  return value > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(value);
}

LightList::LightList() {
  Install(this);
  RequestLightTable();
}

LightList::~LightList() {
  // Withdraws any pending request so the manager does not answer a destroyed list.
  if (MetaTableManager* manager = MetaTableManager::GetInstance()) manager->CancelWaiting(this);
}

void LightList::RequestLightTable() {
  if (MetaTableManager* manager = MetaTableManager::GetInstance()) {
    // The answer comes back as a kAnswerTimer tick.
    manager->RequestTable("Light", this, kAnswerTimer);
  } else {
    // With no manager yet, the request is tried again after kRequestInterval.
    SetTimer(kRequestTimer, kRequestInterval);
  }
}

bool LightList::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  if (id == kRequestTimer) {
    RequestLightTable();
    return true;
  }
  if (id != kAnswerTimer) return false;
  MetaTableManager* manager = MetaTableManager::GetInstance();
  // Once loaded, later answers are ignored.
  if (loaded_ || !manager) return true;
  if (a == MetaTableManager::kTableReady) {
    Parse(manager->GetTable(static_cast<uint32_t>(b)));
    loaded_ = true;
  } else if (a == MetaTableManager::kNotAvailable) {
    // A refused table also counts as loaded, with empty containers, so every lookup fails. Any
    // other answer leaves the list unloaded.
    loaded_ = true;
  }
  return true;
}

void LightList::Parse(const MetaTable* table) {
  maps_.clear();
  profiles_.clear();
  if (!table) return;
  uint32_t cursor = 0;
  // A table with no first row leaves both containers empty.
  if (!table->FirstRow(cursor)) return;
  while (const MetaRow* row = table->NextRow(cursor)) ParseRow(*row);
}

void LightList::ParseRow(const MetaRow& row) {
  const char* key = row.GetKey();
  // A key starting with a digit maps a map number to the profile named in field 0, e.g. "12" ->
  // maps_[12]. A repeated map number keeps its first row, because emplace does not overwrite.
  if (row.GetKeyLength() <= 0 || key[0] == '\0') return;
  if (key[0] >= '0' && key[0] <= '9') {
    if (row.GetFieldCount() < 1) return;
    maps_.emplace(LightFieldNumber(key), std::string(row.GetField(0), static_cast<size_t>(row.GetFieldLength(0))));
    return;
  }
  if (row.GetFieldCount() < 3) return;
  const char* underscore = std::strchr(key, '_');
  // The profile name is the key up to its first '_', so "night_1" and "night_2" both add to
  // profile "night" in table order.
  const std::string profile = underscore ? std::string(key, static_cast<size_t>(underscore - key)) : std::string(key);
  // Rows of three to five fields: the colours they lack are 0 (GetField
  // gives null past the end, which reads as 0).
  Entry entry;
  entry.from = LightFieldNumber(row.GetField(0));
  entry.to = LightFieldNumber(row.GetField(1));
  // Values are cut to 8 bits, so 300 is stored as 44.
  entry.level = static_cast<uint8_t>(LightFieldNumber(row.GetField(2)));
  entry.red = static_cast<uint8_t>(LightFieldNumber(row.GetField(3)));
  entry.green = static_cast<uint8_t>(LightFieldNumber(row.GetField(4)));
  entry.blue = static_cast<uint8_t>(LightFieldNumber(row.GetField(5)));
  const char* seventh = row.GetField(6);
  // Only a seventh field of exactly "D" marks a day entry; Lookup reports those without the light
  // map.
  entry.day = seventh && std::strcmp(seventh, "D") == 0;
  profiles_[profile].push_back(entry);
}

bool LightList::Lookup(int32_t mapNumber, int32_t time, uint8_t* red, uint8_t* green, uint8_t* blue,
                       uint8_t* level, bool* lightMap) const {
  const auto map = maps_.find(mapNumber);
  if (map == maps_.end()) return false;
  const auto profile = profiles_.find(map->second);
  if (profile == profiles_.end()) return false;
  // Ranges are inclusive and the first match in row order wins. With 0..5 and 5..10, time 5 takes
  // the first entry.
  for (const Entry& e : profile->second) {
    if (e.from > time || time > e.to) continue;
    if (red) *red = e.red;
    if (green) *green = e.green;
    if (blue) *blue = e.blue;
    if (level) *level = e.level;
    if (lightMap) *lightMap = !e.day;
    return true;
  }
  return false;
}

// Reports 1 while no answer has arrived.
int32_t LightList::Status() { return loaded_ ? kTableReady : 1; }

bool LightList::Find(uint16_t mapNumber, int32_t hourSlot, MapLightEntry* out) {
  MapLightEntry entry;
  bool lightMap = true;
  if (!Lookup(mapNumber, hourSlot, &entry.red, &entry.green, &entry.blue, &entry.level, &lightMap)) return false;
  entry.flags = lightMap ? 0 : MapLightEntry::kNoLightMap;
  // A null out still reports that a light entry exists.
  if (out) *out = entry;
  return true;
}
