#pragma once
// The application's window opener: where the map view's requests for the
// windows of the game dialogs meet the dialogs themselves. Installed while
// the application runs.
#include "world/WindowOpener.h"

class GameWindowOpener : public WindowOpener {
 public:
  GameWindowOpener();
  ~GameWindowOpener() override;

  void OpenFieldMap(const FieldMapRequest& request) override;
  void CloseFieldMap() override;

  // Whether the player's own figure is a woman's (the field map's marker).
  static bool PlayerIsFemale();
};
