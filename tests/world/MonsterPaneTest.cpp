// The monster pane: frame choice and layout, a malformed sprite, the idle
// schedule, walking, the attack motion and the death.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "display/DistortionMap.h"
#include "display/ImageServicesBinding.h"
#include "panes/BlackHole.h"
#include "panes/PaneRoles.h"
#include "support/FakeMapView.h"
#include "support/formats/ImageSampleData.h"
#include "support/MapViewFixture.h"
#include "support/formats/MpfWriter.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"
#include "support/ScriptedRandom.h"
#include "platform/Headless.h"
#include "world/MapPane.h"
#include "world/MonsterPane2.h"
#include "world/ObjectList.h"

namespace {

// A frame of w by h pixels of one colour index, its origin at the middle of
// its foot.
qvfmt::MpfFrame MonsterTestFrame(int16_t w, int16_t h, uint8_t index) {
  // The origin sits at the middle of the foot: a 40 by 60 frame gets origin (20, 60). Every pixel
  // holds the same index, so any non-zero read shows only that the frame was drawn there.
  qvfmt::MpfFrame f;
  f.right = w;
  f.bottom = h;
  f.originX = static_cast<int16_t>(w / 2);
  f.originY = h;
  f.pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), index);
  return f;
}

// 16 frames: walk 0-3 (and 4-7 for the second facing), motion 8-9 (10-11),
// idle 12-13 (14-15).
qvfmt::MpfLayout MonsterTestLayout(uint8_t idleLength, uint8_t idleAlt, uint8_t rate) {
  // Each of the 16 frames is 40 by 60 and gets its own colour index, 10 + i, so frame 0 is index
  // 10 and frame 15 is index 25.
  qvfmt::MpfLayout l;
  l.walkStart = 0;
  l.walkLength = 4;
  l.motionStart = 8;
  l.motionLength = 2;
  l.idleStart = 12;
  l.idleLength = idleLength;
  l.idleAltLength = idleAlt;
  l.idleRate = rate;
  for (int i = 0; i < 16; ++i) l.frames.push_back(MonsterTestFrame(40, 60, static_cast<uint8_t>(10 + i)));
  l.paletteNumber = 0;
  return l;
}

// The sprites differ only in their idle settings (lengths, alternate lengths, rate) or in a
// deliberately odd frame table. The tests below use each one for a single case.
std::vector<qvfmt::ArchiveEntry> MonsterTestSprites() {
  std::vector<qvfmt::ArchiveEntry> e;
  // Idle length 2, alternate length 2, one idle frame per 5 units of rate.
  e.push_back({"mns000.mpf", qvfmt::BuildMpf(MonsterTestLayout(2, 2, 5))});
  e.push_back({"mns001.mpf", qvfmt::BuildMpf(MonsterTestLayout(4, 4, 5))});
  // Rate 0 is the case where the idle cycle must never advance.
  e.push_back({"mns002.mpf", qvfmt::BuildMpf(MonsterTestLayout(4, 4, 0))});
  // Unequal lengths 4 and 2 with rate 30 make the random source choose between the two cycles.
  e.push_back({"mns003.mpf", qvfmt::BuildMpf(MonsterTestLayout(4, 2, 30))});
  // A narrow first facing and a wide second one.
  qvfmt::MpfLayout facings;
  facings.walkLength = 1;
  facings.frames = {MonsterTestFrame(10, 20, 5), MonsterTestFrame(40, 20, 6)};
  e.push_back({"mns004.mpf", qvfmt::BuildMpf(facings)});
  // A frame whose pixels lie beyond the file.
  qvfmt::MpfLayout broken;
  broken.walkLength = 1;
  broken.frames = {MonsterTestFrame(40, 20, 5)};
  // 10 pixels where 40 by 20 = 800 are declared, so the frame table points past the data.
  broken.frames[0].pixels.resize(10);
  e.push_back({"mns005.mpf", qvfmt::BuildMpf(broken)});
  // A frame table that claims a huge frame.
  broken.frames[0].right = 30000;
  broken.frames[0].bottom = 30000;
  e.push_back({"mns007.mpf", qvfmt::BuildMpf(broken)});
  // A 100 pixels wide figure without idle frames.
  qvfmt::MpfLayout wide;
  wide.walkLength = 1;
  wide.frames = {MonsterTestFrame(100, 40, 7), MonsterTestFrame(100, 40, 7)};
  e.push_back({"mns006.mpf", qvfmt::BuildMpf(wide)});
  return e;
}

// The fake view is given the fixture's list before any pane is made, so both see the same objects.
class MonsterPaneFixture : public testing::Test {
 protected:
  MonsterPaneFixture() { view.list = &list; }
  ~MonsterPaneFixture() override {
    // A null LiveRef means the pane already destroyed itself, for example by dying or by throwing
    // itself away. Only live panes are removed and binned, and the bin is purged once at the end.
    for (auto& [pane, ref] : made)
      if (ref.Get()) {
        list.Remove(pane);
        harness.Bin()->ThrowPane(pane);
      }
    harness.Bin()->Purge();
  }
  // The sprite number is offset by kFirstSprite. Each pane is recorded with a LiveRef so teardown
  // can tell whether it still exists.
  MonsterPane2* Make(uint32_t id, uint16_t number, int8_t direction = 0, uint32_t x = 10, uint32_t y = 10) {
    auto* m = new MonsterPane2(id, x, y, direction, static_cast<uint16_t>(MonsterPane2::kFirstSprite + number));
    EXPECT_TRUE(list.Add(m));
    made.emplace_back(m, LiveRef<LObject>(m->AsObject()));
    return m;
  }
  // One pass of the harness that advances the clock by ms.
  void Run(uint32_t ms) { harness.RunPasses(1, ms); }
  // Reads the pane row by row, Height rows of Width pixels, so two panes compare equal only with
  // identical size and content.
  std::vector<uint16_t> Pixels(MonsterPane2* m) {
    std::vector<uint16_t> out;
    for (int32_t v = 0; v < m->Height(); ++v)
      for (int32_t h = 0; h < m->Width(); ++h) out.push_back(PaneHarness::PanePixel(m, v, h));
    return out;
  }

  PaneHarness harness;
  qvtest::ScopedArchive hades{GetHadesArchive(), MonsterTestSprites()};
  FakeMapView view;
  ObjectList list{40, 40};
  std::vector<std::pair<ObjectPane*, LiveRef<LObject>>> made;
};

// Each case gives an activity, a counter k and a direction, and pins the frame index that
// ChooseFrame must return. The cases include one past the end of the table and a negative counter.
TEST_F(MonsterPaneFixture, FramesByActivityAndDirection) {
  MpfImage sprite;
  ASSERT_TRUE(MonsterPane2::LoadSprite(1, &sprite, nullptr));
  struct Case {
    uint32_t activity;
    int32_t k;
    uint8_t direction;
    int32_t frame;
  };
  const Case cases[] = {
      {LivingObjectPane::kIdle, 0, 0, 12},          {LivingObjectPane::kIdle, 5, 0, 13},
      {LivingObjectPane::kIdleAnimation, 3, 3, 15}, {LivingObjectPane::kIdle, 0, 1, 16},
      {LivingObjectPane::kIdleAnimation, 3, 2, 15},  // 19 is past the 17 entries: taken back
      {LivingObjectPane::kWalking, 2, 0, 2},        {LivingObjectPane::kWalking, 6, 2, 6},
      {LivingObjectPane::kMotion, 1, 0, 9},         {LivingObjectPane::kMotion, 2, 1, 10},
      {LivingObjectPane::kDying, 3, 1, 0},          {LivingObjectPane::kWalking, -1, 0, 0},
  };
  // The direction is cast to int so a failure prints a number rather than a character.
  for (const Case& c : cases)
    EXPECT_EQ(MonsterPane2::ChooseFrame(c.activity, c.k, c.direction, sprite, 0), c.frame)
        << c.activity << " " << c.k << " " << int(c.direction);

  // Zero lengths fall back to the walk start; a sprite without frames shows 0.
  qvfmt::MpfLayout none = MonsterTestLayout(0, 0, 0);
  none.walkStart = 3;
  none.walkLength = 0;
  none.motionLength = 0;
  const std::vector<uint8_t> bytes = qvfmt::BuildMpf(none);
  MpfImage zero;
  ASSERT_TRUE(zero.LoadMemory(bytes.data(), bytes.size(), nullptr));
  for (uint32_t activity : {0u, 1u, 2u, 3u}) EXPECT_EQ(MonsterPane2::ChooseFrame(activity, 2, 0, zero, 0), 3);
  // A default MpfImage holds no frames, so the choice falls to 0.
  MpfImage empty;
  EXPECT_EQ(MonsterPane2::ChooseFrame(LivingObjectPane::kWalking, 1, 1, empty, 0), 0);
}

TEST_F(MonsterPaneFixture, AWalkingMonsterComesFromTheCellBehindIt) {
  MpfImage sprite;
  ASSERT_TRUE(MonsterPane2::LoadSprite(1, &sprite, nullptr));
  const Point cell{200, 300};
  // The frame is 40 wide and centred on h 300 through its middle origin (280 to 320). Its bottom
  // lies 14 below the cell point at v 214, so its top is 214 - 60 = 154.
  const SpriteFrameLayout still = MonsterPane2::LayoutSpriteFrame(sprite, 0, 1, cell, false, 0, false, 0, 27);
  EXPECT_EQ(still.frame, (Rect{200 - 60 + 14, 300 - 20, 200 + 14, 300 + 20}));
  EXPECT_EQ(still.width, 40);
  EXPECT_EQ(still.height, 60);
  struct Case {
    int32_t k;
    bool own;
    int32_t dh, dv;
  };
  // The deltas are measured from the still frame. Without own, the frame starts back up and left
  // (-25, -13 at k 0) and closes in (-4, -2 at k 3); with own, it moves on past the cell (3, 1 up
  // to 24, 12). Horizontal steps run about twice the vertical ones.
  const Case cases[] = {{0, false, -25, -13}, {3, false, -4, -2}, {0, true, 3, 1}, {3, true, 24, 12}};
  for (const Case& c : cases) {
    const SpriteFrameLayout walk = MonsterPane2::LayoutSpriteFrame(sprite, 0, 1, cell, true, c.k, c.own, 0, 27);
    EXPECT_EQ(walk.frame.left - still.frame.left, c.dh) << c.k;
    EXPECT_EQ(walk.frame.top - still.frame.top, c.dv) << c.k;
  }
  // Mirrored facings take the frame from the origin leftwards; a lift raises
  // the top only.
  const SpriteFrameLayout mirrored = MonsterPane2::LayoutSpriteFrame(sprite, 0, 3, cell, false, 0, false, 5, 27);
  // The 5-pixel lift moves the top from 154 to 149, while the bottom stays at 214 and the sides
  // stay at 280 and 320.
  EXPECT_EQ(mirrored.frame, (Rect{200 - 60 + 14 - 5, 280, 214, 320}));
}

TEST_F(MonsterPaneFixture, AWideFrameAfterANarrowOneStartsAtTheLeftEdge) {
  MonsterPane2* m = Make(20, 4);
  Run(100);  // the first redraw
  EXPECT_EQ(m->Width(), 27);
  // (27 - 10) / 2 = 8, so column 7 is empty and column 8 is the first drawn.
  EXPECT_EQ(m->GetDrawXOffset(), 8);  // 10 pixels centred in 27
  EXPECT_EQ(PaneHarness::PanePixel(m, 5, 7), 0);
  EXPECT_NE(PaneHarness::PanePixel(m, 5, 8), 0);
  // The 40-wide second facing fills the pane, so the offset drops to 0 and both edge columns are
  // drawn.
  m->SetDirection(1);
  EXPECT_EQ(m->Width(), 40);
  EXPECT_EQ(m->GetDrawXOffset(), 0);
  EXPECT_NE(PaneHarness::PanePixel(m, 5, 0), 0);
  EXPECT_NE(PaneHarness::PanePixel(m, 5, 39), 0);
}

TEST_F(MonsterPaneFixture, AMalformedSpriteDrawsNothing) {
  MonsterPane2* broken = Make(21, 5);
  MonsterPane2* huge = Make(24, 7);
  Run(100);
  for (MonsterPane2* m : {broken, huge}) {
    // Truncated pixels and an oversized table end the same way: no height, and nothing but zero
    // pixels.
    EXPECT_LE(m->Width(), MonsterPane2::kMinFrameWidth);
    EXPECT_EQ(m->Height(), 0);
    for (uint16_t p : Pixels(m)) ASSERT_EQ(p, 0);
  }
  MonsterPane2* missing = Make(22, 77);
  Run(100);
  EXPECT_FALSE(missing->GetSprite().IsLoaded());
  Rect frame;
  missing->GetFrame(&frame);
  EXPECT_TRUE(frame.IsEmpty());
  // A sprite number below the monster range loads nothing.
  auto* low = new MonsterPane2(23, 10, 10, 0, MonsterPane2::kFirstSprite - 1);
  made.emplace_back(low, LiveRef<LObject>(low->AsObject()));
  EXPECT_FALSE(low->GetSprite().IsLoaded());
}

TEST_F(MonsterPaneFixture, IdleCyclesFollowTheSpritesRate) {
  // Rate 5, both lengths 4: a frame every 500 ms, cycle after cycle.
  MonsterPane2* m = Make(30, 1);
  // The first pass starts the idle animation on the first idle frame, 12.
  Run(100);
  EXPECT_EQ(m->GetActivity(), LivingObjectPane::kIdleAnimation);
  EXPECT_EQ(m->GetMotionFrame(), 12);
  std::vector<int32_t> frames;
  for (int i = 0; i < 6; ++i) {
    // The two passes add up to 500 ms, one idle frame at rate 5. The six reads step 13, 14, 15 and
    // then wrap to 12.
    Run(499);
    Run(1);
    frames.push_back(m->GetMotionFrame());
  }
  EXPECT_EQ(frames, (std::vector<int32_t>{13, 14, 15, 12, 13, 14}));

  // Rate 0: it stays on its first idle frame.
  MonsterPane2* still = Make(31, 2, 0, 12, 12);
  Run(100);
  // The timer count is taken after the first redraw. Ten further passes must add no timer, because
  // a rate-0 sprite schedules no idle step.
  const size_t timers = harness.Dispatcher()->TimerCount();
  for (int i = 0; i < 10; ++i) Run(500);
  EXPECT_EQ(still->GetMotionFrame(), 12);
  EXPECT_EQ(harness.Dispatcher()->TimerCount(), timers);
}

TEST_F(MonsterPaneFixture, MixedIdleLengthsAreChosenByTheRandomSource) {
  // Rate 30: a draw below 30 plays the 4-frame cycle, anything else the
  // 2-frame one, each frame 300 ms.
  ScriptedRandom random{29, 30, 99};
  MonsterPane2* m = Make(32, 3);
  Run(100);
  EXPECT_EQ(random.draws, 1);
  // Three 300 ms frames bring the 4-frame cycle to index 3 without a new draw.
  for (int i = 0; i < 3; ++i) Run(300);
  EXPECT_EQ(m->GetFrameIndex(), 3);
  EXPECT_EQ(random.draws, 1);
  Run(300);  // the 4-frame cycle ends; the next is drawn
  EXPECT_EQ(random.draws, 2);
  Run(300);
  EXPECT_EQ(m->GetFrameIndex(), 1);
  Run(300);  // the 2-frame cycle ends
  EXPECT_EQ(random.draws, 3);
  EXPECT_EQ(m->GetFrameIndex(), 0);
}

TEST_F(MonsterPaneFixture, AWalkStepsThroughTheWalkFramesToTheNextCell) {
  MonsterPane2* m = Make(40, 0, 0, 10, 10);
  Run(100);
  // Facing 1 from (10, 10) leads to (11, 10). The cell changes at once, and the fake view records
  // the move.
  m->WalkTo(10, 10, 1, 50);
  EXPECT_EQ(m->GetCellX(), 11u);
  EXPECT_EQ(m->GetCellY(), 10u);
  EXPECT_EQ(list.FindById(40), m);
  ASSERT_FALSE(view.cellMoves.empty());
  EXPECT_EQ(view.cellMoves.back().to, (Cell{11, 10}));
  EXPECT_EQ(m->GetMotionFrame(), 4);  // the second facing's first walk frame
  Rect first;
  m->GetFrame(&first);
  for (int k = 1; k < 4; ++k) {
    Run(50);
    EXPECT_EQ(m->GetFrameIndex(), k);
  }
  Rect last;
  m->GetFrame(&last);
  EXPECT_EQ(last.left - first.left, 21);  // 3 of the 4 steps of 7
  Run(50);
  EXPECT_NE(m->GetActivity(), LivingObjectPane::kWalking);
  Rect home;
  m->GetFrame(&home);
  EXPECT_EQ(home.left - first.left, 25);
  // A walk from another cell first moves the monster there.
  m->WalkTo(3, 4, 2, 50);
  EXPECT_EQ(m->GetCellX(), 3u);
  EXPECT_EQ(m->GetCellY(), 5u);
}

TEST_F(MonsterPaneFixture, TheBlowLandsAtTheSecondMotionFrame) {
  MonsterPane2* m = Make(50, 0);
  Run(100);
  m->SetPendingHit(900);
  // The pending hit of 900 is held until the blow lands.
  m->PlayMotion(1, 0);
  EXPECT_EQ(m->GetActivity(), LivingObjectPane::kMotion);
  EXPECT_EQ(m->GetMotionFrame(), 8);
  m->PlayMotion(1, 0);  // a second one while attacking does nothing
  EXPECT_EQ(m->GetFrameIndex(), 0);
  // At 299 ms no flash timer exists yet. The 300th ms shows frame 9 and posts the flash timer
  // carrying 900.
  Run(299);
  EXPECT_TRUE(view.timers.empty());
  Run(1);
  EXPECT_EQ(m->GetMotionFrame(), 9);
  ASSERT_EQ(view.timers.size(), 1u);
  EXPECT_EQ(view.timers[0].id, MapViewInterface::kFlashTimer);
  EXPECT_EQ(view.timers[0].a, 900u);
  Run(300);
  EXPECT_NE(m->GetActivity(), LivingObjectPane::kMotion);
}

TEST_F(MonsterPaneFixture, DeathSlicesFadesAndRemovesTheMonsterTheSameAtAnyRepaintRate) {
  // Both monsters use the 100-wide sprite. once is redrawn only by passes, while often gets four
  // extra redraws per step, and their pixels must still match.
  MonsterPane2* once = Make(60, 6, 0, 10, 10);
  MonsterPane2* often = Make(61, 6, 0, 12, 12);
  Run(100);
  ASSERT_EQ(once->Width(), 100);
  ASSERT_TRUE(once->Die());
  ASSERT_TRUE(often->Die());
  EXPECT_EQ(once->GetDeathSlice(), 4);
  // Width 136 = 100 + 9 slices of 4 pixels, room for the odd rows' shift.
  EXPECT_EQ(once->Width(), 136);
  EXPECT_EQ(once->GetActivity(), LivingObjectPane::kDying);
  const int32_t left = once->GetPositionInParent().h;
  std::vector<int32_t> layers;
  for (int step = 0; step < 10; ++step) {
    // The first step runs 0 ms, so the first sample is the state right after Die.
    Run(step == 0 ? 0 : 60);
    for (int i = 0; i < 4; ++i) often->Redraw();
    layers.push_back(once->GetCopyMode());
    EXPECT_EQ(Pixels(once), Pixels(often)) << step;
  }
  // The copy mode falls by about 3 per 60 ms step, from 75 down to 47.
  EXPECT_EQ(layers, (std::vector<int32_t>{75, 72, 69, 66, 63, 59, 56, 53, 50, 47}));
  EXPECT_EQ(once->GetPositionInParent().h, left - 20);
  // Odd rows have moved right by 9 slices, even rows not.
  EXPECT_EQ(PaneHarness::PanePixel(once, 0, 0), PaneHarness::PanePixel(once, 0, 99));
  // The shift on odd rows is 9 slices of 4 = 36 pixels, so column 35 is empty and column 36 is
  // drawn.
  EXPECT_EQ(PaneHarness::PanePixel(once, 1, 35), 0);
  EXPECT_NE(PaneHarness::PanePixel(once, 1, 36), 0);
  EXPECT_TRUE(view.removed.empty());
  // The tenth 60 ms step brings the total to 600 ms after Die. Both monsters are then handed to
  // the view in order and taken from the list.
  Run(60);  // the eleventh step, 600 ms after Die
  EXPECT_EQ(view.removed, (std::vector<ObjectPane*>{once, often}));
  EXPECT_FALSE(list.Contains(once));
}

TEST_F(MonsterPaneFixture, WithoutTheMapViewAMonsterThrowsItselfAway) {
  auto view2 = std::make_unique<FakeMapView>();
  MonsterPane2* m = Make(70, 0);
  // Once the second fake view is destroyed, the next pass makes the monster discard itself. After
  // removal from the list and a purge, its LiveRef is null.
  view2.reset();  // no map view is published any more
  LiveRef<LObject> ref(m->AsObject());
  Run(100);
  list.Remove(m);
  harness.Bin()->Purge();
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(MonsterPaneFixture, WithoutTheWindowButtonsPanelAMonsterThrowsItselfAway) {
  // Only when the hook reports the panel gone does the purge destroy the monster. Otherwise the
  // fixture's teardown disposes of it.
  for (bool gone : {false, true}) {
    SCOPED_TRACE(gone);
    pane_roles::Hooks roles;
    roles.windowButtonsGone = [gone] { return gone; };
    pane_roles::SetHooks(roles);
    MonsterPane2* m = Make(gone ? 72 : 71, 0);
    LiveRef<LObject> ref(m->AsObject());
    Run(100);
    if (gone) list.Remove(m);
    harness.Bin()->Purge();
    EXPECT_EQ(ref.Get() == nullptr, gone);
  }
  // Resets the role hooks so later tests do not inherit the stubbed hook.
  pane_roles::Reset();
}

TEST(MonsterSampleSetTest, TheSampleMonsterIdlesAndTheRippleMapLoads) {
  PaneHarness harness;
  qvtest::ScopedArchive hades{GetHadesArchive(), image_sample::Entries("hades.dat")};
  qvtest::ScopedArchive national{GetNationalArchive(), image_sample::Entries("national.dat")};
  MpfImage sprite;
  // The sample archive's first monster must have idle, walk and motion frames. For activities 0, 1
  // and 3 in all four directions, the chosen frame must yield a pixmap.
  ASSERT_TRUE(MonsterPane2::LoadSprite(0, &sprite, nullptr));
  EXPECT_GT(sprite.GetIdleLength(), 0);
  EXPECT_GT(sprite.GetIdleRate(), 0);
  EXPECT_GT(sprite.GetWalkLength(), 0);
  EXPECT_GT(sprite.GetMotionLength(0), 0);
  for (uint32_t activity : {0u, 1u, 3u})
    for (uint8_t direction = 0; direction < 4; ++direction) {
      PixMap frame;
      EXPECT_TRUE(sprite.GetFramePixMap(MonsterPane2::ChooseFrame(activity, 1, direction, sprite, 0), &frame));
    }
  // The real hooks are kept so they can be restored after the display hooks create the singleton.
  // The instance is deleted before the restore.
  const DistortionMapMan::Hooks real = DistortionMapMan::GetHooks();
  DistortionMapMan::SetHooks(DisplayDistortionHooks());
  DistortionMapMan::Create();
  ASSERT_NE(DistortionMapMan::GetInstance(), nullptr);
  EXPECT_EQ(DistortionMapMan::GetInstance()->GetFrameCount(0), 4);
  const DistortionFrame* frame = DistortionMapMan::GetInstance()->GetFrame(0, 0);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetCount(), 16);
  delete DistortionMapMan::GetInstance();
  DistortionMapMan::SetHooks(real);
}

// The real map view: the sample monsters walk, idle, fight (the struck one
// flashes through the map view's timer 6) and die, and leave through the
// map view without a leftover tone.
TEST(MonsterOnMapViewTest, MonstersWalkIdleFightAndDie) {
  MapViewFixture f;
  qvtest::ScopedArchive hades{GetHadesArchive(), image_sample::Entries("hades.dat")};
  plat::audio::ClearHeadlessLog();
  f.OpenMap();
  MapPane* view = f.View();
  view->CenterOnCell(20, 20);
  ObjectList* list = view->GetObjectList();
  // The two monsters face each other across cell (20, 20): the striker with facing 1, the struck
  // one with facing 3.
  auto* striker = new MonsterPane2(1, 19, 20, 1, MonsterPane2::kFirstSprite);
  auto* struck = new MonsterPane2(2, 21, 20, 3, MonsterPane2::kFirstSprite);
  for (MonsterPane2* m : {striker, struck}) {
    ASSERT_TRUE(list->Add(m));
    view->PlaceObject(m);
  }
  f.Run(1, 100);
  EXPECT_EQ(striker->GetActivity(), LivingObjectPane::kIdleAnimation);
  EXPECT_TRUE(striker->HasPixels());

  striker->WalkTo(19, 20, 1, 50);
  int32_t node = ObjectList::kNoNode;
  // Right after WalkTo, the striker is already the first object listed in the target cell.
  ASSERT_TRUE(list->GetFirstInCell(20, 20, &node));
  EXPECT_EQ(list->GetLiveObject(node), striker);
  f.Run(4, 50);
  EXPECT_NE(striker->GetActivity(), LivingObjectPane::kWalking);

  // The pending hit carries 2, the struck monster's id, and that monster is the one checked for
  // the flash.
  striker->SetPendingHit(2);
  striker->PlayMotion(1, 0);
  f.Run(1, 300);
  // A zero-length pass lets the timer posted at the second motion frame fire.
  f.Run(1, 0);  // the map view's timer 6
  EXPECT_TRUE(struck->IsFlashing());
  EXPECT_EQ(struck->GetFlashColour(), LivingObjectPane::kStruckFlashColour);
  f.Run(1, 100);
  EXPECT_FALSE(struck->IsFlashing());

  LiveRef<LObject> gone(struck->AsObject());
  ASSERT_TRUE(struck->Die());
  f.Run(1, 0);
  // Nine 60 ms steps leave the dying monster findable, and the tenth removes it, 600 ms after Die.
  f.Run(9, 60);
  EXPECT_EQ(view->FindObject(2), struck);
  f.Run(1, 60);
  EXPECT_EQ(view->FindObject(2), nullptr);
  f.Harness().Bin()->Purge();
  EXPECT_EQ(gone.Get(), nullptr);

  f.DestroyView();
  const auto& log = plat::audio::HeadlessLog();
  // After the view is destroyed, the headless audio log must hold no "beep 2000 100" entry.
  EXPECT_EQ(std::count(log.begin(), log.end(), "beep 2000 100"), 0);
}

}  // namespace
