#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Adventure/ZA_MerchantMenu.h"

class ZA_ItemData;

// The goods an NPC offers (type 4): item definitions with their prices. A
// reply sells one purchase of the chosen entry to the player: the money is
// checked and taken, the item goes into the inventory, and the outcome is
// told through the global text menu, which then becomes the current menu.
class ZA_ItemMerchantMenu : public ZA_MerchantMenu {
 public:
  // The list layout; the indexed layout.
  static constexpr uint16_t kListLayout = 0;
  static constexpr uint16_t kIndexedLayout = 75;
  // Names and descriptions travel with a one-byte length.
  static constexpr size_t kMaxNameBytes = 255;
  // An indexed reply: u8 (not read), u32 entry index, u8 (the quantity,
  // which is not read either: one purchase is sold).
  static constexpr uint32_t kIndexedReplyBytes = 6;
  // A list reply naming no listed item sells the first entry.
  static constexpr int32_t kUnknownNameEntry = 0;

  static constexpr const char* kNotEnoughMoneyText = "돈이 모자랍니다.";
  static constexpr const char* kNoRoomText = "아이템을 더 이상 가질 수 없습니다";
  // The particle after the name is chosen by the name (core/KoreanParticle.h).
  static constexpr const char* kBoughtFormat = "%s를 구입하셨습니다";

  ZA_ItemMerchantMenu(uint16_t layout, const ZA_Object* speaker, const char* title);

  void SetLayout(uint16_t layout) { layout_ = layout; }
  uint16_t GetLayout() const { return layout_; }
  void ClearItems() { goods_.clear(); }
  // Duplicates are allowed; none is ignored. The definition must outlive
  // the entry (the definition table clears the menu before it goes).
  void AddItem(const ZA_ItemData* definition);
  // Null for an index outside the goods.
  const ZA_ItemData* GetItem(int32_t index) const;
  int32_t GetItemCount() const { return static_cast<int32_t>(goods_.size()); }
  // The first entry whose definition has exactly this name; 0 when none
  // matches or the name is none.
  int32_t FindItemIndex(const char* name) const;
  int32_t FindItemIndex(std::string_view name) const;

  uint32_t WriteBody(pck_writer& out) const override;
  // One layout-75 record of entry index.
  static void WriteIndexedItem(pck_writer& out, uint32_t index, const ZA_ItemData& definition);
  uint32_t HandleReply(const uint8_t* reply, uint32_t length, int16_t answer) override;

 private:
  // Sells one purchase of the definition and returns the message telling
  // the outcome.
  std::string Sell(const ZA_ItemData& definition);
  // The outcome as the global text menu from this menu's speaker.
  void TellOutcome(const std::string& message) const;

  uint16_t layout_;
  std::vector<const ZA_ItemData*> goods_;
};
