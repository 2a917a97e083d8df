// Server packets typed byte by byte from their field tables, without the
// test writer: a layout misread the same way by writer and reader would pass
// the golden vectors but fails here. Every field holds a distinct value, and
// each vector cut by its last byte must read as truncated, so the reader
// consumes exactly what the table lays out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SpecialServerFlag.h"
#include "packet/AllPackets.h"
#include "packet/PacketFactory.h"

namespace {

// Reads up to a terminating zero, for fields the packet classes keep as zero-terminated text.
std::string Str(const uint8_t* s) { return reinterpret_cast<const char*>(s); }
// Takes exactly n bytes, for fields given as a pointer and length into the payload.
std::string Str(const uint8_t* s, uint32_t n) { return std::string(reinterpret_cast<const char*>(s), n); }

// Parses the bytes through a fresh factory and hands the typed packet to
// check; then parses them once more without their last byte (walk reads
// what a class leaves in the payload until asked).
template <class P, class Check>
void Parse(const std::vector<uint8_t>& bytes, Check check, void (*walk)(P&) = nullptr) {
  server_pck_factory factory;
  // A copy the parsed packet can point into; several checks compare field pointers with offsets in
  // this buffer.
  std::vector<uint8_t> payload(bytes);
  // The opcode is passed on its own and again as byte 0 of the data, along with the full length.
  server_pck* p = factory.Create(payload[0], payload.data(), static_cast<uint32_t>(payload.size()));
  ASSERT_NE(p, nullptr);
  P* typed = dynamic_cast<P*>(p);
  ASSERT_NE(typed, nullptr);
  // Not truncated means no field read past the end of the whole vector.
  EXPECT_FALSE(p->IsTruncated());
  check(*typed, payload.data());
  factory.Release(p);

  server_pck_factory fresh;
  // Every field is read up to the last byte, so losing that byte must show as truncated. A class
  // that reads lazily needs walk to reach that byte first.
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
  p = fresh.Create(cut[0], cut.data(), static_cast<uint32_t>(cut.size()));
  ASSERT_NE(p, nullptr);
  if (walk) walk(*dynamic_cast<P*>(p));
  EXPECT_TRUE(p->IsTruncated()) << "the last byte was not read";
  fresh.Release(p);
}

TEST(LiteralPackets, MapAndObjects) {
  // Kind byte 1, a four-byte big-endian id (DE AD BE EF gives 0xDEADBEEF), a length byte 3 and the
  // text.
  Parse<SSay>({0x0D, 0x01, 0xDE, 0xAD, 0xBE, 0xEF, 0x03, 'H', 'e', 'y'}, [](const SSay& p, const uint8_t*) {
    EXPECT_EQ(p.sayKind, 1);
    EXPECT_EQ(p.objectId, 0xDEADBEEFu);
    EXPECT_EQ(p.textLength, 3u);
    EXPECT_EQ(Str(p.text), "Hey");
  });

  // Three records: creature sprite 0x4000 (creature byte), item 0x8000
  // (none), creature 0x7FFF (creature byte).
  Parse<SDrawObjects>(
      {0x07, 0x00, 0x03,
       0x00, 0x10, 0x00, 0x20, 0x01, 0x02, 0x03, 0x04, 0x40, 0x00, 0xA1, 0x02, 0xC1, 0x77,
       0x00, 0x11, 0x00, 0x21, 0x05, 0x06, 0x07, 0x08, 0x80, 0x00, 0xA2, 0x01, 0xC2,
       0x00, 0x12, 0x00, 0x22, 0x09, 0x0A, 0x0B, 0x0C, 0x7F, 0xFF, 0xA3, 0x03, 0xC3, 0x78},
      [](SDrawObjects& p, const uint8_t*) {
        // The count (two bytes, 00 03) is read at Create; the records are read only through
        // NextObject.
        EXPECT_EQ(p.count, 3u);
        SDrawObjects::Object o;
        // Each record is x and y (two bytes each), id (four), sprite (two), then byteA, direction
        // and byteC. The first record's sprite 0x4000 brings a fourteenth byte, the creature byte
        // 0x77.
        ASSERT_TRUE(p.NextObject(o));
        EXPECT_EQ(o.x, 0x10);
        EXPECT_EQ(o.y, 0x20);
        EXPECT_EQ(o.id, 0x01020304u);
        EXPECT_EQ(o.sprite, 0x4000);
        EXPECT_EQ(o.byteA, 0xA1);
        EXPECT_EQ(o.direction, 2);
        EXPECT_EQ(o.byteC, 0xC1);
        EXPECT_EQ(o.creatureByte, 0x77);
        // Set to a value no record holds, so the next record, an item, can be seen to leave it
        // alone.
        o.creatureByte = -5;
        ASSERT_TRUE(p.NextObject(o));
        EXPECT_EQ(o.x, 0x11);
        EXPECT_EQ(o.y, 0x21);
        EXPECT_EQ(o.id, 0x05060708u);
        EXPECT_EQ(o.sprite, 0x8000);
        EXPECT_EQ(o.byteA, 0xA2);
        EXPECT_EQ(o.direction, 1);
        EXPECT_EQ(o.byteC, 0xC2);
        EXPECT_EQ(o.creatureByte, -5);  // an item has none: the caller's value stays
        // The 0x7FFF sprite, like 0x4000, brings a creature byte, 0x78.
        ASSERT_TRUE(p.NextObject(o));
        EXPECT_EQ(o.id, 0x090A0B0Cu);
        EXPECT_EQ(o.sprite, 0x7FFF);
        EXPECT_EQ(o.byteC, 0xC3);
        EXPECT_EQ(o.creatureByte, 0x78);
        // Exactly three records are read and the last ends on the vector's last byte, so nothing
        // is left over and the packet is not truncated.
        EXPECT_FALSE(p.NextObject(o));
        EXPECT_FALSE(p.IsTruncated());
      },
      [](SDrawObjects& p) {
        // Reads every record so the cut parse reaches the missing creature byte of the third.
        SDrawObjects::Object o;
        while (p.NextObject(o)) {
        }
      });

  Parse<SStaticObjectState>({0x32, 0x02, 0x05, 0x06, 0x00, 0x01, 0x07, 0x08, 0x01, 0x02},
                            [](const SStaticObjectState& p, const uint8_t*) {
                              // Count 2, then four one-byte fields per record (x, y, state,
                              // number): 2 + 2 × 4 = 10 bytes.
                              ASSERT_EQ(p.count, 2u);
                              EXPECT_EQ(p.records[0].x, 5);
                              EXPECT_EQ(p.records[0].y, 6);
                              EXPECT_EQ(p.records[0].state, 0);
                              EXPECT_EQ(p.records[0].number, 1);
                              EXPECT_EQ(p.records[1].x, 7);
                              EXPECT_EQ(p.records[1].y, 8);
                              EXPECT_EQ(p.records[1].state, 1);
                              EXPECT_EQ(p.records[1].number, 2);
                            });

  // Normal form; body byte 0x27 is figure 1 with its flag and body colour 7.
  Parse<SDrawHumanObjects>({0x33, 0x00, 0x0A, 0x00, 0x0B, 0x02, 0x00, 0x00, 0x10, 0x01, 0x00, 0x05, 0x27,
                            0x01, 0x23, 0x04, 0x02, 0x34, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x01, 0x0B,
                            0x03, 'B', 'o', 'b'},
                           [](const SDrawHumanObjects& p, const uint8_t*) {
                             // Layout: x 0x000A and y 0x000B as two bytes each, direction 2, a
                             // four-byte id 00 00 10 01, a two-byte head 5 and the body byte.
                             // hasBodyColor comes from that body byte; no other byte holds it.
                             EXPECT_EQ(p.x, 10);
                             EXPECT_EQ(p.y, 11);
                             EXPECT_EQ(p.direction, 2);
                             EXPECT_EQ(p.objectId, 0x1001u);
                             EXPECT_EQ(p.look.head, 5);
                             EXPECT_EQ(p.look.figure, 1);
                             EXPECT_EQ(p.look.figureFlag, 1);
                             EXPECT_EQ(p.look.bodyColor, 7);
                             EXPECT_EQ(p.look.hasBodyColor, 1);
                             // Two-byte armor 01 23, boots 4, two-byte armor2 02 34, then one byte
                             // each for shield through cape, the show flag 1, the last byte 0x0B
                             // and a one-byte name length.
                             EXPECT_EQ(p.look.armor, 0x0123);
                             EXPECT_EQ(p.look.boots, 4);
                             EXPECT_EQ(p.look.armor2, 0x0234);
                             EXPECT_EQ(p.look.shield, 6);
                             EXPECT_EQ(p.look.weapon, 7);
                             EXPECT_EQ(p.look.headColor, 8);
                             EXPECT_EQ(p.look.bootsColor, 9);
                             EXPECT_EQ(p.look.cape, 10);
                             EXPECT_EQ(p.showFlag, 1u);
                             EXPECT_EQ(p.look.lastByte, 11);
                             EXPECT_EQ(p.nameLength, 3u);
                             EXPECT_EQ(Str(p.name), "Bob");
                           });
  // Creature form: head 0xFFFF, the creature picture, nine skipped bytes.
  Parse<SDrawHumanObjects>({0x33, 0x00, 0x01, 0x00, 0x02, 0x01, 0x00, 0x00, 0x20, 0x02, 0xFF, 0xFF, 0x01, 0x2C,
                            1, 2, 3, 4, 5, 6, 7, 8, 9, 0x03, 'O', 'r', 'c'},
                           [](const SDrawHumanObjects& p, const uint8_t*) {
                             // The head 0xFFFF picks this form: a two-byte picture follows (01 2C
                             // is 300), and nine bytes are passed over before the name.
                             EXPECT_TRUE(p.IsCreatureForm());
                             EXPECT_EQ(p.x, 1);
                             EXPECT_EQ(p.y, 2);
                             EXPECT_EQ(p.objectId, 0x2002u);
                             EXPECT_EQ(p.creaturePicture, 300);
                             EXPECT_EQ(Str(p.name), "Orc");
                           });
}

TEST(LiteralPackets, FieldMapWithAndWithoutTheSpecialServer) {
  const std::vector<uint8_t> plain = {
      0x2E, 0x08, 'f', 'i', 'e', 'l', 'd', '0', '0', '1', 0x02, 0x11, 0x22,
      0x01, 0x00, 0x00, 0x80, 0x04, 'T', 'o', 'w', 'n', 0x00, 0x0A, 0x00, 0x0B, 0x00, 0x30, 0x00, 0x40,
      0x02, 0x00, 0x01, 0x00, 0x03, 'C', 'a', 'v', 0x00, 0x0C, 0x00, 0x0D, 0x00, 0x50, 0x00, 0x60};
  Parse<SFieldMap>(plain, [](const SFieldMap& p, const uint8_t* payload) {
    EXPECT_EQ(Str(p.name), "field001");
    EXPECT_EQ(p.nameLength, 8u);
    // The byte after the name is the count (2 here; in the special case below it is 1), then
    // value2 0x11 and value3 0x22.
    EXPECT_EQ(p.value2, 0x11u);
    EXPECT_EQ(p.value3, 0x22u);
    ASSERT_EQ(p.count, 2u);
    const SFieldMap::Destination& a = p.destinations[0];
    // Points are two-byte big-endian (01 00 is 0x100), the name has a one-byte length, and the
    // four values after it are two bytes each.
    EXPECT_EQ(a.pointX, 0x100);
    EXPECT_EQ(a.pointY, 0x80);
    // The name is read in place at offset 18: opcode, length 8, eight name bytes, three header
    // bytes, four bytes of point, then the name length.
    EXPECT_EQ(a.name.data, payload + 18);
    EXPECT_EQ(Str(a.name.data, a.name.length), "Town");
    EXPECT_EQ(a.valueA, 10);
    EXPECT_EQ(a.valueB, 11);
    EXPECT_EQ(a.cellX, 0x30);
    EXPECT_EQ(a.cellY, 0x40);
    const SFieldMap::Destination& b = p.destinations[1];
    EXPECT_EQ(b.pointX, 0x200);
    EXPECT_EQ(b.pointY, 0x100);
    EXPECT_EQ(Str(b.name.data, b.name.length), "Cav");
    EXPECT_EQ(b.valueA, 12);
    EXPECT_EQ(b.valueB, 13);
    EXPECT_EQ(b.cellX, 0x50);
    EXPECT_EQ(b.cellY, 0x60);
  });

  // With the flag set, each destination ends with two more bytes, extra1 and extra2 (0x41, 0x42);
  // the cut parse loses extra2.
  SpecialServerFlag = 1;
  Parse<SFieldMap>({0x2E, 0x01, 'f', 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x01, 'A', 0x00, 0x03, 0x00, 0x04,
                    0x00, 0x05, 0x00, 0x06, 0x41, 0x42},
                   [](const SFieldMap& p, const uint8_t*) {
                     ASSERT_EQ(p.count, 1u);
                     EXPECT_EQ(p.destinations[0].cellY, 6);
                     EXPECT_EQ(p.destinations[0].extra1, 0x41);
                     EXPECT_EQ(p.destinations[0].extra2, 0x42);
                   });
  // The flag is global, so it goes back to 0 for later parses. A failing ASSERT in the check
  // returns only from the lambda, so this line is still reached.
  SpecialServerFlag = 0;
}

TEST(LiteralPackets, PlayerState) {
  Parse<SAddInventory>({0x0F, 0x2A, 0x12, 0x34, 0x05, 'S', 'w', 'o', 'r', 'd', 0x00, 0x00, 0x01, 0x02, 0x01,
                        0x00, 0x00, 0x03, 0xE8, 0x00, 0x00, 0x02, 0x58},
                       [](const SAddInventory& p, const uint8_t*) {
                         // Slot byte and two-byte picture, then the name, a four-byte count 00 00
                         // 01 02 (258), the stack flag byte, and four-byte maximum and current
                         // values (03 E8 is 1000, 02 58 is 600).
                         EXPECT_EQ(p.slot, 42);
                         EXPECT_EQ(p.picture, 0x1234);
                         EXPECT_EQ(p.nameLength, 5u);
                         EXPECT_EQ(Str(p.name), "Sword");
                         EXPECT_EQ(p.count, 258u);
                         EXPECT_EQ(p.stackFlag, 1);
                         EXPECT_EQ(p.maxValue, 1000u);
                         EXPECT_EQ(p.currentValue, 600u);
                       });

  Parse<SAddSpell>({0x17, 0x07, 0x00, 0x2B, 0x05, 0x04, 'H', 'e', 'a', 'l', 0x06, 'T', 'a', 'r', 'g', 'e', 't', 0x09},
                   [](const SAddSpell& p, const uint8_t*) {
                     // One-byte slot, two-byte icon 00 2B, type byte, a name and a prompt each
                     // with a one-byte length, and a closing byte.
                     EXPECT_EQ(p.slot, 7);
                     EXPECT_EQ(p.icon, 0x2B);
                     EXPECT_EQ(p.spellType, 5);
                     EXPECT_EQ(Str(p.name), "Heal");
                     EXPECT_EQ(p.nameLength, 4u);
                     EXPECT_EQ(Str(p.prompt), "Target");
                     EXPECT_EQ(p.promptLength, 6u);
                     EXPECT_EQ(p.lastByte, 9u);
                   });

  // One reserved byte (0xEE) between the name and the maximum value.
  Parse<SAddEquip>({0x37, 0x03, 0x01, 0x02, 0x04, 'H', 'e', 'l', 'm', 0xEE, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00,
                    0x00, 0x32},
                   [](const SAddEquip& p, const uint8_t*) {
                     // The reserved byte 0xEE is consumed, but no checked field shows it.
                     EXPECT_EQ(p.slot, 3);
                     EXPECT_EQ(p.picture, 0x0102);
                     EXPECT_EQ(Str(p.name), "Helm");
                     EXPECT_EQ(p.maxValue, 100u);
                     EXPECT_EQ(p.currentValue, 50u);
                   });

  Parse<SSelfLook>({0x39, 0x02, 0x02, 'C', 'T', 0x01, 'T', 0x05, '*', ' ', 'A', 'b', '\n', 0x01, 0x03, 0x07, 0x08,
                    0x04, 'M', 'o', 'n', 'k', 0x03, 'C', 'l', 'n', 0x02,
                    0x0A, 0x0B, 0x02, 'k', '1', 0x03, 'o', 'n', 'e',
                    0x0C, 0x0D, 0x00, 0x02, 't', 'w'},
                   [](const SSelfLook& p, const uint8_t*) {
                     // Nation, then clan title, title and group text each with a one-byte length,
                     // group flag, class number, bytes 7 and 8, class and clan names, and a
                     // one-byte deed count.
                     EXPECT_EQ(p.nation, 2);
                     EXPECT_EQ(Str(p.clanTitle), "CT");
                     EXPECT_EQ(Str(p.title), "T");
                     EXPECT_EQ(Str(p.groupText), "* Ab\n");
                     EXPECT_EQ(p.groupTextLength, 5u);
                     EXPECT_EQ(p.groupFlag, 1);
                     EXPECT_EQ(p.classNumber, 3u);
                     EXPECT_EQ(p.byte7, 7u);
                     EXPECT_EQ(p.byte8, 8u);
                     EXPECT_EQ(Str(p.className), "Monk");
                     EXPECT_EQ(Str(p.clanName), "Cln");
                     ASSERT_EQ(p.deedsCount, 2);
                     // Each deed is two bytes, then a key and a text with one-byte lengths. The
                     // text comes back with '\r' after its bytes, and a zero key length gives an
                     // empty key.
                     EXPECT_EQ(p.deeds[0].first, 0x0Au);
                     EXPECT_EQ(p.deeds[0].second, 0x0Bu);
                     EXPECT_EQ(Str(p.deeds[0].key), "k1");
                     EXPECT_EQ(Str(p.deeds[0].text), "one\r");
                     EXPECT_EQ(p.deeds[1].first, 0x0Cu);
                     EXPECT_EQ(p.deeds[1].second, 0x0Du);
                     EXPECT_EQ(Str(p.deeds[1].key), "");
                     EXPECT_EQ(Str(p.deeds[1].text), "tw\r");
                   });

  Parse<SManual>({0x50, 0x11, 0x22, 0x01, 0x03, 0x04, 0x05, 0x03, 'A', 'x', 'e', 0x00, 0x04, 'S', 'h', 'a', 'r',
                  0x00, 0x02, 'W', 'd', 0x33},
                 [](const SManual& p, const uint8_t* payload) {
                   // Kind byte 1 is a recipe page: page number, two-byte picture, a name with a
                   // one-byte length at offset 8, a description and ingredients with two-byte
                   // lengths, and a last byte.
                   EXPECT_EQ(p.value1, 0x11);
                   EXPECT_EQ(p.itemSlot, 0x22);
                   EXPECT_EQ(p.pageKind, SManual::kRecipe);
                   EXPECT_EQ(p.pageNumber, 3);
                   EXPECT_EQ(p.picture, 0x0405);
                   EXPECT_EQ(p.name.data, payload + 8);
                   EXPECT_EQ(Str(p.name.data, p.name.length), "Axe");
                   EXPECT_EQ(Str(p.description.data, p.description.length), "Shar");
                   EXPECT_EQ(Str(p.ingredients.data, p.ingredients.length), "Wd");
                   EXPECT_EQ(p.lastByte, 0x33);
                 });
  Parse<SManual>({0x50, 0x11, 0x22, 0x00, 0x09}, [](const SManual& p, const uint8_t*) {
    // Kind byte 0 selects the opening page, which holds only a page count, so this vector is five
    // bytes.
    EXPECT_EQ(p.pageKind, SManual::kOpening);
    EXPECT_EQ(p.pageCount, 9);
  });
}

TEST(LiteralPackets, ConnectionAndScreens) {
  Parse<STransferServer>({0x03, 0x7F, 0x00, 0x00, 0x01, 0x0A, 0x0B, 0x03, 't', 'o', 'k'},
                         [](const STransferServer& p, const uint8_t*) {
                           // Four-byte big-endian address, two-byte port and a one-byte text
                           // length.
                           EXPECT_EQ(p.address, 0x7F000001u);
                           EXPECT_EQ(p.port, 0x0A0B);
                           EXPECT_EQ(p.textLength, 3u);
                           EXPECT_EQ(Str(p.text), "tok");
                         });

  Parse<SMessage>({0x0A, 0x08, 0x00, 0x05, 'H', 'e', 'l', 'l', 'o'}, [](const SMessage& p, const uint8_t* payload) {
    // Type byte 8, two-byte length 00 05, and the text read in place at offset 4.
    EXPECT_EQ(p.messageType, 8);
    EXPECT_EQ(p.length, 5u);
    EXPECT_EQ(p.text, payload + 4);
    EXPECT_EQ(Str(p.text, p.length), "Hello");
  });

  Parse<SWebBoard>({0x62, 0x04, 0x05, 'h', 't', 't', 'p', ':', 0x02, 's', '2', 0x07, 'd', '=', 'x', '&', 'y', '=', 'z'},
                   [](const SWebBoard& p, const uint8_t*) {
                     // Kind byte, then three texts each with a one-byte length: 5, 2 and 7.
                     EXPECT_EQ(p.boardKind, 4);
                     EXPECT_EQ(Str(p.address), "http:");
                     EXPECT_EQ(Str(p.secondText), "s2");
                     EXPECT_EQ(Str(p.queryText), "d=x&y=z");
                   });

  Parse<SBrowser>({0x66, 0x01, 0x00, 0x03, 'a', '.', 'b', 0x00, 0x02, 'O', 'k'},
                  [](const SBrowser& p, const uint8_t* payload) {
                    // Type 1 gives an address and a text each with a two-byte length; the address
                    // is read in place at offset 4.
                    EXPECT_EQ(p.browserType, 1);
                    EXPECT_EQ(p.addressLength, 3);
                    EXPECT_EQ(p.address, payload + 4);
                    EXPECT_EQ(Str(p.address, p.addressLength), "a.b");
                    EXPECT_EQ(p.textLength, 2);
                    EXPECT_EQ(Str(p.text, p.textLength), "Ok");
                  });
  Parse<SBrowser>({0x66, 0x03, 0x04, 't', 'm', 'p', 'l'}, [](const SBrowser& p, const uint8_t*) {
    // Type 3 gives only a template text with a one-byte length.
    EXPECT_EQ(p.browserType, 3);
    EXPECT_EQ(Str(p.templateText), "tmpl");
  });
}

}  // namespace
