// The pools of idle gauges and labels.
#include "world/ObjectPanePools.h"

#include <gtest/gtest.h>

#include "core/EventDispatcher.h"
#include "support/PaneHarness.h"

namespace {

class ObjectPanePoolFixture : public testing::Test {
 protected:
  // Builds a gauge at the given level and keeps a LiveRef to it in refs; the fixture never deletes
  // it, so each test hands it to a pool or the bin.
  DamageEffectObjectPane* Gauge(uint16_t level) {
    auto* g = new DamageEffectObjectPane(1, level, 0, 0);
    refs.emplace_back(g->AsObject());
    return g;
  }
  // Counts the refs whose Get() still returns a pane, so a test can check that pools or the bin
  // really deleted the panes it built.
  int Alive() const {
    int n = 0;
    for (const LiveRef<LObject>& r : refs) n += r.Get() != nullptr;
    return n;
  }
  PaneHarness harness;
  std::vector<LiveRef<LObject>> refs;
};

// Releasing nullptr returns 0 and adds no cell, and a second release of the same pane keeps one
// cell; three distinct panes give three cells.
TEST_F(ObjectPanePoolFixture, ReleasesKeepEachPaneOnceAndFillFreedCells) {
  Pool<DamageEffectObjectPane> pool;
  DamageEffectObjectPane* a = Gauge(1);
  DamageEffectObjectPane* b = Gauge(2);
  DamageEffectObjectPane* c = Gauge(3);
  EXPECT_EQ(pool.Release(nullptr), 0);
  EXPECT_EQ(pool.CellCount(), 0);
  pool.Release(a);
  pool.Release(a);
  EXPECT_EQ(pool.CellCount(), 1);
  pool.Release(b);
  pool.Release(c);
  EXPECT_EQ(pool.CellCount(), 3);

  // Taking one frees its cell; the next release fills it.
  DamageEffectObjectPane* taken = pool.TakeIdle([](const DamageEffectObjectPane& g) { return g.GetLevel() == 2; });
  EXPECT_EQ(taken, b);
  EXPECT_EQ(pool.IdleCount(), 2);
  // A predicate that matches no idle pane yields nullptr and leaves the pool as it was.
  EXPECT_EQ(pool.TakeIdle([](const DamageEffectObjectPane& g) { return g.GetLevel() == 9; }), nullptr);
  pool.Release(b);
  // Still 3, not 4: b returns to the cell it was taken from instead of a new one being appended.
  EXPECT_EQ(pool.CellCount(), 3);
  EXPECT_EQ(pool.IdleCount(), 3);
}

// The second constructor argument is the effect number (12 and 30 here), and TakeIdleEffect
// matches only that number.
TEST_F(ObjectPanePoolFixture, AnEffectPaneIsReusedOnlyForItsEffectNumber) {
  EffectObjectPool pool;
  auto* fire = new EffectObjectPane(7, 12, 100, 3, 4);
  auto* frost = new EffectObjectPane(8, 30, 100, 3, 4);
  refs.emplace_back(fire->AsObject());
  refs.emplace_back(frost->AsObject());
  pool.Release(fire);
  pool.Release(frost);
  EXPECT_EQ(pool.TakeIdleEffect(5), nullptr);
  EXPECT_EQ(pool.TakeIdleEffect(30), frost);
  // frost has already been taken, so no idle pane with effect 30 is left.
  EXPECT_EQ(pool.TakeIdleEffect(30), nullptr);
  // Reset keeps the effect number 30 while the target becomes 9 and the last argument, 2, becomes
  // cell X.
  frost->Reset(9, 50, 1, 2);
  EXPECT_EQ(frost->GetEffectNumber(), 30);
  EXPECT_EQ(frost->GetTargetId(), 9u);
  EXPECT_EQ(frost->GetCellX(), 2u);
  // Once taken, frost belongs to the test, so it goes to the bin and not back to the pool.
  harness.Bin()->ThrowPane(frost);
}

// Two timers are set on the gauge under different ids; releasing it must drop both, bringing
// TimerCount back to its earlier value.
TEST_F(ObjectPanePoolFixture, AReleasedPaneLosesItsTimers) {
  Pool<DamageEffectObjectPane> pool;
  DamageEffectObjectPane* a = Gauge(1);
  const size_t before = harness.Dispatcher()->TimerCount();
  harness.Dispatcher()->SetPaneTimer(a, 0, 2000);
  harness.Dispatcher()->SetPaneTimer(a, 0x1000005, 50);
  pool.Release(a);
  EXPECT_EQ(harness.Dispatcher()->TimerCount(), before);
}

// The first preparation creates the three pool singletons.
TEST_F(ObjectPanePoolFixture, EmptyingDefersTheDeletionAndDestroyingDeletesAtOnce) {
  PrepareObjectPanePools();
  DamageEffectObjectPool* gauges = DamageEffectObjectPool::GetInstance();
  NameObjectPool* labels = NameObjectPool::GetInstance();
  ASSERT_NE(gauges, nullptr);
  ASSERT_NE(labels, nullptr);
  ASSERT_NE(EffectObjectPool::GetInstance(), nullptr);
  gauges->Release(Gauge(1));
  gauges->Release(Gauge(2));
  auto* label = new NameObjectPane(1, "x", 1, 0, 0);
  refs.emplace_back(label->AsObject());
  labels->Release(label);

  // A second preparation empties the pools it finds: through the bin.
  const int32_t binned = harness.Bin()->Count();
  // Preparing again keeps the same instances but empties them: the two gauges and the label go to
  // the bin, so its count rises by 3.
  PrepareObjectPanePools();
  EXPECT_EQ(DamageEffectObjectPool::GetInstance(), gauges);
  EXPECT_EQ(gauges->CellCount(), 0);
  EXPECT_EQ(labels->CellCount(), 0);
  EXPECT_EQ(harness.Bin()->Count(), binned + 3);
  // The test expects every handle to be dead already, even while the bin still counts the three
  // panes.
  EXPECT_EQ(Alive(), 0);
  // The bin is purged here so that the zero count checked later can only come from pools that
  // delete directly.
  harness.Bin()->Purge();

  // Destroying a pool deletes what it holds at once.
  gauges->Release(Gauge(3));
  // DeleteObjectPanePools clears all three singletons and deletes gauge 3 itself, with nothing
  // passing through the bin.
  DeleteObjectPanePools();
  EXPECT_EQ(EffectObjectPool::GetInstance(), nullptr);
  EXPECT_EQ(DamageEffectObjectPool::GetInstance(), nullptr);
  EXPECT_EQ(NameObjectPool::GetInstance(), nullptr);
  EXPECT_EQ(harness.Bin()->Count(), 0);
  EXPECT_EQ(Alive(), 0);
}

// Each Acquire function takes an idle pane from its pool and resets it with the given arguments,
// or builds a new pane when none fits.
TEST_F(ObjectPanePoolFixture, AcquireResetsAnIdlePaneOrBuildsOne) {
  PrepareObjectPanePools();
  EffectObjectPool* effects = EffectObjectPool::GetInstance();
  DamageEffectObjectPool* gauges = DamageEffectObjectPool::GetInstance();
  NameObjectPool* labels = NameObjectPool::GetInstance();
  auto* frost = new EffectObjectPane(8, 30, 100, 3, 4);
  refs.emplace_back(frost->AsObject());
  effects->Release(frost);
  DamageEffectObjectPane* gauge = Gauge(40);
  gauges->Release(gauge);
  auto* label = new NameObjectPane(1, "old", 3, 0, 0);
  refs.emplace_back(label->AsObject());
  labels->Release(label);

  // Another effect number is built anew and leaves the idle pane alone.
  EffectObjectPane* fire = AcquireEffectPane(5, 12, 80, 6, 7);
  ASSERT_NE(fire, nullptr);
  EXPECT_NE(fire, frost);
  EXPECT_EQ(fire->GetEffectNumber(), 12);
  EXPECT_TRUE(effects->Holds(frost));
  // Effect 30 matches frost, which is reset: target 9, last argument 2 as cell X, and the one
  // before it, 1, as cell Y.
  EXPECT_EQ(AcquireEffectPane(9, 30, 50, 1, 2), frost);
  EXPECT_EQ(frost->GetTargetId(), 9u);
  EXPECT_EQ(frost->GetCellX(), 2u);
  EXPECT_EQ(frost->GetCellY(), 1u);
  EXPECT_EQ(effects->IdleCount(), 0);

  // Gauges and labels are taken whatever they showed.
  EXPECT_EQ(AcquireDamageEffectPane(11, 70, 5, 6), gauge);
  EXPECT_EQ(gauge->GetTargetId(), 11u);
  EXPECT_EQ(gauge->GetLevel(), 70);
  EXPECT_EQ(AcquireNamePane(12, "new name", 8, 5, 6), label);
  EXPECT_STREQ(label->GetName(), "new name");
  EXPECT_EQ(label->GetCellX(), 6u);
  NameObjectPane* second = AcquireNamePane(13, "b", 1, 0, 0);
  EXPECT_NE(second, label) << "an empty pool builds";
  // Acquired panes belong to the caller, so the test throws every one of them to the bin.
  for (Pane* p : std::initializer_list<Pane*>{fire, frost, gauge, label, second}) harness.Bin()->ThrowPane(p);
  DeleteObjectPanePools();
  // Without the pools the panes are built.
  EffectObjectPane* plain = AcquireEffectPane(1, 2, 3, 4, 5);
  ASSERT_NE(plain, nullptr);
  harness.Bin()->ThrowPane(plain);
}

}  // namespace
