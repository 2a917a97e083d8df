// The receiving half of the wire framing: the golden streams, every way of
// cutting them, the malformed frames and armour packets a peer can send,
// raw delivery, Reset, and a bounded mutation run.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "WireTestSupport.h"
#include "link/FrameReceiver.h"
#include "link/FrameReceiverFuzz.h"
#include "link/LinkLog.h"
#include "link/PayloadCrypt.h"
#include "support/FuzzMutations.h"
#include "support/FuzzSeeds.h"
#include "support/PeerCodec.h"

namespace {

using wiretest::Bytes;
using wiretest::BytesOf;
using wiretest::WireDelivered;

// One receiver for the many runs of a test, Reset before each: a fresh one
// per run would clear its buffers (some 300 KB) again every time.
struct ReceiverRig {
  PayloadCrypt crypt;
  wiretest::WireRecordingDelivery delivery;
  FrameReceiver receiver{crypt, delivery};
};

ReceiverRig& SharedReceiverRig() {
  static ReceiverRig rig;
  return rig;
}

std::vector<WireDelivered> ReceiverRun(const Bytes& stream, const std::vector<size_t>& cuts, bool text) {
  ReceiverRig& rig = SharedReceiverRig();
  rig.receiver.Reset();
  rig.delivery.got.clear();
  rig.delivery.terminated = true;
  wiretest::WireChunkSource source;
  source.AddCut(stream, cuts);
  // A poll takes kReadsPerPoll pieces at most.
  for (size_t i = 0; i <= cuts.size() / FrameReceiver::kReadsPerPoll + 1; ++i) rig.receiver.Poll(source, text, false);
  EXPECT_TRUE(rig.delivery.terminated);
  return rig.delivery.got;
}

std::vector<WireDelivered> ReceiverRunWhole(const Bytes& stream, bool text) { return ReceiverRun(stream, {}, text); }

WireDelivered Packet(const Bytes& b) { return {false, b}; }

// Quiets the link's log for the life of the object, counting its lines.
class ReceiverLogCapture {
 public:
  ReceiverLogCapture() {
    previous_ = SetLinkLogSink([this](const std::string&) { ++lines; });
  }
  ~ReceiverLogCapture() { SetLinkLogSink(previous_); }
  int lines = 0;

 private:
  LinkLogSink previous_;
};

// Binary: a plain frame, a scrambled one (sequence 0 and 1), a 0x40 and a
// 0x03 frame; armour: the same payloads in lines with digits 0 on.
struct GoldenStreams {
  Bytes binary;
  Bytes armour;
  std::vector<WireDelivered> binaryExpected;
  std::vector<WireDelivered> armourExpected;
};

GoldenStreams MakeGoldenStreams() {
  GoldenStreams g;
  peer_codec::PeerScrambler peer;
  const Bytes plain = {0x00, 0x41, 0x42};
  const Bytes secret = {0x05, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  Bytes longSecret(40, 0);
  longSecret[0] = 0x22;
  for (size_t i = 1; i < longSecret.size(); ++i) longSecret[i] = static_cast<uint8_t>(i * 13);
  const Bytes plain40 = {0x40, 0x41};
  const Bytes plain03 = {0x03, 0x7F, 0x00, 0x01};
  const std::vector<Bytes> wire = {plain, peer.Scramble(secret, 0), peer.Scramble(longSecret, 1), plain40, plain03};
  for (const Bytes& w : wire) {
    const Bytes f = peer_codec::BinaryFrame(w);
    g.binary.insert(g.binary.end(), f.begin(), f.end());
  }
  g.binaryExpected = {Packet(plain), Packet(secret), Packet(longSecret), Packet(plain40), Packet(plain03)};
  int digit = 0;
  // The armour delivers whole groups: short payloads come back padded.
  const std::vector<Bytes> armourWire = {plain, peer.Scramble(longSecret, 1), plain40};
  for (const Bytes& w : armourWire) {
    const std::string lines = peer_codec::ArmourLines(w, &digit);
    g.armour.insert(g.armour.end(), lines.begin(), lines.end());
  }
  // 41 scrambled bytes arrive as 42: the zero bits of the padding are
  // descrambled like any other byte.
  Bytes padded = peer.Scramble(longSecret, 1);
  padded.push_back(0);
  g.armourExpected = {Packet(plain), Packet(peer.Unscramble(padded)), Packet({0x40, 0x41, 0x00})};
  return g;
}

TEST(FrameReceiverTest, GoldenVectors) {
  EXPECT_EQ(ReceiverRunWhole({0xAA, 0x00, 0x03, 0x00, 0x41, 0x42}, false),
            std::vector<WireDelivered>{Packet({0x00, 0x41, 0x42})});
  EXPECT_EQ(ReceiverRunWhole(BytesOf("*01K??;.\n"), true), std::vector<WireDelivered>{Packet({0x40, 0x41, 0x00})});
  // The sender's own golden line, read back: 0x10 is not plain for the
  // receiver, so it is descrambled with sequence byte 0x02.
  peer_codec::PeerScrambler peer;
  EXPECT_EQ(ReceiverRunWhole(BytesOf("*01?;C;.\n"), true),
            std::vector<WireDelivered>{Packet(peer.Unscramble({0x10, 0x02, 0x00}))});
}

TEST(FrameReceiverTest, EverySplitOfTheGoldenStreamsGivesTheSameDeliveries) {
  const GoldenStreams g = MakeGoldenStreams();
  const std::vector<WireDelivered> binary = ReceiverRunWhole(g.binary, false);
  ASSERT_EQ(binary, g.binaryExpected);
  const std::vector<WireDelivered> armour = ReceiverRunWhole(g.armour, true);
  ASSERT_EQ(armour, g.armourExpected);

  for (bool text : {false, true}) {
    const Bytes& stream = text ? g.armour : g.binary;
    const std::vector<WireDelivered>& whole = text ? armour : binary;
    std::vector<size_t> everyByte;
    for (size_t k = 1; k < stream.size(); ++k) everyByte.push_back(k);
    EXPECT_EQ(ReceiverRun(stream, everyByte, text), whole) << "one byte at a time";
    for (size_t k = 0; k <= stream.size(); ++k) {
      ASSERT_EQ(ReceiverRun(stream, {k}, text), whole) << "split at " << k;
      // A prefix alone delivers a prefix of the deliveries.
      const std::vector<WireDelivered> part = ReceiverRunWhole(Bytes(stream.begin(), stream.begin() + k), text);
      ASSERT_LE(part.size(), whole.size());
      ASSERT_TRUE(std::equal(part.begin(), part.end(), whole.begin())) << "prefix " << k;
    }
    std::mt19937 rng(96);
    for (int run = 0; run < 200; ++run) {
      std::vector<size_t> cuts;
      for (size_t at = 0; at < stream.size();) {
        at += 1 + rng() % 9;
        cuts.push_back(at);
      }
      ASSERT_EQ(ReceiverRun(stream, cuts, text), whole) << "random cuts, run " << run;
    }
  }
}

TEST(FrameReceiverTest, MalformedFramesAndArmourAreDroppedOrMarked) {
  struct Case {
    const char* name;
    bool text;
    Bytes stream;
    std::vector<WireDelivered> expected;
  };
  const Case cases[] = {
      {"zero-length frame is dropped, the next one is read",
       false,
       {0xAA, 0x00, 0x00, 0xAA, 0x00, 0x03, 0x00, 0x41, 0x42},
       {Packet({0x00, 0x41, 0x42})}},
      {"scrambled frame of one byte has no sequence byte",
       false,
       {0xAA, 0x00, 0x01, 0x05, 0xAA, 0x00, 0x01, 0x40},
       {Packet({0x40})}},
      {"no resynchronisation: the byte after a frame is its marker",
       false,
       {0x17, 0x00, 0x02, 0x40, 0x41},
       {Packet({0x40, 0x41})}},
      {"cut final group", true, BytesOf("*01K??;K?.\n"), {Packet({0x00, 0x41, 0x00})}},
      {"bad digit", true, BytesOf("*51K??;.\n"), {Packet({0x00, 0x41, 0x00})}},
      {"digit without a count", true, BytesOf("*0K??;.\n"), {Packet({0x00, 0x41, 0x00})}},
      {"wrong group total", true, BytesOf("*02K??;.\n"), {Packet({0x00, 0x41, 0x00})}},
      {"a new '*' abandons the packet", true, BytesOf("*01K??;*11K??;.\n"), {Packet({0x00, 0x41, 0x00})}},
      {"bytes outside a frame are ignored", true, BytesOf("xyz.\n*01K??;.\n"), {Packet({0x40, 0x41, 0x00})}},
      {"no group, nothing delivered", true, BytesOf("*01.\n"), {}},
  };
  for (const Case& c : cases) {
    ReceiverLogCapture log;
    EXPECT_EQ(ReceiverRunWhole(c.stream, c.text), c.expected) << c.name;
  }
}

TEST(FrameReceiverTest, ExpectedDigitFollowsEveryLineAndResetStartsAgain) {
  PayloadCrypt crypt;
  wiretest::WireRecordingDelivery delivery;
  FrameReceiver receiver(crypt, delivery);
  wiretest::WireChunkSource source;
  source.Add(BytesOf("*71K??;.\n"));            // bad: 0 expected; then 8
  source.Add(BytesOf("*81K??;.\n"));            // good
  source.Add(BytesOf("*91K??;,\n+01K??;.\n"));  // two lines, 9 then 0
  receiver.Poll(source, true, false);
  ASSERT_EQ(delivery.got.size(), 3u);
  EXPECT_EQ(delivery.got[0].bytes[0], 0x00);
  EXPECT_EQ(delivery.got[1].bytes[0], 0x40);
  EXPECT_EQ(delivery.got[2].bytes, (Bytes{0x40, 0x41, 0x00, 0x40, 0x41, 0x00}));
  EXPECT_EQ(receiver.ExpectedDigit(), 1);

  // Reset in the middle of a binary frame: the next bytes start a new frame.
  source.Add({0xAA, 0x00, 0x05, 0x40});
  receiver.Poll(source, false, false);
  EXPECT_TRUE(receiver.InFrame());
  receiver.Reset();
  EXPECT_FALSE(receiver.InFrame());
  EXPECT_EQ(receiver.ExpectedDigit(), 0);
  source.Add({0xAA, 0x00, 0x02, 0x40, 0x42});
  receiver.Poll(source, false, false);
  ASSERT_EQ(delivery.got.size(), 4u);
  EXPECT_EQ(delivery.got[3].bytes, (Bytes{0x40, 0x42}));
}

TEST(FrameReceiverTest, AnOverlongArmourPacketStopsAtTheAssemblyCapacity) {
  ReceiverLogCapture log;
  Bytes stream = BytesOf("*01");
  stream.insert(stream.end(), 100000, 'K');
  stream.push_back('.');
  stream.push_back('\n');
  const std::vector<WireDelivered> got = ReceiverRunWhole(stream, true);
  ASSERT_EQ(got.size(), 1u);
  // 65,534 characters before the '.': 16,383 whole groups (the first is the digit pair).
  EXPECT_EQ(got[0].bytes.size(), (65534u - 2u) / 4u * 3u);
  EXPECT_EQ(got[0].bytes[0], 0x00) << "marked bad: the group count does not match";
}

TEST(FrameReceiverTest, RawDeliveryPassesAtMostAThousandBytesPerPollAndReportsTheClose) {
  PayloadCrypt crypt;
  wiretest::WireRecordingDelivery delivery;
  FrameReceiver receiver(crypt, delivery);
  wiretest::WireChunkSource source;
  source.Add(Bytes(2500, 'x'));
  source.closeAtEnd = true;
  EXPECT_TRUE(receiver.Poll(source, false, true));
  EXPECT_TRUE(receiver.Poll(source, true, true));
  EXPECT_TRUE(receiver.Poll(source, false, true));
  EXPECT_FALSE(receiver.Poll(source, false, true));
  ASSERT_EQ(delivery.got.size(), 3u);
  EXPECT_TRUE(delivery.got[0].text);
  EXPECT_EQ(delivery.got[0].bytes.size(), 1000u);
  EXPECT_EQ(delivery.got[2].bytes.size(), 500u);
  EXPECT_FALSE(receiver.InFrame());
  // A framed poll on a closed source says so too.
  EXPECT_FALSE(receiver.Poll(source, false, false));
}

TEST(FrameReceiverTest, APollEndsAfterItsReadsAndTheNextOneGoesOn) {
  PayloadCrypt crypt;
  wiretest::WireRecordingDelivery delivery;
  FrameReceiver receiver(crypt, delivery);
  wiretest::WireChunkSource source;
  const int pieces = FrameReceiver::kReadsPerPoll + 4;
  for (int i = 0; i < pieces; ++i) source.Add({0xAA, 0x00, 0x02, 0x40, static_cast<uint8_t>(i)});
  EXPECT_TRUE(receiver.Poll(source, false, false));
  EXPECT_EQ(source.reads, FrameReceiver::kReadsPerPoll);
  EXPECT_EQ(delivery.got.size(), static_cast<size_t>(FrameReceiver::kReadsPerPoll));
  EXPECT_TRUE(receiver.Poll(source, false, false));
  ASSERT_EQ(delivery.got.size(), static_cast<size_t>(pieces));
  EXPECT_EQ(delivery.got.back().bytes, (Bytes{0x40, static_cast<uint8_t>(pieces - 1)}));
}

TEST(FrameReceiverTest, APollDeliversAtMostItsBoundAndKeepsTheRestForTheNext) {
  PayloadCrypt crypt;
  wiretest::WireRecordingDelivery delivery;
  FrameReceiver receiver(crypt, delivery);
  wiretest::WireChunkSource source;
  const int frames = FrameReceiver::kDeliveriesPerPoll + 10;
  Bytes one;
  for (int i = 0; i < frames; ++i) {
    const Bytes frame = {0xAA, 0x00, 0x01, 0x40};
    one.insert(one.end(), frame.begin(), frame.end());
  }
  source.Add(one);
  EXPECT_TRUE(receiver.Poll(source, false, false));
  EXPECT_EQ(delivery.got.size(), static_cast<size_t>(FrameReceiver::kDeliveriesPerPoll));
  EXPECT_TRUE(receiver.HasUnread());
  EXPECT_TRUE(receiver.Poll(source, false, false));
  EXPECT_EQ(delivery.got.size(), static_cast<size_t>(frames));
  EXPECT_FALSE(receiver.HasUnread());
  EXPECT_EQ(source.reads, 2) << "the rest came from the receive area, not a new read";
}

// Garbage from a peer is logged once per poll and kind, with its count: a
// stream of bad packets cannot write a line per packet.
TEST(FrameReceiverTest, BadPacketsAreLoggedOncePerPollWithTheirCount) {
  std::vector<std::string> lines;
  const LinkLogSink previous = SetLinkLogSink([&lines](const std::string& text) { lines.push_back(text); });
  PayloadCrypt crypt;
  wiretest::WireRecordingDelivery delivery;
  FrameReceiver receiver(crypt, delivery);
  wiretest::WireChunkSource source;
  Bytes text;
  for (int i = 0; i < 300; ++i) {
    const Bytes cut = BytesOf("*01K??;K?.\n");  // a whole group, then a cut one
    text.insert(text.end(), cut.begin(), cut.end());
  }
  source.Add(text);
  receiver.Poll(source, true, false);
  EXPECT_EQ(delivery.got.size(), 300u);
  EXPECT_EQ(lines, std::vector<std::string>{"300 armour packet(s) end in a cut group; they are marked bad"});

  lines.clear();
  Bytes binary;
  for (int i = 0; i < 200; ++i) {
    const Bytes frame = {0xAA, 0x00, 0x01, 0x05};  // scrambled, one byte
    binary.insert(binary.end(), frame.begin(), frame.end());
  }
  for (int i = 0; i < 3; ++i) {
    const Bytes empty = {0xAA, 0x00, 0x00};
    binary.insert(binary.end(), empty.begin(), empty.end());
  }
  source.Add(binary);
  receiver.Poll(source, false, false);
  EXPECT_EQ(lines, (std::vector<std::string>{"3 binary frame(s) of length 0 are dropped",
                                             "200 scrambled payload(s) are dropped: they have no sequence byte"}));
  lines.clear();
  receiver.Poll(source, false, false);
  EXPECT_TRUE(lines.empty()) << "a quiet poll logs nothing";
  SetLinkLogSink(previous);
}

TEST(FrameReceiverTest, BoundedMutationRun) {
  ReceiverLogCapture log;
  fuzzseeds::RunMutations(fuzzseeds::WireStreams(), FuzzFrameReceiver, 3000);
}

}  // namespace
