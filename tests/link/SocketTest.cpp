// The link's base class itself: its buffer pool, the application-wide link
// and the transfer-mode rule every link applies before sending.
#include <gtest/gtest.h>

#include <cstring>

#include "core/EventDispatcher.h"
#include "core/StringPool.h"
#include "link/Socket.h"

namespace {

// Nothing but the base: every link operation is empty.
class BareLink : public Socket {
 public:
  using Socket::Socket;
  void SetIsTransferServer(bool) override {}
  void OpenPort(int8_t, uint32_t) override {}
  void ClosePort() override {}
  uint32_t IsConnected(bool*) override { return 0; }
  void TransferServer(uint32_t, uint16_t) override {}
  void HandleIncomingPacket() override {}
  int32_t SendPacket(const uint8_t*, int16_t) override { return 0; }
  void DoGetRawBytes(bool) override {}
  void SendText(const char*) override {}
  void SendByte(uint8_t) override {}
  void SetServerMode(bool) override {}
  void SetCryptKey(int32_t, const uint8_t*) override {}
  void SetCryptFunc(uint32_t) override {}
  void OnConnectionLost() override {}
};

class CountingPool : public PacketBufferPool {
 public:
  explicit CountingPool(int* deleted) : deleted_(deleted) {}
  ~CountingPool() override { ++*deleted_; }
  uint8_t* TakeBuffer(size_t) override { return nullptr; }
  void GiveBack(uint8_t*) override {}

 private:
  int* deleted_;
};

TEST(Socket, TransferModeHoldsBackEverythingButTheTransferPacket) {
  const uint8_t walk[] = {0x06, 1};
  const uint8_t transfer[] = {Socket::kTransferOpcode, 'a'};
  struct Case {
    bool mode;
    const uint8_t* data;
    int16_t length;
    bool blocks;
  };
  const Case cases[] = {
      {true, walk, 2, true},       {true, walk, 1, true},      {true, transfer, 2, false},
      {true, transfer, 1, false},  {false, walk, 2, false},    {false, transfer, 2, false},
      {true, walk, 0, false},      {true, walk, -1, false},    {true, nullptr, 2, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Socket::TransferModeBlocks(c.mode, c.data, c.length), c.blocks)
        << c.mode << " " << (c.data ? c.data[0] : -1) << " " << c.length;
}

TEST(Socket, OwnPoolHandsOutAndTakesBackPacketBuffers) {
  BareLink link;
  auto* pool = dynamic_cast<StringPool*>(link.GetPool());
  ASSERT_NE(pool, nullptr) << "without a pool of its own the link makes a StringPool";
  uint8_t* a = pool->TakeBuffer(100);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(StringPool::SizeClassOf(a), 128u);
  std::memset(a, 0x5A, 101);  // the spare byte behind n - 1 is there for a NUL
  const int32_t before = pool->PooledCount(128);
  pool->GiveBack(a);
  EXPECT_EQ(pool->PooledCount(128), before + 1);
  EXPECT_EQ(pool->TakeBuffer(120), a);  // the same class comes back first
  pool->GiveBack(a);
  pool->GiveBack(a);  // a second give-back is ignored
  EXPECT_EQ(pool->PooledCount(128), before + 1);
}

TEST(Socket, TheLinkOwnsExactlyOnePool) {
  int deleted = 0;
  {
    auto* first = new CountingPool(&deleted);
    BareLink link(first);
    EXPECT_EQ(link.GetPool(), first);
    link.SetPool(first);  // the same pool again: kept, not deleted
    EXPECT_EQ(deleted, 0);
    link.SetPool(new CountingPool(&deleted));
    EXPECT_EQ(deleted, 1);
    link.SetPool(nullptr);  // never left without a pool
    EXPECT_EQ(deleted, 2);
    EXPECT_NE(dynamic_cast<StringPool*>(link.GetPool()), nullptr);
    link.SetPool(new CountingPool(&deleted));
  }
  EXPECT_EQ(deleted, 3);
}

// A pool whose buffers are real, and which notes how many it had back when
// it went: a give-back after that would reach freed memory.
struct ReceivedPoolLog {
  int taken = 0;
  int given = 0;
  int givenWhenDeleted = -1;
};

class ReceivedPool : public PacketBufferPool {
 public:
  explicit ReceivedPool(ReceivedPoolLog& log) : log_(log) {}
  ~ReceivedPool() override { log_.givenWhenDeleted = log_.given; }
  uint8_t* TakeBuffer(size_t n) override {
    ++log_.taken;
    return new uint8_t[n];
  }
  void GiveBack(uint8_t* buffer) override {
    ++log_.given;
    delete[] buffer;
  }

 private:
  ReceivedPoolLog& log_;
};

// Received data queued for the main loop, as a link's worker leaves it.
void QueueReceived(EventDispatcher& dispatcher, PacketBufferPool& pool, int count) {
  for (int i = 0; i < count; ++i) {
    Event e;
    e.kind = kLinkData;
    e.length = 2;
    e.buffer = pool.TakeBuffer(3);
    e.buffer[0] = 0x40;
    e.bufferPool = &pool;
    dispatcher.Enqueue(e);
  }
}

// A link that ends, or whose pool is replaced, while received data of its
// pool still wait in the queue takes them along before the pool goes; data
// of another pool and the link's notices stay queued.
TEST(Socket, QueuedReceivedDataNeverOutliveTheirPool) {
  EventDispatcher dispatcher;
  ReceivedPoolLog other;
  ReceivedPool otherPool(other);
  for (const bool replaced : {false, true}) {
    ReceivedPoolLog log;
    auto* link = new BareLink(new ReceivedPool(log));
    QueueReceived(dispatcher, *link->GetPool(), 5);
    QueueReceived(dispatcher, otherPool, 1);
    Event notice;
    notice.kind = kLinkData;
    notice.notice = 0x20;
    dispatcher.Enqueue(notice);
    if (replaced) {
      link->SetPool(nullptr);
    } else {
      delete link;
      link = nullptr;
    }
    EXPECT_EQ(log.givenWhenDeleted, 5) << replaced;
    EXPECT_EQ(log.taken, log.given) << replaced;
    EXPECT_EQ(dispatcher.QueuedCount(), replaced ? 4u : 2u) << replaced;
    delete link;
  }
  dispatcher.RunOnce();
  EXPECT_EQ(other.given, 2);
  EXPECT_EQ(dispatcher.QueuedCount(), 0u);
}

TEST(Socket, TheApplicationLinkIsClearedOnlyByItsOwnEnd) {
  ASSERT_EQ(Socket::GetLink(), nullptr);
  auto* link = new BareLink;
  Socket::SetLink(link);
  { BareLink other; }  // another link ending leaves the application's alone
  EXPECT_EQ(Socket::GetLink(), link);
  delete link;
  EXPECT_EQ(Socket::GetLink(), nullptr);

  BareLink kept;
  Socket::SetLink(&kept);
  Socket::SetLink(nullptr);
  EXPECT_EQ(Socket::GetLink(), nullptr);
}

TEST(Socket, BaseDefaultsAndClassRecord) {
  BareLink link;
  EXPECT_EQ(link.WaitReply(7), 0u);
  link.ResetConnection();
  EXPECT_EQ(link.GetClassInfo(), &Socket::classInfo);
  EXPECT_TRUE(link.IsKindOf(&LObject::classInfo));
}

}  // namespace
