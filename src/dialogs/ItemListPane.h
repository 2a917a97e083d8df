#pragma once
// The list inside every NPC menu of items, spells and skills: rows of a
// picture, a name and, by mode, a count and a price. The list answers the
// server itself (0x39) for the chosen row, in one of four forms, and asks
// for a quantity first when the row carries a stack. Hovering a row shows
// its description in the floating box and the side panel's line.
#include <cstdint>

#include "dialogs/RowPictureCache.h"
#include "panes/ListPane.h"

enum ItemListMode : int32_t {
  kItemListByName = 0,
  kItemListByIdAndCount = 1,
  kItemListBySlot = 2,
  kItemListBySlotPriced = 3,
};

// One row, kept by value in the list.
struct ItemListRecord {
  static constexpr uint32_t kTextBytes = 256;
  uint32_t pictureKind = kRowPictureNone;
  uint8_t slot = 0;
  uint16_t picture = 0;
  uint32_t price = 0;
  uint32_t id = 0;
  uint32_t count = 0;
  char name[kTextBytes] = {};
  char description[kTextBytes] = {};

  // Copies at most 255 bytes, cut so that no double-byte character is split.
  void SetName(const char* text);
  void SetDescription(const char* text);
};

class ItemListPane : public ListPane {
 public:
  DECLARE_CLASSINFO()

  static constexpr int16_t kRowHeight = 32;
  // The quantity dialog answers through this timer (a: quantity, b: id).
  static constexpr uint32_t kQuantityTimer = 1123;
  static constexpr int32_t kQuantityPromptMessage = 45;
  static constexpr uint8_t kSelectedColour = 40;
  static constexpr uint8_t kRowColour = 255;
  // Placement inside a row.
  static constexpr int32_t kIconLeft = 30;
  static constexpr int32_t kPricedTextLeft = 100;
  static constexpr int32_t kIconTextLeft = 50;
  static constexpr int32_t kCreatureTextLeft = 70;
  static constexpr int32_t kPriceLeft = 272;
  static constexpr int32_t kDescriptionWidth = 300;
  static constexpr int32_t kDescriptionOffsetY = 17;
  static constexpr int32_t kDescriptionOffsetX = 12;

  ItemListPane(int16_t width, int16_t growth, uint32_t npcId, uint8_t kind, int16_t menuId, ItemListMode mode,
               uint8_t columns, uint8_t verticalBar);
  ~ItemListPane() override;

  // A null description gives an empty one.
  void AddItem(uint32_t pictureKind, uint16_t picture, uint32_t price, const char* name, uint8_t slot,
               const char* description, uint32_t id, uint32_t count);
  void AppendRecord(const ItemListRecord& record) { AppendItem(&record); }
  // Removes every row and with them the selection.
  void Clear();
  const ItemListRecord* Record(int32_t index) const { return static_cast<const ItemListRecord*>(GetItem(index)); }

  void SendSelected() override;
  virtual void SendIdCountReply(uint32_t id, uint8_t count);
  virtual void SendSlotReply(uint8_t slot);
  virtual void SendNameReply(const char* name);

  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override;
  bool OnMouseEvent(Event& event) override;
  void OnItemHover(int32_t index) override;
  void OnItemDoubleClick() override;
  void DrawItem(int32_t index, void* item, const Rect& rect) override;

  ItemListMode Mode() const { return mode_; }
  int16_t MenuId() const { return menuId_; }
  uint8_t Kind() const { return kind_; }
  uint32_t NpcId() const { return npcId_; }

 private:
  int16_t menuId_;
  uint8_t kind_;
  uint32_t npcId_;
  ItemListMode mode_;
};
