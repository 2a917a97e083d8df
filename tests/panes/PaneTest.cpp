// The pane base: dirty areas, visibility, the paint bracket, capture and
// shutdown.
#include "panes/Pane.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/EventDispatcher.h"
#include "panes/ScreenPane.h"
#include "support/PaneHarness.h"

namespace {

// Returns only the bounding rectangle of the dirty region, so a test can compare it with a plain
// Rect.
Rect Dirty(const Pane& p) {
  Region r;
  p.GetDirtyRegion(r);
  return r.GetRect();
}

// A pane that keeps its own record of dirty areas and lets none reach the
// base: every repaint request must come through it.
class DirtyKeepingPane : public RecordingPane {
 public:
  // Records every request and never calls the base, so the base's own dirty area must stay empty.
  void AddDirtyRegion(const Region& region) override { kept.push_back(region.GetRect()); }
  std::vector<Rect> kept;
};

// Four calls leave three records: the part, then the whole 40 x 60 pane twice. This shows that
// Invalidate, with or without a rectangle, and the show/hide path reach the dirty area only
// through the virtual AddDirtyRegion.
TEST(Pane, InvalidateGoesThroughAnOverriddenAddDirtyRegion) {
  PaneHarness h;
  DirtyKeepingPane p;
  p.Resize(Rect{0, 0, 40, 60});
  const Rect part{10, 10, 20, 20};
  p.Invalidate(&part);
  p.Invalidate(nullptr);
  p.Hide();
  p.Show();
  EXPECT_EQ(p.kept, (std::vector<Rect>{part, Rect{0, 0, 40, 60}, Rect{0, 0, 40, 60}}));
  EXPECT_EQ(Dirty(p), Rect{});
}

// A kNeverComposed pane can still be shown and hidden, but it never collects a dirty area.
TEST(Pane, ShowHideAndDirtyAreas) {
  PaneHarness h;
  RecordingPane never("never", Pane::kNeverComposed);
  never.Resize(Rect{0, 0, 10, 10});
  never.Hide();
  never.Show();
  EXPECT_TRUE(never.IsShown());
  EXPECT_EQ(Dirty(never), Rect{});

  RecordingPane p;
  p.Resize(Rect{0, 0, 40, 60});
  p.Invalidate(nullptr);
  EXPECT_EQ(Dirty(p), (Rect{0, 0, 40, 60}));
  p.ValidateRect(Rect{0, 0, 40, 60});
  EXPECT_EQ(Dirty(p), Rect{});
  // Empty or contained regions change nothing; disjoint ones give their
  // bounding rectangle.
  p.AddDirtyRegion(Region(Rect{5, 5, 5, 20}));
  EXPECT_EQ(Dirty(p), Rect{});
  p.AddDirtyRegion(Region(Rect{2, 3, 6, 8}));
  p.AddDirtyRegion(Region(Rect{3, 4, 5, 6}));
  EXPECT_EQ(Dirty(p), (Rect{2, 3, 6, 8}));
  p.AddDirtyRegion(Region(Rect{20, 30, 25, 40}));
  EXPECT_EQ(Dirty(p), (Rect{2, 3, 25, 40}));
  EXPECT_TRUE(p.HasDirtyArea());
  p.ValidateRect(Rect{0, 0, 25, 60});
  EXPECT_FALSE(p.HasDirtyArea());

  // The paint bracket limits drawing to the dirty area and empties it even
  // when Draw drew nothing.
  const Rect part{10, 10, 20, 20};
  // While painting, ValidArea is the dirty part. After EndPaint it returns to the full pane
  // bounds.
  p.Invalidate(&part);
  p.BeginPaint();
  EXPECT_TRUE(p.IsPainting());
  EXPECT_EQ(p.ValidArea().GetRect(), (Rect{10, 10, 20, 20}));
  p.EndPaint();
  EXPECT_FALSE(p.IsPainting());
  EXPECT_EQ(p.ValidArea().GetRect(), (Rect{0, 0, 40, 60}));
  EXPECT_EQ(Dirty(p), Rect{});
  EXPECT_TRUE(p.IsVisible());
  p.Hide();
  EXPECT_FALSE(p.IsVisible());

  // MoveToPoint and MoveTo take their coordinates in opposite orders, so (7, 3) and (3, 7) put the
  // pane at the same place.
  Pane a(1, 0), b(1, 0);
  a.MoveToPoint(7, 3);
  b.MoveTo(3, 7);
  EXPECT_EQ(a.GetPositionInParent(), b.GetPositionInParent());
}

// A pane outside the tree keeps its capture when hidden. Once in the tree, hiding it releases the
// capture and marks the area it covered dirty in its parent.
TEST(Pane, HideOutsideTheTreeKeepsTheCapture) {
  PaneHarness h;
  RecordingPane p;
  p.Resize(Rect{0, 0, 10, 10});
  p.RegisterInput(nullptr, nullptr);
  p.SetCapture();
  p.Hide();
  EXPECT_TRUE(p.HasCapture());
  EXPECT_EQ(h.Dispatcher()->GetCapturePane(), &p);

  // In the tree the parent repaints what the pane covered, and the capture
  // goes.
  h.Add(&p, Rect{100, 200, 110, 230});
  h.RunFrame();
  p.Hide();
  EXPECT_FALSE(p.HasCapture());
  EXPECT_EQ(h.Dispatcher()->GetCapturePane(), nullptr);
  EXPECT_EQ(Dirty(*h.Root()), (Rect{100, 200, 110, 230}));
  p.Shutdown();
}

// Outside any tree, Shutdown only removes the timer. Inside the tree it also clears kInTree and
// kRegistered and takes the pane off the dispatcher's handlers.
TEST(Pane, ShutdownOfAPaneInNoTreeOnlyKillsItsTimers) {
  PaneHarness h;
  const size_t before = h.Dispatcher()->TimerCount();
  RecordingPane p;
  p.SetTimer(5, 100);
  EXPECT_EQ(h.Dispatcher()->TimerCount(), before + 1);
  p.Shutdown();
  EXPECT_EQ(h.Dispatcher()->TimerCount(), before);
  EXPECT_EQ(p.TreeFlags(), 0u);

  h.Add(&p, Rect{0, 0, 10, 10});
  p.RegisterInput(nullptr, h.Root());
  EXPECT_EQ(p.TreeFlags(), Pane::kInTree | Pane::kRegistered);
  p.Shutdown();
  EXPECT_EQ(p.TreeFlags(), 0u);
  EXPECT_FALSE(p.IsInTree());
  EXPECT_FALSE(h.Dispatcher()->Handlers().Contains(&p));
}

TEST(Pane, TrackMouseCapture) {
  PaneHarness h;
  RecordingPane p;
  // Local v runs from 0 to 9 and h from 0 to 19, so (9, 19) is the last point inside, and v = 10
  // or h = 20 is just outside.
  h.Add(&p, Rect{50, 50, 60, 70});  // 10 rows, 20 columns
  struct Case {
    int8_t kind;
    int32_t v, h;
    bool before, after;
  } cases[] = {
      {kLeftDown, 0, 0, false, true},     {kLeftDown, 9, 19, false, true},  {kLeftDown, 10, 5, false, false},
      {kLeftDown, 5, 20, false, false},   {kLeftDown, -1, 5, false, false}, {kLeftUp, 5, 5, false, false},
      {kLeftDown, 5, 5, true, true},      {kLeftUp, 50, 50, true, false},   {kRightDown, 5, 5, false, false},
      {kMouseMove, 5, 5, true, true},
  };
  for (const Case& c : cases) {
    if (c.before)
      p.SetCapture();
    else
      p.ReleaseCapture();
    Event e;
    e.kind = c.kind;
    e.v = c.v;
    e.h = c.h;
    p.TrackMouseCapture(e);
    EXPECT_EQ(p.HasCapture(), c.after) << int(c.kind) << " " << c.v << "," << c.h;
    EXPECT_EQ(h.Dispatcher()->GetCapturePane() == &p, c.after);
  }
  p.Shutdown();
}

// The child's screen origin is its own offset added to its parent's, giving (110, 220). The root
// is its own parent, and a pane in no tree has a null parent.
TEST(Pane, ScreenOriginFollowsTheAncestors) {
  PaneHarness h;
  RecordingPane parent, child;
  h.Add(&parent, Rect{100, 200, 300, 400});
  h.Add(&child, Rect{10, 20, 30, 40}, &parent);
  child.UpdateScreenOrigin();
  EXPECT_EQ(child.GetScreenOrigin(), (Point{110, 220}));
  EXPECT_EQ(child.GetParent(), &parent);
  EXPECT_EQ(parent.GetParent(), h.Root());
  EXPECT_EQ(h.Root()->GetParent(), h.Root());
  RecordingPane loose;
  EXPECT_EQ(loose.GetParent(), nullptr);
  child.Shutdown();
  parent.Shutdown();
}

}  // namespace
