// The record of deeds as a list: reading the wire form and drawing a row.
#include "dialogs/info/QorvinListPane.h"

#include <algorithm>
#include <cstring>

#include "core/ByteCursor.h"
#include "display/ImageLib.h"
#include "platform/CodePage.h"

const ClassInfo QorvinListPane::classInfo(nullptr, &ListPane::classInfo);

namespace {

// The list items are the entries' indices; the entries themselves stay in
// the pane, since their texts are not fixed-size records.
using DeedItem = int32_t;

uint32_t DeedIcon(uint32_t icon) { return std::min(icon, DeedEntry::kIcons - 1); }

// At most cap bytes of a text, up to its first zero byte, never half a
// double-byte character.
std::string DeedText(const uint8_t* bytes, size_t length, size_t cap) {
  std::string_view text(reinterpret_cast<const char*>(bytes), length);
  text = text.substr(0, text.find('\0'));
  return std::string(plat::CutText(text, cap));
}

}  // namespace

size_t ReadDeedList(const uint8_t* data, size_t length, std::vector<DeedEntry>* out) {
  if (!data || !out) return 0;
  LEReader r(data, length);
  const uint8_t count = r.ReadU8();
  std::vector<DeedEntry> entries;
  entries.reserve(count);
  for (uint32_t i = 0; i < count && r.Ok(); ++i) {
    DeedEntry e;
    e.icon = DeedIcon(r.ReadU8());
    e.colour = r.ReadU8();
    const uint8_t k = r.ReadU8();
    const uint8_t* key = r.Take(k);
    const uint8_t t = r.ReadU8();
    const uint8_t* line = r.Take(t);
    if (!r.Ok()) break;
    e.key = DeedText(key, k, DeedEntry::kKeyBytes);
    e.line = DeedText(line, t, DeedEntry::kLineBytes) + '\r';
    entries.push_back(std::move(e));
  }
  if (!r.Ok()) return 0;
  *out = std::move(entries);
  return r.Position();
}

DeedEntry DeedFromRecord(uint32_t icon, uint32_t colour, const uint8_t* key, const uint8_t* line, size_t fieldBytes) {
  DeedEntry e;
  e.icon = DeedIcon(icon);
  e.colour = colour;
  if (key) e.key = DeedText(key, fieldBytes, DeedEntry::kKeyBytes);
  // The record's line already ends with its carriage return.
  if (line) e.line = DeedText(line, fieldBytes, DeedEntry::kLineBytes + 1);
  return e;
}

QorvinListPane::QorvinListPane(const std::string& iconImage)
    : ListPane(static_cast<int32_t>(sizeof(DeedItem)), 1, kRowWidth, kRowHeight, 0, 1, 1) {
  for (uint32_t i = 0; i < DeedEntry::kIcons; ++i)
    ImageLib::GetGuiImage(iconImage.c_str(), static_cast<int32_t>(i), &icons_[i]);
}

QorvinListPane::~QorvinListPane() = default;

void QorvinListPane::SetEntries(std::vector<DeedEntry> entries) {
  RemoveItems(0, GetItemCount());
  entries_ = std::move(entries);
  for (size_t i = 0; i < entries_.size(); ++i) {
    const DeedItem item = static_cast<DeedItem>(i);
    AppendItem(&item);
  }
}

bool QorvinListPane::HasKey(std::string_view key) const {
  return std::any_of(entries_.begin(), entries_.end(), [key](const DeedEntry& e) { return e.key == key; });
}

void QorvinListPane::DrawItem(int32_t, void* item, const Rect& rect) {
  if (!item) return;
  DeedItem index;
  std::memcpy(&index, item, sizeof index);
  if (index < 0 || static_cast<size_t>(index) >= entries_.size()) return;
  const DeedEntry& e = entries_[static_cast<size_t>(index)];
  SetForeColorIndex(static_cast<uint8_t>(e.colour));
  const PixMap& icon = Icon(e.icon);
  if (icon.pBaseAddr) {
    const Rect dst{rect.top, rect.left, rect.top + icon.bounds.Height(), rect.left + icon.bounds.Width()};
    DrawPixMap(&icon, &icon.bounds, &dst, 0, 0);
  }
  MovePenTo(rect.left + kTextIndent, (rect.top + rect.bottom) / 2 + 6);
  // The whole line, its carriage return too: a break has no width.
  DrawText(e.line.data(), static_cast<int32_t>(e.line.size()), 0, 0);
}
