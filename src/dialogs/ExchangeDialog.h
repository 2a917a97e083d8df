#pragma once
// The trade window between the player and another player: both sides'
// offered items and money, the partner's confirmation marker, OK (confirm)
// and Cancel. Opened by the server's 0x42 of type 0 and driven by its later
// 0x42 packets; the window only sends requests (0x4A) and never changes its
// lists or closes on its own: the server's type 4 (cancelled) or the
// second type 5 (both confirmed) closes it.
//
// It is modal: while open it holds the dispatcher's input level at 1 (a
// push on the modal stack, popped when it goes), and the count of open
// trade windows holds the item requests of the panels and the map back.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/LObject.h"
#include "core/ModalInputHold.h"
#include "display/GrafPort.h"
#include "panes/DialogPane.h"

class AddItemDialog;
class AddItemWithCountDialog;
struct ExchangeMessage;

class ExchangeDialog : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control {
    kOk = 0,
    kCancel = 1,
    kMyName = 2,
    kMyItems = 3,
    kMyMoney = 4,
    kPartnerName = 5,
    kPartnerItems = 6,
    kPartnerMoney = 7,
  };
  static constexpr const char* kLayout = "lexch.txt";
  static constexpr int32_t kDown = 10;
  static constexpr int32_t kInputLevel = 1;
  static constexpr int32_t kPartnerMoneyCap = 10;
  // The money text is judged whole; a longer text than this is no amount.
  static constexpr int16_t kMoneyReadBytes = 63;
  // Drop kind of an inventory item.
  static constexpr uint32_t kInventoryDrop = 0;

  // What the window asks of the panels, which stand beside the dialogs.
  struct Hooks {
    // The inventory slot of a drop's source pane; -1 when it is no
    // inventory item.
    std::function<int32_t(const void* source)> inventorySlotOf;
    // Brings the side panel's inventory page up.
    std::function<void()> showInventoryPage;
  };
  static void SetHooks(Hooks hooks);
  static void ResetHooks();

  // Opens a window for a 0x42 of type 0 read whole; null for anything else.
  static ExchangeDialog* Open(const uint8_t* payload, uint32_t length);
  explicit ExchangeDialog(const ExchangeMessage& opening);
  ~ExchangeDialog() override;

  // Open trade windows.
  static int32_t OpenCount();

  // The enabled state of OK, Cancel and the money field for a confirmation
  // state (StateValue); states 3, 6 and 7 leave them as they are.
  struct Controls {
    bool ok = true;
    bool cancel = true;
    bool money = true;
  };
  static Controls ControlsFor(int32_t state, Controls now);

  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override;
  // A left double-click on the player's own list opens the item choice.
  bool OnMouseEvent(Event& event) override;
  bool OnKeyEvent(Event& event) override;
  bool HandlePacket(Event& event) override;
  void Draw() override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void SetFocusControl(int32_t index) override;
  void UpdateControls() override;

  // 4 while the player's OK waits for the server, + 2 once the server
  // reported the player's confirmation, + 1 for the partner's.
  int32_t StateValue() const;
  uint32_t PartnerId() const { return partnerId_; }
  const std::string& PartnerName() const { return partnerName_; }
  bool IsMoneyCommitted() const { return moneyCommitted_; }
  bool IsClosed() const { return closed_; }
  bool HasMarker() const { return marker_.left != -1; }
  // The count windows opened and still alive.
  std::vector<AddItemWithCountDialog*> CountDialogs() const;
  // Opens the item choice over the trade, at the trade's input level; the
  // one open already when there is one. Null once the trade has closed.
  AddItemDialog* OpenItemChoice();
  AddItemDialog* ItemChoice() const;

 private:
  void HandleExchangePacket(const ExchangeMessage& m);
  void AskItemCount(const ExchangeMessage& m);
  void ShowOfferedItem(const ExchangeMessage& m);
  void ShowMoney(const ExchangeMessage& m);
  void CancelExchange(const ExchangeMessage& m);
  void ShowConfirmation(const ExchangeMessage& m);
  void Close();
  // The bookkeeping of leaving, once: the count, the level, the count windows.
  void Leave();

  uint32_t partnerId_ = 0;
  bool confirmPending_ = false;
  bool ownConfirmed_ = false;
  bool partnerConfirmed_ = false;
  bool moneyCommitted_ = false;
  Rect frame_;
  Rect marker_;
  PixMap unconfirmedMarker_;
  PixMap confirmedMarker_;
  std::string partnerName_;
  bool counted_ = false;
  bool closed_ = false;
  ModalInputHold modal_;
  std::vector<LiveRef<AddItemWithCountDialog>> countDialogs_;
  LiveRef<AddItemDialog> itemChoice_;
};
