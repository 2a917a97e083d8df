/*
 * Checks the packet field helpers. Each put writes a big-endian field of 1 to 4 bytes, then a
 * single zero byte, and touches nothing after that zero. Each get reads the same field back. The
 * 24-bit put keeps only the low three bytes of its value. When fields are written one after
 * another, each one overwrites the zero left by the one before, so a packet ends with one zero.
 * The status kind of a byte is its top two bits.
 */
#include <gtest/gtest.h>

#include <vector>

#include "link/PacketField.h"

namespace {

struct FieldCase {
  int width;
  uint32_t value;
  std::vector<uint8_t> bytes;  // the field and the 0 after it
  uint32_t readBack;
};

TEST(PacketField, PutsBigEndianWithTrailingZeroAndReadsBack) {
  const FieldCase cases[] = {
      {1, 0xAB, {0xAB, 0}, 0xAB},
      {2, 0x1234, {0x12, 0x34, 0}, 0x1234},
      {2, 0xFFFF, {0xFF, 0xFF, 0}, 65535},
      {3, 0x123456, {0x12, 0x34, 0x56, 0}, 0x123456},
      {3, 0xAB123456, {0x12, 0x34, 0x56, 0}, 0x123456},  // top byte dropped
      {4, 0x89ABCDEF, {0x89, 0xAB, 0xCD, 0xEF, 0}, 0x89ABCDEF},
      {4, 0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0}, 4294967295u},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.value);
    // The 0xEE fill makes any write past the trailing zero show up at index width + 1.
    std::vector<uint8_t> buf(8, 0xEE);
    uint32_t got = 0;
    switch (c.width) {
      case 1: PacketPutU8(static_cast<uint8_t>(c.value), buf.data()); got = PacketGetU8(buf.data()); break;
      case 2: PacketPutU16(static_cast<uint16_t>(c.value), buf.data()); got = PacketGetU16(buf.data()); break;
      case 3: PacketPutU24(c.value, buf.data()); got = PacketGetU24(buf.data()); break;
      case 4: PacketPutU32(c.value, buf.data()); got = PacketGetU32(buf.data()); break;
    }
    EXPECT_EQ(std::vector<uint8_t>(buf.begin(), buf.begin() + c.width + 1), c.bytes);
    EXPECT_EQ(buf[c.width + 1], 0xEE) << "wrote past the trailing 0";
    EXPECT_EQ(got, c.readBack);
  }
}

TEST(PacketField, FieldsInOrderLeaveOneZeroAfterThePacket) {
  uint8_t buf[8];
  std::fill(std::begin(buf), std::end(buf), 0xEE);
  PacketPutU8(0x0C, buf);
  // Starting at buf + 1 overwrites the zero that PacketPutU8 left at index 1.
  PacketPutU32(0x01020304, buf + 1);
  const uint8_t want[] = {0x0C, 1, 2, 3, 4, 0, 0xEE};
  EXPECT_TRUE(std::equal(std::begin(want), std::end(want), buf));
}

TEST(PacketField, StatusKindIsTheTopTwoBits) {
  // 0xC0 has top bits 11, so 3; 0x7F has 01, so 1; 0x3F has 00, so 0.
  EXPECT_EQ(GetStatusKind(0xC0), 3u);
  EXPECT_EQ(GetStatusKind(0x7F), 1u);
  EXPECT_EQ(GetStatusKind(0x3F), 0u);
}

}  // namespace
