// Equipment objects (slots, two hands, values, damage rolls) and the set of
// worn pieces with its bonus totals.
#include <gtest/gtest.h>

#include "Adventure/ZA_EquipObject.h"
#include "Adventure/ZA_EquipmentSet.h"
#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "support/formats/AdventureSampleData.h"
#include "support/ScriptedRandom.h"

namespace {

// The constructor loads the sample items before each test, so Make can create them by name.
struct Equipment : testing::Test {
  Equipment() { table.ImportText(adventure_sample::ItemTableText()); }
  // Uses EXPECT rather than ASSERT so it can return a pointer. It returns null when the name is
  // unknown or the item is not of type T, and callers check that result before using it.
  template <class T>
  T* Make(const char* name) {
    auto* piece = dynamic_cast<T*>(man.CreateItemByName(name));
    EXPECT_NE(piece, nullptr) << name;
    return piece;
  }

  ZA_ItemDataTable table;
  ZA_ItemObjectMan man;
};

}  // namespace

TEST_F(Equipment, SlotsTwoHandsAndValues) {
  struct Case {
    const char* name;
    int8_t slot;
    bool twoHanded;
  };
  // Every sample weapon sits in slot 1. Only "대검" and "지팡이" take both hands.
  for (Case c : {Case{"목검", 1, false}, Case{"화살", 1, false}, Case{"너클", 1, false}, Case{"대검", 1, true},
                 Case{"지팡이", 1, true}}) {
    ZA_WeaponObject* weapon = Make<ZA_WeaponObject>(c.name);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->GetEquipSlot(), c.slot) << c.name;
    EXPECT_EQ(weapon->IsTwoHanded(), c.twoHanded) << c.name;
  }
  struct ArmorCase {
    const char* name;
    int8_t slot;
    uint32_t value;
  };
  // Each armour piece starts with its current value equal to its maximum, a count of 1, and is not
  // stackable.
  for (ArmorCase c : {ArmorCase{"가죽갑옷", 2, 900}, ArmorCase{"나무방패", 3, 600}, ArmorCase{"가죽모자", 4, 400},
                      ArmorCase{"가죽신", 13, 300}, ArmorCase{"불목걸이", 6, 500}}) {
    ZA_ArmorObject* armor = Make<ZA_ArmorObject>(c.name);
    ASSERT_NE(armor, nullptr);
    EXPECT_EQ(armor->GetEquipSlot(), c.slot) << c.name;
    EXPECT_EQ(armor->GetMaxValue(), c.value) << c.name;
    EXPECT_EQ(armor->GetCurrentValue(), c.value) << "a new piece starts at its maximum";
    EXPECT_EQ(armor->GetCount(), 1);
    EXPECT_FALSE(armor->IsStackable());
  }
  EXPECT_EQ(Make<ZA_ArmorObject>("불목걸이")->GetEquipDefinition()->nature, 2);
  // An item with no equipment definition reports 0 for both its current and maximum value.
  ZA_ItemObject* apple = man.CreateItemByName("사과");
  EXPECT_EQ(apple->GetCurrentValue(), 0u);
  EXPECT_EQ(apple->GetMaxValue(), 0u);
}

TEST_F(Equipment, DamageRollsComeFromTheTables) {
  // "3m7" runs 3 to 7 over nine steps, the second form "2m4" 2 to 4.
  ZA_WeaponObject* sword = Make<ZA_WeaponObject>("목검");
  ASSERT_NE(sword, nullptr);
  // One draw per roll, taken mod 9 as a step: draw 0 gives 3, 8 gives 7, 17 is step 8 and gives 7,
  // and 4 is halfway and gives 5. RollDamage2 maps 0 to 2 and 8 to 4.
  ScriptedRandom random{0, 8, 17, 4, 0, 8};
  EXPECT_EQ(sword->RollDamage(), 3);
  EXPECT_EQ(sword->RollDamage(), 7);
  EXPECT_EQ(sword->RollDamage(), 7) << "17 mod 9 is step 8";
  EXPECT_EQ(sword->RollDamage(), 5);
  EXPECT_EQ(sword->RollDamage2(), 2);
  EXPECT_EQ(sword->RollDamage2(), 4);
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST(ZA_EquipmentSet, KindFits) {
  struct Case {
    int8_t own, slot;
    bool fits;
  };
  // The true rows other than equal kinds are 7 into 8 and 9 into 10; the reverse moves fail, as do
  // 6 and 7 in either direction. Kinds 0 and 15 pass KindFits into their own number.
  const Case cases[] = {{7, 8, true},   {7, 7, true},   {8, 7, false},  {9, 10, true},  {10, 9, false},
                        {9, 9, true},   {6, 7, false},  {7, 6, false},  {0, 0, true},   {15, 15, true}};
  for (Case c : cases) {
    ZA_ArmorData d;
    d.armorSlot = c.own;
    // The piece and its data live on the stack for one iteration, and a fresh set is built each
    // time, so no piece stays worn across rows.
    ZA_ArmorObject piece(0x30000100, &d);
    EXPECT_EQ(ZA_EquipmentSet::KindFits(&piece, c.slot), c.fits) << int{c.own} << " into " << int{c.slot};
    // Slots 0 and 15 name no slot, whatever the kind test says.
    ZA_EquipmentSet set;
    const bool slotExists = c.slot >= 1 && c.slot <= 14;
    EXPECT_EQ(set.PutOn(&piece, c.slot), c.fits && slotExists) << int{c.own} << " into " << int{c.slot};
    EXPECT_EQ(set.GetSlot(c.slot), c.fits && slotExists ? &piece : nullptr);
  }
  // A null piece never fits. TakeOff on 0, 15 or -1 returns null rather than reaching outside
  // slots 1 to 14.
  EXPECT_FALSE(ZA_EquipmentSet::KindFits(nullptr, 1));
  ZA_EquipmentSet set;
  EXPECT_FALSE(set.PutOn(nullptr, 1));
  EXPECT_FALSE(set.PutOnOwnSlot(nullptr));
  EXPECT_EQ(set.TakeOff(0), nullptr);
  EXPECT_EQ(set.TakeOff(15), nullptr);
  EXPECT_EQ(set.TakeOff(-1), nullptr);
}

TEST_F(Equipment, TotalsFollowWhatIsWorn) {
  ZA_EquipmentSet set;
  ZA_ArmorObject* shield = Make<ZA_ArmorObject>("나무방패");  // armour 2, third -3, fourth 1, HP 10, MP 5, last -2
  ZA_ArmorObject* shoes = Make<ZA_ArmorObject>("가죽신");     // armour 1, dexterity 2
  ZA_WeaponObject* sword = Make<ZA_WeaponObject>("목검");     // armour 3
  ASSERT_TRUE(shield && shoes && sword);
  ASSERT_TRUE(set.PutOnOwnSlot(shield));
  ASSERT_TRUE(set.PutOnOwnSlot(shoes));
  ASSERT_TRUE(set.PutOn(sword, 1));
  // Armour 2 from the shield, 1 from the shoes and 3 from the sword make 6. The sword counts even
  // though PutOn placed it by slot number.
  EXPECT_EQ(set.GetArmorTotal(), 6u);
  EXPECT_EQ(set.GetThirdTotal(), -3);
  EXPECT_EQ(set.GetFourthTotal(), 1);
  EXPECT_EQ(set.GetHPTotal(), 10u);
  EXPECT_EQ(set.GetMPTotal(), 5u);
  EXPECT_EQ(set.GetDexterityTotal(), 2);
  EXPECT_EQ(set.GetLastTotal(), -2);
  EXPECT_EQ(set.GetSlot(3), shield);
  EXPECT_EQ(set.GetSlot(13), shoes);

  // An occupied slot takes nothing and changes no total.
  ZA_ArmorObject* second = Make<ZA_ArmorObject>("나무방패");
  EXPECT_FALSE(set.PutOnOwnSlot(second));
  EXPECT_EQ(set.GetSlot(3), shield);
  EXPECT_EQ(set.GetArmorTotal(), 6u);
  EXPECT_EQ(set.GetThirdTotal(), -3);

  // A second TakeOff of the same slot returns null. Removing the shield takes away all of its
  // bonuses, leaving armour 1 + 3 = 4.
  EXPECT_EQ(set.TakeOff(3), shield);
  EXPECT_EQ(set.TakeOff(3), nullptr);
  EXPECT_EQ(set.GetArmorTotal(), 4u);
  EXPECT_EQ(set.GetThirdTotal(), 0);
  EXPECT_EQ(set.GetFourthTotal(), 0);
  EXPECT_EQ(set.GetHPTotal(), 0u);
  EXPECT_EQ(set.GetMPTotal(), 0u);
  EXPECT_EQ(set.GetLastTotal(), 0);
  EXPECT_EQ(set.TakeOff(13), shoes);
  EXPECT_EQ(set.TakeOff(1), sword);
  EXPECT_EQ(set.GetArmorTotal(), 0u);
  EXPECT_EQ(set.GetDexterityTotal(), 0);
  EXPECT_EQ(set.GetStrengthTotal(), 0);
  for (int8_t slot = 1; slot <= 14; ++slot) EXPECT_EQ(set.GetSlot(slot), nullptr);
}
