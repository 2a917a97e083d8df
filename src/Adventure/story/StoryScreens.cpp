// The creators of the story screens and their tear-down at a restart.
#include "Adventure/story/StoryScreens.h"

#include "Adventure/story/AdvStoryPane.h"
#include "Adventure/story/GameOverPane.h"
#include "panes/ScreenPane.h"

namespace {
constexpr Rect kStoryScreenFrame{0, 0, 480, 640};
}  // namespace

GameOverPane* OpenGameOverScreen(int32_t kind, const char* picture, bool closeWhenDone, uint32_t replyValue) {
  ScreenPane* root = ScreenPane::GetInstance();
  if (!root || kind < GameOverPane::kGameOver || kind > GameOverPane::kTitle) return nullptr;
  // The old screen would stay for good, swallowing input.
  GameOverPane::TearDown();
  auto* screen = new GameOverPane(replyValue, kind, picture, closeWhenDone);
  screen->Attach(kStoryScreenFrame, nullptr, root);
  // The title screen hears input from the top level, the others as the
  // root's children.
  screen->RegisterInput(nullptr, kind == GameOverPane::kTitle ? nullptr : root);
  screen->Start();
  return screen;
}

AdvStoryPane* OpenStoryMovie(const char* story, uint32_t replyValue) {
  ScreenPane* root = ScreenPane::GetInstance();
  if (!root) return nullptr;
  auto* pane = new AdvStoryPane(story, replyValue);
  pane->Attach(kStoryScreenFrame, nullptr, root);
  pane->RegisterInput(nullptr, nullptr);
  pane->Start();
  return pane;
}

void CloseStoryScreens() {
  GameOverPane::TearDown();
  AdvStoryPane::CloseAll();
}
