#pragma once
// The trade's item choice: the player's inventory as a list, from which
// Close offers the chosen item to the partner (as a drop on the trade
// window does) and Cancel leaves. It closes with its trade, and on the
// server's cancellation.
#include <cstdint>

#include "core/Geometry.h"
#include "core/LObject.h"
#include "panes/DialogPane.h"

class ExchangeDialog;
class MyItemListPane;

class AddItemDialog : public DialogPane {
 public:
  DECLARE_CLASSINFO()

  enum Control { kClose = 0, kCancel = 1, kList = 2 };
  static constexpr const char* kLayout = "lexchai.txt";
  static constexpr int32_t kDown = 20;
  static constexpr int32_t kRight = 115;
  static constexpr uint8_t kFirstSlot = 1;
  static constexpr uint8_t kLastSlot = 60;

  // Builds the list from the inventory's slots 1 to 60, attaches the
  // dialog under the game screen and registers it for input.
  AddItemDialog(ExchangeDialog* trade, uint32_t partnerId);
  ~AddItemDialog() override;

  bool HandlePacket(Event& event) override;
  void OnControlEvent(int32_t index, int32_t code) override;
  void UpdateControls() override;

  void Close();
  bool IsClosed() const { return closed_; }
  MyItemListPane* List() const;

 private:
  LiveRef<ExchangeDialog> trade_;
  bool hasTrade_;
  uint32_t partnerId_;
  bool closed_ = false;
};
