// The dialog pane: routing of presses, moves and releases to controls, the
// Tab cycle, the Enter, Space and Escape keys, dragging, and the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventMan.h"
#include "display/PixelTables.h"
#include "panes/BlackHole.h"
#include "panes/ButtonControlPane.h"
#include "panes/ControlPane.h"
#include "panes/DialogPane.h"
#include "panes/ScreenPane.h"
#include "support/formats/CaptionWriter.h"
#include "support/formats/EpfWriter.h"
#include "support/PaneHarness.h"

namespace {

// A dialog that records what its controls report.
class DialogProbe : public DialogPane {
 public:
  explicit DialogProbe(uint8_t takesAllMouse = 0) : DialogPane("probe", 1, takesAllMouse) {}
  void OnControlEvent(int32_t index, int32_t code) override { reports.push_back({index, code}); }
  std::vector<std::pair<int32_t, int32_t>> reports;
};

// A control of any type that records the events and focus calls it gets.
class ControlProbe : public ControlPane {
 public:
  ControlProbe(uint8_t type, const Rect& r, uint8_t hit, bool focusable, bool takesEnter)
      : ControlPane(type, &r), hit_(hit) {
    SetFocusable(focusable ? 1 : 0);
    SetTakesEnter(takesEnter ? 1 : 0);
  }
  uint8_t HitTest(Point) const override { return hit_; }
  bool OnMouseEvent(Event& e) override {
    mouse.push_back(e.kind);
    lastPoint = Point{e.v, e.h};
    return true;
  }
  bool OnKeyEvent(Event& e) override {
    keys.push_back(e.keyCode);
    return true;
  }
  void GainFocus() override { log += "+"; }
  void LoseFocus() override { log += "-"; }
  std::vector<int8_t> mouse;
  std::vector<uint8_t> keys;
  Point lastPoint;
  std::string log;

 private:
  uint8_t hit_;
};

constexpr Rect kDialogFrame{100, 100, 300, 400};

// Attaches and registers the dialog under the root.
void ShowDialog(PaneHarness& h, DialogPane* d, const Rect& frame = kDialogFrame) {
  h.Add(d, frame);
  d->RegisterInput(nullptr, h.Root());
  h.RunFrame();  // the dispatcher reaches panes the root has composed
}

Event DialogMouse(int8_t kind, int32_t v, int32_t hh) {
  Event e;
  e.kind = kind;
  e.v = v;
  e.h = hh;
  return e;
}

TEST(DialogPaneRouting, ClickCountsOnlyWhenReleasedOverThePressedPart) {
  PaneHarness h;
  auto* d = new DialogProbe;
  const Rect r{10, 10, 30, 70};
  auto* button = new ButtonControlPane(&r);
  d->AddControl(button);
  ShowDialog(h, d);

  // Press, off, back, release: pressed, normal, pressed, then a click.
  std::vector<uint8_t> states;
  h.MouseMove(120, 120);
  h.MouseDown(120, 120);
  states.push_back(button->State());
  h.MouseMove(200, 300);
  states.push_back(button->State());
  h.MouseMove(121, 121);
  states.push_back(button->State());
  h.MouseUp(121, 121);
  EXPECT_EQ(states, (std::vector<uint8_t>{7, 6, 7}));
  EXPECT_EQ(button->State(), 6);
  EXPECT_EQ(d->reports, (std::vector<std::pair<int32_t, int32_t>>{{0, 7}}));
  EXPECT_EQ(d->GetFocusControl(), 0);  // a focusable control takes the focus on the press

  // Released elsewhere: no click, the button ends normal.
  h.MouseDown(120, 120);
  h.MouseMove(250, 350);
  h.MouseUp(250, 350);
  EXPECT_EQ(d->reports.size(), 1u);
  EXPECT_EQ(button->State(), 6);
  EXPECT_FALSE(d->IsPressing());

  // Disabled between press and release: the release carries 0x80.
  h.MouseDown(120, 120);
  button->Disable();
  h.MouseUp(120, 120);
  EXPECT_EQ(d->reports.size(), 1u);
  EXPECT_EQ(button->State(), 6);
}

TEST(DialogPaneRouting, DisabledControlsRightPressWheelAndAnEmptyDialog) {
  PaneHarness h;
  auto* d = new DialogProbe;
  auto* probe = new ControlProbe(ControlPane::kPicture, Rect{10, 10, 30, 70}, 7, true, false);
  d->AddControl(probe);
  ShowDialog(h, d);
  probe->Disable();

  // A press on a disabled control: no focus, no drag, nothing forwarded,
  // still handled inside the dialog.
  Event press = DialogMouse(kLeftDown, 20, 20);
  EXPECT_TRUE(d->OnMouseEvent(press));
  EXPECT_EQ(d->GetFocusControl(), -1);
  EXPECT_FALSE(d->IsDragging());
  EXPECT_FALSE(d->IsPressing());
  EXPECT_TRUE(probe->mouse.empty());
  EXPECT_EQ(d->HitTestControls(Point{20, 20}, nullptr), 0x87);

  // The wheel reaches the disabled control, in its own coordinates.
  Event wheel = DialogMouse(kWheel, 25, 30);
  EXPECT_TRUE(d->OnMouseEvent(wheel));
  EXPECT_EQ(probe->mouse, (std::vector<int8_t>{kWheel}));
  EXPECT_EQ(probe->lastPoint, (Point{15, 20}));
  EXPECT_EQ(wheel.v, 25);  // the position is put back

  // A right press without a cancel control: nothing, handled.
  Event right = DialogMouse(kRightDown, 150, 150);
  EXPECT_TRUE(d->OnMouseEvent(right));
  EXPECT_TRUE(d->reports.empty());

  // A dialog that never had a control: code 0xFF, no drag.
  auto* empty = new DialogProbe;
  ShowDialog(h, empty, Rect{0, 0, 50, 50});
  int32_t index = 5;
  EXPECT_EQ(empty->HitTestControls(Point{10, 10}, &index), 0xFF);
  EXPECT_EQ(index, -1);
  Event p2 = DialogMouse(kLeftDown, 10, 10);
  EXPECT_TRUE(empty->OnMouseEvent(p2));
  EXPECT_FALSE(empty->IsDragging());
}

TEST(DialogPaneRouting, TakesAllMouseDecidesOutsideClicks) {
  PaneHarness h;
  for (uint8_t all : {0, 1}) {
    auto* d = new DialogProbe(all);
    ShowDialog(h, d);
    Event outside = DialogMouse(kLeftDown, -5, 10);
    EXPECT_EQ(d->OnMouseEvent(outside), all == 1);
    Event inside = DialogMouse(kMouseMove, 5, 10);
    EXPECT_TRUE(d->OnMouseEvent(inside));
    BlackHole::DestroyPaneNow(d);
  }
}

TEST(DialogPaneFocus, TabCycleEndsAndSkipsWhatCannotTakeTheFocus) {
  PaneHarness h;
  auto* d = new DialogProbe;
  auto* a = new ControlProbe(ControlPane::kPicture, Rect{0, 0, 10, 10}, 6, false, false);
  auto* b = new ControlProbe(ControlPane::kPicture, Rect{0, 20, 10, 30}, 6, true, false);
  d->AddControl(a);
  d->AddControl(b);
  ShowDialog(h, d);
  b->Disable();

  // Nothing qualifies: the search from no focus ends and the focus stays
  // none, both ways.
  d->FocusNextControl();
  EXPECT_EQ(d->GetFocusControl(), -1);
  d->FocusPreviousControl();
  EXPECT_EQ(d->GetFocusControl(), -1);
  h.Key(DialogPane::kKeyTab);
  EXPECT_EQ(d->GetFocusControl(), -1);

  // Only the focused control qualifies: it keeps the focus, no calls.
  b->Enable();
  d->SetFocusControl(1);
  EXPECT_EQ(b->log, "+");
  h.Key(DialogPane::kKeyTab);
  EXPECT_EQ(d->GetFocusControl(), 1);
  EXPECT_EQ(b->log, "+");

  // A third focusable control: Tab moves on, wrapping.
  auto* c = new ControlProbe(ControlPane::kPicture, Rect{0, 40, 10, 50}, 6, true, false);
  d->AddControl(c);
  h.Key(DialogPane::kKeyTab);
  EXPECT_EQ(d->GetFocusControl(), 2);
  EXPECT_EQ(b->log, "+-");
  h.Key(DialogPane::kKeyTab);
  EXPECT_EQ(d->GetFocusControl(), 1);
}

TEST(DialogPaneFocus, ShiftTabFromNoneTakesTheLastAndReadsTheLiveShift) {
  PaneHarness h;
  auto* d = new DialogProbe;
  for (int i = 0; i < 3; ++i)
    d->AddControl(new ControlProbe(ControlPane::kPicture, Rect{0, 20 * i, 10, 20 * i + 10}, 6, true, false));
  ShowDialog(h, d);
  h.ScanDown(0x2A);  // left Shift held
  // The event's own modifiers say nothing of Shift; the live state does.
  h.Key(DialogPane::kKeyTab, 0);
  EXPECT_EQ(d->GetFocusControl(), 2);
  h.ScanUp(0x2A);
  h.Key(DialogPane::kKeyTab, kModShift);
  EXPECT_EQ(d->GetFocusControl(), 0);
}

TEST(DialogPaneFocus, StaleIndicesAfterRemoveControlActAsNone) {
  PaneHarness h;
  auto* d = new DialogProbe;
  auto* a = new ControlProbe(ControlPane::kPicture, Rect{0, 0, 10, 10}, 7, true, true);
  auto* b = new ControlProbe(ControlPane::kPicture, Rect{0, 20, 10, 30}, 7, true, true);
  d->AddControl(a);
  d->AddControl(b);
  ShowDialog(h, d);
  d->SetFocusControl(1);
  d->SetDefaultControl(1);
  d->SetCancelControl(1);
  d->RemoveControl(1);
  b->Shutdown();
  delete b;  // the caller owns what it removed
  EXPECT_EQ(d->GetFocusControl(), -1);
  h.Key(0x41);                    // an ordinary key reaches no control
  h.Key(DialogPane::kKeyEnter);   // no default control
  h.Key(DialogPane::kKeyEscape);  // no cancel control
  EXPECT_TRUE(d->reports.empty());
  h.Key(DialogPane::kKeyTab);
  EXPECT_EQ(d->GetFocusControl(), 0);
}

struct DialogKeyCase {
  const char* name;
  uint8_t focusType;  // the focused control's type; 255: no focus
  bool takesEnter;
  bool focusEnabled;
  uint8_t key;
  std::vector<std::pair<int32_t, int32_t>> reports;
  std::vector<uint8_t> focusKeys;  // what the focused control received
};

TEST(DialogPaneKeys, EnterSpaceAndEscapeReachTheirControls) {
  const DialogKeyCase cases[] = {
      {"Enter without focus", 255, false, true, 0x0D, {{0, 7}}, {}},
      {"Space without focus", 255, false, true, 0x20, {{0, 7}}, {}},
      {"Escape without focus", 255, false, true, 0x1B, {{1, 7}}, {}},
      {"Enter on a field without Enter", 3, false, true, 0x0D, {{0, 7}}, {}},
      {"Enter on a field that takes Enter", 3, true, true, 0x0D, {}, {0x0D}},
      {"Space on a text field", 3, false, true, 0x20, {}, {0x20}},
      {"Escape on a text field", 3, false, true, 0x1B, {{1, 7}}, {}},
      {"Space on a button", 0, true, true, 0x20, {{0, 7}}, {}},
      {"Enter on a button", 0, true, true, 0x0D, {}, {0x0D}},
      {"Enter on a disabled control taking Enter", 0, true, false, 0x0D, {}, {}},
      {"A letter to the focus", 3, false, true, 0x61, {}, {0x61}},
  };
  for (const DialogKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    PaneHarness h;
    auto* d = new DialogProbe;
    d->AddControl(new ControlProbe(ControlPane::kButton, Rect{0, 0, 10, 10}, 7, true, true));   // default
    d->AddControl(new ControlProbe(ControlPane::kButton, Rect{0, 20, 10, 30}, 7, true, true));  // cancel
    auto* focus = new ControlProbe(c.focusType == 255 ? 0 : c.focusType, Rect{0, 40, 10, 50}, 9, true, c.takesEnter);
    d->AddControl(focus);
    d->SetDefaultControl(0);
    d->SetCancelControl(1);
    ShowDialog(h, d);
    if (c.focusType != 255) d->SetFocusControl(2);
    if (!c.focusEnabled) focus->Disable();
    h.Key(c.key);
    EXPECT_EQ(d->reports, c.reports);
    EXPECT_EQ(focus->keys, c.focusKeys);
  }
}

TEST(DialogPaneKeys, DisabledDefaultDoesNothingAndUnhandledKeysMayPass) {
  PaneHarness h;
  auto* d = new DialogProbe;
  auto* def = new ControlProbe(ControlPane::kButton, Rect{0, 0, 10, 10}, 7, true, true);
  d->AddControl(def);
  d->SetDefaultControl(0);
  ShowDialog(h, d);
  def->Disable();
  Event enter;
  enter.kind = kKeyDown;
  enter.keyCode = DialogPane::kKeyEnter;
  EXPECT_TRUE(d->OnKeyEvent(enter));
  EXPECT_TRUE(d->reports.empty());
  Event letter;
  letter.kind = kKeyDown;
  letter.keyCode = 'a';
  EXPECT_TRUE(d->OnKeyEvent(letter));
  d->SetPassesUnhandledKeys(1);
  EXPECT_FALSE(d->OnKeyEvent(letter));
  EXPECT_TRUE(d->OnKeyEvent(enter));  // the dialog's own keys stay handled
}

TEST(DialogPaneKeys, F12SavesAScreenshot) {
  PaneHarness h;
  auto* d = new DialogProbe;
  ShowDialog(h, d);
  h.Key(ScreenPane::kScreenshotKey);
  ASSERT_EQ(h.WrittenFiles().size(), 1u);
  EXPECT_EQ(h.WrittenFiles()[0].substr(0, 3), "daz");
}

TEST(DialogPaneDrag, FreeSpotDragsWithinTheDragRectangle) {
  PaneHarness h;
  auto* d = new DialogProbe;
  const Rect corner{190, 290, 200, 300};
  d->AddControl(new ButtonControlPane(&corner));  // a dialog without controls is never dragged
  ShowDialog(h, d);                               // {100, 100, 300, 400}: 200 high, 300 wide
  auto frameOf = [d] {
    Rect f;
    d->GetFrame(&f);
    return f;
  };
  // A free drag keeps the anchor under the mouse.
  h.MouseMove(110, 110);
  h.MouseDown(110, 110);
  EXPECT_TRUE(d->IsDragging());
  h.MouseMove(130, 150);
  EXPECT_EQ(frameOf(), (Rect{120, 140, 320, 440}));
  h.MouseUp(130, 150);
  EXPECT_FALSE(d->IsDragging());
  h.RunFrame();

  // Bounded: stops at the edges of the rectangle.
  d->SetDragRect(Rect{0, 0, 480, 640});
  h.MouseDown(130, 150);
  h.MouseMove(470, 630);
  EXPECT_EQ(frameOf(), (Rect{280, 340, 480, 640}));
  h.MouseMove(0, 0);
  EXPECT_EQ(frameOf(), (Rect{0, 0, 200, 300}));
  h.MouseUp(0, 0);
  h.RunFrame();

  // A rectangle smaller than the dialog: its top and left win.
  d->SetDragRect(Rect{50, 60, 100, 100});
  h.MouseDown(5, 5);  // on the dialog at {0, 0}
  h.MouseMove(300, 300);
  EXPECT_EQ(frameOf(), (Rect{50, 60, 250, 360}));
  h.MouseUp(300, 300);
  h.RunFrame();

  // Not draggable: the drag is tracked, the dialog stays.
  d->ClearDragRect();
  d->SetDraggable(0);
  h.MouseMove(60, 70);
  h.MouseDown(60, 70);
  h.MouseMove(200, 200);
  EXPECT_TRUE(d->IsDragging());
  EXPECT_EQ(frameOf(), (Rect{50, 60, 250, 360}));
  h.MouseUp(200, 200);
}

// Frame pieces of one solid index each, 40 + piece, over a back of index 60.
std::vector<qvfmt::ArchiveEntry> DialogSolidFrame() {
  std::vector<qvfmt::EpfFrame> pieces;
  for (int i = 0; i < 8; ++i) {
    qvfmt::EpfFrame f = qvfmt::BlankFrame(16, 16);
    qvfmt::FillBox(f, 0, 0, 16, 16, static_cast<uint8_t>(40 + i));
    pieces.push_back(std::move(f));
  }
  qvfmt::EpfFrame back = qvfmt::BlankFrame(8, 8);
  qvfmt::FillBox(back, 0, 0, 8, 8, 60);
  return {{"DlgFrame.epf", qvfmt::BuildEpf(pieces, 16, 16)}, {"DlgBack.epf", qvfmt::BuildEpf({back}, 8, 8)}};
}

TEST(DialogPaneDraw, FramePiecesForSeveralSizes) {
  PaneHarness::Options o;
  o.advgEntries = DialogSolidFrame();
  PaneHarness h(std::move(o));
  Pane::LoadFrameImages();
  struct Sample {
    int32_t v, h, index;
  };
  struct SizeCase {
    int32_t height, width;
    std::vector<Sample> samples;
  };
  const SizeCase cases[] = {
      // 64 x 64: top pieces at 16 and 32 (48 + 16 is not below 63), the
      // right edge's piece at 48 over the top-right corner.
      {64,
       64,
       {{0, 0, 40},
        {0, 16, 41},
        {0, 47, 41},
        {0, 48, 42},
        {20, 0, 43},
        {20, 63, 44},
        {63, 0, 45},
        {63, 20, 46},
        {63, 63, 47},
        {20, 20, 60},
        {40, 40, 60}}},
      // 40 x 100: one edge piece down each side, the middle tiled.
      {40, 100, {{0, 80, 41}, {0, 84, 42}, {16, 0, 43}, {24, 0, 45}, {39, 99, 47}, {20, 50, 60}}},
      // 20 x 20: the corners overlap the edges and each other.
      {20, 20, {{0, 0, 40}, {0, 4, 42}, {19, 0, 45}, {19, 19, 47}}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.width);
    auto* d = new DialogProbe;
    h.Add(d, Rect{10, 10, 10 + c.height, 10 + c.width});
    d->penMode = 3;  // whatever an earlier drawing left
    h.RunFrame();
    EXPECT_EQ(d->GetCopyMode(), 0);
    EXPECT_EQ(d->penMode, DialogPane::kBackTilingMode);
    for (const Sample& s : c.samples) {
      SCOPED_TRACE(s.v * 1000 + s.h);
      EXPECT_EQ(PaneHarness::PanePixel(d, s.v, s.h), PaletteIndexToPixel(static_cast<uint8_t>(s.index)));
    }
    BlackHole::DestroyPaneNow(d);
  }
  Pane::ReleaseFrameImages();
}

TEST(DialogPaneDraw, NamedBackgroundDrawsNoFrame) {
  PaneHarness::Options o;
  o.advgEntries = DialogSolidFrame();
  PaneHarness h(std::move(o));
  Pane::LoadFrameImages();
  auto* d = new DialogProbe;
  d->SetGuiBackground("DlgBack.epf");
  h.Add(d, Rect{0, 0, 64, 64});
  d->penMode = 3;
  h.RunFrame();
  EXPECT_EQ(PaneHarness::PanePixel(d, 0, 0), PaletteIndexToPixel(60));
  EXPECT_EQ(d->penMode, DialogPane::kBackTilingMode);
  // A name whose picture is missing draws nothing at all.
  auto* missing = new DialogProbe;
  missing->SetGuiBackground("none.epf");
  h.Add(missing, Rect{100, 0, 164, 64});
  h.RunFrame();
  EXPECT_EQ(missing->GetCopyMode(), 1);
  Pane::ReleaseFrameImages();
}

}  // namespace
