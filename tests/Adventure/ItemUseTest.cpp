// Using potions and drugs from an inventory: effects, the unit consumed and
// the stack left behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_Map.h"
#include "Adventure/ZA_PotionObject.h"
#include "support/formats/AdventureSampleData.h"
#include "support/FakeActions.h"
#include "support/FakeSpelled.h"
#include "support/PacketCapture.h"
#include "support/TestLiving.h"

namespace {

// The opcode searched for in captured packets to tell whether an HP-bar update was sent.
constexpr int kHPBar = 0x13;

struct ItemUse : testing::Test {
  // The table is imported first so that names given to the manager resolve. The owner then starts
  // at 100 HP and 10 MP.
  ItemUse() {
    table.ImportText(adventure_sample::ItemTableText());
    owner.Fill(1000, 100);
    owner.SetHP(100, false);
    owner.SetMP(10);
  }

  // A registered item of that name in the owner's slot, count units.
  ZA_ItemObject* Give(const char* name, int32_t count, uint8_t slot = 2) {
    ZA_ItemObject* item = man.CreateItemByName(name);
    EXPECT_NE(item, nullptr) << name;
    if (!item) return nullptr;
    item->SetCount(count);
    EXPECT_TRUE(owner.PutItem(slot, item));
    return item;
  }
  bool SentBar() const {
    std::vector<int> ops = capture.Opcodes();
    return std::find(ops.begin(), ops.end(), kHPBar) != ops.end();
  }
  // Builds a heap-allocated FakeSpelled with state flags, which the tests attach through
  // AddSpelled.
  static FakeSpelled* Effect(int32_t code, uint32_t flags) {
    auto* e = new FakeSpelled(1, code);
    e->flags = flags;
    return e;
  }

  ZA_ItemDataTable table;
  ZA_ItemObjectMan man;
  TestLiving owner{1, "owner"};
  PacketCapture capture;
};

}  // namespace

TEST_F(ItemUse, PotionKindsTakeOneUnitInPlace) {
  struct Case {
    int8_t kind;
    int32_t hp, mp;
    bool bar;
  };
  // Kind 1 heals 60 HP and kind 2 heals 300 HP. Kind 11 gives 30 MP without an HP-bar packet. The
  // other kinds have no effect, yet each use still takes one unit.
  const Case cases[] = {{1, 160, 10, true},   {2, 400, 10, true},   {11, 100, 40, false}, {0, 100, 10, false},
                        {10, 100, 10, false}, {13, 100, 10, false}, {-1, 100, 10, false}, {17, 100, 10, false}};
  ZA_PotionData potion;
  potion.name = "potion";
  potion.maxCount = 50;
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.kind});
    owner.SetHP(100, false);
    owner.SetMP(10);
    capture.Clear();
    potion.potionKind = c.kind;
    ZA_ItemObject* item = man.CreateItem(&potion);
    ASSERT_NE(item, nullptr);
    item->SetCount(5);
    ASSERT_TRUE(owner.PutItem(4, item));
    owner.UseItem(4);
    EXPECT_EQ(owner.GetHP(), c.hp);
    EXPECT_EQ(owner.GetMP(), c.mp);
    EXPECT_EQ(SentBar(), c.bar);
    EXPECT_EQ(owner.GetItem(4), item) << "the rest stays in the same slot";
    EXPECT_EQ(item->GetCount(), 4);
    EXPECT_EQ(item->GetOwner(), &owner);
    // The item is taken out of the slot and deleted so the next case starts with an empty slot 4.
    delete owner.RemoveItem(4);
  }
  // Healing stops at the maximum.
  owner.SetHP(990, false);
  Give("주황물약", 1);
  owner.UseItem(2);
  EXPECT_EQ(owner.GetHP(), 1000);
}

TEST_F(ItemUse, TheLastUnitLeavesItsSlotAndTheRegistry) {
  ZA_ItemObject* item = Give("빨간물약", 1);
  ASSERT_NE(item, nullptr);
  const uint32_t id = item->GetId();
  // A stack of 1 used up leaves the slot empty and is dropped from the manager's registry.
  owner.UseItem(2);
  EXPECT_EQ(owner.GetItem(2), nullptr);
  EXPECT_EQ(man.FindById(id), nullptr);
  EXPECT_EQ(man.GetCount(), 0u);
  EXPECT_EQ(owner.GetHP(), 160);
}

TEST_F(ItemUse, AntidoteCuresPoisonWithTheSpellsPower) {
  struct Case {
    bool poisoned, spell, cured;
  };
  for (Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(testing::Message() << c.poisoned << c.spell);
    std::unique_ptr<FakeActionBook> book;
    if (c.spell) {
      book = std::make_unique<FakeActionBook>();
      // The spell's power is set to 9 to show that the antidote uses the spell's power.
      book->DeclareSpell("디베노모").power = 9;
    }
    owner.ClearSpelled(true);
    if (c.poisoned) {
      ASSERT_GE(owner.AddSpelled(Effect(ZA_PotionObject::kPoisonCureCode, ZA_LivingObject::kPoisoned)), 0);
    }
    ZA_ItemObject* antidote = Give("해독제", 2);
    owner.UseItem(2);
    // One unit is taken in every case, including when nothing was cured.
    EXPECT_EQ(antidote->GetCount(), 1) << "consumed whether it cured or not";
    const bool stillPoisoned = (owner.GetStateFlags() & ZA_LivingObject::kPoisoned) != 0;
    EXPECT_EQ(stillPoisoned, c.poisoned && !c.cured);
    if (c.spell) {
      EXPECT_TRUE(book->log.uses.empty()) << "the spell lends its power, it is not cast";
    }
    delete owner.RemoveItem(2);
  }
}

TEST_F(ItemUse, RevivalWakesTheComatoseObjectInFront) {
  enum class Front { Nobody, Conscious, Comatose, ComatoseNoSpell };
  TestLiving other{2, "other"};
  ZA_Map map(1, 10, 10, {});
  // The owner at (3, 3) faces direction 1, so the object checked is the one at (4, 3).
  ASSERT_TRUE(map.AddObject(&owner, 3, 3));
  owner.SetDirection(1);  // facing x + 1
  for (Front f : {Front::Nobody, Front::Conscious, Front::Comatose, Front::ComatoseNoSpell}) {
    SCOPED_TRACE(static_cast<int>(f));
    std::unique_ptr<FakeActionBook> book;
    if (f != Front::ComatoseNoSpell) {
      book = std::make_unique<FakeActionBook>();
      ZA_SpellData& spell = book->DeclareSpell("코마디아");
      spell.power = 3;
      spell.targetEffect = 0x0107;
    }
    other.ClearSpelled(true);
    other.Fill(100);
    other.SetHP(10, false);
    if (f == Front::Comatose || f == Front::ComatoseNoSpell) {
      ASSERT_GE(other.AddSpelled(Effect(ZA_PotionObject::kComaCureCode, ZA_LivingObject::kComa)), 0);
    }
    if (f != Front::Nobody) {
      ASSERT_TRUE(map.AddObject(&other, 4, 3));
    }
    ZA_ItemObject* revival = Give("부활약", 3);
    capture.Clear();
    owner.UseItem(2);
    EXPECT_EQ(revival->GetCount(), 2);
    // Only a comatose object wakes, and only when the spell is declared. It ends at 60 HP and
    // loses the coma flag. Without the spell, the coma stays.
    const bool woke = f == Front::Comatose;
    EXPECT_EQ(other.GetHP(), woke ? 60 : 10);
    EXPECT_EQ((other.GetStateFlags() & ZA_LivingObject::kComa) != 0,
              f == Front::Comatose ? false : f == Front::ComatoseNoSpell);
    EXPECT_EQ(owner.GetHP(), 100);
    // The spell's effect on the woken object, from nobody.
    const std::vector<std::string> sent = capture.Hexes();
    // The effect packet must appear exactly when the object woke.
    const bool effect = std::find(sent.begin(), sent.end(), "29 00 00 00 02 00 00 00 00 01 07 00 00 00 64") != sent.end();
    EXPECT_EQ(effect, woke);
    map.RemoveObject(&other);
    delete owner.RemoveItem(2);
  }
  map.RemoveObject(&owner);
}

TEST_F(ItemUse, DrugsCostHPButNeverKill) {
  // Each use costs 30 HP and gives 40 MP, taking one unit: 100 HP becomes 70 and 10 MP becomes 50.
  ZA_ItemObject* herb = Give("독초", 3);  // HP cost 30, MP gain 40
  owner.UseItem(2);
  EXPECT_EQ(owner.GetHP(), 70);
  EXPECT_EQ(owner.GetMP(), 50);
  EXPECT_TRUE(SentBar());
  EXPECT_EQ(herb->GetCount(), 2);
  owner.SetHP(20, false);
  // At 20 HP, the 30-point cost stops at 0. The owner is neither dead nor pending death, and the
  // MP gain still applies: 50 + 40 = 90.
  owner.UseItem(2);
  EXPECT_EQ(owner.GetHP(), 0);
  EXPECT_FALSE(owner.IsDead());
  EXPECT_FALSE(owner.IsDeathPending());
  EXPECT_TRUE(owner.log.empty()) << "no death at 0 HP from drugs";
  EXPECT_EQ(owner.GetMP(), 90);
}

TEST_F(ItemUse, ItemsOutsideTheirOwnersSlotAreNotUsed) {
  ZA_ItemObject* loose = man.CreateItemByName("빨간물약");
  ASSERT_NE(loose, nullptr);
  loose->SetCount(5);
  // An item without an owner is not used and keeps its 5 units.
  loose->Use();
  EXPECT_EQ(loose->GetCount(), 5);
  // An owner named but a slot that holds something else.
  loose->SetOwner(&owner);
  // Slot 6 does not hold this item, so use does nothing even though the owner is set.
  loose->SetSlot(6);
  loose->Use();
  EXPECT_EQ(loose->GetCount(), 5);
  EXPECT_EQ(owner.GetHP(), 100);
  EXPECT_TRUE(man.IsRegistered(loose));
  // The test requires these calls with a null target to return without crashing.
  ZA_AddHP(nullptr, 5);
  ZA_AddMP(nullptr, 5);
}

TEST_F(ItemUse, ARefusedPutBackNeverLeaksTheRest) {
  // Two stacks of one name: the rest of the used one merges into the first
  // as far as it fits; what does not fit is deleted, not left nowhere.
  ZA_ItemObject* first = Give("빨간물약", 48, 0);
  ZA_PotionData& potion = *dynamic_cast<ZA_PotionData*>(table.FindByName("빨간물약"));
  // The second stack is created outside the manager, with its own id. It is put straight into the
  // inventory, then its owner and slot are set by hand so that use sees it in its owner's slot.
  auto* second = new ZA_PotionObject(0x30000100, &potion);
  second->SetCount(5);
  ASSERT_TRUE(owner.GetInventory()->Put(3, second));
  second->SetOwner(&owner);
  second->SetSlot(3);
  owner.UseItem(3);
  EXPECT_EQ(owner.GetItem(3), nullptr);
  EXPECT_EQ(owner.GetItem(0), first);
  // The used stack keeps 4 units. Only 2 fit into the first stack, up to 50. Slot 3 ends empty,
  // and any part that is not merged must be deleted, which the leak checker watches.
  EXPECT_EQ(first->GetCount(), 50);
  EXPECT_EQ(owner.GetHP(), 160);
}
