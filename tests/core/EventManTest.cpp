/*
 * Checks that EventMan turns raw platform input (mouse moves and buttons, wheel deltas, scan
 * codes, input-method text and keys, received link data) into Events, by reading what reaches a
 * Catcher pane at the top of the fixture's dispatcher. Posts from the main thread arrive at once,
 * so a test reads catcher.events right after a call; posts from another thread wait until RunOnce.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

#include "EventDispatcherFixture.h"
#include "core/EventMan.h"
#include "core/memoryman.h"
#include "platform/CodePage.h"

namespace {

// Takes every event and keeps a copy.
struct Catcher : TestPane {
  // Taking every event ends each walk at the catcher. A copy keeps its pointer fields, but the
  // buffer behind them may be given back after dispatch, so tests that need the bytes read them
  // inside onEvent.
  Catcher() : TestPane("catcher") {
    takes = true;
    onEvent = [this](Event& e) { events.push_back(e); };
  }
  std::vector<Event> events;
};

// out counts buffers taken and not yet given back, so zero at a test's end means each one
// returned; refuse makes TakeBuffer answer null.
struct CountingPool : PacketBufferPool {
  uint8_t* TakeBuffer(size_t n) override {
    if (refuse) return nullptr;
    lastSize = n;
    ++out;
    return new uint8_t[n];
  }
  void GiveBack(uint8_t* b) override {
    --out;
    delete[] b;
  }
  size_t lastSize = 0;
  int out = 0;
  bool refuse = false;
};

class EventManTest : public DispatcherTest {
 protected:
  void SetUp() override {
    DispatcherTest::SetUp();
    man = std::make_unique<EventMan>();
    dispatcher->AddHandler(&catcher, nullptr, nullptr);
  }
  // The manager goes before the dispatcher, so anything it takes off the dispatcher when
  // destroyed, such as its move-repeat timer, goes while the dispatcher still exists.
  void TearDown() override {
    man.reset();
    DispatcherTest::TearDown();
  }
  std::vector<int> Kinds() const {
    std::vector<int> k;
    for (const Event& e : catcher.events) k.push_back(e.kind);
    return k;
  }

  Catcher catcher;
  std::unique_ptr<EventMan> man;
};

// The distance labels add both axes: 100,100 to 101,101 is 1 + 1 = 2 px and still pairs, 101,102
// is 3 px and does not. Across the wrap, 0xFFFFFF00 to 0x50 is 0x100 + 0x50 = 336 ms in unsigned
// arithmetic. A third quick press counts as a plain down.
TEST_F(EventManTest, DoubleClicks) {
  struct Press {
    bool left;
    int32_t v, h;
    uint32_t time;
  };
  struct Case {
    const char* what;
    std::vector<Press> presses;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {"999 ms, 2 px", {{true, 100, 100, 5000}, {true, 101, 101, 5999}}, {kLeftDown, kLeftDoubleClick}},
      {"1000 ms", {{true, 100, 100, 5000}, {true, 100, 100, 6000}}, {kLeftDown, kLeftDown}},
      {"3 px", {{true, 100, 100, 5000}, {true, 101, 102, 5100}}, {kLeftDown, kLeftDown}},
      {"left then right", {{true, 100, 100, 5000}, {false, 100, 100, 5100}}, {kLeftDown, kRightDown}},
      {"right pair", {{false, 7, 7, 5000}, {false, 7, 7, 5100}}, {kRightDown, kRightDoubleClick}},
      {"three quick", {{true, 9, 9, 100}, {true, 9, 9, 200}, {true, 9, 9, 300}},
       {kLeftDown, kLeftDoubleClick, kLeftDown}},
      {"across the wrap", {{true, 9, 9, 0xFFFFFF00}, {true, 9, 9, 0x50}}, {kLeftDown, kLeftDoubleClick}},
  };
  for (const Case& c : cases) {
    // A fresh manager per case, so no click history carries over.
    man = std::make_unique<EventMan>();
    catcher.events.clear();
    for (const Press& p : c.presses) {
      // Each press follows a move because the button posts take their position from the last move.
      man->PostMouseMove(p.v, p.h, p.time);
      if (p.left) {
        man->PostLeftDown(p.time);
        man->PostLeftUp(p.time);
      } else {
        man->PostRightDown(p.time);
        man->PostRightUp(p.time);
      }
    }
    std::vector<int> downs;
    for (const Event& e : catcher.events)
      if (e.kind != kMouseMove && e.kind != kLeftUp && e.kind != kRightUp) downs.push_back(e.kind);
    EXPECT_EQ(downs, c.kinds) << c.what;
  }
}

TEST_F(EventManTest, ButtonsSetModifiersAndWheelSteps) {
  man->PostMouseMove(30, 40, 1);
  man->PostLeftDown(2);
  ASSERT_EQ(catcher.events.back().kind, kLeftDown);
  EXPECT_EQ(catcher.events.back().modifiers, kModLeftButton);
  EXPECT_EQ(catcher.events.back().v, 30);
  EXPECT_EQ(catcher.events.back().h, 40);
  man->PostLeftUp(3);
  EXPECT_EQ(catcher.events.back().modifiers, 0);

  // Steps are the delta divided by 120, truncated toward zero: 359 gives 2, -119 gives 0, -240
  // gives -2.
  const std::pair<int32_t, int32_t> wheel[] = {{-240, -2}, {60, 0}, {120, 1}, {-119, 0}, {359, 2}};
  for (auto [delta, steps] : wheel) {
    man->PostWheel(delta, 4);
    EXPECT_EQ(catcher.events.back().kind, kWheel);
    EXPECT_EQ(catcher.events.back().wheelSteps, steps) << delta;
  }
}

TEST_F(EventManTest, KeysBecomeTheSystemsOwnCodes) {
  struct Case {
    std::vector<uint8_t> held;  // pressed first and kept down
    uint8_t scan;
    int code;  // -1: no event
  };
  // Shift (0x2A or 0x36) held gives the shifted character; 0x1C and 0x9C both give 0x0D; the cases
  // with -1 post nothing.
  const Case cases[] = {
      {{}, 0x02, '1'},       {{0x2A}, 0x02, '!'},  {{0x36}, 0x1E, 'A'},  {{}, 0x1E, 'a'},
      {{}, 0x9C, 0x0D},      {{}, 0x1C, 0x0D},     {{}, 0xC8, 0x81},     {{}, 0xCB, 0x80},
      {{}, 0xD1, 0x94},      {{}, 0x3B, 0x85},     {{}, 0x58, 0x90},     {{}, 0x4E, '+'},
      {{0x2A}, 0x28, '"'},   {{}, 0x2B, '\\'},     {{}, 0x1D, -1},       {{}, 0x3A, -1},
      {{}, 0x45, -1},        {{}, 0xD3, 0x84},     {{0x2A}, 0x35, '?'},  {{}, 0x29, '`'},
  };
  for (const Case& c : cases) {
    man = std::make_unique<EventMan>();
    for (uint8_t s : c.held) man->PostKeyDown(s, 0, 1);
    catcher.events.clear();
    // The second argument, 1, comes back as the event's composing flag.
    man->PostKeyDown(c.scan, 1, 2);
    if (c.code < 0) {
      EXPECT_TRUE(catcher.events.empty()) << std::hex << int(c.scan);
      continue;
    }
    ASSERT_EQ(catcher.events.size(), 1u) << std::hex << int(c.scan);
    EXPECT_EQ(catcher.events[0].kind, kKeyDown);
    EXPECT_EQ(catcher.events[0].keyCode, c.code) << std::hex << int(c.scan);
    EXPECT_EQ(catcher.events[0].composing, 1u);
  }

  // Ctrl alone: no event, but its bit until released; key up posts nothing.
  man = std::make_unique<EventMan>();
  catcher.events.clear();
  man->PostKeyDown(0x1D, 0, 1);
  EXPECT_EQ(man->GetModifiers(), kModCtrl);
  man->PostKeyDown(0xC8, 0, 1);
  man->PostKeyDown(0xCB, 0, 1);
  // Each held arrow adds its bit: 0xC8 gives 8 and 0xCB gives 1, so both make 9 and releasing 0xC8
  // leaves 1.
  EXPECT_EQ(man->GetArrowKeys(), 9u);
  man->PostKeyUp(0x1D, 2);
  man->PostKeyUp(0xC8, 2);
  EXPECT_EQ(man->GetModifiers(), 0);
  EXPECT_EQ(man->GetArrowKeys(), 1u);
  EXPECT_EQ(Kinds(), (std::vector<int>{kKeyDown, kKeyDown}));
  EXPECT_EQ(catcher.events[0].modifiers, kModCtrl);
}

// F4 calls the quit hook only while Alt is down; it is posted both times, Alt itself posts
// nothing, hence two events, the second with code 0x88 and kModAlt.
TEST_F(EventManTest, AltF4AsksToQuitAndStillPostsTheKey) {
  int quits = 0;
  man->SetHooks({[&] { ++quits; }, nullptr, nullptr});
  man->PostKeyDown(0x3E, 0, 1);  // F4 alone
  EXPECT_EQ(quits, 0);
  man->PostKeyDown(0x38, 0, 1);  // Alt
  man->PostKeyDown(0x3E, 0, 2);
  EXPECT_EQ(quits, 1);
  ASSERT_EQ(catcher.events.size(), 2u);
  EXPECT_EQ(catcher.events[1].keyCode, 0x88);
  EXPECT_EQ(catcher.events[1].modifiers, kModAlt);

  // A key relayed by the input method leaves key state and modifiers alone.
  man->PostImeKey(0x3E, 0, 3);
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(catcher.events.back().kind, kImeKey);
  EXPECT_EQ(catcher.events.back().keyCode, 0x88);
  man->PostImeKey(0x2A, 0, 4);  // Shift through the input method: no bit, no state
  EXPECT_EQ(man->GetModifiers(), kModAlt);
  EXPECT_FALSE(man->IsKeyDown(0x2A));
  EXPECT_TRUE(man->IsKeyDown(0x38));
}

// The Korean code page makes the two bytes one character. Text is cut to 127 bytes without
// splitting a character: 126 x's plus it need 128, so 126 stay; 125 x's, it and y fill exactly
// 127.
TEST_F(EventManTest, TextIsCopiedExactlyAndNeverSplitsACharacter) {
  plat::SetActiveCodePage(plat::kCodePageKorean);
  // A heap copy of exactly the text, no NUL behind it: a read past it would
  // be caught by the address sanitizer.
  auto Exact = [](const std::string& s) {
    auto p = std::make_unique<char[]>(s.size());
    std::memcpy(p.get(), s.data(), s.size());
    return p;
  };
  const std::string hangul = "\xB0\xA1";  // one double-byte character
  struct Case {
    std::string text;
    int32_t length;
  };
  const Case cases[] = {
      {"hello", 5},
      {std::string(200, 'x'), 127},
      {std::string(126, 'x') + hangul, 126},  // the character would end at byte 128
      {std::string(125, 'x') + hangul + "y", 127},
  };
  for (const Case& c : cases) {
    catcher.events.clear();
    auto text = Exact(c.text);
    man->PostImeText(text.get(), c.text.size(), 9);
    ASSERT_EQ(catcher.events.size(), 1u);
    const Event& e = catcher.events[0];
    EXPECT_EQ(e.kind, kText);
    EXPECT_EQ(e.fromIme, 1u);
    EXPECT_EQ(e.length, c.length);
    EXPECT_EQ(std::string(e.text), c.text.substr(0, c.length));
  }
  catcher.events.clear();
  // Empty IME text posts nothing, an empty composition still posts, and PostChar posts kText with
  // fromIme 0.
  man->PostImeText("", 0, 1);  // nothing for an empty string
  man->PostComposition("", 0, 1);  // a composition may be empty
  man->PostChar('z', 2);
  ASSERT_EQ(Kinds(), (std::vector<int>{kCompositionString, kText}));
  EXPECT_EQ(catcher.events[0].isComposition, 1u);
  EXPECT_EQ(std::string(catcher.events[1].text), "z");
  EXPECT_EQ(catcher.events[1].fromIme, 0u);
}

TEST_F(EventManTest, ReceivedDataTravelInPoolBuffers) {
  CountingPool pool;
  man->SetPacketBufferPool(&pool);
  std::vector<uint8_t> seen;
  catcher.onEvent = [&](Event& e) {
    catcher.events.push_back(e);
    // Reading length + 1 bytes checks the 0 byte the manager puts after the data, which is why the
    // buffer asked for is at least one byte longer.
    seen.assign(e.buffer, e.buffer + e.length + 1);
  };
  const uint8_t data[5] = {0x0A, 1, 2, 3, 4};
  man->PostReceivedPacket(data, 5);
  EXPECT_GE(pool.lastSize, 6u);
  EXPECT_EQ(seen, (std::vector<uint8_t>{0x0A, 1, 2, 3, 4, 0}));
  EXPECT_EQ(pool.out, 0);  // given back after dispatch
  ASSERT_EQ(catcher.events.size(), 1u);
  EXPECT_EQ(catcher.events[0].isText, 0);

  auto text = std::make_unique<uint8_t[]>(3);  // exactly the text: no byte behind it is read
  std::memcpy(text.get(), "abc", 3);
  man->PostReceivedText(text.get(), 3);
  EXPECT_EQ(seen, (std::vector<uint8_t>{'a', 'b', 'c', 0}));
  EXPECT_EQ(catcher.events.back().isText, 1);

  // Nothing for empty data or without a buffer; a sticky failure code does
  // not stop later packets.
  man->PostReceivedPacket(data, 0);
  pool.refuse = true;
  man->PostReceivedPacket(data, 5);
  pool.refuse = false;
  EXPECT_EQ(catcher.events.size(), 2u);
  SetFatalError();
  man->PostReceivedPacket(data, 5);
  EXPECT_EQ(catcher.events.size(), 3u);
  ResetFatalErrorForTests();
  EXPECT_EQ(pool.out, 0);
}

// Another link takes the place of the first, which is deleted with its pool;
// never while data of that pool are in a handler's hands, whose buffer still
// has to go back to it.
TEST_F(EventManTest, SetLinkReplacesTheLinkButNotWhileItsDataAreHandled) {
  // The link owns its pool and deletes it in its destructor, counting each deletion.
  struct Link : LObject {
    explicit Link(int& deleted) : deleted_(deleted) {}
    ~Link() override {
      delete pool;
      ++deleted_;
    }
    CountingPool* pool = new CountingPool;
    int& deleted_;
  };
  int deleted = 0;
  auto* first = new Link(deleted);
  ASSERT_TRUE(man->SetLink({first, first->pool}));
  EXPECT_EQ(man->GetOwnedLink(), first);
  EXPECT_EQ(man->GetPacketBufferPool(), first->pool);
  EXPECT_TRUE(man->SetLink({first, first->pool})) << "the same link again stays";
  EXPECT_EQ(deleted, 0);

  auto* second = new Link(deleted);
  bool answered = true;
  catcher.onEvent = [&](Event& e) {
    catcher.events.push_back(e);
    answered = man->SetLink({second, second->pool});
  };
  const uint8_t data[3] = {0x0A, 1, 2};
  man->PostReceivedPacket(data, 3);
  EXPECT_FALSE(answered) << "the first link's data were in hand";
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(man->GetOwnedLink(), first);
  EXPECT_EQ(first->pool->out, 0) << "the buffer went back to the pool it came from";

  // With no handler running, the replacement succeeds and the first link, with its pool, is
  // deleted at once.
  catcher.onEvent = nullptr;
  EXPECT_TRUE(man->SetLink({second, second->pool}));
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(man->GetOwnedLink(), second);
  EXPECT_EQ(man->GetPacketBufferPool(), second->pool);
  man->PostReceivedPacket(data, 3);
  EXPECT_EQ(second->pool->out, 0);
  man.reset();
  EXPECT_EQ(deleted, 2) << "the event manager deletes the link it holds";
}

// Both the packet buffer and the MemoryMan block wait in the queue until RunOnce dispatches them
// in order and releases them.
TEST_F(EventManTest, OtherThreadsQueueAndTheMainThreadDispatchesAtOnce) {
  CountingPool pool;
  man->SetPacketBufferPool(&pool);
  const uint8_t data[2] = {1, 2};
  std::thread t([&] {
    man->PostReceivedPacket(data, 2);
    void* block = MemoryMan::Alloc(16);
    man->PostCandidateList(block, 16, 5);
  });
  t.join();
  EXPECT_TRUE(catcher.events.empty());  // queued, not dispatched
  dispatcher->RunOnce();
  EXPECT_EQ(Kinds(), (std::vector<int>{kLinkData, kCandidateList}));
  EXPECT_EQ(pool.out, 0);  // candidate block freed too (the leak checker would tell)
}

// Each 20 ms advance followed by RunOnce yields one move at the last position, 5,6, stamped with
// the dispatcher's current time.
TEST_F(EventManTest, MoveRepeatEveryTwentyMilliseconds) {
  man->PostMouseMove(5, 6, 1);
  catcher.events.clear();
  man->StartMoveRepeat();
  for (int i = 0; i < 3; ++i) {
    plat::AdvanceFakeClock(20);
    dispatcher->RunOnce();
  }
  ASSERT_EQ(Kinds(), (std::vector<int>{kMouseMove, kMouseMove, kMouseMove}));
  EXPECT_EQ(catcher.events[2].v, 5);
  EXPECT_EQ(catcher.events[2].time, dispatcher->Now());
  man->StopMoveRepeat();
  EXPECT_EQ(dispatcher->TimerCount(), 0u);
  man->StartMoveRepeat();
  man.reset();  // its timer goes with it
  EXPECT_EQ(dispatcher->TimerCount(), 0u);
}

// The button still held gets a left up with time 0; while locked the left up posted does not reach
// the catcher, and the shape hook sees 2 on lock and 0 on unlock.
TEST_F(EventManTest, InputLockReleasesHeldButtonsAndRaisesTheLevel) {
  std::vector<int32_t> shapes;
  man->SetHooks({nullptr, [&](int32_t s) { shapes.push_back(s); }, nullptr});
  man->PostLeftDown(1);
  catcher.events.clear();
  man->LockInput();
  EXPECT_EQ(Kinds(), std::vector<int>{kLeftUp});
  EXPECT_EQ(catcher.events[0].time, 0u);
  EXPECT_EQ(dispatcher->GetInputLevel(), EventMan::kLockedInputLevel);
  EXPECT_TRUE(man->IsInputLocked());

  // Panes below the lock's level get no mouse events.
  man->PostLeftUp(2);
  EXPECT_EQ(catcher.events.size(), 1u);
  man->UnlockInput();
  EXPECT_EQ(dispatcher->GetInputLevel(), 0);
  man->PostLeftUp(3);
  EXPECT_EQ(Kinds(), (std::vector<int>{kLeftUp, kLeftUp}));
  EXPECT_EQ(shapes, (std::vector<int32_t>{2, 0}));
}

TEST_F(EventManTest, SetMousePositionClampsAndPostsOnlyOnChange) {
  std::vector<Point> moved;
  man->SetHooks({nullptr, nullptr, [&](int32_t v, int32_t h) { moved.push_back({v, h}); }});
  // Clamped to 0,639: the hook and one move follow; the second call asks for that same position,
  // so nothing happens.
  man->SetMousePosition(-5, 700);
  man->SetMousePosition(0, 639);
  EXPECT_EQ(moved, (std::vector<Point>{{0, 639}}));
  EXPECT_EQ(man->GetMousePosition(), (Point{0, 639}));
  EXPECT_EQ(Kinds(), std::vector<int>{kMouseMove});
}

}  // namespace
