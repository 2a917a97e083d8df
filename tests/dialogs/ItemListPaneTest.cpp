// The NPC menus' item list: the answer of each mode, the quantity asked for
// a stack (and the list that dies while it is asked), the description
// shown on hover and hidden by its owner alone, and the row picture cache.
#include <gtest/gtest.h>

#include "ItemMenuStage.h"
#include "dialogs/ItemListPane.h"
#include "panes/QuantityInputDialogPane.h"
#include "panes/Screen.h"
#include "panes/TextEditControlPane.h"
#include "panes/TextEditPane.h"
#include "support/MerchantMenuVectors.h"
#include "support/PacketCapture.h"

namespace {

ItemListMenuDialog* ItemListShown(MerchantMenuStage& s) { return dynamic_cast<ItemListMenuDialog*>(s.Shown()); }

std::vector<std::string> ItemListSentHex(const MerchantMenuStage& s) {
  std::vector<std::string> out;
  for (const std::vector<uint8_t>& p : s.link.sent) out.push_back(PacketCapture::ToHex(p));
  return out;
}

TEST(ItemListPane, EachModeAnswersInItsForm) {
  struct ReplyCase {
    const char* what;
    MerchantBytes menu;
    int32_t row;
    ItemListMode mode;
    const char* reply;
  };
  const std::vector<ItemMenuGood> indexed = {{7, 40, "Lamp", "", 0x01020304, 1}};
  const ReplyCase cases[] = {
      {"goods by name", MerchantHexBytes(merchant_vectors::kGoodsList), 0, kItemListByName,
       merchant_vectors::kReplyGoodsName},
      {"type 10 as 4", ItemMenuGoods(0, {{0x8007, 40, "Lamp", "A lamp"}}, 10), 0, kItemListByName,
       "39 00 20 00 00 01 00 00 04 4c 61 6d 70"},
      {"indexed goods, a single piece", ItemMenuGoods(75, indexed), 0, kItemListByIdAndCount,
       "39 00 20 00 00 01 00 4b 01 01 02 03 04 01"},
      {"own items by slot", ItemMenuOwnItems(7, {{3, 0}, {9, 0}}), 1, kItemListBySlot, "39 00 20 00 00 01 00 07 09"},
      {"type 11 as 5", ItemMenuOwnItems(7, {{3, 0}}, 11), 0, kItemListBySlot, "39 00 20 00 00 01 00 07 03"},
      {"own items priced", ItemMenuOwnItems(78, {{3, 500}}), 0, kItemListBySlotPriced,
       "39 00 20 00 00 01 00 4e 01 03 01"},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.what);
    MerchantMenuStage s;
    ItemMenuDoorRecorder door;
    door.inventory[3] = {0x8010, "Knife"};
    door.inventory[9] = {0x8011, "Axe"};
    s.Feed(c.menu);
    ItemListMenuDialog* d = ItemListShown(s);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ItemList()->Mode(), c.mode);
    EXPECT_FALSE(d->GetControl(TaskListDialog::kOkControl)->IsEnabled());
    // Choosing the row with the mouse enables OK, which answers and leaves
    // the dialog open for the server's next menu.
    const Point at = ItemMenuRowPoint(s, c.row);
    s.h.MouseMove(at.v, at.h);
    s.h.MouseDown(at.v, at.h);
    s.h.MouseUp(at.v, at.h);
    s.h.RunFrame();
    EXPECT_EQ(d->ItemList()->Selection(), c.row);
    EXPECT_TRUE(d->GetControl(TaskListDialog::kOkControl)->IsEnabled());
    ItemMenuClick(s, TaskListDialog::kOkControl);
    EXPECT_EQ(ItemListSentHex(s), std::vector<std::string>{c.reply});
    EXPECT_EQ(s.Shown(), d);
    // A double click answers once more, as OK does.
    d->ItemList()->OnItemDoubleClick();
    EXPECT_EQ(s.link.sent.size(), 2u);
  }
}

QuantityInputDialogPane* ItemListQuantityDialog(MerchantMenuStage& s) {
  for (Pane* p : s.h.Tree()->ChildPanes(&s.back))
    if (auto* q = dynamic_cast<QuantityInputDialogPane*>(p)) return q;
  return nullptr;
}

// A stack of 5 (id 0x0A0B0C0D) after a single piece (id 1).
MerchantBytes ItemListStackGoods() {
  return ItemMenuGoods(75, {{7, 40, "Lamp", "", 1, 1}, {8, 5, "Herb", "", 0x0A0B0C0D, 5}});
}

TEST(ItemListPane, AStackAsksForTheQuantity) {
  struct QuantityCase {
    const char* typed;
    bool ok;
    const char* reply;  // null: nothing sent
  };
  const QuantityCase cases[] = {
      {"a12b7", true, "39 00 20 00 00 01 00 4b 01 0a 0b 0c 0d 0c"},
      // Held inside the byte: 300 would otherwise buy 44, and 256 none.
      {"300", true, "39 00 20 00 00 01 00 4b 01 0a 0b 0c 0d ff"},
      {"256", true, "39 00 20 00 00 01 00 4b 01 0a 0b 0c 0d ff"},
      {"0", true, "39 00 20 00 00 01 00 4b 01 0a 0b 0c 0d 01"},
      {"abc", true, nullptr},
      {"12", false, nullptr},
  };
  for (const QuantityCase& c : cases) {
    SCOPED_TRACE(c.typed);
    MerchantMenuStage s;
    s.Feed(ItemListStackGoods());
    ItemListMenuDialog* d = ItemListShown(s);
    ASSERT_NE(d, nullptr);
    d->ItemList()->SetSelection(1);
    d->CommitSelection();
    EXPECT_TRUE(s.link.sent.empty()) << "nothing goes before the quantity";
    QuantityInputDialogPane* q = ItemListQuantityDialog(s);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->Owner(), d->ItemList());
    auto* field = dynamic_cast<TextEditControlPane*>(q->GetControl(QuantityInputDialogPane::kField));
    ASSERT_NE(field, nullptr);
    field->Editor()->InsertText(c.typed);
    q->OnControlEvent(c.ok ? QuantityInputDialogPane::kOk : QuantityInputDialogPane::kCancel, 0);
    s.h.RunFrame();
    EXPECT_EQ(ItemListSentHex(s), c.reply ? std::vector<std::string>{c.reply} : std::vector<std::string>{});
    EXPECT_EQ(s.Shown(), d);
  }

  // A single piece answers at once with a count of 1.
  MerchantMenuStage s;
  s.Feed(ItemListStackGoods());
  ItemListMenuDialog* d = ItemListShown(s);
  ASSERT_NE(d, nullptr);
  d->ItemList()->SetSelection(0);
  d->CommitSelection();
  EXPECT_EQ(ItemListSentHex(s), std::vector<std::string>{"39 00 20 00 00 01 00 4b 01 00 00 00 01 01"});
  EXPECT_EQ(ItemListQuantityDialog(s), nullptr);
}

TEST(ItemListPane, AQuantityConfirmedAfterTheListWentSendsNothing) {
  for (bool byEnd : {true, false}) {
    SCOPED_TRACE(byEnd ? "0x30" : "closed");
    MerchantMenuStage s;
    s.Feed(ItemListStackGoods());
    ItemListMenuDialog* d = ItemListShown(s);
    ASSERT_NE(d, nullptr);
    LiveRef<ItemListPane> list(d->ItemList());
    d->ItemList()->SetSelection(1);
    d->CommitSelection();
    QuantityInputDialogPane* q = ItemListQuantityDialog(s);
    ASSERT_NE(q, nullptr);
    if (byEnd) {
      s.Feed({0x30, 0x00});
    } else {
      d->Close();
      s.h.RunFrame();
    }
    ASSERT_FALSE(list) << "the list is gone";
    dynamic_cast<TextEditControlPane*>(q->GetControl(QuantityInputDialogPane::kField))->Editor()->InsertText("3");
    q->OnControlEvent(QuantityInputDialogPane::kOk, 0);
    s.h.RunFrame();
    EXPECT_TRUE(s.link.sent.empty());
  }
}

TEST(ItemListPane, HoverShowsTheDescriptionItsOwnerHides) {
  MerchantMenuStage s;
  ItemMenuDoorRecorder door;
  s.Feed(ItemMenuGoods(0, {{0x8007, 40, "Lamp", "A lamp"}, {0x8008, 5, "Herb", ""}}));
  ItemListMenuDialog* d = ItemListShown(s);
  ASSERT_NE(d, nullptr);
  ItemListPane* list = d->ItemList();

  const Point first = ItemMenuRowPoint(s, 0);
  s.h.MouseMove(first.v, first.h);
  s.h.RunFrame();
  ASSERT_EQ(door.shows.size(), 1u);
  EXPECT_EQ(door.shows[0], "300 A lamp @" + std::to_string(first.v + 17) + "," + std::to_string(first.h + 12));
  EXPECT_EQ(door.owner, list);
  EXPECT_EQ(door.panelTexts, std::vector<std::string>{"A lamp"});

  // An empty description still opens the box, and leaves the panel's line.
  const Point second = ItemMenuRowPoint(s, 1);
  s.h.MouseMove(second.v, second.h);
  s.h.RunFrame();
  ASSERT_EQ(door.shows.size(), 2u);
  EXPECT_EQ(door.shows[1].substr(0, 5), "300  ");
  EXPECT_EQ(door.panelTexts.size(), 1u);

  // Below the last row, then off the list: hidden.
  s.h.MouseMove(second.v + 40, second.h);
  s.h.RunFrame();
  EXPECT_EQ(door.hides, 1);
  s.h.MouseMove(first.v, first.h);
  s.h.RunFrame();
  const Rect df = ItemMenuFrame(d);
  s.h.MouseMove(df.top + 5, df.left + 5);
  s.h.RunFrame();
  EXPECT_EQ(door.hides, 2);

  // A box another pane shows is left alone, also when the list goes.
  RecordingPane other;
  door.owner = &other;
  s.h.MouseMove(second.v + 40, second.h);
  s.h.RunFrame();
  EXPECT_EQ(door.hides, 2);
  s.h.MouseMove(first.v, first.h);
  s.h.RunFrame();
  EXPECT_EQ(door.owner, list);
  s.Feed({0x30, 0x00});
  EXPECT_EQ(door.hides, 3) << "the list hides its own box when it goes";
}

TEST(RowPictureCache, ListsShareThePicturesAndKeyZeroShows) {
  MerchantMenuStage s;
  ItemMenuPictureCounter counter;
  // 0x8000 is key 0, which a slot never loaded does not match; 0x7000
  // shows item icon 0 under a key of its own.
  s.Feed(ItemMenuGoods(0, {{0x8000, 1, "Zero", ""}, {0x8007, 2, "Lamp", ""}, {0x7000, 3, "Low", ""}}));
  s.h.RunFrame();
  using Load = std::pair<uint32_t, uint16_t>;
  EXPECT_EQ(counter.loads, (std::vector<Load>{{1, 0x8000}, {1, 0x8007}, {1, 0x7000}}));
  EXPECT_TRUE(RowPictureCache::Get().SlotLoaded(kRowPictureItem, 0));
  EXPECT_EQ(RowPictureCache::Get().SlotKey(kRowPictureItem, 0), 0);

  // The next list draws the same pictures without loading them.
  s.Feed(ItemMenuGoods(0, {{0x8007, 2, "Lamp", ""}, {0x8000, 1, "Zero", ""}}));
  s.h.RunFrame();
  EXPECT_EQ(counter.loads.size(), 3u);

  // The kinds without pictures, and the keys.
  EXPECT_EQ(RowPictureCache::Get().Find(kRowPictureNone, 5), nullptr);
  EXPECT_EQ(RowPictureCache::Get().Find(5, 5), nullptr);
  EXPECT_EQ(RowPictureCache::KeyOf(kRowPictureItem, 0x8001), 1);
  EXPECT_EQ(RowPictureCache::KeyOf(kRowPictureItem, 0x7000), 0xF000);
  EXPECT_EQ(RowPictureCache::KeyOf(kRowPictureSpell, 0x8001), 0x8001);
}

TEST(RowPictureCache, SlotsAreReplacedInTheOrderTheyWereLoaded) {
  ItemMenuPictureCounter counter;
  RowPictureCache& cache = RowPictureCache::Get();
  for (uint16_t p = 0; p < RowPictureCache::kSlots; ++p) cache.Find(kRowPictureSpell, p);
  EXPECT_EQ(cache.NextSlot(kRowPictureSpell), 0);
  EXPECT_EQ(counter.loads.size(), 36u);
  cache.Find(kRowPictureSpell, 0);
  EXPECT_EQ(counter.loads.size(), 36u) << "still cached";
  cache.Find(kRowPictureSpell, 100);  // takes slot 0, the first loaded
  EXPECT_EQ(cache.SlotKey(kRowPictureSpell, 0), 100);
  EXPECT_EQ(cache.NextSlot(kRowPictureSpell), 1);
  cache.Find(kRowPictureSpell, 0);  // gone, loaded again into slot 1
  EXPECT_EQ(counter.loads.size(), 38u);
  EXPECT_EQ(cache.SlotKey(kRowPictureSpell, 1), 0);
  // Each kind keeps its own slots.
  cache.Find(kRowPictureSkill, 100);
  EXPECT_EQ(cache.NextSlot(kRowPictureSkill), 1);
  EXPECT_EQ(counter.loads.size(), 39u);
}

}  // namespace
