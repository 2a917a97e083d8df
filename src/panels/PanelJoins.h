#pragma once
// Where the world view meets the panels' slot panes: the map view makes its
// item panes through the panels, the characters read the kind of a dragged
// spell off its slot, the player pane's pick-up key and the map view's
// drops reach the map items and the trade hold, and the player's whisper
// timer opens the whisper line, the map view makes and deletes the denied
// lists, and a press on the player's own figure has the bar apply portrait
// and profile. Installed with the game (the application,
// the tests' panel harness) and removed with it.
namespace panels {

void InstallWorldJoins();
void RemoveWorldJoins();

}  // namespace panels
