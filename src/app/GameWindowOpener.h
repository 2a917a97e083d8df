#pragma once
// The application's window opener: where the map view's requests for the
// windows of the game dialogs meet the dialogs themselves. Installed while
// the application runs. It opens the dialogs' windows too (the NPC menu
// session), so one opener serves the whole map view.
#include "app/DialogWindowOpener.h"

class GameWindowOpener : public DialogWindowOpener {
 public:
  GameWindowOpener();
  ~GameWindowOpener() override;

  void OpenFieldMap(const FieldMapRequest& request) override;
  void CloseFieldMap() override;
  // The special server's 0x2E (mode 1) and 0x24 (mode 0): the territory
  // world map over the whole screen.
  void OpenTerritoryMap(const FieldMapRequest& request, uint8_t mode) override;
  // The player's own look reaches the equipment window's figure.
  void SetEquipmentLook(const uint32_t* look) override;
  // 0x36 fills the user count window and slides it open.
  void ShowUserCounts(const uint8_t* payload, uint32_t length) override;
  // Each paper stands on its own and leaves through the bin; the paper map
  // is made once and shown again.
  void OpenPaper(const uint8_t* payload, uint32_t length, bool writable) override;
  void ShowPaperMap(uint8_t picture) override;
  // 0x34: the other player's look window, and its end with the map view.
  void ShowOtherLook(const uint8_t* payload, uint32_t length, const uint32_t* look) override;
  void CloseOtherLook() override;
  // 0x62: the web board dialog, or the open one takes the new board.
  void OpenWebBoard(const server_pck& packet) override;
  // The server move's progress bar (one at most).
  void OpenTransferProgress() override;
  void CloseTransferProgress() override;

  // Whether the player's own figure is a woman's (the field map's marker).
  static bool PlayerIsFemale();
};
