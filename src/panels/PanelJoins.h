#pragma once
// Where the world view meets the panels' slot panes: the map view makes its
// item panes through the panels, and the characters read the kind of a
// dragged spell off its slot. Installed with the game (the application,
// the tests' panel harness) and removed with it.
namespace panels {

void InstallWorldJoins();
void RemoveWorldJoins();

}  // namespace panels
