#pragma once
// The picture of an item lying on the ground in the map view: the map view
// makes one for each item its object lists report and owns it in its cell's
// list. The player picks it up with a double click, by dragging it onto the
// inventory, or with the pick-up key.
#include <cstdint>

#include "panels/SlotPress.h"
#include "world/ObjectPane.h"

class MapItemPane : public ObjectPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int32_t kItemSize = 32;
  // The inventory page schedules the pick-up of a dropped map item (a: the
  // inventory slot in the low byte, 0 for the first free one).
  static constexpr uint32_t kPickUpTimer = 0;

  MapItemPane(uint32_t id, uint32_t x, uint32_t y, uint16_t icon);

  // Client 0x07 into that inventory slot, unless trade or manufacture
  // holds item requests back.
  void PickUp(uint8_t slot);
  uint16_t GetIcon() const { return icon_; }
  bool IsPressed() const { return press_.pressed != 0; }

  void GetDrawOffset(int32_t* x, int32_t* y) override {
    *x = kItemSize;
    *y = kItemSize;
  }
  void Draw() override;
  bool OnMouseEvent(Event& event) override;
  // The deferred pick-up. While the game screen is not up nothing is sent
  // and the pane stays the map view's, which owns it.
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;

  // The map view's maker of item panes (sprites 0x8000-0xBFFF).
  static ObjectPane* Create(uint32_t id, uint32_t x, uint32_t y, uint16_t sprite);

 private:
  void StartDrag();
  static bool GameScreenIsUp();

  uint16_t icon_;
  SlotPress press_;
};
