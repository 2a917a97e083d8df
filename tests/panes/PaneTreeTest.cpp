// The pane tree and the root's frame: drawing order, what is repainted and
// recopied, the full redraw, and the searches.
#include "panes/Screen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "core/EventDispatcher.h"
#include "panes/BlackHole.h"
#include "panes/PaneRoles.h"
#include "panes/ScreenPane.h"
#include "support/PaneHarness.h"

namespace {

// A colour that no pane in these tests uses, so a pixel of this value shows that nothing covers
// that place.
constexpr uint16_t kBackground = 0x0841;

// Holds the harness and the recording panes by name. The map owns each pane, so tests keep raw
// pointers that stay valid until the scene ends.
struct Scene {
  PaneHarness h;
  std::map<std::string, std::unique_ptr<RecordingPane>> panes;

  // Creates a recording pane with the given name, colour, mode and drops value, stores it under
  // its name and returns it. The pane is not attached to anything yet.
  RecordingPane* Make(const std::string& name, uint16_t colour, int32_t mode = 0, uint8_t drops = 0) {
    auto& p = panes[name];
    p = std::make_unique<RecordingPane>(name, mode, colour, drops);
    return p.get();
  }
  // Uses at(), so an unknown name throws instead of adding an empty entry as Make's operator[]
  // would.
  RecordingPane* operator[](const std::string& name) { return panes.at(name).get(); }
  // Every pane is shut down in the destructor body, which runs before any member is destroyed.
  // Because panes is declared after h, the panes are freed before the harness goes.
  ~Scene() {
    for (auto& [name, p] : panes) p->Shutdown();
  }
};

// A, B and C overlap, and each colour names its pane, so one pixel shows which pane was drawn last
// there. Each case attaches its steps in order, then checks both the back and the front buffer.
TEST(PaneTree, AttachOrderDecidesWhatIsInFront) {
  // A, B and C all cover (45, 45); only A and C cover (30, 30).
  const std::map<std::string, Rect> frames = {
      {"A", {10, 10, 50, 50}}, {"B", {40, 40, 80, 80}}, {"C", {20, 20, 60, 60}}};
  // Distinct colours let the expected front pane's name be looked up as a pixel value.
  const std::map<std::string, uint16_t> colours = {{"A", 0x1111}, {"B", 0x2222}, {"C", 0x3333}};
  struct Step {
    const char* name;
    const char* sibling;  // null: none
    // True attaches with a null parent instead of the root.
    bool topLevel;
  };
  // frontAt45 and frontAt30 name the pane expected on top at (45, 45) and (30, 30). In the second
  // case, C goes right after A, so the order is A, C, B: B wins at 45 and C wins at 30.
  struct Case {
    const char* what;
    std::vector<Step> steps;
    const char* frontAt45;
    const char* frontAt30;
  } cases[] = {
      {"children without sibling go last", {{"A", nullptr, false}, {"B", nullptr, false}}, "B", "A"},
      {"a child goes right after its sibling",
       {{"A", nullptr, false}, {"B", nullptr, false}, {"C", "A", false}},
       "B",
       "C"},
      {"top-level panes without sibling go first", {{"A", nullptr, true}, {"B", nullptr, true}}, "A", "A"},
      {"a top-level pane goes right after its sibling",
       {{"A", nullptr, true}, {"B", "A", true}, {"C", "A", true}},
       "B",
       "C"},
  };
  // A fresh Scene per case, so every case starts from an empty tree under the root.
  for (const Case& c : cases) {
    Scene s;
    for (const Step& step : c.steps) {
      RecordingPane* p = s.Make(step.name, colours.at(step.name));
      // A null sibling means no placement hint, which the four cases show differs for children and
      // for top-level panes.
      Pane* sibling = step.sibling ? s[step.sibling] : nullptr;
      // Top-level panes get no parent; all the others hang from the root.
      p->Attach(frames.at(step.name), sibling, step.topLevel ? nullptr : s.h.Root());
      EXPECT_TRUE(p->IsInTree()) << c.what;
    }
    // One frame both draws into the back buffer and presents. The front-buffer check below shows
    // that the composed result reached the screen.
    s.h.RunFrame();
    EXPECT_EQ(s.h.BackPixel(45, 45), colours.at(c.frontAt45)) << c.what;
    EXPECT_EQ(s.h.BackPixel(30, 30), colours.at(c.frontAt30)) << c.what;
    EXPECT_EQ(s.h.FrontPixel(45, 45), colours.at(c.frontAt45)) << c.what;
  }
}

// A and B sit far apart, so repainting one never touches the other's pixels.
TEST(PaneTree, OnlyDirtyPanesDrawAndAnIdleFramePresentsNothing) {
  Scene s;
  RecordingPane* a = s.Make("A", 0x1111);
  RecordingPane* b = s.Make("B", 0x2222);
  s.h.Add(a, Rect{100, 100, 150, 150});
  s.h.Add(b, Rect{200, 200, 250, 250});
  s.h.RunFrame();
  EXPECT_EQ(a->draws, 1);
  EXPECT_EQ(b->draws, 1);
  // The present count after the first frame. The next frame has nothing dirty, so the test expects
  // no present and no draw.
  const uint64_t presents = s.h.Presents();
  s.h.RunFrame();
  EXPECT_EQ(s.h.Presents(), presents);
  EXPECT_EQ(a->draws, 1);

  // A null rectangle marks the whole of A dirty. Only A is expected to draw again, and exactly one
  // more present follows.
  a->Invalidate(nullptr);
  s.h.RunFrame();
  EXPECT_EQ(a->draws, 2);
  EXPECT_EQ(b->draws, 1);
  EXPECT_EQ(s.h.Presents(), presents + 1);

  // A change of pixels outside Draw is recopied without a repaint.
  a->SetForeColor(0x0F0F);
  const Rect corner{0, 0, 5, 5};
  a->FillRect(&corner);
  a->EndDraw();
  a->InvalidateOnScreen(corner);
  // The corner is pane-local {0,0,5,5}, and A sits at (100, 100). Screen (102, 102) therefore gets
  // 0x0F0F, while (106, 106) is outside the corner and keeps A's painted colour.
  s.h.RunFrame();
  EXPECT_EQ(a->draws, 2);
  EXPECT_EQ(s.h.FrontPixel(102, 102), 0x0F0F);
  EXPECT_EQ(s.h.FrontPixel(106, 106), 0x1111);
}

TEST(PaneTree, AMovedPaneIsRecopiedAtBothPlacesWithoutDrawing) {
  Scene s;
  RecordingPane* back = s.Make("back", kBackground);
  RecordingPane* a = s.Make("A", 0x1111);
  // Rect is {top, left, bottom, right}: the backdrop is 480 rows by 640 columns, the whole screen.
  s.h.Add(back, Rect{0, 0, 480, 640});
  s.h.Add(a, Rect{100, 100, 140, 140});
  s.h.RunFrame();
  EXPECT_EQ(s.h.FrontPixel(120, 120), 0x1111);
  // A moves from {100,100,140,140} to {300,400,340,440}. The old place must show the backdrop and
  // the new place A's pixels, yet neither pane's draw count may grow.
  a->MoveTo(300, 400);
  s.h.RunFrame();
  EXPECT_EQ(a->draws, 1);
  EXPECT_EQ(back->draws, 1);
  EXPECT_EQ(s.h.FrontPixel(120, 120), kBackground);
  EXPECT_EQ(s.h.FrontPixel(320, 420), 0x1111);
}

// The countdown set by ForceFullRedraw is checked after one frame. Then a direct Refresh is shown
// to repaint where a frame alone did not.
TEST(PaneTree, FullRedrawCountdown) {
  Scene s;
  RecordingPane* a = s.Make("A", 0x1111);
  s.h.Add(a, Rect{100, 100, 140, 140});
  s.h.RunFrame();
  // The timer lowers the countdown before its frame: presented again, but
  // nothing repainted.
  uint64_t presents = s.h.Presents();
  s.h.Root()->ForceFullRedraw();
  s.h.RunFrame();
  EXPECT_EQ(ScreenPane::FullRedrawCountdown(), 0);
  EXPECT_EQ(a->draws, 1);
  EXPECT_EQ(s.h.Presents(), presents + 1);
  // A direct refresh repaints and recopies every pane.
  s.h.Root()->ForceFullRedraw();
  // Refresh right after forcing is expected to call A's Draw again and present once more.
  s.h.Root()->Refresh();
  EXPECT_EQ(a->draws, 2);
  EXPECT_EQ(s.h.Presents(), presents + 2);
}

// A hidden parent keeps its own pixels and those of its children off the screen. Showing it brings
// both back.
TEST(PaneTree, HiddenPanesAndTheirChildrenAreNotComposed) {
  Scene s;
  RecordingPane* back = s.Make("back", kBackground);
  RecordingPane* parent = s.Make("parent", 0x1111);
  RecordingPane* child = s.Make("child", 0x2222);
  s.h.Add(back, Rect{0, 0, 480, 640});
  s.h.Add(parent, Rect{100, 100, 200, 200});
  // The child's frame is relative to the parent, so on screen it covers rows and columns 110 to
  // 149. That makes (120, 120) a child pixel and (105, 105) a parent-only pixel.
  s.h.Add(child, Rect{10, 10, 50, 50}, parent);
  // Hidden before any frame, so neither pane has ever appeared.
  parent->Hide();
  s.h.RunFrame();
  EXPECT_EQ(s.h.FrontPixel(105, 105), kBackground);
  EXPECT_EQ(s.h.FrontPixel(120, 120), kBackground);
  parent->Show();
  s.h.RunFrame();
  EXPECT_EQ(s.h.FrontPixel(105, 105), 0x1111);
  EXPECT_EQ(s.h.FrontPixel(120, 120), 0x2222);
  // The dump indents two spaces per depth and prints each frame as given to Add: the child's frame
  // is still parent-relative.
  EXPECT_EQ(s.h.DumpTree(),
            "ScreenPane {0,0,480,640} shown\n"
            "  RecordingPane {0,0,480,640} shown\n"
            "  RecordingPane {100,100,200,200} shown\n"
            "    RecordingPane {10,10,50,50} shown\n");
}

// Only the rectangles a pane reports from GetDrawRects are copied to the screen, even though the
// pane's frame covers everything.
TEST(PaneTree, GetDrawRectsLimitsTheCopy) {
  Scene s;
  RecordingPane* back = s.Make("back", kBackground);
  RecordingPane* bar = s.Make("bar", 0x1111);
  // Two full-width bands, rows 0 to 9 and rows 470 to 479. Row 240 lies between them, so there the
  // backdrop must show through.
  bar->drawRects = {{0, 0, 10, 640}, {470, 0, 480, 640}};
  s.h.Add(back, Rect{0, 0, 480, 640});
  s.h.Add(bar, Rect{0, 0, 480, 640});
  s.h.RunFrame();
  EXPECT_EQ(s.h.FrontPixel(5, 300), 0x1111);
  EXPECT_EQ(s.h.FrontPixel(475, 300), 0x1111);
  EXPECT_EQ(s.h.FrontPixel(240, 300), kBackground);
}

// Where the pane was last drawn is uncovered, also when it moved after that
// frame (a dragged icon moved and dropped by one click): neither place keeps
// its picture.
TEST(PaneTree, RemovalUncoversWhatLiesBelow) {
  // Runs once with A detached where it was drawn, and once with A moved and then detached before
  // any frame showed the move.
  for (const bool moved : {false, true}) {
    Scene s;
    RecordingPane* back = s.Make("back", kBackground);
    RecordingPane* a = s.Make("A", 0x1111);
    s.h.Add(back, Rect{0, 0, 480, 640});
    s.h.Add(a, Rect{100, 100, 140, 140});
    s.h.RunFrame();
    // The move happens after the last frame, so the screen still shows A at (100, 100) while its
    // frame already says (300, 400).
    if (moved) a->MoveTo(300, 400);
    a->Detach();
    EXPECT_FALSE(a->IsInTree());
    s.h.RunFrame();
    // Both the drawn place (120, 120) and the moved-to place (320, 420) must show the backdrop
    // after detaching.
    EXPECT_EQ(s.h.FrontPixel(120, 120), kBackground) << (moved ? "moved" : "in place");
    EXPECT_EQ(s.h.FrontPixel(320, 420), kBackground) << (moved ? "moved" : "in place");
  }
}

// Colours 1 to 6 only identify the panes. B and D get a drops value of 1, and they are the only
// results DropTargetBelow is expected to give.
TEST(PaneTree, Searches) {
  Scene s;
  RecordingPane* a = s.Make("A", 1);
  RecordingPane* b = s.Make("B", 2, 0, 1);
  RecordingPane* c = s.Make("C", 3);
  RecordingPane* d = s.Make("D", 4, 0, 1);
  RecordingPane* e = s.Make("E", 5);
  RecordingPane* f = s.Make("F", 6);
  // Drawing order: root, A, B (child of A), C (hidden), D (child of C), E, F.
  s.h.Add(a, Rect{0, 0, 100, 100});
  // Children take frames relative to their parent: B covers 10 to 49 on screen, D covers 210 to
  // 249, E 20 to 59 and F 200 to 399.
  s.h.Add(b, Rect{10, 10, 50, 50}, a);
  s.h.Add(c, Rect{200, 200, 300, 300});
  s.h.Add(d, Rect{10, 10, 50, 50}, c);
  s.h.Add(e, Rect{20, 20, 60, 60});
  s.h.Add(f, Rect{200, 200, 400, 400});
  c->Hide();
  // Both searches walk down from the stop pane in drawing order.
  Screen* tree = s.h.Tree();
  // Each case gives a point (v, h), the pane where the search starts, and the pane expected as the
  // nearest one below it covering the point.
  struct Case {
    int32_t v, h;
    Pane* stop;
    Pane* found;
  } points[] = {
      {30, 30, e, b},      {30, 30, b, a},          {220, 220, f, d},  // a hidden parent's child counts
      {30, 30, d, nullptr}, // stop does not cover the point: never met
      {450, 600, f, nullptr}, {5, 5, s.h.Root(), nullptr},
  };
  // For example, below E at (30, 30) come B and then A, both covering the point; B is drawn later,
  // so B is found. Below F at (220, 220), D is found even though its parent C is hidden.
  for (const Case& p : points)
    EXPECT_EQ(tree->PaneAtPointBelow(p.v, p.h, p.stop), p.found) << p.v << "," << p.h;
  struct Drop {
    Pane* stop;
    Pane* found;
  } drops[] = {{f, d}, {d, b}, {b, nullptr}, {e, d}};
  // No pane besides the root covers (470, 630), yet D and B are expected. The results follow
  // drawing order and the drops value alone: below F or E the nearest such pane is D, below D it
  // is B, and below B none is left.
  for (const Drop& p : drops) EXPECT_EQ(tree->DropTargetBelow(470, 630, p.stop), p.found);
}

// The suspend timer stops composing for a while. Other timer numbers only re-arm themselves a
// limited number of times.
TEST(PaneTreeTimers, TimerThreeSuspendsFramesWhileItCountsDown) {
  Scene s;
  RecordingPane* a = s.Make("A", 0x1111);
  s.h.Add(a, Rect{100, 100, 140, 140});
  ScreenPane* root = s.h.Root();
  // Drawing is expected to stop the moment the timer event arrives, before any pass runs.
  root->OnTimer(ScreenPane::kSuspendTimer, 2, 30);
  EXPECT_TRUE(root->IsDrawingSuspended());
  s.h.RunPasses(3, 20);  // frames come due, but nothing is composed
  EXPECT_EQ(a->draws, 0);
  s.h.RunPasses(4, 20);  // counted down to 0: drawing again
  EXPECT_FALSE(root->IsDrawingSuspended());
  EXPECT_EQ(a->draws, 1);
  EXPECT_EQ(s.h.FrontPixel(120, 120), 0x1111);
  // Timers 1, 2 and 4 only re-arm themselves until their count runs out.
  const size_t timers = s.h.Dispatcher()->TimerCount();
  // After two passes of 10, this timer is expected to be gone from the dispatcher again.
  root->OnTimer(1, 1, 10);
  EXPECT_EQ(s.h.Dispatcher()->TimerCount(), timers + 1);
  s.h.RunPasses(2, 10);
  EXPECT_EQ(s.h.Dispatcher()->TimerCount(), timers);
}

// With no hooks installed, every role query has a neutral answer: a null pane, an empty name, -1
// and false.
TEST(PaneRoles, EmptyUntilInstalledAndNeverStale) {
  PaneHarness h;
  EXPECT_EQ(pane_roles::BackPane(), nullptr);
  EXPECT_EQ(pane_roles::WorldName(), "");
  EXPECT_EQ(pane_roles::OwnPrivilegeLevel(), -1);
  EXPECT_FALSE(pane_roles::OpenMainMenu());
  // Allocated with new because ThrowPane takes it over; the test never deletes it.
  auto* back = new RecordingPane;
  pane_roles::Hooks roles;
  roles.backPane = [back] { return back; };
  pane_roles::SetHooks(roles);
  EXPECT_EQ(pane_roles::BackPane(), back);
  // The role must answer null as soon as the pane is thrown away, and still after the pass that
  // follows.
  h.Bin()->ThrowPane(back);
  EXPECT_EQ(pane_roles::BackPane(), nullptr);
  h.RunPasses(1);
  EXPECT_EQ(pane_roles::BackPane(), nullptr);
  // The application's closing flag stops the frames.
  bool closing = true;
  // Captured by reference, so changing closing later changes the hook's answer without installing
  // the hooks again.
  roles.isClosing = [&closing] { return closing; };
  pane_roles::SetHooks(roles);
  // Lives on the stack, so it is shut down by hand at the end instead of going through the bin.
  RecordingPane a;
  h.Add(&a, Rect{10, 10, 20, 20});
  // While closing is true, Refresh is expected to draw nothing at all; once false, one Refresh
  // draws A once.
  h.Root()->Refresh();
  EXPECT_EQ(a.draws, 0);
  closing = false;
  h.Root()->Refresh();
  EXPECT_EQ(a.draws, 1);
  a.Shutdown();
}

}  // namespace
