#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "EventDispatcherFixture.h"
#include "core/Error.h"
#include "core/ModalInputHold.h"
#include "platform/EventWait.h"
#include "platform/Headless.h"
#include "support/HookSetter.h"

namespace {

struct TimerLog : TimerHandler {
  bool OnTimer(uint32_t id, uintptr_t, uintptr_t) override {
    Log().push_back("timer" + std::to_string(id));
    return true;
  }
};

// Real buffers, counted as they come back.
struct GivenBackPool : PacketBufferPool {
  uint8_t* TakeBuffer(size_t n) override { return new uint8_t[n]; }
  void GiveBack(uint8_t* b) override {
    ++given;
    delete[] b;
  }
  int given = 0;
};

class Pass : public DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    SetHook(*dispatcher, &EventDispatcher::Hooks::appEvent, [this](Event& e) {
      codes.push_back(e.code);
      Log().push_back("app" + std::to_string(e.code));
    });
  }
  std::vector<int32_t> codes;
};

// --- The pass -------------------------------------------------------------

TEST_F(Pass, RestsUntilTheNextDueTimerAndNoLonger) {
  constexpr int64_t kNoRest = -1;
  struct Case {
    const char* what;
    std::function<void(EventDispatcher&, TimerLog&)> before;
    int64_t rest;
  };
  const Case cases[] = {
      {"nothing armed", [](EventDispatcher&, TimerLog&) {}, EventDispatcher::kLongestRestMs},
      {"a timer in 21 ms", [](EventDispatcher& d, TimerLog& t) { d.SetTimer(&t, 1, 21); }, 21},
      {"a timer in 1 ms", [](EventDispatcher& d, TimerLog& t) { d.SetTimer(&t, 1, 1); }, 1},
      {"the earlier of two",
       [](EventDispatcher& d, TimerLog& t) {
         d.SetTimer(&t, 1, 70);
         d.SetTimer(&t, 2, 30);
       },
       30},
      {"a timer far away", [](EventDispatcher& d, TimerLog& t) { d.SetTimer(&t, 1, 5000); },
       EventDispatcher::kLongestRestMs},
      {"a timer due", [](EventDispatcher& d, TimerLog& t) { d.SetTimer(&t, 1, 0); }, kNoRest},
      // The drain stops for the due timer and leaves an event queued.
      {"events left queued",
       [](EventDispatcher& d, TimerLog& t) {
         d.SetTimer(&t, 1, 0);
         d.PostAppEvent(0, 0, 0);
         d.PostAppEvent(1, 0, 0);
       },
       kNoRest},
      // The window closes once the clock has passed its deadline.
      {"the access window's end",
       [](EventDispatcher& d, TimerLog&) {
         d.StartAccessCodeWindow();
         plat::AdvanceFakeClock(EventDispatcher::kAccessWindowMs - 40);
       },
       41},
  };
  for (const Case& c : cases) {
    StartAt(5000);
    TimerLog t;
    c.before(*dispatcher, t);
    const uint32_t clock = plat::TickCount();
    const uint64_t rests = plat::HeadlessLastRest().count;
    dispatcher->RunOnce();
    EXPECT_EQ(plat::HeadlessLastRest().count, rests + (c.rest == kNoRest ? 0 : 1)) << c.what;
    if (c.rest != kNoRest) {
      EXPECT_EQ(plat::HeadlessLastRest().ms, c.rest) << c.what;
    }
    // The fake clock stands still while the program rests.
    EXPECT_EQ(plat::TickCount(), clock) << c.what;
  }
}

TEST_F(Pass, AnEventQueuedByAnotherThreadEndsTheRest) {
  plat::WaitForEvent(0);  // takes a wake an earlier test may have left
  // Queued on the main thread, the event is seen before the pass rests.
  dispatcher->PostAppEvent(0, 0, 0);
  dispatcher->RunOnce();
  EXPECT_FALSE(plat::HeadlessLastRest().woken);
  // From another thread, it ends the rest whenever it comes; on the fake
  // clock the rest that it ends is the next one.
  std::thread([this] { dispatcher->PostAppEvent(1, 0, 0); }).join();
  EXPECT_TRUE(plat::WaitForEvent(EventDispatcher::kLongestRestMs));
  dispatcher->RunOnce();
  EXPECT_EQ(codes, (std::vector<int32_t>{0, 1}));
  EXPECT_FALSE(plat::HeadlessLastRest().woken);
}

TEST_F(Pass, TakesOneQueuedEventWhileATimerIsDue) {
  TimerLog t;
  SetHook(*dispatcher, &EventDispatcher::Hooks::purge, [] { Log().push_back("purge"); });
  for (int32_t i = 0; i < 3; ++i) dispatcher->PostAppEvent(i, 0, 0);
  dispatcher->SetTimer(&t, 7, 0);
  dispatcher->RunOnce();
  EXPECT_EQ(Log(), (std::vector<std::string>{"purge", "app0", "timer7"}));
  dispatcher->RunOnce();  // no timer: the rest in one drain
  EXPECT_EQ(Log(), (std::vector<std::string>{"purge", "app0", "timer7", "purge", "app1", "app2"}));
}

TEST_F(Pass, AppEventPostedDuringDispatchRunsAfterIt) {
  bool inside = false;
  SetHook(*dispatcher, &EventDispatcher::Hooks::appEvent, [&](Event& e) {
    inside = true;
    Log().push_back("app" + std::to_string(e.code));
    if (e.code == 0) {
      dispatcher->PostAppEvent(1, 0, 0);
      EXPECT_EQ(Log().size(), 1u);  // not handled inside the posting dispatch
    }
    inside = false;
  });
  dispatcher->PostAppEvent(0, 0, 0);
  dispatcher->RunOnce();
  dispatcher->RunOnce();
  EXPECT_EQ(Log(), (std::vector<std::string>{"app0", "app1"}));
  EXPECT_FALSE(inside);
}

TEST_F(Pass, QueueKeepsOrderAcrossBlocksAndThreads) {
  // More than two blocks queued by another thread before a pass.
  const int32_t kCount = 2 * EventDispatcher::kQueueBlockSize + 300;
  std::thread writer([&] {
    for (int32_t i = 0; i < kCount; ++i) dispatcher->PostAppEvent(i, static_cast<uintptr_t>(i), 0);
  });
  writer.join();
  dispatcher->RunOnce();
  ASSERT_EQ(codes.size(), static_cast<size_t>(kCount));
  for (int32_t i = 0; i < kCount; ++i) ASSERT_EQ(codes[i], i);

  // A writer running while the main thread drains; blocks are recycled.
  codes.clear();
  std::atomic<bool> done{false};
  std::thread live([&] {
    for (int32_t i = 0; i < kCount; ++i) dispatcher->PostAppEvent(i, 0, 0);
    done = true;
  });
  while (!done || codes.size() < static_cast<size_t>(kCount)) dispatcher->RunOnce();
  live.join();
  ASSERT_EQ(codes.size(), static_cast<size_t>(kCount));
  for (int32_t i = 0; i < kCount; ++i) ASSERT_EQ(codes[i], i);
}

TEST_F(Pass, UndrainedEventsGiveTheirBuffersBack) {
  GivenBackPool pool;
  Event e = OfKind(kLinkData);
  e.buffer = pool.TakeBuffer(4);
  e.bufferPool = &pool;
  e.length = 4;
  dispatcher->Enqueue(e);
  dispatcher.reset();
  EXPECT_EQ(pool.given, 1);
}

// A pool about to go takes its queued link data along, across the blocks
// of the queue; the rest (other pools, notices, application steps) stay in
// order, and the queue takes and recycles records as before.
TEST_F(Pass, DroppingAPoolsLinkDataKeepsTheRestInOrder) {
  GivenBackPool going, staying;
  std::vector<std::string> seen;
  SetHook(*dispatcher, &EventDispatcher::Hooks::appEvent,
          [&](Event& e) { seen.push_back("app" + std::to_string(e.code)); });
  TestPane link("link");
  link.onEvent = [&](Event& e) {
    if (e.bufferPool == &going) seen.push_back("going");
    if (e.bufferPool == &staying) seen.push_back("staying" + std::to_string(e.buffer[0]));
    if (!e.buffer) seen.push_back("notice" + std::to_string(e.notice));
  };
  dispatcher->AddHandler(&link, nullptr, nullptr);
  const auto post = [&](GivenBackPool& pool, uint8_t tag) {
    Event e = OfKind(kLinkData);
    e.buffer = pool.TakeBuffer(3);
    e.buffer[0] = tag;
    e.bufferPool = &pool;
    e.length = 3;
    dispatcher->Enqueue(e);
  };
  const int32_t kRounds = EventDispatcher::kQueueBlockSize;  // four events a round: several blocks
  std::vector<std::string> expected;
  for (int32_t i = 0; i < kRounds; ++i) {
    post(going, 0);
    dispatcher->PostAppEvent(i, 0, 0);
    expected.push_back("app" + std::to_string(i));
    post(staying, static_cast<uint8_t>(i));
    expected.push_back("staying" + std::to_string(static_cast<uint8_t>(i)));
    Event notice = OfKind(kLinkData);
    notice.notice = 0x20;
    dispatcher->Enqueue(notice);
    expected.push_back("notice32");
  }
  EXPECT_EQ(dispatcher->DropLinkDataOf(&going), static_cast<size_t>(kRounds));
  EXPECT_EQ(going.given, kRounds);
  EXPECT_EQ(staying.given, 0);
  EXPECT_EQ(dispatcher->QueuedCount(), static_cast<size_t>(3 * kRounds));
  EXPECT_EQ(dispatcher->QueuedBufferBytes(), static_cast<size_t>(3 * kRounds));
  EXPECT_EQ(dispatcher->DropLinkDataOf(&going), 0u);
  EXPECT_EQ(dispatcher->DropLinkDataOf(nullptr), 0u);
  // More after the drop goes behind what stayed.
  post(staying, 7);
  expected.push_back("staying7");
  dispatcher->RunOnce();
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(staying.given, kRounds + 1);
  EXPECT_EQ(going.given, kRounds);
  EXPECT_EQ(dispatcher->QueuedCount(), 0u);
  dispatcher->RemoveHandler(&link);
}

// --- The walk -------------------------------------------------------------

// top: dialog(level 1, at 10,20) > field(at 5,6) ; map (level 0)
class Walk : public DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    map.pos = {0, 0};
    dialog.pos = {10, 20};
    dialog.level = 1;
    field.pos = {5, 6};
    dispatcher->AddHandler(&map, nullptr, nullptr);
    dispatcher->AddHandler(&dialog, nullptr, nullptr);  // added last: walked first
    dispatcher->AddHandler(&field, nullptr, &dialog);
  }
  TestPane map{"map"}, dialog{"dialog"}, field{"field"};
};

TEST_F(Walk, ChildrenFirstInTheirOwnCoordinates) {
  Event e = Mouse(kLeftDown, 100, 200);
  EXPECT_FALSE(dispatcher->Dispatch(e));
  EXPECT_EQ(Log(), (std::vector<std::string>{"field:mouse", "dialog:mouse", "map:mouse"}));
  EXPECT_EQ(field.lastV, 100 - 15);
  EXPECT_EQ(field.lastH, 200 - 26);
  EXPECT_EQ(dialog.lastV, 90);
  EXPECT_EQ(e.v, 100);  // restored
  EXPECT_EQ(e.h, 200);

  Log().clear();
  dialog.takes = true;  // the first taker ends the walk
  EXPECT_TRUE(dispatcher->Dispatch(e));
  EXPECT_EQ(Log(), (std::vector<std::string>{"field:mouse", "dialog:mouse"}));
}

TEST_F(Walk, HiddenParentsHideTheirChildrenFromMouseAndKeysOnly) {
  dialog.visible = false;
  struct Case {
    Event event;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {Mouse(kMouseMove, 1, 1), {"map:mouse"}},
      {Key('a'), {"map:key"}},
      {OfKind(kLinkData), {"field:link", "dialog:link", "map:link"}},
      {OfKind(kCompositionStart), {"field:ime", "dialog:ime", "map:ime"}},
  };
  for (const Case& c : cases) {
    Log().clear();
    Event e = c.event;
    dispatcher->Dispatch(e);
    EXPECT_EQ(Log(), c.seen) << int(c.event.kind);
  }
}

TEST_F(Walk, InputLevelBlocksLowerPathsForMouseAndKeys) {
  ModalInputHold modal;
  modal.Hold(1);
  Event m = Mouse(kLeftDown, 50, 50);
  dispatcher->Dispatch(m);
  Event k = Key('x');
  dispatcher->Dispatch(k);
  Event ime = OfKind(kImeOpenStatus);
  dispatcher->Dispatch(ime);
  EXPECT_EQ(Log(), (std::vector<std::string>{"field:mouse", "dialog:mouse", "field:key", "dialog:key", "field:ime",
                                             "dialog:ime", "map:ime"}));
}

TEST_F(Walk, CaptureGoesFirstAndEndsWithItsPane) {
  std::vector<bool> system;
  SetHook(*dispatcher, &EventDispatcher::Hooks::systemCapture, [&](bool on) { system.push_back(on); });
  auto* grabber = new TestPane("grabber");
  grabber->origin = {30, 40};
  dispatcher->AddHandler(grabber, nullptr, nullptr);
  dispatcher->SetCapturePane(grabber);
  field.takes = true;

  Event e = Mouse(kLeftUp, 100, 100);
  EXPECT_FALSE(dispatcher->Dispatch(e));  // not taken, and no walk either
  EXPECT_EQ(Log(), std::vector<std::string>{"grabber:mouse"});
  EXPECT_EQ(grabber->lastV, 70);
  EXPECT_EQ(grabber->lastH, 60);

  // Link data is not captured: it goes through the walk.
  Log().clear();
  Event link = OfKind(kLinkData);
  EXPECT_TRUE(dispatcher->Dispatch(link));
  EXPECT_EQ(Log(), (std::vector<std::string>{"grabber:link", "field:link"}));

  delete grabber;  // the capture and the entry go with it
  EXPECT_EQ(dispatcher->GetCapturePane(), nullptr);
  EXPECT_EQ(dispatcher->Handlers().Count(), 3);
  Log().clear();
  EXPECT_TRUE(dispatcher->Dispatch(e));
  EXPECT_EQ(Log(), std::vector<std::string>{"field:mouse"});
  EXPECT_EQ(system, (std::vector<bool>{true, false}));

  // A pane marked dead (in the bin) keeps neither capture nor input.
  dispatcher->SetCapturePane(&map);
  map.MarkDead();
  Log().clear();
  field.takes = false;
  dispatcher->Dispatch(e);
  EXPECT_EQ(dispatcher->GetCapturePane(), nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"field:mouse", "dialog:mouse"}));
}

// The level judges a capturing pane as the walk would, by the highest level
// on its path: the dialog's field keeps the mouse and the keys; the map,
// which the level shuts out, loses the capture, and the event walks to the
// panes the level lets answer.
TEST_F(Walk, TheLevelJudgesACaptureByItsPath) {
  SetHook(*dispatcher, &EventDispatcher::Hooks::systemCapture, [](bool) {});
  ModalInputHold modal;
  modal.Hold(1);
  dispatcher->SetCapturePane(&field);
  Event move = Mouse(kMouseMove, 100, 200);
  dispatcher->Dispatch(move);
  Event key = Key('k');
  dispatcher->Dispatch(key);
  EXPECT_EQ(Log(), (std::vector<std::string>{"field:mouse", "field:key"}));
  EXPECT_EQ(dispatcher->GetCapturePane(), &field);

  Log().clear();
  dispatcher->SetCapturePane(&map);
  dispatcher->Dispatch(move);
  EXPECT_EQ(dispatcher->GetCapturePane(), nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"field:mouse", "dialog:mouse"}));
}

TEST_F(Walk, HandlersMayRemoveThemselvesAndNestDispatches) {
  auto* doomed = new TestPane("doomed");
  dispatcher->AddHandler(doomed, &field, &dialog);  // after field
  doomed->onEvent = [&](Event& outer) {
    if (!outer.IsMouse()) return;
    Event nested = Key('n');
    dispatcher->Dispatch(nested);
    delete doomed;
    doomed = nullptr;
  };
  Event e = Mouse(kLeftDown, 0, 0);
  dispatcher->Dispatch(e);
  EXPECT_EQ(Log(), (std::vector<std::string>{"field:mouse", "doomed:mouse", "field:key", "doomed:key", "dialog:key",
                                             "map:key", "dialog:mouse", "map:mouse"}));
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(dispatcher->Handlers().Count(), 3);
}

TEST_F(Walk, RegistrationTellsTheInputMethod) {
  std::vector<bool> wanted;
  SetHook(*dispatcher, &EventDispatcher::Hooks::setImeWanted, [&](bool w) { wanted.push_back(w); });
  TestPane edit("edit");
  edit.wantsIme = true;
  dispatcher->AddHandler(&edit, nullptr, &dialog);  // dialog > edit: a deeper chain from the top
  TestPane other("other");
  other.wantsIme = true;
  dispatcher->AddHandler(&other, nullptr, &map);  // below the chain's first break: not counted
  dispatcher->RemoveHandler(&edit);
  EXPECT_EQ(wanted, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(edit.IsRegisteredForInput());
  EXPECT_TRUE(other.IsRegisteredForInput());
}

// --- Key-path rules -------------------------------------------------------

TEST_F(Walk, AccessCodeWindowSwallowsKeysUntilTyped) {
  map.takes = true;
  dispatcher->StartAccessCodeWindow();
  const std::string code = EventDispatcher::kDefaultAccessCode;
  for (char c : code) {
    Event wrong = Key('#');
    EXPECT_TRUE(dispatcher->Dispatch(wrong));
    Event right = Key(static_cast<uint8_t>(c));
    EXPECT_TRUE(dispatcher->Dispatch(right));
  }
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(dispatcher->IsAccessAccepted());
  EXPECT_FALSE(dispatcher->IsAccessWindowOpen());
  Event after = Key('q');
  dispatcher->Dispatch(after);
  EXPECT_EQ(Log(), (std::vector<std::string>{"field:key", "dialog:key", "map:key"}));
  dispatcher->StartAccessCodeWindow();  // settled: no window
  EXPECT_FALSE(dispatcher->IsAccessWindowOpen());
}

TEST_F(DispatcherTest, AccessCodeDeadline) {
  for (bool privileged : {false, true}) {
    StartAt(0xFFFFF000);  // the deadline lies past the clock's wrap
    int expired = 0;
    SetHook(*dispatcher, &EventDispatcher::Hooks::privilegedUser, [&] { return privileged; });
    SetHook(*dispatcher, &EventDispatcher::Hooks::accessExpired, [&] { ++expired; });
    dispatcher->StartAccessCodeWindow();
    plat::AdvanceFakeClock(EventDispatcher::kAccessWindowMs - 10);
    dispatcher->RunOnce();
    EXPECT_TRUE(dispatcher->IsAccessWindowOpen());
    plat::AdvanceFakeClock(11);
    dispatcher->RunOnce();  // past the deadline
    EXPECT_FALSE(dispatcher->IsAccessWindowOpen());
    EXPECT_EQ(dispatcher->IsAccessAccepted(), !privileged);
    EXPECT_EQ(expired, privileged ? 1 : 0);
  }
}

TEST_F(Walk, TextSuppressedForFiftyMilliseconds) {
  map.takes = true;
  dispatcher->SuppressTextInput();
  plat::AdvanceFakeClock(50);
  Event t = OfKind(kText);
  EXPECT_TRUE(dispatcher->Dispatch(t));
  EXPECT_TRUE(Log().empty());
  plat::AdvanceFakeClock(1);
  EXPECT_TRUE(dispatcher->Dispatch(t));
  EXPECT_EQ(Log().back(), "map:key");
  Log().clear();
  plat::UseFakeClock(plat::TickCount() - 51);  // suppression ended: no longer dropped
  EXPECT_TRUE(dispatcher->Dispatch(t));
  EXPECT_EQ(Log().back(), "map:key");
}

// --- Link data ------------------------------------------------------------

TEST_F(Walk, LinkDataIsParsedAndReleasedAroundTheWalk) {
  struct Factory : ServerPacketFactory {
    server_pck* Create(uint32_t opcode, const uint8_t*, uint32_t length) override {
      created.push_back({static_cast<uint8_t>(opcode), static_cast<int32_t>(length)});
      return reinterpret_cast<server_pck*>(&token);
    }
    void Release(server_pck* p) override { released.push_back(p); }
    std::vector<std::pair<uint8_t, int32_t>>& created;
    std::vector<server_pck*>& released;
    int token = 0;
    Factory(std::vector<std::pair<uint8_t, int32_t>>& c, std::vector<server_pck*>& r) : created(c), released(r) {}
  };
  std::vector<std::pair<uint8_t, int32_t>> created;
  std::vector<server_pck*> released;
  dispatcher->SetPacketFactory(std::make_unique<Factory>(created, released));
  server_pck* seen = nullptr;
  map.takes = true;
  map.onEvent = [&](Event& e) { seen = e.packet; };

  uint8_t bytes[] = {0x33, 1, 2};
  Event e = OfKind(kLinkData);
  e.buffer = bytes;
  e.length = 3;
  EXPECT_TRUE(dispatcher->Dispatch(e));
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0], (std::pair<uint8_t, int32_t>{0x33, 3}));
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(released, std::vector<server_pck*>{seen});
  EXPECT_EQ(e.packet, nullptr);

  Event empty = OfKind(kLinkData);  // no buffer: reaches the panes unparsed
  dispatcher->Dispatch(empty);
  EXPECT_EQ(created.size(), 1u);
  EXPECT_EQ(seen, nullptr);
}

// A handler that ends the program with an error (a damaged data file found
// while a server packet is handled) still has the event's link buffer given
// back, whether the event came at once or from the queue.
TEST_F(Walk, AHandlersErrorStillGivesTheLinkBufferBack) {
  GivenBackPool pool;
  map.takes = true;
  map.onEvent = [](Event&) { throw new GeneralError("GUI data file is invalid"); };
  for (const bool queued : {false, true}) {
    Event e = OfKind(kLinkData);
    e.buffer = pool.TakeBuffer(4);
    e.bufferPool = &pool;
    e.length = 4;
    int thrown = 0;
    try {
      if (queued) {
        dispatcher->Enqueue(e);
        dispatcher->RunOnce();
      } else {
        dispatcher->DispatchNow(e);
      }
    } catch (Error* error) {
      ++thrown;
      delete error;
    }
    EXPECT_EQ(thrown, 1) << queued;
    EXPECT_EQ(pool.given, queued ? 2 : 1) << queued;
  }
}

}  // namespace
