// The patch download's packets and state: the block checksum against a
// bit-by-bit reference, the header and block bounds, the bookkeeping of
// requests and damaged blocks, and the resume file.
#include "screens/PatchTransfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/formats/PatchPacketWriter.h"

namespace {

using patch_writer::Block;
using patch_writer::Header;
using patch_writer::ReferenceCrc16;

// PatchCrc16 must agree with the bit-by-bit reference on an empty buffer, the nine digit
// characters and a full 8192-byte block. A null pointer with length 0 yields 0, and the value for
// the digits is pinned as well.
TEST(PatchCrc, MatchesTheShiftRegisterForEveryVector) {
  std::vector<uint8_t> block(8192);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 31 + 7);
  const std::string digits = "123456789";
  for (const std::vector<uint8_t>& v : {std::vector<uint8_t>{}, std::vector<uint8_t>(digits.begin(), digits.end()), block})
    EXPECT_EQ(PatchCrc16(v.data(), v.size()), ReferenceCrc16(v)) << v.size();
  EXPECT_EQ(PatchCrc16(nullptr, 0), 0);
  EXPECT_EQ(PatchCrc16(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xBEEF);
}

TEST(PatchHeader, RefusesNamesSizesAndCountsTheProgramWillNotTake) {
  struct Case {
    std::vector<uint8_t> packet;
    bool accepted;
  };
  // The first case is the smallest split into two blocks: 8193 bytes make one full block of 8192
  // and one of 1. The refusals cover relative and drive paths, both separators, names of the
  // program's own files, an empty or control-character name, zero size or count, a size too big
  // for its blocks, a count that leaves the last block empty, and one byte over the limit.
  const Case cases[] = {
      {Header("patch.pak", 8193, 2), true},
      {Header("../x", 10, 1), false},
      {Header("a/b", 10, 1), false},
      {Header("a\\b", 10, 1), false},
      {Header("c:x", 10, 1), false},
      {Header("Qorvin.exe", 10, 1), false},
      {Header("ADV.DAT", 10, 1), false},
      {Header("Adv.cfg", 10, 1), false},
      {Header("", 10, 1), false},
      {Header(std::string("a\x01", 2), 10, 1), false},
      {Header("p", 0, 0), false},
      {Header("p", 10, 0), false},
      {Header("p", 8193, 1), false},
      {Header("p", 8192, 2), false},
      {Header("p", (64u << 20) + 1, 8193), false},
  };
  for (const Case& c : cases) {
    PatchHeader h;
    // ReadHeader returns an empty string on acceptance and otherwise the reason, which the failure
    // message prints.
    const std::string why = patch_packet::ReadHeader(c.packet.data(), c.packet.size(), 64u << 20, &h);
    EXPECT_EQ(why.empty(), c.accepted) << why;
  }
  // Dropping the last two bytes of a good header is refused.
  const std::vector<uint8_t> cut = Header("patch.pak", 8193, 2);
  PatchHeader h;
  EXPECT_FALSE(patch_packet::ReadHeader(cut.data(), cut.size() - 2, 64u << 20, &h).empty());
}

TEST(PatchHeader, TheLocationEndsInTheFileName) {
  PatchHeader h;
  // With or without a trailing slash, the location gets exactly one slash before the file name.
  for (const char* text : {"https://host/dir", "https://host/dir/"}) {
    const std::vector<uint8_t> p = Header("f.pak", 10, 1, text);
    ASSERT_TRUE(patch_packet::ReadHeader(p.data(), p.size(), 100, &h).empty());
    EXPECT_EQ(h.location, "https://host/dir/f.pak");
  }
  // Only web locations are accepted; a file location or one containing a line break is refused.
  EXPECT_TRUE(patch_packet::IsAcceptedLocation("http://host/f.pak"));
  EXPECT_FALSE(patch_packet::IsAcceptedLocation("file:///etc/f.pak"));
  EXPECT_FALSE(patch_packet::IsAcceptedLocation("https://host/a\nb"));
}

// A block packet must hold all its declared bytes. Receive refuses blocks before Start, past the
// file end, past the block count, or shorter than their place in the file.
TEST(PatchBlock, LengthsMustLieInsideThePacketAndTheFile) {
  const std::vector<uint8_t> data(100, 7);
  std::vector<uint8_t> p = Block(0, data, false, "ok");
  PatchBlock b;
  ASSERT_TRUE(patch_packet::ReadBlock(p.data(), p.size(), &b));
  EXPECT_EQ(b.status, "ok");
  // The status text comes last, so one byte short cuts it.
  EXPECT_FALSE(patch_packet::ReadBlock(p.data(), p.size() - 1, &b)) << "status text cut";

  PatchHeader header;
  header.fileName = "f";
  // 8192 + 50 bytes in two blocks: block 0 takes 8192 bytes and block 1 the remaining 50.
  header.fileSize = 8192 + 50;
  header.blockCount = 2;
  PatchTransfer t;
  const std::vector<uint8_t> past = Block(1, data);  // 100 bytes where 50 remain
  const std::vector<uint8_t> high = Block(2, std::vector<uint8_t>(10, 1));
  ASSERT_TRUE(patch_packet::ReadBlock(past.data(), past.size(), &b));
  EXPECT_EQ(t.Receive(b), PatchTransfer::Arrival::kOutOfBounds) << "no download yet";
  t.Start(header);
  EXPECT_EQ(t.Receive(b), PatchTransfer::Arrival::kOutOfBounds);
  ASSERT_TRUE(patch_packet::ReadBlock(high.data(), high.size(), &b));
  EXPECT_EQ(t.Receive(b), PatchTransfer::Arrival::kOutOfBounds);
  // Refused blocks leave the block's state untouched.
  EXPECT_EQ(t.State(1), 0);
  const std::vector<uint8_t> shortFirst = Block(0, data);  // 100 bytes where 8192 are due
  const std::vector<uint8_t> shortLast = Block(1, std::vector<uint8_t>(49, 1));
  for (const std::vector<uint8_t>* p : {&shortFirst, &shortLast}) {
    ASSERT_TRUE(patch_packet::ReadBlock(p->data(), p->size(), &b));
    EXPECT_EQ(t.Receive(b), PatchTransfer::Arrival::kOutOfBounds) << "a short block leaves a gap";
  }
  EXPECT_EQ(t.State(0), 0);
  EXPECT_EQ(t.State(1), 0);
}

// A one-block, 20-byte file: after two requests, a damaged arrival keeps the count at 2, drops the
// in-flight count to 0 and makes block 0 the next to request again.
TEST(PatchTransfer, ADamagedBlockKeepsItsRequestCountAndAReceivedOneIsFinal) {
  PatchHeader header;
  header.fileName = "f";
  header.fileSize = 20;
  header.blockCount = 1;
  PatchTransfer t;
  t.Start(header);
  const std::vector<uint8_t> good(20, 5);
  PatchBlock b;
  std::vector<uint8_t> bad = Block(0, good, true);
  ASSERT_TRUE(patch_packet::ReadBlock(bad.data(), bad.size(), &b));
  t.MarkRequested(0);
  t.MarkRequested(0);
  EXPECT_EQ(t.Receive(b), PatchTransfer::Arrival::kBadChecksum);
  EXPECT_EQ(t.State(0), 2) << "the count goes on";
  EXPECT_EQ(t.InFlight(), 0);
  EXPECT_EQ(t.NextToRequest(), 0);

  std::vector<uint8_t> ok = Block(0, good);
  ASSERT_TRUE(patch_packet::ReadBlock(ok.data(), ok.size(), &b));
  // Once the good copy is stored, even a damaged copy is reported as a duplicate, and the buffer
  // keeps the good bytes.
  EXPECT_EQ(t.Receive(b), PatchTransfer::Arrival::kStored);
  ASSERT_TRUE(patch_packet::ReadBlock(bad.data(), bad.size(), &b));
  EXPECT_EQ(t.Receive(b), PatchTransfer::Arrival::kDuplicate);
  EXPECT_TRUE(t.AllReceived());
  EXPECT_EQ(t.Buffer(), good);
}

// Block 0 is requested but never arrives, while block 1 is stored, so the resume bytes keep only
// the stored block.
TEST(PatchTransfer, TheResumeFileKeepsReceivedBlocksOnlyAndMustMatchTheHeader) {
  PatchHeader header;
  header.fileName = "f";
  header.fileSize = 8192 + 10;
  header.blockCount = 2;
  PatchTransfer t;
  t.Start(header);
  const std::vector<uint8_t> second(10, 9);
  std::vector<uint8_t> p = Block(1, second);
  PatchBlock b;
  ASSERT_TRUE(patch_packet::ReadBlock(p.data(), p.size(), &b));
  t.MarkRequested(0);
  t.MarkRequested(1);
  ASSERT_EQ(t.Receive(b), PatchTransfer::Arrival::kStored);
  const std::vector<uint8_t> resume = t.ResumeBytes();
  // The size is 6 head bytes, six bytes for each of the two blocks, and the 8202-byte buffer.
  ASSERT_EQ(resume.size(), 6u + 2 * 6 + 8192 + 10);
  // size, count, checksums, states (block 0 cleared), lengths
  EXPECT_EQ(std::vector<uint8_t>(resume.begin(), resume.begin() + 6), (std::vector<uint8_t>{0x0A, 0x20, 0, 0, 2, 0}));
  // After two 2-byte checksums, the two-byte states start at byte 10, so byte 10 is block 0's
  // state and byte 12 is block 1's.
  EXPECT_EQ(resume[10], 0);
  EXPECT_EQ(resume[12], 10);

  PatchTransfer again;
  again.Start(header);
  // A file one byte short is refused. The whole file restores block 1 as received and leaves block
  // 0 to be requested first.
  EXPECT_FALSE(again.TakeResume(std::vector<uint8_t>(resume.begin(), resume.end() - 1)));
  ASSERT_TRUE(again.TakeResume(resume));
  EXPECT_EQ(again.State(0), 0);
  EXPECT_EQ(again.State(1), PatchTransfer::kReceived);
  EXPECT_EQ(again.NextToRequest(), 0);
  EXPECT_EQ(again.Buffer(), t.Buffer());
}

}  // namespace
