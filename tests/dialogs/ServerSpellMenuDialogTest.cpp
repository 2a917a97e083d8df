// The NPC spell and skill menus: the offered rows from the packet in two
// columns answered by name, the player's own slots answered by slot number,
// the slots that name nothing, and the counts that are capped or negative.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "dialogs/ItemMenuDoor.h"
#include "dialogs/ServerSpellMenuDialog.h"
#include "support/MerchantMenuStage.h"
#include "support/MerchantMenuVectors.h"
#include "support/formats/PacketWriter.h"

namespace {

// The player's spells and the skill page's skills, and the slots asked.
class SpellMenuBooks {
 public:
  // Installs lookup hooks so the dialogs' spell and skill slot queries read from this object's
  // maps, and records every slot asked in order.
  SpellMenuBooks() {
    item_menu_door::Hooks hooks;
    // Builds one lookup per book; each closure holds references to a member map and list, so the
    // hooks are only valid while this object lives.
    auto find = [](std::map<uint8_t, item_menu_door::InventoryRow>& book, std::vector<uint8_t>& asked) {
      return [&book, &asked](uint8_t slot, item_menu_door::InventoryRow* out) {
        asked.push_back(slot);
        const auto it = book.find(slot);
        // A slot missing from the book answers false, and the dialog shows no row for it.
        if (it == book.end()) return false;
        *out = it->second;
        return true;
      };
    };
    hooks.spellSlot = find(spells, spellsAsked);
    hooks.skillSlot = find(skills, skillsAsked);
    item_menu_door::Set(std::move(hooks));
  }
  // Removing the hooks here keeps later tests from calling closures that point into destroyed
  // members.
  ~SpellMenuBooks() { item_menu_door::Reset(); }

  // Keyed by slot number; a test fills only the slots it wants named.
  std::map<uint8_t, item_menu_door::InventoryRow> spells, skills;
  std::vector<uint8_t> spellsAsked, skillsAsked;
};

// Null when the shown dialog is no item-list menu, which the callers' ASSERT_NE turns into a stop.
ItemListMenuDialog* SpellMenuShown(MerchantMenuStage& s) { return dynamic_cast<ItemListMenuDialog*>(s.Shown()); }

// Row names in list order, for comparing a whole list at once.
std::vector<std::string> SpellMenuNames(const ItemListPane* list) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < list->GetItemCount(); ++i) out.push_back(list->Record(i)->name);
  return out;
}

// A type 6 body of n entries "S<i>" with spell icons.
MerchantBytes SpellMenuOffer(uint32_t count, uint32_t entries) {
  PacketWriter w(0x2F);
  w.U8(6).U8(0).U32(0x20000001).U8(0).U16(0x400c).U8(0).U32(0).Str16("Learn");
  // count is the number the packet declares and entries the number actually written, so a count
  // above entries gives a packet that ends early.
  w.U16(5).U16(count);
  // Each entry is four fields followed by its name "S<i>".
  for (uint32_t i = 0; i < entries; ++i) w.U8(2).U16(i + 1).U8(0).Str8("S" + std::to_string(i));
  return w;
}

TEST(ServerSpellMenuDialog, OfferedSpellsInTwoColumnsAnsweredByName) {
  MerchantMenuStage s;
  s.FeedHex(merchant_vectors::kSpellOffer);
  ItemListMenuDialog* d = SpellMenuShown(s);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetClassInfo(), &ServerSpellMenuDialog::classInfo);
  ItemListPane* list = d->ItemList();
  EXPECT_EQ(SpellMenuNames(list), (std::vector<std::string>{"Fire", "Ice", "Wind"}));
  // Offered rows lie in two columns and are answered by name, not by slot.
  EXPECT_EQ(list->Columns(), 2);
  EXPECT_EQ(list->Mode(), kItemListByName);
  EXPECT_EQ(list->Record(2)->pictureKind, kRowPictureSpell);
  EXPECT_EQ(list->Record(2)->picture, 3);
  // Entries 1 and 2 side by side, entry 3 on the second line.
  Rect r0, r1, r2;
  list->GetRowRect(0, &r0);
  list->GetRowRect(1, &r1);
  list->GetRowRect(2, &r2);
  EXPECT_EQ(r0.top, r1.top);
  EXPECT_GT(r1.left, r0.left);
  EXPECT_EQ(r2.top, r0.bottom);
  EXPECT_EQ(r2.left, r0.left);

  // The selection is set on the list directly, so UpdateControls runs before the OK event reaches
  // the dialog.
  list->SetSelection(2);
  d->UpdateControls();
  d->OnControlEvent(TaskListDialog::kOkControl, 0);
  ASSERT_EQ(s.link.sent.size(), 1u);
  // The answer ends with the length 04 and the bytes of "Wind", the name of row 2.
  EXPECT_EQ(s.link.sent[0], MerchantHexBytes("39 00 20 00 00 01 00 05 04 57 69 6e 64"));
  s.h.RunFrame();
  // Sending the choice does not close the session; the server's next packet decides what follows.
  EXPECT_TRUE(s.SessionOpen()) << "a commit leaves the menu to the server's next one";
}

TEST(ServerSkillMenuDialog, EachRowShowsThePictureKindItsEntryGives) {
  MerchantMenuStage s;
  s.FeedHex(merchant_vectors::kSkillOffer);
  ItemListMenuDialog* d = SpellMenuShown(s);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetClassInfo(), &ServerSkillMenuDialog::classInfo);
  ItemListPane* list = d->ItemList();
  ASSERT_EQ(list->GetItemCount(), 3);
  // The three skill entries each carry a different picture kind, and the row keeps both kind and
  // picture as given, with no price.
  const uint32_t kinds[3] = {kRowPictureSkill, kRowPictureItem, kRowPictureCreature};
  const uint16_t pictures[3] = {4, 0x8007, 0x400c};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(list->Record(i)->pictureKind, kinds[i]) << i;
    EXPECT_EQ(list->Record(i)->picture, pictures[i]) << i;
    EXPECT_EQ(list->Record(i)->price, 0u) << i;
  }
  s.h.RunFrame();
}

TEST(ServerSpellMenuDialog, CountsAreCappedNegativeOnesEmptyAndCutEntriesLeftOut) {
  struct CountCase {
    uint32_t count;
    uint32_t entries;
    int32_t rows;
  };
  // Counts 0x8000 and 0xFFFF give no rows, 5000 is cut to 1000 rows, and a count of 4 over three
  // written entries keeps the three whole ones.
  const CountCase cases[] = {
      {0x8000, 3, 0}, {0xFFFF, 3, 0}, {5000, 5000, 1000}, {4, 3, 3},  // the fourth entry is not in the packet
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.count);
    // A fresh stage per case, so no dialog from an earlier count is still shown.
    MerchantMenuStage s;
    s.Feed(SpellMenuOffer(c.count, c.entries));
    ItemListMenuDialog* d = SpellMenuShown(s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ItemList()->GetItemCount(), c.rows);
  }
}

TEST(ClientSpellMenuDialog, OccupiedSlotsOnlyOnePerLineAnsweredBySlot) {
  MerchantMenuStage s;
  SpellMenuBooks books;
  books.spells[1] = {0x0011, "Spark"};
  books.spells[2] = {0x0012, "Heal"};
  books.spells[10] = {0x001A, "Sleep"};
  s.FeedHex(merchant_vectors::kOwnSpells);
  ItemListMenuDialog* d = SpellMenuShown(s);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetClassInfo(), &ClientSpellMenuDialog::classInfo);
  ItemListPane* list = d->ItemList();
  // Only slots the book names become rows; every other slot asked is left out.
  EXPECT_EQ(SpellMenuNames(list), (std::vector<std::string>{"Spark", "Heal", "Sleep"}));
  EXPECT_EQ(list->Columns(), 1);
  EXPECT_EQ(list->Mode(), kItemListBySlot);
  // Row 2 holds slot 10, the third named slot, with the book's picture.
  EXPECT_EQ(list->Record(2)->slot, 10);
  EXPECT_EQ(list->Record(2)->picture, 0x001A);
  EXPECT_EQ(list->Record(2)->pictureKind, kRowPictureSpell);
  // Count 0 is every slot, 1 to 72.
  ASSERT_EQ(books.spellsAsked.size(), 72u);
  EXPECT_EQ(books.spellsAsked.front(), 1);
  EXPECT_EQ(books.spellsAsked.back(), 72);
  EXPECT_TRUE(books.skillsAsked.empty());
  list->SetSelection(2);
  d->CommitSelection();
  ASSERT_EQ(s.link.sent.size(), 1u);
  // The last byte, 0a, is slot 10 of the selected row: these menus answer with the slot number,
  // not the name.
  EXPECT_EQ(s.link.sent[0], MerchantHexBytes("39 00 20 00 00 01 00 06 0a"));

  // Slots 4 and 5 named, 5 empty: one row.
  books.spells[4] = {0x0014, "Ward"};
  PacketWriter w(0x2F);
  // A type 8 body with count 2 and slots 4 and 5; only slot 4 is in the book.
  w.U8(8).U8(0).U32(0x20000001).U8(0).U16(0x400c).U8(0).U32(0).Str16("Forget").U16(6).U8(2).U8(4).U8(5);
  s.Feed(w);
  // Shown now returns the new menu's dialog, so d is fetched again.
  d = SpellMenuShown(s);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(SpellMenuNames(d->ItemList()), std::vector<std::string>{"Ward"});
}

TEST(ClientSkillMenuDialog, SkillPageSlotsInTwoColumnsAndSlotsOutsideTheBookAskNothing) {
  MerchantMenuStage s;
  SpellMenuBooks books;
  books.skills[1] = {0x0003, "Kick"};
  books.skills[2] = {0x0004, "Sneak"};
  // Slot 73 is in the book but is never asked for, since it lies outside the slots the skill menu
  // looks up.
  books.skills[73] = {0x0005, "Nowhere"};
  s.FeedHex(merchant_vectors::kOwnSkills);  // slots 0, 1, 73, 2
  ItemListMenuDialog* d = SpellMenuShown(s);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetClassInfo(), &ClientSkillMenuDialog::classInfo);
  ItemListPane* list = d->ItemList();
  EXPECT_EQ(SpellMenuNames(list), (std::vector<std::string>{"Kick", "Sneak"}));
  // Slots 0 and 73 from the packet are skipped without a lookup; only 1 and 2 reach the hook.
  EXPECT_EQ(books.skillsAsked, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(list->Columns(), 2);
  EXPECT_EQ(list->Record(1)->pictureKind, kRowPictureSkill);
  EXPECT_EQ(list->Record(1)->slot, 2);
  list->SetSelection(1);
  d->CommitSelection();
  ASSERT_EQ(s.link.sent.size(), 1u);
  // The last byte is slot 2 of the selected row 1.
  EXPECT_EQ(s.link.sent[0], MerchantHexBytes("39 00 20 00 00 01 00 06 02"));
}

}  // namespace
