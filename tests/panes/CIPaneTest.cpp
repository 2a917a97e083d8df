/*
 * Tests the intro video pane and the blocking player beneath it. The fixture installs a fake
 * decoder, builds an in-memory archive as the main archive, and starts a harness without its root,
 * so the pane takes the capture and input but stays out of the tree. Tick moves the fake clock one
 * frame interval and runs the dispatcher once, so each test steps the videos frame by frame. The
 * first video can be skipped and the second cannot. When the chain ends, the pane posts
 * CIPane::kDoneEvent as an app event, which the hook records. A windowed display gets no pane at
 * all.
 */
#include <gmock/gmock.h>

#include "display/FakeVideo.h"
#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "display/DirectDrawCanvas.h"
#include "display/VideoSystem.h"
#include "panes/BlackHole.h"
#include "panes/CIPane.h"
#include "panes/ScreenPane.h"
#include "display/ci.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "support/formats/ArchiveWriter.h"
#include "support/PaneHarness.h"
#include "support/HookSetter.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// SetUp reads windowed, so a subclass must set it before calling Intro::SetUp.
class Intro : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeDecoder::Install();
    PaneHarness::Options options;
    options.startRoot = false;
    options.windowMode = windowed ? VideoSystem::kWindowed : VideoSystem::kFullScreen;
    harness = std::make_unique<PaneHarness>(options);
    dispatcher = harness->Dispatcher();
    // Only the event code is kept, which is enough to check for kDoneEvent.
    SetHook(*dispatcher, &EventDispatcher::Hooks::appEvent, [this](Event& e) { appEvents.push_back(e.code); });
    // A baseline, so that Presents counts only frames presented after setup.
    presentsBefore = harness->Presents();
  }
  void TearDown() override {
    // Destroys the pane even when a test leaves it playing, then puts back the default decoder
    // factory that the real-decoder test uses.
    BlackHole::DestroyPaneNow(CIPane::GetInstance());
    harness.reset();
    plat::video::SetDecoderFactory({});
  }
  void Mount(std::vector<qvfmt::ArchiveEntry> files) {
    ASSERT_TRUE(qvfmt::BuildArchive(std::move(files), qvfmt::ArchiveLayout::Plain, archive));
    // The previous main archive is closed before the built one is opened from memory; OpenMemory
    // returns 1 on success.
    GetMainArchive()->Close();
    ASSERT_EQ(GetMainArchive()->OpenMemory(archive.data(), archive.size()), 1);
  }
  const plat::DisplaySurface& Surface() const { return *VideoSystem::GetScreenCanvas()->GetSurface(); }
  int Presents() const { return static_cast<int>(harness->Presents() - presentsBefore); }
  bool CursorSuppressed() const { return harness->Root()->IsDrawingSuspended(); }
  CIPane* Start() {
    CIPane* pane = CIPane::Play("CIf.bik", "CIb.bik");
    // Cleared so that expectations see only calls made after Play, which is why the expected list
    // has no open for the first video.
    FakeVideo().calls.clear();
    return pane;
  }
  void Tick() {
    plat::AdvanceFakeClock(CIPane::kFrameInterval);
    dispatcher->RunOnce();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) Tick();
  }
  // Only the kind is set; the pane's handlers are tested on the kind alone.
  static Event Of(int8_t kind) {
    Event e;
    e.kind = kind;
    return e;
  }

  std::vector<uint8_t> archive;
  std::unique_ptr<PaneHarness> harness;
  EventDispatcher* dispatcher = nullptr;
  uint64_t presentsBefore = 0;
  bool windowed = false;
  std::vector<int32_t> appEvents;
};

TEST_F(Intro, BothVideosPlayThenEventTwoHandsOver) {
  Mount({{"CIf.bik", {3}}, {"CIb.bik", {2}}});
  CIPane* pane = Start();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(dispatcher->GetCapturePane(), pane);
  EXPECT_TRUE(pane->IsVisible());
  EXPECT_EQ(pane->Skippable(), 1);
  EXPECT_EQ(pane->ValidArea().GetRect(), (Rect{0, 0, 480, 640}));
  EXPECT_EQ(pane->GetCopyMode(), Pane::kNeverComposed);
  EXPECT_TRUE(pane->IsRegisteredForInput());
  EXPECT_FALSE(pane->IsInTree());
  EXPECT_TRUE(CursorSuppressed());
  Ticks(3);
  EXPECT_EQ(Presents(), 3);
  // The bottom-right pixel after the third present: the last frame drawn fills the whole 640 x 480
  // surface.
  EXPECT_EQ(Surface().Pixels()[640 * 479 + 639], 3);  // the third frame covers the screen
  // The tick after the last frame closes the first video and opens the second, and skipping is
  // turned off.
  Tick();  // the first ends, the second opens
  EXPECT_EQ(pane->VideoIndex(), 1);
  EXPECT_EQ(pane->Skippable(), 0);
  Ticks(2);
  EXPECT_THAT(appEvents, IsEmpty());
  Tick();  // the second ends
  // The done event is delivered on the dispatcher run after the tick that ends the second video.
  dispatcher->RunOnce();
  EXPECT_THAT(appEvents, ElementsAre(CIPane::kDoneEvent));
  EXPECT_EQ(dispatcher->GetCapturePane(), nullptr);
  EXPECT_FALSE(CursorSuppressed());
  // Three frames of the first video plus two of the second.
  EXPECT_EQ(Presents(), 5);
  EXPECT_THAT(FakeVideo().calls, ElementsAre("frame 0", "frame 1", "frame 2", "close", "open 2", "frame 0", "frame 1",
                                             "close"));
  // The pane's frame timer is removed once the chain ends.
  EXPECT_EQ(dispatcher->TimerCount(), 0u);
}

TEST_F(Intro, AKeyOrClickSkipsTheFirstVideoOnlyAndIsNotConsumed) {
  Mount({{"CIf.bik", {100}}, {"CIb.bik", {50}}});
  CIPane* pane = Start();
  Tick();
  Event key = Of(kKeyDown);
  // The key is not consumed (false), yet it ends the first video at the next tick.
  EXPECT_FALSE(pane->OnKeyEvent(key));
  Tick();
  EXPECT_EQ(pane->VideoIndex(), 1);
  Tick();
  EXPECT_EQ(pane->CurrentFrame(), 1);
  // The second video is not skippable, so neither the key nor the click below changes its frame.
  EXPECT_FALSE(pane->OnKeyEvent(key));
  Event click = Of(kLeftDown);
  EXPECT_FALSE(pane->OnMouseEvent(click));
  Tick();
  EXPECT_EQ(pane->CurrentFrame(), 2);  // the second plays on
  EXPECT_EQ(pane->FrameCount(), 50);
}

TEST_F(Intro, AClickSkipsTheFirstVideoButOtherButtonsDoNot) {
  Mount({{"CIf.bik", {100}}, {"CIb.bik", {50}}});
  CIPane* pane = Start();
  Event right = Of(kRightDown);
  // A right press is ignored; only the left button skips.
  pane->OnMouseEvent(right);
  Tick();
  EXPECT_EQ(pane->VideoIndex(), 0);
  Event left = Of(kLeftDown);
  pane->OnMouseEvent(left);
  Tick();
  EXPECT_EQ(pane->VideoIndex(), 1);
}

TEST_F(Intro, MissingOrUndecodableVideosEndAtTheNextTick) {
  Mount({{"CIb.bik", {1}}});
  CIPane* pane = Start();
  // A missing first video marks the pane as failed at once.
  EXPECT_EQ(pane->Failed(), 1);
  Tick();  // the missing first ends at once
  EXPECT_EQ(pane->VideoIndex(), 1);
  EXPECT_EQ(pane->Failed(), 0);
  Ticks(2);
  dispatcher->RunOnce();
  EXPECT_THAT(appEvents, ElementsAre(CIPane::kDoneEvent));
}

TEST_F(Intro, WithBothMissingEventTwoFollowsTwoTicksAfterTheStart) {
  // The archive holds neither video, so each one ends one tick after it starts.
  Mount({{"other", {1}}});
  Start();
  Tick();
  dispatcher->RunOnce();
  EXPECT_THAT(appEvents, IsEmpty());
  Tick();
  dispatcher->RunOnce();
  EXPECT_THAT(appEvents, ElementsAre(CIPane::kDoneEvent));
}

// The real decoder on data that is no video: the chain goes on as for a
// missing file.
TEST_F(Intro, TheRealDecoderRefusesDataThatIsNoVideo) {
  plat::video::SetDecoderFactory({});
  // Neither entry decodes, so Failed stays 1 across the switch to the second video.
  Mount({{"CIf.bik", std::vector<uint8_t>(4096, 0x5A)}, {"CIb.bik", {'B', 'I', 'K', 'i', 0, 0}}});
  CIPane* pane = Start();
  EXPECT_EQ(pane->Failed(), 1);
  Tick();
  EXPECT_EQ(pane->Failed(), 1);
  Tick();
  dispatcher->RunOnce();
  EXPECT_THAT(appEvents, ElementsAre(CIPane::kDoneEvent));
}

TEST_F(Intro, FramesWaitForTheirTimeAndOtherTimersDoNothing) {
  Mount({{"CIf.bik", {3}}, {"CIb.bik", {2}}});
  CIPane* pane = Start();
  // The fake decoder reports its frame as not due for two ticks.
  FakeVideo().waitsLeft = 2;
  Ticks(2);
  EXPECT_EQ(pane->CurrentFrame(), 0);
  Tick();
  EXPECT_EQ(pane->CurrentFrame(), 1);
  // Any timer id other than the pane's own is refused and leaves the frame alone; the frame timer
  // is still the single one.
  EXPECT_FALSE(pane->OnTimer(5, 0, 0));
  EXPECT_EQ(pane->CurrentFrame(), 1);
  EXPECT_EQ(dispatcher->TimerCount(), 1u);
}

class WindowedIntro : public Intro {
 protected:
  void SetUp() override {
    windowed = true;
    Intro::SetUp();
  }
};

TEST_F(WindowedIntro, MakesNoPane) {
  Mount({{"CIf.bik", {3}}});
  // In windowed mode Play makes no pane and registers no instance.
  EXPECT_EQ(CIPane::Play("CIf.bik", "CIb.bik"), nullptr);
  EXPECT_EQ(CIPane::GetInstance(), nullptr);
}

// The blocking player, without a display or panes.
TEST(BlockingIntro, PlaysOrIsSkipped) {
  FakeDecoder::Install();
  plat::DisplaySurface s(8, 4);
  const uint8_t five[] = {5}, bad[] = {'X'};
  // Result 0 means played to the end, 1 skipped, -1 failed; this play runs through every frame.
  EXPECT_EQ(ci::PlayOne(five, 1, &s, false, false, 0, nullptr), 0);
  EXPECT_EQ(std::count(FakeVideo().calls.begin(), FakeVideo().calls.end(), "frame 3"), 1);  // frames 0-3
  EXPECT_EQ(std::count(FakeVideo().calls.begin(), FakeVideo().calls.end(), "frame 4"), 0);

  plat::WindowEvent key;
  key.kind = plat::WindowEventKind::KeyDown;
  plat::PushScriptedEvent(key);
  // A scripted key with skipping allowed and the skip frame limit ends the play early with 1.
  EXPECT_EQ(ci::PlayOne(five, 1, &s, false, true, ci::kSkipFrameLimit, nullptr), 1);
  plat::PushScriptedEvent(key);
  EXPECT_EQ(ci::PlayOne(five, 1, &s, false, false, ci::kSkipFrameLimit, nullptr), 0);  // not skippable
  EXPECT_EQ(ci::PlayOne(bad, 1, &s, false, true, 0, nullptr), -1);
  // A null surface fails like undecodable data.
  EXPECT_EQ(ci::PlayOne(five, 1, nullptr, false, true, 0, nullptr), -1);
  EXPECT_EQ(ci::Init(640, 480, 16), -1);  // no display
  // Clears any scripted key left unread so later tests start with none.
  plat::ClearScriptedEvents();
  plat::video::SetDecoderFactory({});
}

}  // namespace
