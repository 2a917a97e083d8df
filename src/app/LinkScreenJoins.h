#pragma once
// What the links ask of the screens, answered: a lost link opens the
// reconnect alert over the game screen (or the start screens), and a move
// between servers is in progress while its progress bar shows.

void InstallLinkScreenJoins();
void RemoveLinkScreenJoins();

// The reconnect alert with message 32: beside the map view while the game
// screen stands, else beside the root pane; while an information window is
// open, over the whole screen beside the pane the equipment window records
// for it. A second loss while one shows opens none.
void OpenReconnectAlert();
