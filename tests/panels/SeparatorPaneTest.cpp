// The separator's drag over the sample layout: the message box starts at
// 316, ends at 328 by default, and the bar (6 high) drags down to 444.
#include "panels/SeparatorPane.h"

#include <gtest/gtest.h>

#include "panels/PanelRowsStage.h"
#include "support/formats/GuiSampleData.h"

namespace {

// Box rows 316 to 328 and page rows 334 to 444 sit under the root; the bar is added in its default
// frame, takes input, and is then given the two panes it moves.
struct SeparatorStage : PanelRowsStage {
  SeparatorStage() {
    box = new RecordingPane("box");
    page = new RecordingPane("page");
    Harness().Add(box, Rect{316, 91, 328, 527}, Root());
    Harness().Add(page, Rect{334, 88, 444, 530}, Root());
    bar = new SeparatorPane(nullptr, nullptr);
    Harness().Add(bar, SeparatorPane::DefaultFrame(), Root());
    bar->RegisterInput(nullptr, Root());
    bar->SetPanes(box, page);
  }
  // The gone-box test throws the box itself and sets s.box to null, so this line then gets null
  // rather than a second throw of that pane.
  ~SeparatorStage() {
    Throw(bar);
    Throw(page);
    Throw(box);
  }
  int32_t Bottom(Pane* p) const {
    Rect f;
    p->GetFrame(&f);
    return f.bottom;
  }
  // Turns a root row into a bar row by subtracting the default frame's top, 316, even after the
  // bar has moved: 331 becomes 15, with 10 as the other coordinate. Returns whether the bar took
  // the event.
  bool Send(int8_t kind, int32_t parentY) {
    Event e = Mouse(kind, parentY - SeparatorPane::DefaultFrame().top, 10);
    return bar->OnMouseEvent(e);
  }
  RecordingPane* box = nullptr;
  RecordingPane* page = nullptr;
  SeparatorPane* bar = nullptr;
};

TEST(SeparatorDrag, DefaultsComeFromTheLayout) {
  SeparatorStage s;
  EXPECT_EQ(SeparatorPane::DefaultFrame(), (Rect{316, 88, 334, 530}));
  EXPECT_EQ(SeparatorPane::DefaultUpperBottom(), 328);
  EXPECT_EQ(s.Bottom(s.box), 328);
}

TEST(SeparatorDrag, PointerRowsGiveWholeLinesWithinTheBounds) {
  SeparatorStage s;
  ASSERT_TRUE(s.Send(kLeftDown, 331));
  // pointer y in the root -> message box bottom (separator bottom is 10 more).
  const struct {
    int32_t y;
    int32_t box;
  } kRows[] = {{316, 328}, {270, 328}, {327, 328}, {328, 340}, {362, 364}, {426, 436}, {427, 436}, {700, 436}};
  for (const auto& row : kRows) {
    EXPECT_TRUE(s.Send(kMouseMove, row.y));
    EXPECT_EQ(s.Bottom(s.box), row.box) << row.y;
    EXPECT_EQ(s.Bottom(s.bar), row.box + 6) << row.y;
    EXPECT_EQ((row.box - 316) % 12, 0);
    EXPECT_LE(row.box, gui_sample::kSeparatorLowest - 6);
  }
  // Releasing puts the heights back to 328 and 334, and any move after that is refused and changes
  // nothing.
  EXPECT_TRUE(s.Send(kLeftUp, 340));
  EXPECT_EQ(s.Bottom(s.box), 328);
  EXPECT_EQ(s.Bottom(s.bar), 334);
  EXPECT_FALSE(s.bar->IsDragging());
  EXPECT_FALSE(s.Send(kMouseMove, 350));
  EXPECT_EQ(s.Bottom(s.box), 328);
}

TEST(SeparatorDrag, NoLowerPaneNoDrag) {
  SeparatorStage s;
  s.bar->SetPanes(s.box, nullptr);
  EXPECT_FALSE(s.Send(kLeftDown, 331));
  EXPECT_FALSE(s.Send(kMouseMove, 362));
  EXPECT_EQ(s.Bottom(s.box), 328);
  // A press below the bar's bounds starts nothing either.
  s.bar->SetPanes(s.box, s.page);
  // Row 340 is bar row 24, past the 18 rows of the default frame.
  EXPECT_FALSE(s.Send(kLeftDown, 340));
}

TEST(SeparatorDrag, APageChangeRestoresTheHeightsAndTheDragGoesOn) {
  SeparatorStage s;
  s.Send(kLeftDown, 331);
  s.Send(kMouseMove, 362);
  EXPECT_EQ(s.Bottom(s.box), 364);
  // Setting the panes again in mid drag restores the default heights but keeps the drag going.
  s.bar->SetPanes(s.box, s.page);
  EXPECT_EQ(s.Bottom(s.box), 328);
  EXPECT_EQ(s.Bottom(s.bar), 334);
  EXPECT_TRUE(s.Send(kMouseMove, 362));
  EXPECT_EQ(s.Bottom(s.box), 364);
}

TEST(SeparatorDrag, AGoneMessageBoxEndsTheDrag) {
  SeparatorStage s;
  s.Send(kLeftDown, 331);
  s.Throw(s.box);
  EXPECT_FALSE(s.Send(kMouseMove, 362));
  s.box = nullptr;
}

TEST(SeparatorDraw, OnlyTheBottomRowsShowTheBar) {
  SeparatorStage s;
  s.Harness().RunFrame();
  // Row 0 of the 18-row bar stays blank while row 15 is painted.
  EXPECT_EQ(PaneHarness::PanePixel(s.bar, 0, 80), 0);
  EXPECT_NE(PaneHarness::PanePixel(s.bar, 15, 80), 0);
}

}  // namespace
