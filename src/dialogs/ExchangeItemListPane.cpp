// The trade dialog's item lists.
#include "dialogs/ExchangeItemListPane.h"

#include <cstring>

#include "display/ImageLib.h"
#include "platform/CodePage.h"

const ClassInfo ExchangeItemListPane::classInfo(nullptr, &ListPane::classInfo);

ExchangeItemListPane::ExchangeItemListPane()
    : ListPane(static_cast<int32_t>(sizeof(ExchangeItemRecord)), kGrowth, kRowWidth, kRowHeight, 1, 1, 1) {}

ExchangeItemListPane::~ExchangeItemListPane() = default;

void ExchangeItemListPane::SetItem(uint8_t key, uint16_t icon, const char* name) {
  ExchangeItemRecord record;
  record.key = key;
  record.icon = icon;
  if (name) {
    size_t n = std::strlen(name);
    const size_t cap = sizeof(record.name) - 1;
    if (n > cap) {
      // Never half of a double-byte character at the cut.
      size_t i = 0;
      while (i < cap) {
        const size_t step = plat::IsLeadByte(name[i]) ? 2 : 1;
        if (i + step > cap) break;
        i += step;
      }
      n = i;
    }
    std::memcpy(record.name, name, n);
  }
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
  if (index < 0 || index >= GetItemCount()) return nullptr;
  return static_cast<const ExchangeItemRecord*>(GetItem(index));
}

void ExchangeItemListPane::DrawItem(int32_t, void* item, const Rect& rect) {
  if (!item) return;
  ExchangeItemRecord record;
  std::memcpy(&record, item, sizeof(record));
  EraseRect(&rect);
  SetForeColorIndex(kPenColour);
  PixMap icon;
  IconImageLib::GetIcon(IconImageLib::kItem, static_cast<uint16_t>(record.icon - kFirstItemIcon), &icon);
  if (icon.pBaseAddr) {
    const int32_t w = icon.bounds.Width(), h = icon.bounds.Height();
    const int32_t top = (rect.top + rect.bottom) / 2 - h / 2;
    const int32_t left = rect.left + kIconCentreX - w / 2;
    const Rect to{top, left, top + h, left + w};
    DrawPixMap(&icon, &icon.bounds, &to, 1, 0);
  }
  textMode = 1;
  SetBackColorIndex(0);
  record.name[sizeof(record.name) - 1] = 0;
  EllipsizeText(record.name, rect.right - kNameX - (rect.left + kNameX));
  MovePenTo(rect.left + kNameX, (rect.top + rect.bottom) / 2 + kBaselineDrop);
  DrawText(record.name, static_cast<int32_t>(std::strlen(record.name)), 0, 0);
}
