// The tooltip: line breaks on single- and double-byte text, placement at
// the parent's edges, hiding on keys and the owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panes/ScreenPane.h"
#include "panes/ToolTipPane.h"
#include "support/PaneHarness.h"

namespace {

struct ToolTipBreakCase {
  std::string text;
  std::vector<int32_t> starts;  // line starts, then the end
};

TEST(ToolTip, LineBreaks) {
  PaneHarness h;
  std::string dbcs(32, 'a');
  dbcs += "\xB0\xA1";  // a double-byte character over columns 32 and 33
  dbcs += std::string(10, 'b');
  const ToolTipBreakCase cases[] = {
      {"", {0, 0}},
      {std::string(38, 'x'), {0, 38}},
      {std::string(39, 'x'), {0, 33, 39}},
      {dbcs, {0, 34, 44}},
      {std::string(10, 'x') + "\n" + "yy", {0, 11, 13}},
      {"\n\n", {0, 1, 2, 2}},
  };
  ToolTipPane::ShowTip(h.Root(), "", 0, 0, nullptr, nullptr);
  ToolTipPane* tip = ToolTipPane::GetInstance();
  ASSERT_NE(tip, nullptr);
  for (const ToolTipBreakCase& c : cases) {
    SCOPED_TRACE(c.text);
    tip->SetText(c.text.c_str());
    EXPECT_EQ(tip->LineStarts(), c.starts);
  }
  // The empty text: one empty line.
  tip->SetText("");
  EXPECT_EQ(*tip->BoundsRect(), (Rect{0, 0, 16, 4}));
  // 60 lines: the table grows, the box keeps to the lines shown.
  std::string many;
  for (int i = 0; i < 59; ++i) many += "ab\n";
  many += "ab";
  tip->SetText(many.c_str());
  EXPECT_EQ(tip->LineStarts().size(), 61u);
  EXPECT_EQ(*tip->BoundsRect(), (Rect{0, 0, 12 * ToolTipPane::kMaxLinesShown + 4, 6 * 3 + 4}));
  ToolTipPane::DestroyInstance();
  EXPECT_EQ(ToolTipPane::GetInstance(), nullptr);
}

TEST(ToolTip, PlacementKeysAndOwner) {
  PaneHarness h;
  EXPECT_EQ(ToolTipPane::GetTipOwner(), nullptr);
  int owner = 0;
  const std::string text(20, 'x');  // 124 by 16
  struct Place {
    int32_t v, h;
    Rect frame;
  } places[] = {
      {100, 100, {100, 100, 116, 224}},
      {470, 600, {464, 516, 480, 640}},   // moved up and left to the edges
      {-5, -7, {-5, -7, 11, 117}},        // never moved right or down
  };
  for (const Place& p : places) {
    ToolTipPane::ShowTip(h.Root(), p.v == 100 ? text.c_str() : nullptr, p.v, p.h, nullptr, &owner);
    Rect frame;
    ToolTipPane::GetInstance()->GetFrame(&frame);
    EXPECT_EQ(frame, p.frame);
    EXPECT_EQ(ToolTipPane::GetTipOwner(), &owner);
  }
  // A key hides the tip and goes on to the panes behind it.
  RecordingPane behind;
  behind.takesEvents = true;
  h.Add(&behind, Rect{0, 0, 10, 10});
  behind.RegisterInput(nullptr, h.Root());
  ToolTipPane::ShowTip(h.Root(), nullptr, 100, 100, nullptr, &owner);
  h.Key('a');
  EXPECT_EQ(ToolTipPane::GetTipOwner(), nullptr);
  EXPECT_FALSE(ToolTipPane::GetInstance()->IsInTree());
  EXPECT_EQ(behind.log, (std::vector<std::string>{"key 97"}));
  ToolTipPane::HideTip();
  behind.Shutdown();
  ToolTipPane::DestroyInstance();
}

}  // namespace
