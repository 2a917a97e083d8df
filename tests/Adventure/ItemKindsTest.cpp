// The item classes made per definition kind, coin piles, money amounts and
// the item table read from the adventure archive.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_PotionObject.h"
#include "core/FastFile.h"
#include "support/formats/AdventureSampleData.h"
#include "support/formats/ArchiveWriter.h"

namespace {

// table is declared before man, so it is built and filled before the manager exists and is
// destroyed after it.
struct ItemKinds : testing::Test {
  ItemKinds() { table.ImportText(adventure_sample::ItemTableText()); }
  ZA_ItemDataTable table;
  ZA_ItemObjectMan man;
};

}  // namespace

TEST_F(ItemKinds, ClassPerDefinitionKind) {
  struct Case {
    const char* name;
    const std::type_info& type;
  };
  const Case cases[] = {
      {"지팡이", typeid(ZA_StaffObject)},        {"대검", typeid(ZA_TwoHandedWeaponObject)},
      {"너클", typeid(ZA_MonkWeaponObject)},     {"화살", typeid(ZA_ProjectileObject)},
      {"목검", typeid(ZA_WeaponObject)},         {"가죽갑옷", typeid(ZA_ArmorObject)},
      {"빨간물약", typeid(ZA_PotionObject)},     {"약초", typeid(ZA_DrugsObject)},
      {"금화", typeid(ZA_MoneyObject)},          {"사과", typeid(ZA_ItemObject)},
  };
  for (const Case& c : cases) {
    // Each sample name must give an instance of exactly the listed class, registered with the
    // manager.
    ZA_ItemObject* item = man.CreateItemByName(c.name);
    ASSERT_NE(item, nullptr) << c.name;
    EXPECT_EQ(typeid(*item), c.type) << c.name;
    EXPECT_TRUE(man.IsRegistered(item));
  }
  // Bundles and bare equipment have no class of their own.
  ZA_BundleItemData bundle;
  bundle.maxCount = 9;
  ZA_EquipData equip;
  equip.durability = 40;
  ZA_ItemObject* fromBundle = man.CreateItem(&bundle);
  ZA_ItemObject* fromEquip = man.CreateItem(&equip);
  ASSERT_TRUE(fromBundle && fromEquip);
  EXPECT_EQ(typeid(*fromBundle), typeid(ZA_ItemObject));
  EXPECT_EQ(typeid(*fromEquip), typeid(ZA_ItemObject));
  // Equipment created as a plain item reports a current value of 0 even though its definition has
  // durability 40.
  EXPECT_EQ(fromEquip->GetCurrentValue(), 0u);
}

TEST_F(ItemKinds, CountsAndMoneyAmounts) {
  ZA_ItemObject* potion = man.CreateItemByName("빨간물약");
  ASSERT_NE(potion, nullptr);
  // A potion starts with 1 unit. SetCount keeps the value within 0 to the definition's maximum of
  // 50 and returns the count kept.
  EXPECT_EQ(potion->GetCount(), 1);
  EXPECT_EQ(potion->SetCount(-5), 0);
  EXPECT_EQ(potion->SetCount(51), 50);
  ZA_ItemObject* gold = man.CreateItemByName("금전더미");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->GetCount(), 1000) << "a pile starts at its definition's amount";
  // A money pile accepts the full int32 range for its count.
  EXPECT_EQ(gold->SetCount(2147483647), 2147483647);
  // An amount beyond the count's range is held as the most a pile holds.
  ZA_MoneyData huge;
  huge.coinValue = 0xFFFFFFFFu;
  ZA_MoneyObject pile(0x30000100, &huge);
  // 0xFFFFFFFF does not fit an int32 count, so the pile holds 2147483647.
  EXPECT_EQ(pile.GetCount(), 2147483647);
}

// Amounts choose a pile by bracket: 1000 and up gives the large pile, 100 to 999 the middle one, 2
// to 99 the small one, and 1 the single coin. The pile's count is its definition's amount, not the
// amount asked for, so 4000000000 still gives 1000.
TEST_F(ItemKinds, CoinPileByAmount) {
  struct Case {
    uint32_t amount;
    const char* name;  // null: no pile
    int32_t count;
  };
  const Case cases[] = {{1000, "금전더미", 1000}, {4000000000u, "금전더미", 1000}, {999, "은전더미", 100},
                        {100, "은전더미", 100},   {99, "동전더미", 10},             {2, "동전더미", 10},
                        {1, "동전", 1},           {0, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    // The count is taken before each call, so a refused amount can be checked to leave the
    // registry unchanged.
    const size_t before = man.GetCount();
    ZA_MoneyObject* pile = man.CreateMoneyPile(c.amount);
    if (!c.name) {
      EXPECT_EQ(pile, nullptr);
      EXPECT_EQ(man.GetCount(), before);
      continue;
    }
    ASSERT_NE(pile, nullptr);
    EXPECT_STREQ(pile->GetName(), c.name);
    EXPECT_EQ(pile->GetCount(), c.count);
    EXPECT_TRUE(man.IsRegistered(pile));
  }
}

TEST(ItemPiles, APileNameThatIsNotMoneyMakesNothing) {
  ZA_ItemDataTable table;
  ZA_ItemObjectMan man;
  // The only definition is a plain Item named like the coin pile. Since it is not money, the pile
  // request must fail.
  ASSERT_EQ(table.ImportText("Item_1_동전_동전_x_\"\"_1_0_0_1\r\n"), 1);
  EXPECT_EQ(man.CreateMoneyPile(1), nullptr);
  EXPECT_EQ(man.GetCount(), 0u) << "the item made from the wrong definition is not left registered";
  EXPECT_EQ(man.CreateMoneyPile(500), nullptr) << "no definition of that pile";
}

TEST(ItemArchive, LoadsTheSampleTableAndMakesEveryRow) {
  std::vector<uint8_t> image;
  ASSERT_TRUE(qvfmt::BuildArchive({{"bi_item.daz", adventure_sample::ItemTableBytes()}}, qvfmt::ArchiveLayout::Plain,
                                  image));
  // OpenMemory reports 1 when the image is accepted.
  ASSERT_EQ(GetAdvArchive()->OpenMemory(image.data(), image.size()), 1);
  ZA_ItemDataTable table;
  // An entry absent from the archive adds nothing and reports the load as not complete.
  ZA_TableLoadResult missing = table.LoadFromArchive("bi_none.daz");
  EXPECT_FALSE(missing.complete);
  EXPECT_EQ(table.Count(), 0);
  EXPECT_FALSE(table.LoadFromArchive(nullptr).complete);

  ZA_TableLoadResult r = table.LoadFromArchive("bi_item.daz");
  EXPECT_TRUE(r.complete);
  EXPECT_EQ(r.added, adventure_sample::kItemTableRows);
  EXPECT_FALSE(table.LoadFromArchive("bi_none.daz").complete);
  EXPECT_EQ(table.Count(), adventure_sample::kItemTableRows) << "a missing entry leaves the table as it was";
  // The archive is closed before any item is created, so making items from the table does not need
  // it open.
  GetAdvArchive()->Close();

  ZA_ItemObjectMan man;
  for (int32_t i = 0; i < table.Count(); ++i) {
    const ZA_ItemData* d = table.GetAt(i);
    ZA_ItemObject* item = man.CreateItem(d);
    ASSERT_NE(item, nullptr) << d->name;
    EXPECT_STREQ(item->GetName(), d->name.c_str());
    // The item's sprite number is the definition's sprite offset by 0x8000 and kept to 16 bits.
    EXPECT_EQ(item->GetSpriteNumber(), (d->sprite + 0x8000u) & 0xFFFF);
  }
  EXPECT_EQ(man.GetCount(), static_cast<size_t>(adventure_sample::kItemTableRows));
}
