// The creator of the story screens and their tear-down at a restart.
#include "Adventure/story/StoryScreens.h"

#include <cstring>

#include "Adventure/story/AdvStoryPane.h"
#include "Adventure/story/GameOverPane.h"
#include "Adventure/story/MovieEndedPacket.h"
#include "panes/ScreenPane.h"

namespace {
constexpr Rect kStoryScreenFrame{0, 0, 480, 640};
}  // namespace

Pane* OpenStoryScreen(const char* name, uint32_t replyValue) {
  ScreenPane* root = ScreenPane::GetInstance();
  if (!root) {
    SendMovieEnded(replyValue);
    return nullptr;
  }
  const char* movie = name ? name : "";
  int32_t kind = -1;
  const char* picture = nullptr;
  if (std::strcmp(movie, "gameover") == 0) {
    kind = GameOverPane::kGameOver;
    picture = "gameover.pcx";
  } else if (std::strcmp(movie, "continue") == 0) {
    kind = GameOverPane::kContinue;
    picture = "continue.pcx";
  } else if (std::strcmp(movie, "title") == 0) {
    kind = GameOverPane::kTitle;
    picture = "title.pcx";
  }
  if (kind < 0) {
    auto* story = new AdvStoryPane(movie, replyValue);
    story->Attach(kStoryScreenFrame, nullptr, root);
    story->RegisterInput(nullptr, nullptr);
    story->Start();
    return story;
  }
  // The new closing screen replaces one still shown.
  GameOverPane::TearDown();
  auto* screen = new GameOverPane(replyValue, kind, picture, kind == GameOverPane::kTitle);
  screen->Attach(kStoryScreenFrame, nullptr, root);
  screen->RegisterInput(nullptr, kind == GameOverPane::kTitle ? nullptr : root);
  screen->Start();
  return screen;
}

void CloseStoryScreens() {
  GameOverPane::TearDown();
  AdvStoryPane::CloseAll();
}
