#pragma once
#include <cstdint>
#include <functional>

class Pane;

// What the pane toolkit asks of the parts of the program above it: the
// application and the game screens install the answers; until they do, each
// question has its empty answer (no pane, no world name, no character).
namespace pane_roles {

// The application is closing: frames are no longer composed.
bool IsClosing();
void SetClosingQuery(std::function<bool()> query);

// Panes of the game screen, null until they exist. They are kept as live
// references, so a pane that is gone reads as null.
Pane* BottomBar();
void SetBottomBar(Pane* pane);
Pane* BackPane();
void SetBackPane(Pane* pane);
Pane* MainMenuPane();
void SetMainMenuPane(Pane* pane);
// Opens the main menu; false when nothing can open it yet.
bool OpenMainMenu();
void SetMainMenuOpener(std::function<void()> opener);

// The name of the game world chosen on the server-selection screen; "" when
// none was chosen.
const char* WorldName();
void SetWorldName(const char* name);

// The privilege level of the player's own character; -1 when there is none.
int32_t OwnPrivilegeLevel();
void SetOwnPrivilegeQuery(std::function<int32_t()> query);

// Forgets every answer (shutdown and tests).
void Reset();

}  // namespace pane_roles
