// The separator's drag over the sample layout: the message box starts at 4,
// ends at 110 by default, and the bar (10 high) drags down to 196.
#include "panels/SeparatorPane.h"

#include <gtest/gtest.h>

#include "panels/PanelRowsStage.h"
#include "support/formats/GuiSampleData.h"

namespace {

struct SeparatorStage : PanelRowsStage {
  SeparatorStage() {
    box = new RecordingPane("box");
    page = new RecordingPane("page");
    Harness().Add(box, Rect{4, 483, 110, 637}, Root());
    Harness().Add(page, Rect{120, 480, 380, 640}, Root());
    bar = new SeparatorPane(nullptr, nullptr);
    Harness().Add(bar, SeparatorPane::DefaultFrame(), Root());
    bar->RegisterInput(nullptr, Root());
    bar->SetPanes(box, page);
  }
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
  bool Send(int8_t kind, int32_t parentY) {
    Event e = Mouse(kind, parentY - 4, 10);
    return bar->OnMouseEvent(e);
  }
  RecordingPane* box = nullptr;
  RecordingPane* page = nullptr;
  SeparatorPane* bar = nullptr;
};

TEST(SeparatorDrag, DefaultsComeFromTheLayout) {
  SeparatorStage s;
  EXPECT_EQ(SeparatorPane::DefaultFrame(), (Rect{4, 480, 120, 640}));
  EXPECT_EQ(SeparatorPane::DefaultUpperBottom(), 110);
  EXPECT_EQ(s.Bottom(s.box), 110);
}

TEST(SeparatorDrag, PointerRowsGiveWholeLinesWithinTheBounds) {
  SeparatorStage s;
  ASSERT_TRUE(s.Send(kLeftDown, 115));
  // pointer y in the root -> message box bottom (separator bottom is 10 more).
  const struct {
    int32_t y;
    int32_t box;
  } kRows[] = {{4, 16}, {-40, 16}, {15, 16}, {16, 28}, {50, 52}, {174, 184}, {175, 184}, {400, 184}};
  for (const auto& row : kRows) {
    EXPECT_TRUE(s.Send(kMouseMove, row.y));
    EXPECT_EQ(s.Bottom(s.box), row.box) << row.y;
    EXPECT_EQ(s.Bottom(s.bar), row.box + 10) << row.y;
    EXPECT_EQ((row.box - 4) % 12, 0);
    EXPECT_LE(row.box, gui_sample::kSeparatorLowest - 10);
  }
  EXPECT_TRUE(s.Send(kLeftUp, 60));
  EXPECT_EQ(s.Bottom(s.box), 110);
  EXPECT_EQ(s.Bottom(s.bar), 120);
  EXPECT_FALSE(s.bar->IsDragging());
  EXPECT_FALSE(s.Send(kMouseMove, 80));
  EXPECT_EQ(s.Bottom(s.box), 110);
}

TEST(SeparatorDrag, NoLowerPaneNoDrag) {
  SeparatorStage s;
  s.bar->SetPanes(s.box, nullptr);
  EXPECT_FALSE(s.Send(kLeftDown, 115));
  EXPECT_FALSE(s.Send(kMouseMove, 150));
  EXPECT_EQ(s.Bottom(s.box), 110);
  // A press below the bar's bounds starts nothing either.
  s.bar->SetPanes(s.box, s.page);
  EXPECT_FALSE(s.Send(kLeftDown, 130));
}

TEST(SeparatorDrag, APageChangeRestoresTheHeightsAndTheDragGoesOn) {
  SeparatorStage s;
  s.Send(kLeftDown, 115);
  s.Send(kMouseMove, 150);
  EXPECT_EQ(s.Bottom(s.box), 160);
  s.bar->SetPanes(s.box, s.page);
  EXPECT_EQ(s.Bottom(s.box), 110);
  EXPECT_EQ(s.Bottom(s.bar), 120);
  EXPECT_TRUE(s.Send(kMouseMove, 150));
  EXPECT_EQ(s.Bottom(s.box), 160);
}

TEST(SeparatorDrag, AGoneMessageBoxEndsTheDrag) {
  SeparatorStage s;
  s.Send(kLeftDown, 115);
  s.Throw(s.box);
  EXPECT_FALSE(s.Send(kMouseMove, 150));
  s.box = nullptr;
}

TEST(SeparatorDraw, OnlyTheBottomRowsShowTheBar) {
  SeparatorStage s;
  s.Harness().RunFrame();
  EXPECT_EQ(PaneHarness::PanePixel(s.bar, 0, 80), 0);
  EXPECT_NE(PaneHarness::PanePixel(s.bar, 115, 80), 0);
}

}  // namespace
