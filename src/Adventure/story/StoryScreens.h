#pragma once
#include <cstdint>

class AdvStoryPane;
class GameOverPane;

// The creators the adventure's movies reach (through the client hooks that
// src/app installs). Each opens its screen over the whole screen under the
// root pane, registers it for input and starts it; the screen swallows
// input while it is open and sends client packet 0x96 with the reply value
// when it ends. Null when there is no screen to show it on.

// A closing screen: kind 0 game over, 1 continue, 2 plain fade, 3 title,
// with its picture entry; closeWhenDone makes it go once it has ended. A
// closing screen still shown is replaced.
GameOverPane* OpenGameOverScreen(int32_t kind, const char* picture, bool closeWhenDone, uint32_t replyValue);
// The story movie of that name.
AdvStoryPane* OpenStoryMovie(const char* story, uint32_t replyValue);

// The adventure restarts: every story and closing screen goes, without
// reporting an end.
void CloseStoryScreens();
