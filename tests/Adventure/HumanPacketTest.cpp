// Humans: packets 0x33 and 0x34 as bytes and as the client reads them, and
// the record body of the save file.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Adventure/HumanTestKit.h"
#include "packet/PacketFactory.h"
#include "packet/SDrawHumanObjects.h"
#include "packet/pck_writer.h"
#include "support/FakeServerServices.h"
#include "support/FakeSpelled.h"
#include "support/PacketCapture.h"

namespace {

using Strings = std::vector<std::string>;

// Each piece definition fixes the look, color and sprite values that the draw and profile packets
// below are checked against. The human "Abcd" is made with the record defaults: class 1, gender 0,
// level 10.
struct HumanPacketFixture : testing::Test {
  HumanPacketFixture() {
    world.Define({.name = "cap", .slot = 4, .look = 0x0105, .color = 9});
    // The robe's hp of 10 is what lifts the loaded copy's max HP value from 120 to 130 in
    // BodyRoundTrip.
    world.Define({.name = "robe", .slot = 2, .hp = 10, .look = 0x0203, .offset = 2});
    world.Define({.name = "boots", .slot = 13, .look = 0x0104, .color = 5});
    world.Define({.name = "shield", .slot = 3, .look = 0x0307});
    world.Define({.name = "cape", .slot = 14, .look = 0x0409});
    world.Define({.name = "ring", .slot = 7});
    // Humans made with Make default to class 1, so this piece, which needs class 4, is deleted
    // when a loaded body lists it as worn.
    world.Define({.name = "priestRing", .slot = 5, .requiredClass = 4});
    world.Define({.kind = "Weapon", .name = "sword", .weaponLook = "1A", .sprite = 0x10});
    // The potion is a plain item, not a piece. It is used as a carried item and as a worn entry
    // that makes no piece.
    world.table.ImportText("Potion_1_potion_potion_x_\"t\"_1_0_0_10_50_1\r\n");
    human = world.Make("Abcd");
    human->SetCell(3, 4);
  }
  // Puts on six pieces, every definition except the two rings. An ASSERT failing here returns only
  // from this helper, and the `<< name` tells which piece was refused.
  void WearAll(ZA_HumanObject* h) {
    for (const char* name : {"cap", "robe", "boots", "shield", "cape", "sword"})
      ASSERT_TRUE(h->PutOnEquipment(world.Piece(name), false)) << name;
  }
  // The capture is made before the send, so it holds exactly what SendDrawHuman emits. The helper
  // expects a single packet and returns it as spaced lowercase hex.
  std::string DrawHex(const ZA_HumanObject* h) {
    PacketCapture packets;
    h->SendDrawHuman();
    EXPECT_EQ(packets.packets.size(), 1u);
    return packets.Hex(0);
  }
  // The spell is handed over as a raw `new` pointer. A negative return from AddSpelled means it
  // was refused, which fails the helper.
  static void Hide(ZA_HumanObject* h) {
    auto* hidden = new FakeSpelled(1);
    hidden->flags = ZA_LivingObject::kHidden;
    ASSERT_GE(h->AddSpelled(hidden), 0);
  }
  // The writer is capped at 64 KiB, which is far more than one human's body. Ok() confirms that
  // nothing overflowed.
  std::vector<uint8_t> Body(const ZA_HumanObject* h) {
    std::vector<uint8_t> bytes;
    ZA_ByteWriter out(bytes, 1 << 16);
    h->Store(out);
    EXPECT_TRUE(out.Ok());
    return bytes;
  }
  // The worn slots as "1:name 8:name ".
  std::string Worn(const ZA_HumanObject* h) const {
    std::string s;
    // Slots run from 1 to 14 inclusive, and empty slots add nothing to the string.
    for (int8_t slot = 1; slot <= 14; ++slot) {
      if (const ZA_EquipObject* p = h->GetEquipment(slot)) s += std::to_string(slot) + ":" + p->GetName() + " ";
    }
    return s;
  }

  HumanTestWorld world;
  ZA_HumanObject* human = nullptr;
};

}  // namespace

// A male and a female with the same name and cell differ in only two bytes of the bare packet.
TEST_F(HumanPacketFixture, DrawHumanBareAndFullyDressed) {
  EXPECT_EQ(DrawHex(human),
            "33 00 03 00 04 01 10 00 00 01 00 07 10 00 01 00 00 00 00 00 02 00 00 01 00 04 41 62 63 64");
  ZA_HumanObject* woman = world.Make("Abcd", 1, 1);
  woman->SetCell(3, 4);
  EXPECT_EQ(DrawHex(woman),
            "33 00 03 00 04 01 10 00 00 02 00 07 20 00 01 00 00 00 00 00 02 00 00 01 00 04 41 62 63 64");

  // The dressed packet replaces the zero look bytes of the bare one with the values of the worn
  // pieces.
  WearAll(human);
  EXPECT_EQ(DrawHex(human),
            "33 00 03 00 04 01 10 00 00 01 01 05 12 02 03 04 02 03 07 1a 09 05 09 01 00 04 41 62 63 64");

  // The client reads every field back, to the last byte of the name.
  PacketCapture packets;
  human->SendDrawHuman();
  // The factory picks the parser class from the opcode byte. The dynamic_cast checks that 0x33
  // maps to SDrawHumanObjects, and IsTruncated shows that every field fitted in the packet's
  // length.
  server_pck_factory factory;
  const std::vector<uint8_t>& bytes = packets.packets.at(0);
  server_pck* parsed = factory.Create(bytes[0], bytes.data(), static_cast<uint32_t>(bytes.size()));
  auto* draw = dynamic_cast<SDrawHumanObjects*>(parsed);
  ASSERT_NE(draw, nullptr);
  EXPECT_FALSE(draw->IsTruncated());
  EXPECT_EQ(draw->x, 3);
  EXPECT_EQ(draw->y, 4);
  EXPECT_EQ(draw->objectId, human->GetId());
  // Each look field traces to the fixture: cap look 0x0105 as head, robe 0x0203 as both armor
  // fields, boots 0x04, shield 0x07, sword 0x1A, cap color 9, boots color 5 and cape 9.
  EXPECT_EQ(draw->look.head, 0x0105);
  EXPECT_EQ(draw->look.figure, 1);
  EXPECT_EQ(draw->look.bodyColor, 2);
  EXPECT_EQ(draw->look.armor, 0x0203);
  EXPECT_EQ(draw->look.boots, 0x04);
  EXPECT_EQ(draw->look.armor2, 0x0203);
  EXPECT_EQ(draw->look.shield, 0x07);
  EXPECT_EQ(draw->look.weapon, 0x1a);
  EXPECT_EQ(draw->look.headColor, 9);
  EXPECT_EQ(draw->look.bootsColor, 5);
  EXPECT_EQ(draw->look.cape, 9);
  EXPECT_EQ(draw->showFlag, 1u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(draw->name), draw->nameLength), "Abcd");
  // The parsed object came from the factory, so it is handed back to the factory rather than
  // deleted here.
  factory.Release(parsed);

  // A draw record of a human is its packet.
  packets.Clear();
  // After the Clear, two 0x33 packets appear: one from WriteDrawRecord, which leaves the record at
  // length 0, and one from SendDraw.
  uint8_t record[ZA_Object::kMaxDrawRecordBytes] = {};
  pck_writer out(record);
  human->WriteDrawRecord(out);
  EXPECT_EQ(out.Length(), 0u);
  human->SendDraw();
  EXPECT_EQ(packets.Opcodes(), (std::vector<int>{0x33, 0x33}));
}

TEST_F(HumanPacketFixture, HiddenHumansShowOnlyToThePlayersGroup) {
  // Only after user and human are set on the fake services is there a player whose group decides
  // what a hidden human shows.
  FakeServerServices server;
  FakeUser user;
  ZA_HumanObject* member = world.Make("Mem", 1, 1);
  ZA_HumanObject* stranger = world.Make("Str", 1, 1);
  world.groups.Join(member->GetId(), human->GetId());
  for (ZA_HumanObject* h : {human, member, stranger}) {
    WearAll(h);
    h->SetCell(3, 4);
    Hide(h);
  }
  // The tail ends in the name-length byte 03 for the three-letter names. For "Abcd", the last
  // three characters " 03" are cut and " 04" is appended instead.
  const std::string tail = " 00 00 00 00 00 00 00 00 00 00 01 00 03";
  // Without a player nobody is shown.
  EXPECT_EQ(DrawHex(member), "33 00 03 00 04 01 10 00 00 02 00 00 00" + tail + " 4d 65 6d");
  server.user = &user;
  server.human = human;
  EXPECT_EQ(DrawHex(human),
            "33 00 03 00 04 01 10 00 00 01 00 00 50" + tail.substr(0, tail.size() - 3) + " 04 41 62 63 64");
  // The player sees its own packet with byte 50 and a group member's with byte 60. A stranger's
  // packet keeps 00, the same as with no player.
  EXPECT_EQ(DrawHex(member), "33 00 03 00 04 01 10 00 00 02 00 00 60" + tail + " 4d 65 6d");
  EXPECT_EQ(DrawHex(stranger), "33 00 03 00 04 01 10 00 00 03 00 00 00" + tail + " 53 74 72");
}

TEST_F(HumanPacketFixture, ProfileCarriesSpritesNameNationAndClass) {
  PacketCapture packets;
  human->SendProfile();
  ASSERT_EQ(packets.packets.size(), 1u);
  // 52 bytes = 5 header bytes + 14 slots of 2 bytes each + 2 name-length bytes + 4 name bytes + 5
  // bytes of nation and class fields + 4 class-name bytes + 4 zero bytes.
  EXPECT_EQ(packets.packets[0].size(), 52u);
  std::string empty;
  for (int slot = 0; slot < 14; ++slot) empty += " 00 00";
  EXPECT_EQ(packets.Hex(0), "34 10 00 00 01" + empty + " 00 04 41 62 63 64 01 00 01 00 04 c0 fc bb e7 00 00 00 00");
  packets.Clear();
  // Only the sword and the cape are worn, so only their sprites, 0x10 and 1, turn two of the slot
  // pairs nonzero.
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("sword"), false));
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("cape"), false));
  human->SetNation(7);
  human->SetClass(9);  // no class name
  human->SendProfile();
  EXPECT_EQ(packets.Hex(0),
            "34 10 00 00 01 80 10 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 80 01 "
            "00 04 41 62 63 64 07 00 01 00 00 00 00 00 00");
}

TEST_F(HumanPacketFixture, BodyRoundTrip) {
  human->SetNation(2);
  human->SetGender(1);
  human->SetClass(4);
  human->SetHair(0x0102);
  human->SetColor(3);
  human->SetStrength(11);
  human->SetDexterity(12);
  human->SetIntelligence(13);
  human->SetConstitution(14);
  human->SetWisdom(15);
  human->SetMaxHP(120);
  human->SetMaxMP(60);
  human->SetHP(90, false);
  human->SetMP(40);
  human->SetExperience(1234);
  human->SetLevel(7);
  human->SetLevelUpPoints(9);
  human->SetMoney(5000);
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("robe"), false));
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("sword"), false));
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("ring"), false));
  ASSERT_TRUE(human->PutOnEquipment(world.Piece("ring"), false));
  world.items.Delete(human->TakeOffEquipment(7));  // one ring left, in slot 8
  ASSERT_TRUE(human->PutItem(4, world.items.CreateItemByName("potion")));
  const std::vector<uint8_t> body = Body(human);

  std::vector<uint8_t> living;
  ZA_ByteWriter livingOut(living, 1 << 16);
  // Only the base-class part is stored here, so the body's extra length is the human's own part.
  // The worn entries "robe", "sword" and "ring" each cost a length byte, the name and a four-byte
  // count: 1+4+4, 1+5+4 and 1+4+4.
  human->ZA_LivingObject::Store(livingOut);
  // The lists, the name, 39 bytes, and per worn piece its name and count.
  EXPECT_EQ(body.size(), living.size() + 5 + 39 + (1 + 4 + 4) + (1 + 5 + 4) + (1 + 4 + 4));

  // The copy starts with different class, gender and level and wears a cape. Loading must
  // overwrite the fields and take the cape off, which produces OnEquipSlot(14).
  ZA_HumanObject* copy = world.Make("B", 2, 0, 1);
  ASSERT_TRUE(copy->PutOnEquipment(world.Piece("cape"), false));
  // The observer is set before loading so that the load's reports land in world.observer.calls.
  copy->SetObserver(&world.observer);
  // LoadBody returns the number of bytes it consumed, which must be the whole body.
  ASSERT_EQ(copy->LoadBody(body.data(), body.size()), body.size());
  EXPECT_STREQ(copy->GetName(), "Abcd");
  EXPECT_EQ(copy->GetNation(), 2);
  EXPECT_EQ(copy->GetGender(), 1);
  EXPECT_EQ(copy->GetClass(), 4);
  EXPECT_EQ(copy->GetHair(), 0x0102);
  EXPECT_EQ(copy->GetColor(), 3);
  EXPECT_EQ(copy->GetBaseStrength(), 11);
  EXPECT_EQ(copy->GetBaseDexterity(), 12);
  EXPECT_EQ(copy->GetBaseIntelligence(), 13);
  EXPECT_EQ(copy->GetBaseConstitution(), 14);
  EXPECT_EQ(copy->GetBaseWisdom(), 15);
  EXPECT_EQ(copy->GetMaxHP(), 120);
  // 130 is the stored max HP of 120 plus the robe's hp of 10.
  EXPECT_EQ(copy->GetMaxHPValue(), 130);
  EXPECT_EQ(copy->GetMaxMP(), 60);
  EXPECT_EQ(copy->GetHP(), 90);
  EXPECT_EQ(copy->GetMP(), 40);
  EXPECT_EQ(copy->GetExperience(), 1234u);
  EXPECT_EQ(copy->GetLevel(), 7);
  EXPECT_EQ(copy->GetLevelUpPoints(), 9);
  EXPECT_EQ(copy->GetMoney(), 5000u);
  EXPECT_EQ(Worn(copy), "1:sword 2:robe 7:ring ");  // the ring is back in its own slot
  EXPECT_STREQ(copy->GetItem(4)->GetName(), "potion");
  for (const char* report : {"OnProfile(0)", "OnProfile(4)", "OnValueChanged(5)", "OnEquipSlot(14)", "OnEquipSlot(7)"})
    EXPECT_NE(std::find(world.observer.calls.begin(), world.observer.calls.end(), report), world.observer.calls.end())
        << report;
  // The cape went, the loaded pieces are new: two humans' worth and the potions.
  EXPECT_EQ(world.items.GetCount(), 8u);
}

TEST_F(HumanPacketFixture, BodyFieldsOutOfRangeAndWornEntries) {
  human->SetStrength(11);
  const std::vector<uint8_t> plain = Body(human);
  // The offsets that follow are relative to this point: +6 is tied to strength, and +32 and +33 to
  // the level-up points, by the expectations below.
  const size_t fields = plain.size() - 39;  // where the nation byte is

  // A stored statistic of 0 keeps the loader's; 250 points load as 200.
  std::vector<uint8_t> body = plain;
  body[fields + 6] = 0;
  body[fields + 32] = 250;
  body[fields + 33] = 0;
  ZA_HumanObject* other = world.Make("B");
  other->SetStrength(33);
  ASSERT_EQ(other->LoadBody(body.data(), body.size()), body.size());
  EXPECT_EQ(other->GetBaseStrength(), 33);
  EXPECT_EQ(other->GetLevelUpPoints(), 200);

  // A worn count of 0 takes off and deletes whatever was worn.
  WearAll(other);
  const size_t before = world.items.GetCount();
  // `plain` lists no worn entries, so all six pieces that `other` wears are taken off and deleted.
  ASSERT_EQ(other->LoadBody(plain.data(), plain.size()), plain.size());
  EXPECT_EQ(Worn(other), "");
  EXPECT_EQ(world.items.GetCount(), before - 6);

  // Entries that make no piece are stepped over, one the human may not
  // wear is deleted; the rest come in whole.
  body = plain;
  // The last byte becomes 4 to announce the four entries appended after it.
  body.back() = 4;
  // An entry is a length byte, the name bytes, then the count in four bytes, low byte first.
  auto entry = [&body](const std::string& name, uint32_t count) {
    body.push_back(static_cast<uint8_t>(name.size()));
    body.insert(body.end(), name.begin(), name.end());
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<uint8_t>(count >> (8 * i)));
  };
  entry("potion", 7);
  entry("nothing", 1);
  entry("priestRing", 1);
  entry("cap", 1);
  ASSERT_EQ(other->LoadBody(body.data(), body.size()), body.size());
  EXPECT_EQ(Worn(other), "4:cap ");
  // The net gain of one item is the cap. The potion, "nothing" and the deleted priestRing leave no
  // item behind.
  EXPECT_EQ(world.items.GetCount(), before - 6 + 1);
}

// Every shorter prefix of a real body must fail to load without leaving partial state. Likewise,
// every buffer shorter than the body must fail to store.
TEST_F(HumanPacketFixture, CutBodiesAndTooLittleRoom) {
  WearAll(human);
  ASSERT_TRUE(human->PutItem(2, world.items.CreateItemByName("potion")));
  const std::vector<uint8_t> body = Body(human);
  ZA_HumanObject* other = world.Make("Keep");
  const size_t items = world.items.GetCount();
  for (size_t n = 0; n < body.size(); ++n) {
    SCOPED_TRACE(n);
    // Exactly n bytes on the heap: a read past them is an ASan error.
    std::vector<uint8_t> cut(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(other->LoadBody(cut.data(), cut.size()).has_value());
    // A failed load leaves the name and the worn slots as they were, and it registers at most one
    // item.
    EXPECT_STREQ(other->GetName(), "Keep");
    EXPECT_EQ(Worn(other), "");
    EXPECT_LE(world.items.GetCount(), items + 1);  // at most the potion of a loaded list
  }
  std::vector<uint8_t> buffer(body.size());
  for (size_t room = 0; room < body.size(); ++room)
    EXPECT_FALSE(human->StoreBody(buffer.data(), room).has_value()) << room;
  // Given exactly enough room, StoreBody writes the same bytes that Store produced.
  EXPECT_EQ(human->StoreBody(buffer.data(), buffer.size()), body.size());
  EXPECT_EQ(buffer, body);
}
