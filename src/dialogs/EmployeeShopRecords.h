#pragma once
// The hired-merchant shop as the server describes it in its 0x4F packets:
// the item records (items on sale, the money record, empty records), the
// ten rows shown, the money the merchant holds and the shop's title. The
// shop dialog applies each packet here and draws what results; nothing
// here decides anything the server did not say.
//
// Every packet is read whole through the bounded cursor before anything
// changes: a cut packet changes nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteCursor.h"

struct EmployeeItemRecord {
  // In a record without an item, icon 0 marks the money record and 1 an
  // empty one.
  static constexpr uint16_t kMoneyIcon = 0;
  static constexpr uint16_t kEmptyIcon = 1;

  uint32_t itemId = 0;
  uint16_t icon = kEmptyIcon;
  std::string name;  // at most 255 bytes
  int32_t count = 0;
  uint32_t price = 0;
  uint32_t thirdValue = 0;  // kept, never shown
  uint32_t money = 0;       // the money record's

  bool HoldsItem() const { return itemId != 0; }
  bool IsMoney() const { return itemId == 0 && icon == kMoneyIcon; }
  bool IsEmpty() const { return itemId == 0 && icon != kMoneyIcon; }
};

class EmployeeShopRecords {
 public:
  static constexpr uint8_t kShopSubType = 1;
  static constexpr int32_t kCells = 10;
  static constexpr size_t kHeaderBytes = 7;
  enum Mode : uint8_t { kWholeShop = 0, kStore = 1, kRemove = 2, kUpdate = 3, kTitle = 4 };

  struct Header {
    uint8_t subType = 0;
    uint32_t shopId = 0;
    uint8_t mode = 0;
  };
  // Opcode, sub-type, shop id and mode (the first 7 bytes).
  static bool ReadShopHeader(const uint8_t* payload, uint32_t length, Header* out);
  // The opening packet: 0x4F of sub-type 1 and mode 0.
  static bool IsEmployeeShopPacket(const uint8_t* payload, uint32_t length);
  // The same test for a shop packet of any mode.
  static bool IsEmployeeShopPacketAnyMode(const uint8_t* payload, uint32_t length);
  // An item entry, or a money entry (item id 0 and the money).
  static bool ReadItemEntry(BEReader& reader, EmployeeItemRecord* out);

  // Ten empty records (a shop opened without a packet).
  EmployeeShopRecords();

  // What a packet of this shop did: applied, or consumed unchanged (cut, or a
  // removal of item id 0).
  enum class Applied { kChanged, kUnchanged };
  // The body from offset 7 for the mode of the header; false for a mode
  // above 4.
  bool ApplyBody(uint8_t mode, const uint8_t* body, uint32_t length, Applied* result);

  // The whole shop: money, R records, N entries. Entries beyond R are read
  // but have no record to go to.
  bool ReadItemList(BEReader& reader);
  bool StoreItem(BEReader& reader);
  // False (nothing changes) for item id 0.
  bool RemoveItem(uint32_t itemId);
  bool UpdateItem(BEReader& reader);
  bool ReadTitle(BEReader& reader);
  void RebuildRows();

  const std::vector<EmployeeItemRecord>& Records() const { return records_; }
  int32_t RecordCount() const { return static_cast<int32_t>(records_.size()); }
  // The record index shown in cell 0..9, -1 for an empty cell.
  int32_t Row(int32_t cell) const { return cell >= 0 && cell < kCells ? rows_[cell] : -1; }
  // The record shown in the cell, or null.
  const EmployeeItemRecord* RecordAtCell(int32_t cell) const;
  int32_t RowCount() const { return rowCount_; }
  uint32_t Money() const { return money_; }
  const std::string& Title() const { return title_; }

 private:
  int32_t rows_[kCells];
  int32_t rowCount_ = 0;
  uint32_t money_ = 0;
  std::string title_;
  std::vector<EmployeeItemRecord> records_;
};
