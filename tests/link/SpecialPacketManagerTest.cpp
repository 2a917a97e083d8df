/*
 * Tests the special packet manager, a singleton that holds outgoing packets while its direct-send
 * flag is clear and sends them, in offer order, when its 3000 ms timer fires with the flag set.
 * SetUp gives each test a new instance and installs a FakeLink that records what is sent. The real
 * dispatcher on the fake clock drives the timer. The cases cover holding and re-arming, the length
 * limit, block packing, clearing the flag, Destroy, and offers made during a flush.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/EventDispatcher.h"
#include "support/FakeLink.h"
#include "link/SpecialPacketManager.h"
#include "platform/Clock.h"

namespace {

// The real dispatcher on the fake clock; Pump advances the clock and runs
// passes until every timer that fell due has fired.
struct Timers {
  EventDispatcher dispatcher;
  void Pump(uint32_t ms) {
    plat::AdvanceFakeClock(ms);
    dispatcher.RunOnce();
  }
  size_t Count() const { return dispatcher.TimerCount(); }
};

// Every byte is the low byte of the length, and then the first byte is set to the opcode. So
// Packet(0x7B, 5) is 7B 05 05 05 05, and packets of different lengths differ in content.
std::vector<uint8_t> Packet(uint8_t opcode, size_t length) {
  std::vector<uint8_t> p(length, static_cast<uint8_t>(length));
  p[0] = opcode;
  return p;
}

class HoldQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    Socket::SetLink(&link);
    SpecialPacketManager::Create();
    queue = SpecialPacketManager::GetInstance();
  }
  void TearDown() override {
    SpecialPacketManager::Destroy();
    Socket::SetLink(nullptr);
  }
  void Offer(const std::vector<uint8_t>& p) {
    SpecialPacketManager::Send(p.data(), static_cast<int32_t>(p.size()));
  }

  FakeLink link;
  Timers timers;
  SpecialPacketManager* queue = nullptr;
};

TEST_F(HoldQueue, HoldsUntilTheFlagIsSetAndTheNextTimerFires) {
  ASSERT_EQ(timers.Count(), 1u);
  // Create armed one timer, due 3000 ms after the current tick.
  EXPECT_EQ(timers.dispatcher.GetNextDue(), plat::TickCount() + 3000u);

  auto p1 = Packet(0x7B, 5), p2 = Packet(0x2D, 1);
  Offer(p1);
  Offer(p2);
  timers.Pump(3000);  // flag still clear: nothing goes out, the timer re-arms
  EXPECT_TRUE(link.sent.empty());
  ASSERT_EQ(timers.Count(), 1u);

  SpecialPacketManager::SetDirectSend(1);
  auto p3 = Packet(0x7B, 3);
  Offer(p3);  // sent at once, ahead of the older ones still waiting
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0], p3);

  // Pump(3000) re-armed the timer 3000 ms later, so 2999 more ms leaves it one short; the held
  // packets go out only on the next millisecond.
  timers.Pump(2999);
  EXPECT_EQ(link.sent.size(), 1u);
  timers.Pump(1);
  ASSERT_EQ(link.sent.size(), 3u);
  EXPECT_EQ(link.sent[1], p1);
  EXPECT_EQ(link.sent[2], p2);
  EXPECT_EQ(queue->HeldCount(), 0u);
  EXPECT_EQ(queue->BlockCount(), 0u);
}

TEST_F(HoldQueue, LengthThreshold) {
  Offer(Packet(0x7B, 1022));
  EXPECT_EQ(queue->HeldCount(), 1u);
  EXPECT_TRUE(link.sent.empty());
  Offer(Packet(0x7B, 1023));  // too long to hold: sent at once
  EXPECT_EQ(queue->HeldCount(), 1u);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].size(), 1023u);
}

TEST_F(HoldQueue, BlocksFillFirstFitAndSendInOfferOrder) {
  std::vector<std::vector<uint8_t>> offered = {Packet(1, 400), Packet(2, 400), Packet(3, 400),
                                               Packet(4, 100)};
  for (const auto& p : offered) Offer(p);
  ASSERT_EQ(queue->BlockCount(), 2u);
  // A held packet takes its length plus one in a block. Two 400-byte packets use 802, the third
  // does not fit beside them and opens block 1, and the 100-byte one (101) goes back into block 0,
  // the first block with room.
  EXPECT_EQ(queue->BlockUsed(0), 802 + 101);
  EXPECT_EQ(queue->BlockUsed(1), 401);
  EXPECT_EQ(queue->BlockOf(0), 0);
  EXPECT_EQ(queue->BlockOf(1), 0);
  EXPECT_EQ(queue->BlockOf(2), 1);
  EXPECT_EQ(queue->BlockOf(3), 0);

  SpecialPacketManager::SetDirectSend(1);
  timers.Pump(3000);
  // They are sent in offer order 1, 2, 3, 4, not in block order, where 4 sits before 3.
  EXPECT_EQ(link.sent, offered);
}

TEST_F(HoldQueue, ClearingTheFlagHoldsAgainAndDestroyDropsUnsent) {
  SpecialPacketManager::SetDirectSend(1);
  SendSelfLookRequest();
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0], std::vector<uint8_t>{0x2D});

  SpecialPacketManager::SetDirectSend(0);
  SendSelfLookRequest();
  EXPECT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(queue->HeldCount(), 1u);

  // Destroy removes the timer and drops the held request without sending it.
  SpecialPacketManager::Destroy();
  EXPECT_EQ(SpecialPacketManager::GetInstance(), nullptr);
  EXPECT_EQ(timers.Count(), 0u);
  EXPECT_EQ(link.sent.size(), 1u);

  // Without an instance, requests go out at once.
  SendSelfLookRequest();
  EXPECT_EQ(link.sent.size(), 2u);
}

TEST_F(HoldQueue, RequestsOfferedWhileFlushingAreKeptInOrder) {
  auto p1 = Packet(0x7B, 4), p2 = Packet(0x7B, 6), late = Packet(0x2D, 1);
  Offer(p1);
  Offer(p2);
  SpecialPacketManager::SetDirectSend(1);
  // The server answers the first request by starting a move to another
  // server, which holds requests again.
  link.onSend = [&] {
    // Cleared first so the callback runs once, on p1, and not again on p2.
    link.onSend = nullptr;
    SpecialPacketManager::SetDirectSend(0);
    Offer(late);
  };
  queue->Flush();
  // Flush still sends both packets it held when it began, but late, offered with the flag clear,
  // is held for the next timer.
  EXPECT_EQ(link.sent, (std::vector<std::vector<uint8_t>>{p1, p2}));
  EXPECT_EQ(queue->HeldCount(), 1u);
  SpecialPacketManager::SetDirectSend(1);
  timers.Pump(3000);
  EXPECT_EQ(link.sent.back(), late);
}

}  // namespace
