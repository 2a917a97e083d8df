/*
 * Tests PointQueue, a ring of coordinate pairs that can be pushed at the back and popped from
 * either end, and Queue, a ring of fixed-size records. Both report full and empty through their
 * return values and never overwrite held entries.
 */
#include <gtest/gtest.h>

#include "core/Queue.h"

TEST(PointQueue, Holds399WherevertheHeadIs) {
  // Push and pop pairs first move the head to each start position. Whatever that position is, 399
  // pairs fit and the 400th push is refused.
  for (int32_t start : {0, 1, 250, 399}) {
    SCOPED_TRACE(start);
    PointQueue q;
    PointQueue::Pair p;
    for (int32_t i = 0; i < start; ++i) {
      ASSERT_EQ(q.PushBack(i, i), 1);
      ASSERT_EQ(q.PopFront(&p), 1);
    }
    for (int32_t i = 0; i < 399; ++i) ASSERT_EQ(q.PushBack(i, -i), 1) << i;
    EXPECT_EQ(q.PushBack(1000, 1000), 0);
    for (int32_t i = 0; i < 399; ++i) {
      ASSERT_EQ(q.PopFront(&p), 1);
      EXPECT_EQ(p.a, i);
      EXPECT_EQ(p.b, -i);
    }
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.PopFront(&p), 0);
    EXPECT_EQ(q.PopBack(&p), 0);
  }
}

TEST(PointQueue, BothEndsAndWrap) {
  PointQueue q;
  PointQueue::Pair p{};
  q.PushBack(1, 1);
  q.PushBack(2, 2);
  q.PushBack(3, 3);
  ASSERT_EQ(q.PopFront(&p), 1);
  EXPECT_EQ(p.a, 1);
  ASSERT_EQ(q.PopBack(&p), 1);
  EXPECT_EQ(p.a, 3);
  EXPECT_FALSE(q.IsEmpty());
  ASSERT_EQ(q.PopBack(&p), 1);
  EXPECT_EQ(p.a, 2);
  EXPECT_TRUE(q.IsEmpty());

  // PopBack with the tail at 0 takes slot 399.
  q.Clear();
  for (int32_t i = 0; i < 399; ++i) q.PushBack(i, 0);
  for (int32_t i = 0; i < 399; ++i) q.PopFront(&p);
  ASSERT_EQ(q.PushBack(77, 0), 1);  // slot 399; the tail wraps to 0
  PointQueue copy;
  // Assignment copies the whole ring, so popping the copy leaves the original holding its entry.
  copy = q;
  ASSERT_EQ(copy.PopBack(&p), 1);
  EXPECT_EQ(p.a, 77);
  EXPECT_TRUE(copy.IsEmpty());
  EXPECT_FALSE(q.IsEmpty());  // the copy is independent
}

TEST(Queue, RingOfRecordsRefusesOverflowAndUnderflow) {
  // Four 8-byte slots, yet only three records fit, and a fourth push is refused. Three rounds
  // carry the positions around the buffer's end.
  Queue q(sizeof(int64_t), 4);
  int64_t v = 0;
  EXPECT_TRUE(q.IsEmpty());
  EXPECT_FALSE(q.Pop(&v));
  for (int round = 0; round < 3; ++round) {  // wraps around the buffer
    for (int64_t i = 0; i < 3; ++i) {
      int64_t r = round * 10 + i;
      ASSERT_TRUE(q.Push(&r));
    }
    int64_t extra = 99;
    EXPECT_FALSE(q.Push(&extra));  // would overwrite the oldest
    for (int64_t i = 0; i < 3; ++i) {
      ASSERT_TRUE(q.Pop(&v));
      EXPECT_EQ(v, round * 10 + i);
    }
    EXPECT_TRUE(q.IsEmpty());
  }
}
