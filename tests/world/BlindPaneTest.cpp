// The screen fade: darkening to black in 850 ms, lightening and removal,
// the notices to the waiting object, a fade that replaces another, and the
// input the black pane takes.
#include "world/BlindPane.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panes/BlackHole.h"
#include "support/PaneHarness.h"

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

}  // namespace

TEST(BlindPane, FadeInIsBlackAfter850MsAndTheBlackPaneStaysAndTakesInput) {
  PaneHarness h;
  BlindPaneLeftover leftover;
  h.Add(new RecordingPane("below", 0, 0x1234), BlindPane::kScreenFrame);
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

  Event key;
  key.kind = kKeyDown;
  key.keyCode = 'a';
  EXPECT_TRUE(h.Dispatcher()->Dispatch(key));
  Event click;
  click.kind = kLeftDown;
  click.v = 200;
  click.h = 300;
  EXPECT_TRUE(h.Dispatcher()->Dispatch(click));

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
