// Golden vectors of the map and object packets.
#include "packet/GoldenPackets.h"

#include "core/SpecialServerFlag.h"

namespace {
using W = PacketWriter;

// Each object takes 13 bytes with values offset by its 1-based index i, plus one more byte when
// the sprite is in 0x4000..0x7FFF. For i = 2 with sprite 0x3FFF that gives x 0x0102, y 0x0202, id
// 0x0A0B0C02, direction 2, and no extra byte.
std::vector<uint8_t> DrawObjects(std::initializer_list<uint16_t> sprites) {
  W w(0x07);
  w.U16(static_cast<uint32_t>(sprites.size()));
  uint32_t i = 0;
  for (uint16_t s : sprites) {
    ++i;
    w.U16(0x0100 + i).U16(0x0200 + i).U32(0x0A0B0C00 + i).U16(s).U8(0x10 + i).U8(i % 4).U8(0x20 + i);
    if (s >= 0x4000 && s <= 0x7FFF) w.U8(0x30 + i);
  }
  // The writer converts to its byte vector on return.
  return w;
}
}  // namespace

std::vector<GoldenCase> MapGoldenCases() {
  std::vector<GoldenCase> cases;
  cases.push_back(Golden<SUserPosition>("SUserPosition", W(0x04).U16(0x0102).U16(0x0304),
      [](const SUserPosition& p, const uint8_t*) {
        EXPECT_EQ(p.x, 0x0102);
        EXPECT_EQ(p.y, 0x0304);
      }));
  cases.push_back(Golden<SUserAppearance>("SUserAppearance", W(0x05).U32(0x11223344).U8(3).U8(0x55).U8(0x66),
      [](const SUserAppearance& p, const uint8_t*) {
        EXPECT_EQ(p.objectId, 0x11223344u);
        EXPECT_EQ(p.direction, 3);
        EXPECT_EQ(p.look1, 0x55);
        EXPECT_EQ(p.look2, 0x66);
      }));
  // The header is x0, y0, width and height, one byte each, so the 36 cell bytes start at
  // payload+5.
  cases.push_back(Golden<SMap>("SMap", W(0x06).U8(1).U8(2).U8(2).U8(3).Fill(36, 0x77),
      [](const SMap& p, const uint8_t* payload) {
        EXPECT_EQ(p.x0, 1);
        EXPECT_EQ(p.y0, 2);
        EXPECT_EQ(p.width, 2);
        EXPECT_EQ(p.height, 3);
        EXPECT_EQ(p.cells, payload + 5);
        EXPECT_EQ(p.cellBytes, 36u);
      }));
  // 0x3FFF and 0x8000 lie just outside the creature range, and 0x4000 and 0x7FFF are its two ends.
  cases.push_back(Golden<SDrawObjects>("SDrawObjects sprite boundaries", DrawObjects({0x4000, 0x3FFF, 0x7FFF, 0x8000}),
      [](const SDrawObjects& p, const uint8_t*) {
        EXPECT_EQ(p.count, 4u);
        // The copy is walked so the const packet's cursor is left alone.
        SDrawObjects walk = p;
        walk.Rewind();
        const uint16_t sprites[] = {0x4000, 0x3FFF, 0x7FFF, 0x8000};
        for (int i = 1; i <= 4; ++i) {
          SCOPED_TRACE(i);
          SDrawObjects::Object o;
          // The -5 marker shows that NextObject leaves creatureByte unchanged for sprites outside
          // the creature range.
          o.creatureByte = -5;
          ASSERT_TRUE(walk.NextObject(o));
          EXPECT_EQ(o.x, 0x0100 + i);
          EXPECT_EQ(o.y, 0x0200 + i);
          EXPECT_EQ(o.id, 0x0A0B0C00u + i);
          EXPECT_EQ(o.sprite, sprites[i - 1]);
          EXPECT_EQ(o.byteA, 0x10 + i);
          EXPECT_EQ(o.direction, i % 4);
          EXPECT_EQ(o.byteC, 0x20 + i);
          bool creature = sprites[i - 1] >= 0x4000 && sprites[i - 1] <= 0x7FFF;
          EXPECT_EQ(o.creatureByte, creature ? 0x30 + i : -5);
        }
        SDrawObjects::Object o;
        EXPECT_FALSE(walk.NextObject(o));
        EXPECT_FALSE(walk.IsTruncated());
        // Rewind restarts the walk at the first object.
        walk.Rewind();
        EXPECT_TRUE(walk.NextObject(o));
        EXPECT_EQ(o.sprite, 0x4000);
      }));
  cases.push_back(Golden<SDrawObjects>("SDrawObjects count 0", W(0x07).U16(0),
      [](const SDrawObjects& p, const uint8_t*) {
        SDrawObjects walk = p;
        SDrawObjects::Object o;
        EXPECT_FALSE(walk.NextObject(o));
      }));
  cases.push_back(Golden<SMove>("SMove", W(0x0B).U8(2).U16(0x0102).U16(0x0304).U16(0x0506).U16(0x0708).U8(0x09),
      [](const SMove& p, const uint8_t*) {
        EXPECT_EQ(p.direction, 2);
        EXPECT_EQ(p.x, 0x0102);
        EXPECT_EQ(p.y, 0x0304);
        EXPECT_EQ(p.value4, 0x0506);
        EXPECT_EQ(p.value5, 0x0708);
        EXPECT_EQ(p.value6, 0x09);
      }));
  cases.push_back(Golden<SMoveObject>("SMoveObject", W(0x0C).U32(0x0A0B0C0D).U16(0x0102).U16(0x0304).U8(1),
      [](const SMoveObject& p, const uint8_t*) {
        EXPECT_EQ(p.objectId, 0x0A0B0C0Du);
        EXPECT_EQ(p.x, 0x0102);
        EXPECT_EQ(p.y, 0x0304);
        EXPECT_EQ(p.direction, 1);
      }));
  cases.push_back(Golden<SSay>("SSay", W(0x0D).U8(2).U32(0x01020304).Str8("hello"),
      [](const SSay& p, const uint8_t*) {
        EXPECT_EQ(p.sayKind, 2);
        EXPECT_EQ(p.objectId, 0x01020304u);
        EXPECT_EQ(Text(p.text), "hello");
        EXPECT_EQ(p.textLength, 5u);
      }));
  cases.push_back(Golden<SRemoveObjects>("SRemoveObjects", W(0x0E).U32(0x01020304),
      [](const SRemoveObjects& p, const uint8_t*) { EXPECT_EQ(p.objectId, 0x01020304u); }));
  cases.push_back(Golden<SChangeDirection>("SChangeDirection", W(0x11).U32(0x05060708).U8(3),
      [](const SChangeDirection& p, const uint8_t*) {
        EXPECT_EQ(p.objectId, 0x05060708u);
        EXPECT_EQ(p.direction, 3);
      }));
  // healthPercent and sound are signed bytes: 101 stays 101 and 0xFF reads as -1.
  cases.push_back(Golden<SDamageEffect>("SDamageEffect signed fields", W(0x13).U32(0x01020304).U8(0x07).U8(101).U8(0xFF),
      [](const SDamageEffect& p, const uint8_t*) {
        EXPECT_EQ(p.objectId, 0x01020304u);
        EXPECT_EQ(p.byte2, 7);
        EXPECT_EQ(p.healthPercent, 101);
        EXPECT_EQ(p.sound, -1);
      }));
  cases.push_back(Golden<SDamageEffect>("SDamageEffect negative health", W(0x13).U32(1).U8(0).U8(0xFF).U8(0x7F),
      [](const SDamageEffect& p, const uint8_t*) {
        EXPECT_EQ(p.healthPercent, -1);
        EXPECT_EQ(p.sound, 127);
      }));
  // The last field is a 3-byte big-endian value.
  cases.push_back(Golden<SMapSize>("SMapSize", W(0x15).U16(0x0102).U8(0x33).U8(0x44).U8(0xE0).U8(0x55).U24(0x665544),
      [](const SMapSize& p, const uint8_t*) {
        EXPECT_EQ(p.mapNumber, 0x0102);
        EXPECT_EQ(p.width, 0x33);
        EXPECT_EQ(p.height, 0x44);
        EXPECT_EQ(p.mapFlags, 0xE0);
        EXPECT_EQ(p.byte5, 0x55);
        EXPECT_EQ(p.value6, 0x665544u);
      }));
  // Sound number 228 is the one named kKeepMusic.
  cases.push_back(Golden<SSoundEffect>("SSoundEffect", W(0x19).U8(228),
      [](const SSoundEffect& p, const uint8_t*) { EXPECT_EQ(p.number, SSoundEffect::kKeepMusic); }));
  cases.push_back(Golden<SMotion>("SMotion", W(0x1A).U32(0x01020304).U8(0x85).U16(0x0607),
      [](const SMotion& p, const uint8_t*) {
        EXPECT_EQ(p.objectId, 0x01020304u);
        EXPECT_EQ(p.motion, 0x85u);
        EXPECT_EQ(p.duration, 0x0607);
      }));
  cases.push_back(Golden<SChangeWeather>("SChangeWeather", W(0x1F).U8(5),
      [](const SChangeWeather& p, const uint8_t*) { EXPECT_EQ(p.weather, 5); }));
  cases.push_back(Golden<SChangeHour>("SChangeHour", W(0x20).U8(17),
      [](const SChangeHour& p, const uint8_t*) { EXPECT_EQ(p.hour, 17); }));
  // A nonzero target id selects the object form, whose cell fields stay 0.
  cases.push_back(Golden<SEffectLayer>("SEffectLayer object form",
      W(0x29).U32(0x01020304).U32(0x05060708).U16(0x1112).U16(0x1314).U16(0x1516),
      [](const SEffectLayer& p, const uint8_t*) {
        EXPECT_FALSE(p.IsCellForm());
        EXPECT_EQ(p.targetId, 0x01020304u);
        EXPECT_EQ(p.sourceId, 0x05060708u);
        EXPECT_EQ(p.targetEffect, 0x1112);
        EXPECT_EQ(p.sourceEffect, 0x1314);
        EXPECT_EQ(p.speed, 0x1516);
        EXPECT_EQ(p.cellX, 0);
        EXPECT_EQ(p.cellY, 0);
      }));
  // A zero target id selects the cell form: effect, speed, cellX and cellY follow, with no source
  // fields.
  cases.push_back(Golden<SEffectLayer>("SEffectLayer cell form", W(0x29).U32(0).U16(0x2122).U16(0x2324).U16(0x2526).U16(0x2728),
      [](const SEffectLayer& p, const uint8_t*) {
        EXPECT_TRUE(p.IsCellForm());
        EXPECT_EQ(p.targetEffect, 0x2122);
        EXPECT_EQ(p.speed, 0x2324);
        EXPECT_EQ(p.cellX, 0x2526);
        EXPECT_EQ(p.cellY, 0x2728);
      }));
  // The first destination's name starts at payload+18. That is 1 opcode byte, 9 for the name
  // "field001" with its length, 3 bytes for count and the two values, 4 for the point, then 1
  // length byte.
  cases.push_back(Golden<SFieldMap>("SFieldMap",
      W(0x2E).Str8("field001").U8(2).U8(0x21).U8(0x22)
          .U16(0x0102).U16(0x0304).Str8("Town").U16(0x0506).U16(0x0708).U16(0x090A).U16(0x0B0C)
          .U16(0x1112).U16(0x1314).Str8("Cave").U16(0x1516).U16(0x1718).U16(0x191A).U16(0x1B1C),
      [](const SFieldMap& p, const uint8_t* payload) {
        EXPECT_EQ(Text(p.name), "field001");
        EXPECT_EQ(p.count, 2u);
        EXPECT_EQ(p.value2, 0x21u);
        EXPECT_EQ(p.value3, 0x22u);
        const SFieldMap::Destination& a = p.destinations[0];
        EXPECT_EQ(a.pointX, 0x0102);
        EXPECT_EQ(a.pointY, 0x0304);
        EXPECT_EQ(a.name.data, payload + 18);
        EXPECT_EQ(Text(a.name.data, a.name.length), "Town");
        EXPECT_EQ(a.valueA, 0x0506);
        EXPECT_EQ(a.valueB, 0x0708);
        EXPECT_EQ(a.cellX, 0x090A);
        EXPECT_EQ(a.cellY, 0x0B0C);
        const SFieldMap::Destination& b = p.destinations[1];
        EXPECT_EQ(Text(b.name.data, b.name.length), "Cave");
        EXPECT_EQ(b.pointX, 0x1112);
        EXPECT_EQ(b.cellY, 0x1B1C);
      }));
  // Count 2 is followed by two 4-byte records of x, y, state and number.
  cases.push_back(Golden<SStaticObjectState>("SStaticObjectState", W(0x32).U8(2).U8(1).U8(2).U8(0).U8(3).U8(4).U8(5).U8(1).U8(6),
      [](const SStaticObjectState& p, const uint8_t*) {
        ASSERT_EQ(p.count, 2u);
        EXPECT_EQ(p.records[0].x, 1);
        EXPECT_EQ(p.records[0].y, 2);
        EXPECT_EQ(p.records[0].state, 0);
        EXPECT_EQ(p.records[0].number, 3);
        EXPECT_EQ(p.records[1].x, 4);
        EXPECT_EQ(p.records[1].y, 5);
        EXPECT_EQ(p.records[1].state, 1);
        EXPECT_EQ(p.records[1].number, 6);
      }));
  // In the normal form the u16 after the id is the head, and the next byte 0x27 gives figure 1,
  // flag 1 and colour 7.
  cases.push_back(Golden<SDrawHumanObjects>("SDrawHumanObjects normal form",
      W(0x33).U16(0x0102).U16(0x0304).U8(2).U32(0x05060708).U16(0x0910).U8(0x27).U16(0x1112).U8(0x13)
          .U16(0x1415).U8(0x16).U8(0x17).U8(0x18).U8(0x19).U8(0x1A).U8(0x1B).U8(0x1C).Str8("Aria"),
      [](const SDrawHumanObjects& p, const uint8_t*) {
        EXPECT_EQ(p.x, 0x0102);
        EXPECT_EQ(p.y, 0x0304);
        EXPECT_EQ(p.direction, 2);
        EXPECT_EQ(p.objectId, 0x05060708u);
        EXPECT_FALSE(p.IsCreatureForm());
        EXPECT_EQ(p.look.head, 0x0910);
        EXPECT_EQ(p.look.figure, 1);
        EXPECT_EQ(p.look.figureFlag, 1);
        EXPECT_EQ(p.look.bodyColor, 7);
        EXPECT_EQ(p.look.hasBodyColor, 1);
        EXPECT_EQ(p.look.armor, 0x1112);
        EXPECT_EQ(p.look.boots, 0x13);
        EXPECT_EQ(p.look.armor2, 0x1415);
        EXPECT_EQ(p.look.shield, 0x16);
        EXPECT_EQ(p.look.weapon, 0x17);
        EXPECT_EQ(p.look.headColor, 0x18);
        EXPECT_EQ(p.look.bootsColor, 0x19);
        EXPECT_EQ(p.look.cape, 0x1A);
        EXPECT_EQ(p.showFlag, 0x1Bu);
        EXPECT_EQ(p.look.lastByte, 0x1C);
        EXPECT_EQ(p.look.unused, 0);
        EXPECT_EQ(Text(p.name), "Aria");
        EXPECT_EQ(p.nameLength, 4u);
      }));
  // 0xFFFF in the head position selects the creature form. The 9 filler bytes do not set
  // figureFlag or lastByte, and showFlag reads 1.
  cases.push_back(Golden<SDrawHumanObjects>("SDrawHumanObjects creature form",
      W(0x33).U16(7).U16(8).U8(1).U32(0x0A0B0C0D).U16(0xFFFF).U16(0x2122).Fill(9, 0xAA).Str8("Wolf"),
      [](const SDrawHumanObjects& p, const uint8_t*) {
        EXPECT_TRUE(p.IsCreatureForm());
        EXPECT_EQ(p.creaturePicture, 0x2122);
        EXPECT_EQ(Text(p.name), "Wolf");
        EXPECT_EQ(p.showFlag, 1u);
        EXPECT_EQ(p.look.figureFlag, 0);
        EXPECT_EQ(p.look.lastByte, 0);
      }));
  // 0xFFFE reads as row -2, and the cell block starts at payload+3. The final 3 is shortestWhole:
  // opcode and row alone make a complete packet.
  cases.push_back(Golden<SMapPart>("SMapPart", W(0x3C).U16(0xFFFE).Fill(12, 0x31),
      [](const SMapPart& p, const uint8_t* payload) {
        EXPECT_EQ(p.row, -2);
        EXPECT_EQ(p.cells.data, payload + 3);
        EXPECT_EQ(p.cells.length, 12u);
      },
      3));
  cases.push_back(Golden<SScreenShot>("SScreenShot", W(0x6B).U8(7),
      [](const SScreenShot& p, const uint8_t*) { EXPECT_EQ(p.picture, 7); }));
  return cases;
}
