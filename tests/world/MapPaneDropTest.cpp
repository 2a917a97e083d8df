// Dragged things on the map view: the drop ring follows the hovering item
// over cells of the map, the drop arms the source's timer 0 with the cell,
// items stay in the inventory while a trade or manufacture dialog is open,
// and a cell off the map is never sent.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/LObject.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "support/FakePlayerPanels.h"
#include "support/MapViewFixture.h"
#include "support/formats/PacketWriter.h"
#include "world/MapPane.h"
#include "world/ObjectList.h"
#include "world/UserPane.h"

namespace {

using DropTimers = std::vector<std::pair<uint32_t, uintptr_t>>;

class MapDropSource : public Pane {
 public:
  MapDropSource() : Pane(1, 0) {}
  bool OnTimer(uint32_t id, uintptr_t, uintptr_t b) override {
    fired.push_back({id, b});
    return true;
  }
  DropTimers fired;
};

class MapDropStage {
 public:
  MapDropStage() {
    f.OpenMap();
    user = new UserPane(f.View());
    EXPECT_TRUE(f.View()->GetObjectList()->Add(user));
    user->RegisterInput(nullptr, f.View());
    f.Feed(PacketWriter(0x05).U32(0x99).U8(2).U8(0).U8(0).Bytes());
    f.Feed({0x04, 0, 10, 0, 10});
    f.Run(1);
    source = new MapDropSource();
  }
  ~MapDropStage() { f.Harness().Bin()->ThrowPane(source); }
  // The middle of the cell in the view's own coordinates.
  DropRecord At(int32_t x, int32_t y, uint32_t kind = 0) {
    Rect r;
    f.View()->GetCellRect(x, y, &r);
    return DropRecord{kind, source, (r.top + r.bottom) / 2, (r.left + r.right) / 2};
  }
  MapViewFixture f;
  FakePlayerPanels panels;
  UserPane* user = nullptr;
  MapDropSource* source = nullptr;
};

}  // namespace

TEST(MapPaneDrop, TheRingFollowsTheHoverAndTheDropArmsTheSourceWithTheCell) {
  MapDropStage s;
  MapPane& view = *s.f.View();
  DropRecord over = s.At(12, 11);
  EXPECT_FALSE(view.AcceptDrop(&over, 1));
  EXPECT_EQ(view.GetDropCell(), (Cell{12, 11}));
  const int32_t dirty = view.GetDirtyCells().Count();
  EXPECT_FALSE(view.AcceptDrop(&over, 1));
  EXPECT_EQ(view.GetDirtyCells().Count(), dirty) << "the same cell changes nothing";
  DropRecord next = s.At(13, 11);
  EXPECT_FALSE(view.AcceptDrop(&next, 1));
  EXPECT_EQ(view.GetDropCell(), (Cell{13, 11}));
  EXPECT_EQ(view.GetDirtyCells().Count(), dirty + 2) << "the new and the old cell";
  // Outside the pane the ring goes.
  DropRecord outside{0, s.source, -5, -5};
  EXPECT_FALSE(view.AcceptDrop(&outside, 1));
  EXPECT_EQ(view.GetDropCell(), (Cell{-1, -1}));

  // The drop: the source's timer 0 with (x << 16) + y; the ring goes.
  EXPECT_FALSE(view.AcceptDrop(&next, 1));
  EXPECT_FALSE(view.AcceptDrop(&next, 0));
  EXPECT_EQ(view.GetDropCell(), (Cell{-1, -1}));
  s.f.Run(1);
  EXPECT_EQ(s.source->fired, (DropTimers{{0, (uintptr_t{13} << 16) + 11}}));
}

TEST(MapPaneDrop, RefusedKindsTheBlockingDialogsAndCellsOffTheMap) {
  MapDropStage s;
  MapPane& view = *s.f.View();
  // While trading, items stay where they are.
  s.panels.dropBlocked = true;
  DropRecord item = s.At(12, 11);
  EXPECT_FALSE(view.AcceptDrop(&item, 1));
  EXPECT_FALSE(view.AcceptDrop(&item, 0));
  EXPECT_EQ(view.GetDropCell(), (Cell{-1, -1}));
  s.panels.dropBlocked = false;
  // A spell (kind 3) finds no figure and never goes on the ground; other
  // kinds are refused.
  DropRecord spell = s.At(12, 11, 3);
  EXPECT_FALSE(view.AcceptDrop(&spell, 0));
  DropRecord skill = s.At(12, 11, 4);
  EXPECT_FALSE(view.AcceptDrop(&skill, 0));
  EXPECT_FALSE(view.AcceptDrop(nullptr, 0));

  // A cell left of the map's edge, inside the pane: no ring and no drop.
  DropRecord off = s.At(-1, 10);
  Rect bounds;
  view.GetFrame(&bounds);
  ASSERT_GE(off.v, 0);
  ASSERT_GE(off.h, 0);
  ASSERT_LT(off.v, bounds.Height());
  ASSERT_LT(off.h, bounds.Width());
  EXPECT_FALSE(view.AcceptDrop(&off, 1));
  EXPECT_EQ(view.GetDropCell(), (Cell{-1, -1}));
  EXPECT_FALSE(view.AcceptDrop(&off, 0));
  s.f.Run(1);
  EXPECT_TRUE(s.source->fired.empty());
}
