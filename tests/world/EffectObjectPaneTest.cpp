// Effect animations on figures and cells: frames by elapsed time, placing
// around the hot spot, mirroring by facing, the end and the figure's slot.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "core/FastFile.h"
#include "core/LObject.h"
#include "display/EffectImagePool.h"
#include "panes/BlackHole.h"
#include "support/formats/EfaWriter.h"
#include "support/FakeMapView.h"
#include "support/PaneHarness.h"
#include "support/ScopedArchive.h"
#include "world/EffectAnimations.h"
#include "world/EffectObjectPane.h"
#include "world/LivingObjectPane.h"
#include "world/MapGeometry.h"
#include "world/ObjectList.h"

namespace {

// Figures and figure effects share this id; an effect is given it as its target and finds the
// figure through the object list.
constexpr uint32_t kEffectFigureId = 41;

// Makes the protected setters of LivingObjectPane public, so a test can set the facing, the
// activity and the walk frame directly.
class EffectTestFigure : public LivingObjectPane {
 public:
  EffectTestFigure(uint32_t id, uint32_t x, uint32_t y, uint8_t kind)
      : LivingObjectPane(kind, id, x, y, 1) {}
  using LivingObjectPane::SetActivity;
  using LivingObjectPane::SetDirectionField;
  using LivingObjectPane::SetFrameIndex;
};

// Effect 0: three directional frames, 2 x 2 at (left 1, top 2), hot spot
// (5, 7), 100 ms apart. Effect 1: the same without the directional flag.
std::vector<uint8_t> EffectPaneEfa(uint32_t flags) {
  qvfmt::EfaLayout layout;
  layout.interval = 100;
  layout.flags = flags;
  // All three frames are the same; the frame count is what sets how long the effect runs at its
  // interval.
  for (int i = 0; i < 3; ++i) {
    qvfmt::EfaFrame f;
    f.left = 1;
    f.top = 2;
    f.width = 2;
    f.height = 2;
    f.hotX = 5;
    f.hotY = 7;
    // Four pixels, one for each cell of the 2 x 2 frame.
    f.pixels.assign(4, 0x1234);
    layout.frames.push_back(f);
  }
  return qvfmt::BuildEfa(layout);
}

std::unique_ptr<EffectFrameTable> EffectPaneTable() {
  // Kept static, so the bytes stay alive for as long as the table may read them.
  static const std::string text = "2\r\n0 1 2\r\n0 1 2\r\n";
  return std::make_unique<EffectFrameTable>(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

class EffectPaneFixture : public testing::Test {
 protected:
  // Efct001.efa carries the directional flag and is effect 0; Efct002.efa carries no flags and is
  // effect 1, which is why the last mirroring case shows no flip.
  EffectPaneFixture()
      : roh(GetRohArchive(), {{"Efct001.efa", EffectPaneEfa(1)}, {"Efct002.efa", EffectPaneEfa(0)}}),
        pool(EffectPaneTable()) {
    // The view reaches figures and effects through this list, so it must be set before any pane
    // starts.
    view.list = &list;
  }
  ~EffectPaneFixture() override {
    // Panes that ended themselves are already gone, so the LiveRef decides which ones still need
    // throwing away.
    for (auto& [pane, ref] : made)
      if (ref.Get()) harness.Bin()->ThrowPane(pane);
    harness.Bin()->Purge();
  }
  template <class T>
  T* Keep(T* pane) {
    // The reference is taken at creation, while the pane is surely alive.
    made.emplace_back(pane, LiveRef<LObject>(pane->AsObject()));
    return pane;
  }
  EffectTestFigure* Figure(uint8_t kind, uint8_t direction) {
    auto* f = Keep(new EffectTestFigure(kEffectFigureId, 5, 6, kind));
    f->SetDirectionField(direction);
    // A figure has to be in the list before an effect can find it by id.
    EXPECT_TRUE(list.Add(f));
    return f;
  }
  EffectObjectPane* Effect(uint32_t target, uint16_t number) {
    return Keep(new EffectObjectPane(target, number, 0, 6, 5));
  }
  Rect FrameOf(Pane* pane) {
    Rect r;
    pane->GetFrame(&r);
    return r;
  }
  size_t RemoveTimers() {
    size_t n = 0;
    // Counts the end requests handed to the map view; EffectObjectPane::kMapRemoveTimer is the id
    // it uses to ask for its removal.
    for (const auto& t : view.timers) n += t.id == EffectObjectPane::kMapRemoveTimer;
    return n;
  }

  PaneHarness harness;
  qvtest::ScopedArchive roh;
  EffectImagePool pool;
  FakeMapView view;
  ObjectList list{20, 20};
  std::vector<std::pair<ObjectPane*, LiveRef<LObject>>> made;
};

TEST_F(EffectPaneFixture, MirrorsDirectionalFramesByTheFigureFacing) {
  struct Case {
    uint8_t facing;
    uint16_t effect;
    bool flipH, flipV;
  } cases[] = {{1, 0, false, false}, {0, 0, false, true}, {2, 0, true, false},
               {3, 0, true, true},   {3, 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << int(c.facing) << " effect " << c.effect);
    EffectTestFigure* figure = Figure(kObjectHuman, c.facing);
    EffectObjectPane* effect = Effect(kEffectFigureId, c.effect);
    effect->Start();
    EXPECT_EQ(effect->GetFacing(), c.facing);
    EXPECT_EQ(figure->GetEffect(), effect);
    bool h = false, v = false;
    effect->GetViewFlip(&h, &v);
    EXPECT_EQ(h, c.flipH);
    EXPECT_EQ(v, c.flipV);
    const Point anchor = view.CellToPanePoint(5, 6);
    const Rect frame = FrameOf(effect);
    // Mirrored: the offset runs from the hot spot to the far edge.
    EXPECT_EQ(frame.left, anchor.h + (c.flipH ? 5 - 3 : 1 - 5));
    EXPECT_EQ(frame.top, anchor.v + (c.flipV ? 7 - 4 : 2 - 7) + EffectObjectPane::kHotSpotDrop);
    EXPECT_EQ(frame.bottom - frame.top, 2);
    // The figure leaves the list and is purged each round, so the next case's figure with the same
    // id is the only one found.
    list.Remove(figure);
    harness.Bin()->ThrowPane(figure);
    harness.Bin()->Purge();
  }
}

TEST_F(EffectPaneFixture, ACellEffectStepsByElapsedTimeAndEndsThroughTimerTwo) {
  // Target 0 makes this a cell effect, placed by its own cell rather than by a figure.
  EffectObjectPane* effect = Effect(0, 0);
  ASSERT_TRUE(list.Add(effect));
  effect->Start();
  EXPECT_EQ(effect->GetFacing(), EffectObjectPane::kDefaultFacing);
  EXPECT_EQ(effect->GetFrameInterval(), 100u) << "the file's interval wins";
  const uint32_t start = effect->GetStartTime();
  // 250 ms at 100 ms a frame gives step 250 / 100 = 2, even though only one pass ran.
  harness.RunPasses(1, 250);
  ASSERT_EQ(harness.Dispatcher()->Now() - start, 250u);
  EXPECT_EQ(effect->GetStep(), 2u) << "a late timer skips steps";
  EXPECT_EQ(RemoveTimers(), 0u);
  // At 350 ms the step is 3, past the last of the three frames, so the end is requested.
  harness.RunPasses(1, 100);
  ASSERT_EQ(RemoveTimers(), 1u);
  const auto& end = view.timers.back();
  EXPECT_EQ(end.interval, 0u);
  EXPECT_EQ(end.b, reinterpret_cast<uintptr_t>(effect->AsObject()));
  // The object's serial travels with its pointer, so the map view can tell whether the pointer
  // still names the same object.
  EXPECT_EQ(end.a, static_cast<uintptr_t>(effect->AsObject()->Serial()));
}

TEST_F(EffectPaneFixture, AStalledEffectEndsInsteadOfStartingOver) {
  EffectTestFigure* figure = Figure(kObjectMonster, 1);
  EffectObjectPane* effect = Effect(kEffectFigureId, 0);
  effect->Start();
  // 25.6 s later: step 256, which a byte would take for step 0.
  harness.RunPasses(1, 25600);
  EXPECT_EQ(effect->GetStep(), 256u);
  EXPECT_EQ(RemoveTimers(), 1u);
  EXPECT_EQ(figure->GetEffect(), nullptr) << "the figure drops its finished effect";
  EXPECT_EQ(effect->GetTargetId(), 0u);
}

TEST_F(EffectPaneFixture, ASecondEffectOnAFigureReplacesTheFirst) {
  EffectTestFigure* figure = Figure(kObjectMonster, 1);
  EffectObjectPane* first = Effect(kEffectFigureId, 0);
  first->Start();
  LiveRef<LObject> firstRef(first->AsObject());
  EffectObjectPane* second = Effect(kEffectFigureId, 1);
  second->Start();
  EXPECT_EQ(figure->GetEffect(), second);
  // The replaced effect goes to the map view to be disposed of, not deleted on the spot.
  ASSERT_EQ(view.disposed.size(), 1u);
  EXPECT_EQ(view.disposed[0], first);
}

TEST_F(EffectPaneFixture, AnEffectOnAWalkingMonsterStartsAWholeStepBehind) {
  EffectTestFigure* figure = Figure(kObjectMonster, 1);
  figure->SetActivity(LivingObjectPane::kWalking);
  figure->SetFrameIndex(0);
  EffectObjectPane* effect = Effect(kEffectFigureId, 1);
  effect->Start();
  const Point anchor = view.CellToPanePoint(5, 6);
  // One cell along x: the effect starts this far back from the cell the walking figure is heading
  // to.
  const Point delta = CellDeltaToPixels(Cell{1, 0});
  const Rect frame = FrameOf(effect);
  EXPECT_EQ(frame.left, anchor.h - delta.h + (1 - 5));
  EXPECT_EQ(frame.top, anchor.v - delta.v + (2 - 7) + EffectObjectPane::kHotSpotDrop);
  // A later phase moves on from there by the step table.
  figure->SetFrameIndex(2);
  effect->UpdateFrame();
  // The expected x shift for frame index 2 is twice the step table's x entry for 4, scaled by the
  // cell width over 28.
  const int32_t h = 2 * figure->GetStepX(4) * (delta.h / 28);
  EXPECT_EQ(FrameOf(effect).left, anchor.h - delta.h + h + (1 - 5));
}

TEST_F(EffectPaneFixture, TheProgramLauncherStartsThePane) {
  EffectAnimations launcher;
  // Start goes through the installed launcher, which stamps the start time with the dispatcher's
  // current time and gives the pane a frame.
  EffectLauncher::Install(&launcher);
  EffectObjectPane* effect = Effect(0, 1);
  ASSERT_TRUE(list.Add(effect));
  launcher.Start(*effect);
  EXPECT_FALSE(FrameOf(effect).IsEmpty());
  EXPECT_EQ(harness.Dispatcher()->Now(), effect->GetStartTime());
}

}  // namespace
