/*
 * Tests RingBuffer, a queue of fixed-size records shared between threads. Put waits while the ring
 * is full and Get waits while it is empty, while TryPut never waits. Close makes every waiter and
 * every later Put fail, but records already stored stay readable. Threaded tests run under a
 * Watchdog so that a stuck wait aborts with a message, and Pause gives a thread time to show that
 * it stayed blocked.
 */
#include "core/ringbuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Watchdog.h"

TEST(RingBuffer, SecondPutIntoFullRingWaitsForGet) {
  Watchdog dog;
  // One record fills the ring, so the second Put has to wait.
  RingBuffer ring(sizeof(int), 1);
  int a = 1, b = 2, out = 0;
  ASSERT_TRUE(ring.Put(&a));
  std::atomic<bool> putDone{false};
  std::thread producer([&] {
    ring.Put(&b);
    putDone = true;
  });
  Pause();
  EXPECT_FALSE(putDone.load());
  ASSERT_TRUE(ring.Get(&out));
  EXPECT_EQ(out, 1);
  producer.join();
  EXPECT_TRUE(putDone.load());
  ASSERT_TRUE(ring.Get(&out));
  EXPECT_EQ(out, 2);
  EXPECT_TRUE(ring.IsEmpty());
}

TEST(RingBuffer, TryPutNeverWaitsAndFailsWhileFullOrClosed) {
  Watchdog dog;
  RingBuffer ring(sizeof(int), 2);
  int a = 1, b = 2, c = 3, out = 0;
  EXPECT_TRUE(ring.TryPut(&a));
  EXPECT_TRUE(ring.TryPut(&b));
  EXPECT_FALSE(ring.TryPut(&c));
  ASSERT_TRUE(ring.Get(&out));
  EXPECT_EQ(out, 1);
  EXPECT_TRUE(ring.TryPut(&c));
  ASSERT_TRUE(ring.Get(&out));
  ASSERT_TRUE(ring.Get(&out));
  EXPECT_EQ(out, 3) << "a record put without waiting keeps its place";
  ring.Close();
  EXPECT_FALSE(ring.TryPut(&a));
}

TEST(RingBuffer, GetFromEmptyRingWaitsForPut) {
  Watchdog dog;
  RingBuffer ring(sizeof(int), 2);
  std::atomic<int> got{0};
  std::thread consumer([&] {
    int v = 0;
    ring.Get(&v);
    got = v;
  });
  Pause();
  EXPECT_EQ(got.load(), 0);
  int v = 7;
  ring.Put(&v);
  consumer.join();
  EXPECT_EQ(got.load(), 7);
}

TEST(RingBuffer, WriteIndexWrapsToSlotZero) {
  RingBuffer ring(sizeof(int), 3);
  int out = 0;
  for (int v : {1, 2, 3}) ring.Put(&v);
  // Three Puts into three slots bring the write index back to 0. One Get and one Put move it to 1,
  // and four Gets in all leave the read index at 4 mod 3 = 1.
  EXPECT_EQ(ring.WriteIndex(), 0);
  ring.Get(&out);
  EXPECT_EQ(out, 1);
  int v = 4;
  ring.Put(&v);
  EXPECT_EQ(ring.WriteIndex(), 1);
  for (int want : {2, 3, 4}) {
    ring.Get(&out);
    EXPECT_EQ(out, want);
  }
  EXPECT_EQ(ring.ReadIndex(), 1);
}

TEST(RingBuffer, ProducersAndConsumerKeepEveryRecord) {
  Watchdog dog;
  RingBuffer ring(sizeof(long), 4);
  constexpr long kPerProducer = 5000;
  auto produce = [&](long base) {
    for (long i = 1; i <= kPerProducer; ++i) {
      long v = base + i;
      ring.Put(&v);
    }
  };
  std::thread p1(produce, 0), p2(produce, 1000000);
  long sum = 0, last1 = 0, last2 = 0;
  bool ordered = true;
  for (long i = 0; i < 2 * kPerProducer; ++i) {
    long v = 0;
    ring.Get(&v);
    sum += v;
    // Values above 1000000 come only from the second producer, so each value is checked against
    // the last value from its own producer.
    long& last = v > 1000000 ? last2 : last1;
    ordered = ordered && v > last;
    last = v;
  }
  p1.join();
  p2.join();
  EXPECT_TRUE(ordered);  // each producer's records come out in its order
  // Each producer adds 1 + … + 5000 = 12,502,500, and the second producer adds 5000 × 1000000 on
  // top of that.
  EXPECT_EQ(sum, 2 * (kPerProducer * (kPerProducer + 1) / 2) + kPerProducer * 1000000);
}

TEST(RingBuffer, BadSizesFailWithoutBlocking) {
  // Refused shapes are a zero or negative record size, a zero capacity, and 0x10000 records of
  // 0x10000 bytes (2^32 bytes in all). Each leaves Status at 2, and neither Put nor Get waits.
  for (auto [size, capacity] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 4}, std::pair{0x10000, 0x10000}}) {
    RingBuffer ring(size, capacity);
    EXPECT_EQ(ring.Status(), 2);
    int v = 0;
    EXPECT_FALSE(ring.Put(&v));
    EXPECT_FALSE(ring.Get(&v));
  }
  // Clears the fatal error these constructions raise, so later tests do not see it.
  ResetFatalErrorForTests();
}

TEST(RingBuffer, CloseReleasesEveryWaiterAndLeavesRecordsReadable) {
  Watchdog dog;
  RingBuffer full(sizeof(int), 1);
  int v = 5, out = 0;
  ASSERT_TRUE(full.Put(&v));
  std::vector<std::thread> putters;
  std::atomic<int> failedPuts{0};
  for (int i = 0; i < 3; ++i)
    putters.emplace_back([&] { failedPuts += !full.Put(&v); });
  RingBuffer empty(sizeof(int), 1);
  std::vector<std::thread> getters;
  std::atomic<int> failedGets{0};
  for (int i = 0; i < 2; ++i)
    getters.emplace_back([&] {
      int x = 0;
      failedGets += !empty.Get(&x);
    });
  // Lets the three putters and the two getters reach their waits before Close.
  Pause();
  full.Close();
  empty.Close();
  for (std::thread& t : putters) t.join();
  for (std::thread& t : getters) t.join();
  EXPECT_EQ(failedPuts.load(), 3);
  EXPECT_EQ(failedGets.load(), 2);
  EXPECT_FALSE(full.Put(&v));
  ASSERT_TRUE(full.Get(&out));  // what was in the ring is still there
  EXPECT_EQ(out, 5);
  // The ring is closed and now empty, so Get fails instead of waiting.
  EXPECT_FALSE(full.Get(&out));
}
