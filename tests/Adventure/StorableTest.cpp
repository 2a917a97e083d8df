/*
 * Tests the little-endian packers and readers, the bounded ZA_ByteWriter and ZA_ByteReader, the
 * default storable body and the nature modifier table. Each packer returns the width it wrote, and
 * each reader call moves a cursor. Writer cases check that writing stops at the first value that
 * does not fit and stays stopped. Reader cases check that a read past the end returns zero or
 * empty without moving the cursor. String cases check that an 8-bit length is capped at 255 bytes
 * without splitting a double-byte character.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Adventure/ZA_Nature.h"
#include "Adventure/ZA_Storable.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Fills the room with 0xEE so that an unwritten byte would stand out, runs f, then trims the
// buffer to w.Size(). The result is only what the writer counts as written; ok, when given,
// receives w.Ok().
template <class F>
Bytes Written(size_t room, F f, bool* ok = nullptr) {
  Bytes buf(room, 0xEE);
  ZA_ByteWriter w(buf.data(), buf.size());
  f(w);
  if (ok) *ok = w.Ok();
  buf.resize(w.Size());
  return buf;
}
}  // namespace

// Put3Bytes of 0x12345678 keeps the low three bytes 78 56 34 and drops 12. PutString8 writes a
// one-byte length before the body, so "abc" takes 4 bytes, and PutString24 of an empty string
// writes three zero length bytes.
TEST(ZA_Packers, WriteLittleEndianAndReturnWidth) {
  uint8_t b[8] = {};
  EXPECT_EQ(ZA_PutWord(0x1234, b), 2u);
  EXPECT_EQ(Bytes(b, b + 2), (Bytes{0x34, 0x12}));
  EXPECT_EQ(ZA_PutDword(0x12345678, b), 4u);
  EXPECT_EQ(Bytes(b, b + 4), (Bytes{0x78, 0x56, 0x34, 0x12}));
  EXPECT_EQ(ZA_Put3Bytes(0x12345678, b), 3u);
  EXPECT_EQ(Bytes(b, b + 3), (Bytes{0x78, 0x56, 0x34}));
  EXPECT_EQ(ZA_PutByte(0xAB, b), 1u);
  EXPECT_EQ(b[0], 0xAB);
  EXPECT_EQ(ZA_PutString8("", 0, b), 1u);
  EXPECT_EQ(b[0], 0);
  EXPECT_EQ(ZA_PutString24("", 0, b), 3u);
  EXPECT_EQ(Bytes(b, b + 3), (Bytes{0, 0, 0}));
  EXPECT_EQ(ZA_PutString8("abc", 3, b), 4u);
  EXPECT_EQ(Bytes(b, b + 4), (Bytes{3, 'a', 'b', 'c'}));
}

// 0xFF,0x7F reads as 0x7FFF = 32767 and 0x00,0x80 as 0x8000 = 32768, so GetWord treats bit 15 as a
// value bit, not a sign.
TEST(ZA_Packers, ReadUnsignedLittleEndian) {
  const uint8_t a[] = {0xFF, 0x7F}, c[] = {0x00, 0x80}, d[] = {0xFF, 0xFF, 0xFF}, e[] = {0x78, 0x56, 0x34, 0x12};
  EXPECT_EQ(ZA_GetWord(a), 32767);
  EXPECT_EQ(ZA_GetWord(c), 32768);
  EXPECT_EQ(ZA_Get3Bytes(d), 16777215u);
  EXPECT_EQ(ZA_GetDword(e), 0x12345678u);
  EXPECT_EQ(ZA_GetByte(e), 0x78);
}

// With room 5, PutWord leaves 3 bytes, so the 4-byte dword is refused. Size stays 2, and the later
// byte is not written even though it would fit.
TEST(ZA_ByteWriter, WritePastRoomFailsAndWritesNothingMore) {
  bool ok = true;
  Bytes out = Written(
      5,
      [](ZA_ByteWriter& w) {
        w.PutWord(0x0102);
        w.PutDword(0xAABBCCDD);  // needs 4, 3 left
        w.PutByte(7);            // would fit, but the writer has failed
      },
      &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(out, (Bytes{0x02, 0x01}));

  // The vector keeps its existing 9 and gains only the first word's bytes; the second word fails
  // and adds nothing.
  std::vector<uint8_t> sink{9};
  ZA_ByteWriter grow(sink, 3);
  grow.PutWord(0x0403);
  grow.PutWord(0x0605);
  EXPECT_FALSE(grow.Ok());
  EXPECT_EQ(sink, (Bytes{9, 3, 4}));

  // A null buffer fails on the first write whatever room is given.
  ZA_ByteWriter none(nullptr, 100);
  none.PutByte(1);
  EXPECT_FALSE(none.Ok());
}

// 300 bytes give a length byte of 255, not a wrapped 44. 254 'a' plus a two-byte character would
// end at byte 256, so the character goes and 254 bytes stay. With runs of 0xB0 pairs, 1 + 127×2 =
// 255 fits, while 2 + 127×2 = 256 does not, so 126 pairs are kept.
TEST(ZA_ByteWriter, String8CutTo255OnCharacterBoundary) {
  struct Case {
    std::string text;
    size_t expectBytes;
  };
  const std::string dbcs = "\xB0\xA1";  // one double-byte character
  const Case cases[] = {
      {std::string(255, 'a'), 255},
      {std::string(300, 'a'), 255},           // not 300 mod 256 = 44
      {std::string(254, 'a') + dbcs, 254},    // the character would end at 256
      {std::string(253, 'a') + dbcs + "b", 255},
      {std::string(1, 'a') + std::string(300, '\xB0'), 255},  // 1 + 127 characters
      {std::string(2, 'a') + std::string(300, '\xB0'), 254},  // 2 + 126 characters
  };
  for (const Case& c : cases) {
    Bytes out = Written(400, [&](ZA_ByteWriter& w) { w.PutString8(c.text); });
    ASSERT_EQ(out.size(), c.expectBytes + 1) << c.text.size();
    EXPECT_EQ(out[0], c.expectBytes);
    EXPECT_EQ(std::string(out.begin() + 1, out.end()), c.text.substr(0, c.expectBytes));
  }
  // Five bytes with a limit of 4: the double-byte character would cross the limit, so only "xxx"
  // is left.
  EXPECT_EQ(ZA_CutText(std::string(3, 'x') + dbcs, 4), "xxx");
}

// The dword 0xFFFFFFFE reads back through GetInt32 as -2. PutString24 is read here as a three-byte
// length 3 followed by GetBytes(3).
TEST(ZA_ByteReader, ReadsBackWhatWasWritten) {
  Bytes buf(64);
  ZA_ByteWriter w(buf.data(), buf.size());
  w.PutByte(0xFE);
  w.PutWord(0xBEEF);
  w.Put3Bytes(0xABCDEF);
  w.PutDword(0xFFFFFFFE);
  w.PutString8("\xC7\xD1\xB1\xDB text");
  w.PutString24("xyz");
  ASSERT_TRUE(w.Ok());

  ZA_ByteReader r(buf.data(), w.Size());
  EXPECT_EQ(r.GetByte(), 0xFE);
  EXPECT_EQ(r.GetWord(), 0xBEEF);
  EXPECT_EQ(r.Get3Bytes(), 0xABCDEFu);
  EXPECT_EQ(r.GetInt32(), -2);
  EXPECT_EQ(r.GetString8(), "\xC7\xD1\xB1\xDB text");
  EXPECT_EQ(r.Get3Bytes(), 3u);
  EXPECT_EQ(r.GetBytes(3), "xyz");
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
}

// The length byte 0x10 promises 16 bytes where 2 remain. The reader fails with its position just
// past the length byte, and once failed it returns 0 without moving.
TEST(ZA_ByteReader, ReadPastEndFailsWithoutReading) {
  // A string whose length byte promises more than the body holds.
  const uint8_t lying[] = {0x10, 'a', 'b'};
  ZA_ByteReader r(lying, sizeof lying);
  EXPECT_EQ(r.GetString8(), "");
  EXPECT_FALSE(r.Ok());
  EXPECT_EQ(r.Position(), 1u);
  EXPECT_EQ(r.GetByte(), 0);  // stays failed
  EXPECT_EQ(r.Position(), 1u);

  // Three bytes cannot supply a dword, so the read gives 0 and a failed reader.
  const uint8_t three[] = {1, 2, 3};
  ZA_ByteReader d(three, sizeof three);
  EXPECT_EQ(d.GetDword(), 0u);
  EXPECT_FALSE(d.Ok());
  ZA_ByteReader empty(nullptr, 10);
  empty.GetByte();
  EXPECT_FALSE(empty.Ok());
}

// The base storable stores and loads 0 bytes.
TEST(ZA_IStorable, DefaultsWriteAndReadNothing) {
  ZA_IStorable s;
  uint8_t b[4];
  EXPECT_EQ(s.StoreBody(b, sizeof b), 0u);
  EXPECT_EQ(s.LoadBody(b, sizeof b), 0u);
}

// {0,0} turns 100 into 80 and {6,6} turns 1000 into 800. {4,2} on 2,000,000,000 is held at
// 2147483647 instead of overflowing. Attack 7 or defence -1 has no table entry, so the value comes
// back unchanged.
TEST(ZA_Nature, ModifierByTable) {
  struct Case {
    int8_t attack, defence;
    int32_t value, expected;
  };
  const Case cases[] = {
      {0, 0, 100, 80}, {1, 0, 37, 51}, {1, 1, -7, -5}, {5, 6, 9, 12}, {6, 5, 10, 13}, {2, 1, 33, 46},
      {6, 6, 1000, 800}, {4, 2, 2000000000, 2147483647},  // 140% of a large value saturates
      {7, 0, 55, 55}, {0, -1, 55, 55},                    // no entry: unchanged
  };
  for (const Case& c : cases)
    EXPECT_EQ(ZA_ApplyNatureModifier(c.attack, c.defence, c.value), c.expected)
        << int(c.attack) << "," << int(c.defence) << "," << c.value;
}
