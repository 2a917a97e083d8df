// Living objects: the inventory, skill and spell lists and their stored
// record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Adventure/ZA_ItemDataTable.h"
#include "Adventure/ZA_ItemObjectMan.h"
#include "Adventure/ZA_LivingObject.h"
#include "support/formats/AdventureSampleData.h"
#include "support/FakeActions.h"
#include "support/FakeObserver.h"
#include "support/TestLiving.h"

namespace {

using Strings = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Name of the basic attack skill, which the skill list recognises by name.
const char kLivingListsBasicAttack[] = "\xb1\xe2\xba\xbb\xb0\xf8\xb0\xdd";
// An item name that CreateItemByName finds in the imported sample table.
const char kApple[] = "\xbb\xe7\xb0\xfa";

// Loads the sample item table used by CreateItemByName, and sets up a bundle type "coin" capped at
// 50 per stack.
struct Lists : testing::Test {
  Lists() {
    table.ImportText(adventure_sample::ItemTableText());
    coins.name = "coin";
    coins.maxCount = 50;
  }

  // Each item gets a fresh id, and the caller owns it until a living object takes it.
  ZA_BundleItemObject* Coins(int32_t count) {
    auto* item = new ZA_BundleItemObject(++nextId, &coins);
    item->SetCount(count);
    return item;
  }
  // Item data per name lives in the std::map, whose nodes keep their address, so all plain items
  // of one name share one data record.
  ZA_ItemObject* Plain(const char* name = "thing") {
    auto& d = plain[name];
    d.name = name;
    return new ZA_ItemObject(++nextId, &d);
  }

  // Writes the body into room bytes and trims to the written length. An empty result means
  // StoreBody refused, as when room is too short.
  static Bytes Store(const ZA_LivingObject& o, size_t room = 4096) {
    Bytes bytes(room);
    auto n = o.StoreBody(bytes.data(), bytes.size());
    if (!n) return {};
    bytes.resize(*n);
    return bytes;
  }

  ZA_ItemDataTable table;
  ZA_ItemObjectMan man;
  FakeActionBook book;
  ZA_BundleItemData coins;
  std::map<std::string, ZA_ItemData> plain;
  uint32_t nextId = 0x30001000;
};

}  // namespace

// Each case runs on a fresh object with its own observer, then compares the slot notifications it
// got with the listed ones.
TEST_F(Lists, ListOperations) {
  struct Case {
    const char* what;
    std::function<void(Lists&, TestLiving&)> act;
    Strings calls;
  };
  const std::vector<Case> cases = {
      {"merge into the existing slot",
       [](Lists& f, TestLiving& o) {
         // Ten coins sit in slot 2, and five more put at slot 6 go to slot 2 instead. The new
         // object takes the slot and the sum 15, slot 6 stays empty, and slot 2 is reported three
         // times.
         ASSERT_TRUE(o.PutItem(2, f.Coins(10)));
         auto* more = f.Coins(5);
         EXPECT_TRUE(o.PutItem(6, more));
         EXPECT_EQ(o.GetItem(2), more);
         EXPECT_EQ(more->GetCount(), 15);
         EXPECT_EQ(more->GetSlot(), 2);
         EXPECT_EQ(o.GetItem(6), nullptr);
       },
       {"OnInventorySlot(2)", "OnInventorySlot(2)", "OnInventorySlot(2)"}},
      {"overflow leaves the rest on the new item",
       [](Lists& f, TestLiving& o) {
         auto* stack = f.Coins(45);
         ASSERT_TRUE(o.PutItem(2, stack));
         // 45 + 10 is over the cap of 50: the stack fills to 50 and the new item keeps 5. It stays
         // unowned and out of slot 0, and PutItem fails, so the test deletes it.
         auto* more = f.Coins(10);
         EXPECT_FALSE(o.PutItem(0, more));
         EXPECT_EQ(stack->GetCount(), 50);
         EXPECT_EQ(more->GetCount(), 5);
         EXPECT_EQ(more->GetOwner(), nullptr);
         EXPECT_EQ(o.GetItem(0), nullptr);
         delete more;
       },
       {"OnInventorySlot(2)", "OnInventorySlot(2)"}},
      {"taken slot and slot beyond the list",
       [](Lists& f, TestLiving& o) {
         ASSERT_TRUE(o.PutItem(1, f.Plain()));
         auto* second = f.Plain();
         // Slot 1 is taken and slot 8 is past slots 0 to 7, so both puts fail and report nothing.
         EXPECT_FALSE(o.PutItem(1, second));
         EXPECT_FALSE(o.PutItem(8, second));
         delete second;
       },
       {"OnInventorySlot(1)"}},
      {"first-free hint and full inventory",
       [](Lists& f, TestLiving& o) {
         // Eight AddItem calls fill slots 0 to 7 in order, and a ninth fails.
         for (int i = 0; i < 8; ++i) ASSERT_TRUE(o.AddItem(f.Plain()));
         auto* extra = f.Plain();
         EXPECT_FALSE(o.AddItem(extra));
         // A removed item loses its owner and reads slot 255; removing the same slot again returns
         // null.
         ZA_ItemObject* taken = o.RemoveItem(3);
         ASSERT_NE(taken, nullptr);
         EXPECT_EQ(taken->GetOwner(), nullptr);
         EXPECT_EQ(static_cast<uint8_t>(taken->GetSlot()), 255);
         EXPECT_EQ(o.RemoveItem(3), nullptr);
         // The freed slot 3 is the first free one again.
         EXPECT_TRUE(o.AddItem(extra));
         EXPECT_EQ(o.GetItem(3), extra);
         EXPECT_EQ(extra->GetOwner(), &o);
         delete taken;
         o.GetObserver()->OnStatus(99);  // a marker: what follows the fills
         // With slots 7 then 5 freed, the next AddItem lands in 5, the lower one.
         delete o.RemoveItem(7);
         delete o.RemoveItem(5);
         EXPECT_TRUE(o.AddItem(f.Plain()));
         EXPECT_NE(o.GetItem(5), nullptr) << "the hint went down to the lower slot";
       },
       {"OnInventorySlot(0)", "OnInventorySlot(1)", "OnInventorySlot(2)", "OnInventorySlot(3)", "OnInventorySlot(4)",
        "OnInventorySlot(5)", "OnInventorySlot(6)", "OnInventorySlot(7)", "OnInventorySlot(3)", "OnInventorySlot(3)",
        "OnStatus(99)", "OnInventorySlot(7)", "OnInventorySlot(5)", "OnInventorySlot(5)"}},
      {"duplicate skill and the basic attack",
       [](Lists& f, TestLiving& o) {
         FakeSkill* basic = f.book.MakeSkill(kLivingListsBasicAttack);
         // A skill under the basic attack name becomes GetBasicAttackSkill wherever it sits, here
         // slot 4.
         ASSERT_TRUE(o.PutSkill(4, basic));
         EXPECT_EQ(o.GetBasicAttackSkill(), basic);
         FakeSkill* again = f.book.MakeSkill(kLivingListsBasicAttack);
         // A second skill of the same name is refused, and the caller deletes it.
         EXPECT_FALSE(o.PutSkill(5, again));
         delete again;
         ASSERT_TRUE(o.AddSkill(f.book.MakeSkill("slash")));
         EXPECT_EQ(o.FindSkillSlot("slash"), 0);
         // 255 means not found.
         EXPECT_EQ(o.FindSkillSlot("none"), 255);
         // Removing the basic attack skill also clears the basic attack pointer.
         ZA_Skill* removed = o.RemoveSkill(4);
         EXPECT_EQ(removed, basic);
         EXPECT_EQ(removed->GetOwner(), nullptr);
         EXPECT_EQ(removed->GetSlot(), 4) << "a removed action keeps its slot";
         EXPECT_EQ(o.GetBasicAttackSkill(), nullptr);
         delete removed;
       },
       {"OnSkillSlot(4)", "OnSkillSlot(0)", "OnSkillSlot(4)"}},
      {"spells",
       [](Lists& f, TestLiving& o) {
         FakeSpell* fire = f.book.MakeSpell("fire");
         // AddSpell takes the first free slot, 0, and a spell of the same name is refused.
         ASSERT_TRUE(o.AddSpell(fire));
         EXPECT_EQ(fire->GetOwner(), &o);
         EXPECT_EQ(fire->GetSlot(), 0);
         FakeSpell* twin = f.book.MakeSpell("fire");
         EXPECT_FALSE(o.AddSpell(twin));
         delete twin;
         EXPECT_EQ(o.FindSpellSlot("fire"), 0);
         // The removed spell is deleted, leaving slot 0 empty.
         delete o.RemoveSpell(0);
         EXPECT_EQ(o.RemoveSpell(0), nullptr);
       },
       {"OnSpellSlot(0)", "OnSpellSlot(0)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestLiving o(0x20000001);
    FakeObserver seen;
    o.SetObserver(&seen);
    c.act(*this, o);
    EXPECT_EQ(seen.calls, c.calls);
  }
}

TEST_F(Lists, NoListsRefuseEverything) {
  // Built with the three trailing arguments at -1, the object has no lists. Every add, put, get,
  // remove and find fails, and its record is three zero counts.
  TestLiving o(0x20000001, "bare", -1, -1, -1);
  auto* item = Plain();
  EXPECT_FALSE(o.AddItem(item));
  EXPECT_FALSE(o.PutItem(0, item));
  EXPECT_EQ(o.RemoveItem(0), nullptr);
  EXPECT_EQ(o.GetItem(0), nullptr);
  EXPECT_EQ(o.FindItemSlot("thing"), 255);
  FakeSkill* skill = book.MakeSkill("slash");
  EXPECT_FALSE(o.AddSkill(skill));
  delete skill;
  delete item;
  EXPECT_EQ(Store(o), (Bytes{0, 0, 0}));
}

TEST_F(Lists, RecordRoundTrip) {
  // Declared names let CreateByName build these actions and let LoadBody find them again.
  book.DeclareSkill(kLivingListsBasicAttack);
  book.DeclareSkill("slash");
  book.DeclareSpell("fire");
  TestLiving source(0x20000001);
  // Items are put in slots 3 then 0, and the record lists them by slot.
  ASSERT_TRUE(source.PutItem(3, man.CreateItemByName(kApple)));
  ASSERT_TRUE(source.PutItem(0, man.CreateItemByName(kApple)));
  ASSERT_TRUE(source.PutSkill(2, ZA_Skill::CreateByName(kLivingListsBasicAttack)));
  ASSERT_TRUE(source.PutSkill(0, ZA_Skill::CreateByName("slash")));
  ASSERT_TRUE(source.PutSpell(5, ZA_Spell::CreateByName("fire")));
  const Bytes bytes = Store(source);
  // Sections go items, skills, spells, each opening with a count byte. Each entry is a name length
  // byte, the name and a slot byte; items add four more bytes, here 1 0 0 0.
  const Bytes expected = {2,   4, 0xbb, 0xe7, 0xb0, 0xfa, 0, 1, 0, 0, 0, 4, 0xbb, 0xe7, 0xb0, 0xfa, 3, 1, 0, 0, 0,
                          2,   5, 's',  'l',  'a',  's',  'h', 0, 8, 0xb1, 0xe2, 0xba, 0xbb, 0xb0, 0xf8, 0xb0, 0xdd, 2,
                          1,   4, 'f',  'i',  'r',  'e',  5};
  EXPECT_EQ(bytes, expected);

  TestLiving copy(0x20000002);
  FakeObserver seen;
  copy.SetObserver(&seen);
  // LoadBody returns the bytes it consumed, here the whole record.
  ASSERT_EQ(copy.LoadBody(bytes.data(), bytes.size()), bytes.size());
  EXPECT_STREQ(copy.GetItem(0)->GetName(), kApple);
  EXPECT_EQ(copy.GetItem(3)->GetSlot(), 3);
  EXPECT_EQ(copy.GetItem(3)->GetOwner(), &copy);
  EXPECT_STREQ(copy.GetSkill(0)->GetName(), "slash");
  // The loaded skill under the basic attack name, in slot 2, becomes the basic attack skill again.
  EXPECT_EQ(copy.GetBasicAttackSkill(), copy.GetSkill(2));
  EXPECT_STREQ(copy.GetSpell(5)->GetName(), "fire");
  // Storing the copy gives the same bytes back.
  EXPECT_EQ(Store(copy), bytes);
  // Two source items and their two loaded copies are registered with the manager.
  EXPECT_EQ(man.GetCount(), 4u);
}

TEST_F(Lists, StoreRefusesWhatTheRecordCannotHold) {
  TestLiving o(0x20000001);
  ASSERT_TRUE(o.PutItem(0, man.CreateItemByName(kApple)));
  // 11 bytes of inventory and two empty sections.
  EXPECT_TRUE(Store(o, 12).empty()) << "too little room";
  // The item is a count byte plus 1 length + 4 name + 1 slot + 4 = 11, and the skill and spell
  // counts add 2.
  EXPECT_EQ(Store(o, 13).size(), 13u);
  // A 127-byte skill name adds 1 length + 127 + 1 slot = 129 bytes.
  ASSERT_TRUE(o.AddSkill(book.MakeSkill(std::string(127, 'k'))));
  EXPECT_EQ(Store(o).size(), 13u + 129u);
  // Length bytes are signed (0xFF reads negative below), so 127 is the longest name, and 128 makes
  // the whole store fail.
  ASSERT_TRUE(o.AddSpell(book.MakeSpell(std::string(128, 'n'))));
  EXPECT_TRUE(Store(o).empty()) << "a name over 127 bytes";
}

TEST_F(Lists, RefusedRecordsChangeNothing) {
  book.DeclareSkill("slash");
  // A valid record; every prefix of it must fail to load.
  TestLiving source(0x20000001);
  ASSERT_TRUE(source.PutItem(1, man.CreateItemByName(kApple)));
  ASSERT_TRUE(source.PutSkill(0, ZA_Skill::CreateByName("slash")));
  const Bytes bytes = Store(source);

  // The target already holds an item in slot 4 and a spell, and its stored form is the baseline a
  // refused load must leave unchanged.
  TestLiving target(0x20000002);
  ASSERT_TRUE(target.PutItem(4, man.CreateItemByName(kApple)));
  ASSERT_TRUE(target.AddSpell(book.MakeSpell("old")));
  const Bytes before = Store(target);
  const size_t registered = man.GetCount();
  FakeObserver seen;
  target.SetObserver(&seen);
  // A refused record returns no value and changes nothing: the stored form is as before, no
  // notifications are sent, and the manager's count stays the same.
  auto refused = [&](const Bytes& record) {
    EXPECT_FALSE(target.LoadBody(record.data(), record.size()).has_value());
    EXPECT_EQ(Store(target), before);
    EXPECT_TRUE(seen.calls.empty());
    EXPECT_EQ(man.GetCount(), registered) << "no new item is left behind";
  };
  // Each prefix from empty up to one byte short is incomplete.
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE("prefix " + std::to_string(n));
    refused(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
  }
  {
    SCOPED_TRACE("negative count");
    // An item count of 0x80 reads as negative.
    refused(Bytes{0x80, 0, 0});
  }
  {
    SCOPED_TRACE("negative name length");
    // One item whose name length 0xFF reads as negative.
    refused(Bytes{1, 0xFF, 0, 0, 0});
  }
  {
    SCOPED_TRACE("unknown name");
    // No items, one skill named "none" that the action book does not know, and no spells.
    refused(Bytes{0, 1, 4, 'n', 'o', 'n', 'e', 0, 0});
  }
}

TEST_F(Lists, LoadDeletesWhatItCannotPut) {
  book.DeclareSkill("slash");
  // An item beyond the eight slots, the same skill twice.
  const Bytes record = {1, 4, 0xbb, 0xe7, 0xb0, 0xfa, 9, 1, 0, 0, 0, 2, 5, 's', 'l', 'a', 's', 'h',
                        0, 5, 's',  'l',  'a',  's',  'h', 1, 0};
  // The old item in slot 0 is part of what the load replaces.
  TestLiving o(0x20000001);
  ASSERT_TRUE(o.PutItem(0, man.CreateItemByName(kApple)));
  // The record is accepted anyway: the item for slot 9 is deleted, and the second "slash", at slot
  // 1, is refused as a duplicate.
  ASSERT_EQ(o.LoadBody(record.data(), record.size()), record.size());
  EXPECT_EQ(o.GetItem(0), nullptr) << "the old inventory went";
  // The manager count reaching 0 shows that both the old item and the unplaceable new one are
  // gone.
  EXPECT_EQ(man.GetCount(), 0u) << "the item that found no slot was deleted";
  EXPECT_STREQ(o.GetSkill(0)->GetName(), "slash");
  EXPECT_EQ(o.GetSkill(1), nullptr);
}
