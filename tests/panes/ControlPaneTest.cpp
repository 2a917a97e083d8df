// Controls: image buttons and their looks, the standard button size, keys
// of focused buttons, the radio group, the scrollable host and both
// progress bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "display/ImageLib.h"
#include "display/PixelTables.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/DialogPane.h"
#include "panes/ListPane.h"
#include "panes/ProgressBarControlPane.h"
#include "panes/RadioGroupControlPane.h"
#include "panes/ScreenPane.h"
#include "panes/ScrollableControlPane.h"
#include "support/formats/CaptionWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/formats/GuiSampleData.h"
#include "support/PaneHarness.h"

namespace {

// Records each control report as (index, code) in arrival order.
class ControlTestDialog : public DialogPane {
 public:
  ControlTestDialog() : DialogPane("controls", 1, 0) {}
  void OnControlEvent(int32_t index, int32_t code) override { reports.push_back({index, code}); }
  std::vector<std::pair<int32_t, int32_t>> reports;
};

// Adds the dialog, registers it for input under the root and draws one frame, so controls can be
// drawn and clicked.
void ShowControlDialog(PaneHarness& h, DialogPane* d, const Rect& frame) {
  h.Add(d, frame);
  d->RegisterInput(nullptr, h.Root());
  h.RunFrame();
}

// Standard number 6 loads GUI images 6, 7 and 8 as the normal, pressed and disabled looks. State 7
// selects the pressed look, and being disabled selects the disabled one.
TEST(ImageButtonControl, StandardLooksFollowStateAndEnabled) {
  PaneHarness h;
  const Rect r{0, 0, gui_sample::kButtonHeight, gui_sample::kButtonWidth};
  auto* b = new ImageButtonControlPane(6, &r, nullptr, nullptr, nullptr);
  for (int32_t i = 0; i < 3; ++i) {
    PixMap expected;
    ImageLib::GetGuiImage("butt001.epf", 6 + i, &expected);
    EXPECT_EQ(b->Image(i).pBaseAddr, expected.pBaseAddr);
  }
  EXPECT_EQ(b->ImageIndex(), 0);
  b->SetState(7);
  EXPECT_EQ(b->ImageIndex(), 1);
  b->Disable();
  EXPECT_EQ(b->ImageIndex(), 2);
  // Disabled while held pressed: the normal look once the state is reset.
  b->SetState(6);
  EXPECT_EQ(b->ImageIndex(), 0);
  // Setting the same state again leaves the look as it is.
  b->SetState(6);  // no change, no new look
  b->Enable();
  EXPECT_EQ(b->ImageIndex(), 0);
  EXPECT_TRUE(b->IsFocusable());
  EXPECT_TRUE(b->TakesEnter());
  // 7 is the same code as the pressed state.
  EXPECT_EQ(b->HitTest(Point{}), 7);
  // Deleted directly because the button was never placed in a tree.
  delete b;
}

TEST(ImageButtonControl, PicturesOf255AndTheFocusFrame) {
  PaneHarness h;
  PixMap normal;
  ImageLib::GetGuiImage("butt001.epf", 0, &normal);
  const Rect r{0, 0, 30, 80};
  auto* d = new ControlTestDialog;
  // Number 255 loads no standard images: given pictures are used as they are, and missing ones
  // stay null.
  auto* given = new ImageButtonControlPane(255, &r, &normal, nullptr, nullptr);
  const Rect r2{40, 0, 70, 80};
  auto* none = new ImageButtonControlPane(255, &r2, nullptr, nullptr, nullptr);
  d->AddControl(given);
  d->AddControl(none);
  ShowControlDialog(h, d, Rect{0, 0, 100, 100});
  EXPECT_EQ(given->Image(0).pBaseAddr, normal.pBaseAddr);
  EXPECT_EQ(given->Image(1).pBaseAddr, nullptr);
  // Nothing but the cleared canvas: pixel 0 everywhere, also outside the
  // picture's size.
  EXPECT_EQ(PaneHarness::PanePixel(none, 10, 10), 0);
  EXPECT_EQ(PaneHarness::PanePixel(given, 25, 70), 0);
  d->SetFocusControl(1);
  h.RunFrame();
  // The frame colour appears on the outer edge, at both corners checked below, and not in the
  // interior.
  const uint16_t frame = PaletteIndexToPixel(ImageButtonControlPane::kFocusColour);
  EXPECT_EQ(PaneHarness::PanePixel(none, 0, 0), frame);
  EXPECT_EQ(PaneHarness::PanePixel(none, 29, 79), frame);
  EXPECT_EQ(PaneHarness::PanePixel(none, 10, 10), 0);
  // Inactive dialogs draw no focus frame.
  none->SetActive(0);
  none->Invalidate(nullptr);
  h.RunFrame();
  EXPECT_EQ(PaneHarness::PanePixel(none, 0, 0), 0);
}

TEST(ImageButtonControl, StandardRectangleTakesTheButtonsSize) {
  PaneHarness h;
  // Reset first so the size comes from the sample data and not from an earlier test.
  ResetStandardButtonBounds();
  // Only top and left are given; SetStandardButtonRect fills in the bottom and right from the
  // standard size.
  Rect r{10, 20, 0, 0};
  SetStandardButtonRect(&r);
  EXPECT_EQ(r, (Rect{10, 20, 10 + gui_sample::kButtonHeight, 20 + gui_sample::kButtonWidth}));
  Rect b;
  EXPECT_EQ(GetStandardButtonBounds(&b)->Width(), gui_sample::kButtonWidth);
}

TEST(ButtonControl, EnterAndSpaceReportToADialogOnly) {
  PaneHarness h;
  auto* d = new ControlTestDialog;
  const Rect r{0, 0, 10, 10};
  auto* b = new ButtonControlPane(&r);
  d->AddControl(new ButtonControlPane(&r));
  d->AddControl(b);
  ShowControlDialog(h, d, Rect{0, 0, 50, 50});
  d->SetFocusControl(1);
  Event e;
  e.kind = kKeyDown;
  // Enter and Space each send code 7 with the button's index 1 to the dialog.
  for (uint8_t key : {0x0D, 0x20}) {
    e.keyCode = key;
    EXPECT_TRUE(b->OnKeyEvent(e));
  }
  e.keyCode = 'x';
  EXPECT_FALSE(b->OnKeyEvent(e));
  EXPECT_EQ(d->reports, (std::vector<std::pair<int32_t, int32_t>>{{1, 7}, {1, 7}}));

  // A button whose parent is no dialog has nobody to tell.
  auto* loose = new ButtonControlPane(&r);
  h.Add(loose, Rect{100, 100, 110, 110});
  e.keyCode = 0x0D;
  // With no dialog parent, Enter is not handled.
  EXPECT_FALSE(loose->OnKeyEvent(e));
  BlackHole::DestroyPaneNow(loose);
}

TEST(RadioGroupControl, PressSelectsAndTheReleaseReports) {
  PaneHarness h;
  auto* d = new ControlTestDialog;
  const Rect gr{10, 10, 70, 110};
  auto* g = new RadioGroupControlPane(&gr);
  const Rect a{0, 0, 20, 100}, b{20, 0, 40, 100};
  g->AddItem("first", &a);
  g->AddItem("second", &b);
  d->AddControl(g);
  ShowControlDialog(h, d, Rect{0, 0, 100, 200});
  // Group coordinates: v 25 lies in item 1 and yields 0x41, while v 45 is below both items and
  // yields 6.
  EXPECT_EQ(g->HitTest(Point{25, 5}), 0x41);
  EXPECT_EQ(g->HitTest(Point{45, 5}), 6);

  // The group sits at (10, 10), so screen (35, 15) is (25, 5) in the group: item 1.
  h.MouseMove(35, 15);
  h.MouseDown(35, 15);  // item 1
  EXPECT_EQ(g->Selected(), 1);
  EXPECT_EQ(g->State(), 0x41);
  h.MouseUp(35, 15);
  // The press selects, but only the release reports, with the group's index 0 and the state code.
  EXPECT_EQ(d->reports, (std::vector<std::pair<int32_t, int32_t>>{{0, 0x41}}));
  // The selected item again, and a spot outside every item: nothing changes.
  h.RunPasses(1, 1500);  // no double click
  h.MouseDown(35, 15);
  h.MouseUp(35, 15);
  h.RunPasses(1, 1500);
  h.MouseDown(60, 15);
  h.MouseUp(60, 15);
  EXPECT_EQ(g->Selected(), 1);
  // The two clicks bring one more report in all, and the selection stays on item 1.
  EXPECT_EQ(d->reports.size(), 2u);
  h.RunFrame();  // drawing both items
}

TEST(RadioGroupControl, TextsAreCutAndItemsLimited) {
  PaneHarness h;
  const Rect r{0, 0, 10, 10};
  RadioGroupControlPane g(&r);
  const std::string seventy(70, 'a');
  g.AddItem(seventy.c_str(), &r);
  // Item texts are cut to 63 bytes.
  EXPECT_EQ(g.GetItem(0)->text, std::string(63, 'a'));
  // A double-byte character across the 63rd byte stays whole or goes.
  std::string korean(62, 'b');
  // The first two-byte character would span bytes 63 and 64, so it is dropped whole, leaving 62
  // bytes.
  korean += "\xB0\xA1\xB0\xA1";
  g.AddItem(korean.c_str(), &r);
  EXPECT_EQ(g.GetItem(1)->text, std::string(62, 'b'));
  for (int i = 2; i < 70; ++i) g.AddItem("x", &r);
  // Items stop at 64; further adds are ignored, and index 64 returns null.
  EXPECT_EQ(g.GetItemCount(), 64);
  EXPECT_EQ(g.GetItem(64), nullptr);
  g.RemoveItem(0);
  EXPECT_EQ(g.GetItemCount(), 63);
  Rect out{1, 1, 1, 1};
  // An index out of range leaves the output rectangle untouched.
  g.GetItemRect(99, &out);
  EXPECT_EQ(out, (Rect{1, 1, 1, 1}));
}

class HostedList : public ListPane {
 public:
  HostedList() : ListPane(4, 8, 100, 20, 0, 1, 1) {
    for (int32_t i = 0; i < 20; ++i) AppendItem(&i);
  }
  // Logs the timer id, then hands it to the list so its own timers still work.
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override {
    timers.push_back(id);
    return ListPane::OnTimer(id, a, b);
  }
  std::vector<uint32_t> timers;
};

TEST(ScrollableControl, HostsAListInADialog) {
  PaneHarness h;
  auto* d = new ControlTestDialog;
  auto* list = new HostedList;
  const Rect r{20, 30, 120, 142};
  auto* host = new ScrollableControlPane(&r, list);
  d->AddControl(host);
  ShowControlDialog(h, d, Rect{100, 100, 300, 300});
  Rect f;
  list->GetFrame(&f);
  // The hosted list fills the host's 100 x 112 area at its own origin.
  EXPECT_EQ(f, (Rect{0, 0, 100, 112}));
  EXPECT_EQ(list->GetParent(), host);
  // A point on the host hits control index 8 at the dialog level.
  EXPECT_EQ(d->HitTestControls(Point{25, 35}, nullptr), 8);
  EXPECT_GT(host->GetScrollRange(ScrollablePane::kVertical), 0);
  host->SetScrollPosition(3, ScrollablePane::kVertical);
  EXPECT_EQ(host->GetScrollPosition(ScrollablePane::kVertical), 3);
  host->SetScrollPosition(0, ScrollablePane::kVertical);

  // A click in the third visible row reaches the list in its own place.
  h.MouseMove(100 + 20 + 45, 100 + 30 + 10);
  h.MouseDown(100 + 20 + 45, 100 + 30 + 10);
  h.MouseUp(100 + 20 + 45, 100 + 30 + 10);
  EXPECT_EQ(list->Selection(), 2);
  // The host reports as control 0 with code 8, and takes the focus.
  EXPECT_EQ(d->reports, (std::vector<std::pair<int32_t, int32_t>>{{0, 8}}));
  EXPECT_TRUE(host->IsFocused());

  // Timers given to the host are passed on to the list.
  host->OnTimer(77, 0, 0);
  EXPECT_EQ(list->timers, (std::vector<uint32_t>{77}));
  // The dialog's end throws the list away with it (ASan watches).
  h.Bin()->ThrowPane(d);
  h.RunPasses(2);
}

TEST(ProgressBarControl, ColourBarIncludingEmptyAndOutOfRangeValues) {
  PaneHarness h;
  auto* d = new ControlTestDialog;
  const Rect r{0, 0, 20, 240};
  auto* bar = new ProgressBarControlPaneEx(&r, 0, 100, 100, 50);
  d->AddControl(bar);
  ShowControlDialog(h, d, Rect{0, 0, 40, 260});
  // Column 2 is the left frame, and the fill starts at column 3.
  const uint16_t frame = PaletteIndexToPixel(ProgressBarControlPaneEx::kFrameColour);
  const uint16_t fill = PaletteIndexToPixel(100);
  struct BarCase {
    int16_t maximum, value;
    // With a 240-wide bar the fill spans 234 columns from column 3: 50 of 100 gives 3 + 117 = 120,
    // and a value of 100 or more stops at 237.
    int32_t firstFrameColumn;  // the first column of row 5 right of the bar (3: no bar)
  };
  const BarCase cases[] = {{100, 50, 120}, {100, 0, 3}, {100, 100, 237}, {100, 150, 237},
                           {100, -5, 3},   {0, 0, 3},   {0, 7, 3},       {-4, 2, 3}};
  // The trace value encodes the case as maximum * 1000 + value.
  for (const BarCase& c : cases) {
    SCOPED_TRACE(c.maximum * 1000 + c.value);
    bar->maximum = c.maximum;
    bar->value = c.value;
    bar->Invalidate(nullptr);
    h.RunFrame();
    EXPECT_EQ(PaneHarness::PanePixel(bar, 5, 2), frame);
    if (c.firstFrameColumn > 3) {
      EXPECT_EQ(PaneHarness::PanePixel(bar, 5, 3), fill);
      EXPECT_EQ(PaneHarness::PanePixel(bar, 5, c.firstFrameColumn - 1), fill);
    }
    EXPECT_EQ(PaneHarness::PanePixel(bar, 5, c.firstFrameColumn), frame);
    // Row 1 lies above the frame, so it keeps the cleared pixel 0.
    EXPECT_EQ(PaneHarness::PanePixel(bar, 1, 5), 0);  // outside the frame
  }
}

TEST(ProgressBarControl, PictureCellsFilledThenEmpty) {
  PaneHarness::Options o;
  // Two 6 x 6 pictures in colours 50 and 51; the checks show that 51 is used for filled cells.
  qvfmt::EpfFrame empty = qvfmt::BlankFrame(6, 6), full = qvfmt::BlankFrame(6, 6);
  qvfmt::FillBox(empty, 0, 0, 6, 6, 50);
  qvfmt::FillBox(full, 0, 0, 6, 6, 51);
  o.mainEntries.push_back({"cells.epf", qvfmt::BuildEpf({empty, full}, 6, 6)});
  PaneHarness h(std::move(o));
  auto* d = new ControlTestDialog;
  const Rect r{0, 0, 6, 100};
  // As the checks show, cells repeat every 8 pixels for ten cells: the first three filled and the
  // other seven empty.
  d->AddControl(new ProgressBarControlPane(&r, "cells.epf", 0, 1, 8, 10, 3));
  ShowControlDialog(h, d, Rect{0, 0, 20, 120});
  ControlPane* bar = d->GetControl(0);
  for (int32_t x = 0; x < 80; x += 8) {
    SCOPED_TRACE(x);
    EXPECT_EQ(PaneHarness::PanePixel(bar, 2, x + 1), PaletteIndexToPixel(x < 24 ? 51 : 50));
  }
  // Column 85 is past the last cell, so it stays cleared.
  EXPECT_EQ(PaneHarness::PanePixel(bar, 2, 85), 0);
}

}  // namespace
