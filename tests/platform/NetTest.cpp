// The platform's TCP sockets against the scripted loopback peer: whole sends
// to a slow reader, refused and unanswered connections, the peer's close,
// and the peer's own failure reports.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Net.h"
#include "support/LoopbackPeer.h"

namespace {

TEST(NetTest, SendAllOfOneMebibyteReachesASlowReaderWhole) {
  const size_t size = 1u << 20;
  std::vector<uint8_t> data(size);
  // The value depends on both the index and its 512-byte block, so chunks that arrive out of order
  // or repeated would not compare equal.
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
  LoopbackPeer peer;
  // The peer takes nothing at first, then 16 KiB at a time: the small send
  // buffer fills and SendAll has to wait for room again and again.
  peer.Accept().Pause(50).ExpectBytes(size, 16384, 1).Close();
  peer.Start();
  plat::TcpSocket socket;
  ASSERT_EQ(socket.Connect(LoopbackPeer::kAddress, peer.Port(), 2000), plat::NetError::None);
  // A 4096-byte send buffer against 1 MiB of data forces SendAll through many partial sends. The
  // 5000 ms time-out bounds the whole transfer.
  EXPECT_TRUE(socket.SetSendBuffer(4096));
  EXPECT_EQ(socket.SendAll(data.data(), data.size(), 5000), plat::NetError::None);
  ASSERT_TRUE(peer.Finish());
  ASSERT_EQ(peer.Records().size(), 1u);
  // The single record holds every byte the peer took on that connection.
  EXPECT_TRUE(peer.Records()[0].bytes == data);
}

TEST(NetTest, ConnectingToAClosedPortIsRefused) {
  uint16_t port = 0;
  {
    plat::TcpListener listener;
    ASSERT_EQ(listener.ListenLoopback(), plat::NetError::None);
    port = listener.Port();
  }
  plat::TcpSocket socket;
  EXPECT_EQ(socket.Connect(LoopbackPeer::kAddress, port, 2000), plat::NetError::Refused);
  // A failed connect leaves the socket closed, and both Receive and SendAll then report NotOpen.
  EXPECT_FALSE(socket.IsOpen());
  uint8_t b[4];
  EXPECT_EQ(socket.Receive(b, 4).error, plat::NetError::NotOpen);
  EXPECT_EQ(socket.SendAll(b, 4, 10), plat::NetError::NotOpen);
}

// A listener whose queue is full drops the connect's handshake: nobody
// answers, and the wait ends by its time-out or when the caller gives up.
TEST(NetTest, AnUnansweredConnectEndsByItsTimeOutOrWhenTheCallerGivesUp) {
  plat::TcpListener listener;
  ASSERT_EQ(listener.ListenLoopback(), plat::NetError::None);
  std::vector<plat::TcpSocket> held;
  // Connects until one attempt fails within 200 ms, making at most 64 attempts. The held sockets
  // keep their places so the queue stays full.
  for (int i = 0; i < 64; ++i) {
    plat::TcpSocket s;
    if (s.Connect(LoopbackPeer::kAddress, listener.Port(), 200) != plat::NetError::None) break;
    held.push_back(std::move(s));
  }
  // If all 64 attempts had connected, the queue never filled, and the time-out checks below would
  // test nothing.
  ASSERT_LT(held.size(), 64u) << "the listener's queue never filled";
  plat::TcpSocket socket;
  EXPECT_EQ(socket.Connect(LoopbackPeer::kAddress, listener.Port(), 120), plat::NetError::TimedOut);
  int asked = 0;
  // The callback is asked after each wait step. Returning true on the third call makes Connect
  // give up long before 60000 ms.
  EXPECT_EQ(socket.Connect(LoopbackPeer::kAddress, listener.Port(), 60000, [&asked] { return ++asked == 3; }),
            plat::NetError::GivenUp);
  EXPECT_EQ(asked, 3) << "asked after each step without an answer";
  EXPECT_FALSE(socket.IsOpen());
}

TEST(NetTest, ReceiveAfterThePeerClosesReportsClosed) {
  LoopbackPeer peer;
  peer.Accept().Send(std::string("hello")).Close();
  peer.Start();
  plat::TcpSocket socket;
  ASSERT_EQ(socket.Connect(LoopbackPeer::kAddress, peer.Port(), 2000), plat::NetError::None);
  // Finishing first means both "hello" and the close have gone out before reading. The loop reads
  // until Closed, with at most 100 reads.
  ASSERT_TRUE(peer.Finish());
  std::string got;
  uint8_t buffer[64];
  for (int i = 0; i < 100; ++i) {
    ASSERT_TRUE(socket.WaitReadable(2000));
    const auto r = socket.Receive(buffer, sizeof buffer);
    if (r.status == plat::TcpSocket::ReceiveStatus::Closed) break;
    ASSERT_EQ(r.status, plat::TcpSocket::ReceiveStatus::Bytes);
    got.append(reinterpret_cast<const char*>(buffer), r.count);
  }
  EXPECT_EQ(got, "hello");
  // Closed is reported again on later receives.
  EXPECT_EQ(socket.Receive(buffer, sizeof buffer).status, plat::TcpSocket::ReceiveStatus::Closed);
  // Nothing to read yet is "would block", not a close.
  LoopbackPeer quiet;
  quiet.Accept().ExpectLine();
  quiet.Start();
  // The same socket object is reused for a new connection after the previous peer closed.
  ASSERT_EQ(socket.Connect(LoopbackPeer::kAddress, quiet.Port(), 2000), plat::NetError::None);
  // A time-out of 0 polls without waiting.
  EXPECT_FALSE(socket.WaitReadable(0));
  EXPECT_EQ(socket.Receive(buffer, sizeof buffer).status, plat::TcpSocket::ReceiveStatus::WouldBlock);
  const std::string line = "GET\n";
  EXPECT_EQ(socket.SendAll(reinterpret_cast<const uint8_t*>(line.data()), line.size(), 1000), plat::NetError::None);
  ASSERT_TRUE(quiet.Finish());
  // The peer's record holds the line without its newline.
  EXPECT_EQ(quiet.Records()[0].bytes, (std::vector<uint8_t>{'G', 'E', 'T'}));
}

TEST(NetTest, ThePeerAnswersOneHttpRequestWithACannedResponse) {
  LoopbackPeer peer;
  const std::string response = "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok";
  peer.Accept().ExpectHttpRequest().Send(response).Close();
  peer.Start();
  plat::TcpSocket socket;
  ASSERT_EQ(socket.Connect(LoopbackPeer::kAddress, peer.Port(), 2000), plat::NetError::None);
  const std::string request = "GET /patch.txt HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  ASSERT_EQ(socket.SendAll(reinterpret_cast<const uint8_t*>(request.data()), request.size(), 1000),
            plat::NetError::None);
  std::string got;
  uint8_t buffer[256];
  // Reads until WaitReadable times out or Receive reports anything other than bytes, such as
  // Closed after the peer's close.
  while (socket.WaitReadable(2000)) {
    const auto r = socket.Receive(buffer, sizeof buffer);
    if (r.status != plat::TcpSocket::ReceiveStatus::Bytes) break;
    got.append(reinterpret_cast<const char*>(buffer), r.count);
  }
  EXPECT_EQ(got, response);
  ASSERT_TRUE(peer.Finish());
  // The peer recorded the whole request, headers and blank line included.
  EXPECT_EQ(std::string(peer.Records()[0].bytes.begin(), peer.Records()[0].bytes.end()), request);
}

TEST(NetTest, ThePeerFailsTheTestNamingTheStepThatWasNotMet) {
  // The partial text has no newline and the socket closes, so the peer's line step, step 2 after
  // Accept, is never met.
  auto scenario = [] {
    LoopbackPeer peer;
    peer.Accept().ExpectLine();
    peer.Start();
    plat::TcpSocket socket;
    ASSERT_EQ(socket.Connect(LoopbackPeer::kAddress, peer.Port(), 2000), plat::NetError::None);
    const std::string partial = "no end";
    socket.SendAll(reinterpret_cast<const uint8_t*>(partial.data()), partial.size(), 1000);
    socket.Close();
    peer.Finish();
  };
  // EXPECT_NONFATAL_FAILURE requires the scenario to raise exactly one nonfatal failure containing
  // this text, so the peer must report through non-fatal expectations.
  EXPECT_NONFATAL_FAILURE(scenario(), "step 2 (expect line) not met: the client closed the connection");
}

}  // namespace
