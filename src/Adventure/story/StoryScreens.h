#pragma once
#include <cstdint>
#include <functional>

#include "core/Geometry.h"

class AdvStoryPane;
class BkStoryPane;
class GameOverPane;
class StaffPane;
class StoryPane;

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

// A story dialog in the frame (the whole screen when null): with the flag
// set, over the dialogs' own background picture; with a picture entry of the
// interface images, fading it in; then started. Null without a root pane.
StoryPane* OpenStoryDialog(const char* text, bool background, const char* picture, const Rect* frame);

// The background story and the staff credits over the whole screen; null
// without a root pane.
BkStoryPane* OpenBackgroundStory();
StaffPane* OpenStaffCredits();

// What the background story and the credits report of the player's input,
// so that the main menu under them keeps its link alive; set by src/app.
void SetMenuActivityHook(std::function<void()> hook);
void NoteMenuActivity();
