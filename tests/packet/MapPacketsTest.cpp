/*
 * Tests the map and object packet parsers: the map group's golden vectors, then three behaviours
 * that each turn on something outside the field being read. These are a single body byte, the
 * global SpecialServerFlag, and what the factory's reused object still holds from an earlier
 * packet. Each test builds payloads with PacketWriter, parses them through a server_pck_factory
 * keyed by their first byte, and releases every packet back to the factory.
 */
#include "packet/GoldenPackets.h"

#include "core/SpecialServerFlag.h"

namespace {
using W = PacketWriter;
}  // namespace

TEST(MapPackets, GoldenVectors) {
  for (const GoldenCase& c : MapGoldenCases()) RunGoldenCase(c);
}

TEST(MapPackets, HumanBodyByteGivesFigureFlagAndColour) {
  struct Body {
    uint8_t byte, figure, flag, color;
  };
  const Body table[] = {{0x00, 0, 0, 0}, {0x10, 1, 0, 0}, {0x21, 1, 1, 1}, {0x30, 2, 0, 0},
                        {0x4F, 2, 1, 15}, {0x50, 3, 0, 0}, {0x66, 3, 1, 6}, {0x70, 4, 0, 0},
                        {0x8A, 8, 0, 10}, {0xF0, 15, 0, 0}};
  server_pck_factory factory;
  for (const Body& b : table) {
    SCOPED_TRACE(b.byte);
    // The body byte follows the opcode, two u16s, a u8, a u32 and a u16, and eleven zero bytes pad
    // before the name, so only that one byte differs between rows.
    std::vector<uint8_t> bytes = W(0x33).U16(1).U16(2).U8(0).U32(3).U16(4).U8(b.byte).Fill(11, 0).Str8("x");
    auto* p = dynamic_cast<SDrawHumanObjects*>(factory.Create(bytes[0], bytes.data(), static_cast<uint32_t>(bytes.size())));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->look.figure, b.figure);
    EXPECT_EQ(p->look.figureFlag, b.flag);
    EXPECT_EQ(p->look.bodyColor, b.color);
    // hasBodyColor must be 1 exactly when the row's colour is nonzero: 0x21 gives colour 1 and so
    // 1, while 0x10 gives colour 0 and so 0.
    EXPECT_EQ(p->look.hasBodyColor, b.color != 0 ? 1 : 0);
    factory.Release(p);
  }
}

TEST(MapPackets, FieldMapDestinationsCarryTwoMoreBytesOnceAServerIsChosen) {
  // One destination (count byte 1) with a one-letter name, followed by two trailing bytes 0x41 and
  // 0x42 that are read only when the flag is set.
  std::vector<uint8_t> bytes = W(0x2E).Str8("f").U8(1).U8(0).U8(0)
      .U16(1).U16(2).Str8("A").U16(3).U16(4).U16(5).U16(6).U8(0x41).U8(0x42);
  server_pck_factory factory;
  auto* p = dynamic_cast<SFieldMap*>(factory.Create(bytes[0], bytes.data(), static_cast<uint32_t>(bytes.size())));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->destinations[0].extra1, 0) << "no server chosen: the bytes are not part of it";
  factory.Release(p);

  // The global is reset right after Create, before any ASSERT can return early, so later tests
  // parse with it off; the checks below read fields already filled in.
  SpecialServerFlag = 1;
  p = dynamic_cast<SFieldMap*>(factory.Create(bytes[0], bytes.data(), static_cast<uint32_t>(bytes.size())));
  SpecialServerFlag = 0;
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 1u);
  EXPECT_EQ(p->destinations[0].extra1, 0x41);
  EXPECT_EQ(p->destinations[0].extra2, 0x42);
  // With the flag on, the two trailing bytes are consumed exactly, so the packet is not reported
  // as cut.
  EXPECT_FALSE(p->IsTruncated());
  factory.Release(p);
}

TEST(MapPackets, EffectLayerCellFormKeepsTheSourceOfTheLastObjectForm) {
  server_pck_factory factory;
  std::vector<uint8_t> object = W(0x29).U32(9).U32(0x0505).U16(1).U16(0x0606).U16(100);
  std::vector<uint8_t> cell = W(0x29).U32(0).U16(2).U16(100).U16(7).U16(8);
  // The object form is 15 bytes and the cell form 13; a wrong size here would make the check below
  // test the wrong layout.
  EXPECT_EQ(object.size(), 15u);
  EXPECT_EQ(cell.size(), 13u);
  // Parsing and releasing the object form leaves that object in the factory's slot. The cell form
  // then reuses it and carries no source fields, so sourceId and sourceEffect still hold 0x0505
  // and 0x0606.
  factory.Release(factory.Create(0x29, object.data(), static_cast<uint32_t>(object.size())));
  auto* p = dynamic_cast<SEffectLayer*>(factory.Create(0x29, cell.data(), static_cast<uint32_t>(cell.size())));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->sourceId, 0x0505u);
  EXPECT_EQ(p->sourceEffect, 0x0606);
  EXPECT_EQ(p->cellX, 7);
  factory.Release(p);
}
