#pragma once
// What every slot pane of the game panels shares: sending a client packet,
// the hold on item requests while a trade or manufacture window is open,
// the map number the denied lists are asked for, the parent of the floating
// panes, the player's first free inventory slot, names cut to their caps,
// and a slot's icon.
#include <cstdint>
#include <string>

class Pane;

namespace panels {

// Sends on the game link; without a link the packet is dropped.
void SendPacket(const uint8_t* data, int32_t length);
// True while a trade window is open or the manufacture window exists.
bool ItemRequestsHeld();
// The map view's current map number; 0 without a map view.
uint16_t CurrentMapNumber();
// The game screen's root pane, or the screen's root until it exists.
Pane* FloatingParent();
// The first free inventory slot of the player's character, 0 when all are
// used or there is no player.
uint8_t FirstFreeInventorySlot();
// The text cut to at most cap bytes without splitting a double-byte
// character; null gives an empty text.
std::string CutText(const char* text, int32_t cap);
// Hands a pane to the bin (deleted at the next pass).
void ThrowAway(Pane* pane);
// Draws a slot's icon of the icon library's kind at the pane's origin; a
// disabled slot is blended with the palette colour over it.
void DrawSlotIcon(Pane& pane, int32_t kind, int32_t icon, bool disabled, uint8_t disabledColour);

}  // namespace panels
