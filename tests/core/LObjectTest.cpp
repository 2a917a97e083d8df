#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "core/Error.h"
#include "core/LObject.h"

namespace {
struct Base : LObject {
  DECLARE_CLASSINFO()
};
struct Derived : Base {
  DECLARE_CLASSINFO()
  static LObject* Create() { return new Derived; }
};
const ClassInfo Base::classInfo{nullptr, &LObject::classInfo};
const ClassInfo Derived::classInfo{&Derived::Create, &Base::classInfo};

struct Probe : LObject {
  int32_t a;
  char bytes[32];
};
}  // namespace

TEST(LObject, LivenessFollowsLifeAndMarkDead) {
  Derived* d = new Derived;
  EXPECT_TRUE(d->IsAlive());
  EXPECT_TRUE(LObject::IsAlive(d));
  d->MarkDead();
  EXPECT_FALSE(d->IsAlive());
  EXPECT_FALSE(LObject::IsAlive(d));
  LObject* stale = d;
  uint64_t serial = d->Serial();
  delete d;
  // Never dereferences the stale pointer: the registry answers.
  EXPECT_FALSE(LObject::IsAlive(stale));
  EXPECT_FALSE(LObject::IsAlive(stale, serial));
  EXPECT_FALSE(LObject::IsAlive(nullptr));
}

TEST(LObject, LiveRefRejectsReusedAddress) {
  auto* a = new Derived;
  LiveRef<Derived> ref(a);
  EXPECT_EQ(ref.Get(), a);
  // Deleted through a copy the compiler cannot trace: the reference keeps
  // the stale address on purpose (the registry answers for it, nothing reads
  // through it), which GCC 12 would otherwise report as a use after free.
  Derived* volatile doomed = a;
  delete doomed;
  auto* b = new Derived;  // may land on a's address
  EXPECT_EQ(ref.Get(), nullptr);
  delete b;
}

// The fault class the serial exists for: a second object built in the first
// one's storage takes its address, so the bare check answers for the new one.
TEST(LObject, OnlyTheSerialTellsAGoneObjectFromOneAtItsAddress) {
  alignas(Derived) unsigned char storage[sizeof(Derived)];
  Derived* first = ::new (storage) Derived;
  const LiveRef<Derived> ref(first);
  const uint64_t serial = first->Serial();
  first->~Derived();
  EXPECT_EQ(ref.Get(), nullptr);
  Derived* second = ::new (storage) Derived;
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  EXPECT_TRUE(LObject::IsAlive(first));  // the stale pointer looks alive
  EXPECT_FALSE(LObject::IsAlive(first, serial));
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_FALSE(ref == LiveRef<Derived>(second));
  EXPECT_EQ(LiveRef<Derived>(second).Get(), second);
  second->~Derived();
}

// Thousands of objects: the registry grows several times, and removals in
// shuffled order close gaps in every part of it, the wrap at its end included.
TEST(LObject, RegistryKeepsAnswersThroughGrowthAndChurn) {
  std::mt19937 rng(7);
  std::vector<std::pair<Derived*, uint64_t>> live;
  std::vector<std::pair<LObject*, uint64_t>> gone;
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 3000; ++i) {
      auto* d = new Derived;
      live.emplace_back(d, d->Serial());
    }
    std::shuffle(live.begin(), live.end(), rng);
    gone.clear();
    while (live.size() > 1000 * static_cast<size_t>(round + 1)) {
      Derived* volatile doomed = live.back().first;
      gone.emplace_back(doomed, live.back().second);
      delete doomed;
      live.pop_back();
    }
    // Nothing was built since the deletions, so no address was taken again.
    for (const auto& [p, serial] : gone) {
      ASSERT_FALSE(LObject::IsAlive(p)) << round;
      ASSERT_FALSE(LObject::IsAlive(p, serial)) << round;
    }
    for (const auto& [p, serial] : live) {
      ASSERT_TRUE(LObject::IsAlive(p)) << round;
      ASSERT_TRUE(LObject::IsAlive(p, serial)) << round;
      ASSERT_FALSE(LObject::IsAlive(p, serial + 1)) << round;
    }
  }
  for (const auto& entry : live) delete entry.first;
}

// Other threads build and destroy objects while one asks about its own:
// each keeps exact answers. Run under ThreadSanitizer with the thread tests.
TEST(ThreadsAndTheLiveRegistry, ObjectsComeAndGoOnSeveralThreads) {
  constexpr int kThreads = 4, kRounds = 200, kBatch = 40;
  std::vector<int> faults(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&faults, t] {
      for (int round = 0; round < kRounds; ++round) {
        std::vector<std::pair<Derived*, uint64_t>> mine;
        for (int i = 0; i < kBatch; ++i) {
          auto* d = new Derived;
          mine.emplace_back(d, d->Serial());
        }
        for (const auto& [p, serial] : mine) faults[t] += !LObject::IsAlive(p, serial);
        for (const auto& [p, serial] : mine) {
          Derived* volatile doomed = p;
          delete doomed;
          faults[t] += LObject::IsAlive(p, serial);
        }
      }
    });
  }
  for (std::thread& th : threads) th.join();
  EXPECT_EQ(faults, std::vector<int>(kThreads, 0));
}

TEST(LObject, ClassRecords) {
  EXPECT_TRUE(Derived::classInfo.IsDerivedFrom(&Derived::classInfo));
  EXPECT_TRUE(Derived::classInfo.IsDerivedFrom(&LObject::classInfo));
  EXPECT_FALSE(LObject::classInfo.IsDerivedFrom(&Base::classInfo));
  EXPECT_EQ(LObject::classInfo.CreateInstance(), nullptr);
  LObject* made = Derived::classInfo.CreateInstance();
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->IsKindOf(&Base::classInfo));
  delete made;
}

TEST(LObject, AllocationIsZeroFilledBeforeConstruction) {
  void* raw = LObject::operator new(sizeof(Probe), 0);
  unsigned char zero[sizeof(Probe)] = {};
  EXPECT_EQ(std::memcmp(raw, zero, sizeof(Probe)), 0);
  LObject::operator delete(raw);
}

TEST(Singleton, PublishesAndClearsItsInstance) {
  struct One : Singleton<One> {};
  EXPECT_EQ(One::GetInstance(), nullptr);
  {
    One one;
    EXPECT_EQ(One::GetInstance(), &one);
  }
  EXPECT_EQ(One::GetInstance(), nullptr);
}

TEST(FatalError, SetFailedRecordsStatusAndCode) {
  ResetFatalErrorForTests();
  EXPECT_EQ(GetFatalError(), 0);
  Derived d;
  d.SetFailed();
  EXPECT_EQ(d.Status(), 2);
  EXPECT_EQ(GetFatalError(), 2);
  ResetFatalErrorForTests();
}
