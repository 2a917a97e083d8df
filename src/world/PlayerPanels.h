#pragma once
// The door through which the player pane's keys, the map view's drops and
// the emoticon window reach the game panels and dialogs (chat and whisper
// lines, quick slots, the equipment, information and friend windows, map
// items, the window button row), which stand above the world view. The
// application installs the panels' implementation; tests install a
// recording one. While none is installed, every call does nothing and every
// question answers no.
#include <cstdint>
#include <string>

#include "core/Geometry.h"

class Event;
class ObjectPane;

// A chat or whisper line to open on the bottom bar.
struct ChatLineRequest {
  uint8_t chatType = 0;
  int32_t mode = 0;
  std::string prompt;
  std::string text;  // typed into the new line first
  Rect frame;
  // Handed to the new line so that the typed character is not lost; null
  // for none.
  Event* key = nullptr;
};

class PlayerPanels {
 public:
  PlayerPanels() = default;
  virtual ~PlayerPanels();
  PlayerPanels(const PlayerPanels&) = delete;
  PlayerPanels& operator=(const PlayerPanels&) = delete;

  // The installed panels, or null.
  static PlayerPanels* Installed();
  static void Install(PlayerPanels* panels);
  // Uninstalling panels that are not the installed ones changes nothing.
  static void Uninstall(PlayerPanels* panels);

  // The configuration's "Chatting Mode".
  virtual bool IsChattingMode() { return false; }
  // Chat macro n (0..9) of the player's settings; empty for none.
  virtual std::string GetChatMacro(int32_t /*n*/) { return std::string(); }
  // False when the line could not be attached or registered (the line is
  // gone again).
  virtual bool OpenChatLine(const ChatLineRequest& /*request*/) { return false; }
  virtual void OpenWhisperReceiverLine(const Rect& /*frame*/) {}
  // A name whispered to from the character menu, kept for the whisper
  // lines' recent names.
  virtual void AddRecentWhisperName(const std::string& /*name*/) {}
  // Unless one exists.
  virtual void OpenBlockListenInput() {}
  // Slot n (0 means 10) of the visible inventory, skill or spell panel;
  // false when nothing was used.
  virtual bool UseSlotOfCurrentPanel(int32_t /*n*/) { return false; }
  virtual void RequestSelfLook() {}
  virtual bool HasEquipmentWindow() { return false; }
  virtual void TakeOffWeaponAndShield() {}
  // The own figure double-clicked: hides a shown equipment window, or asks
  // for the profile and brings the window up.
  virtual void ToggleEquipmentWindow() {}
  // Opens the equipment window's information window; false when it has
  // none.
  virtual bool OpenInformationWindow() { return false; }
  // Unless it is open.
  virtual void OpenFriendList() {}
  // Asks the server to pick the map item (a pane of kind 0) up into the
  // inventory slot (0: none free).
  virtual void PickUpItem(ObjectPane& /*item*/, uint8_t /*slot*/) {}
  // While the trade or the manufacture dialog is open, items stay in the
  // inventory.
  virtual bool IsItemDropBlocked() { return false; }
  // The window button row: redraw the emoticon button, release the
  // pressed button.
  virtual void InvalidateEmoticonButton() {}
  virtual void ClearPressedButton() {}
  // The bottom bar shows the player's cell (vertical first).
  virtual void ShowCoordinates(const Point& /*cell*/) {}
};
