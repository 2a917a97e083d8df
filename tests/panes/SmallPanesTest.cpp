// The screen dimmer, the placeholder panes and the animation pane.
#include <gtest/gtest.h>

#include "core/FastFile.h"
#include "panes/AnimationPane.h"
#include "panes/BlackHole.h"
#include "panes/DummyPane.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenDimmer.h"
#include "panes/ScreenPane.h"
#include "support/formats/GuiSampleData.h"
#include "support/PaneHarness.h"

namespace {

// Sets the palette index as the foreground of a scratch Canvas and reads it back, so expectations
// use whatever colour the canvas maps the index to instead of a hard-coded value.
uint16_t IndexColour(uint8_t index) {
  Canvas c;
  c.SetForeColorIndex(index);
  return c.GetForeColor();
}

// Returns the bounding rectangle of the pane's dirty region; an empty Rect{} means nothing is
// waiting to be repainted.
Rect SmallPanesDirty(const Pane& p) {
  Region r;
  p.GetDirtyRegion(r);
  return r.GetRect();
}

// For each shade 0 to 5, the dimmer must join the tree and register at construction, cover the
// full frame, paint that shade's colour, and stop clicks and keys from reaching the pane behind
// it.
TEST(ScreenDimmer, ShadesCoverTheScreenAndSwallowInput) {
  PaneHarness h;
  RecordingPane behind;
  behind.takesEvents = true;
  h.Add(&behind, Rect{100, 100, 200, 200});
  behind.RegisterInput(nullptr, h.Root());
  h.RunFrame();
  // A first click with no dimmer present proves the pane behind does receive input, so an
  // unchanged log later means the dimmer swallowed the events rather than the clicks never
  // arriving.
  h.MouseDown(150, 150);
  h.MouseUp(150, 150);
  h.RunPasses(2);
  ASSERT_FALSE(behind.log.empty());
  for (uint8_t shade = 0; shade <= 5; ++shade) {
    SCOPED_TRACE(static_cast<int>(shade));
    // No Add call: the constructor itself attaches the dimmer under the root, as the next three
    // checks show, and ownership passes to the bin at ThrowPane.
    auto* dimmer = new ScreenDimmer(shade);
    EXPECT_TRUE(dimmer->TreeFlags() & Pane::kInTree);
    EXPECT_TRUE(dimmer->TreeFlags() & Pane::kRegistered);
    EXPECT_EQ(dimmer->GetParent(), h.Root());
    Rect frame;
    dimmer->GetFrame(&frame);
    EXPECT_EQ(frame, (Rect{0, 0, 480, 640}));
    h.RunFrame();
    EXPECT_EQ(PaneHarness::PanePixel(dimmer, 150, 150), IndexColour(ScreenDimmer::kShadeColours[shade]));
    EXPECT_EQ(dimmer->GetCopyMode(), 2);
    const size_t seen = behind.log.size();
    h.MouseDown(150, 150);
    h.MouseUp(150, 150);
    h.Key(0x41);
    h.RunPasses(2);
    EXPECT_EQ(behind.log.size(), seen);
    // Throwing the dimmer away and running a pass removes it before the next shade, so dimmers
    // never stack inside this loop.
    h.Bin()->ThrowPane(dimmer);
    h.RunPasses(1);
  }
  // `behind` lives on the stack, so it is shut down before it leaves scope.
  behind.Shutdown();
}

TEST(ScreenDimmer, StackedDimmersAndTheBottomBar) {
  PaneHarness h;
  RecordingPane bar("bar");
  h.Add(&bar, Rect{0, 0, 480, 640});
  pane_roles::Hooks roles;
  // With the bottomBar hook set, new dimmers attach under that pane instead of the root.
  roles.bottomBar = [&bar]() -> Pane* { return &bar; };
  pane_roles::SetHooks(roles);
  auto* first = new ScreenDimmer(5);
  auto* second = new ScreenDimmer(5);
  EXPECT_EQ(first->GetParent(), &bar);
  EXPECT_EQ(second->GetParent(), &bar);
  h.RunFrame();
  EXPECT_EQ(SmallPanesDirty(bar), Rect{});
  // Closing one repaints the whole parent; the other stays.
  h.Bin()->ThrowPane(first);
  h.RunPasses(1);
  EXPECT_EQ(SmallPanesDirty(bar), (Rect{0, 0, 480, 640}));
  EXPECT_TRUE(second->IsInTree());
  h.Bin()->ThrowPane(second);
  h.RunPasses(1);
  // The hook captures a stack pane, so it is reset before `bar` goes away and before later tests
  // run.
  pane_roles::Reset();
  bar.Shutdown();
}

// With a main menu pane in the roles, the dimmer switches to copy mode 1 and draws stripes: on
// rows 10 and 639, even columns carry the pen colour and odd columns stay 0.
TEST(ScreenDimmer, StripesOverTheMainMenu) {
  PaneHarness h;
  RecordingPane menu("menu", Pane::kNeverComposed);
  pane_roles::Hooks roles;
  roles.mainMenuPane = [&menu]() -> Pane* { return &menu; };
  pane_roles::SetHooks(roles);
  auto* dimmer = new ScreenDimmer(5);
  // The pen is read before the frame runs, so the pixel checks compare against the colour the
  // dimmer chose at construction.
  const uint16_t pen = dimmer->GetForeColor();
  h.RunFrame();
  EXPECT_EQ(dimmer->GetCopyMode(), 1);
  EXPECT_EQ(PaneHarness::PanePixel(dimmer, 0, 10), pen);
  EXPECT_EQ(PaneHarness::PanePixel(dimmer, 1, 10), 0);
  EXPECT_EQ(PaneHarness::PanePixel(dimmer, 478, 639), pen);
  EXPECT_EQ(PaneHarness::PanePixel(dimmer, 479, 639), 0);
  h.Bin()->ThrowPane(dimmer);
  h.RunPasses(1);
  pane_roles::Reset();
}

// There are ten slots, 0 to 9. Creating returns null for a taken slot or an index outside that
// range, and getting returns null for an empty or invalid slot.
TEST(DummyPane, TenSlots) {
  PaneHarness h;
  DummyPane* zero = CreateDummyPane(0);
  ASSERT_NE(zero, nullptr);
  EXPECT_EQ(zero->GetCopyMode(), Pane::kNeverComposed);
  EXPECT_EQ(CreateDummyPane(0), nullptr);
  EXPECT_EQ(GetDummyPane(0), zero);
  for (int32_t slot : {-1, 10, 1000}) {
    EXPECT_EQ(CreateDummyPane(slot), nullptr);
    EXPECT_EQ(GetDummyPane(slot), nullptr);
  }
  EXPECT_EQ(GetDummyPane(9), nullptr);
  DummyPane* nine = CreateDummyPane(9);
  ASSERT_NE(nine, nullptr);
  h.Add(zero, Rect{0, 0, 10, 10});
  // A pane attached next to the placeholder takes its place in the order.
  RecordingPane after("after");
  // The last argument names the placeholder `zero` as the sibling that `after` is placed beside.
  h.Add(&after, Rect{0, 0, 10, 10}, nullptr, zero);
  EXPECT_TRUE(after.IsInTree());
  // Destroying empties every slot and detaches the panes, but deletion waits for the bin's next
  // pass; recreating slot 0 afterwards proves the slot was freed.
  DestroyDummyPanes();
  EXPECT_EQ(GetDummyPane(0), nullptr);
  EXPECT_EQ(GetDummyPane(9), nullptr);
  EXPECT_FALSE(zero->IsInTree());
  h.RunPasses(1);  // the bin deletes them
  EXPECT_NE(CreateDummyPane(0), nullptr);
  // Called again so no placeholder survives into later tests.
  DestroyDummyPanes();
  after.Shutdown();
}

TEST(AnimationPane, OpenRestFramesAndPlaying) {
  PaneHarness h;
  AnimationPane anim;
  // A -1 return covers both an image missing from the chosen archive and a file that does not
  // exist, and leaves no animation loaded.
  EXPECT_EQ(anim.OpenAnimation(gui_sample::kAnimationImage, GetAdvGArchive(), 0, 100, 0, 0, 0, nullptr, nullptr),
            -1);
  EXPECT_FALSE(anim.HasAnimation());
  EXPECT_EQ(anim.OpenAnimation("none.epf", GetMainArchive(), 0, 100, 0, 0, 0, nullptr, nullptr), -1);
  // A rest frame past the frames shows frame 0.
  ASSERT_EQ(anim.OpenAnimation(gui_sample::kAnimationImage, GetMainArchive(), 0, 100, 7, 40, 50, nullptr, h.Root()),
            0);
  EXPECT_EQ(anim.FrameCount(), 5);
  EXPECT_EQ(anim.CurrentFrame(), 0);
  Rect frame;
  anim.GetFrame(&frame);
  // The opened image gives a 32-by-32 frame placed at the requested 40, 50.
  EXPECT_EQ(frame, (Rect{40, 50, 72, 82}));
  h.RunFrame();
  EXPECT_NE(PaneHarness::PanePixel(&anim, 16, 16), 0);

  anim.Start();
  EXPECT_TRUE(anim.IsPlaying());
  // Passes of 99 and then 1 show the frame changing exactly when the total reaches the 100 given
  // to OpenAnimation.
  h.RunPasses(1, 99);
  EXPECT_EQ(anim.CurrentFrame(), 0);
  h.RunPasses(1, 1);
  EXPECT_EQ(anim.CurrentFrame(), 1);
  // Four more steps go through frames 2, 3 and 4, then back to 0, since there are five frames.
  h.RunPasses(4, 100);
  EXPECT_EQ(anim.CurrentFrame(), 0);  // wrapped after five frames
  h.RunPasses(2, 100);
  anim.Stop();
  EXPECT_FALSE(anim.IsPlaying());
  EXPECT_EQ(anim.CurrentFrame(), 2);  // 7 is no frame: the frame stays
  h.RunPasses(3, 100);
  EXPECT_EQ(anim.CurrentFrame(), 2);
  // Only timer id 0 is handled by the animation; any other id is declined.
  EXPECT_TRUE(anim.OnTimer(0, 0, 0));
  EXPECT_FALSE(anim.OnTimer(1, 0, 0));

  // Rest frame 3 is shown on stop; rest frame -2 shows nothing while
  // stopped.
  anim.Detach();
  ASSERT_EQ(anim.OpenAnimation(gui_sample::kAnimationImage, GetMainArchive(), 0, 100, 3, 0, 0, nullptr, h.Root()), 0);
  EXPECT_EQ(anim.CurrentFrame(), 3);
  anim.Start();
  h.RunPasses(1, 100);
  EXPECT_EQ(anim.CurrentFrame(), 4);
  anim.Stop();
  EXPECT_EQ(anim.CurrentFrame(), 3);
  anim.Detach();
  ASSERT_EQ(anim.OpenAnimation(gui_sample::kAnimationImage, GetMainArchive(), 0, 100, AnimationPane::kNoRestFrame, 0,
                               0, nullptr, h.Root()),
            0);
  // With kNoRestFrame, nothing is drawn until Start; the pixel at 16, 16 stays 0 while stopped.
  h.RunFrame();
  EXPECT_EQ(PaneHarness::PanePixel(&anim, 16, 16), 0);
  anim.Start();
  h.RunFrame();
  EXPECT_NE(PaneHarness::PanePixel(&anim, 16, 16), 0);
  anim.Shutdown();
}

}  // namespace
