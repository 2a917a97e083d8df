// The map's item requests: draw again, pick up, drop an item, drop money.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Adventure/UserTestKit.h"
#include "Adventure/ZA_MapObjectIterator.h"
#include "support/TestLiving.h"

namespace {

// Each helper builds a request whose first byte is the opcode and passes its bytes and length to
// the map handler with the fixture's human, returning the handler's bool. Slots in requests count
// from 1: slot 1 lands in inventory index 0 and slot 3 in index 2, as the tests below show.
struct MapItemFixture : testing::Test {
  bool PickUp(uint8_t slot, uint16_t x, uint16_t y) {
    // Pick-up layout: opcode 0x07, a one-byte slot, then x and y as 16-bit values, 6 bytes in all.
    const std::vector<uint8_t> p = PacketWriter(0x07).U8(slot).U16(x).U16(y);
    return w.map->HandlePickUp(p.data(), static_cast<uint32_t>(p.size()), w.human);
  }
  bool DropItem(uint8_t slot, uint16_t x, uint16_t y, uint32_t count) {
    // Drop-item layout: opcode 0x08, slot, x, y, then a 32-bit count, 10 bytes in all.
    const std::vector<uint8_t> p = PacketWriter(0x08).U8(slot).U16(x).U16(y).U32(count);
    return w.map->HandleDropItem(p.data(), static_cast<uint32_t>(p.size()), w.human);
  }
  bool DropMoney(uint32_t amount, uint16_t x, uint16_t y) {
    // Drop-money layout puts the 32-bit amount before the cell: opcode 0x24, amount, x, y, 9 bytes
    // in all.
    const std::vector<uint8_t> p = PacketWriter(0x24).U32(amount).U16(x).U16(y);
    return w.map->HandleDropMoney(p.data(), static_cast<uint32_t>(p.size()), w.human);
  }
  // The items on a cell as "name:count".
  std::vector<std::string> CellItems(uint16_t x, uint16_t y) {
    std::vector<std::string> out;
    // Walks only the one cell, in arrival order; the dynamic_cast skips living objects, so only
    // items are listed.
    ZA_PointMapObjectIterator q(w.map.get(), x, y);
    while (ZA_Object* o = q.Next())
      if (auto* item = dynamic_cast<ZA_ItemObject*>(o)) out.push_back(std::string(item->GetName()) + ":" +
                                                                     std::to_string(item->GetCount()));
    return out;
  }

  // The reach cases place every request relative to (10, 10), which they treat as the human's
  // cell.
  UserTestWorld w;
};

using ItemStrings = std::vector<std::string>;

}  // namespace

TEST_F(MapItemFixture, ReachIsTwoCellsOnBothAxes) {
  struct Case {
    int dx, dy;
    bool taken;
  } cases[] = {{2, 0, true}, {-2, 2, true}, {0, -2, true}, {3, 0, false}, {0, 3, false}, {-3, 0, false},
               {0, -3, false}, {3, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
    const auto x = static_cast<uint16_t>(10 + c.dx), y = static_cast<uint16_t>(10 + c.dy);
    ZA_ItemObject* apple = w.Item("apple");
    ASSERT_TRUE(w.map->AddObject(apple, x, y));
    EXPECT_EQ(PickUp(1, x, y), c.taken);
    EXPECT_EQ(w.human->GetItem(0) == apple, c.taken);
    // Empties slot 0 for the next case, whether or not the pick-up filled it.
    ZA_DeleteItem(w.human->RemoveItem(0));
    // A refused apple is still on the map, so it is removed and deleted here.
    if (!c.taken) w.map->RemoveObject(apple), ZA_DeleteItem(apple);
    // Drops obey the same square.
    ASSERT_TRUE(w.human->PutItem(0, w.Item("apple")));
    EXPECT_EQ(DropItem(1, x, y, 1), c.taken);
    EXPECT_EQ(w.human->GetItem(0) == nullptr, c.taken);
    // The purse is reset to 10 each pass, so an in-reach drop of 5 leaves 5 and a refused drop
    // leaves 10.
    w.human->SetMoney(10);
    EXPECT_EQ(DropMoney(5, x, y), c.taken);
    EXPECT_EQ(w.human->GetMoney(), c.taken ? 5u : 10u);
  }
  // Near the map's edge the square reaches past the grid: a drop there
  // keeps the item; the cells are compared as signed values.
  ASSERT_TRUE(w.human->PutItem(5, w.Item("apple")));
  w.map->WarpObject(w.human, 39, 39);
  // Cell 41 is 2 away on x, so the request is in reach and returns true, yet the item stays in its
  // slot.
  EXPECT_TRUE(DropItem(6, 41, 39, 1));
  EXPECT_NE(w.human->GetItem(5), nullptr);
  w.map->WarpObject(w.human, 0, 0);
  // 65535 is read as 65535, not as -1, so it is 65535 cells from 0 and the drop is refused.
  EXPECT_FALSE(DropItem(6, 65535, 0, 1)) << "not the cell left of 0";
  EXPECT_NE(w.human->GetItem(5), nullptr);
}

TEST_F(MapItemFixture, PickUpSkipsTheLivingAndRefusedItemsStay) {
  TestLiving monster(0x20000001);
  ASSERT_TRUE(w.map->AddObject(&monster, 11, 10));
  ZA_ItemObject* potion = w.Item("potion", 4);
  ASSERT_TRUE(w.map->AddObject(potion, 11, 10));
  // The monster comes first on the cell but is passed over, and the potion goes to slot 3, which
  // is index 2.
  EXPECT_TRUE(PickUp(3, 11, 10));
  EXPECT_EQ(w.human->GetItem(2), potion);
  EXPECT_FALSE(PickUp(3, 11, 10)) << "only the monster is left";

  // A slot that is taken: the apple goes back on its cell.
  ASSERT_TRUE(w.human->PutItem(0, w.Item("apple")));
  ZA_ItemObject* apple = w.Item("apple");
  ASSERT_TRUE(w.map->AddObject(apple, 12, 10));
  w.capture.Clear();
  // The taken slot still gives true, with two packets (0x0E then 0x07), while the apple stays on
  // the map.
  EXPECT_TRUE(PickUp(1, 12, 10));
  EXPECT_EQ(apple->GetMap(), w.map.get());
  EXPECT_EQ(w.capture.Opcodes(), (std::vector<int>{0x0E, 0x07}));
  EXPECT_FALSE(PickUp(0, 12, 10)) << "slot 0";
  EXPECT_FALSE(PickUp(60, 12, 10)) << "past the inventory";
  EXPECT_EQ(apple->GetMap(), w.map.get());
  // The monster lives on the stack, so it leaves the map before the test's scope ends.
  w.map->RemoveObject(&monster);

  // Draw requests: anything on the map, nothing else.
  w.capture.Clear();
  const std::vector<uint8_t> known = PacketWriter(0x0C).U32(apple->GetId()), unknown = PacketWriter(0x0C).U32(7);
  EXPECT_TRUE(w.map->HandleRequestDraw(known.data(), static_cast<uint32_t>(known.size())));
  // An unknown id still returns true but draws nothing, so only the apple's id is drawn.
  EXPECT_TRUE(w.map->HandleRequestDraw(unknown.data(), static_cast<uint32_t>(unknown.size())));
  EXPECT_EQ(w.capture.DrawnIds(), std::vector<uint32_t>{apple->GetId()});
}

TEST_F(MapItemFixture, MoneyNeverWraps) {
  // UINT32_MAX - 910 + 1000 would pass the top by 90. The pick-up therefore takes 910 and leaves a
  // copper pile of 90 on the cell.
  w.human->SetMoney(UINT32_MAX - 910);
  ZA_MoneyObject* pile = w.Pile(1000);
  ASSERT_TRUE(w.map->AddObject(pile, 10, 11));
  w.capture.Clear();
  EXPECT_TRUE(PickUp(1, 10, 11));
  EXPECT_EQ(w.human->GetMoney(), UINT32_MAX);
  EXPECT_EQ(CellItems(10, 11), ItemStrings{std::string(za_texts::kCopperPileName) + ":90"});
  EXPECT_EQ(w.capture.Opcodes(), (std::vector<int>{0x0E, 0x07, 0x08}));
  // With the money full, every coin stays on the cell.
  EXPECT_TRUE(PickUp(1, 10, 11));
  EXPECT_EQ(w.human->GetMoney(), UINT32_MAX);
  EXPECT_EQ(CellItems(10, 11), ItemStrings{std::string(za_texts::kCopperPileName) + ":90"});

  w.human->SetMoney(100);
  // 100 + 90 = 190, and the cell is left empty.
  EXPECT_TRUE(PickUp(1, 10, 11));
  EXPECT_EQ(w.human->GetMoney(), 190u);
  EXPECT_TRUE(CellItems(10, 11).empty());
}

TEST(MapItemMoney, ExcessPileThatCannotBeMadeLeavesThePile) {
  UserTestWorld w;
  ZA_MoneyObject* pile = w.Pile(1000);
  ASSERT_TRUE(w.map->AddObject(pile, 10, 10));
  w.human->SetMoney(UINT32_MAX - 910);
  // Without a copper pile the excess of 90 cannot be made.
  ZA_ItemData* copper = w.world.table.FindByName(za_texts::kCopperPileName);
  ASSERT_NE(copper, nullptr);
  // Renaming the table entry makes the lookup of the copper pile fail. The whole pick-up is then
  // refused, with money, pile and packets all unchanged.
  copper->name = "renamed";
  const std::vector<uint8_t> p = PacketWriter(0x07).U8(1).U16(10).U16(10);
  w.capture.Clear();
  EXPECT_FALSE(w.map->HandlePickUp(p.data(), static_cast<uint32_t>(p.size()), w.human));
  EXPECT_EQ(w.human->GetMoney(), UINT32_MAX - 910);
  EXPECT_EQ(pile->GetMap(), w.map.get());
  EXPECT_EQ(pile->GetCount(), 1000);
  EXPECT_TRUE(w.capture.packets.empty());
  copper->name = za_texts::kCopperPileName;
}

TEST_F(MapItemFixture, DropsOfItemsAndMoney) {
  ASSERT_TRUE(w.human->PutItem(0, w.Item("potion", 20)));
  // Count 0, empty index 1 and slot 0 are each refused, and the potion stays in index 0.
  EXPECT_FALSE(DropItem(1, 10, 11, 0)) << "count 0";
  EXPECT_FALSE(DropItem(2, 10, 11, 1)) << "empty slot";
  EXPECT_FALSE(DropItem(0, 10, 11, 1)) << "slot 0";
  EXPECT_NE(w.human->GetItem(0), nullptr);
  EXPECT_TRUE(DropItem(1, 10, 11, 1));
  EXPECT_EQ(w.human->GetItem(0), nullptr);
  EXPECT_EQ(CellItems(10, 11), ItemStrings{"potion:20"}) << "the whole stack";

  w.human->SetMoney(500);
  // 0 and 501 (more than the 500 held) are refused. All 500 make one silver pile, not a copper
  // one.
  EXPECT_FALSE(DropMoney(0, 10, 9)) << "no pile for 0";
  EXPECT_FALSE(DropMoney(501, 10, 9));
  EXPECT_TRUE(CellItems(10, 9).empty());
  EXPECT_EQ(w.human->GetMoney(), 500u);
  EXPECT_TRUE(DropMoney(500, 10, 9));
  EXPECT_EQ(w.human->GetMoney(), 0u);
  EXPECT_EQ(CellItems(10, 9), ItemStrings{std::string(za_texts::kSilverPileName) + ":500"});

  // Null humans and every prefix of every request are refused safely.
  const std::vector<std::vector<uint8_t>> requests = {
      PacketWriter(0x0C).U32(1), PacketWriter(0x07).U8(1).U16(10).U16(9),
      PacketWriter(0x08).U8(1).U16(10).U16(9).U32(1), PacketWriter(0x24).U32(1).U16(10).U16(9)};
  // For each request, every prefix length from 0 up to full is tried. Requests for a draw or to
  // drop money succeed only at full length. Pick-up and drop-item prefixes need only be refused
  // without harm.
  for (const auto& full : requests) {
    for (size_t n = 0; n <= full.size(); ++n) {
      std::vector<uint8_t> prefix(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
      const auto len = static_cast<uint32_t>(n);
      // full[0] is the opcode byte, which picks the handler.
      switch (full[0]) {
        case 0x0C: EXPECT_EQ(w.map->HandleRequestDraw(prefix.data(), len), n == full.size()); break;
        case 0x07: w.map->HandlePickUp(prefix.data(), len, w.human); break;
        case 0x08: w.map->HandleDropItem(prefix.data(), len, w.human); break;
        default:
          // Refilled each pass, so an amount of 1 is always affordable and only the length
          // decides.
          w.human->SetMoney(5);
          EXPECT_EQ(w.map->HandleDropMoney(prefix.data(), len, w.human), n == full.size());
          EXPECT_FALSE(w.map->HandleDropMoney(full.data(), len, nullptr));
      }
      // A null human is refused at every length, the full one included.
      EXPECT_FALSE(w.map->HandlePickUp(full.data(), len, nullptr));
      EXPECT_FALSE(w.map->HandleDropItem(full.data(), len, nullptr));
    }
  }
}
