#pragma once
// The application's window opener: the map view asks it for the windows that
// belong to the dialogs above it: the NPC menu session (0x2F), the server's
// message dialogs (0x30), the trade window (0x42) and the hired-merchant
// shop (0x4F); it also opens the manufacture window for the player pane
// (0x50).
// Also tells the NPC dialogs how to find a speaking human on the map, and
// the item lists where the description box, the side panel's line and the
// player's inventory are.
#include <cstdint>

#include "world/WindowOpener.h"

class DialogWindowOpener : public WindowOpener {
 public:
  void OpenMerchant(const uint8_t* payload, uint32_t length) override;
  // The dialog of the packet's type; it answers and closes by itself.
  void OpenServerDialog(int8_t type, const uint8_t* payload, uint32_t length) override;
  void OpenExchange(const uint8_t* payload, uint32_t length) override;
  // 0x4F of sub-type 1 and mode 0: the shop, under the map view.
  bool OpenEmployeeShop(const uint8_t* payload, uint32_t length) override;
  // The board and mail session, unless one is open.
  void OpenBulletinSession(const uint8_t* payload, uint32_t length) override;

  // Installs the opener, the NPC menu creators, the human lookup, the item
  // lists' door, what the trade, shop and manufacture windows ask of the
  // panels and the player pane's manufacture opener; Uninstall
  // takes them back.
  static void Install();
  // What the trade window asks of a drop's source: the slot of a live
  // inventory slot pane, -1 for anything else.
  static int32_t InventorySlotOf(const void* source);
  static void Uninstall();
};
