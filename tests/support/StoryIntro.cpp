// Waiting for the intro story and ending it.
#include "support/StoryIntro.h"

#include <vector>

#include "Adventure/story/AdvStoryPane.h"
#include "panes/PaneTreeDump.h"
#include "panes/Screen.h"

namespace {

// Every story pane in the current screen's tree; empty when there is no screen.
std::vector<AdvStoryPane*> StoryIntroShown() {
  std::vector<AdvStoryPane*> shown;
  if (const Screen* tree = Screen::GetInstance())
    for (Pane* pane : PanesOfClass(*tree, "AdvStoryPane"))
      if (auto* story = dynamic_cast<AdvStoryPane*>(pane)) shown.push_back(story);
  return shown;
}

}  // namespace

namespace story_intro {

bool WaitUntilShown(const std::function<void()>& pass, int passes) {
  // Stops early once a story pane shows; the final check also covers the last pass.
  for (int i = 0; i < passes && StoryIntroShown().empty(); ++i) pass();
  return !StoryIntroShown().empty();
}

void EndShown() {
  // The list is taken before any Finish runs, so panes that go during the loop do not change which
  // ones are visited.
  for (AdvStoryPane* story : StoryIntroShown()) story->Finish();
}

}  // namespace story_intro
