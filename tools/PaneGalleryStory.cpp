// The pane gallery's story screens (see PaneGalleryStory.h).
#include "PaneGalleryStory.h"

#include <string>

#include "Adventure/story/BkStoryPane.h"
#include "Adventure/story/StaffPane.h"
#include "Adventure/story/StoryPane.h"
#include "Adventure/story/StoryScreens.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panes/BlackHole.h"
#include "panes/ScreenPane.h"
#include "platform/Clock.h"

namespace gallery {
namespace {

// The story dialog's frame, passed to OpenStoryDialog by address.
constexpr Rect kGalleryStoryFrame{60, 120, 420, 520};

// Long enough to scroll a little past the dialog's height.
std::string GalleryStoryText() {
  // Lines are separated by carriage returns, with a blank line after the first two.
  std::string text =
      "Long ago the valley of Harrowen\r"
      "slept under the moon.\r"
      "\r"
      "This dialog scrolls its text ten pixels\r"
      "every tenth of a second over a picture\r"
      "that fades in, and closes on a click\r"
      "or a key once all of it has been shown.\r";
  // Each verse starts with its own \r after the fixed text's trailing one, so the text goes
  // "...shown.\r\rVerse 1\rVerse 2" and leaves a blank line before the verses.
  for (int i = 1; i <= 30; ++i) text += "\rVerse " + std::to_string(i);
  return text;
}

StoryPane* OpenGalleryStoryDialog() {
  // The text is a temporary, whose pointer is valid only during this call.
  return OpenStoryDialog(GalleryStoryText().c_str(), true, "staff.epf", &kGalleryStoryFrame);
}

class GalleryStoryKeys : public Pane {
 public:
  static constexpr uint8_t kKeyF5 = 0x89, kKeyF6 = 0x8A, kKeyF7 = 0x8B;
  GalleryStoryKeys() : Pane(kNeverComposed, 0) {}
  // Unlike the other gallery tools, no modifier is checked; a bare F5, F6 or F7 key-down is
  // enough.
  bool OnKeyEvent(Event& event) override {
    if (event.kind != kKeyDown) return false;
    switch (event.keyCode) {
      case kKeyF5:
        OpenGalleryStoryDialog();
        return true;
      case kKeyF6:
        OpenBackgroundStory();
        return true;
      case kKeyF7:
        OpenStaffCredits();
        return true;
      default:
        return false;
    }
  }
};

// Each pass moves the fake clock 10 before one dispatcher run; 340 passes make 3400, past the 32 ×
// 100 ms fade.
void GalleryStoryPasses(EventDispatcher* dispatcher, int n) {
  for (int i = 0; i < n; ++i) {
    plat::AdvanceFakeClock(10);
    dispatcher->RunOnce();
  }
}

// Builds an event at v 240, h 320. Key-downs go to OnKeyEvent and every other kind to
// OnMouseEvent, straight to the pane rather than through the dispatcher.
void GalleryStoryInput(Pane* pane, int8_t kind, uint8_t key) {
  Event e;
  e.kind = kind;
  e.keyCode = key;
  e.v = 240;
  e.h = 320;
  if (kind == kKeyDown)
    pane->OnKeyEvent(e);
  else
    pane->OnMouseEvent(e);
}

}  // namespace

Pane* CreateStoryKeys(Pane* root) {
  auto* keys = new GalleryStoryKeys;
  keys->Attach(Rect{0, 0, 1, 1}, nullptr, root);
  keys->RegisterInput(nullptr, root);
  return keys;
}

std::string RunStoryScreens(EventDispatcher* dispatcher, ScreenPane* root, bool shot) {
  std::string summary = "story screens:";

  if (StoryPane* dialog = OpenGalleryStoryDialog()) {
    const LiveRef<StoryPane> ref(dialog);
    GalleryStoryPasses(dispatcher, 340);  // the whole fade, 32 steps of 100 ms
    if (shot) root->SaveScreenshot();
    // Finished state and fade level are read before the click that may close the dialog.
    summary += dialog->IsFinished() ? " dialog finished" : " dialog scrolling";
    summary += " at fade " + std::to_string(dialog->FadeLevel());
    // A left release then one pass; the LiveRef then shows whether the dialog closed itself.
    GalleryStoryInput(dialog, kLeftUp, 0);
    GalleryStoryPasses(dispatcher, 1);
    summary += ref.Get() ? ", still open;" : ", closed;";
    if (ref.Get()) BlackHole::DestroyPaneNow(dialog);
  } else {
    summary += " dialog did not open;";
  }

  if (BkStoryPane* story = OpenBackgroundStory()) {
    const LiveRef<BkStoryPane> ref(story);
    GalleryStoryPasses(dispatcher, 45);  // three lines up, still glowing
    if (shot) root->SaveScreenshot();
    // 200 more passes so the first page can finish revealing before it is read.
    GalleryStoryPasses(dispatcher, 200);
    summary += " story chapter " + std::to_string(story->Chapter()) + " page of " +
               std::to_string(story->Lines().size()) + " lines " + (story->IsReady() ? "ready" : "revealing");
    GalleryStoryInput(story, kLeftUp, 0);
    GalleryStoryPasses(dispatcher, 1);
    // Read after the click, so the line count is the next page's.
    summary += ", next page of " + std::to_string(story->Lines().size());
    GalleryStoryInput(story, kKeyDown, BkStoryPane::kEscapeKey);
    GalleryStoryPasses(dispatcher, 1);
    summary += ref.Get() ? ", still open;" : ", left by Escape;";
    if (ref.Get()) BlackHole::DestroyPaneNow(story);
  } else {
    summary += " story did not open;";
  }

  if (StaffPane* credits = OpenStaffCredits()) {
    const LiveRef<StaffPane> ref(credits);
    GalleryStoryPasses(dispatcher, 400);  // 200 pixels of scroll
    if (shot) root->SaveScreenshot();
    summary += " credits of " + std::to_string(credits->Lines().size()) + " lines at line " +
               std::to_string(credits->ScrollLine());
    // Escape is followed by one pass. A pane still alive afterwards is destroyed, so none outlives
    // the run.
    GalleryStoryInput(credits, kKeyDown, StaffPane::kEscapeKey);
    GalleryStoryPasses(dispatcher, 1);
    summary += ref.Get() ? ", still open" : ", left by Escape";
    if (ref.Get()) BlackHole::DestroyPaneNow(credits);
  } else {
    summary += " credits did not open";
  }
  return summary;
}

}  // namespace gallery
