// Deferred deletion, and panes that leave the tree while a frame is drawn.
#include "panes/BlackHole.h"

#include <gtest/gtest.h>

#include "core/EventDispatcher.h"
#include "panes/Screen.h"
#include "panes/ScreenPane.h"
#include "support/PaneHarness.h"

namespace {

// An object whose deletion is counted.
struct Counted : LObject {
  explicit Counted(int* deletions) : deletions(deletions) {}
  ~Counted() override { ++*deletions; }
  int* deletions;
};

TEST(BlackHole, ThrowingNullOrTwiceDoesNothing) {
  PaneHarness h;
  BlackHole* bin = h.Bin();
  bin->ThrowPane(nullptr);
  bin->Throw(nullptr);
  BlackHole::DestroyPaneNow(nullptr);
  EXPECT_EQ(bin->Count(), 0);

  int deleted = 0;
  auto* p = new RecordingPane;
  p->onDestroy = [&deleted] { ++deleted; };
  h.Add(p, Rect{10, 10, 20, 20});
  bin->ThrowPane(p);
  bin->ThrowPane(p);
  EXPECT_EQ(bin->Count(), 1);
  EXPECT_FALSE(p->IsInTree());
  auto* o = new Counted(&deleted);
  bin->Throw(o);
  bin->Throw(o);
  EXPECT_EQ(bin->Count(), 2);
  h.RunPasses(1);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(bin->Count(), 0);
}

TEST(BlackHole, APaneThrownInItsOwnHandlerLivesUntilTheNextPass) {
  PaneHarness h;
  bool deleted = false;
  auto* p = new RecordingPane;
  p->onDestroy = [&deleted] { deleted = true; };
  h.Add(p, Rect{100, 100, 200, 200});
  p->RegisterInput(nullptr, h.Root());
  p->SetTimer(7, 0);
  p->onEvent = [&h](RecordingPane& self, Event&) {
    h.Bin()->ThrowPane(&self);
    // Still a valid object after the throw: the handler may go on using it.
    self.log.push_back("thrown");
  };
  h.MouseDown(150, 150);
  EXPECT_FALSE(deleted);
  EXPECT_EQ(p->log.back(), "thrown");
  EXPECT_FALSE(p->IsAlive());
  h.RunPasses(1, 10);
  EXPECT_TRUE(deleted);
}

TEST(BlackHole, DestructorsThrowingDuringAPurgeAreDeletedInTheSamePurge) {
  PaneHarness h;
  int deleted = 0;
  auto* inner = new RecordingPane("inner");
  inner->onDestroy = [&deleted] { ++deleted; };
  auto* outer = new RecordingPane("outer");
  outer->onDestroy = [&deleted, &h, inner] {
    ++deleted;
    h.Bin()->ThrowPane(inner);
  };
  h.Bin()->ThrowPane(outer);
  h.Bin()->Purge();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(h.Bin()->Count(), 0);
}

TEST(BlackHole, TheArrayGrowsInSteps) {
  BlackHole bin;
  int deleted = 0;
  for (int i = 0; i < 1024; ++i) bin.Throw(new Counted(&deleted));
  EXPECT_EQ(bin.Capacity(), 1024);
  bin.Throw(new Counted(&deleted));
  EXPECT_EQ(bin.Capacity(), 2048);
  EXPECT_EQ(bin.Count(), 1025);
  bin.Purge();
  EXPECT_EQ(deleted, 1025);
  EXPECT_EQ(bin.Capacity(), 2048);
}

TEST(BlackHole, PanesLeavingTheTreeInsideDraw) {
  PaneHarness h;
  auto* first = new RecordingPane("first", 0, 0x1111);
  auto* second = new RecordingPane("second", 0, 0x2222);
  auto* third = new RecordingPane("third", 0, 0x3333);
  h.Add(first, Rect{10, 10, 50, 50});
  h.Add(second, Rect{60, 60, 100, 100});
  h.Add(third, Rect{110, 110, 150, 150});
  h.RunFrame();

  // The first pane detaches the second and deletes the third during the
  // pass; both keep their node until it ends, and the walk skips them.
  bool thirdGone = false;
  third->onDestroy = [&thirdGone] { thirdGone = true; };
  first->onDraw = [second, third](RecordingPane&) {
    second->Detach();
    EXPECT_FALSE(second->TreeFlags() & Pane::kInTree);
    BlackHole::DestroyPaneNow(third);
  };
  first->Invalidate(nullptr);
  second->Invalidate(nullptr);
  h.RunFrame();
  EXPECT_TRUE(thirdGone);
  EXPECT_EQ(second->draws, 1);
  EXPECT_EQ(h.Tree()->PendingCount(), 0);
  EXPECT_FALSE(second->IsInTree());
  // The root repaints where the gone pane was last drawn.
  EXPECT_EQ(h.DumpTree(), "ScreenPane {0,0,480,640} shown\n  RecordingPane {10,10,50,50} shown\n");

  // A pane that detaches and attaches itself again in one pass stays: the
  // pending removal names the old node, not the pane.
  first->onDraw = [&h](RecordingPane& self) {
    self.Detach();
    h.Add(&self, Rect{20, 20, 60, 60});
  };
  first->Invalidate(nullptr);
  h.RunFrame();
  EXPECT_TRUE(first->IsInTree());
  EXPECT_EQ(h.DumpTree(), "ScreenPane {0,0,480,640} shown\n  RecordingPane {20,20,60,60} shown\n");

  // A pane that deletes itself inside its own Draw.
  first->onDraw = [](RecordingPane& self) {
    self.onDraw = nullptr;
    BlackHole::DestroyPaneNow(&self);
  };
  first->Invalidate(nullptr);
  h.RunFrame();
  EXPECT_EQ(h.DumpTree(), "ScreenPane {0,0,480,640} shown\n");
  BlackHole::DestroyPaneNow(second);
}

}  // namespace
