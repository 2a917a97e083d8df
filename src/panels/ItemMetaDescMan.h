#pragma once
// The item descriptions: the server's "SItemDes" table (one row per item
// name: id, description) held as a name-ordered map, answered by name and
// cached per inventory slot. Without a table source the table stays empty
// and descriptions show the name and the item values only. While it lives
// it is the inventory slots' description box: the floating description
// pane with this table behind it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/LObject.h"
#include "core/TimerHandler.h"
#include "panels/ItemPane.h"

class MetaTable;

struct ItemDescEntry {
  uint16_t id = 0;
  std::string description;
};

class ItemMetaDescMan : public TimerHandler, public Singleton<ItemMetaDescMan>, public ItemDescriptionBox {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kTableName = "SItemDes";
  // The request's answer timer.
  static constexpr uint32_t kTableTimer = 0x1234;
  // Inventory slot numbers 0 to 60 have a cache place.
  static constexpr int32_t kSlots = 61;
  static constexpr const char* kDumpFile = "IDDump.txt";

  ItemMetaDescMan();
  ~ItemMetaDescMan() override;
  ItemMetaDescMan(const ItemMetaDescMan&) = delete;
  ItemMetaDescMan& operator=(const ItemMetaDescMan&) = delete;

  // The table's answer: a = 0, the table is ready at index b.
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // Rows with fewer than two fields are skipped; the first row of a name
  // stays.
  void LoadTable(const MetaTable& table);
  // Null when the name has no entry.
  const ItemDescEntry* Lookup(const std::string& name) const;
  // The entry of the item in a slot, looked up once per slot pane and then
  // answered from the cache; slots outside 0 to 60 are looked up each time.
  const ItemDescEntry* LookupForSlot(int32_t slot, const std::string& name);
  bool IsKnown(int32_t slot) const;
  // Null while the slot is not known or its item has no entry.
  const ItemDescEntry* CachedEntry(int32_t slot) const;
  // A new slot pane for the slot: its item is looked up again.
  void ForgetSlot(uint8_t slot) override;
  size_t EntryCount() const { return entries_.size(); }

  // The description box of the inventory slots: the floating description
  // pane under the game screen's root pane, and the entry's description.
  const Pane* Owner() const override;
  void ShowText(int32_t width, const char* text, int32_t x, int32_t y, Pane* owner) override;
  int32_t TextHeight() const override;
  void Hide() override;
  std::string Describe(uint8_t slot, const std::string& name) override;

  // Writes "name TAB id TAB description" lines in name order to kDumpFile;
  // false, with nothing written, when the file cannot be written.
  bool DumpTable() const;

 private:
  static bool IsSlot(int32_t slot) { return slot >= 0 && slot < kSlots; }

  uint8_t known_[kSlots] = {};
  const ItemDescEntry* cached_[kSlots] = {};
  std::map<std::string, std::unique_ptr<ItemDescEntry>> entries_;
};
