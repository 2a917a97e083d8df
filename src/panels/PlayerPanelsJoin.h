#pragma once
// The panels' answers to the player pane's keys and the map view's drops:
// the pick-up key picks a map item up through its pane, and items are not
// dropped on the ground while the trade or manufacture window holds item
// requests back. The other services stay empty until their windows exist.
#include <cstdint>

#include "world/PlayerPanels.h"

class PlayerPanelsJoin : public PlayerPanels {
 public:
  void PickUpItem(ObjectPane& item, uint8_t slot) override;
  bool IsItemDropBlocked() override;
  // The equipment window and its information window, as the bottom bar
  // sees them through the later windows' door.
  bool HasEquipmentWindow() override;
  bool OpenInformationWindow() override;
};
