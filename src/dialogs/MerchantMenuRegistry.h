#pragma once
// The creators of the NPC menu types, one slot per type 0 to 9 (types 10
// and 11 use the slots of 4 and 5). A creator reads the whole 0x2F packet
// and builds its dialog, unshown; null when the packet is bad or building
// failed. An empty slot builds no dialog. The menu families register their
// creators here.
#include <cstdint>

class MerchantDialogPane;

namespace merchant_menus {

using Creator = MerchantDialogPane* (*)(const uint8_t* payload, uint32_t length);

constexpr uint8_t kSlotCount = 10;
constexpr uint8_t kLastType = 11;

// The slot of a menu type; -1 for a type above 11.
int32_t SlotOf(uint8_t type);
void Register(uint8_t slot, Creator creator);
// Null for an empty slot or a type above 11.
Creator Find(uint8_t type);
// Empties every slot (tests).
void ClearAll();

}  // namespace merchant_menus
