// The creators of the story screens and their tear-down at a restart.
#include "Adventure/story/StoryScreens.h"

#include <utility>

#include "Adventure/story/AdvStoryPane.h"
#include "Adventure/story/BkStoryPane.h"
#include "Adventure/story/GameOverPane.h"
#include "Adventure/story/StaffPane.h"
#include "Adventure/story/StoryPane.h"
#include "core/Seams.h"
#include "display/ImageLib.h"
#include "panes/ScreenPane.h"

namespace {
// Top, left, bottom, right: the whole screen, 480 high and 640 wide.
constexpr Rect kStoryScreenFrame{0, 0, 480, 640};

std::function<void()>& StoryMenuActivityHook() {
  // The hook is built on first use, so setting it never depends on the order in which statics
  // start.
  static std::function<void()> hook;
  return hook;
}
}  // namespace

GameOverPane* OpenGameOverScreen(int32_t kind, const char* picture, bool closeWhenDone, uint32_t replyValue) {
  ScreenPane* root = ScreenPane::GetInstance();
  // A bad kind returns before the live screen is torn down, so that screen stays.
  if (!root || kind < GameOverPane::kGameOver || kind > GameOverPane::kTitle) return nullptr;
  // The old screen would stay for good, swallowing input.
  GameOverPane::TearDown();
  auto* screen = new GameOverPane(replyValue, kind, picture, closeWhenDone);
  // GameOverPane::Start must follow Attach and RegisterInput.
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
  // Unlike the closing screens, a movie already open is not replaced.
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

StoryPane* OpenStoryDialog(const char* text, bool background, const char* picture, const Rect* frame) {
  if (!ScreenPane::GetInstance()) return nullptr;
  auto* pane = new StoryPane(frame ? *frame : kStoryScreenFrame, nullptr);
  if (background) pane->SetGuiBackground(DialogPane::kBackImage);
  if (text) pane->SetText(text);
  if (picture) {
    PixMap image;
    // The picture is loaded into a local image that SetPicture copies; a failed load leaves no
    // picture, so the fade does not start.
    ImageLib::GetGuiImage(picture, 0, &image);
    pane->SetPicture(&image);
    pane->StartPictureFade(StoryPane::kPictureFadeMs);
  }
  // The dialog starts last, once its text and picture are in.
  pane->Start();
  return pane;
}

BkStoryPane* OpenBackgroundStory() { return ScreenPane::GetInstance() ? new BkStoryPane : nullptr; }

// The credits pane attaches itself and registers its input in its constructor.
StaffPane* OpenStaffCredits() { return ScreenPane::GetInstance() ? new StaffPane : nullptr; }

void SetMenuActivityHook(std::function<void()> hook) { StoryMenuActivityHook() = std::move(hook); }

void NoteMenuActivity() {
  // Does nothing until src/app sets a hook.
  if (const auto& hook = StoryMenuActivityHook()) hook();
}

// The seam reports whether a hook has been set.
QV_SEAM("MenuActivityHook", [] { return bool(StoryMenuActivityHook()); });
