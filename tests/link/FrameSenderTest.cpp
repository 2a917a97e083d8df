// The sending half of the wire framing: binary frames, armour lines, the
// choice to scramble, the line counter, and what it refuses.
#include <gtest/gtest.h>

#include "WireTestSupport.h"
#include "link/FrameSender.h"
#include "link/LinkLog.h"
#include "link/PayloadCrypt.h"
#include "support/PeerCodec.h"

namespace {

using wiretest::Bytes;
using wiretest::TextOf;

// The sender is declared last because members are built in declaration order, so the crypt and the
// sink it is built from already exist when it is constructed.
struct SenderRig {
  PayloadCrypt crypt;
  wiretest::WireVectorSink sink;
  FrameSender sender{crypt, sink};
};

// A 0x10 packet sent with the last argument true goes out as one armour line, and 0x10 never takes
// a sequence number from the crypt.
TEST(FrameSenderTest, ArmourOfATransferPacketRightAfterOpening) {
  SenderRig rig;
  const Bytes packet = {0x10, 0x02, 0x00};  // the link's copy carries its 0
  // The third argument picks armour when true; the other tests pass false to get binary frames.
  EXPECT_EQ(rig.sender.Send(packet.data(), 3, true), FrameSender::Result::Sent);
  EXPECT_EQ(TextOf(rig.sink.all), "*01?;C;.\n");
  EXPECT_EQ(rig.crypt.SequenceCounter(), 0) << "0x10 is never scrambled";
}

// Armour takes four characters for every three bytes, so 30 bytes make 40 characters and fill one
// line; the 31st byte needs a second line.
TEST(FrameSenderTest, ThirtyBytesFitOneLineThirtyOneTakeTwo) {
  SenderRig rig;
  Bytes thirty(30, 0x00);
  // Each byte after the first differs from the others, so a byte in the wrong place would change
  // the line.
  for (size_t i = 1; i < thirty.size(); ++i) thirty[i] = static_cast<uint8_t>(i);
  ASSERT_EQ(rig.sender.Send(thirty.data(), 30, true), FrameSender::Result::Sent);
  ASSERT_EQ(rig.sink.writes.size(), 1u);
  const std::string one = TextOf(rig.sink.writes[0]);
  EXPECT_EQ(one.substr(0, 3), "*0:");
  // The 3-character prefix, the 40 encoded characters for 30 bytes and the closing ".\n" give 45.
  EXPECT_EQ(one.size(), 3u + 40u + 2u);
  EXPECT_EQ(one.substr(one.size() - 2), ".\n");

  Bytes thirtyOne = thirty;
  thirtyOne.push_back(0x7F);
  ASSERT_EQ(rig.sender.Send(thirtyOne.data(), 31, true), FrameSender::Result::Sent);
  // One write per armour line: the single line from before plus two more.
  ASSERT_EQ(rig.sink.writes.size(), 3u);
  const std::string first = TextOf(rig.sink.writes[1]);
  const std::string second = TextOf(rig.sink.writes[2]);
  // The digit is 1, not 0, because the counter carried on from the first send.
  EXPECT_EQ(first.substr(0, 3), "*1:");
  // A line that has a follow-on ends in ",\n"; only the last line ends in ".\n".
  EXPECT_EQ(first.substr(first.size() - 2), ",\n");
  EXPECT_EQ(second, std::string("+21") + "Zk;;" + ".\n");  // 0x7F padded with zero bits
  // One digit is shared by both calls so the peer codec numbers its lines as the sender did: 0 for
  // the first send, then 1 and 2.
  int digit = 0;
  EXPECT_EQ(TextOf(rig.sink.writes[0]), peer_codec::ArmourLines(thirty, &digit));
  EXPECT_EQ(first + second, peer_codec::ArmourLines(thirtyOne, &digit));
}

// Eleven two-byte packets make eleven lines; the digit runs 0 to 9 and then starts again at 0.
TEST(FrameSenderTest, LineDigitsCountEveryLineAndWrapAfterNine) {
  SenderRig rig;
  const Bytes packet = {0x00, 0x01};
  for (int i = 0; i < 11; ++i) ASSERT_EQ(rig.sender.Send(packet.data(), 2, true), FrameSender::Result::Sent);
  ASSERT_EQ(rig.sink.writes.size(), 11u);
  // The tenth line carries '9', the eleventh wraps to '0'.
  EXPECT_EQ(rig.sink.writes[9][1], '9');
  EXPECT_EQ(rig.sink.writes[10][1], '0');
  // The counter holds the next digit: eleven lines leave 11 mod 10 = 1.
  EXPECT_EQ(rig.sender.LineCounter(), 1);
  rig.sender.Reset();
  EXPECT_EQ(rig.sender.LineCounter(), 0);
}

TEST(FrameSenderTest, BinaryFramesScrambleAllButThePlainOpcodes) {
  SenderRig rig;
  peer_codec::PeerScrambler peer;
  // 0x00, 0x48 and 0x10 go out as they are.
  for (uint8_t op : {0x00, 0x48, 0x10}) {
    // Cleared each round so the comparison sees only this packet's frame.
    rig.sink.all.clear();
    const Bytes packet = {op, 0x41, 0x00};
    ASSERT_EQ(rig.sender.Send(packet.data(), 3, false), FrameSender::Result::Sent);
    // The peer codec frames the same bytes without scrambling, so equality shows nothing was
    // changed.
    EXPECT_EQ(rig.sink.all, peer_codec::BinaryFrame(packet));
  }
  // None of the three plain opcodes took a sequence number.
  EXPECT_EQ(rig.crypt.SequenceCounter(), 0);
  // Others carry a sequence byte and come back with the peer's scrambler.
  for (int i = 0; i < 3; ++i) {
    rig.sink.all.clear();
    const Bytes packet = {0x05, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x00};
    ASSERT_EQ(rig.sender.Send(packet.data(), static_cast<int32_t>(packet.size()), false), FrameSender::Result::Sent);
    // The frame is the 3-byte header, the 13 packet bytes and one added sequence byte: 3 + 13 + 1
    // = 17.
    ASSERT_EQ(rig.sink.all.size(), 3 + packet.size() + 1);
    // A 0xAA marker leads, then the length high byte first: 0x00 and 14, the packet plus its
    // sequence byte.
    EXPECT_EQ(rig.sink.all[0], 0xAA);
    EXPECT_EQ(rig.sink.all[1], 0x00);
    EXPECT_EQ(rig.sink.all[2], packet.size() + 1);
    // The sequence runs 0, 1, 2 over the loop because the plain opcodes above left the counter at
    // 0.
    EXPECT_EQ(rig.sink.all[4], i) << "sequence byte";
    const Bytes payload(rig.sink.all.begin() + 3, rig.sink.all.end());
    // The peer's scrambler keeps its own state across the loop, so it unscrambles each frame only
    // while its sequence stays in step with the sender's.
    EXPECT_EQ(peer.Unscramble(payload), packet);
  }
}

TEST(FrameSenderTest, RefusesMissingEmptyAndOversizedPayloadsAndReportsAFailedSink) {
  SenderRig rig;
  // Refusals write to the link log; a sink that drops the lines keeps them out of the output until
  // the old one is restored at the end.
  const auto previous = SetLinkLogSink([](const std::string&) {});
  const Bytes one = {0x05};
  // A null pointer, a zero length and a negative length are each refused, in binary and armour
  // alike.
  EXPECT_EQ(rig.sender.Send(nullptr, 3, false), FrameSender::Result::Refused);
  EXPECT_EQ(rig.sender.Send(one.data(), 0, false), FrameSender::Result::Refused);
  EXPECT_EQ(rig.sender.Send(one.data(), -4, true), FrameSender::Result::Refused);
  // Scrambling adds a byte: 65,535 plain bytes would not fit the length field.
  Bytes big(65535, 0x05);
  // 65,535 bytes plus the sequence byte is 65,536, one past what 16 bits hold.
  EXPECT_EQ(rig.sender.Send(big.data(), 65535, false), FrameSender::Result::Refused);
  big.resize(65534);
  // 65,534 plus one is 65,535, which fits exactly, so both length bytes are 0xFF.
  EXPECT_EQ(rig.sender.Send(big.data(), 65534, false), FrameSender::Result::Sent);
  EXPECT_EQ(rig.sink.all[1], 0xFF);
  EXPECT_EQ(rig.sink.all[2], 0xFF);
  // Opcode 0x00 is not scrambled, yet 65,536 plain bytes still overflow the field.
  Bytes plainBig(65536, 0x00);
  EXPECT_EQ(rig.sender.Send(plainBig.data(), 65536, false), FrameSender::Result::Refused);
  rig.sink.failing = true;
  // A valid payload on a failing sink yields Failed, kept apart from Refused.
  EXPECT_EQ(rig.sender.Send(one.data(), 1, false), FrameSender::Result::Failed);
  SetLinkLogSink(previous);
}

}  // namespace
