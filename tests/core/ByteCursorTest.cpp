#include "core/ByteCursor.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/ByteOrder.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct FieldCase {
  int width;
  ByteOrder order;
  uint32_t value;
  Bytes bytes;
};

uint32_t Load(const FieldCase& c, const uint8_t* p) {
  bool le = c.order == ByteOrder::kLittle;
  switch (c.width) {
    case 16: return le ? LoadLE16(p) : LoadBE16(p);
    case 24: return le ? LoadLE24(p) : LoadBE24(p);
    default: return le ? LoadLE32(p) : LoadBE32(p);
  }
}

void Store(const FieldCase& c, uint8_t* p, uint32_t v) {
  bool le = c.order == ByteOrder::kLittle;
  switch (c.width) {
    case 16: le ? StoreLE16(p, static_cast<uint16_t>(v)) : StoreBE16(p, static_cast<uint16_t>(v)); break;
    case 24: le ? StoreLE24(p, v) : StoreBE24(p, v); break;
    default: le ? StoreLE32(p, v) : StoreBE32(p, v); break;
  }
}

TEST(ByteOrder, StoresAndLoadsEveryWidthInBothOrders) {
  const ByteOrder L = ByteOrder::kLittle, B = ByteOrder::kBig;
  const FieldCase cases[] = {
      {16, L, 0x1234, {0x34, 0x12}},
      {16, B, 0x1234, {0x12, 0x34}},
      {16, L, 0xFF80, {0x80, 0xFF}},  // high bit set: no sign
      {16, B, 0x8001, {0x80, 0x01}},
      {24, L, 0xABCDEF, {0xEF, 0xCD, 0xAB}},
      {24, B, 0xABCDEF, {0xAB, 0xCD, 0xEF}},
      {24, L, 0xFFFFFF, {0xFF, 0xFF, 0xFF}},
      {32, L, 0x89ABCDEF, {0xEF, 0xCD, 0xAB, 0x89}},
      {32, B, 0x89ABCDEF, {0x89, 0xAB, 0xCD, 0xEF}},
      {32, B, 0x00000001, {0x00, 0x00, 0x00, 0x01}},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << (c.order == L ? " LE " : " BE ") << std::hex << c.value);
    Bytes out(c.bytes.size() + 1, 0xEE);
    Store(c, out.data(), c.value);
    EXPECT_EQ(Bytes(out.begin(), out.end() - 1), c.bytes);
    EXPECT_EQ(out.back(), 0xEE) << "nothing written past the field";
    EXPECT_EQ(Load(c, c.bytes.data()), c.value);
  }
  // The 24-bit stores keep the three low bytes only.
  uint8_t b[3];
  StoreLE24(b, 0x11223344);
  EXPECT_EQ(LoadLE24(b), 0x223344u);
  StoreBE24(b, 0x11223344);
  EXPECT_EQ(LoadBE24(b), 0x223344u);
}

template <ByteOrder O>
void RoundTrip() {
  Bytes buf(32);
  ByteWriter<O> w(buf.data(), buf.size());
  w.PutU8(0xFE);
  w.PutU16(0xBEEF);
  w.PutU24(0xABCDEF);
  w.PutU32(0xFFFFFFFE);
  w.PutI8(-3);
  w.PutI16(-2);
  w.PutI32(-100000);
  w.PutBytes("xyz", 3);
  ASSERT_TRUE(w.Ok());
  ASSERT_EQ(w.Size(), 1u + 2 + 3 + 4 + 1 + 2 + 4 + 3);

  ByteReader<O> r(buf.data(), w.Size());
  EXPECT_EQ(r.ReadU8(), 0xFE);
  EXPECT_EQ(r.ReadU16(), 0xBEEF);
  EXPECT_EQ(r.ReadU24(), 0xABCDEFu);
  EXPECT_EQ(r.ReadU32(), 0xFFFFFFFEu);
  EXPECT_EQ(r.ReadI8(), -3);
  EXPECT_EQ(r.ReadI16(), -2);
  EXPECT_EQ(r.ReadI32(), -100000);
  char tail[3];
  EXPECT_TRUE(r.CopyTo(tail, 3));
  EXPECT_EQ(std::string(tail, 3), "xyz");
  EXPECT_TRUE(r.Ok());
  EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteCursor, ReadsBackWhatItWroteInBothOrders) {
  RoundTrip<ByteOrder::kLittle>();
  RoundTrip<ByteOrder::kBig>();
  Bytes buf(4);
  BEWriter be(buf.data(), buf.size());
  be.PutU32(0x01020304);
  EXPECT_EQ(buf, (Bytes{1, 2, 3, 4}));
  LEWriter le(buf.data(), buf.size());
  le.PutU32(0x01020304);
  EXPECT_EQ(buf, (Bytes{4, 3, 2, 1}));
}

// Every access kind, started with one byte too few.
enum class Access { kU8, kU16, kU24, kU32, kBytes5 };
constexpr Access kAccesses[] = {Access::kU8, Access::kU16, Access::kU24, Access::kU32, Access::kBytes5};
size_t Width(Access a) { return a == Access::kU8 ? 1 : a == Access::kU16 ? 2 : a == Access::kU24 ? 3 : a == Access::kU32 ? 4 : 5; }

uint32_t Read(BEReader& r, Access a) {
  switch (a) {
    case Access::kU8: return r.ReadU8();
    case Access::kU16: return r.ReadU16();
    case Access::kU24: return r.ReadU24();
    case Access::kU32: return r.ReadU32();
    default: {
      uint8_t out[5] = {9, 9, 9, 9, 9};
      bool ok = r.CopyTo(out, 5);
      EXPECT_EQ(out[0], 9) << "a failed copy leaves the target alone";
      return ok ? 1 : 0;
    }
  }
}

void Write(LEWriter& w, Access a) {
  switch (a) {
    case Access::kU8: w.PutU8(0x11); break;
    case Access::kU16: w.PutU16(0x1111); break;
    case Access::kU24: w.PutU24(0x111111); break;
    case Access::kU32: w.PutU32(0x11111111); break;
    default: w.PutBytes("\x11\x11\x11\x11\x11", 5); break;
  }
}

TEST(ByteCursor, EveryReadPastTheEndFailsStickyInPlace) {
  for (Access a : kAccesses) {
    SCOPED_TRACE(Width(a));
    // Two bytes before the access, then one byte too few for it.
    Bytes data(2 + Width(a) - 1, 0x7F);
    BEReader r(data.data(), data.size());
    r.ReadU16();
    EXPECT_EQ(Read(r, a), 0u);
    EXPECT_TRUE(r.Failed());
    EXPECT_EQ(r.Position(), 2u) << "the position keeps pointing at the fault";
    EXPECT_EQ(r.Remaining(), 0u);
    if (Width(a) > 1) {
      EXPECT_EQ(r.ReadU8(), 0u) << "a byte is still there, but the failure is sticky";
      EXPECT_TRUE(r.Failed());
    }
    EXPECT_FALSE(r.Require(1));
    EXPECT_EQ(r.Take(1), nullptr);

    // Moving back re-reads the bytes before the fault; clearing reopens all.
    r.Rewind();
    EXPECT_EQ(r.ReadU16(), 0x7F7F);
    EXPECT_TRUE(r.Failed());
    r.ClearFailure();
    EXPECT_EQ(r.Remaining(), Width(a) - 1);
    EXPECT_TRUE(r.Ok());
  }
  BEReader none(nullptr, 8);
  EXPECT_EQ(none.ReadU8(), 0u);
  EXPECT_TRUE(none.Failed());
  BEReader seek(Bytes{1, 2}.data(), 2);
  EXPECT_TRUE(seek.Seek(2));
  EXPECT_FALSE(seek.Seek(3));
  EXPECT_TRUE(seek.Failed());
}

TEST(ByteCursor, EveryWritePastTheRoomFailsStickyAndWritesNothing) {
  for (Access a : kAccesses) {
    SCOPED_TRACE(Width(a));
    const size_t room = 2 + Width(a) - 1;
    Bytes buf(room + 8, 0xEE);
    LEWriter w(buf.data(), room);
    w.PutU16(0x2222);
    Write(w, a);
    EXPECT_TRUE(w.Failed());
    EXPECT_EQ(w.Size(), 2u);
    if (Width(a) > 1) w.PutU8(0x33);  // would fit, but the failure is sticky
    EXPECT_EQ(w.Size(), 2u);
    Bytes expected(buf.size(), 0xEE);
    expected[0] = expected[1] = 0x22;
    EXPECT_EQ(buf, expected) << "nothing written after the first two bytes";

    // A growing sink is bounded the same way.
    Bytes sink{0xAA};
    LEWriter v(sink, room);
    v.PutU16(0x2222);
    Write(v, a);
    EXPECT_TRUE(v.Failed());
    EXPECT_EQ(sink, (Bytes{0xAA, 0x22, 0x22}));
  }
  LEWriter none(nullptr, 16);
  none.PutU8(1);
  EXPECT_TRUE(none.Failed());
}

}  // namespace
