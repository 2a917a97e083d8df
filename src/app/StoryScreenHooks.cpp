// The story screens' side of the server's client hooks.
#include "app/StoryScreenHooks.h"

#include <utility>

#include "Adventure/LocalServer.h"
#include "Adventure/story/StoryScreens.h"
#include "screens/MainMenu.h"

void InstallStoryScreenHooks(LocalServer& server) {
  ClientHooks hooks = server.GetClientHooks();
  hooks.showGameOver = [](int32_t kind, const char* picture, int32_t flag, uint32_t replyValue) {
    return OpenGameOverScreen(kind, picture, flag != 0, replyValue) != nullptr;
  };
  hooks.playStory = [](const char* story, uint32_t replyValue) { return OpenStoryMovie(story, replyValue) != nullptr; };
  hooks.openStoryPane = [](const char* text, bool background, const char* picture, const Rect* frame) {
    return OpenStoryDialog(text, background, picture, frame) != nullptr;
  };
  // A screen still open when the adventure restarts goes without a word.
  hooks.gameOverTearDown = [previous = std::move(hooks.gameOverTearDown)] {
    if (previous) previous();
    CloseStoryScreens();
  };
  server.SetClientHooks(std::move(hooks));
  // The background story and the credits open over the main menu; input
  // there keeps the menu's link alive.
  SetMenuActivityHook([] {
    if (MainMenuPane* menu = MainMenuPane::GetInstance()) menu->NoteActivity();
  });
}
