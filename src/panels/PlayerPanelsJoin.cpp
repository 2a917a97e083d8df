// The panels' share of the player pane's door.
#include "panels/PlayerPanelsJoin.h"

#include "panels/GameWindows.h"
#include "panels/MapItemPane.h"
#include "panels/PanelHooks.h"
#include "panels/WindowButtonsPane.h"

void PlayerPanelsJoin::PickUpItem(ObjectPane& item, uint8_t slot) {
  if (auto* mapItem = dynamic_cast<MapItemPane*>(&item)) mapItem->PickUp(slot);
}

bool PlayerPanelsJoin::IsItemDropBlocked() {
  GameWindows& windows = GameWindows::Current();
  return windows.TradeOpenCount() > 0 || windows.ManufactureWindowExists();
}

bool PlayerPanelsJoin::HasEquipmentWindow() { return GameWindows::Current().EquipmentWindowExists(); }

bool PlayerPanelsJoin::OpenInformationWindow() { return GameWindows::Current().OpenInformationWindow(); }

bool PlayerPanelsJoin::IsChattingMode() { return panel_hooks::ChatMode(); }

void PlayerPanelsJoin::InvalidateEmoticonButton() {
  if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->InvalidateEmoticonButton();
}

void PlayerPanelsJoin::ClearPressedButton() {
  if (WindowButtonsPane* row = WindowButtonsPane::GetInstance()) row->ClearPressedButton();
}
