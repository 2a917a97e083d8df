// The town picture pane: which town it loads, where it stands, what it
// draws, and the release and Escape that close it a pass later.
#include "dialogs/info/WorldMapImagePane.h"

#include <gtest/gtest.h>

#include <vector>

#include "InfoMapsStage.h"
#include "panes/BlackHole.h"

namespace {

using info_maps_test::InfoMapsStage;

// Each case builds a fresh pane, so one town's load cannot carry into the next; a town missing
// from the table leaves top and left at 0 and no background, while a town without its own picture
// still gets its row and the background.
TEST(TownPicture, LoadsTheTownsRowAndPictures) {
  InfoMapsStage m;
  struct Case {
    int32_t town;
    bool loaded;
    int32_t top, left;
    bool townPicture;
  };
  // Town 15 (map 1) has its picture; town 1 (map 500) is in the table
  // without one; town 99 is not in the table.
  const Case cases[] = {{15, true, 23, 137, true}, {1, true, 22, 138, false}, {99, false, 0, 0, false}};
  for (const Case& c : cases) {
    WorldMapImagePane pane;
    EXPECT_EQ(pane.LoadTown(c.town), c.loaded) << c.town;
    EXPECT_EQ(pane.TownTop(), c.top) << c.town;
    EXPECT_EQ(pane.TownLeft(), c.left) << c.town;
    EXPECT_EQ(pane.TownImage().pBaseAddr != nullptr, c.townPicture) << c.town;
    EXPECT_EQ(pane.Background().pBaseAddr != nullptr, c.loaded) << c.town;
  }
}

// The parent's rect {40, 20, 340, 620} is 300 high and 600 wide, so the 268 x 570 sheet centres at
// (300 - 268) / 2 = 16 down and (600 - 570) / 2 = 15 across; with no parent, {106, 35, 374, 605}
// centres it on a 480 x 640 screen.
TEST(TownPicture, OpensCentredInItsParentOrTheScreenAndDrawsTheTownOverTheSheet) {
  InfoMapsStage m;
  auto* parent = new Pane(1, 0);
  m.s.h.Add(parent, Rect{40, 20, 340, 620});
  struct Case {
    Pane* parent;
    Rect frame;
  };
  // The 268 x 570 sheet.
  const Case cases[] = {{nullptr, Rect{106, 35, 374, 605}}, {parent, Rect{16, 15, 284, 585}}};
  for (const Case& c : cases) {
    auto* pane = new WorldMapImagePane;
    ASSERT_TRUE(pane->LoadTown(15));
    pane->Open(c.parent);
    EXPECT_TRUE(pane->IsRegisteredForInput());
    EXPECT_EQ(pane->GetParent(), c.parent ? c.parent : m.s.h.Root()) << "no parent: top-level";
    Rect frame;
    pane->GetFrame(&frame);
    EXPECT_EQ(frame, c.frame);
    // Pixels are read only after a frame has drawn the pane.
    m.s.h.RunFrame();
    // The town's diamond with its top-left at the row's (left, top), over
    // the sheet, which shows through its see-through corners.
    const int32_t top = pane->TownTop(), left = pane->TownLeft();
    // This sample sits two pixels left of the diamond and must be non-zero, so the corner check
    // below compares against the real sheet colour.
    const uint16_t sheet = PaneHarness::PanePixel(pane, top + 2, left - 2);
    EXPECT_NE(sheet, 0);
    EXPECT_NE(PaneHarness::PanePixel(pane, top + 98, left + 216), sheet) << "inside the diamond";
    EXPECT_EQ(PaneHarness::PanePixel(pane, top + 2, left + 2), sheet) << "a see-through corner";
    // Close takes the pane out of the tree and out of input, but the pane stays alive until
    // DestroyPaneNow frees it.
    pane->Close();
    EXPECT_FALSE(pane->IsInTree());
    EXPECT_FALSE(pane->IsRegisteredForInput());
    BlackHole::DestroyPaneNow(pane);
  }
  BlackHole::DestroyPaneNow(parent);
}

TEST(TownPicture, ALeftReleaseOrEscapeClosesItOnTheNextPass) {
  InfoMapsStage m;
  auto closer = [](uint8_t kind, uint8_t key) {
    Event e;
    e.kind = static_cast<EventKind>(kind);
    e.keyCode = key;
    return e;
  };
  struct Case {
    const char* what;
    Event event;
    bool closes;
  };
  const Case cases[] = {
      {"left release", closer(kLeftUp, 0), true},
      {"Escape", closer(kKeyDown, WorldMapImagePane::kKeyEscape), true},
      {"right release", closer(kRightUp, 0), false},
      {"left press", closer(kLeftDown, 0), false},
      {"another key", closer(kKeyDown, 'a'), false},
      {"Escape as text", closer(kText, WorldMapImagePane::kKeyEscape), false},
  };
  for (const Case& c : cases) {
    auto* pane = new WorldMapImagePane;
    pane->LoadTown(15);
    pane->Open(m.s.h.Root());
    // The reference turns null once the pane is destroyed, so the test can see a close without
    // holding a dangling pointer.
    LiveRef<WorldMapImagePane> ref(pane);
    Event e = c.event;
    EXPECT_TRUE(e.IsKey() ? pane->OnKeyEvent(e) : pane->OnMouseEvent(e)) << c.what << ": every event is taken";
    EXPECT_TRUE(pane->IsInTree()) << c.what << ": never inside its own handler";
    // The close waits for later passes and puts the pane in the bin, so it is freed only after two
    // passes and Purge.
    m.s.h.RunPasses(2);
    m.s.h.Bin()->Purge();
    EXPECT_EQ(ref.Get() == nullptr, c.closes) << c.what;
    if (WorldMapImagePane* left = ref.Get()) {
      // Only an unclosed pane reaches here; it refuses timer 1 and must be freed by hand.
      EXPECT_FALSE(left->OnTimer(1, 0, 0)) << "other timers are not its own";
      BlackHole::DestroyPaneNow(left);
    }
  }
}

}  // namespace
