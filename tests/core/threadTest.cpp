/*
 * Tests Thread, a worker driven by a command queue. PostCommand queues work for HandleAsync, and
 * SendCommand queues a call that HandleSync answers through a ReplyEvent read back with TakeReply.
 * Start, Suspend, Stop and kStopCode control the loop. Worker logs what it handled into a Journal
 * that outlives it, and kBlockCode holds it inside one command, so a test can fill its queue,
 * suspend it or destroy it while it is busy. ThreadHang runs sequences that must end, each under
 * its own watchdog.
 */
#include "core/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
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
  // AfterWake bumps this each time the worker wakes; the timeout test waits for three more wakes.
  std::atomic<int> wakes{0};
  std::atomic<int> signalled{0};
  Semaphore entered;  // released when the blocking command starts
  Semaphore proceed;  // lets the blocking command finish

  // Copies under the lock, because the worker thread may be appending at the same time.
  std::vector<intptr_t> Async() {
    std::lock_guard<std::mutex> g(lock);
    return async;
  }
};

constexpr intptr_t kBlockCode = 50;

class Worker : public Thread {
 public:
  // capacity sizes the command queue. With postsWait false, a post to a full queue fails at once
  // instead of waiting, as the test of an unstarted worker shows.
  Worker(Journal* journal, int32_t capacity = 8, bool postsWait = true)
      : Thread(capacity, postsWait), journal_(journal) {
    // OnHandleSignaled sees the handle added here as index 1: releasing extra raises signalled to
    // 1.
    AddWaitHandle(&extra);
  }
  // Stops here while Worker's overrides and extra still exist; by the time the base destructor
  // runs they are gone.
  ~Worker() override { Stop(); }

  Semaphore extra;

 protected:
  void HandleAsync(intptr_t code, intptr_t a, intptr_t b) override {
    {
      std::lock_guard<std::mutex> g(journal_->lock);
      journal_->async.push_back(code);
    }
    // kBlockCode holds the worker inside this command until the test releases proceed, giving the
    // test a fixed moment at which the worker is busy.
    if (code == kBlockCode) {
      journal_->entered.Release();
      journal_->proceed.Acquire();
    }
    (void)a;
    (void)b;
  }
  intptr_t HandleSync(intptr_t code, intptr_t a, intptr_t b, intptr_t c, intptr_t d) override {
    if (code == 2) return a;  // hands back a pointer
    // Packs the arguments as decimal digits: code 5 with 1, 2, 3, 4 gives 51234.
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
  // Replies can be taken in any order, and each ReplyEvent carries its own value.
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
  // IsStopped turns true once the stop code ends the loop; command 20 behind it is never handled.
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
  // Waits until the worker is inside kBlockCode, so the delete below finds it busy; the helper
  // thread releases it after 10 ms.
  j.entered.Acquire();
  std::thread release([&] {
    Pause(10);
    j.proceed.Release();
  });
  delete w;  // waits for the command in hand, then the worker ends
  release.join();
  // Only the command in hand ran: 51, 52, 53 and the send were dropped.
  EXPECT_EQ(j.Async(), (std::vector<intptr_t>{kBlockCode}));
}

TEST(Thread, SuspendParksUntilStart) {
  Watchdog dog;
  Journal j;
  Worker w(&j);
  w.Start();
  w.Suspend();
  // Suspend returns with the worker parked, and commands posted after that wait until Start.
  EXPECT_TRUE(w.IsParked());
  const size_t before = j.Async().size();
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
  // A timeout of 1 makes the worker wake again and again with no command; the wait below needs
  // three more wakes.
  w.SetWaitTimeout(1);
  w.PostCommand(0, 0, 0);  // wakes the worker so that it takes the new timeout
  const int wakes = j.wakes.load();
  WaitUntil([&] { return j.wakes.load() >= wakes + 3; });
}

TEST(Thread, WithoutWaitingPostsAFullQueueRefusesAtOnceAndTakesAgainOnceDrained) {
  // A worker that is not started keeps its queue full; a waiting post would
  // hang here (the watchdog ends the run).
  Watchdog dog;
  Journal journal;
  Worker worker(&journal, 2, false);
  EXPECT_TRUE(worker.PostCommand(3, 0, 0));
  EXPECT_TRUE(worker.PostCommand(4, 0, 0));
  // Two commands fill the queue of the unstarted worker, so the third post and the send are
  // refused at once.
  EXPECT_FALSE(worker.PostCommand(5, 0, 0));
  EXPECT_EQ(worker.SendCommand(2, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(worker.PendingReplies(), 0) << "a refused send leaves no reply entry";
  worker.Start();
  while (!worker.PostCommand(6, 0, 0)) std::this_thread::yield();
  while (journal.Async().size() < 3) std::this_thread::yield();
  EXPECT_EQ(journal.Async(), (std::vector<intptr_t>{3, 4, 6}));
}

TEST(Thread, BadQueueCapacityFails) {
  Journal j;
  Worker w(&j, 0);
  // A zero capacity fails construction with Status 2. After that nothing is accepted even once
  // started, and the fatal error is cleared for later tests.
  EXPECT_EQ(w.Status(), 2);
  w.Start();
  EXPECT_FALSE(w.PostCommand(3, 0, 0));
  EXPECT_EQ(w.SendCommand(3, 0, 0, 0, 0), nullptr);
  ResetFatalErrorForTests();
}

namespace {

// Each case hung forever before its mend; the watchdog turns a hang into a
// failure that names the case.
struct HangCase {
  const char* name;
  void (*run)();
};

void StartSuspendCycles() {
  Journal j;
  Worker w(&j);
  for (int i = 0; i < 500; ++i) {
    w.Start();
    w.Suspend();
    // Each Suspend must leave the worker parked, cycle after cycle.
    ASSERT_TRUE(w.IsParked()) << "cycle " << i;
  }
  w.Start();
  w.Sync();
}

void SuspendWhileQueueIsFull() {
  Journal j;
  Worker w(&j, 1);
  w.Start();
  w.PostCommand(kBlockCode, 0, 0);
  j.entered.Acquire();
  w.PostCommand(60, 0, 0);  // the queue is full now
  std::thread suspender([&] { w.Suspend(); });
  // Not a pause: on a loaded machine the suspender may not have asked yet.
  while (!w.IsSuspendRequested()) std::this_thread::yield();
  j.proceed.Release();  // the worker parks before it takes the queued record
  suspender.join();
  EXPECT_TRUE(w.IsParked());
  // Only the command in hand ran before the worker parked; 60 runs after the next Start.
  EXPECT_EQ(j.Async(), (std::vector<intptr_t>{kBlockCode}));
  w.Start();
  w.Sync();
  EXPECT_EQ(j.Async(), (std::vector<intptr_t>{kBlockCode, 60}));
}

void CommandsAfterStop() {
  Journal j;
  Worker w(&j, 2);
  w.Start();
  w.Stop();
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(w.PostCommand(70, 0, 0));
  EXPECT_EQ(w.SendCommand(71, 0, 0, 0, 0), nullptr);
  // Sync on a stopped worker returns instead of waiting for an answer.
  w.Sync();
  EXPECT_TRUE(j.Async().empty());
}

void ReplyQueuedBehindStopCode() {
  Journal j;
  Worker w(&j);
  w.Start();
  w.PostCommand(kBlockCode, 0, 0);
  j.entered.Acquire();
  w.PostCommand(Thread::kStopCode, 0, 0);
  ReplyEvent* stranded = w.SendCommand(5, 1, 2, 3, 4);
  ASSERT_NE(stranded, nullptr);
  j.proceed.Release();
  // The reply behind the stop code is never computed: TakeReply returns 0 and removes the entry
  // rather than waiting.
  EXPECT_EQ(w.TakeReply(stranded), 0);
  EXPECT_EQ(w.PendingReplies(), 0);
}

const HangCase kHangCases[] = {
    {"StartAndSuspendInALoop", StartSuspendCycles},
    {"SuspendWhileTheQueueIsFull", SuspendWhileQueueIsFull},
    {"CommandsAfterStop", CommandsAfterStop},
    {"ReplyQueuedBehindTheStopCode", ReplyQueuedBehindStopCode},
};

}  // namespace

class ThreadHang : public testing::TestWithParam<HangCase> {};

TEST_P(ThreadHang, Ends) {
  // Each case gets its own 10-second watchdog named after it, so a hang aborts with that name.
  Watchdog dog(10, GetParam().name);
  GetParam().run();
}

INSTANTIATE_TEST_SUITE_P(Thread, ThreadHang, testing::ValuesIn(kHangCases),
                         [](const testing::TestParamInfo<HangCase>& info) { return std::string(info.param.name); });

// Producers post and send while another thread keeps suspending and
// restarting the worker: every command is handled once and every reply
// carries its own values.
TEST(Thread, StressProducersWithSuspendCycles) {
  Watchdog dog(60);
  Journal j;
  std::atomic<int> handled{0};
  class Counter : public Worker {
   public:
    // A queue of four makes the producers wait often while the cycler suspends the worker.
    Counter(Journal* j, std::atomic<int>* handled) : Worker(j, 4), handled_(handled) {}
    ~Counter() override { Stop(); }

   protected:
    void HandleAsync(intptr_t, intptr_t, intptr_t) override { ++*handled_; }

   private:
    std::atomic<int>* handled_;
  } w(&j, &handled);
  w.Start();
  constexpr int kProducers = 3;
  constexpr int kPerProducer = 400;
  std::atomic<bool> producing{true};
  std::atomic<int> badReplies{0};
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) {
        ASSERT_TRUE(w.PostCommand(80, p, i));
        if (i % 8 == 0) {
          ReplyEvent* e = w.SendCommand(3, p, i % 10, 0, 0);
          ASSERT_NE(e, nullptr);
          // The expected reply is 3 × 10000 + p × 1000 + (i % 10) × 100; for example, p = 2 and i
          // = 16 give 30000 + 2000 + 600 = 32600.
          if (w.TakeReply(e) != 30000 + p * 1000 + (i % 10) * 100) ++badReplies;
        }
      }
    });
  }
  std::thread cycler([&] {
    while (producing.load()) {
      w.Suspend();
      std::this_thread::yield();
      w.Start();
    }
  });
  for (std::thread& t : producers) t.join();
  producing.store(false);
  cycler.join();
  // The cycler may have stopped right after a Suspend, so the worker is started once more before
  // Sync.
  w.Start();
  w.Sync();
  // Every post was accepted, so the count must reach 3 × 400 = 1200.
  EXPECT_EQ(handled.load(), kProducers * kPerProducer);
  EXPECT_EQ(badReplies.load(), 0);
  EXPECT_EQ(w.PendingReplies(), 0);
}
