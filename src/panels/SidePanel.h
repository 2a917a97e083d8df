#pragma once
// The application-wide side-panel pointer and the entries through which the
// world view, the later windows, the scripts and the chat lines reach the
// side panel. The game screen's builder publishes the panel once it stands;
// the panel takes itself back when it goes. Every entry does nothing (or
// answers false) while no panel is published.
#include <cstdint>

class GameButtonsPane;

namespace side_panel {

GameButtonsPane* Get();
// Null takes the published panel back. While one is published it is also
// the description door of the chat lines and the status pages.
void Publish(GameButtonsPane* panel);

void ShowPanel(int32_t page, int32_t modifiers, int32_t noEquipment);
bool IsInventoryExpanded();
void ToggleInventoryExpanded();
void FlashPanelButton(int32_t button);
// The profile request goes out only while the game screen stands.
void RequestSelfLook();
bool UseSlotOfCurrentPanel(int32_t number);
void ShowDescription(const char* text);
void HideDescriptionSoon();
void ReattachSeparator();

}  // namespace side_panel
