#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

class MainMenu;
class Pane;
class TerminalPane;
class TimerHandler;

// What the start screens ask of the parts of the program that stand beside
// or above them: the application ends the run, and the screens of later
// stages (character creation, the adventure's save file, the fade and the
// game screen, the terminal's set-up dialog, the patch notice) open
// through these. Each answer is empty until its part installs it: nothing
// opens and a load finds no save.
namespace start_screens {

// What CONTINUE found at the save's path.
enum class SaveLoad { kNoSave, kLoaded, kDamaged };

struct Hooks {
  // Ends the program through the application's quit flag.
  std::function<void()> quit;
  // Opens character creation for the menu; null when nothing opened.
  std::function<Pane*(MainMenu& menu)> openCreateUser;
  // Loads the adventure save file at the path.
  std::function<SaveLoad(const char* path)> loadSave;
  // Fades the screen in from black, then fires the receiver's timer id.
  std::function<void(TimerHandler* receiver, uint32_t timerId)> fadeIn;
  // Builds the game screen from the menu.
  std::function<void(MainMenu& menu)> buildGameScreen;
  // Opens the terminal's set-up dialog.
  std::function<void(TerminalPane& owner)> openTerminalSetup;
  // Takes the game screen down at once, every pane it recorded, without
  // opening the main menu (the restart after a lost link).
  std::function<void()> tearDownGameScreen;
  // The server's patch notice (greeting result 2) with the bytes after the
  // result: the hand-over to the external patcher.
  std::function<void(const uint8_t* data, size_t length)> openPatchNotice;
  // The adventure's background story and staff credits over the whole
  // screen; null when nothing opened.
  std::function<Pane*()> openBackgroundStory;
  std::function<Pane*()> openStaffCredits;
  // The server's advertisement for the application to keep.
  std::function<void(const uint8_t* data, size_t length, uint16_t first, uint16_t second, uint8_t third)>
      setPendingMessage;
};

void SetHooks(Hooks hooks);
const Hooks& GetHooks();
void ResetHooks();

}  // namespace start_screens
