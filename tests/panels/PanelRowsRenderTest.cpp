// The side panel's small panes composed on the sample layout: the bottom
// bar's picture, the window and bottom rows, the spell strip with three
// effects and the separator under a stand-in message box. The frame goes to
// test-output/panel-rows.bmp for review.
#include <gtest/gtest.h>

#include <vector>

#include "display/VideoSystem.h"
#include "panels/BtmButtonsPane.h"
#include "panels/PanelRowsStage.h"
#include "panels/SeparatorPane.h"
#include "panels/SpelledViewPane.h"
#include "panels/WindowButtonsPane.h"
#include "panes/ImagePane.h"
#include "platform/Headless.h"
#include "support/formats/BmpWriter.h"
#include "support/formats/PacketWriter.h"
#include "support/TestOutput.h"

namespace {

TEST(PanelRowsRender, RowsStripAndSeparatorOnTheSampleLayout) {
  PanelRowsStage s;
  auto* bar = new ImagePane(0, 0);
  bar->SetPixMap(MainLayout().backgroundImage, 0);
  s.Harness().Add(bar, Rect{384, 0, 480, 640}, s.Root());
  auto* box = new RecordingPane("box", 0, 0x0010);
  s.Harness().Add(box, Rect{4, 483, 110, 637}, s.Root());
  auto* separator = new SeparatorPane(nullptr, nullptr);
  s.Harness().Add(separator, SeparatorPane::DefaultFrame(), s.Root());
  separator->SetPanes(box, bar);
  auto* windows = new WindowButtonsPane(s.Root());
  auto* bottom = new BtmButtonsPane(s.Root());
  auto* strip = new SpelledViewPane(s.Root());
  for (uint8_t level : {1, 4, 6}) s.Feed(PacketWriter(0x3A).U16(level).U8(level));
  Event q = PanelRowsStage::Key('q');
  windows->OnKeyEvent(q);  // the options button drawn pressed
  s.panels.View()->Invalidate(nullptr);
  s.Harness().RunFrame();

  // Each pane shows on the screen as it drew itself.
  const Rect option = MainLayout().optionButtonRect, row = MainLayout().windowButtonRowRect;
  EXPECT_EQ(s.Harness().FrontPixel(row.top + option.top + 10, row.left + option.left + 3),
            PaneHarness::PanePixel(windows, option.top + 10, option.left + 3));
  EXPECT_EQ(s.Harness().FrontPixel(119, 500), PaneHarness::PanePixel(separator, 115, 20));
  EXPECT_EQ(s.Harness().FrontPixel(2 + 20, 618 + 5), PaneHarness::PanePixel(strip, 20, 5));

  const std::vector<uint16_t>& front = plat::HeadlessFrontBuffer();
  ASSERT_EQ(front.size(), size_t{640} * 480);
  const auto format = VideoSystem::GetPixelFormat() == 2 ? qvfmt::Bmp16Format::Rgb555 : qvfmt::Bmp16Format::Rgb565;
  EXPECT_TRUE(qvtest::WriteTestOutput("panel-rows.bmp", qvfmt::BuildBmp16(640, 480, front, format)));

  for (Pane* p : std::vector<Pane*>{strip, bottom, windows, separator, box, bar}) s.Throw(p);
}

}  // namespace
