#pragma once
// The owner's view of a hired merchant: up to ten items on sale with their
// counts, the money the merchant holds and the shop's title. The owner puts
// inventory items in by dropping them, sets an item's price or takes it
// back through the item's property window, withdraws the money and
// dismisses the merchant. The window decides nothing itself: its records
// change only through the server's 0x4F packets for its shop id, and every
// request (client 0x54) leaves from a timer of the window, a dispatcher
// pass after the click that asked for it.
//
// It is not modal: the map, the panels and other windows stay usable.
#include <cstdint>
#include <string>

#include "core/Geometry.h"
#include "dialogs/EmployeeShopRecords.h"
#include "panes/DialogPane.h"

class EmployeeDialogPane : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr const char* kLayout = "lshop0.txt";
  enum Control { kOk = 0, kDismiss = 1, kWithdrawMoney = 2, kFirstCell = 3 };
  static constexpr int32_t kCells = EmployeeShopRecords::kCells;
  static constexpr uint8_t kRequestOpcode = 0x54;
  enum Action : uint8_t { kPutItem = 0, kWithdraw = 1, kSetPrice = 2, kTakeBack = 3, kDismissAction = 4, kOpened = 5 };
  // The requests' timers (zero delay): values as the senders take them.
  enum Timer : uint32_t {
    kPutItemTimer = 0,   // slot, count
    kWithdrawTimer = 1,  // item id (0: the money), amount
    kSetPriceTimer = 2,  // item id; the pending price and flag
    kTakeBackTimer = 3,  // item id
    kDismissTimer = 4,
  };
  static constexpr int32_t kPutItemMessage = 44;
  static constexpr int32_t kWithdrawMessage = 46;
  static constexpr uint8_t kMoneySlot = 60;
  static constexpr uint32_t kInventoryDrop = 0;
  static constexpr int32_t kDown = 100;
  static constexpr int32_t kCentreX = 320;
  static constexpr int32_t kTextColour = 20;
  static constexpr int32_t kTipDrop = 16;

  // The window for a 0x4F opening packet (sub-type 1, mode 0), under the map
  // view; null when the packet is no opening or its body cannot be read.
  static EmployeeDialogPane* Open(const uint8_t* payload, uint32_t length);
  // The shop as read (ten empty records when the server has said nothing).
  EmployeeDialogPane(uint32_t shopId, EmployeeShopRecords shop);
  ~EmployeeDialogPane() override;

  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override;
  bool OnMouseEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;

  // A 0x4F of this shop (sub-type 1, its id, mode 0 to 4): applied when it
  // reads whole, and true; anything else false.
  bool HandleShopPacket(const uint8_t* payload, uint32_t length);

  // What the child windows hand back: the price and flag of the next
  // set-price request, and a request armed on one of the timers above.
  // Nothing is armed once the shop closed.
  void SetPendingPrice(uint32_t price, uint32_t flag);
  void ArmRequest(uint32_t timer, uintptr_t a, uintptr_t b);

  // The senders of client 0x54.
  void SendPutItem(uint8_t slot, uint32_t count);
  void SendWithdraw(uint32_t itemId, uint32_t amount);
  void SendSetPrice(uint32_t itemId);
  void SendTakeBack(uint32_t itemId);
  void SendDismiss();
  void SendOpened();

  // A child window's frame: the layout's, 100 pixels down and centred on
  // x = 320.
  static Rect CentredFrame(const Rect& layoutFrame);
  // The item picture of an icon as the wire gives it.
  static int32_t ItemPictureNumber(uint16_t icon);

  void Close();
  bool IsClosed() const { return closed_; }
  uint32_t ShopId() const { return shopId_; }
  const EmployeeShopRecords& Shop() const { return shop_; }
  const Rect& CellRect(int32_t cell) const { return cells_[cell]; }
  uint32_t PendingPrice() const { return pendingPrice_; }
  // The tooltip text of a cell's item, "" for an empty cell.
  std::string TipText(int32_t cell) const;

 private:
  // The header and the action (7 bytes), then the fields; sent whole.
  void SendRequest(uint8_t action, const uint8_t* fields, size_t length);
  void OpenQuantity(int32_t message, uint32_t timer, uint32_t target);
  void HideOwnTip();
  // -1 when the point (dialog coordinates) is over no cell with a record.
  int32_t CellAt(int32_t v, int32_t h) const;
  void Changed();

  uint32_t pendingPrice_ = 0;
  uint32_t pendingPriceFlag_ = 0;
  Rect titleRect_, moneyRect_, statusRect_;
  Rect cells_[kCells];
  Rect numberRects_[kCells];
  uint32_t shopId_ = 0;
  EmployeeShopRecords shop_;
  bool closed_ = false;
};
