// The portal-account warning: its two standard buttons and the owner's
// timer each arms after 200 ms, or none for a negative id.
#include "screens/NoVelkoClubIDWarningPane.h"

#include <utility>
#include <vector>

#include "panes/ButtonControlPane.h"
#include "screens/StartScreensFixture.h"

namespace {

class TimerOwner : public Pane {
 public:
  TimerOwner() : Pane(0, 0) {}
  bool OnTimer(uint32_t id, uintptr_t, uintptr_t) override {
    fired.push_back(id);
    return true;
  }
  std::vector<uint32_t> fired;
};

using NoVelkoClubIDWarningTest = StartScreensFixture;

TEST_F(NoVelkoClubIDWarningTest, EachButtonArmsItsOwnTimerOnTheOwnerAfter200Ms) {
  struct Case {
    int32_t button;  // control index
    int32_t first, second;
    std::vector<uint32_t> fired;
  };
  const Case cases[] = {
      {0, 4, 9, {4}},
      {2, 4, 9, {9}},
      {0, -1, 9, {}},
      {2, 4, -1, {}},
  };
  for (const Case& c : cases) {
    auto* owner = new TimerOwner;
    harness->Add(owner, Rect{0, 0, 480, 640});
    auto* alert = new NoVelkoClubIDWarningPane("No portal account", owner, c.first, c.second);
    // The standard buttons 15 and 21.
    auto* first = dynamic_cast<ImageButtonControlPane*>(alert->GetControl(0));
    auto* second = dynamic_cast<ImageButtonControlPane*>(alert->GetControl(2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr) << "two buttons";
    EXPECT_EQ(first->StandardNumber(), 15);
    EXPECT_EQ(second->StandardNumber(), 21);
    alert->OnControlEvent(c.button, 0);
    // An idle pass lets the clock run on a few milliseconds: well short of
    // 200 ms nothing has fired yet.
    harness->RunPasses(1, 150);
    EXPECT_TRUE(owner->fired.empty()) << c.button;
    harness->RunPasses(1, 50);
    EXPECT_EQ(owner->fired, c.fired) << c.button << " " << c.first << " " << c.second;
    BlackHole::DestroyPaneNow(owner);
    harness->RunPasses(1);
  }
}

TEST_F(NoVelkoClubIDWarningTest, AnOwnerGoneBeforeTheButtonArmsNothing) {
  auto* owner = new TimerOwner;
  harness->Add(owner, Rect{0, 0, 480, 640});
  auto* alert = new NoVelkoClubIDWarningPane("No portal account", owner, 4, 9);
  BlackHole::DestroyPaneNow(owner);
  EXPECT_EQ(alert->Owner(), nullptr);
  alert->OnControlEvent(0, 0);  // no timer for a pane that is gone
  harness->RunPasses(2, 200);
}

}  // namespace
