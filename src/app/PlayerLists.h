#pragma once
// The player's personal lists (UserInfo: macros, friends, family) for the
// life of the player's own pane: read when the game screen's builder makes
// the pane, written back when the pane goes. The panels reach them, and the
// game settings of the configuration, through their hooks, which this file
// fills; the family list dialog reaches them through its store.
class FamilyListStore;
struct PanelHooks;
class UserInfo;

namespace player_lists {

// Reads the lists anew (writing back any still open first).
void Open();
// Writes the lists back and forgets them.
void Close();
// The open lists, or null.
UserInfo* Get();

// The panels' entries for the macros, the friends and the settings that the
// game settings dialog switches (the configuration's, while one exists).
// Macros and friends read as empty and are not stored while no lists are
// open.
void FillPanelHooks(PanelHooks& hooks);

// The family list dialog's store over the family names of the open lists:
// they read as empty and are not stored while no lists are open.
FamilyListStore& FamilyStore();

}  // namespace player_lists
