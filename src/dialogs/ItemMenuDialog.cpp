// The NPC item menus: the goods list, the paged goods and the player's own
// items.
#include "dialogs/ItemMenuDialog.h"

#include <algorithm>
#include <string>

#include "dialogs/ItemMenuDoor.h"
#include "display/ImageLib.h"
#include "panes/ButtonControlPane.h"
#include "panes/GUI.h"
#include "panes/LayoutNames.h"

// All three dialogs name ItemListMenuDialog's class info as their base.
const ClassInfo ServerItemMenuDialog::classInfo(nullptr, &ItemListMenuDialog::classInfo);
const ClassInfo ServerItemMenuDialog2::classInfo(nullptr, &ItemListMenuDialog::classInfo);
const ClassInfo ClientItemMenuDialog::classInfo(nullptr, &ItemListMenuDialog::classInfo);

namespace server_item_menu {

// Returns false only when the u16 count itself cannot be read. The loop stops at the count or at
// the reader's first failure, so a count of 10 with bytes for 7 whole rows gives 7 rows and true.
// Every name and description is cut to kTextBytes - 1 bytes.
bool ReadRows(MerchantMenuReader& r, uint16_t menuId, std::vector<ItemListRecord>* rows) {
  rows->clear();
  const uint16_t n = r.U16();
  if (r.Failed()) return false;
  for (uint32_t i = 0; i < n && !r.Failed(); ++i) {
    ItemListRecord row;
    row.pictureKind = kRowPictureItem;
    // Indexed rows read u32 id, u16 picture, u32 price, u8 count and a u8-length name. Other rows
    // read u16 picture, u32 price, a u8-length name and a u8-length description, and their count
    // is fixed at 1.
    if (menuId == kIndexedMenu) {
      row.id = r.U32();
      row.picture = r.U16();
      row.price = r.U32();
      row.count = r.U8();
      const uint8_t l = r.U8();
      row.SetName(r.Text(l, ItemListRecord::kTextBytes - 1).c_str());
    } else {
      row.picture = r.U16();
      row.price = r.U32();
      const uint8_t l = r.U8();
      row.SetName(r.Text(l, ItemListRecord::kTextBytes - 1).c_str());
      const uint8_t d = r.U8();
      row.SetDescription(r.Text(d, ItemListRecord::kTextBytes - 1).c_str());
      row.count = 1;
    }
    // An entry cut short by the packet's end is not shown.
    if (r.Failed()) break;
    rows->push_back(row);
  }
  return true;
}

// Uses its own reader, so nothing is consumed. It reads the header, skips one u16 and returns the
// count as the packet states it, not the number of entries actually present.
bool PeekCount(const uint8_t* payload, uint32_t length, uint32_t* count) {
  MerchantMenuReader r(payload, length);
  MerchantMenuHeader h;
  if (!ReadMerchantMenuHeader(r, &h)) return false;
  r.U16();
  *count = r.U16();
  return !r.Failed();
}

}  // namespace server_item_menu

ServerItemMenuDialog::ServerItemMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length,
                                           int32_t frameStyle)
    : ItemListMenuDialog(frameStyle) {
  MerchantMenuReader r(payload, length);
  std::vector<ItemListRecord> rows;
  // On a bad head or body the constructor returns before MakeList and FinishList, so no list is
  // made.
  if (!ReadHead(r, false) || !server_item_menu::ReadRows(r, MenuId(), &rows)) return;
  const bool indexed = MenuId() == server_item_menu::kIndexedMenu;
  // The list is sized to the rows actually read, not to the count in the packet.
  ItemListPane* list =
      MakeList(rect, static_cast<int32_t>(rows.size()), indexed ? kItemListByIdAndCount : kItemListByName, 1, 1);
  if (!list) return;
  for (const ItemListRecord& row : rows) list->AppendRecord(row);
  FinishList(rect, list);
}

ServerItemMenuDialog::~ServerItemMenuDialog() = default;

ServerItemMenuDialog2::ServerItemMenuDialog2(const Rect& rect, const uint8_t* payload, uint32_t length,
                                             int32_t frameStyle)
    : ItemListMenuDialog(frameStyle) {
  MerchantMenuReader r(payload, length);
  // entries_ keeps every row read, while the list below holds only kPageSize rows at a time.
  if (!ReadHead(r, true) || !server_item_menu::ReadRows(r, MenuId(), &entries_)) return;
  const bool indexed = MenuId() == server_item_menu::kIndexedMenu;
  ItemListPane* list = MakeList(rect, kPageSize, indexed ? kItemListByIdAndCount : kItemListByName, 1, 0);
  if (!list) return;
  FinishList(rect, list);
  // Page buttons are added only to a dialog whose list was finished.
  if (!IsBuilt()) return;
  AddPageButtons();
  ShowPage(1);
  // The current page is marked by its disabled button, and page 1's button has index
  // kFirstPageControl.
  if (ControlPane* first = GetControl(kFirstPageControl)) first->Disable();
  UpdateControls();
}

ServerItemMenuDialog2::~ServerItemMenuDialog2() = default;

// Takes the image of the layout's "NO1" control and loads its first 30 frames, two per page for 15
// pages. The buttons are spaced by the horizontal distance from NO1 to NO2.
void ServerItemMenuDialog2::AddPageButtons() {
  GUI* gui = GUI::GetInstance();
  if (!gui) return;
  gui->LoadLayout(layout_file::kMerchantSell);
  std::string image;
  int32_t firstFrame = 0;
  gui->GetControlImageName(0, &image, &firstFrame, "NO1");
  PixMap frames[kPageFrames];
  for (int32_t i = 0; i < kPageFrames; ++i) ImageLib::GetGuiImage(image.c_str(), i, &frames[i]);
  Rect first, second;
  gui->GetControlRect(&first, "NO1");
  gui->GetControlRect(&second, "NO2");
  const int32_t step = second.left - first.left;
  const int32_t n = EntryCount();
  // Entries past the last page button are not offered: the creator gives
  // such a menu the scrolling list instead.
  pageCount_ = std::clamp((n + kPageSize - 1) / kPageSize, 1, kMaxPages);
  for (int32_t p = 1; p <= pageCount_; ++p) {
    const int32_t dx = (p - 1) * step;
    const Rect at{first.top, first.left + dx, first.bottom, first.right + dx};
    // Page p uses frames 2(p-1) and 2(p-1)+1, so page 15 takes frames 28 and 29, the last two of
    // kPageFrames.
    const PixMap& normal = frames[2 * (p - 1)];
    const PixMap& other = frames[2 * (p - 1) + 1];
    AddControl(new ImageButtonControlPane(ImageButtonControlPane::kNoStandard, &at, &normal, &other, &other));
    // A fatal error stops adding buttons, leaving fewer than pageCount_.
    if (GetFatalError()) return;
  }
}

bool ServerItemMenuDialog2::ShowPage(int32_t page) {
  ItemListPane* list = ItemList();
  // With 12 entries, page 3 starts at index 10 and shows entries 10 and 11. Page 4 starts at 15,
  // which is at least 12, so it returns false and leaves the list and currentPage_ unchanged.
  if (page < 1 || !list) return false;
  const int32_t n = EntryCount();
  const int32_t first = (page - 1) * kPageSize;
  if (first >= n) {
    if (page == 1) currentPage_ = 1;
    return false;
  }
  list->Clear();
  for (int32_t i = first; i < std::min(first + kPageSize, n); ++i) list->AppendRecord(entries_[static_cast<size_t>(i)]);
  currentPage_ = page;
  return true;
}

void ServerItemMenuDialog2::OnControlEvent(int32_t index, int32_t code) {
  // Only indexes kFirstPageControl to kFirstPageControl + 14 are page buttons. Every other control
  // goes to the base dialog.
  if (index < kFirstPageControl || index >= kFirstPageControl + kMaxPages) {
    ItemListMenuDialog::OnControlEvent(index, code);
    return;
  }
  // Re-enables the old page's button before disabling the pressed one. The pressed button at index
  // i shows page i - kFirstPageControl + 1.
  if (ControlPane* shown = GetControl(currentPage_ + kFirstPageControl - 1)) shown->Enable();
  ShowPage(index - kFirstPageControl + 1);
  if (ControlPane* pressed = GetControl(index)) pressed->Disable();
  // The new page starts without a selection.
  UpdateControls();
}

ClientItemMenuDialog::ClientItemMenuDialog(const Rect& rect, const uint8_t* payload, uint32_t length,
                                           int32_t frameStyle)
    : ItemListMenuDialog(frameStyle) {
  MerchantMenuReader r(payload, length);
  if (!ReadHead(r, false)) return;
  // Priced entries are a u8 slot followed by a u32 price. Other entries are just the slot, with a
  // price of 0.
  const bool priced = MenuId() == kPricedMenu;
  // The count is a single byte, so a menu lists at most 255 entries.
  const uint8_t n = r.U8();
  if (r.Failed()) return;
  std::vector<ItemListRecord> rows;
  for (uint32_t i = 0; i < n && !r.Failed(); ++i) {
    const uint8_t slot = r.U8();
    const uint32_t price = priced ? r.U32() : 0;
    if (r.Failed()) break;
    // A slot outside 1 to 60 names no inventory slot and gives no row.
    item_menu_door::InventoryRow item;
    // An empty slot, or a missing inventory hook, also gives no row, so the list can be shorter
    // than the count.
    if (!item_menu_door::FindInventorySlot(slot, &item)) continue;
    ItemListRecord row;
    row.pictureKind = kRowPictureItem;
    row.slot = slot;
    row.picture = item.icon;
    row.price = price;
    row.count = 1;
    row.SetName(item.name.c_str());
    rows.push_back(row);
  }
  // The priced and plain forms use different list kinds and different middle arguments.
  ItemListPane* list = MakeList(rect, static_cast<int32_t>(rows.size()),
                                priced ? kItemListBySlotPriced : kItemListBySlot, priced ? 1 : 2, 1);
  if (!list) return;
  for (const ItemListRecord& row : rows) list->AppendRecord(row);
  FinishList(rect, list);
}

ClientItemMenuDialog::~ClientItemMenuDialog() = default;
