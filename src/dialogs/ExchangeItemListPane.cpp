// The trade's item lists: the offered items and the player's inventory.
#include "dialogs/ExchangeItemListPane.h"

#include <cstring>

#include "display/ImageLib.h"
#include "platform/CodePage.h"

// Stores and draws the trade's item rows. Each row is a fixed-size ExchangeItemRecord copied into
// a ListPane, built by ExchangeItemRecord::Make, which fits the name into the record without
// splitting a double-byte character. ExchangeItemListPane keeps one row per key: a key that comes
// again replaces its row in place. Its SetSelection does nothing. MyItemListPane appends rows in
// order and reports the selected row's key as the slot. Both draw through DrawExchangeRow, but the
// player's list measures its x positions from the list's left edge, not the row's.
const ClassInfo ExchangeItemListPane::classInfo(nullptr, &ListPane::classInfo);
const ClassInfo MyItemListPane::classInfo(nullptr, &ListPane::classInfo);

namespace {

// A row's icon, centred vertically and on iconX, and its name from nameX,
// cut where nameRight lies.
void DrawExchangeRow(Canvas& canvas, const void* item, const Rect& rect, int32_t iconX, int32_t nameX,
                     int32_t nameRight) {
  // The row is copied out, so the terminator set below changes only the local copy and never the
  // stored item.
  ExchangeItemRecord record;
  std::memcpy(&record, item, sizeof(record));
  PixMap icon;
  // Item pictures count from kFirstItemIcon on the wire, so an icon of 0x8005 becomes index 4 in
  // the item library.
  IconImageLib::GetIcon(IconImageLib::kItem, static_cast<uint16_t>(record.icon - ExchangeItemListPane::kFirstItemIcon),
                        &icon);
  // Without pixels no icon is drawn, but the name still is.
  if (icon.pBaseAddr) {
    const int32_t w = icon.bounds.Width(), h = icon.bounds.Height();
    // A row from 100 to 132 with a 24-high icon gives top 116 - 12 = 104, so the icon spans 104 to
    // 128.
    const int32_t top = (rect.top + rect.bottom) / 2 - h / 2;
    const int32_t left = iconX - w / 2;
    const Rect to{top, left, top + h, left + w};
    canvas.DrawPixMap(&icon, &icon.bounds, &to, 1, 0);
  }
  canvas.textMode = 1;
  canvas.SetBackColorIndex(0);
  // The bytes come from the list's raw storage, so the last byte is forced to 0 before strlen and
  // drawing.
  record.name[sizeof(record.name) - 1] = 0;
  canvas.EllipsizeText(record.name, nameRight - nameX);
  // The baseline sits kBaselineDrop pixels below the row's middle.
  canvas.MovePenTo(nameX, (rect.top + rect.bottom) / 2 + ExchangeItemListPane::kBaselineDrop);
  canvas.DrawText(record.name, static_cast<int32_t>(std::strlen(record.name)), 0, 0);
}

}  // namespace

ExchangeItemRecord ExchangeItemRecord::Make(uint8_t key, uint16_t icon, const char* name) {
  ExchangeItemRecord record;
  record.key = key;
  record.icon = icon;
  if (name) {
    size_t n = std::strlen(name);
    const size_t cap = sizeof(record.name) - 1;
    // Only names longer than 255 bytes are cut. A null name leaves the buffer all zero.
    if (n > cap) {
      // Never half of a double-byte character at the cut.
      size_t i = 0;
      while (i < cap) {
        const size_t step = plat::IsLeadByte(name[i]) ? 2 : 1;
        // A lead byte at 254 needs two bytes, reaching 256 > 255, so the walk stops at 254 and
        // that lead byte is dropped with its trail byte.
        if (i + step > cap) break;
        i += step;
      }
      n = i;
    }
    std::memcpy(record.name, name, n);
  }
  return record;
}

ExchangeItemListPane::ExchangeItemListPane()
    : ListPane(static_cast<int32_t>(sizeof(ExchangeItemRecord)), kGrowth, kRowWidth, kRowHeight, 1, 1, 1) {}

ExchangeItemListPane::~ExchangeItemListPane() = default;

void ExchangeItemListPane::SetItem(uint8_t key, uint16_t icon, const char* name) {
  const ExchangeItemRecord record = ExchangeItemRecord::Make(key, icon, name);
  // Replacing at the found index keeps the row's place, so the list's order holds when the server
  // resends a key.
  const int32_t at = FindItem(key);
  if (at >= 0) {
    RemoveItems(at, 1);
    InsertItem(at, &record);
  } else {
    AppendItem(&record);
  }
}

int32_t ExchangeItemListPane::FindItem(uint8_t key) const {
  const int32_t n = GetItemCount();
  for (int32_t i = 0; i < n; ++i)
    if (const ExchangeItemRecord* r = ItemAt(i); r && r->key == key) return i;
  return -1;
}

const ExchangeItemRecord* ExchangeItemListPane::ItemAt(int32_t index) const {
  // An index outside the rows, such as -1, yields null instead of reaching GetItem.
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return static_cast<const ExchangeItemRecord*>(GetItem(index));
}

void ExchangeItemListPane::DrawItem(int32_t, void* item, const Rect& rect) {
  if (!item) return;
  EraseRect(&rect);
  SetForeColorIndex(kPenColour);
  // The name may run from kNameX after the row's left to kNameX before its right: a 300-wide row
  // leaves 200 pixels.
  DrawExchangeRow(*this, item, rect, rect.left + kIconCentreX, rect.left + kNameX, rect.right - kNameX);
}

MyItemListPane::MyItemListPane()
    : ListPane(static_cast<int32_t>(sizeof(ExchangeItemRecord)), ExchangeItemListPane::kGrowth, kRowWidth,
               ExchangeItemListPane::kRowHeight, 0, 1, 1) {}

MyItemListPane::~MyItemListPane() = default;

void MyItemListPane::AddItem(uint8_t slot, uint16_t icon, const char* name) {
  const ExchangeItemRecord record = ExchangeItemRecord::Make(slot, icon, name);
  AppendItem(&record);
}

const ExchangeItemRecord* MyItemListPane::ItemAt(int32_t index) const {
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return static_cast<const ExchangeItemRecord*>(GetItem(index));
}

uint8_t MyItemListPane::GetSelectedSlot() const {
  const ExchangeItemRecord* row = ItemAt(Selection());
  // 0 comes back both with no selection and for a row whose slot is 0.
  return row ? row->key : 0;
}

void MyItemListPane::DrawItem(int32_t index, void* item, const Rect& rect) {
  if (!item) return;
  // Only the selected row is filled. Other rows are drawn over without erasing first.
  const bool selected = index == Selection();
  if (selected) {
    SetForeColorIndex(kSelectedFill);
    FillRect(&rect);
  }
  SetForeColorIndex(selected ? kSelectedText : kText);
  // Measured from the list's left edge, not the row's.
  DrawExchangeRow(*this, item, rect, ExchangeItemListPane::kIconCentreX, ExchangeItemListPane::kNameX,
                  rect.right - ExchangeItemListPane::kNameX);
}
