// The maps of the run and the static tile flags.
#include "Adventure/ZA_MapList.h"

#include <algorithm>

#include "Adventure/ZA_Map.h"
#include "core/FastFile.h"

// Reserving room for 128 maps only spares early reallocations; Add still grows the vector past
// that, and the maps themselves never move because each sits behind its own pointer.
ZA_MapList::ZA_MapList() { maps_.reserve(128); }

ZA_MapList::~ZA_MapList() { DeleteAll(); }

// A null map is refused with -1 and stores nothing; otherwise the index is the new size minus one,
// so a third map added gets 2.
int32_t ZA_MapList::Add(std::unique_ptr<ZA_Map> map) {
  if (!map) return -1;
  maps_.push_back(std::move(map));
  return static_cast<int32_t>(maps_.size() - 1);
}

ZA_Map* ZA_MapList::At(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= maps_.size()) return nullptr;
  return maps_[static_cast<size_t>(index)].get();
}

int32_t ZA_MapList::IndexOf(uint16_t number) const {
  // Slots emptied by RemoveByNumber hold null and are skipped, so a number is only found while its
  // map is still held.
  for (size_t i = 0; i < maps_.size(); ++i)
    if (maps_[i] && maps_[i]->GetNumber() == number) return static_cast<int32_t>(i);
  return -1;
}

std::unique_ptr<ZA_Map> ZA_MapList::RemoveByNumber(uint16_t number) {
  int32_t i = IndexOf(number);
  if (i < 0) return nullptr;
  // Moving the pointer out leaves a null slot rather than erasing it, so later maps keep their
  // indices and Count still includes the slot.
  return std::move(maps_[static_cast<size_t>(i)]);
}

void ZA_MapList::DeleteAll() { maps_.clear(); }

void ZA_MapList::LoadStaticTileFlags(std::span<const uint8_t> bytes) {
  // Zeroing first means a reload from fewer bytes leaves no flags from the earlier load.
  tileFlags_.fill(0);
  const size_t n = std::min(bytes.size(), kMaxTileFlagBytes);
  // Byte i lands at tile i + 1, so even 65535 bytes reach only the last index, 65535, and tile 0
  // stays 0; for example byte 4 with value 0x3A gives tile 5 the flags 0x0A.
  for (size_t i = 0; i < n; ++i) tileFlags_[i + 1] = bytes[i] & 0x0F;
  tileFlagsLoaded_ = true;
}

void ZA_MapList::LoadStaticTileFlagsFromArchive() {
  uint32_t size = 0;
  const uint8_t* data = GetIaArchive()->FindEntryData("SOTP.DAT", &size);
  LoadStaticTileFlags(data ? std::span<const uint8_t>(data, size) : std::span<const uint8_t>());
}

uint8_t ZA_StaticTileFlags(uint16_t tile) {
  const ZA_MapList* list = ZA_MapList::GetInstance();
  return list ? list->GetStaticTileFlags(tile) : 0;
}
