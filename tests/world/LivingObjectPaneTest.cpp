// The living figure's base: walk steps, stale timers of the bar, flash and
// ripple, the mouse, drops, removal and the destructor's tones.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Event.h"
#include "core/EventDispatcher.h"
#include "display/DistortionMap.h"
#include "panes/BlackHole.h"
#include "panes/DraggedPane.h"
#include "panes/ScreenPane.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Headless.h"
#include "support/FakeLink.h"
#include "support/FakeMapView.h"
#include "support/PaneHarness.h"
#include "world/DamageEffectObjectPane.h"
#include "world/LivingObjectPane.h"
#include "world/NameObjectPane.h"
#include "world/ObjectList.h"

namespace {

// A living figure whose frame index a test sets, as the figures' own walk
// timers would.
class LivingTestFigure : public LivingObjectPane {
 public:
  // The kind defaults to a monster; the id and cell go straight to the base, and every figure made
  // here passes 1 as the base's last argument.
  LivingTestFigure(uint32_t id, uint32_t x, uint32_t y, uint8_t kind = kObjectMonster)
      : LivingObjectPane(kind, id, x, y, 1) {}
  using LivingObjectPane::SetActivity;
  using LivingObjectPane::SetFrameIndex;
  // Records every timer id before the base handles it, so a test can check which timers reached
  // the figure and in what order, as the motion test does.
  bool OnTimer(uint32_t id, uintptr_t a, uintptr_t b) override {
    timers.push_back(id);
    return LivingObjectPane::OnTimer(id, a, b);
  }
  // Counts each draw, so the flash test can check that the flash's end repaints exactly once.
  void Draw() override {
    ++draws;
    LivingObjectPane::Draw();
  }
  std::vector<uint32_t> timers;
  int draws = 0;
};

// A slot pane a drag starts from: it records the timers a drop arms.
class LivingDropSource : public Pane {
 public:
  // Keeps each timer's id together with its second argument; the drop test expects that argument
  // to be the figure's id.
  LivingDropSource() : Pane(1, 0) {}
  bool OnTimer(uint32_t id, uintptr_t, uintptr_t b) override {
    fired.push_back({id, b});
    return true;
  }
  std::vector<std::pair<uint32_t, uintptr_t>> fired;
};

// The fixture's figure and the riders that belong to it all use this id.
constexpr uint32_t kLivingId = 501;

class LivingFigureFixture : public testing::Test {
 protected:
  // The fake view gets the list before any figure exists, and the fake link is installed so that
  // every packet a figure sends lands in link.sent; then the figure is made at cell (10, 10).
  LivingFigureFixture() {
    view.list = &list;
    Socket::SetLink(&link);
    figure = Make(kLivingId, 10, 10);
  }
  // Clears the global link and drop query first, so later tests start without them. It then bins
  // only the panes whose LiveRef still resolves, so a pane a test already disposed of is not
  // thrown twice. The purge runs the destructors.
  ~LivingFigureFixture() override {
    Socket::SetLink(nullptr);
    LivingObjectPane::SetDropSourceKindQuery(nullptr);
    for (auto& [pane, ref] : made)
      if (ref.Get()) {
        list.Remove(pane);
        harness.Bin()->ThrowPane(pane);
      }
    harness.Bin()->Purge();
  }
  // Every figure gets the same frame, 80 high and 40 wide (Rect is top, left, bottom, right). It
  // joins the list and is recorded with a LiveRef, so the destructor can tell whether it is still
  // alive.
  LivingTestFigure* Make(uint32_t id, uint32_t x, uint32_t y, uint8_t kind = kObjectMonster) {
    auto* f = new LivingTestFigure(id, x, y, kind);
    f->SetFrame(Rect{100, 200, 180, 240});
    EXPECT_TRUE(list.Add(f));
    made.emplace_back(f, LiveRef<LObject>(f->AsObject()));
    return f;
  }
  // Registers a rider made outside Make for the same cleanup in the destructor.
  template <class T>
  T* Keep(T* pane) {
    made.emplace_back(pane, LiveRef<LObject>(pane->AsObject()));
    return pane;
  }
  // v is the row and h the column of the event.
  Event Mouse(int8_t kind, int32_t v, int32_t h, uint8_t modifiers = 0) {
    Event e;
    e.kind = kind;
    e.v = v;
    e.h = h;
    e.modifiers = modifiers;
    return e;
  }
  // One harness pass with the clock moved on by ms; Run(0) lets timers that are already due fire.
  void Run(uint32_t ms) { harness.RunPasses(1, ms); }

  PaneHarness harness;
  FakeMapView view;
  FakeLink link;
  ObjectList list{40, 40};
  LivingTestFigure* figure = nullptr;
  std::vector<std::pair<ObjectPane*, LiveRef<LObject>>> made;
};

// Rows are checked for k from 0 to n, so each expected vector has n + 1 entries; k = 0 is checked
// as well, though the sums below start at k = 1.
TEST(LivingStepTableTest, RowsAddUpToOneCellAndLongWalksUseFourAndTwo) {
  struct Row {
    int32_t n;
    std::vector<int32_t> x, y;
  };
  // With n = 4, steps 1 to 4 give x 7+7+7+7 = 28 and y 3+4+4+3 = 14. With n = 3 they give 9+10+9 =
  // 28 and 4+5+5 = 14. With n = 9 every step is 4 across and 2 down.
  const Row rows[] = {
      {4, {7, 7, 7, 7, 7}, {4, 3, 4, 4, 3}},
      {9, {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
      {3, {9, 9, 10, 9}, {5, 4, 5, 5}},
  };
  for (const Row& r : rows)
    for (int32_t k = 0; k <= r.n; ++k) {
      EXPECT_EQ(LivingObjectPane::StepTableX(r.n, k), r.x[static_cast<size_t>(k)]) << r.n << " " << k;
      EXPECT_EQ(LivingObjectPane::StepTableY(r.n, k), r.y[static_cast<size_t>(k)]) << r.n << " " << k;
    }
  // For every walk length up to 7, the steps of one walk add up to a whole cell: 28 across and 14
  // down.
  for (int32_t n = 1; n <= 7; ++n) {
    int32_t x = 0, y = 0;
    for (int32_t k = 1; k <= n; ++k) {
      x += LivingObjectPane::StepTableX(n, k);
      y += LivingObjectPane::StepTableY(n, k);
    }
    EXPECT_EQ(x, 28) << n;
    EXPECT_EQ(y, 14) << n;
  }
  // A step past n, or any negative n, yields 0.
  EXPECT_EQ(LivingObjectPane::StepTableX(4, 5), 0);
  EXPECT_EQ(LivingObjectPane::StepTableX(-1, 0), 0);
}

TEST_F(LivingFigureFixture, AWalkMovesTheFigureAndItsRidersOneCellInEachDirection) {
  struct Case {
    int8_t direction;
    int32_t dh, dv;
  };
  // Direction 0 moves up and right, 1 down and right, 2 down and left, 3 up and left, each by one
  // cell of 28 by 14 pixels.
  const Case cases[] = {{0, 28, -14}, {1, 28, 14}, {2, -28, 14}, {3, -28, -14}};
  // A gauge made with the figure's id and cell becomes the figure's health gauge once it is in the
  // list and shown, so it rides along with each step.
  auto* gauge = Keep(new DamageEffectObjectPane(kLivingId, 10, 10, 10));
  ASSERT_TRUE(list.Add(gauge));
  gauge->Show();
  ASSERT_EQ(figure->GetHealthGauge(), gauge);
  for (const Case& c : cases) {
    const Point at = figure->GetPositionInParent();
    Rect gaugeAt;
    gauge->GetFrame(&gaugeAt);
    const uint32_t x = figure->GetCellX(), y = figure->GetCellY();
    // A walk to the cell the figure already holds still sets it walking; an idle figure's step
    // frame, checked below, only places it again.
    figure->WalkTo(static_cast<int16_t>(x), static_cast<int16_t>(y), c.direction, 100);
    EXPECT_EQ(figure->GetActivity(), LivingObjectPane::kWalking);
    // Frames 1 to 4 with a walk length of 4 add the four table steps, one full cell, to both the
    // figure and its gauge.
    for (int8_t k = 1; k <= 4; ++k) {
      figure->SetFrameIndex(k);
      figure->StepFrame(c.direction, 4);
    }
    const Point now = figure->GetPositionInParent();
    EXPECT_EQ(now.h - at.h, c.dh) << int(c.direction);
    EXPECT_EQ(now.v - at.v, c.dv) << int(c.direction);
    Rect gaugeNow;
    gauge->GetFrame(&gaugeNow);
    EXPECT_EQ(gaugeNow.left - gaugeAt.left, c.dh);
    EXPECT_EQ(gaugeNow.top - gaugeAt.top, c.dv);
  }
  // A walk to another cell moves the figure's entry in the list at once.
  figure->WalkTo(12, 10, 1, 100);
  // The fake view logs the move from (10, 10) to (12, 10), the list still finds the figure by its
  // id, and its cell reads 12 at once.
  ASSERT_FALSE(view.cellMoves.empty());
  EXPECT_EQ(view.cellMoves.back().from, (Cell{10, 10}));
  EXPECT_EQ(view.cellMoves.back().to, (Cell{12, 10}));
  EXPECT_EQ(list.FindById(kLivingId), figure);
  EXPECT_EQ(figure->GetCellX(), 12u);
  // An idle figure is only placed again.
  figure->SetActivity(LivingObjectPane::kIdle);
  // An idle step adds exactly one placement to the view's log.
  const size_t placed = view.placed.size();
  figure->StepFrame(1, 4);
  EXPECT_EQ(view.placed.size(), placed + 1);
}

// Motion 2 from idle and motion 1 while walking leave the activity unchanged. From an idle
// animation, motion 1 takes over. After 100 ms the only timer delivered to the figure is the
// motion timer, so the idle animation's timer no longer fires.
TEST_F(LivingFigureFixture, AMotionStartsOnlyFromRestAndCancelsAnIdleAnimation) {
  figure->PlayMotion(2, 100);
  EXPECT_EQ(figure->GetActivity(), LivingObjectPane::kIdle);
  figure->SetActivity(LivingObjectPane::kWalking);
  figure->PlayMotion(1, 100);
  EXPECT_EQ(figure->GetActivity(), LivingObjectPane::kWalking);
  figure->SetActivity(LivingObjectPane::kIdleAnimation);
  figure->PlayMotion(1, 100);
  EXPECT_EQ(figure->GetActivity(), LivingObjectPane::kMotion);
  Run(100);
  EXPECT_EQ(figure->timers, (std::vector<uint32_t>{LivingObjectPane::kMotionTimer}));
}

// Each bar lasts 2000 ms from its own showing. The first bar, shown at 0 ms, has its timer due at
// 2000, but the second, shown at 1000, keeps the bar up until 3000. Then the bar hides and its end
// time returns to 0. A requested level of 30 reads back as 25.
TEST_F(LivingFigureFixture, StaleTimersOfTheBarAndTheFlashDoNothing) {
  figure->ShowHealthBar(true, 30);
  EXPECT_EQ(figure->GetHealthBarLevel(), 25u);
  Run(1000);
  figure->ShowHealthBar(true, 12);
  Run(1000);  // the first bar's timer
  EXPECT_TRUE(figure->IsHealthBarShown());
  Run(999);
  EXPECT_TRUE(figure->IsHealthBarShown());
  Run(1);
  EXPECT_FALSE(figure->IsHealthBarShown());
  EXPECT_EQ(figure->GetHealthBarEndTime(), 0u);

  // The flash keeps the same rule: the first flash's timer at 300 ms leaves the newer flash,
  // colour 50, running until 400 ms, which is 300 ms after it began.
  figure->Flash(40, 300);
  Run(100);
  figure->Flash(50, 300);
  Run(200);  // the first flash's timer
  EXPECT_TRUE(figure->IsFlashing());
  EXPECT_EQ(figure->GetFlashColour(), 50);
  Run(100);
  EXPECT_FALSE(figure->IsFlashing());

  // A walk kills its own group only: the bar and a flash stay.
  figure->ShowHealthBar(true, 5);
  figure->Flash(40, 300);
  // The second walk kills the first walk's timers, yet the bar and the flash survive. Killing the
  // effect group ends both at once, so they share that group.
  figure->WalkTo(10, 10, 1, 100);
  figure->WalkTo(10, 10, 1, 100);
  EXPECT_TRUE(figure->IsHealthBarShown());
  EXPECT_TRUE(figure->IsFlashing());
  harness.Dispatcher()->KillPaneTimers(figure, LivingObjectPane::kEffectGroup);
  EXPECT_FALSE(figure->IsHealthBarShown());
  EXPECT_FALSE(figure->IsFlashing());
}

// The fill gives a known pixel. Flash changes it at once, without waiting for a pass, and the
// flash's end after 100 ms redraws the figure exactly once.
TEST_F(LivingFigureFixture, TheFlashBlendsItsColourOverTheFigure) {
  figure->BeginDraw();
  figure->SetForeColor(0x1234);
  figure->FillRect(nullptr);
  figure->EndDraw();
  figure->Flash(40, 100);
  EXPECT_NE(PaneHarness::PanePixel(figure, 10, 10), 0x1234);
  const int draws = figure->draws;
  Run(100);
  EXPECT_FALSE(figure->IsFlashing());
  EXPECT_EQ(figure->draws, draws + 1);
}

namespace {
// Loader hooks that report a map 4 wide and 1 high with 3 frames, and hand back the same static
// pixels for every frame, so no file is read.
struct LivingFakeDistortionEpf {
  static bool Header(const char*, FastFile*, int32_t* w, int32_t* h, int32_t* count) {
    *w = 4;
    *h = 1;
    *count = 3;
    return true;
  }
  static bool Frame(const char*, int32_t, FastFile*, PixMap* out) {
    static uint8_t px[4] = {10, 0, 11, 0};
    out->pBaseAddr = px;
    out->rowBytes = 4;
    out->bounds = Rect{0, 0, 1, 4};
    return true;
  }
};
}  // namespace

// Without a loaded distortion map, the ripple ends on its first pass.
TEST_F(LivingFigureFixture, ARippleEndsAfterItsRepeatsAndAtOnceWithoutItsMaps) {
  figure->StartDistortion(0, 10, 4);
  EXPECT_TRUE(figure->IsDistorting());
  Run(0);
  EXPECT_FALSE(figure->IsDistorting());

  // The real hooks are saved here and restored at the end, so later tests load maps through them
  // again.
  const DistortionMapMan::Hooks real = DistortionMapMan::GetHooks();
  DistortionMapMan::SetHooks({&LivingFakeDistortionEpf::Header, &LivingFakeDistortionEpf::Frame});
  auto maps = std::make_unique<DistortionMapMan>();
  ASSERT_EQ(maps->Load(0, "dist000.epf", nullptr), 0);
  figure->StartDistortion(0, 10, 4);  // at least 50 ms apart
  Run(0);
  // The 10 ms interval is raised to 50. The passes at 0, 50 and 100 ms show frames 1, 2 and 0, and
  // the pass at 150 ms ends this ripple of 4.
  EXPECT_EQ(figure->GetDistortionFrame(), 1u);
  Run(49);
  EXPECT_EQ(figure->GetDistortionFrame(), 1u);
  Run(1);
  EXPECT_EQ(figure->GetDistortionFrame(), 2u);
  Run(50);
  EXPECT_EQ(figure->GetDistortionFrame(), 0u);  // wraps at the map's three frames
  EXPECT_TRUE(figure->IsDistorting());
  Run(50);
  EXPECT_FALSE(figure->IsDistorting());
  // A newer ripple is not cut short by the older one's timer.
  figure->StartDistortion(0, 100, 3);
  // The restart comes after the first start's first pass. At 100 ms the first start's timer fires,
  // yet the ripple is still running after the following pass.
  Run(0);
  figure->StartDistortion(0, 100, 3);
  Run(100);
  Run(0);
  EXPECT_TRUE(figure->IsDistorting());
  // The maps are destroyed before the hooks are put back.
  maps.reset();
  DistortionMapMan::SetHooks(real);
}

// The frame is 250 high and 60 wide. A move selects the figure for rows 70 to 179 and columns 16
// to 43, and the root's cursor shape is 1 inside and 0 outside. Every move returns false.
TEST_F(LivingFigureFixture, TheMouseBoxOfATallFigureLeavesSeventyPixelsAtEachEnd) {
  figure->SetFrame(Rect{0, 0, 250, 60});
  struct Case {
    int32_t v, h;
    bool inside;
  };
  const Case cases[] = {{69, 30, false},  {70, 30, true},  {179, 30, true}, {180, 30, false},
                        {100, 15, false}, {100, 16, true}, {100, 43, true}, {100, 44, false}};
  for (const Case& c : cases) {
    Event move = Mouse(kMouseMove, c.v, c.h);
    EXPECT_FALSE(figure->OnMouseEvent(move));
    EXPECT_EQ(LivingObjectPane::GetSelected() == figure, c.inside) << c.v << "," << c.h;
    EXPECT_EQ(harness.Root()->CurrentShape(), c.inside ? 1 : 0);
  }
  // A short figure: from 24 below its top to its bottom.
  figure->SetFrame(Rect{0, 0, 80, 60});
  // At 80 high the box starts at row 24, so row 23 clears the selection.
  Event low = Mouse(kMouseMove, 23, 30);
  figure->OnMouseEvent(low);
  EXPECT_EQ(LivingObjectPane::GetSelected(), nullptr);
  Event high = Mouse(kMouseMove, 24, 30);
  figure->OnMouseEvent(high);
  EXPECT_EQ(LivingObjectPane::GetSelected(), figure);
  // Below row 324 of the map view the figure is not reached.
  figure->MoveTo(300, 0);
  figure->OnMouseEvent(high);
  EXPECT_EQ(LivingObjectPane::GetSelected(), nullptr);
}

// A right double click cancels the view's path and chases the figure's id. A plain right press is
// not taken, but with Ctrl held it chases again.
TEST_F(LivingFigureFixture, DoubleClicksChaseOrSendTheClickRequest) {
  Event move = Mouse(kMouseMove, 50, 20);
  figure->OnMouseEvent(move);
  ASSERT_EQ(LivingObjectPane::GetSelected(), figure);

  Event right = Mouse(kRightDoubleClick, 50, 20);
  EXPECT_TRUE(figure->OnMouseEvent(right));
  EXPECT_EQ(view.cancelledPaths, 1);
  EXPECT_EQ(view.chases, (std::vector<uint32_t>{kLivingId}));
  Event rightDown = Mouse(kRightDown, 50, 20);
  EXPECT_FALSE(figure->OnMouseEvent(rightDown));
  rightDown.modifiers = kModCtrl;
  EXPECT_TRUE(figure->OnMouseEvent(rightDown));
  EXPECT_EQ(view.chases.size(), 2u);

  // A left double click sends one six-byte packet. While the view is busy the click is still
  // taken, but nothing is sent.
  Event left = Mouse(kLeftDoubleClick, 50, 20);
  EXPECT_TRUE(figure->OnMouseEvent(left));
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0], (std::vector<uint8_t>{0x43, 0x01, 0x00, 0x00, 0x01, 0xF5}));
  view.busy = true;
  EXPECT_TRUE(figure->OnMouseEvent(left));
  EXPECT_EQ(link.sent.size(), 1u);
  view.busy = false;

  // The player's own figure toggles the equipment panel, unless Shift is held.
  view.player = figure;
  // With Shift held, the player's own figure passes the click on. Without Shift the panel toggles
  // once and no packet goes out.
  Event ownShift = Mouse(kLeftDoubleClick, 50, 20, kModShift);
  EXPECT_FALSE(figure->OnMouseEvent(ownShift));
  EXPECT_EQ(view.equipmentToggles, 0);
  EXPECT_TRUE(figure->OnMouseEvent(left));
  EXPECT_EQ(view.equipmentToggles, 1);
  EXPECT_EQ(link.sent.size(), 1u);
  view.player = nullptr;

  // Another figure under the mouse is not the selected one.
  LivingTestFigure* other = Make(502, 11, 10);
  // The selection belongs to the first figure, so the second one does not take the click, though
  // its frame is the same.
  EXPECT_FALSE(other->OnMouseEvent(left));
  // A dead figure takes the event and does nothing.
  figure->SetActivity(LivingObjectPane::kDying);
  // A dying figure takes the click without sending anything.
  EXPECT_TRUE(figure->OnMouseEvent(left));
  EXPECT_EQ(link.sent.size(), 1u);
}

// The query makes only this source report kind 2. A second argument of 1 tests the drop as a hover
// and sets the hover flag; 0 takes it. After the next pass, the source has seen timer 1 for the
// item and timer 0 for the spell, each carrying the figure's id.
TEST_F(LivingFigureFixture, DropsOfItemsAndTargetedSpellsArmTheSourcesTimer) {
  auto* source = new LivingDropSource();
  LiveRef<LObject> sourceRef(static_cast<InputHandler*>(source));
  LivingObjectPane::SetDropSourceKindQuery([source](const void* s) { return s == source ? 2 : 0; });
  // The figure is 40 by 80: the box is x 6 to 33, y 20 to 79.
  DropRecord item{0, source, 70, 20};
  EXPECT_TRUE(figure->AcceptDrop(&item, 1));
  EXPECT_EQ(figure->IsHovered(), 1);
  DropRecord outside{0, source, 19, 20};
  EXPECT_FALSE(figure->AcceptDrop(&outside, 1));
  EXPECT_EQ(figure->IsHovered(), 0);
  EXPECT_TRUE(figure->AcceptDrop(&item, 0));
  // Row 79, column 6 is the box's bottom-left corner, which still counts as inside.
  DropRecord spell{3, source, 79, 6};
  EXPECT_TRUE(figure->AcceptDrop(&spell, 0));
  Run(0);
  EXPECT_EQ(source->fired, (std::vector<std::pair<uint32_t, uintptr_t>>{{1, kLivingId}, {0, kLivingId}}));
  // Refused: a spell of another kind, another drop kind, an item onto the
  // player's own figure, anything onto a dead figure.
  LivingObjectPane::SetDropSourceKindQuery([](const void*) { return 1; });
  EXPECT_FALSE(figure->AcceptDrop(&spell, 1));
  DropRecord skill{4, source, 70, 20};
  EXPECT_FALSE(figure->AcceptDrop(&skill, 1));
  view.player = figure;
  EXPECT_FALSE(figure->AcceptDrop(&item, 1));
  view.player = nullptr;
  figure->SetActivity(LivingObjectPane::kDying);
  EXPECT_FALSE(figure->AcceptDrop(&item, 1));
  // The source is only binned here; the fixture's purge destroys it.
  harness.Bin()->ThrowPane(source);
}

TEST_F(LivingFigureFixture, RemovalDisposesOfTheRidersAndTheDestructorBeepsForLeftovers) {
  plat::audio::ClearHeadlessLog();
  // Counts the headless audio log's entries for this one tone.
  const auto beeps = [] {
    const auto& log = plat::audio::HeadlessLog();
    return std::count(log.begin(), log.end(), "beep 2000 100");
  };
  auto* gauge = Keep(new DamageEffectObjectPane(kLivingId, 10, 10, 10));
  ASSERT_TRUE(list.Add(gauge));
  gauge->Show();
  auto* label = Keep(new NameObjectPane(kLivingId, "name", 4, 10, 10));
  label->Show();
  // Selecting the figure first lets the test check that OnRemove clears the selection.
  Event move = Mouse(kMouseMove, 50, 20);
  figure->OnMouseEvent(move);
  // OnRemove disposes of both riders through the view and drops the figure's links to them, so the
  // destructor that runs at the purge finds none and logs no tone.
  figure->OnRemove();
  EXPECT_EQ(view.disposed.size(), 2u);
  EXPECT_EQ(figure->GetHealthGauge(), nullptr);
  EXPECT_EQ(figure->GetNameLabel(), nullptr);
  EXPECT_EQ(LivingObjectPane::GetSelected(), nullptr);
  list.Remove(figure);
  harness.Bin()->ThrowPane(figure);
  harness.Bin()->Purge();
  EXPECT_EQ(beeps(), 0);

  // Two riders left attached: two tones.
  LivingTestFigure* second = Make(503, 12, 12);
  auto* g2 = new DamageEffectObjectPane(503, 10, 12, 12);
  auto* l2 = new NameObjectPane(503, "name", 4, 12, 12);
  // These riders are attached directly and never removed, so they are still linked when the
  // destructor runs, and it logs one tone for each.
  ASSERT_TRUE(second->AttachHealthGauge(g2));
  ASSERT_TRUE(second->AttachNameLabel(l2));
  list.Remove(second);
  harness.Bin()->ThrowPane(second);
  harness.Bin()->Purge();
  EXPECT_EQ(beeps(), 2);
  // The riders are binned only after the figure is gone.
  harness.Bin()->ThrowPane(g2);
  harness.Bin()->ThrowPane(l2);
}

// Flushing a pending hit arms the view's flash timer with interval 0 and the hit as its first
// argument, then clears the pending value. A second flush with nothing pending adds no timer.
TEST_F(LivingFigureFixture, TheStruckFigureFlashesThroughTheMapViewsTimer) {
  figure->SetPendingHit(777);
  figure->FlushPendingHit();
  ASSERT_EQ(view.timers.size(), 1u);
  EXPECT_EQ(view.timers[0].id, MapViewInterface::kFlashTimer);
  EXPECT_EQ(view.timers[0].interval, 0u);
  EXPECT_EQ(view.timers[0].a, 777u);
  EXPECT_EQ(figure->GetPendingHit(), 0u);
  figure->FlushPendingHit();
  EXPECT_EQ(view.timers.size(), 1u);
}

}  // namespace
