// The published side panel and its null-tested entries.
#include "panels/SidePanel.h"

#include "panels/GameButtonsPane.h"
#include "panels/SidePanelDoor.h"

namespace side_panel {
namespace {
// The pointer lives in a function-local static and is returned by reference, so Publish can assign
// through the same accessor that Get reads.
GameButtonsPane*& PublishedSidePanel() {
  static GameButtonsPane* panel = nullptr;
  return panel;
}
}  // namespace

GameButtonsPane* Get() { return PublishedSidePanel(); }

void Publish(GameButtonsPane* panel) {
  // Remembering whether a panel was already published means a null publish only empties the door
  // when a panel had filled it; a second null publish in a row resets nothing.
  const bool had = PublishedSidePanel() != nullptr;
  PublishedSidePanel() = panel;
  if (!panel) {
    if (had) side_panel_door::Reset();
    return;
  }
  // The hooks call this namespace's own entries, which look up Get() on each call, so they follow
  // whichever panel is published at that moment.
  side_panel_door::Hooks door;
  door.hideDescriptionSoon = [] { HideDescriptionSoon(); };
  door.showDescription = [](const std::string& text) { ShowDescription(text.c_str()); };
  side_panel_door::Set(std::move(door));
}

void ShowPanel(int32_t page, int32_t modifiers, int32_t noEquipment) {
  if (GameButtonsPane* panel = Get())
    panel->ShowPanel(static_cast<int8_t>(page), static_cast<int8_t>(modifiers), noEquipment ? 1 : 0);
}

bool IsInventoryExpanded() {
  GameButtonsPane* panel = Get();
  return panel && panel->IsInventoryExpanded();
}

void ToggleInventoryExpanded() {
  if (GameButtonsPane* panel = Get()) panel->ToggleInventoryExpanded();
}

// Buttons outside 0 to kButtons-1 are dropped before the 8-bit cast, so -1 or kButtons itself does
// nothing.
void FlashPanelButton(int32_t button) {
  if (GameButtonsPane* panel = Get(); panel && button >= 0 && button < GameButtonsPane::kButtons)
    panel->FlashPanelButton(static_cast<int8_t>(button));
}

void RequestSelfLook() {
  if (Get()) GameButtonsPane::RequestSelfLook();
}

bool UseSlotOfCurrentPanel(int32_t number) {
  GameButtonsPane* panel = Get();
  // Numbers outside 0 to 255 answer false rather than wrapping in the cast; 256 would otherwise
  // become slot 0.
  return panel && number >= 0 && number <= 0xFF && panel->UseSlotOfCurrentPanel(static_cast<uint8_t>(number));
}

void ShowDescription(const char* text) {
  if (GameButtonsPane* panel = Get()) panel->ShowDescription(text);
}

void HideDescriptionSoon() {
  if (GameButtonsPane* panel = Get()) panel->HideDescriptionSoon();
}

void ReattachSeparator() {
  if (GameButtonsPane* panel = Get()) panel->ReattachSeparator();
}

}  // namespace side_panel
