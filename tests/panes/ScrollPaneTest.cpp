// Scroll bars and the scrollable pane: part geometry, clamps, tracking with
// repeat on the fake clock, scrolling by moved pixels and the wheel.
#include <gtest/gtest.h>

#include <vector>

#include "core/Event.h"
#include "core/EventMan.h"
#include "panes/BlackHole.h"
#include "panes/ListPane.h"
#include "panes/ScreenPane.h"
#include "panes/ScrollPane.h"
#include "core/InputMan.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "platform/Window.h"
#include "support/PaneHarness.h"

namespace {

// A list of n one-column rows of 20 pixels that records what it draws and
// which content mouse events it is offered.
class RowList : public ListPane {
 public:
  explicit RowList(int32_t rows, uint8_t horizontal = 0) : ListPane(4, 8, 200, 20, horizontal, 1, 1) {
    for (int32_t i = 0; i < rows; ++i) AppendItem(&i);
  }
  void DrawItem(int32_t index, void*, const Rect& cell) override {
    drawn.push_back(index);
    SetForeColor(static_cast<uint16_t>(0x0100 + index));
    FillRect(&cell);
  }
  bool OnContentMouseEvent(Event& event) override {
    offered.push_back(event.kind);
    return ListPane::OnContentMouseEvent(event);
  }
  std::vector<int32_t> drawn;
  std::vector<int> offered;
};

struct GeometryCase {
  uint8_t axis;
  int32_t length;
  int32_t range, position;
  bool enabled;
  int32_t thumbFrom, thumbTo;  // along the bar
  bool tracksEmpty;
};

TEST(ScrollBar, PartGeometryAlongBothAxes) {
  PaneHarness h;
  const GeometryCase cases[] = {
      {0, 100, 0, 0, true, 12, 88, true},        // nothing to scroll: the thumb fills the track
      {0, 100, 1, 0, true, 12, 24, false},
      {0, 100, 1, 1, true, 76, 88, false},       // at the end the thumb meets the second arrow
      {0, 100, 30000, 15000, true, 44, 56, false},
      {0, 100, 5, 3, false, 12, 88, true},       // disabled
      {1, 100, 4, 2, true, 44, 56, false},
      {1, 100, 30000, 30000, true, 76, 88, false},
      {0, 30, 5, 5, true, 6, 18, true},          // shorter than three thicknesses
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.length * 100000 + c.range * 10 + c.axis);
    auto* bar = new ScrollPane(c.axis);
    h.Add(bar, c.axis == 0 ? Rect{0, 0, c.length, 12} : Rect{0, 0, 12, c.length});
    bar->SetRange(c.range);
    bar->SetPosition(c.position);
    if (!c.enabled) bar->Disable();
    auto along = [&](const Rect& r) { return c.axis == 0 ? std::pair{r.top, r.bottom} : std::pair{r.left, r.right}; };
    EXPECT_EQ(along(bar->PartRect(0)), (std::pair{0, 12}));
    EXPECT_EQ(along(bar->PartRect(4)), (std::pair{c.length - 12, c.length}));
    EXPECT_EQ(along(bar->PartRect(2)), (std::pair{c.thumbFrom, c.thumbTo}));
    EXPECT_EQ(bar->PartRect(1).IsEmpty() && bar->PartRect(3).IsEmpty(), c.tracksEmpty);
    if (!c.tracksEmpty) {
      EXPECT_EQ(along(bar->PartRect(1)).second, c.thumbFrom);
      EXPECT_EQ(along(bar->PartRect(3)).first, c.thumbTo);
    }
    BlackHole::DestroyPaneNow(bar);
  }
}

TEST(ScrollBar, RangeAndPositionClamps) {
  ScrollPane bar(0);
  bar.SetRange(40000);
  EXPECT_EQ(bar.Range(), ScrollPane::kMaxRange);
  bar.SetPosition(30000);
  EXPECT_EQ(bar.Position(), 30000);
  bar.SetPosition(30001);
  bar.SetPosition(-1);
  EXPECT_EQ(bar.Position(), 30000);
  // Lowering the range first moves the position down to it.
  bar.SetRange(10);
  EXPECT_EQ(bar.Position(), 10);
  bar.SetRange(-7);
  EXPECT_EQ(bar.Range(), 0);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_FALSE(bar.IsActive());
  bar.SetRange(3);
  EXPECT_TRUE(bar.IsActive());
  bar.Disable();
  EXPECT_FALSE(bar.IsActive());
}

TEST(ScrollBar, TrackPressRepeatsAtOnceAfter200ThenEvery50) {
  PaneHarness h;
  auto* list = new RowList(200);
  h.Add(list, Rect{0, 0, 200, 212});
  list->RegisterInput(nullptr, h.Root());
  h.RunFrame();
  ASSERT_EQ(list->GetScrollRange(ScrollablePane::kVertical), 190);
  ASSERT_EQ(list->GetPageStep(ScrollablePane::kVertical), 9);
  // The track after the thumb, far below it.
  h.MouseMove(180, 205);
  h.MouseDown(180, 205);
  EXPECT_EQ(list->GetScrollPosition(0), 9);
  EXPECT_EQ(list->Bar(0)->Pressed(), ScrollPane::kTrackAfter);
  h.RunPasses(1, 199);
  EXPECT_EQ(list->GetScrollPosition(0), 9);
  h.RunPasses(1, 1);
  EXPECT_EQ(list->GetScrollPosition(0), 18);
  h.RunPasses(1, 49);
  EXPECT_EQ(list->GetScrollPosition(0), 18);
  h.RunPasses(1, 1);
  EXPECT_EQ(list->GetScrollPosition(0), 27);
  // Off the pressed part: the highlight goes and nothing moves.
  h.MouseMove(5, 205);
  h.RunPasses(1, 50);
  EXPECT_EQ(list->GetScrollPosition(0), 27);
  EXPECT_EQ(list->Bar(0)->Highlighted(), ScrollPane::kNoPart);
  h.MouseMove(180, 205);
  h.RunPasses(1, 50);
  EXPECT_EQ(list->GetScrollPosition(0), 36);
  h.MouseUp(180, 205);
  h.RunPasses(3, 50);
  EXPECT_EQ(list->GetScrollPosition(0), 36);
  EXPECT_EQ(list->Bar(0)->Pressed(), ScrollPane::kNoPart);
  EXPECT_FALSE(list->Bar(0)->HasCapture());
  // The content follows the bar: row 36 is at the view's top.
  Rect cell;
  list->GetRowRect(36, &cell);
  EXPECT_EQ(cell.top, 0);
  BlackHole::DestroyPaneNow(list);
}

TEST(ScrollBar, ThumbDragFollowsTheMouseAndShortBarsDoNotMove) {
  PaneHarness h;
  auto* list = new RowList(200);
  h.Add(list, Rect{0, 0, 200, 212});
  list->RegisterInput(nullptr, h.Root());
  h.RunFrame();
  // Thumb at 12..24; grabbed at its top, dragged to the end of the track.
  h.MouseMove(12, 205);
  h.MouseDown(12, 205);
  EXPECT_EQ(list->Bar(0)->Highlighted(), ScrollPane::kThumb);
  h.MouseMove(400, 205);
  h.RunPasses(1, 200);
  EXPECT_EQ(list->GetScrollPosition(0), 190);
  h.MouseMove(12 + 82, 205);  // half of the 164-pixel travel
  h.RunPasses(1, 50);
  EXPECT_EQ(list->GetScrollPosition(0), 95);
  h.MouseUp(12 + 82, 205);
  BlackHole::DestroyPaneNow(list);

  // A bar shorter than three thicknesses: the drag divisor is not positive.
  auto* shortList = new RowList(50);
  h.Add(shortList, Rect{0, 0, 30, 212});
  shortList->RegisterInput(nullptr, h.Root());
  h.RunFrame();
  const Rect thumb = shortList->Bar(0)->PartRect(ScrollPane::kThumb);
  h.MouseMove(thumb.top + 1, 205);
  h.MouseDown(thumb.top + 1, 205);
  h.MouseMove(29, 205);
  h.RunPasses(2, 200);
  EXPECT_EQ(shortList->GetScrollPosition(0), 0);
  h.MouseUp(29, 205);
  BlackHole::DestroyPaneNow(shortList);
}

TEST(ScrollablePane, ScrollRepaintsOnlyTheUncoveredRows) {
  PaneHarness h;
  auto* list = new RowList(200);
  h.Add(list, Rect{0, 0, 200, 212});
  list->RegisterInput(nullptr, h.Root());
  h.RunFrame();
  EXPECT_EQ(list->drawn.size(), 10u);
  list->drawn.clear();
  list->ScrollTo(ScrollablePane::kVertical, 0, 3);
  Region dirty;
  list->GetDirtyRegion(dirty);
  EXPECT_EQ(dirty.GetRect(), (Rect{140, 0, 200, 200}));
  h.RunFrame();
  EXPECT_EQ(list->drawn, (std::vector<int32_t>{10, 11, 12}));
  EXPECT_EQ(list->GetScrollPosition(0), 3);
  // The moved rows reach the screen without a repaint.
  EXPECT_EQ(h.FrontPixel(25, 100), 0x0104);  // away from the cursor at the top left
  EXPECT_EQ(h.FrontPixel(135, 5), 0x0109);
  EXPECT_EQ(h.FrontPixel(195, 5), 0x010C);
  // Back up by one: the row that came in at the top.
  list->drawn.clear();
  list->ScrollTo(ScrollablePane::kVertical, 3, 2);
  h.RunFrame();
  EXPECT_EQ(list->drawn, (std::vector<int32_t>{2}));
  BlackHole::DestroyPaneNow(list);
}

TEST(ScrollablePane, BothBarsLeaveAnEmptyCornerAndAHorizontalScrollRepaintsAll) {
  PaneHarness h;
  auto* list = new ListPane(4, 8, 400, 20, 1, 1, 1);
  h.Add(list, Rect{0, 0, 100, 150});
  Rect hf, vf;
  list->Bar(ScrollablePane::kHorizontal)->GetFrame(&hf);
  list->Bar(ScrollablePane::kVertical)->GetFrame(&vf);
  EXPECT_EQ(hf, (Rect{88, 0, 100, 138}));
  EXPECT_EQ(vf, (Rect{0, 138, 88, 150}));
  EXPECT_EQ(list->ViewRect(), (Rect{0, 0, 88, 138}));
  // 400 - 138 pixels in steps of 20.
  EXPECT_EQ(list->GetScrollRange(ScrollablePane::kHorizontal), 14);
  h.RunFrame();
  list->ScrollTo(ScrollablePane::kHorizontal, 0, 1);
  Region dirty;
  list->GetDirtyRegion(dirty);
  EXPECT_EQ(dirty.GetRect(), (Rect{0, 0, 100, 150}));
  EXPECT_EQ(list->ContentRect().left, -20);
  BlackHole::DestroyPaneNow(list);
}

TEST(ScrollablePane, WheelScrollsAndIsStillOfferedToTheContent) {
  PaneHarness h;
  auto* list = new RowList(200);
  h.Add(list, Rect{0, 0, 200, 212});
  list->RegisterInput(nullptr, h.Root());
  h.RunFrame();
  h.MouseMove(50, 50);
  list->offered.clear();
  h.Events()->PostWheel(-3 * 120, plat::TickCount());
  EXPECT_EQ(list->GetScrollPosition(0), 3);
  EXPECT_EQ(list->offered, (std::vector<int>{kWheel}));
  h.Events()->PostWheel(120, plat::TickCount());
  EXPECT_EQ(list->GetScrollPosition(0), 2);
  // Beyond the top: ignored.
  h.Events()->PostWheel(5 * 120, plat::TickCount());
  EXPECT_EQ(list->GetScrollPosition(0), 2);
  BlackHole::DestroyPaneNow(list);
}

TEST(WindowLayer, AScriptedWheelReachesAPaneAsKindSeven) {
  PaneHarness h;
  RecordingPane pane;
  pane.takesEvents = true;
  std::vector<int32_t> amounts;
  pane.onEvent = [&](RecordingPane&, Event& e) {
    if (e.kind == kWheel) amounts.push_back(e.wheelSteps);
  };
  h.Add(&pane, Rect{0, 0, 100, 100});
  pane.RegisterInput(nullptr, h.Root());
  h.RunFrame();
  h.MouseMove(40, 40);
  plat::ClearScriptedEvents();
  plat::WindowEvent wheel;
  wheel.kind = plat::WindowEventKind::Wheel;
  wheel.x = 40;
  wheel.y = 40;
  wheel.wheel = -2 * 120;
  plat::PushScriptedEvent(wheel);
  wheel.wheel = 120;
  plat::PushScriptedEvent(wheel);
  plat::WindowEvent e;
  while (plat::PollWindowEvent(&e)) h.Input()->HandleWindowEvent(e);
  EXPECT_EQ(amounts, (std::vector<int32_t>{-2, 1}));
  pane.Shutdown();
}

}  // namespace
