#pragma once
#include <cstdint>

class Pane;

// What a script's movie opens, by name (compared exactly): "gameover",
// "continue" and "title" are the closing screens, any other name plays the
// story movie of that name. The screen covers the whole screen, swallows
// input while it is open and sends client packet 0x96 with the reply value
// when it ends. Without a screen to show it on, the end is reported at once
// so that the waiting script goes on. Returns the pane, or null.
Pane* OpenStoryScreen(const char* name, uint32_t replyValue);

// The adventure restarts: every story and game-over screen goes, without
// reporting an end.
void CloseStoryScreens();
