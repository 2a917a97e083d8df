// The hired-merchant shop's fixtures.
#include "support/formats/EmployeeSampleData.h"

#include "support/formats/LayoutWriter.h"
#include "support/formats/PacketWriter.h"

namespace employee_sample {
namespace {

// The two Color values given, in this order, to the text and edit fields of the quantity and
// property dialogs.
constexpr int32_t kEmployeeInk = 20;
constexpr int32_t kEmployeePaper = 31;
// The number of rows written to the message table; it must stay above 46 so that both prompt rows
// exist.
constexpr int kEmployeeMessageCount = 91;

std::vector<uint8_t> EmployeeBytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Every shop packet starts with type 0x4F, a 1 byte, the shop id and the mode: 0 whole shop, 1
// store, 2 remove, 3 update, 4 title.
PacketWriter EmployeeHeader(uint32_t shopId, uint8_t mode) {
  PacketWriter w(0x4F);
  w.U8(1).U32(shopId).U8(mode);
  return w;
}

// Id 0 marks a money entry, so only the id and the amount follow, 8 bytes in all. Any other id is
// followed by the icon, name, count, price and third fields.
void EmployeeEntry(PacketWriter& w, const ShopItem& e) {
  w.U32(e.id);
  if (e.id == 0) {
    w.U32(e.money);
    return;
  }
  w.U16(e.icon).Str8(e.name).U32(e.count).U32(e.price).U32(e.third);
}

}  // namespace

std::string ShopLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", kShopFrame).Image("DlgBack.epf", 0);
  t.Control("Title", Rect{10, 20, 26, 280});
  t.Control("Money", Rect{200, 150, 216, 280});
  t.Control("Status", Rect{200, 20, 216, 140});
  t.Control("ItemTopLeft", kFirstCell);
  // The cell right of the first and the one below it give the steps.
  t.Control("ItemTopRight", Rect{40, 20 + kCellStepH, 72, 52 + kCellStepH});
  // kCellStepH is added to the second and fourth values and kCellStepV to the first and third. The
  // neighbour to the right is therefore {40, 76, 72, 108} and the one below is {110, 20, 142, 52}.
  t.Control("ItemBottomLeft", Rect{40 + kCellStepV, 20, 72 + kCellStepV, 52});
  t.Control("NumberTopLeft", Rect{74, 20, 86, 52});
  t.Control("OK", Rect{228, 20, 248, 80}).Value(6);
  t.Control("Dismiss", Rect{228, 120, 248, 180}).Value(2);
  t.Control("WithdrawMoney", Rect{228, 220, 248, 280}).Value(3);
  return t.Text();
}

std::string QuantityLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 100, 240}).Image("DlgBack.epf", 0);
  t.Control("OK", Rect{70, 40, 90, 100}).Value(6);
  t.Control("Cancel", Rect{70, 140, 90, 200}).Value(9);
  t.Control("Text", Rect{12, 20, 28, 220}).Color(kEmployeeInk).Color(kEmployeePaper);
  t.Control("Edit", Rect{36, 60, 54, 180}).Color(kEmployeeInk).Color(kEmployeePaper);
  return t.Text();
}

std::string PropertyLayout() {
  qvfmt::LayoutText t;
  t.Control("Noname", Rect{0, 0, 150, 260}).Image("DlgBack.epf", 0);
  t.Control("OK", Rect{120, 20, 140, 80}).Value(6);
  t.Control("Cancel", Rect{120, 100, 140, 160}).Value(9);
  t.Control("Clr", Rect{120, 180, 140, 240}).Value(4);
  t.Control("Item", Rect{20, 16, 52, 48});
  t.Control("Name", Rect{20, 60, 36, 240}).Color(kEmployeeInk).Color(kEmployeePaper);
  t.Control("Number", Rect{40, 200, 56, 240}).Color(kEmployeeInk).Color(kEmployeePaper);
  t.Control("Sell", Rect{70, 100, 88, 240}).Color(kEmployeeInk).Color(kEmployeePaper);
  return t.Text();
}

std::vector<qvfmt::ArchiveEntry> Entries() {
  return {{"lshop0.txt", EmployeeBytes(ShopLayout())},
          {"lshop1.txt", EmployeeBytes(QuantityLayout())},
          {"lshop2.txt", EmployeeBytes(PropertyLayout())}};
}

std::vector<uint8_t> Messages() {
  std::string table;
  // Rows run from 0 to 90, each ended by CRLF. Row 44 is the put prompt and row 46 the withdraw
  // prompt; every other row reads "Message <i>", e.g. "Message 45".
  for (int i = 0; i < kEmployeeMessageCount; ++i)
    table += (i == 44   ? std::string(kPutPrompt)
              : i == 46 ? std::string(kWithdrawPrompt)
                        : "Message " + std::to_string(i)) +
             "\r\n";
  return EmployeeBytes(table);
}

std::vector<uint8_t> WholeShop(uint32_t money, uint8_t records, const std::vector<ShopItem>& entries, uint32_t shopId) {
  PacketWriter w = EmployeeHeader(shopId, 0);
  // The entry count is written as one byte, after the room count.
  w.U32(money).U8(records).U8(static_cast<uint32_t>(entries.size()));
  for (const ShopItem& e : entries) EmployeeEntry(w, e);
  return w;
}

std::vector<uint8_t> StoreEntry(const ShopItem& entry, uint32_t shopId) {
  PacketWriter w = EmployeeHeader(shopId, 1);
  EmployeeEntry(w, entry);
  return w;
}

// A removal carries only the item id after the header.
std::vector<uint8_t> RemoveItem(uint32_t itemId, uint32_t shopId) { return EmployeeHeader(shopId, 2).U32(itemId); }

std::vector<uint8_t> UpdateItem(uint32_t oldId, const ShopItem& item, uint32_t shopId) {
  PacketWriter w = EmployeeHeader(shopId, 3);
  // Unlike EmployeeEntry, an update always writes the full item fields, even for id 0, and puts
  // the id being replaced before them.
  w.U32(oldId).U32(item.id).U16(item.icon).Str8(item.name).U32(item.count).U32(item.price).U32(item.third);
  return w;
}

std::vector<uint8_t> Title(const std::string& title, uint32_t shopId) { return EmployeeHeader(shopId, 4).Str8(title); }

std::vector<ShopItem> SampleItems() {
  // The field order is id, icon, name, count, price, third, money.
  return {{0x101, 0x8005, "Arrows", 20, 3, 0, 0}, {0x102, 0x800A, "Short sword", 1, 450, 0, 0}};
}

std::vector<ShopVector> GoldenVectors() {
  // Every vector uses the default kShopId. The update replaces 0x102 from SampleItems with 0x104,
  // and the removal drops 0x101.
  return {
      {"open", WholeShop(1200, 10, SampleItems())},
      {"title", Title("Brann's wares")},
      {"store", StoreEntry({0x103, 0x8002, "Bread", 5, 8, 0, 0})},
      {"update", UpdateItem(0x102, {0x104, 0x800B, "Long sword", 9, 600, 1, 0})},
      {"remove", RemoveItem(0x101)},
  };
}

}  // namespace employee_sample
