// The item description table: its request, the parse of its rows, the
// per-slot cache and the dump file.
#include "panels/ItemMetaDescMan.h"

#include <cstdio>

#include "panels/DescPane.h"
#include "panels/PanelSupport.h"
#include "panes/MetaTable.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "world/StaticEffectTables.h"

const ClassInfo ItemMetaDescMan::classInfo(nullptr, &TimerHandler::classInfo);

namespace {
// The leading decimal digits of a field, saturated at the u16 maximum.
uint16_t ItemDescIdNumber(const char* text) {
  if (!text) return 0;
  uint32_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + static_cast<uint32_t>(*text - '0');
    if (value > 0xFFFF) value = 0xFFFF;
  }
  return static_cast<uint16_t>(value);
}
}  // namespace

ItemMetaDescMan::ItemMetaDescMan() {
  // The box is installed before the request goes out. Without a present, ready table source no
  // request is made and entries_ stays empty, so Describe returns an empty string.
  Install(this);
  StaticEffectTables* tables = StaticEffectTables::Current();
  if (tables && tables->IsReady()) tables->RequestTable(kTableName, this, kTableTimer);
}

ItemMetaDescMan::~ItemMetaDescMan() { Uninstall(this); }

bool ItemMetaDescMan::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // Timers of other ids are not taken. An answer of the table timer whose a is not kTableReady is
  // taken but loads nothing.
  if (id != kTableTimer) return false;
  if (a != StaticEffectTables::kTableReady) return true;
  StaticEffectTables* tables = StaticEffectTables::Current();
  // b carries the ready table's index. An unknown index or a missing source leaves the entries as
  // they are.
  if (const MetaTable* table = tables ? tables->GetTable(static_cast<uint32_t>(b)) : nullptr) LoadTable(*table);
  return true;
}

void ItemMetaDescMan::LoadTable(const MetaTable& table) {
  const uint32_t rows = table.GetRowCount();
  for (uint32_t i = 0; i < rows; ++i) {
    const MetaRow* row = table.GetRow(static_cast<int32_t>(i));
    if (!row || row->GetFieldCount() < 2) continue;
    auto entry = std::make_unique<ItemDescEntry>();
    entry->id = ItemDescIdNumber(row->GetField(0));
    entry->description.assign(row->GetField(1), static_cast<size_t>(row->GetFieldLength(1)));
    // emplace does not overwrite an existing key, so the first row of a repeated name wins.
    // Entries live behind unique_ptr in map nodes, so pointers kept in cached_ stay valid while
    // later rows are added.
    entries_.emplace(std::string(row->GetKey(), static_cast<size_t>(row->GetKeyLength())), std::move(entry));
  }
}

const ItemDescEntry* ItemMetaDescMan::Lookup(const std::string& name) const {
  auto it = entries_.find(name);
  return it == entries_.end() ? nullptr : it->second.get();
}

const ItemDescEntry* ItemMetaDescMan::LookupForSlot(int32_t slot, const std::string& name) {
  if (!IsSlot(slot)) return Lookup(name);
  // known_ separates "looked up, no entry" (cached null) from "not yet looked up", so a missing
  // name is not searched again until ForgetSlot clears the place.
  if (known_[slot]) return cached_[slot];
  cached_[slot] = Lookup(name);
  known_[slot] = 1;
  return cached_[slot];
}

bool ItemMetaDescMan::IsKnown(int32_t slot) const { return IsSlot(slot) && known_[slot] != 0; }

const ItemDescEntry* ItemMetaDescMan::CachedEntry(int32_t slot) const {
  return IsKnown(slot) ? cached_[slot] : nullptr;
}

void ItemMetaDescMan::ForgetSlot(uint8_t slot) {
  if (!IsSlot(slot)) return;
  known_[slot] = 0;
  cached_[slot] = nullptr;
}

const Pane* ItemMetaDescMan::Owner() const { return DescPane::GetOwner(); }

void ItemMetaDescMan::ShowText(int32_t width, const char* text, int32_t x, int32_t y, Pane* owner) {
  // DescPane::ShowText takes y before x, so the two are passed in that order here.
  DescPane::ShowText(width, text, y, x, nullptr, panels::FloatingParent(), owner);
}

int32_t ItemMetaDescMan::TextHeight() const {
  const DescPane* box = DescPane::GetInstance();
  return box ? box->TextHeight() : 0;
}

void ItemMetaDescMan::Hide() { DescPane::HideBox(); }

std::string ItemMetaDescMan::Describe(uint8_t slot, const std::string& name) {
  // The slot byte widens to int32; numbers above 60 are looked up on every call without caching.
  const ItemDescEntry* entry = LookupForSlot(slot, name);
  return entry ? entry->description : std::string();
}

bool ItemMetaDescMan::DumpTable() const {
  std::string text;
  for (const auto& [name, entry] : entries_) {
    char id[16];
    // The id is written as a decimal number and each line ends in CR LF.
    std::snprintf(id, sizeof id, "%d", static_cast<int>(entry->id));
    text += name;
    text += '\t';
    text += id;
    text += '\t';
    text += entry->description;
    text += "\r\n";
  }
  const std::string path = plat::PathForWrite(kDumpFile);
  // An empty write path gives false before any write is tried.
  return !path.empty() && plat::AtomicWriteFile(path, text);
}
