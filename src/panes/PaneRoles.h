#pragma once
#include <cstdint>
#include <functional>
#include <string>

class Pane;
struct HumanAppearance;

// What the pane toolkit asks of the parts of the program above it: the
// application and the game screens install the answers as one hooks record;
// until they do, each question has its empty answer (no pane, no world name,
// no character).
namespace pane_roles {

struct Hooks {
  // The application is closing: frames are no longer composed.
  std::function<bool()> isClosing;
  // Panes of the game screen, null until they exist.
  std::function<Pane*()> bottomBar;
  std::function<Pane*()> backPane;
  std::function<Pane*()> mainMenuPane;
  // Opens the main menu.
  std::function<void()> openMainMenu;
  // The name of the game world chosen on the server-selection screen.
  std::function<std::string()> worldName;
  // The privilege level of the player's own character; -1 when there is none.
  std::function<int32_t()> ownPrivilegeLevel;
  // Fills the appearance of the player's own character; false when there
  // is none.
  std::function<bool(HumanAppearance*)> ownAppearance;
  // Fills the appearance of the human with that object id on the map view;
  // false when the map view has no such object or it is no human.
  std::function<bool(uint32_t, HumanAppearance*)> humanAppearance;
  // The game screen's window-buttons panel is gone: monsters then leave.
  std::function<bool()> windowButtonsGone;
};
void SetHooks(Hooks hooks);
const Hooks& GetHooks();

// The answers, each empty while its hook is not set. A pane that is gone
// reads as null, whatever its hook answers.
bool IsClosing();
Pane* BottomBar();
Pane* BackPane();
Pane* MainMenuPane();
// Opens the main menu; false when nothing can open it yet.
bool OpenMainMenu();
// "" when no world was chosen.
std::string WorldName();
int32_t OwnPrivilegeLevel();
// False, and out untouched, while the player has no character.
bool OwnAppearance(HumanAppearance* out);
// False, and out untouched, while the map view shows no human of that id.
bool HumanAppearanceOf(uint32_t objectId, HumanAppearance* out);

// False while the hook is not set.
bool WindowButtonsGone();

// Forgets every answer (shutdown and tests).
void Reset();

}  // namespace pane_roles
