// The screen fade: darkening to black in 850 ms, lightening and removal,
// the notices to the waiting object, a fade that replaces another, and the
// input it holds: the world beneath it hears nothing while the panes of the
// top input level answer in the dispatcher's order, and the hold goes with
// the pane however it leaves, beside a modal window's.
#include "world/BlindPane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/ModalInputHold.h"
#include "panes/AlertPane.h"
#include "panes/BlackHole.h"
#include "panes/MainScreenLayout.h"
#include "support/PaneHarness.h"
#include "support/formats/GuiSampleData.h"

namespace {

// Records the notices it gets: {event id, value 1, value 2}.
class BlindPaneListener : public TimerHandler {
 public:
  struct Notice {
    uint32_t id;
    uintptr_t a, b;
    bool operator==(const Notice&) const = default;
  };
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override {
    notices.push_back({id, a, b});
    return true;
  }
  std::vector<Notice> notices;
};

// Runs dispatcher passes 50 ms apart until the count is reached.
void BlindPaneTicks(PaneHarness& h, int ticks) { h.RunPasses(ticks, BlindPane::kStepInterval); }

// Destroys the blind pane a test leaves on the screen, while its harness
// still exists (declare it after the harness). The screen does not own its
// panes, so a pane left behind would otherwise stay the singleton's instance
// for the tests that follow.
struct BlindPaneLeftover {
  ~BlindPaneLeftover() { BlackHole::DestroyPaneNow(BlindPane::GetInstance()); }
};

// A pane that logs what reaches it and takes the presses that fall on it
// and the keys, as it is told.
class BlindPaneProbe : public RecordingPane {
 public:
  BlindPaneProbe(std::string name, bool takesPresses, bool takesKeys)
      : RecordingPane(std::move(name)), takesPresses_(takesPresses), takesKeys_(takesKeys) {}
  bool OnMouseEvent(Event& event) override {
    RecordingPane::OnMouseEvent(event);
    const Rect* b = BoundsRect();
    return takesPresses_ && event.v >= b->top && event.v < b->bottom && event.h >= b->left && event.h < b->right;
  }
  bool OnKeyEvent(Event& event) override {
    RecordingPane::OnKeyEvent(event);
    return takesKeys_;
  }

 private:
  bool takesPresses_, takesKeys_;
};

// An alert that logs its button.
class BlindPaneAlert : public AlertPane {
 public:
  BlindPaneAlert(Pane* owner, std::vector<std::string>* log)
      : AlertPane("Hello", owner, 15, kNoSecondButton, static_cast<const Rect*>(nullptr)), log_(log) {}
  void OnFirstButton() override { log_->push_back("first"); }

 private:
  std::vector<std::string>* log_;
};

// The world as the game screen has it: the bar under the root, with the
// map view in it, which takes the presses on it; both registered behind the
// fade.
struct BlindPaneWorld {
  explicit BlindPaneWorld(PaneHarness& h) {
    world = new RecordingPane("world", 0, 0x1234);
    h.Add(world, BlindPane::kScreenFrame);
    world->RegisterInput(nullptr, h.Root());
    view = new BlindPaneProbe("view", true, false);
    h.Add(view, Rect{0, 0, 400, 640}, world);
    view->RegisterInput(nullptr, world);
  }
  bool HeardNothing() const { return world->log.empty() && view->log.empty(); }
  void Forget() {
    world->log.clear();
    view->log.clear();
  }
  RecordingPane* world;
  BlindPaneProbe* view;
};

}  // namespace

TEST(BlindPane, FadeInIsBlackAfter850MsAndTheBlackPaneStaysAndHoldsInput) {
  PaneHarness h;
  BlindPaneLeftover leftover;
  auto* below = new RecordingPane("below", 0, 0x1234);
  h.Add(below, BlindPane::kScreenFrame);
  below->RegisterInput(nullptr, h.Root());
  h.RunFrame();
  ASSERT_EQ(h.FrontPixel(240, 320), 0x1234);
  BlindPaneListener listener;
  BlindPane::FadeIn(&listener, 7);
  BlindPane* blind = BlindPane::GetInstance();
  ASSERT_NE(blind, nullptr);
  EXPECT_EQ(blind->GetCopyMode(), 88);  // made invisible
  EXPECT_TRUE(blind->TreeFlags() & Pane::kInTree);
  h.RunFrame();  // the first step, 50 ms on: nothing shows yet
  EXPECT_EQ(h.FrontPixel(240, 320), 0x1234);
  BlindPaneTicks(h, 15);
  EXPECT_TRUE(listener.notices.empty());
  EXPECT_EQ(blind->GetLevel(), 0);
  EXPECT_EQ(blind->GetCopyMode(), 118);  // shown one step behind the level
  BlindPaneTicks(h, 1);                   // 850 ms
  EXPECT_EQ(blind->GetCopyMode(), 120);
  h.RunPasses(1);
  EXPECT_EQ(listener.notices, (std::vector<BlindPaneListener::Notice>{{7, 0, 0}}));
  EXPECT_EQ(BlindPane::GetInstance(), blind);
  h.RunFrame();
  EXPECT_EQ(h.FrontPixel(240, 320), 0);
  EXPECT_EQ(h.FrontPixel(100, 100), 0);

  below->log.clear();
  Event key;
  key.kind = kKeyDown;
  key.keyCode = 'a';
  h.Dispatcher()->Dispatch(key);
  Event click;
  click.kind = kLeftDown;
  click.v = 200;
  click.h = 300;
  h.Dispatcher()->Dispatch(click);
  EXPECT_TRUE(below->log.empty());

  BlindPaneTicks(h, 40);
  EXPECT_EQ(listener.notices.size(), 1u);
}

TEST(BlindPane, FadeOutLightensNotifiesClearedAndRemovesThePane) {
  PaneHarness h;
  BlindPaneListener listener;
  BlindPane::FadeIn(nullptr, 0);
  BlindPaneTicks(h, 17);
  BlindPane::FadeOut(&listener, 9);
  BlindPaneTicks(h, 16);
  EXPECT_NE(BlindPane::GetInstance(), nullptr);
  EXPECT_EQ(BlindPane::GetInstance()->GetLevel(), 32);
  BlindPaneTicks(h, 1);
  h.Bin()->Purge();
  EXPECT_EQ(BlindPane::GetInstance(), nullptr);
  h.RunPasses(1);
  EXPECT_EQ(listener.notices, (std::vector<BlindPaneListener::Notice>{{9, 0, 1}}));
}

TEST(BlindPane, FadeOutWithoutAPaneSaysClearedAtOnce) {
  PaneHarness h;
  BlindPaneListener listener;
  BlindPane::FadeOut(&listener, 3);
  EXPECT_EQ(BlindPane::GetInstance(), nullptr);
  h.RunPasses(1);
  EXPECT_EQ(listener.notices, (std::vector<BlindPaneListener::Notice>{{3, 0, 1}}));
}

TEST(BlindPane, AFadeOutAtLevelTenTurnsBackUpFromThere) {
  PaneHarness h;
  BlindPaneLeftover leftover;
  BlindPane::FadeIn(nullptr, 0);
  BlindPaneTicks(h, 11);
  BlindPane* blind = BlindPane::GetInstance();
  ASSERT_EQ(blind->GetLevel(), 10);
  BlindPane::FadeOut(nullptr, 0);
  BlindPaneTicks(h, 1);
  EXPECT_EQ(blind->GetLevel(), 12);
  BlindPaneTicks(h, 1);
  EXPECT_EQ(blind->GetLevel(), 14);
}

TEST(BlindPane, AReplacedFadeTellsItsHandlerAtOnce) {
  struct Case {
    const char* name;
    bool sameHandler;
    uint32_t secondEvent;
    std::vector<BlindPaneListener::Notice> firstAfterReplacing;
  };
  const Case cases[] = {
      {"another handler", false, 8, {{7, 0, 0}}},
      {"the same handler, another event", true, 8, {{7, 0, 0}}},
      {"the same handler and event", true, 7, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaneHarness h;
    BlindPaneListener first, second;
    BlindPaneListener& next = c.sameHandler ? first : second;
    BlindPane::FadeIn(&first, 7);
    BlindPaneTicks(h, 3);
    BlindPane::FadeOut(&next, c.secondEvent);
    h.RunPasses(1);
    EXPECT_EQ(first.notices, c.firstAfterReplacing);
    first.notices.clear();
    BlindPaneTicks(h, 20);
    EXPECT_EQ(next.notices, (std::vector<BlindPaneListener::Notice>{{c.secondEvent, 0, 1}}));
  }
}

TEST(BlindPane, AHandlerThatIsGoneIsSkipped) {
  PaneHarness h;
  auto* listener = new BlindPaneListener;
  BlindPane::FadeIn(listener, 7);
  BlindPaneTicks(h, 5);
  delete listener;
  BlindPaneTicks(h, 20);
  EXPECT_EQ(BlindPane::GetInstance()->GetLevel(), 0);
  BlindPane::FadeOut(nullptr, 0);
  BlindPaneTicks(h, 20);
  h.Bin()->Purge();
  EXPECT_EQ(BlindPane::GetInstance(), nullptr);
}

TEST(BlindPane, OtherTimersAreNotItsOwn) {
  PaneHarness h;
  BlindPaneLeftover leftover;
  BlindPane::FadeIn(nullptr, 0);
  EXPECT_FALSE(BlindPane::GetInstance()->OnTimer(0x1000003, 50, 0));
}

// The panes that answer above a modal window answer above the fade as they
// do without it, in the dispatcher's order and with their children: a
// window of the top input level opened in the world (its field takes the
// key and keeps the mouse while pressed; a press on the window's frame that
// it does not take goes nowhere), a story screen at the top level and an
// alert of the map view. The world beneath hears no press, click or key,
// not even the release of a press it took before the fade; once the fade
// has gone it hears them again.
TEST(BlindPane, TheWorldBeneathHearsNothingWhileTheTopInputLevelAnswers) {
  MainLayout().standardButtonWidth = gui_sample::kButtonWidth;
  MainLayout().standardButtonHeight = gui_sample::kButtonHeight;
  PaneHarness h;
  BlindPaneLeftover leftover;
  BlindPaneWorld w(h);
  h.RunFrame();
  h.MouseMove(300, 600);
  h.MouseDown(300, 600);
  ASSERT_EQ(h.Dispatcher()->GetCapturePane(), w.view);
  w.Forget();

  BlindPane::FadeIn(nullptr, 0);
  BlindPaneTicks(h, 17);
  ASSERT_EQ(BlindPane::GetInstance()->GetLevel(), BlindPane::kBlackLevel);
  h.MouseUp(300, 600);
  EXPECT_TRUE(w.HeardNothing()) << "the release of a press taken before the fade";

  auto* window = new BlindPaneProbe("window", false, false);
  window->SetInputLevel(Pane::kTopInputLevel);
  h.Add(window, Rect{20, 20, 120, 220}, w.world);
  window->RegisterInput(nullptr, w.world);
  auto* field = new BlindPaneProbe("field", true, true);
  h.Add(field, Rect{10, 10, 50, 190}, window);
  field->RegisterInput(nullptr, window);
  auto* story = new BlindPaneProbe("story", true, false);
  story->SetInputLevel(Pane::kTopInputLevel);
  h.Add(story, Rect{400, 0, 480, 640});
  story->RegisterInput(nullptr, nullptr);
  h.RunFrame();

  h.Key('a');
  EXPECT_EQ(field->log, std::vector<std::string>{"key 97"}) << "the key reaches the window's field";
  EXPECT_TRUE(window->log.empty()) << "the field took it first";

  h.MouseMove(100, 100);
  h.MouseDown(100, 100);
  h.MouseUp(100, 100);
  EXPECT_FALSE(window->log.empty()) << "the window's frame was pressed";
  EXPECT_TRUE(w.HeardNothing()) << "a press the window's frame did not take";

  h.MouseMove(40, 60);
  h.MouseDown(40, 60);
  h.MouseMove(300, 600);
  EXPECT_EQ(h.Dispatcher()->GetCapturePane(), field);
  ASSERT_FALSE(field->log.empty());
  EXPECT_EQ(field->log.back(), "mouse 0 270,570") << "the drag out of the field stays with it";
  h.MouseUp(300, 600);

  h.MouseMove(440, 320);
  h.MouseDown(440, 320, false);
  ASSERT_FALSE(story->log.empty());
  EXPECT_EQ(story->log.back(), "mouse 4 40,320") << "the story screen hears the press";
  h.MouseUp(440, 320, false);

  std::vector<std::string> alertLog;
  auto* alert = new BlindPaneAlert(w.view, &alertLog);
  h.RunFrame();
  Rect frame;
  alert->GetFrame(&frame);
  const AlertPane::Layout layout = AlertPane::Measure("Hello", AlertPane::kDefaultLineChars, false,
                                                      gui_sample::kButtonWidth, gui_sample::kButtonHeight);
  const int32_t v = frame.top + (layout.firstButton.top + layout.firstButton.bottom) / 2;
  const int32_t hh = frame.left + (layout.firstButton.left + layout.firstButton.right) / 2;
  h.MouseMove(v, hh);
  h.MouseDown(v, hh);
  h.MouseUp(v, hh);
  EXPECT_EQ(alertLog, std::vector<std::string>{"first"});
  h.Key('b');
  EXPECT_TRUE(w.HeardNothing());

  BlindPane::FadeOut(nullptr, 0);
  BlindPaneTicks(h, 17);
  h.Bin()->Purge();
  ASSERT_EQ(BlindPane::GetInstance(), nullptr);
  EXPECT_EQ(h.Dispatcher()->GetInputLevel(), 0);
  EXPECT_EQ(h.Dispatcher()->ModalDepth(), 0u);
  h.MouseMove(300, 600);
  h.MouseDown(300, 600);
  EXPECT_FALSE(w.view->log.empty()) << "the world hears the player again";
  h.MouseUp(300, 600);
  BlackHole::DestroyPaneNow(story);
  ResetMainScreenLayout();
}

// However the fade leaves - its fade out ended, shut down, or destroyed on
// the screen - its hold goes with it once, and a modal window held beside
// it, opened before or after it and closed before or after it, keeps its
// level: the options menu sees the window's level and never the fade's.
TEST(BlindPane, TheHoldGoesWithThePaneAndLeavesAModalWindowItsLevel) {
  enum Leaving { kFadedOut, kShutDown, kDestroyed };
  struct Case {
    const char* name;
    Leaving leaving;
    bool windowFirst;
    bool windowStays;  // the window outlives the fade
  };
  const Case cases[] = {
      {"faded out, no window", kFadedOut, false, false},
      {"faded out, window before, closed first", kFadedOut, true, false},
      {"faded out, window after, stays", kFadedOut, false, true},
      {"shut down, window before, stays", kShutDown, true, true},
      {"shut down, window after, closed first", kShutDown, false, false},
      {"destroyed, window before, stays", kDestroyed, true, true},
      {"destroyed, window after, stays", kDestroyed, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PaneHarness h;
    EventDispatcher* d = h.Dispatcher();
    BlindPaneWorld w(h);
    ModalInputHold window;
    const bool anyWindow = c.windowFirst || c.windowStays || c.leaving != kFadedOut;
    if (c.windowFirst) window.Hold(1);
    BlindPane::FadeIn(nullptr, 0);
    BlindPaneTicks(h, 17);
    if (anyWindow && !c.windowFirst) window.Hold(1);
    EXPECT_TRUE(d->IsScreenHeld());
    EXPECT_EQ(d->WindowLevel(), anyWindow ? 1 : 0);
    h.Key('a');
    if (!c.windowStays) {
      window.Release();
      EXPECT_EQ(d->WindowLevel(), 0);
      h.Key('b');
    }
    EXPECT_TRUE(w.HeardNothing());

    BlindPane* blind = BlindPane::GetInstance();
    switch (c.leaving) {
      case kFadedOut:
        BlindPane::FadeOut(nullptr, 0);
        BlindPaneTicks(h, 17);
        break;
      case kShutDown:
        blind->Shutdown();
        EXPECT_FALSE(d->IsScreenHeld()) << "not held until the bin empties";
        h.Bin()->ThrowPane(blind);
        break;
      case kDestroyed:
        BlackHole::DestroyPaneNow(blind);
        break;
    }
    h.Bin()->Purge();
    ASSERT_EQ(BlindPane::GetInstance(), nullptr);
    EXPECT_FALSE(d->IsScreenHeld());
    EXPECT_EQ(d->ModalDepth(), c.windowStays ? 1u : 0u);
    EXPECT_EQ(d->GetInputLevel(), c.windowStays ? 1 : 0);
    EXPECT_EQ(d->WindowLevel(), c.windowStays ? 1 : 0);
    h.Key('c');
    EXPECT_EQ(w.world->log, std::vector<std::string>{"key 99"}) << "the world hears keys again";
    window.Release();
    EXPECT_EQ(d->GetInputLevel(), 0);
    EXPECT_EQ(d->ModalDepth(), 0u);
  }
}
