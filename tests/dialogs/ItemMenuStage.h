#pragma once
// The item menu tests' helpers: goods and own-item packets, a door that
// records what the lists ask of the panels and answers from a fake
// inventory, a counting picture loader, the edition for one test, and
// clicks on a dialog's controls.
#include <map>
#include <string>
#include <vector>

#include "core/Edition.h"
#include "dialogs/ItemMenuDialog.h"
#include "dialogs/ItemMenuDoor.h"
#include "dialogs/RowPictureCache.h"
#include "panes/ControlPane.h"
#include "support/MerchantMenuStage.h"
#include "support/formats/PacketWriter.h"

struct ItemMenuGood {
  uint16_t picture = 0x8001;
  uint32_t price = 0;
  std::string name;
  std::string description;  // list layout
  uint32_t id = 0;          // indexed layout
  uint8_t count = 1;        // indexed layout
};

// A goods menu (type 4 unless told) spoken by the monster 0x20000001.
inline MerchantBytes ItemMenuGoods(uint16_t menuId, const std::vector<ItemMenuGood>& goods, uint8_t type = 4) {
  PacketWriter w(0x2F);
  w.U8(type).U8(0).U32(0x20000001).U8(0).U16(0x4001).U8(0).U32(0).Str16("Buy");
  w.U16(menuId).U16(static_cast<uint32_t>(goods.size()));
  for (const ItemMenuGood& g : goods) {
    if (menuId == server_item_menu::kIndexedMenu) {
      w.U32(g.id).U16(g.picture).U32(g.price).U8(g.count).Str8(g.name);
    } else {
      w.U16(g.picture).U32(g.price).Str8(g.name).Str8(g.description);
    }
  }
  return w;
}

// n goods "G1" .. "Gn", pictures 0x8001 + i, prices 10 x i.
inline MerchantBytes ItemMenuNumberedGoods(int n) {
  std::vector<ItemMenuGood> goods;
  for (int i = 1; i <= n; ++i)
    goods.push_back(
        {static_cast<uint16_t>(0x8001 + i), static_cast<uint32_t>(10 * i), "G" + std::to_string(i), "", 0, 1});
  return ItemMenuGoods(0, goods);
}

// The player's own items (type 5 unless told): slots, with prices for
// menu id 78.
inline MerchantBytes ItemMenuOwnItems(uint16_t menuId, const std::vector<std::pair<uint8_t, uint32_t>>& slots,
                                      uint8_t type = 5) {
  PacketWriter w(0x2F);
  w.U8(type).U8(0).U32(0x20000001).U8(0).U16(0x4001).U8(0).U32(0).Str16("Sell");
  w.U16(menuId).U8(static_cast<uint32_t>(slots.size()));
  for (const auto& [slot, price] : slots) {
    w.U8(slot);
    if (menuId == ClientItemMenuDialog::kPricedMenu) w.U32(price);
  }
  return w;
}

class ItemMenuDoorRecorder {
 public:
  ItemMenuDoorRecorder() {
    item_menu_door::Hooks hooks;
    hooks.showDescription = [this](int32_t width, const char* text, int32_t y, int32_t x, Pane* by) {
      shows.push_back(std::to_string(width) + " " + text + " @" + std::to_string(y) + "," + std::to_string(x));
      owner = by;
    };
    hooks.descriptionOwner = [this] { return owner; };
    hooks.hideDescription = [this] {
      ++hides;
      owner = nullptr;
    };
    hooks.showPanelText = [this](const char* text) { panelTexts.push_back(text); };
    hooks.inventorySlot = [this](uint8_t slot, item_menu_door::InventoryRow* out) {
      asked.push_back(slot);
      const auto it = inventory.find(slot);
      if (it == inventory.end()) return false;
      *out = it->second;
      return true;
    };
    item_menu_door::Set(std::move(hooks));
  }
  ~ItemMenuDoorRecorder() { item_menu_door::Reset(); }

  std::vector<std::string> shows;
  std::vector<std::string> panelTexts;
  int hides = 0;
  Pane* owner = nullptr;
  std::map<uint8_t, item_menu_door::InventoryRow> inventory;
  std::vector<uint8_t> asked;
};

// Counts the pictures the row cache loads; each is a 4 x 4 view of one
// shared block.
class ItemMenuPictureCounter {
 public:
  ItemMenuPictureCounter() {
    RowPictureCache::Reset();
    RowPictureCache::SetLoader([this](uint32_t kind, uint16_t picture, PixMap* out) {
      loads.push_back({kind, picture});
      out->pBaseAddr = pixels_;
      out->rowBytes = 4;
      out->bounds = Rect{0, 0, 4, 4};
    });
  }
  ~ItemMenuPictureCounter() {
    RowPictureCache::SetLoader({});
    RowPictureCache::Reset();
  }
  std::vector<std::pair<uint32_t, uint16_t>> loads;

 private:
  uint8_t pixels_[16] = {};
};

// The edition for one test; the default (0) pages the goods.
class ItemMenuEdition {
 public:
  explicit ItemMenuEdition(int32_t code) : saved_(GetEditionCode()) { SetEditionCode(code); }
  ~ItemMenuEdition() { SetEditionCode(saved_); }

 private:
  int32_t saved_;
};

inline Rect ItemMenuFrame(const Pane* p) {
  Rect f;
  p->GetFrame(&f);
  return f;
}

// Clicks the middle of a control of the shown dialog.
inline void ItemMenuClick(MerchantMenuStage& s, int32_t control) {
  MerchantDialogPane* d = s.Shown();
  ASSERT_NE(d, nullptr);
  const Rect df = ItemMenuFrame(d), cf = ItemMenuFrame(d->GetControl(control));
  const int32_t v = df.top + (cf.top + cf.bottom) / 2, h = df.left + (cf.left + cf.right) / 2;
  s.h.MouseMove(v, h);
  s.h.MouseDown(v, h);
  s.h.MouseUp(v, h);
  s.h.RunFrame();
}

// The screen point of row i's middle in the shown list dialog.
inline Point ItemMenuRowPoint(MerchantMenuStage& s, int32_t row) {
  auto* d = dynamic_cast<ItemListMenuDialog*>(s.Shown());
  ItemListPane* list = d->ItemList();
  Rect cell;
  list->GetRowRect(row, &cell);
  const Rect df = ItemMenuFrame(d), cf = ItemMenuFrame(d->GetControl(TaskListDialog::kListControl));
  return Point{df.top + cf.top + (cell.top + cell.bottom) / 2, df.left + cf.left + (cell.left + cell.right) / 2};
}
