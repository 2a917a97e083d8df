// The network link against peers that misbehave: a frame cut off by
// silence or by a close, a peer that stops reading while the game sends, a
// flood of small frames and one of large frames while the main loop lags,
// and frames of length 0.
// None of them may hold the main thread: the checks are on what the link
// did (a refused post, a send given up, a queue cut off), never on time.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "link/LSocketBench.h"
#include "link/LinkLog.h"
#include "link/LinkScreens.h"
#include "support/LoopbackPeer.h"

namespace {

// The link's log lines, kept for the test (the worker writes too).
class HostileLogCapture {
 public:
  HostileLogCapture() {
    previous_ = SetLinkLogSink([this](const std::string& text) {
      std::lock_guard<std::mutex> g(lock_);
      lines_.push_back(text);
    });
  }
  ~HostileLogCapture() { SetLinkLogSink(previous_); }
  size_t Count(const std::string& part) {
    std::lock_guard<std::mutex> g(lock_);
    size_t n = 0;
    for (const std::string& line : lines_) n += line.find(part) != std::string::npos;
    return n;
  }
  // The sum of the numbers that lead the lines containing part.
  long SumOfLeadingNumbers(const std::string& part) {
    std::lock_guard<std::mutex> g(lock_);
    long sum = 0;
    for (const std::string& line : lines_)
      if (line.find(part) != std::string::npos) sum += std::strtol(line.c_str(), nullptr, 10);
    return sum;
  }

 private:
  std::mutex lock_;
  std::vector<std::string> lines_;
  LinkLogSink previous_;
};

// Counts the reconnect alerts for the life of the object.
class HostileAlertCount {
 public:
  HostileAlertCount() {
    link_screens::Hooks hooks;
    hooks.openReconnectAlert = [this] { ++alerts; };
    link_screens::SetHooks(std::move(hooks));
  }
  ~HostileAlertCount() { link_screens::ResetHooks(); }
  int alerts = 0;
};

LSocketBytes HostileFrames(size_t count, const LSocketBytes& frame) {
  LSocketBytes out;
  for (size_t i = 0; i < count; ++i) out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

void HostileBinaryOpen(LSocketBench& bench, const LoopbackPeer& peer) {
  bench.link->DoGetRawBytes(false);
  bench.link->SetServerMode(false);
  bench.OpenTo(peer, 1);
}

bool HostileClosedNoticeCame(const LSocketBench& bench) {
  for (uint8_t n : bench.recorder.notices)
    if (n == LSocket::kNoticeClosed) return true;
  return false;
}

}  // namespace

TEST(LSocketHostilePeer, AFrameCutOffBySilenceWaitsAndOneCutOffByACloseIsDropped) {
  HostileAlertCount screens;
  LoopbackPeer peer;
  peer.Accept()
      .Send(LSocketBytes{0xAA, 0x00, 0x05, 0x40, 0x02})
      .ExpectFrame()
      .Send(LSocketBytes{0x03, 0x04, 0x05})
      .ExpectFrame()
      .Send(LSocketBytes{0xAA, 0x00, 0x09, 0x40})
      .Close();
  peer.Start();
  LSocketBench bench;
  HostileBinaryOpen(bench, peer);
  // The half frame holds the worker in nothing: the query is answered.
  EXPECT_TRUE(bench.Connected());
  bench.SendPacket({0x10, 0x01});
  ASSERT_TRUE(bench.PumpUntil([&] { return bench.recorder.packets.size() == 1; }));
  EXPECT_EQ(bench.recorder.packets[0], (LSocketBytes{0x40, 0x02, 0x03, 0x04, 0x05}));
  bench.SendPacket({0x10, 0x02});
  ASSERT_TRUE(bench.PumpUntil([&] { return HostileClosedNoticeCame(bench); }));
  EXPECT_EQ(bench.recorder.packets.size(), 1u) << "the cut frame is never delivered";
  EXPECT_FALSE(bench.Connected());
  EXPECT_EQ(screens.alerts, 1);
  ASSERT_TRUE(peer.Finish());
  bench.link.reset();
  EXPECT_EQ(bench.counts.taken, bench.counts.given);
}

TEST(LSocketHostilePeer, APeerThatNeverReadsGetsItsLinkEndedByARefusedPostNotAWait) {
  HostileAlertCount screens;
  HostileLogCapture log;
  LoopbackPeer peer;
  peer.Accept().ReceiveBuffer(4096).Stall();
  peer.Start();
  LSocketBench bench;
  HostileBinaryOpen(bench, peer);
  ASSERT_TRUE(bench.Connected());
  // Far more than the peer's buffers and the worker's queue hold together:
  // the worker sticks in a send, the queue fills, and the next post fails
  // at once instead of waiting for room.
  const LSocketBytes big(4000, 0x10);
  for (int i = 0; i < 400 && log.Count("command queue is full") == 0; ++i) bench.SendPacket(big);
  EXPECT_EQ(log.Count("command queue is full"), 1u);
  for (int i = 0; i < 20; ++i) bench.SendPacket(big);
  EXPECT_EQ(log.Count("command queue is full"), 1u) << "one report per connection";

  ASSERT_TRUE(bench.PumpUntil([&] { return HostileClosedNoticeCame(bench); }));
  // The worker closes at its next step: in the stuck send (which gives up)
  // or, when it was only slow, before its next command. Then the queue
  // drains and the query is answered again.
  bool connected = true;
  ASSERT_TRUE(bench.PumpUntil([&] {
    const uint32_t handle = bench.link->IsConnected(&connected);
    return handle != 0 && bench.link->WaitReply(handle) == 1;
  }));
  EXPECT_FALSE(connected);
  EXPECT_LE(log.Count("a send failed: the sender gave up waiting"), 1u);
  EXPECT_EQ(screens.alerts, 1) << "the worker's own end of the send adds no second alert";
  ASSERT_TRUE(peer.Finish());
  bench.link.reset();
  EXPECT_EQ(bench.counts.taken, bench.counts.given);
}

TEST(LSocketHostilePeer, TheQueryNeverWaitsBehindASendStuckOnAPeerThatNeverReads) {
  HostileLogCapture log;
  LoopbackPeer peer;
  peer.Accept().ReceiveBuffer(4096).Stall();
  peer.Start();
  LSocketBench bench;
  HostileBinaryOpen(bench, peer);
  ASSERT_TRUE(bench.Connected());
  // Fewer than the queue holds, more than the buffers take: the worker
  // sticks in a send with the queue half full.
  const LSocketBytes big(8000, 0x10);
  for (int i = 0; i < 60; ++i) bench.SendPacket(big);
  EXPECT_FALSE(bench.Connected()) << "the send gave up while the main thread waited";
  EXPECT_EQ(log.Count("command queue is full"), 0u);
  EXPECT_EQ(log.Count("a send failed: the sender gave up waiting"), 1u);
  ASSERT_TRUE(bench.PumpUntil([&] { return HostileClosedNoticeCame(bench); }));
  ASSERT_TRUE(peer.Finish());
  bench.link.reset();
  EXPECT_EQ(bench.counts.taken, bench.counts.given);
}

TEST(LSocketHostilePeer, AFloodWhileTheMainLoopLagsIsCutOffAtTheQueueBound) {
  HostileLogCapture log;
  const size_t flood = EventMan::kLinkQueueLimit + 4000;
  LoopbackPeer peer;
  peer.Accept().ExpectFrame().Send(HostileFrames(flood, {0xAA, 0x00, 0x01, 0x40})).Stall();
  peer.Start();
  LSocketBench bench;
  HostileBinaryOpen(bench, peer);
  ASSERT_TRUE(bench.Connected());
  // The flood answers the first packet: begun earlier, it could fill the
  // bound and close the link before the question above was answered.
  bench.SendPacket({0x10, 0x01});
  // No main-loop pass: the worker alone fills the queue, and stops there.
  for (int i = 0; i < 4000 && bench.link->SocketOpen(); ++i) plat::SleepRealTime(2);
  EXPECT_FALSE(bench.link->SocketOpen());
  EXPECT_EQ(log.Count("events waiting: the connection is closed"), 1u);
  EXPECT_LE(EventDispatcher::GetInstance()->QueuedCount(), EventMan::kLinkQueueLimit + 1)
      << "the bound and the closed notice";
  ASSERT_TRUE(bench.PumpUntil([&] { return HostileClosedNoticeCame(bench); }));
  EXPECT_EQ(bench.recorder.packets.size(), EventMan::kLinkQueueLimit);
  ASSERT_TRUE(peer.Finish());
  bench.link.reset();
  EXPECT_EQ(bench.counts.taken, bench.counts.given);
}

// The program may end while a flood waits for the main loop: the link that
// goes takes its frames along and gives their buffers back before its pool
// goes, so nothing is left for the dispatcher to give back into freed memory.
TEST(LSocketHostilePeer, ALinkThatEndsDuringAFloodTakesItsQueuedFramesAlong) {
  LoopbackPeer peer;
  peer.Accept().Send(HostileFrames(2000, {0xAA, 0x00, 0x01, 0x40})).Stall();
  peer.Start();
  LSocketBench bench;
  HostileBinaryOpen(bench, peer);
  ASSERT_TRUE(bench.Connected());
  EventDispatcher* dispatcher = EventDispatcher::GetInstance();
  for (int i = 0; i < 4000 && dispatcher->QueuedBufferBytes() < 100; ++i) plat::SleepRealTime(2);
  ASSERT_GE(dispatcher->QueuedBufferBytes(), 100u);
  bench.link.reset();
  EXPECT_EQ(bench.counts.taken, bench.counts.given);
  EXPECT_EQ(dispatcher->QueuedBufferBytes(), 0u);
  ASSERT_TRUE(peer.Finish());
  // None of the frames reaches the client after its link has gone.
  dispatcher->RunOnce();
  EXPECT_TRUE(bench.recorder.packets.empty());
}

TEST(LSocketHostilePeer, AFloodOfLargeFramesIsCutOffAtTheByteBound) {
  HostileLogCapture log;
  // Frames of 65,000 bytes: the event bound alone would let 8,192 of them,
  // half a gigabyte, wait for the main loop.
  constexpr size_t kFrameBytes = 65000;
  LSocketBytes frame{0xAA, static_cast<uint8_t>(kFrameBytes >> 8), static_cast<uint8_t>(kFrameBytes & 0xFF)};
  frame.resize(3 + kFrameBytes, 0x41);
  frame[3] = 0x40;
  const size_t fit = EventMan::kLinkQueueByteLimit / kFrameBytes;
  LoopbackPeer peer;
  peer.Accept().ExpectFrame().Send(HostileFrames(fit + 40, frame)).Stall();
  peer.Start();
  LSocketBench bench;
  HostileBinaryOpen(bench, peer);
  ASSERT_TRUE(bench.Connected());
  // The flood answers the first packet: begun earlier, it could fill the
  // bound and close the link before the question above was answered.
  bench.SendPacket({0x10, 0x01});
  for (int i = 0; i < 4000 && bench.link->SocketOpen(); ++i) plat::SleepRealTime(2);
  EXPECT_FALSE(bench.link->SocketOpen());
  EXPECT_EQ(log.Count("bytes of link data waiting: the connection is closed"), 1u);
  EXPECT_EQ(log.Count("events waiting"), 0u);
  EXPECT_LE(EventDispatcher::GetInstance()->QueuedBufferBytes(), EventMan::kLinkQueueByteLimit);
  ASSERT_TRUE(bench.PumpUntil([&] { return HostileClosedNoticeCame(bench); }));
  EXPECT_EQ(bench.recorder.packets.size(), fit);
  EXPECT_EQ(EventDispatcher::GetInstance()->QueuedBufferBytes(), 0u) << "what the main loop took is no longer counted";
  ASSERT_TRUE(peer.Finish());
  bench.link.reset();
  EXPECT_EQ(bench.counts.taken, bench.counts.given);
}

TEST(LSocketHostilePeer, FramesOfLengthZeroAreLoggedOncePerPoll) {
  HostileLogCapture log;
  LoopbackPeer peer;
  LSocketBytes bytes = HostileFrames(3000, {0xAA, 0x00, 0x00});
  const LSocketBytes last = {0xAA, 0x00, 0x01, 0x40};
  bytes.insert(bytes.end(), last.begin(), last.end());
  peer.Accept().Send(bytes).Stall();
  peer.Start();
  LSocketBench bench;
  HostileBinaryOpen(bench, peer);
  // The worker writes a poll's count once the poll is over, which may be
  // after the packet it delivered has reached the main loop.
  ASSERT_TRUE(bench.PumpUntil([&] {
    return bench.recorder.packets.size() == 1 && log.SumOfLeadingNumbers("of length 0 are dropped") >= 3000;
  }));
  EXPECT_EQ(log.SumOfLeadingNumbers("of length 0 are dropped"), 3000);
  EXPECT_LE(log.Count("of length 0 are dropped"), 20u) << "lines per poll, not per frame";
  ASSERT_TRUE(peer.Finish());
}
