// Golden vectors of the connection, screen and community packets.
#include "packet/GoldenPackets.h"

namespace {
using W = PacketWriter;
}

// Each GoldenCase pairs a name and a payload built from W(opcode) with a check. The check gets the
// parsed packet and the payload address, so pointer fields can be compared with their exact
// offset.
std::vector<GoldenCase> CommunityGoldenCases() {
  std::vector<GoldenCase> cases;
  // The text is copied into a fixed buffer, and textLength records the 5 bytes read.
  cases.push_back(Golden<STransferServer>("STransferServer", W(0x03).U32(0x0100007F).U16(0x0A0B).Str8("token"),
      [](const STransferServer& p, const uint8_t*) {
        EXPECT_EQ(p.address, 0x0100007Fu);
        EXPECT_EQ(p.port, 0x0A0B);
        EXPECT_EQ(Text(p.text), "token");
        EXPECT_EQ(p.textLength, 5u);
      }));
  // Str16 writes a 2-byte length, so the text starts at payload+4: opcode, type, then two length
  // bytes. The packet points into the payload rather than copying.
  cases.push_back(Golden<SMessage>("SMessage", W(0x0A).U8(8).Str16("Hello world"),
      [](const SMessage& p, const uint8_t* payload) {
        EXPECT_EQ(p.messageType, 8);
        EXPECT_EQ(p.length, 11u);
        EXPECT_EQ(p.text, payload + 4);
        EXPECT_EQ(Text(p.text, p.length), "Hello world");
      }));
  // Packets with no fields: the opcode byte alone is a complete packet.
  cases.push_back(Golden<SSelfSaveOK>("SSelfSaveOK", W(0x21), [](const SSelfSaveOK&, const uint8_t*) {}));
  cases.push_back(Golden<SRequestCRC>("SRequestCRC", W(0x3B).U16(0xBEEF),
      [](const SRequestCRC& p, const uint8_t*) { EXPECT_EQ(p.challenge, 0xBEEF); }));
  cases.push_back(Golden<SWindowChange>("SWindowChange", W(0x3E).U8(3),
      [](const SWindowChange& p, const uint8_t*) { EXPECT_EQ(p.page, 3); }));
  // The first byte selects the layout. Type 0 has an id and a name, 1 one byte, 2 two bytes, a u16
  // and text, 3 a byte and a u32, and 5 a byte and text.
  cases.push_back(Golden<SExchange>("SExchange type 0", W(0x42).U8(0).U32(0x01020304).Str8("Partner"),
      [](const SExchange& p, const uint8_t*) {
        EXPECT_EQ(p.exchangeType, 0);
        EXPECT_EQ(p.partnerId, 0x01020304u);
        EXPECT_EQ(Text(p.partnerName), "Partner");
      }));
  cases.push_back(Golden<SExchange>("SExchange type 1", W(0x42).U8(1).U8(0x31),
      [](const SExchange& p, const uint8_t*) { EXPECT_EQ(p.byte1, 0x31); }));
  cases.push_back(Golden<SExchange>("SExchange type 2", W(0x42).U8(2).U8(0x11).U8(0x12).U16(0x1314).Str8("item"),
      [](const SExchange& p, const uint8_t*) {
        EXPECT_EQ(p.byte1, 0x11);
        EXPECT_EQ(p.byte2, 0x12);
        EXPECT_EQ(p.value, 0x1314);
        EXPECT_EQ(Text(p.text), "item");
      }));
  cases.push_back(Golden<SExchange>("SExchange type 3", W(0x42).U8(3).U8(0x21).U32(0x22232425),
      [](const SExchange& p, const uint8_t*) {
        EXPECT_EQ(p.byte1, 0x21);
        EXPECT_EQ(p.amount, 0x22232425u);
      }));
  cases.push_back(Golden<SExchange>("SExchange type 5", W(0x42).U8(5).U8(0x41).Str8("ok"),
      [](const SExchange& p, const uint8_t*) {
        EXPECT_EQ(p.byte1, 0x41);
        EXPECT_EQ(Text(p.text), "ok");
      }));
  // An unknown type reads nothing after the type byte and is still not reported as cut.
  cases.push_back(Golden<SExchange>("SExchange unknown type", W(0x42).U8(9),
      [](const SExchange& p, const uint8_t*) { EXPECT_EQ(p.exchangeType, 9); }));
  cases.push_back(Golden<SAddUser>("SAddUser", W(0x44), [](const SAddUser&, const uint8_t*) {}));
  cases.push_back(Golden<SNumUsers>("SNumUsers", W(0x47).U16(0x0102),
      [](const SNumUsers& p, const uint8_t*) { EXPECT_EQ(p.count, 0x0102); }));
  cases.push_back(Golden<SRequestPortrait>("SRequestPortrait", W(0x49), [](const SRequestPortrait&, const uint8_t*) {}));
  // The inner bytes start at payload+3, after the opcode and the two length bytes.
  cases.push_back(Golden<SBounce>("SBounce", W(0x4B).Str16("\x06\x01\x02"),
      [](const SBounce& p, const uint8_t* payload) {
        EXPECT_EQ(p.length, 3u);
        EXPECT_EQ(p.packet, payload + 3);
        EXPECT_EQ(p.packet[0], 0x06);
      }));
  // A zero length gives an empty bounced packet, and it is still complete.
  cases.push_back(Golden<SBounce>("SBounce empty", W(0x4B).U16(0),
      [](const SBounce& p, const uint8_t*) { EXPECT_EQ(p.length, 0u); }));
  cases.push_back(Golden<SQuit>("SQuit", W(0x4C).U8(1),
      [](const SQuit& p, const uint8_t*) { EXPECT_EQ(p.quitKind, 1); }));
  // Lock carries one more byte after the mode; release ends after it.
  cases.push_back(Golden<SBlockInput>("SBlockInput lock", W(0x51).U8(0).U8(0x44),
      [](const SBlockInput& p, const uint8_t*) {
        EXPECT_EQ(p.mode, SBlockInput::kLock);
        EXPECT_EQ(p.byte2, 0x44);
      }));
  cases.push_back(Golden<SBlockInput>("SBlockInput release", W(0x51).U8(1),
      [](const SBlockInput& p, const uint8_t*) { EXPECT_EQ(p.mode, SBlockInput::kRelease); }));
  cases.push_back(Golden<SMulti>("SMulti", W(0x56).Str16("servers"),
      [](const SMulti& p, const uint8_t*) { EXPECT_EQ(Text(p.data, p.length), "servers"); }));
  // Three plain values follow the 16-bit length-prefixed data.
  cases.push_back(Golden<SAdvertisement>("SAdvertisement", W(0x5B).Str16("ad").U16(0x0102).U16(0x0304).U8(0x05),
      [](const SAdvertisement& p, const uint8_t*) {
        EXPECT_EQ(Text(p.data, p.length), "ad");
        EXPECT_EQ(p.value1, 0x0102u);
        EXPECT_EQ(p.value2, 0x0304u);
        EXPECT_EQ(p.value3, 0x05u);
      }));
  cases.push_back(Golden<SStipulation>("SStipulation type 1", W(0x60).U8(1).Str16("terms"),
      [](const SStipulation& p, const uint8_t*) {
        EXPECT_EQ(p.stipulationType, 1);
        EXPECT_EQ(Text(p.text, p.length), "terms");
      }));
  // Type 0 carries a u32 where type 1 carries text.
  cases.push_back(Golden<SStipulation>("SStipulation type 0", W(0x60).U8(0).U32(0x01020304),
      [](const SStipulation& p, const uint8_t*) { EXPECT_EQ(p.value, 0x01020304u); }));
  // All three strings are 8-bit length-prefixed and copied into fixed buffers.
  cases.push_back(Golden<SWebBoard>("SWebBoard", W(0x62).U8(3).Str8("http://b").Str8("second").Str8("a=1&b=2"),
      [](const SWebBoard& p, const uint8_t*) {
        EXPECT_EQ(p.boardKind, 3);
        EXPECT_EQ(Text(p.address), "http://b");
        EXPECT_EQ(Text(p.secondText), "second");
        EXPECT_EQ(Text(p.queryText), "a=1&b=2");
      }));
  cases.push_back(Golden<SGroup>("SGroup invitation", W(0x63).U8(1).Str8("Inviter"),
      [](const SGroup& p, const uint8_t*) {
        EXPECT_EQ(p.groupType, 1);
        EXPECT_EQ(Text(p.name), "Inviter");
      }));
  // Types other than 1 end after the type byte, with no name.
  cases.push_back(Golden<SGroup>("SGroup other type", W(0x63).U8(2),
      [](const SGroup& p, const uint8_t*) { EXPECT_EQ(p.groupType, 2); }));
  // Type 1 holds two 16-bit length-prefixed texts, type 3 a single 8-bit string copied into
  // templateText, and type 4 only the type.
  cases.push_back(Golden<SBrowser>("SBrowser type 1", W(0x66).U8(1).Str16("http://x").Str16("Open?"),
      [](const SBrowser& p, const uint8_t*) {
        EXPECT_EQ(p.browserType, 1);
        EXPECT_EQ(Text(p.address, p.addressLength), "http://x");
        EXPECT_EQ(Text(p.text, p.textLength), "Open?");
      }));
  cases.push_back(Golden<SBrowser>("SBrowser type 3", W(0x66).U8(3).Str8("tmpl"),
      [](const SBrowser& p, const uint8_t*) { EXPECT_EQ(Text(p.templateText), "tmpl"); }));
  cases.push_back(Golden<SBrowser>("SBrowser type 4", W(0x66).U8(4),
      [](const SBrowser& p, const uint8_t*) { EXPECT_EQ(p.browserType, 4); }));
  cases.push_back(Golden<SCheckTime>("SCheckTime", W(0x68).U32(0x01020304),
      [](const SCheckTime& p, const uint8_t*) { EXPECT_EQ(p.value, 0x01020304u); }));
  cases.push_back(Golden<SFamilyName>("SFamilyName", W(0x6D).Str8("fam"),
      [](const SFamilyName& p, const uint8_t*) { EXPECT_EQ(Text(p.text), "fam"); }));
  return cases;
}
