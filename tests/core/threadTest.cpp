#include "core/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "Watchdog.h"

namespace {

// What a worker did, kept outside it so that it can be read after the
// worker is gone.
struct Journal {
  std::mutex lock;
  std::vector<intptr_t> async;
  std::atomic<int> wakes{0};
  std::atomic<int> signalled{0};
  Semaphore entered;  // released when the blocking command starts
  Semaphore proceed;  // lets the blocking command finish

  std::vector<intptr_t> Async() {
    std::lock_guard<std::mutex> g(lock);
    return async;
  }
};

constexpr intptr_t kBlockCode = 50;

class Worker : public Thread {
 public:
  Worker(Journal* journal, int32_t capacity = 8) : Thread(capacity), journal_(journal) {
    AddWaitHandle(&extra);
  }
  ~Worker() override { Stop(); }

  Semaphore extra;

 protected:
  void HandleAsync(intptr_t code, intptr_t a, intptr_t b) override {
    {
      std::lock_guard<std::mutex> g(journal_->lock);
      journal_->async.push_back(code);
    }
    if (code == kBlockCode) {
      journal_->entered.Release();
      journal_->proceed.Acquire();
    }
    (void)a;
    (void)b;
  }
  intptr_t HandleSync(intptr_t code, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
    if (code == 2) return a;  // hands back a pointer
    return code * 10000 + a * 1000 + b * 100 + c * 10 + d;
  }
  void OnHandleSignaled(int32_t index) override {
    if (index == 1) ++journal_->signalled;
  }
  void AfterWake() override { ++journal_->wakes; }

 private:
  Journal* journal_;
};

}  // namespace

TEST(Thread, SynchronousCommandReturnsItsReply) {
  Watchdog dog;
  Journal j;
  Worker w(&j);
  w.Start();
  ReplyEvent* e1 = w.SendCommand(5, 1, 2, 3, 4);
  int target = 42;
  ReplyEvent* e2 = w.SendCommand(2, reinterpret_cast<intptr_t>(&target), 0, 0, 0);
  ASSERT_NE(e1, nullptr);
  ASSERT_NE(e2, nullptr);
  EXPECT_EQ(w.TakeReply(e2), reinterpret_cast<intptr_t>(&target));
  EXPECT_EQ(w.TakeReply(e1), 51234);
  EXPECT_EQ(w.PendingReplies(), 0);
  int stranger = 0;
  EXPECT_EQ(w.TakeReply(reinterpret_cast<ReplyEvent*>(&stranger)), 0);  // not one of its events
}

TEST(Thread, PostedCommandsRunInOrderAndStopCodeEndsTheLoop) {
  Watchdog dog;
  Journal j;
  Worker w(&j);
  w.Start();
  for (intptr_t code : {10, 11, 12}) w.PostCommand(code, 0, 0);
  w.Sync();
  EXPECT_EQ(j.Async(), (std::vector<intptr_t>{10, 11, 12}));
  w.PostCommand(Thread::kStopCode, 0, 0);
  w.PostCommand(20, 0, 0);  // stays queued
  WaitUntil([&] { return w.IsStopped(); });
  EXPECT_EQ(j.Async(), (std::vector<intptr_t>{10, 11, 12}));
}

TEST(Thread, DestroyedWhileIdleOrNeverStarted) {
  Watchdog dog;
  Journal j;
  { Worker never(&j); }
  {
    Worker idle(&j);
    idle.Start();
    idle.Sync();
  }
  EXPECT_TRUE(j.Async().empty());
}

TEST(Thread, DestroyedWhileBusyLeavesQueuedCommands) {
  Watchdog dog;
  Journal j;
  auto* w = new Worker(&j);
  w->Start();
  w->PostCommand(kBlockCode, 0, 0);
  for (intptr_t code : {51, 52, 53}) w->PostCommand(code, 0, 0);
  ReplyEvent* unanswered = w->SendCommand(5, 0, 0, 0, 0);
  ASSERT_NE(unanswered, nullptr);
  j.entered.Acquire();
  std::thread release([&] {
    Pause(10);
    j.proceed.Release();
  });
  delete w;  // waits for the command in hand, then the worker ends
  release.join();
  EXPECT_EQ(j.Async(), (std::vector<intptr_t>{kBlockCode}));
}

TEST(Thread, SuspendParksUntilStart) {
  Watchdog dog;
  Journal j;
  Worker w(&j);
  w.Start();
  w.Suspend();
  EXPECT_TRUE(w.IsParked());
  const size_t before = j.Async().size();  // the wake-up command of Suspend
  w.PostCommand(7, 0, 0);
  Pause();
  EXPECT_EQ(j.Async().size(), before);
  w.Start();
  w.Sync();
  EXPECT_EQ(j.Async().back(), 7);
}

TEST(Thread, OwnHandlesAndWaitTimeoutWakeTheWorker) {
  Watchdog dog;
  Journal j;
  Worker w(&j);
  w.Start();
  w.extra.Release();
  WaitUntil([&] { return j.signalled.load() == 1; });
  w.SetWaitTimeout(1);
  w.PostCommand(0, 0, 0);  // wakes the worker so that it takes the new timeout
  const int wakes = j.wakes.load();
  WaitUntil([&] { return j.wakes.load() >= wakes + 3; });
}

TEST(Thread, BadQueueCapacityFails) {
  Journal j;
  Worker w(&j, 0);
  EXPECT_EQ(w.Status(), 2);
  w.Start();
  EXPECT_FALSE(w.PostCommand(3, 0, 0));
  EXPECT_EQ(w.SendCommand(3, 0, 0, 0, 0), nullptr);
  ResetFatalErrorForTests();
}
