/*
 * Unit tests of pck_reader. They cover big-endian reads, an overrun flag that stays set,
 * length-prefixed strings cut on the active code page's character boundaries, blocks that point
 * into the payload with a clamped length, and sub-readers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "packet/Packet.h"
#include "platform/CodePage.h"

namespace {

// Payloads live in exact-size heap buffers so that ASan sees any read past them.
std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> b) { return std::vector<uint8_t>(b); }

TEST(PacketReader, ReadsBigEndianAndStopsAtTheEndWithAStickyFlag) {
  auto p = Bytes({0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07});
  pck_reader r(p.data(), static_cast<uint32_t>(p.size()));
  EXPECT_EQ(r.ReadU8(), 0x01u);
  EXPECT_EQ(r.ReadU16(), 0x0203u);
  EXPECT_EQ(r.ReadU24(), 0x040506u);
  EXPECT_FALSE(r.Overrun());
  // A 4-byte read with 1 byte left returns 0 and sets Overrun, and Remaining shows that the lone
  // byte is gone too.
  EXPECT_EQ(r.ReadU32(), 0u);  // only one byte left: nothing of it is used
  EXPECT_TRUE(r.Overrun());
  EXPECT_EQ(r.Remaining(), 0u);
  EXPECT_EQ(r.ReadU8(), 0u);
  // Rewind returns to the start but leaves the overrun flag as it was.
  r.Rewind();
  EXPECT_EQ(r.ReadU8(), 0x01u);
  EXPECT_TRUE(r.Overrun()) << "the flag is sticky";
}

TEST(PacketReader, StringsAreTerminatedAndEmptyStringsTakeOneByte) {
  // The layout is an empty string (length 0), the 3-byte string "abc", then the byte 9.
  auto p = Bytes({0, 3, 'a', 'b', 'c', 9});
  pck_reader r(p.data(), static_cast<uint32_t>(p.size()));
  uint8_t s[8];
  // 0xEE filler shows that the empty string still writes a terminator into s.
  std::memset(s, 0xEE, sizeof s);
  EXPECT_EQ(r.ReadString8(s), 0u);
  EXPECT_EQ(s[0], 0);
  EXPECT_EQ(r.Position(), 1u);
  EXPECT_EQ(r.ReadString8(s), 3u);
  EXPECT_STREQ(reinterpret_cast<char*>(s), "abc");
  EXPECT_EQ(r.ReadU8(), 9u);
  EXPECT_FALSE(r.Overrun());
}

TEST(PacketReader, LongStringsAreCutOnACharacterBoundary) {
  plat::SetActiveCodePage(plat::kCodePageKorean);
  // "ab" then two double-byte characters.
  auto p = Bytes({6, 'a', 'b', 0xB0, 0xA1, 0xB0, 0xA2, 7});
  uint8_t s[4];
  pck_reader r(p.data(), static_cast<uint32_t>(p.size()));
  // s has room for 3 text bytes and the terminator. "ab" plus the lead byte 0xB0 would split a
  // character, so only 2 bytes are copied.
  EXPECT_EQ(r.ReadString8(s), 2u);  // room for 3 bytes: the first character would split
  EXPECT_STREQ(reinterpret_cast<char*>(s), "ab");
  EXPECT_EQ(r.ReadU8(), 7u) << "all of the text is consumed";

  uint8_t t[6];
  pck_reader r2(p.data(), static_cast<uint32_t>(p.size()));
  // t leaves room for 5 text bytes: "ab" and one whole double-byte character make 4, and the
  // second character would not fit.
  EXPECT_EQ(r2.ReadString8(t), 4u);
  // Five bytes are compared so that the terminator after the kept character is checked as well.
  EXPECT_EQ(std::memcmp(t, "ab\xB0\xA1", 5), 0);
  EXPECT_FALSE(r2.Overrun());
}

TEST(PacketReader, AStringRunningPastThePayloadReadsEmpty) {
  // The length says 5 but only 2 text bytes follow.
  auto p = Bytes({5, 'a', 'b'});
  pck_reader r(p.data(), static_cast<uint32_t>(p.size()));
  uint8_t s[16];
  EXPECT_EQ(r.ReadString8(s), 0u);
  EXPECT_EQ(s[0], 0);
  EXPECT_TRUE(r.Overrun());
}

TEST(PacketReader, BlocksKeepAPointerAndAClampedLength) {
  auto p = Bytes({0, 4, 'x', 'y'});
  pck_reader r(p.data(), static_cast<uint32_t>(p.size()));
  // The declared length is 4 with 2 bytes present. The block points at the bytes after the length,
  // its length is clamped to 2, and Overrun is set.
  pck_block b = r.ReadBlock16();
  EXPECT_EQ(b.data, p.data() + 2);
  EXPECT_EQ(b.length, 2u);
  EXPECT_TRUE(r.Overrun());

  pck_reader whole(p.data(), static_cast<uint32_t>(p.size()));
  whole.ReadU8();
  // ReadRest takes whatever remains, 3 bytes after the first one is read, without setting Overrun.
  pck_block rest = whole.ReadRest();
  EXPECT_EQ(rest.length, 3u);
  EXPECT_FALSE(whole.Overrun());
}

TEST(PacketReader, CopiesSkipsAndSubReaders) {
  auto p = Bytes({1, 2, 3, 4, 5});
  pck_reader r(p.data(), static_cast<uint32_t>(p.size()));
  // Skip returns the address of the bytes it passed over, here the start of the payload.
  EXPECT_EQ(r.Skip(1), p.data());
  uint8_t out[6];
  std::memset(out, 0xEE, sizeof out);
  r.ReadBytes(out, 0);  // nothing happens
  EXPECT_EQ(out[0], 0xEE);
  pck_reader sub;
  // TakeRest gives sub the 4 remaining bytes without advancing r: the ReadBytes below still starts
  // at byte 2.
  sub.TakeRest(r);
  EXPECT_EQ(sub.Length(), 4u);
  EXPECT_EQ(sub.ReadU16(), 0x0203u);
  r.ReadBytes(out, 6);  // 4 present: the rest reads 0
  EXPECT_EQ(std::vector<uint8_t>(out, out + 6), Bytes({2, 3, 4, 5, 0, 0}));
  // The short ReadBytes marks r overrun in the same way as the short scalar reads.
  EXPECT_TRUE(r.Overrun());

  pck_reader empty;
  // A default-constructed reader has no bytes: reads return 0, yet Current is still a usable
  // non-null pointer.
  EXPECT_EQ(empty.ReadU32(), 0u);
  EXPECT_NE(empty.Current(), nullptr);
}

}  // namespace
