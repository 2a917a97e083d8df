// The codec as the network link uses it: one Reset for every (re)opening,
// and a session with the scripted loopback peer over a real TCP socket.
#include <gtest/gtest.h>

#include "WireTestSupport.h"
#include "link/WireCodec.h"
#include "platform/Net.h"
#include "support/LoopbackPeer.h"
#include "support/PeerCodec.h"

namespace {

using wiretest::Bytes;
using wiretest::BytesOf;

// One packet is sent, then a poll takes one whole frame and the start of another. After that the
// receiver expects digit 1 and is inside a frame, and both the sender's line counter and the crypt
// sequence counter stand at 1. Reset returns the first three to zero and leaves the sequence
// counter alone, so the next send carries line digit '0' at byte 1 while the sequence counter
// moves on to 2.
TEST(WireCodecTest, ResetStartsBothDigitsAndTheReceiveStateAgainButNotTheCounter) {
  wiretest::WireVectorSink sink;
  wiretest::WireRecordingDelivery delivery;
  WireCodec codec(sink, delivery);
  const Bytes packet = {0x05, 0x01, 0x00};
  ASSERT_EQ(codec.Send(packet.data(), 3, true), FrameSender::Result::Sent);
  wiretest::WireChunkSource source;
  source.Add(BytesOf("*01K??;.\n*11K?"));
  codec.Poll(source, true, false);
  EXPECT_EQ(codec.Receiver().ExpectedDigit(), 1) << "the digits of a packet count once its '.' came";
  EXPECT_TRUE(codec.Receiver().InFrame());
  EXPECT_EQ(codec.Sender().LineCounter(), 1);
  EXPECT_EQ(codec.Crypt().SequenceCounter(), 1);

  codec.Reset();
  EXPECT_EQ(codec.Receiver().ExpectedDigit(), 0);
  EXPECT_FALSE(codec.Receiver().InFrame());
  EXPECT_EQ(codec.Sender().LineCounter(), 0);
  EXPECT_EQ(codec.Crypt().SequenceCounter(), 1) << "the sequence counter is never reset";
  ASSERT_EQ(codec.Send(packet.data(), 3, true), FrameSender::Result::Sent);
  EXPECT_EQ(sink.writes.back()[1], '0');
  EXPECT_EQ(codec.Crypt().SequenceCounter(), 2);
}

// The codec's sink and source on a connected socket, as the network link
// will wire them.
class WireSocketSink : public ByteSink {
 public:
  explicit WireSocketSink(plat::TcpSocket& s) : socket_(s) {}
  // Write succeeds only when SendAll reports NetError::None within the peer's step wait.
  bool Write(const uint8_t* data, size_t n) override {
    return socket_.SendAll(data, n, LoopbackPeer::kStepWaitMs) == plat::NetError::None;
  }

 private:
  plat::TcpSocket& socket_;
};

class WireSocketSource : public ByteSource {
 public:
  explicit WireSocketSource(plat::TcpSocket& s) : socket_(s) {}
  // Maps the socket's receive status onto the codec's: Bytes and Closed pass through, and any
  // other status reads as Nothing. *got takes the count in every case.
  Status Read(uint8_t* dst, size_t cap, size_t* got) override {
    const auto r = socket_.Receive(dst, cap);
    *got = r.count;
    if (r.status == plat::TcpSocket::ReceiveStatus::Bytes) return Status::Bytes;
    if (r.status == plat::TcpSocket::ReceiveStatus::Closed) return Status::Closed;
    return Status::Nothing;
  }

 private:
  plat::TcpSocket& socket_;
};

TEST(WireCodecTest, ASessionWithTheLoopbackPeer) {
  // The server's side before and after its greeting: table 3, key "key".
  peer_codec::PeerScrambler server;
  // The scrambler the codec should match after the greeting; it builds the reply and reads back
  // what the peer recorded.
  peer_codec::PeerScrambler keyed;
  keyed.SelectFormula(3);
  keyed.SetKey({'k', 'e', 'y'});
  LoopbackPeer peer;
  // Byte 6 (3) selects the crypt table, and byte 7 (3) gives the length of the key that starts at
  // byte 8, as the two calls after the first poll read them.
  const Bytes greeting = {0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x03, 0x03, 'k', 'e', 'y'};
  const Bytes reply = {0x33, 0x10, 0x20, 0x30};
  peer.Accept()
      .ExpectFrame()
      .SendFrame(greeting)
      .ExpectFrame()
      .SendFrame(keyed.Scramble(reply, 200))
      .ExpectArmour()
      .SendArmour({0x40, 0x41})
      .Close();
  peer.Start();

  plat::TcpSocket socket;
  ASSERT_EQ(socket.Connect(LoopbackPeer::kAddress, peer.Port(), 2000), plat::NetError::None);
  WireSocketSink sink(socket);
  WireSocketSource source(socket);
  wiretest::WireRecordingDelivery delivery;
  WireCodec codec(sink, delivery);
  codec.Reset();
  // Polls until n payloads have arrived or the peer closed; bounded by the
  // peer's own step time.
  auto pollFor = [&](size_t n, bool text) {
    // Returns false when no byte arrives within a step. When Poll reports the end, it succeeds
    // only if the n payloads had already come.
    while (delivery.got.size() < n) {
      if (!socket.WaitReadable(LoopbackPeer::kStepWaitMs)) return false;
      if (!codec.Poll(source, text, false)) return delivery.got.size() >= n;
    }
    return true;
  };

  const Bytes login = {0x10, 0x07, 0x00};
  // Sent before any key is installed, so the peer records it exactly as given.
  ASSERT_EQ(codec.Send(login.data(), 3, false), FrameSender::Result::Sent);
  ASSERT_TRUE(pollFor(1, false));
  EXPECT_EQ(delivery.got[0].bytes, greeting);
  // The greeting selects table 3 and installs the key "key".
  ASSERT_TRUE(codec.Crypt().SelectCryptTable(greeting[6]));
  ASSERT_TRUE(codec.Crypt().InstallCryptKey(greeting[7], greeting.data() + 8));

  const Bytes move = {0x06, 0x02, 0x00};
  ASSERT_EQ(codec.Send(move.data(), 3, false), FrameSender::Result::Sent);
  ASSERT_TRUE(pollFor(2, false));
  EXPECT_EQ(delivery.got[1].bytes, reply);
  const Bytes chat = {0x0E, 0x61, 0x62, 0x00};
  ASSERT_EQ(codec.Send(chat.data(), 4, true), FrameSender::Result::Sent);
  ASSERT_TRUE(pollFor(3, true));
  // The text payload arrives with a 0 after the peer's two bytes.
  EXPECT_EQ(delivery.got[2].bytes, (Bytes{0x40, 0x41, 0x00}));
  ASSERT_TRUE(peer.Finish());

  const auto& rec = peer.Records();
  ASSERT_EQ(rec.size(), 3u);
  EXPECT_EQ(rec[0].bytes, login);
  EXPECT_EQ(rec[1].bytes[1], 0) << "the first scrambled packet carries sequence byte 0";
  EXPECT_EQ(keyed.Unscramble(rec[1].bytes), move);
  EXPECT_TRUE(rec[2].good);
  // 5 scrambled bytes arrive padded to 6.
  ASSERT_EQ(rec[2].bytes.size(), 6u);
  EXPECT_EQ(keyed.Unscramble(Bytes(rec[2].bytes.begin(), rec[2].bytes.begin() + 5)), chat);
}

}  // namespace
