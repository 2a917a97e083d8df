#pragma once
#include <functional>
#include <string>

class MainMenu;
class Pane;
class TerminalPane;
class TimerHandler;

// What the start screens ask of the parts of the program that stand beside
// or above them: the application ends the run, and the screens of later
// stages (character creation, the adventure's save file, the fade and the
// game screen, the terminal's set-up dialog) open through these. Each answer
// is empty until its part installs it: nothing opens and a load finds no
// save.
namespace start_screens {

struct Hooks {
  // Ends the program through the application's quit flag.
  std::function<void()> quit;
  // Opens character creation for the menu; null when nothing opened.
  std::function<Pane*(MainMenu& menu)> openCreateUser;
  // Loads the adventure save file at the path; false when there is none.
  std::function<bool(const char* path)> loadSave;
  // Fades the screen in from black, then fires the receiver's timer id.
  std::function<void(TimerHandler* receiver, uint32_t timerId)> fadeIn;
  // Builds the game screen from the menu.
  std::function<void(MainMenu& menu)> buildGameScreen;
  // Opens the terminal's set-up dialog.
  std::function<void(TerminalPane& owner)> openTerminalSetup;
  // Takes the game screen down at once, every pane it recorded, without
  // opening the main menu (the restart after a lost link).
  std::function<void()> tearDownGameScreen;
};

void SetHooks(Hooks hooks);
const Hooks& GetHooks();
void ResetHooks();

}  // namespace start_screens
