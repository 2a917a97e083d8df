// The dragged copies: the drop record of each kind, the copy placed on the
// slot and then following the pointer, the targeting spell's click to drop,
// and a drag whose source went away meanwhile.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "panels/DraggedInvItemPane.h"
#include "panels/ItemPane.h"
#include "panels/MapItemPane.h"
#include "panels/SkillInvItemPane.h"
#include "panels/SpellInvItemPane.h"
#include "panes/BlackHole.h"
#include "support/PanelHarness.h"
#include "world/MapPane.h"

namespace {

// Takes every drop and logs it: kind, whether the source is the expected
// pane, the point and the spell byte.
class DraggedItemTarget : public Pane {
 public:
  DraggedItemTarget() : Pane(1, 1) {}
  // A nonzero hovering flag marks an offer made while the pointer passes over the target. Those
  // offers are only counted and accepted, and only real drops are logged.
  bool AcceptDrop(DropRecord* drop, uint8_t hovering) override {
    if (hovering) {
      ++hovers;
      return true;
    }
    // Each logged entry reads kind, source or other, "v,h", then startedByDragging, for example "0
    // source 150,160 0".
    drops.push_back(std::to_string(drop->kind) + (drop->source == expected ? " source " : " other ") +
                    std::to_string(drop->v) + "," + std::to_string(drop->h) + " " +
                    std::to_string(drop->startedByDragging));
    return true;
  }
  // This is the pane a drop's source is compared against. Each test sets it to the slot it drags.
  const void* expected = nullptr;
  int hovers = 0;
  std::vector<std::string> drops;
};

Event DraggedItemMouse(EventKind kind, int32_t v, int32_t h) {
  Event e;
  e.kind = kind;
  e.v = v;
  e.h = h;
  return e;
}

// The target covers 0,0 to 400,640, so every release point the tests use lands on it.
struct DraggedItemStage {
  DraggedItemStage() {
    target = new DraggedItemTarget;
    h.Attach(target, Rect{0, 0, 400, 640});
  }
  // Throwing the target and running one step lets the bin free it before the harness goes away.
  ~DraggedItemStage() {
    h.Throw(target);
    h.Run(1);
  }
  // Press at (5, 5) and move out of the threshold: the drag starts.
  DraggedPane* StartDrag(Pane* source) {
    Event down = DraggedItemMouse(kLeftDown, 5, 5), move = DraggedItemMouse(kMouseMove, 20, 20);
    source->OnMouseEvent(down);
    source->OnMouseEvent(move);
    // The capture pane is only a DraggedPane once the move has passed the drag threshold.
    // Otherwise the cast yields null, which the tests assert against.
    return dynamic_cast<DraggedPane*>(h.Panes().Dispatcher()->GetCapturePane());
  }
  PanelHarness h;
  DraggedItemTarget* target;
};

}  // namespace

TEST(DraggedItemPanes, EachKindHandsItsRecord) {
  struct Case {
    const char* label;
    std::function<Pane*(DraggedItemStage&)> make;
    std::string drop;
  };
  // The expected records differ in the kind number (0, 1, 4, 3). Only the spell expects its last
  // field to be 1.
  const Case cases[] = {
      {"inventory", [](DraggedItemStage&) { return new InvItemPane(5, 0x8003, "Axe", 1, 0, 0, 0, 0); },
       "0 source 150,160 0"},
      {"container", [](DraggedItemStage&) { return new ContainerItemPane(1, 5, 0x8003, "Axe", 1); },
       "1 source 150,160 0"},
      {"skill", [](DraggedItemStage&) { return new SkillInvItemPane(2, 1, "Slash"); }, "4 source 150,160 0"},
      {"spell", [](DraggedItemStage&) { return new SpellInvItemPane(2, 1, 2, "Bolt", "", 0); }, "3 source 150,160 1"},
  };
  for (const Case& c : cases) {
    // The stage is declared inside the loop, so each kind gets its own harness and target, torn
    // down at the end of the iteration.
    DraggedItemStage s;
    Pane* slot = c.make(s);
    // The make callbacks ignore the stage; the slot is attached to it only here.
    s.h.Attach(slot, Rect{100, 100, 132, 132});
    s.target->expected = slot;
    DraggedPane* drag = s.StartDrag(slot);
    ASSERT_NE(drag, nullptr) << c.label;
    // Moving over the target must make at least one hovering offer before the release.
    s.h.Panes().MouseMove(150, 160);
    EXPECT_GT(s.target->hovers, 0) << c.label;
    s.h.Panes().MouseUp(150, 160);
    s.h.Run(1);
    // The release must produce exactly one drop, with the kind, source match, point and flag
    // listed for the case.
    EXPECT_EQ(s.target->drops, (std::vector<std::string>{c.drop})) << c.label;
    // After the drop, the drag no longer holds the mouse capture.
    EXPECT_EQ(s.h.Panes().Dispatcher()->GetCapturePane(), nullptr) << c.label;
    s.h.Throw(slot);
  }
  // An item lying on the map.
  DraggedItemStage s;
  // Map object 99 is added to the view and found again by that number as a MapItemPane.
  s.h.View()->AddObject(99, 10, 12, 0x8005, 0, 0);
  auto* item = dynamic_cast<MapItemPane*>(s.h.View()->FindObject(99));
  ASSERT_NE(item, nullptr);
  s.target->expected = static_cast<Pane*>(item);
  DraggedPane* drag = s.StartDrag(item);
  ASSERT_NE(drag, nullptr);
  // The copy covers the item where the map view draws it.
  Rect itemFrame, viewFrame, frame;
  item->GetFrame(&itemFrame);
  s.h.View()->GetFrame(&viewFrame);
  drag->GetFrame(&frame);
  // The item's frame is in the map view's coordinates. Adding the view's top-left gives the screen
  // rectangle that the copy must occupy.
  EXPECT_EQ(frame, (Rect{itemFrame.top + viewFrame.top, itemFrame.left + viewFrame.left,
                         itemFrame.bottom + viewFrame.top, itemFrame.right + viewFrame.left}));
  s.h.Panes().MouseUp(150, 160);
  EXPECT_EQ(s.target->drops, (std::vector<std::string>{"2 source 150,160 0"}));
  // Dropping the map item sends nothing to the server.
  EXPECT_TRUE(s.h.Sent().empty());
}

TEST(DraggedItemPanes, TheCopyStartsOnTheSlotThenKeepsTheGrabOffset) {
  DraggedItemStage s;
  auto* slot = new InvItemPane(5, 0x8003, "Arrow", 25, 1, 0, 0, 0);
  s.h.Attach(slot, Rect{100, 500, 132, 532});
  DraggedPane* drag = s.StartDrag(slot);
  ASSERT_NE(drag, nullptr);
  Rect frame;
  drag->GetFrame(&frame);
  // Before any move, the copy sits exactly on the slot's screen rectangle.
  EXPECT_EQ(frame, (Rect{100, 500, 132, 532}));
  auto* copy = dynamic_cast<InvItemPane*>(drag->Picture());
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetName(), "Arrow[ 25 ]") << "the kept name, not a second count";
  EXPECT_EQ(copy->GetCount(), 25);
  EXPECT_TRUE(copy->IsStackable());
  // The copy keeps the original's count and stackability and must already be in the pane tree.
  EXPECT_EQ(copy->GetCopyMode(), 3);
  EXPECT_TRUE(copy->IsInTree());
  s.h.Panes().MouseMove(160, 300);
  drag->GetFrame(&frame);
  // Worked example: the press was 5,5 inside the slot. A pointer at 160,300 therefore puts the
  // copy's top-left at 155,295, and at 170,320 it puts it at 165,315, with the 32×32 size kept.
  EXPECT_EQ(frame, (Rect{155, 295, 187, 327}));
  s.h.Panes().MouseMove(170, 320);
  drag->GetFrame(&frame);
  EXPECT_EQ(frame, (Rect{165, 315, 197, 347}));
  s.h.Panes().MouseUp(170, 320);
  s.h.Throw(slot);
}

TEST(DraggedItemPanes, ATargetingSpellDropsAtTheClickAfterTheDoubleClick) {
  DraggedItemStage s;
  auto* spell = new SpellInvItemPane(3, 1, SpellInvItemPane::kTargeted, "Bolt", "", 0);
  s.h.Attach(spell, Rect{100, 500, 132, 532});
  s.target->expected = static_cast<Pane*>(spell);
  Event twice = DraggedItemMouse(kLeftDoubleClick, 5, 5);
  // A double-click on a targeted spell starts the drag at once, without any move past the
  // threshold.
  spell->OnMouseEvent(twice);
  auto* drag = dynamic_cast<DraggedSpellInvItemPane*>(s.h.Panes().Dispatcher()->GetCapturePane());
  ASSERT_NE(drag, nullptr);
  // The spell's icon hangs at the pointer while the game waits for the
  // target: the player sees what the next click does.
  EXPECT_TRUE(drag->Picture()->IsInTree()) << "no cue that a target is wanted";
  // Releasing the double-click's button over the slot must neither drop nor end the drag, which
  // stays alive waiting for the target click.
  s.h.Panes().MouseUp(105, 505);
  s.h.Run(1);
  EXPECT_TRUE(s.target->drops.empty());
  EXPECT_TRUE(LObject::IsAlive(static_cast<InputHandler*>(drag)));
  s.h.Panes().MouseMove(150, 160);
  Rect frame;
  drag->GetFrame(&frame);
  // The frame's top-left sits on the pointer itself, with no grab offset, and keeps the 32×32
  // size.
  EXPECT_EQ(frame, (Rect{150, 160, 182, 192})) << "the icon does not follow the pointer";
  EXPECT_TRUE(drag->Picture()->IsInTree());
  s.h.Panes().MouseDown(150, 160);
  s.h.Panes().MouseUp(150, 160);
  s.h.Run(1);
  // Only a fresh press and release deliver the drop. Here the last field is 0, unlike the spell
  // dragged in the first test.
  EXPECT_EQ(s.target->drops, (std::vector<std::string>{"3 source 150,160 0"}));
  s.h.Throw(spell);
}

TEST(DraggedItemPanes, ADragWhoseSourceWentAwayEndsAtTheNextOffer) {
  DraggedItemStage s;
  auto* slot = new InvItemPane(5, 0x8003, "Axe", 1, 0, 0, 0, 0);
  s.h.Attach(slot, Rect{100, 500, 132, 532});
  DraggedPane* drag = s.StartDrag(slot);
  ASSERT_NE(drag, nullptr);
  // The inventory page throws the slot away (0x10) mid-drag.
  s.h.Throw(slot);
  // Running a step lets the bin free the thrown slot before the pointer moves again.
  s.h.Run(1);
  s.h.Panes().MouseMove(150, 160);
  // The next move is what ends the drag: the dragged pane is gone and the capture is cleared.
  EXPECT_FALSE(LObject::IsAlive(static_cast<InputHandler*>(drag)));
  EXPECT_EQ(s.h.Panes().Dispatcher()->GetCapturePane(), nullptr);
  s.h.Panes().MouseUp(150, 160);
  s.h.Run(1);
  // After the source is gone, the target sees neither a hover nor a drop, and nothing is sent.
  EXPECT_EQ(s.target->hovers, 0);
  EXPECT_TRUE(s.target->drops.empty());
  EXPECT_TRUE(s.h.Sent().empty());
}

TEST(DraggedItemPanes, APressedSlotDraggedWithTheMouseDropsOnTheTarget) {
  DraggedItemStage s;
  auto* slot = new InvItemPane(5, 0x8003, "Axe", 1, 0, 0, 0, 0);
  s.h.Attach(slot, Rect{100, 500, 132, 532});
  s.target->expected = slot;
  // A frame places the panes' screen origins, which captured points use.
  s.h.Panes().RunFrame();
  s.h.Panes().MouseDown(105, 505);
  // A one-pixel move keeps the capture on the slot itself, so no drag starts yet.
  s.h.Panes().MouseMove(106, 506);
  EXPECT_EQ(s.h.Panes().Dispatcher()->GetCapturePane(), slot) << "a press inside takes the capture";
  // Moving 5 and 7 pixels from the press passes the threshold, and the capture turns into a
  // DraggedInvItemPane.
  s.h.Panes().MouseMove(110, 512);
  auto* drag = dynamic_cast<DraggedInvItemPane*>(s.h.Panes().Dispatcher()->GetCapturePane());
  ASSERT_NE(drag, nullptr);
  s.h.Panes().MouseMove(150, 160);
  s.h.Panes().MouseUp(150, 160);
  s.h.Run(1);
  EXPECT_EQ(s.target->drops, (std::vector<std::string>{"0 source 150,160 0"}));
  // After the drop, the slot must no longer be drawn as pressed.
  EXPECT_FALSE(slot->IsPressed());
  s.h.Throw(slot);
}
