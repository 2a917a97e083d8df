#pragma once
// The NPC menus of items: the goods an NPC offers (types 4 and 10), as one
// scrolling list or, in the editions that page them, five to a page behind
// up to 15 page buttons; and the player's own items the NPC asks about
// (types 5 and 11), looked up in the inventory by slot.
#include <cstdint>
#include <vector>

#include "core/LObject.h"
#include "dialogs/ItemListMenuDialog.h"

// The goods' body after the menu id: the u16 count, then the entries; the
// count is cut to the entries present.
namespace server_item_menu {
// The indexed form: id, picture, price, count, name; answered with id and
// a quantity.
constexpr uint16_t kIndexedMenu = 75;
// The rows of the body r stands at; false when the body has no count.
bool ReadRows(MerchantMenuReader& r, uint16_t menuId, std::vector<ItemListRecord>* rows);
// The count the body gives; false when the packet is shorter.
bool PeekCount(const uint8_t* payload, uint32_t length, uint32_t* count);
}  // namespace server_item_menu

class ServerItemMenuDialog : public ItemListMenuDialog {
 public:
  DECLARE_CLASSINFO()

  // payload: the whole 0x2F packet. rect: the dialog's size.
  ServerItemMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length, int32_t frameStyle);
  ~ServerItemMenuDialog() override;
};

class ServerItemMenuDialog2 : public ItemListMenuDialog {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kPageSize = 5;
  static constexpr int32_t kMaxPages = 15;
  static constexpr int32_t kMaxEntries = kPageSize * kMaxPages;
  static constexpr int32_t kFirstPageControl = 6;
  static constexpr int32_t kPageFrames = 30;

  ServerItemMenuDialog2(const Rect& rect, const uint8_t* payload, uint32_t length, int32_t frameStyle);
  ~ServerItemMenuDialog2() override;

  void OnControlEvent(int32_t index, int32_t code) override;

  // Shows page (from 1); false below 1 and beyond the entries (page 1 of
  // no entries still becomes current). Changes no button.
  bool ShowPage(int32_t page);

  int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
  int32_t CurrentPage() const { return currentPage_; }
  int32_t PageCount() const { return pageCount_; }

 private:
  void AddPageButtons();

  std::vector<ItemListRecord> entries_;
  int32_t currentPage_ = 1;
  int32_t pageCount_ = 0;
};

class ClientItemMenuDialog : public ItemListMenuDialog {
 public:
  DECLARE_CLASSINFO()

  // The form whose entries carry a price, answered with 1, slot, 1.
  static constexpr uint16_t kPricedMenu = 78;
  static constexpr uint8_t kInventorySlots = 60;

  ClientItemMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length, int32_t frameStyle);
  ~ClientItemMenuDialog() override;
};
