#pragma once
// The hired-merchant shop's test fixtures: its three layout files (over
// pictures the interface sample data already holds), the message table rows
// of its two prompts, and golden 0x4F packets of one shop (id kShopId).
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geometry.h"
#include "support/formats/ArchiveWriter.h"

namespace employee_sample {

inline constexpr uint32_t kShopId = 0x00A1B2C3;
inline constexpr Rect kShopFrame{0, 0, 260, 300};
// Cell 0, and the steps to the next cell and the second row.
inline constexpr Rect kFirstCell{40, 20, 72, 52};
inline constexpr int32_t kCellStepH = 56;
inline constexpr int32_t kCellStepV = 70;
inline constexpr const char* kPutPrompt = "How many go into the shop?";
inline constexpr const char* kWithdrawPrompt = "How much money to take?";

std::string ShopLayout();      // "lshop0.txt"
std::string QuantityLayout();  // "lshop1.txt"
std::string PropertyLayout();  // "lshop2.txt"
// The three layouts, for "advg.dat".
std::vector<qvfmt::ArchiveEntry> Entries();
// "msg.tbl" with the two prompts (messages 44 and 46).
std::vector<uint8_t> Messages();

// One item entry, or a money entry for item id 0.
struct ShopItem {
  uint32_t id = 0;
  uint16_t icon = 0;
  std::string name;
  uint32_t count = 0;
  uint32_t price = 0;
  uint32_t third = 0;
  uint32_t money = 0;  // a money entry's
};
std::vector<uint8_t> WholeShop(uint32_t money, uint8_t records, const std::vector<ShopItem>& entries,
                               uint32_t shopId = kShopId);                                         // mode 0
std::vector<uint8_t> StoreEntry(const ShopItem& entry, uint32_t shopId = kShopId);                 // mode 1
std::vector<uint8_t> RemoveItem(uint32_t itemId, uint32_t shopId = kShopId);                       // mode 2
std::vector<uint8_t> UpdateItem(uint32_t oldId, const ShopItem& item, uint32_t shopId = kShopId);  // mode 3
std::vector<uint8_t> Title(const std::string& title, uint32_t shopId = kShopId);                   // mode 4

// The shop of the golden vectors: arrows (a stack) and a sword, 1,200 in
// the till, room for ten.
std::vector<ShopItem> SampleItems();
struct ShopVector {
  const char* name;
  std::vector<uint8_t> bytes;
};
// Opening, a title, an item stored, one updated, one removed.
std::vector<ShopVector> GoldenVectors();

}  // namespace employee_sample
