/*
 * Unit tests of pck_writer. Fields are written big-endian into a fixed buffer or a growing vector
 * with a limit, and text is cut on code-page character boundaries. A field that would pass the
 * limit sets a sticky failure and writes none of its bytes.
 */
#include "packet/pck_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packet/Packet.h"
#include "platform/CodePage.h"

namespace {

using PckBytes = std::vector<uint8_t>;

TEST(PckWriter, WritesBigEndianFieldsThatTheReaderReadsBack) {
  PckBytes buf(64, 0xEE);
  // Only 40 of the 64 bytes are allowed, and the 0xEE fill shows any byte the writer touches
  // beyond the fields.
  pck_writer w(buf.data(), 40);
  w.PutU8(0x0A);
  w.PutU16(0x0102);
  w.PutU24(0x030405);
  w.PutU32(0x06070809);
  w.PutI16(-2);
  w.PutString8("abc");
  w.PutString16("");
  w.PutBlock8("\0\1", 2);
  ASSERT_TRUE(w.Ok());
  // -2 is written as the two's complement 0xFF 0xFE, the empty 16-bit string as two zero length
  // bytes, and the block as length 2 followed by its bytes 0 and 1.
  const PckBytes expected{0x0A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0xFF, 0xFE, 3, 'a', 'b', 'c', 0, 0, 2, 0, 1};
  ASSERT_EQ(w.Length(), expected.size());
  EXPECT_EQ(PckBytes(buf.begin(), buf.begin() + w.Length()), expected);
  EXPECT_EQ(buf[w.Length()], 0xEE) << "no zero after the last field";

  pck_reader r(buf.data(), w.Length());
  EXPECT_EQ(r.ReadU8(), 0x0A);
  EXPECT_EQ(r.ReadU16(), 0x0102);
  EXPECT_EQ(r.ReadU24(), 0x030405u);
  EXPECT_EQ(r.ReadU32(), 0x06070809u);
  EXPECT_EQ(r.ReadI16(), -2);
  uint8_t s[8];
  EXPECT_EQ(r.ReadString8(s), 3u);
  EXPECT_STREQ(reinterpret_cast<char*>(s), "abc");
  EXPECT_EQ(r.ReadString16(s, sizeof s), 0u);
  EXPECT_EQ(r.ReadBlock8().length, 2u);
  EXPECT_FALSE(r.Overrun());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(PckWriter, LongTextIsCutOnACharacterBoundaryAndLongBlocksFail) {
  plat::SetActiveCodePage(plat::kCodePageKorean);
  // 254 bytes, then a double-byte character that would end at byte 256.
  std::string text(254, 'x');
  text += "\xB0\xA1";
  PckBytes sink;
  // This writer appends to sink, with a limit of 1024 bytes.
  pck_writer w(sink, 1024);
  // The 256 text bytes cannot fit a u8 length. Cutting at 255 would split the character at bytes
  // 254 and 255, so 254 text bytes are kept, giving 255 with the length byte.
  w.PutString8(text);
  ASSERT_TRUE(w.Ok());
  ASSERT_EQ(sink.size(), 255u);
  EXPECT_EQ(sink[0], 254) << "the character is left out whole";

  // A block is never cut, so the same 256 bytes fail and sink keeps its 255 bytes.
  w.PutBlock8(text.data(), text.size());
  EXPECT_TRUE(w.Failed()) << "bytes that cannot be cut do not fit a u8 length";
  EXPECT_EQ(sink.size(), 255u);
}

TEST(PckWriter, AFieldThatDoesNotFitFailsAndWritesNothing) {
  const struct {
    const char* what;
    void (*put)(pck_writer&);
  } cases[] = {
      {"u32", [](pck_writer& w) { w.PutU32(1); }},
      {"str8", [](pck_writer& w) { w.PutString8("abcd"); }},   // the length byte would fit
      {"block16", [](pck_writer& w) { w.PutBlock16("ab", 2); }},  // the length would fit
  };
  // After the first byte only 2 of the 3 allowed remain. Each case needs more: the u32 needs 4,
  // the string 1+4, and the block 2+2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    uint8_t buf[8];
    std::fill(std::begin(buf), std::end(buf), 0xEE);
    pck_writer w(buf, 3);
    w.PutU8(7);
    c.put(w);
    EXPECT_TRUE(w.Failed());
    EXPECT_EQ(w.Length(), 1u);
    w.PutU8(8);  // would fit
    EXPECT_EQ(w.Length(), 1u) << "the failure is sticky";
    // Bytes past the first are untouched, so neither the failed field nor the later PutU8 wrote
    // part of itself.
    EXPECT_EQ(buf[1], 0xEE);
    EXPECT_EQ(buf[2], 0xEE);
  }
}

}  // namespace
