#include <gtest/gtest.h>

#include "support/FakeLink.h"

namespace {

class CountingPool : public PacketBufferPool {
 public:
  explicit CountingPool(int* deleted) : deleted_(deleted) {}
  ~CountingPool() override { ++*deleted_; }
  uint8_t* TakeBuffer(size_t) override { return nullptr; }
  void GiveBack(uint8_t*) override {}

 private:
  int* deleted_;
};

TEST(Socket, TransferModeLetsOnlyTheTransferPacketThrough) {
  FakeLink link;
  link.SetIsTransferServer(true);
  const uint8_t walk[] = {0x06, 1, 0};
  const uint8_t transfer[] = {0x10, 'a', 0};
  EXPECT_EQ(link.SendPacket(walk, 2), 6);
  EXPECT_EQ(link.SendPacket(transfer, 2), 0);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0][0], 0x10);
  link.SetIsTransferServer(false);
  link.SendPacket(walk, 2);
  EXPECT_EQ(link.sent.size(), 2u);
}

TEST(Socket, BaseWaitReplyAnswersZeroAndTheLinkOwnsItsPool) {
  int deleted = 0;
  {
    FakeLink link(new CountingPool(&deleted));
    EXPECT_EQ(link.WaitReply(7), 0u);
    link.SetPool(new CountingPool(&deleted));
    EXPECT_EQ(deleted, 1);
  }
  EXPECT_EQ(deleted, 2);
}

TEST(Socket, TheApplicationLinkIsClearedWhenItGoes) {
  {
    FakeLink link;
    Socket::SetLink(&link);
    EXPECT_EQ(Socket::GetLink(), &link);
  }
  EXPECT_EQ(Socket::GetLink(), nullptr);
}

}  // namespace
