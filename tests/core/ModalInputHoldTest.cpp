// The entries of the input level: the level is the highest any entry holds,
// whatever the order they come and go in; a stale or repeated pop changes
// nothing; a hold pops with its owner; a screen hold is no modal window and
// judges the panes in front of and behind the pane that covers the screen.
#include <gtest/gtest.h>

#include <memory>

#include "EventDispatcherFixture.h"
#include "core/ModalInputHold.h"
#include "support/HookSetter.h"

namespace {
class ModalStack : public DispatcherTest {};
}  // namespace

TEST_F(ModalStack, TheLevelIsTheHighestAnEntryHolds) {
  struct Case {
    const char* name;
    bool firstClosesFirst;
  };
  for (const Case c : {Case{"in order", false}, Case{"out of order", true}}) {
    const uint32_t lock = dispatcher->PushInputLevel(3);
    const uint32_t trade = dispatcher->PushInputLevel(1);
    EXPECT_EQ(dispatcher->GetInputLevel(), 3) << c.name << ": a window opened later lowers no lock";
    const uint32_t other = dispatcher->PushInputLevel(7);
    EXPECT_EQ(dispatcher->GetInputLevel(), 7) << c.name;
    if (c.firstClosesFirst) {
      dispatcher->PopInputLevel(lock);
      EXPECT_EQ(dispatcher->GetInputLevel(), 7) << c.name << ": the later window keeps its level";
      dispatcher->PopInputLevel(other);
    } else {
      dispatcher->PopInputLevel(other);
      EXPECT_EQ(dispatcher->GetInputLevel(), 3) << c.name << ": the lock still holds the input";
      dispatcher->PopInputLevel(lock);
    }
    EXPECT_EQ(dispatcher->GetInputLevel(), 1) << c.name << ": the trade still holds the input";
    dispatcher->PopInputLevel(trade);
    EXPECT_EQ(dispatcher->GetInputLevel(), 0) << c.name;
    EXPECT_EQ(dispatcher->ModalDepth(), 0u) << c.name;
    // Popped twice, or never pushed: nothing moves.
    const uint32_t stays = dispatcher->PushInputLevel(2);
    dispatcher->PopInputLevel(trade);
    dispatcher->PopInputLevel(0);
    EXPECT_EQ(dispatcher->GetInputLevel(), 2) << c.name;
    dispatcher->PopInputLevel(stays);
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
    if (c.screenFirst) screen.HoldScreen(9, nullptr);
    window.Hold(1);
    if (!c.screenFirst) screen.HoldScreen(9, nullptr);
    EXPECT_TRUE(dispatcher->IsScreenHeld());
    EXPECT_EQ(dispatcher->GetInputLevel(), 9);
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

namespace {
// A screen's root at the top level over a fade, a world, a window row of
// the top level and an alert of the top level behind the fade, and a story
// screen of level 0 in front of it, beside a top-level title of its own.
class ScreenHoldWalk : public DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    root.level = 65535;
    row.level = 65535;
    alert.level = 65535;
    dispatcher->AddHandler(&root, nullptr, nullptr);
    dispatcher->AddHandler(&world, nullptr, &root);
    dispatcher->AddHandler(&row, nullptr, &root);
    dispatcher->AddHandler(&alert, nullptr, &world);
    dispatcher->AddHandler(&fade, nullptr, &root);
    dispatcher->AddHandler(&story, nullptr, &root);  // opened over the dark
    dispatcher->AddHandler(&title, nullptr, nullptr);
  }
  // Who heard a key that nobody takes.
  std::vector<std::string> Heard() {
    Log().clear();
    Event key = Key('k');
    dispatcher->Dispatch(key);
    std::vector<std::string> names;
    for (const std::string& entry : Log()) names.push_back(entry.substr(0, entry.find(':')));
    return names;
  }
  TestPane root{"root"}, world{"world"}, row{"row"}, alert{"alert"}, fade{"fade"}, story{"story"}, title{"title"};
};
}  // namespace

TEST_F(ScreenHoldWalk, NothingBehindTheFadeHearsBelowTheLevelWhateverTheLockDoes) {
  using V = std::vector<std::string>;
  // Without a fade the root lifts every pane beneath it.
  EXPECT_EQ(Heard(), (V{"title", "story", "fade", "row", "alert", "world", "root"}));
  ModalInputHold screen, lock;
  screen.HoldScreen(65535, nullptr);
  // Before its pane stands in the tree the hold covers everything.
  EXPECT_EQ(Heard(), (V{"row", "alert", "root"}));
  screen.Release();

  struct Case {
    const char* name;
    bool lockBefore;  // the story locked the input before the fade
    bool lockInDark;  // locked in the dark
    bool releaseInDark;
  };
  const Case cases[] = {
      {"no lock", false, false, false},
      {"locked before, released in the dark", true, false, true},
      {"locked in the dark, kept", false, true, false},
      {"locked before, kept", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.lockBefore) lock.Hold(65535);
    screen.HoldScreen(65535, &fade);
    if (c.lockInDark) lock.Hold(65535);
    if (c.releaseInDark) lock.Release();
    // In front of the fade the story and the title answer as without it (a
    // lock shuts the title out, as it would without a fade); the fade itself,
    // the world and the root's lift stay shut out; the row, the alert and the
    // root's own keys answer at the top level.
    if (lock.IsHeld())
      EXPECT_EQ(Heard(), (V{"story", "row", "alert", "root"}));
    else
      EXPECT_EQ(Heard(), (V{"title", "story", "row", "alert", "root"}));
    EXPECT_EQ(dispatcher->WindowLevel(), lock.IsHeld() ? 65535 : 0);
    screen.Release();
    EXPECT_EQ(dispatcher->GetInputLevel(), lock.IsHeld() ? 65535 : 0) << "the fade kept or lifted a lock";
    lock.Release();
  }
}

TEST_F(ScreenHoldWalk, ACaptureIsJudgedOnItsSideOfTheFade) {
  SetHook(*dispatcher, &EventDispatcher::Hooks::systemCapture, [](bool) {});
  ModalInputHold screen;
  screen.HoldScreen(65535, &fade);
  for (TestPane* pane : {&story, &world, &alert}) {
    dispatcher->SetCapturePane(pane);
    Log().clear();
    Event move = Mouse(kMouseMove, 1, 1);
    dispatcher->Dispatch(move);
    const bool keeps = pane != &world;
    EXPECT_EQ(dispatcher->GetCapturePane(), keeps ? pane : nullptr) << pane->name;
    if (keeps) {
      EXPECT_EQ(Log(), std::vector<std::string>{pane->name + ":mouse"});
    }
  }
}
