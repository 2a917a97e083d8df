#pragma once
// Turns the main menu into the game screen: the bottom bar, the map view and
// its overlays, the notice lines, the link-quality icon, the message box,
// the orbs, the bottom buttons, the player's own pane (with the player's
// personal lists), the side panel and, when the bar has its group button,
// the group window, each made only when none exists (the notice lines and
// the bottom buttons are made anew), recorded in the game screen's registry
// in creation order; then the menu goes. The server's client hooks that
// reach these panes are joined here
// and leave with them.
#include <functional>

class MainMenu;

class GameScreenBuilder {
 public:
  // The checked steps: after each of their constructions, attachments and
  // registrations the fatal-error code is read, and a set code takes back
  // what this build made, newest first, and returns to the menu.
  enum Step : int { kBottomBar = 3, kMapView = 4, kMessageBox = 8, kOrbs = 9, kOwnPane = 12, kSidePanel = 13 };

  // True when the game screen stands; false when a step failed and the
  // menu is back with an alert.
  static bool Build(MainMenu& menu);

  // Runs before every read of the fatal-error code, with the step's number
  // (tests make a step fail with it); empty in the program.
  static void SetCheckProbe(std::function<void(int step)> probe);
};
