/*
 * Tests StringPool. Alloc rounds a request up to a size class, which SizeClassOf reads back from
 * the pointer. Free returns the buffer to that class's stack for later reuse and refuses pointers
 * it did not hand out or already holds. Requests above 65536 keep their exact size and are never
 * pooled.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/Error.h"
#include "core/StringPool.h"

TEST(StringPool, SizeClasses) {
  StringPool pool;
  struct Case {
    size_t n;
    uint32_t cls;
  };
  // Up to 65536 a request rounds up to a power of two of at least 16 (100 → 128, 1025 → 2048);
  // above that the class is the request itself.
  const Case cases[] = {{0, 16},    {1, 16},      {16, 16},     {17, 32},     {100, 128},   {1024, 1024},
                        {1025, 2048}, {40000, 65536}, {65536, 65536}, {65537, 65537}, {200000, 200000}};
  for (const Case& c : cases) {
    char* p = pool.Alloc(c.n);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(StringPool::SizeClassOf(p), c.cls) << c.n;
    std::memset(p, 'x', c.cls + 4);  // the class and the spare bytes are usable
    EXPECT_TRUE(pool.Free(p));
  }
  // One, not two: the 65536 request reused the buffer freed after the 40000 one.
  EXPECT_EQ(pool.PooledCount(65536), 1);
  EXPECT_EQ(pool.PooledCount(65537), -1);  // large buffers are never pooled
}

TEST(StringPool, ReusesLastInFirstOut) {
  StringPool pool;
  char* a = pool.Alloc(20);
  char* b = pool.Alloc(30);
  EXPECT_NE(a, b);
  pool.Free(a);
  pool.Free(b);
  // Both requests fall in class 32, like 20 and 30 did, and b, freed last, comes back first.
  EXPECT_EQ(pool.Alloc(17), b);
  EXPECT_EQ(pool.Alloc(32), a);
  EXPECT_EQ(pool.PooledCount(32), 0);
  pool.Free(a);
  pool.Free(b);
}

TEST(StringPool, RefusesForeignAndTwiceFreedPointers) {
  StringPool pool, other;
  char array[64] = {};
  EXPECT_FALSE(pool.Free(array + 16));
  EXPECT_FALSE(pool.Free(nullptr));
  char* p = pool.Alloc(10);
  EXPECT_FALSE(other.Free(p));  // another pool's buffer
  EXPECT_FALSE(pool.Free(p + 1));
  EXPECT_TRUE(pool.Free(p));
  EXPECT_FALSE(pool.Free(p));  // already back in the pool
  EXPECT_EQ(pool.PooledCount(16), 1);
  // A double free would hand the same buffer out twice.
  char* x = pool.Alloc(10);
  char* y = pool.Alloc(10);
  EXPECT_NE(x, y);
  pool.Free(x);
  pool.Free(y);
  char* big = pool.Alloc(70000);
  EXPECT_TRUE(pool.Free(big));
  EXPECT_FALSE(pool.Free(big));
}

TEST(StringPool, StackGrowsBy1024) {
  StringPool pool;
  std::vector<char*> bufs;
  for (int i = 0; i < 1025; ++i) bufs.push_back(pool.Alloc(64));
  for (char* b : bufs) ASSERT_TRUE(pool.Free(b));
  EXPECT_EQ(pool.PooledCount(64), 1025);
  // 1025 entries pass one step of 1024, so the stack grows once, to 2048.
  EXPECT_EQ(pool.StackCapacity(64), 2048);
}

TEST(StringPool, RefusesSizesItCannotDescribe) {
  StringPool pool;
  Error* caught = nullptr;
  try {
    pool.Alloc(size_t{1} << 33);
  } catch (Error* e) {
    caught = e;
  }
  ASSERT_NE(caught, nullptr);
  EXPECT_STREQ(caught->Message(), "alloc ptr ");
  delete caught;
}
