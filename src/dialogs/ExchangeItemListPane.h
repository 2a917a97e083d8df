#pragma once
// One side's offered items in the trade dialog: icon and name per row,
// keyed by the server's key byte. Rows are never selected.
#include <cstdint>

#include "panes/ListPane.h"

struct ExchangeItemRecord {
  uint8_t key = 0;
  uint16_t icon = 0;  // as on the wire: item pictures count from kFirstItemIcon
  char name[256] = {};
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
