#pragma once
// The panels' answers to the player pane's keys and the map view's drops:
// the pick-up key picks a map item up through its pane, items are not
// dropped on the ground while the trade or manufacture window holds item
// requests back, the chatting mode is the configuration's, the chat keys
// open the say, shout and whisper lines, the digit keys use the side
// panel's slots, the character menu's whisper keeps its receiver among the
// recent ones, the emoticon chooser redraws and releases the window button
// row, the equipment key and the own figure's double click reach the
// equipment window, Alt and a digit take the player's chat macro and F10
// opens the friend list. The other services stay empty until their windows
// exist.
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
  // The equipment window's key and the own figure's double click.
  void TakeOffWeaponAndShield() override;
  void ToggleEquipmentWindow() override;
  // The configuration's "Chatting Mode", through the panels' hooks.
  bool IsChattingMode() override;
  // The emoticon chooser tells the window button row.
  void InvalidateEmoticonButton() override;
  void ClearPressedButton() override;
  // The map view's cell in the bottom bar.
  void ShowCoordinates(const Point& cell) override;
  // The side panel's page: a slot by number, and the player's profile.
  bool UseSlotOfCurrentPanel(int32_t n) override;
  void RequestSelfLook() override;
  // The say, shout and whisper lines.
  bool OpenChatLine(const ChatLineRequest& request) override;
  void OpenWhisperReceiverLine(const Rect& frame) override;
  void AddRecentWhisperName(const std::string& name) override;
  // The block list's action line, unless one is open.
  void OpenBlockListenInput() override;
  // The player's macros, through the panels' hooks.
  std::string GetChatMacro(int32_t n) override;
  // Centred, unless one is open.
  void OpenFriendList() override;
};
