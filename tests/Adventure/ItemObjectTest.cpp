// Item objects and the item manager's registry.
#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "support/formats/AdventureSampleData.h"
#include "support/PacketCapture.h"

namespace {

struct Items : testing::Test {
  Items() { table.ImportText(adventure_sample::ItemTableText()); }
  ZA_ItemDataTable table;
  ZA_ItemObjectMan man;
};

}  // namespace

TEST_F(Items, ClassPerDefinitionAndUnknownNames) {
  ZA_BundleItemData bundle;
  bundle.name = "bundle";
  bundle.maxCount = 20;
  ZA_ItemObject* plain = man.CreateItemByName("사과");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(typeid(*plain), typeid(ZA_ItemObject));
  ZA_ItemObject* fromBundle = man.CreateItem(&bundle);
  ASSERT_NE(fromBundle, nullptr);
  // The bundle allows 20, yet the plain item keeps a count of 1: SetCount(5) returns 1.
  EXPECT_EQ(typeid(*fromBundle), typeid(ZA_ItemObject)) << "a plain bundle definition makes a plain item";
  EXPECT_EQ(fromBundle->GetCount(), 1);
  EXPECT_EQ(fromBundle->SetCount(5), 1);
  // Unknown names and a null definition create nothing, so only the two items above are
  // registered.
  EXPECT_EQ(man.CreateItemByName("없는것"), nullptr);
  EXPECT_EQ(man.CreateItem(nullptr), nullptr);
  EXPECT_EQ(man.GetCount(), 2u);
  EXPECT_STREQ(plain->GetName(), "사과");
  EXPECT_EQ(plain->GetSpriteNumber(), 0x8000u + 301);
  // A fresh item sits in no slot (-1) and has no owner.
  EXPECT_EQ(plain->GetSlot(), -1);
  EXPECT_EQ(plain->GetOwner(), nullptr);
}

TEST_F(Items, IdsGrowAcrossDeleteAll) {
  ZA_ItemObject* a = man.CreateItemByName("사과");
  ZA_ItemObject* b = man.CreateItemByName("사과");
  ASSERT_TRUE(a && b);
  // Ids start at 0x30000001 and rise by one per item.
  EXPECT_EQ(a->GetId(), 0x30000001u);
  EXPECT_EQ(b->GetId(), 0x30000002u);
  EXPECT_EQ(man.FindById(b->GetId()), b);
  EXPECT_TRUE(man.IsRegistered(a));
  EXPECT_FALSE(man.IsRegistered(nullptr));
  std::vector<uint32_t> walked;
  ZA_ObjectRegistry::Cursor c;
  // GetFirst prepares the cursor, and GetNext returns null when the walk ends. The walk yields
  // items in creation order.
  ASSERT_TRUE(man.GetFirst(c));
  while (ZA_ItemObject* i = man.GetNext(c)) walked.push_back(i->GetId());
  EXPECT_EQ(walked, (std::vector<uint32_t>{0x30000001, 0x30000002}));
  man.Delete(a);
  EXPECT_EQ(man.GetCount(), 1u);
  man.DeleteAll();
  EXPECT_EQ(man.GetCount(), 0u);
  ZA_ItemObject* c3 = man.CreateItemByName("사과");
  ASSERT_NE(c3, nullptr);
  // DeleteAll empties the registry but does not reset the id counter, so the third item ever made
  // gets 0x30000003.
  EXPECT_EQ(c3->GetId(), 0x30000003u);
  // An item deleted by its owner unregisters itself.
  delete c3;
  EXPECT_EQ(man.GetCount(), 0u);
  // The manager deletes what is left when it goes (ASan watches).
  man.CreateItemByName("사과");
}

TEST_F(Items, BundleCountsClampAndRecordsHoldTheCount) {
  ZA_BundleItemData d;
  d.maxCount = 50;
  // The object is built directly with id 0x30000100 and is not registered with the manager.
  ZA_BundleItemObject bundle(0x30000100, &d);
  EXPECT_EQ(bundle.GetCount(), 1);
  EXPECT_TRUE(bundle.IsStackable());
  // Counts are kept within 0 to the definition's maxCount of 50, and the count kept is returned.
  EXPECT_EQ(bundle.SetCount(-5), 0);
  EXPECT_EQ(bundle.SetCount(51), 50);
  EXPECT_EQ(bundle.SetCount(7), 7);
  uint8_t buffer[8] = {};
  // The object's body is just its count as four bytes, low byte first: 7 becomes 07 00 00 00.
  EXPECT_EQ(bundle.StoreBody(buffer, sizeof buffer), std::optional<size_t>(4));
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{7, 0, 0, 0}));
  const uint8_t record[] = {0x20, 0, 0, 0};
  EXPECT_EQ(bundle.LoadBody(record, sizeof record), std::optional<size_t>(4));
  EXPECT_EQ(bundle.GetCount(), 32);
  // Three bytes are one short of the four-byte count, so the load is refused and no length is
  // returned.
  EXPECT_EQ(bundle.LoadBody(record, 3), std::nullopt) << "a cut record is refused";

  ZA_ItemObject* plain = man.CreateItemByName("사과");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->StoreBody(buffer, sizeof buffer), std::optional<size_t>(4));
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 4), (std::vector<uint8_t>{1, 0, 0, 0}));
  EXPECT_FALSE(plain->IsStackable());
  EXPECT_EQ(plain->GetMaxCount(), 1);
}

TEST_F(Items, AnItemOnTheMapIsDrawnWithItsPicture) {
  PacketCapture capture;
  ZA_Map map(1, 10, 10, {});
  ZA_ItemObject* apple = man.CreateItemByName("사과");
  ASSERT_NE(apple, nullptr);
  ASSERT_TRUE(map.AddObject(apple, 2, 3));
  EXPECT_EQ(capture.Hex(0), "07 00 01 00 02 00 03 30 00 00 01 81 2d 00 00 00");
  // Deleting the item through the manager must also take it off the map it was added to.
  man.Delete(apple);
  EXPECT_EQ(map.GetObjectList()->FindById(0x30000001), nullptr);
}
