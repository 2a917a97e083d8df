// The hired-merchant shop's records and the 0x4F packets that change them.
#include "dialogs/EmployeeShopRecords.h"

#include <algorithm>

#include "packet/Opcodes.h"

namespace {

// Exactly n bytes are copied, so the length comes from the packet's length byte and not from a
// terminator.
std::string EmployeeText(const uint8_t* bytes, size_t n) {
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

// The item form of an entry after its item id.
bool ReadEmployeeItemFields(BEReader& reader, EmployeeItemRecord* out) {
  // The fields after the item id take 15 bytes plus the name: 2 for the icon, 1 for the length,
  // then the name, then 4 each for count, price and thirdValue. A 5-byte name gives 20 bytes.
  out->icon = reader.ReadU16();
  const uint8_t length = reader.ReadU8();
  const uint8_t* name = reader.Take(length);
  out->count = reader.ReadI32();
  out->price = reader.ReadU32();
  out->thirdValue = reader.ReadU32();
  // Ok() is checked once, after all the reads. out may already hold partial numbers by then, but
  // callers pass a local record, so a cut entry never reaches the shop's records.
  if (!reader.Ok()) return false;
  out->name = EmployeeText(name, length);
  out->money = 0;
  return true;
}

}  // namespace

bool EmployeeShopRecords::ReadShopHeader(const uint8_t* payload, uint32_t length, Header* out) {
  BEReader reader(payload, length);
  // The header is 7 bytes: opcode, sub-type, a 4-byte shop id and the mode. out is written only
  // when all of them were read.
  if (reader.ReadU8() != ServerOp::HiredMerchant) return false;
  Header h;
  h.subType = reader.ReadU8();
  h.shopId = reader.ReadU32();
  h.mode = reader.ReadU8();
  if (!reader.Ok()) return false;
  *out = h;
  return true;
}

bool EmployeeShopRecords::IsEmployeeShopPacket(const uint8_t* payload, uint32_t length) {
  Header h;
  return ReadShopHeader(payload, length, &h) && h.subType == kShopSubType && h.mode == kWholeShop;
}

bool EmployeeShopRecords::IsEmployeeShopPacketAnyMode(const uint8_t* payload, uint32_t length) {
  Header h;
  return ReadShopHeader(payload, length, &h) && h.subType == kShopSubType;
}

bool EmployeeShopRecords::ReadItemEntry(BEReader& reader, EmployeeItemRecord* out) {
  EmployeeItemRecord entry;
  entry.itemId = reader.ReadU32();
  if (!reader.Ok()) return false;
  // Item id 0 marks a money entry. Its icon is set to kMoneyIcon so IsMoney() holds for it, and
  // the entry takes 8 bytes in all.
  if (entry.itemId == 0) {
    entry.icon = EmployeeItemRecord::kMoneyIcon;
    entry.money = reader.ReadU32();
    if (!reader.Ok()) return false;
  } else if (!ReadEmployeeItemFields(reader, &entry)) {
    return false;
  }
  *out = std::move(entry);
  return true;
}

EmployeeShopRecords::EmployeeShopRecords() : records_(kCells) { RebuildRows(); }

bool EmployeeShopRecords::ApplyBody(uint8_t mode, const uint8_t* body, uint32_t length, Applied* result) {
  BEReader reader(body, length);
  bool changed = false;
  switch (mode) {
    case kWholeShop:
      changed = ReadItemList(reader);
      break;
    case kStore:
      changed = StoreItem(reader);
      break;
    case kRemove: {
      const uint32_t id = reader.ReadU32();
      // The id is checked before RemoveItem, so a cut body changes nothing. The mode still reports
      // kUnchanged and returns true.
      changed = reader.Ok() && RemoveItem(id);
      break;
    }
    case kUpdate:
      changed = UpdateItem(reader);
      break;
    case kTitle:
      changed = ReadTitle(reader);
      break;
    default:
      // For an unknown mode, result is left untouched and false is returned.
      return false;
  }
  *result = changed ? Applied::kChanged : Applied::kUnchanged;
  return true;
}

bool EmployeeShopRecords::ReadItemList(BEReader& reader) {
  const uint32_t money = reader.ReadU32();
  const uint8_t recordCount = reader.ReadU8();
  const uint8_t entryCount = reader.ReadU8();
  if (!reader.Ok()) return false;
  // A fresh set of R empty records is built, and the members change only after every entry has
  // been read. A cut list leaves the previous shop in place.
  std::vector<EmployeeItemRecord> records(recordCount);
  // For example, with R=3 and N=5 the entries 3 and 4 are read and discarded. With R=5 and N=3,
  // records 3 and 4 stay empty.
  for (uint8_t i = 0; i < entryCount; ++i) {
    EmployeeItemRecord entry;
    if (!ReadItemEntry(reader, &entry)) return false;
    // A body with more entries than records: the extra ones have no record.
    if (i < recordCount) records[i] = std::move(entry);
  }
  // money_ takes the header's money first, then RebuildRows overwrites it if a money record is
  // present.
  money_ = money;
  records_ = std::move(records);
  RebuildRows();
  return true;
}

bool EmployeeShopRecords::StoreItem(BEReader& reader) {
  EmployeeItemRecord entry;
  if (!ReadItemEntry(reader, &entry)) return false;
  // A record with the same item id is replaced first. Otherwise the first empty record is used. A
  // money entry (id 0) matches the first record with id 0, whether that is money or empty.
  auto it = std::find_if(records_.begin(), records_.end(),
                         [&](const EmployeeItemRecord& r) { return r.itemId == entry.itemId; });
  if (it == records_.end())
    it = std::find_if(records_.begin(), records_.end(), [](const EmployeeItemRecord& r) { return r.IsEmpty(); });
  // No record to take it: the entry is dropped.
  if (it != records_.end()) *it = std::move(entry);
  RebuildRows();
  return true;
}

bool EmployeeShopRecords::RemoveItem(uint32_t itemId) {
  if (itemId == 0) return false;
  auto it =
      std::find_if(records_.begin(), records_.end(), [&](const EmployeeItemRecord& r) { return r.itemId == itemId; });
  // The removed record becomes a default empty one. An id that is not found still returns true.
  if (it != records_.end()) *it = EmployeeItemRecord{};
  RebuildRows();
  return true;
}

bool EmployeeShopRecords::UpdateItem(BEReader& reader) {
  const uint32_t oldId = reader.ReadU32();
  EmployeeItemRecord update;
  update.itemId = reader.ReadU32();
  if (!reader.Ok() || !ReadEmployeeItemFields(reader, &update)) return false;
  auto it =
      std::find_if(records_.begin(), records_.end(), [&](const EmployeeItemRecord& r) { return r.itemId == oldId; });
  // Only the id, icon, name, price and thirdValue are copied. The record's count and money stay as
  // they were.
  if (it != records_.end()) {
    it->itemId = update.itemId;
    it->icon = update.icon;
    it->name = std::move(update.name);
    it->price = update.price;
    it->thirdValue = update.thirdValue;
  }
  RebuildRows();
  return true;
}

bool EmployeeShopRecords::ReadTitle(BEReader& reader) {
  const uint8_t length = reader.ReadU8();
  const uint8_t* text = reader.Take(length);
  if (!reader.Ok()) return false;
  // The title does not affect the rows, so no rebuild follows.
  title_ = EmployeeText(text, length);
  return true;
}

void EmployeeShopRecords::RebuildRows() {
  rowCount_ = 0;
  // Cells list item records in record order, skipping money and empty records. For example,
  // records [item, empty, money, item] give rows [0, 3, -1, ...], a rowCount_ of 2, and money_
  // taken from record 2.
  std::fill(std::begin(rows_), std::end(rows_), -1);
  for (size_t i = 0; i < records_.size(); ++i) {
    const EmployeeItemRecord& r = records_[i];
    if (r.HoldsItem()) {
      // Items past the tenth stay in the records, unseen.
      if (rowCount_ < kCells) rows_[rowCount_++] = static_cast<int32_t>(i);
    } else if (r.IsMoney()) {
      // With more than one money record, the last one wins. With none, money_ keeps its previous
      // value.
      money_ = r.money;
    }
  }
}

const EmployeeItemRecord* EmployeeShopRecords::RecordAtCell(int32_t cell) const {
  const int32_t row = Row(cell);
  // Row() already gives -1 outside cells 0..9, and the size check keeps the index within the
  // current records.
  return row >= 0 && row < RecordCount() ? &records_[static_cast<size_t>(row)] : nullptr;
}
