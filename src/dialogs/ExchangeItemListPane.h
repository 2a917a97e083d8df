#pragma once
// The trade's item lists, icon and name per row: one side's offered items
// in the trade dialog, keyed by the server's key byte and never selected;
// and the player's own inventory in the item choice, keyed by the slot and
// chosen by selection.
#include <cstdint>

#include "panes/ListPane.h"

struct ExchangeItemRecord {
  uint8_t key = 0;
  uint16_t icon = 0;  // as on the wire: item pictures count from kFirstItemIcon
  char name[256] = {};

  // The name is cut at 255 bytes on a character boundary.
  static ExchangeItemRecord Make(uint8_t key, uint16_t icon, const char* name);
};

class ExchangeItemListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr uint16_t kFirstItemIcon = 0x8001;
  static constexpr int16_t kRowWidth = 300;
  static constexpr int16_t kRowHeight = 32;
  static constexpr int32_t kGrowth = 8;
  static constexpr int32_t kIconCentreX = 25;
  static constexpr int32_t kNameX = 50;
  static constexpr int32_t kBaselineDrop = 6;
  static constexpr int32_t kPenColour = 20;

  ExchangeItemListPane();
  ~ExchangeItemListPane() override;

  // An existing key is replaced in place; a new one goes at the end. The
  // name is cut at 255 bytes on a character boundary.
  void SetItem(uint8_t key, uint16_t icon, const char* name);
  // -1 when no row has the key.
  int32_t FindItem(uint8_t key) const;
  const ExchangeItemRecord* ItemAt(int32_t index) const;

  void SetSelection(int32_t) override {}
  void DrawItem(int32_t index, void* item, const Rect& rect) override;
};

class MyItemListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int16_t kRowWidth = 205;
  static constexpr int32_t kSelectedFill = 20;
  static constexpr int32_t kSelectedText = 31;
  static constexpr int32_t kText = 20;

  MyItemListPane();
  ~MyItemListPane() override;

  void AddItem(uint8_t slot, uint16_t icon, const char* name);
  const ExchangeItemRecord* ItemAt(int32_t index) const;
  // The inventory slot of the selected row; 0 without a selection.
  uint8_t GetSelectedSlot() const;

  void DrawItem(int32_t index, void* item, const Rect& rect) override;
};
