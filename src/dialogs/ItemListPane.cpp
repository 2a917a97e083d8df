// The NPC menus' item list: rows, answers, the quantity path, the hover
// description and the drawing of a row.
#include "dialogs/ItemListPane.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/Event.h"
#include "core/Language.h"
#include "dialogs/ItemMenuDoor.h"
#include "dialogs/MerchantDialogPane.h"
#include "dialogs/TaskListDialog.h"
#include "panes/QuantityInputDialogPane.h"

// ItemListPane registers ListPane as its parent class.
const ClassInfo ItemListPane::classInfo(nullptr, &ListPane::classInfo);

namespace {

// The whole array is zeroed before the copy, so the text always ends in a terminator and no bytes
// of an earlier text remain.
void ItemListCopyText(char (&out)[ItemListRecord::kTextBytes], const char* text) {
  std::string s = text ? text : "";
  CutMerchantText(s, ItemListRecord::kTextBytes - 1);
  std::memset(out, 0, sizeof out);
  std::memcpy(out, s.data(), s.size());
}

// strnlen is bounded by the array size, so the length never reads past the field even without a
// terminator.
size_t ItemListTextLength(const char (&text)[ItemListRecord::kTextBytes]) { return strnlen(text, sizeof text); }

// Counts travel in one byte; what the player types is held inside it
// rather than wrapped (300 would otherwise buy 44, and 256 none).
uint8_t ItemListQuantityByte(uintptr_t typed) {
  // Zero is raised to 1. For example, typing 300 sends 255, and typing 0 sends 1.
  if (typed < 1) return 1;
  return typed > 255 ? 255 : static_cast<uint8_t>(typed);
}

}  // namespace

void ItemListRecord::SetName(const char* text) { ItemListCopyText(name, text); }
void ItemListRecord::SetDescription(const char* text) { ItemListCopyText(description, text); }

// Each row is stored as a whole ItemListRecord. A column count outside 1..2 falls back to one
// column, and the column width divides the width only when columns is above 1.
ItemListPane::ItemListPane(int16_t width, int16_t growth, uint32_t npcId, uint8_t kind, int16_t menuId,
                           ItemListMode mode, uint8_t columns, uint8_t verticalBar)
    : ListPane(static_cast<int32_t>(sizeof(ItemListRecord)), growth > 0 ? growth : 1,
               static_cast<int16_t>(columns > 1 ? width / columns : width), kRowHeight, 0, verticalBar,
               static_cast<int8_t>(columns > 0 && columns <= 2 ? columns : 1)),
      menuId_(menuId),
      kind_(kind),
      npcId_(npcId),
      mode_(mode) {}

// Hiding the box here keeps it from outliving the list that owns it.
ItemListPane::~ItemListPane() { item_menu_door::HideDescriptionOf(this); }

void ItemListPane::AddItem(uint32_t pictureKind, uint16_t picture, uint32_t price, const char* name, uint8_t slot,
                           const char* description, uint32_t id, uint32_t count) {
  ItemListRecord r;
  r.pictureKind = pictureKind;
  r.slot = slot;
  r.picture = picture;
  r.price = price;
  r.id = id;
  r.count = count;
  r.SetName(name);
  r.SetDescription(description);
  // The record is passed by address. Because rows are kept by value, the local copy can go out of
  // scope afterwards.
  AppendItem(&r);
}

// Removing from index 0 through the current count empties the list.
void ItemListPane::Clear() { RemoveItems(0, GetItemCount()); }

void ItemListPane::SendSelected() {
  // If no row is selected, Record returns null and nothing is sent.
  const ItemListRecord* r = Record(Selection());
  if (!r) return;
  switch (mode_) {
    case kItemListByName:
      SendNameReply(r->name);
      break;
    case kItemListByIdAndCount:
      // A row with a count of 0 or 1 sends a quantity of 1 straight away, without asking.
      if (r->count <= 1) {
        SendIdCountReply(r->id, 1);
      } else {
        // The dialog places and shows itself; it answers through the
        // timer, and only while this list is alive.
        new QuantityInputDialogPane(Language::GetMessage(kQuantityPromptMessage), this,
                                    static_cast<int32_t>(kQuantityTimer), static_cast<int32_t>(r->id));
      }
      break;
    case kItemListBySlot:
    case kItemListBySlotPriced:
      SendSlotReply(r->slot);
      break;
  }
}

// The menu id is kept as int16 and sent as uint16, so its bits pass through unchanged.
void ItemListPane::SendIdCountReply(uint32_t id, uint8_t count) {
  merchant_reply::SendIdCount(kind_, npcId_, static_cast<uint16_t>(menuId_), id, count);
}

void ItemListPane::SendSlotReply(uint8_t slot) {
  merchant_reply::SendSlot(kind_, npcId_, static_cast<uint16_t>(menuId_), slot, mode_ == kItemListBySlotPriced);
}

void ItemListPane::SendNameReply(const char* name) {
  merchant_reply::SendName(kind_, npcId_, static_cast<uint16_t>(menuId_), name ? name : "");
}

bool ItemListPane::OnTimer(uint32_t id, uintptr_t a, uintptr_t b) {
  // Timers other than the quantity timer go to ListPane.
  if (id != kQuantityTimer) return ListPane::OnTimer(id, a, b);
  // b carries the row's id through the dialog's signed value.
  SendIdCountReply(static_cast<uint32_t>(b), ItemListQuantityByte(a));
  return true;
}

bool ItemListPane::OnMouseEvent(Event& event) {
  // Only pointer moves change the box. A move outside the bounds, or onto a point with no row,
  // hides it.
  if (event.kind == kMouseMove) {
    const Rect* b = BoundsRect();
    const bool inside = event.v >= b->top && event.v < b->bottom && event.h >= b->left && event.h < b->right;
    const int32_t row = inside ? ItemAtPoint(event.v, event.h) : -1;
    if (row < 0) {
      item_menu_door::HideDescriptionOf(this);
    } else if (const ItemListRecord* r = Record(row)) {
      // The screen origin is refreshed before it is read, so the box follows the pane if the pane
      // has moved. The box is placed 17 pixels below and 12 pixels to the right of the pointer.
      UpdateScreenOrigin();
      Point origin;
      GetScreenOrigin(origin);
      item_menu_door::ShowDescription(kDescriptionWidth, r->description, origin.v + event.v + kDescriptionOffsetY,
                                      origin.h + event.h + kDescriptionOffsetX, this);
    }
  }
  return ListPane::OnMouseEvent(event);
}

void ItemListPane::OnItemHover(int32_t index) {
  const ItemListRecord* r = Record(index);
  // An empty description leaves the panel's line unchanged.
  if (r && r->description[0] != '\0') item_menu_door::ShowPanelText(r->description);
}

void ItemListPane::OnItemDoubleClick() {
  // The list's host is control 2 of the menu dialog above it.
  Pane* host = GetParent();
  // The commit is made only when the grandparent really is a TaskListDialog; if it is anything
  // else, the double click does nothing.
  if (auto* dialog = dynamic_cast<TaskListDialog*>(host ? host->GetParent() : nullptr)) dialog->CommitSelection();
}

void ItemListPane::DrawItem(int32_t index, void* item, const Rect& rect) {
  if (!item) return;
  ItemListRecord r;
  // The row is copied into a local record so its fields are read from a properly aligned copy.
  std::memcpy(&r, item, sizeof r);
  // A picture kind past the creature kind draws nothing at all, not even the name.
  if (r.pictureKind > kRowPictureCreature) return;
  SetForeColorIndex(index == Selection() ? kSelectedColour : kRowColour);
  SetBackColorIndex(kRowColour);
  // The text baseline sits 6 pixels below the row's middle; for a row spanning 0..32 that is 22.
  const int32_t textY = (rect.top + rect.bottom) / 2 + 6;
  const PixMap* picture = RowPictureCache::Get().Find(r.pictureKind, r.picture);
  int32_t textX = rect.left + kListTextMargin;
  bool priced = false;
  Rect at{};
  if (picture) {
    const Rect& pb = picture->bounds;
    at = Rect{rect.top, rect.left, rect.top + pb.Height(), rect.left + pb.Width()};
    switch (r.pictureKind) {
      case kRowPictureItem:
        // In slot mode the icon keeps its own offsets. Every other mode shifts it right by
        // kIconLeft and also prints the price.
        if (mode_ == kItemListBySlot) {
          at = Rect{rect.top + pb.top, rect.left + pb.left, rect.top + pb.bottom, rect.left + pb.right};
          textX = rect.left + kIconTextLeft;
        } else {
          at = Rect{rect.top, rect.left + kIconLeft, rect.top + pb.Height(), rect.left + kIconLeft + pb.Width()};
          textX = rect.left + kPricedTextLeft;
          priced = true;
        }
        break;
      case kRowPictureCreature:
        textX = rect.left + kCreatureTextLeft;
        break;
      default:
        textX = rect.left + kIconTextLeft;
        break;
    }
    if (picture->pBaseAddr) DrawPixMap(picture, &pb, &at, 0, 0);
  }
  // The buffer holds a name of up to 255 bytes plus " [4294967295]" (13 characters) and a
  // terminator, which is 269 of its 272 bytes.
  char text[ItemListRecord::kTextBytes + 16];
  if (r.pictureKind == kRowPictureItem && mode_ == kItemListByIdAndCount) {
    std::snprintf(text, sizeof text, "%.*s [%u]", static_cast<int>(ItemListTextLength(r.name)), r.name, r.count);
  } else {
    std::snprintf(text, sizeof text, "%.*s", static_cast<int>(ItemListTextLength(r.name)), r.name);
  }
  MovePenTo(textX, textY);
  DrawText(text, static_cast<int32_t>(std::strlen(text)), 0, 0);
  if (priced) {
    char price[16];
    // The price is right-aligned in 10 characters, which fits any uint32 value.
    std::snprintf(price, sizeof price, "%10u", r.price);
    MovePenTo(rect.left + kPriceLeft, textY);
    DrawText(price, static_cast<int32_t>(std::strlen(price)), 0, 0);
  }
}
