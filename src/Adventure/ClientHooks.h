#pragma once
#include <cstdint>
#include <functional>

#include "core/Geometry.h"

class TimerHandler;

// The few services of the client's screens that the in-process server uses,
// filled by the screens (through src/app) so that the server includes no
// pane. An empty hook is skipped; a fade without its hook ends at once.
// Hooks that reach a pane of the game screen do nothing (or answer false)
// while that pane does not exist.
struct ClientHooks {
  // The blind pane's two fades: each arms the handler's timer eventId (delay
  // 0) once it has finished. fadeIn darkens the screen to black (making the
  // blind pane first when there is none); fadeOut clears it again and
  // removes the pane.
  std::function<void(TimerHandler* handler, uint32_t eventId)> fadeIn;
  std::function<void(TimerHandler* handler, uint32_t eventId)> fadeOut;
  // Takes the game-over screen away when the adventure restarts.
  std::function<void()> gameOverTearDown;

  // ---- story screens: each opens a screen over the whole game screen and
  // starts it; the screen sends replyValue back (client 0x96) when it ends.
  // True when a screen opened. ----
  // A closing screen: kind 0 game over, 1 continue, 3 title, with its
  // picture and flag.
  std::function<bool(int32_t kind, const char* picture, int32_t flag, uint32_t replyValue)> showGameOver;
  // The story of that name from the story file.
  std::function<bool(const char* story, uint32_t replyValue)> playStory;
  // A story dialog (LocalServer::OpenStoryPane): its text, whether it sits
  // on the dialogs' own background, a picture of the interface images to
  // fade in (or null) and its frame (null: the whole screen).
  std::function<bool(const char* text, bool background, const char* picture, const Rect* frame)> openStoryPane;

  // ---- the side panel ----
  // Presses the page's panel button (page 0 to 4) and switches to the page.
  std::function<void(int32_t page, int32_t mode, int32_t extra)> showPanel;
  std::function<bool()> isInventoryExpanded;
  // Makes a panel button blink (index 0 to 4).
  std::function<void(int32_t index)> flashPanelButton;
  // Makes a bottom-bar button blink (index 0 to 2).
  std::function<void(int32_t index)> flashBottomButton;

  // ---- the map view's group highlight ----
  std::function<bool()> isGroupHighlightShown;
  std::function<bool()> isGroupHighlightRequested;
  // The next profile of the player (server 0x39) highlights the group.
  std::function<void()> requestGroupHighlight;
  // Asks for the player's profile (client 0x2D).
  std::function<void()> requestSelfLook;

  // ---- failures the player is told of in words ----
  // Damage that stops the adventure (a script that cannot start, whether
  // the adventure starts it or a script hands over to it): the session has
  // ended, and the game screen gives way to the main menu, which shows the
  // text.
  std::function<void(const char* text)> endWithDamage;
  // A failure the play goes on after (a save that could not be written).
  std::function<void(const char* text)> tellFailure;
};
