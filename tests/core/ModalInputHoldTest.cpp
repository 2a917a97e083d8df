// The modal level stack: windows closing out of order give back the level
// each found, a stale or repeated pop changes nothing, a hold pops with its
// owner, and a screen hold is no modal window.
#include <gtest/gtest.h>

#include <memory>

#include "EventDispatcherFixture.h"
#include "core/ModalInputHold.h"

namespace {
class ModalStack : public DispatcherTest {};
}  // namespace

TEST_F(ModalStack, EachPopGivesBackTheLevelItsEntryFound) {
  struct Case {
    const char* name;
    bool firstClosesFirst;
  };
  for (const Case c : {Case{"in order", false}, Case{"out of order", true}}) {
    dispatcher->SetInputLevel(3);
    const uint32_t trade = dispatcher->PushInputLevel(1);
    const uint32_t other = dispatcher->PushInputLevel(7);
    EXPECT_EQ(dispatcher->GetInputLevel(), 7) << c.name;
    if (c.firstClosesFirst) {
      dispatcher->PopInputLevel(trade);
      EXPECT_EQ(dispatcher->GetInputLevel(), 7) << c.name << ": the later window keeps its level";
      dispatcher->PopInputLevel(other);
    } else {
      dispatcher->PopInputLevel(other);
      EXPECT_EQ(dispatcher->GetInputLevel(), 1) << c.name << ": the trade still holds the input";
      dispatcher->PopInputLevel(trade);
    }
    EXPECT_EQ(dispatcher->GetInputLevel(), 3) << c.name;
    EXPECT_EQ(dispatcher->ModalDepth(), 0u) << c.name;
    // Popped twice, or never pushed: nothing moves.
    dispatcher->PopInputLevel(trade);
    dispatcher->PopInputLevel(0);
    EXPECT_EQ(dispatcher->GetInputLevel(), 3) << c.name;
  }
}

// A hold over the whole screen raises the level like a window's, but the
// level the windows hold leaves it aside, whichever was pushed first and
// whichever goes first.
TEST_F(ModalStack, AScreenHoldIsNoModalWindow) {
  struct Case {
    const char* name;
    bool screenFirst;
    bool screenGoesFirst;
  };
  for (const Case c : {Case{"screen under, goes first", true, true}, Case{"screen under, goes last", true, false},
                       Case{"screen over, goes first", false, true}, Case{"screen over, goes last", false, false}}) {
    SCOPED_TRACE(c.name);
    ModalInputHold screen, window;
    EXPECT_FALSE(dispatcher->IsScreenHeld());
    if (c.screenFirst) screen.Hold(9, true);
    window.Hold(1);
    if (!c.screenFirst) screen.Hold(9, true);
    EXPECT_TRUE(dispatcher->IsScreenHeld());
    EXPECT_EQ(dispatcher->GetInputLevel(), c.screenFirst ? 1 : 9);
    EXPECT_EQ(dispatcher->WindowLevel(), 1);
    if (c.screenGoesFirst) {
      screen.Release();
      EXPECT_FALSE(dispatcher->IsScreenHeld());
      EXPECT_EQ(dispatcher->GetInputLevel(), 1);
    } else {
      window.Release();
      EXPECT_EQ(dispatcher->GetInputLevel(), 9);
      EXPECT_EQ(dispatcher->WindowLevel(), 0);
    }
    screen.Release();
    window.Release();
    EXPECT_FALSE(dispatcher->IsScreenHeld());
    EXPECT_EQ(dispatcher->GetInputLevel(), 0);
    EXPECT_EQ(dispatcher->WindowLevel(), 0);
  }
}

TEST_F(ModalStack, HoldPushesOnceAndPopsWithItsOwner) {
  {
    ModalInputHold hold;
    hold.Hold(1);
    hold.Hold(5);
    EXPECT_EQ(dispatcher->GetInputLevel(), 1);
    EXPECT_EQ(dispatcher->ModalDepth(), 1u);
  }
  EXPECT_EQ(dispatcher->GetInputLevel(), 0);
  // A hold that outlives its dispatcher, and a new dispatcher that never
  // saw its token.
  auto hold = std::make_unique<ModalInputHold>();
  hold->Hold(1);
  StartAt(2000);
  const uint32_t fresh = dispatcher->PushInputLevel(2);
  hold.reset();
  EXPECT_EQ(dispatcher->GetInputLevel(), 2);
  dispatcher->PopInputLevel(fresh);
  EXPECT_EQ(dispatcher->GetInputLevel(), 0);
}
