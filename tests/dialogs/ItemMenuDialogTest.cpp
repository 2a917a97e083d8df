// The NPC item menus: the dialog each edition builds for the goods, the
// pages of five behind their buttons, the player's own items found by slot,
// and the controls every list dialog shares.
#include <gtest/gtest.h>

#include "ItemMenuStage.h"
#include "core/Edition.h"
#include "panes/ButtonControlPane.h"
#include "panes/PortraitControlPane.h"
#include "panes/ScrollPane.h"
#include "panes/ScrollableControlPane.h"
#include "panes/TextEditControlPane.h"
#include "support/formats/GuiSampleData.h"
#include "support/MerchantMenuVectors.h"

namespace {

// This collects the record names in row order. For a paged dialog, that is only the current page.
std::vector<std::string> ItemMenuRowNames(const ItemListPane* list) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < list->GetItemCount(); ++i) out.push_back(list->Record(i)->name);
  return out;
}

TEST(ServerItemMenuDialog, TheEditionChoosesTheDialog) {
  struct EditionCase {
    int32_t edition;
    int goods;
    const ClassInfo* expected;
    int rows;
  };
  // Edition 0 pages the goods five at a time while they fit in 15 pages (75 goods). At 80 goods it
  // falls back to the scrolling dialog with every row. Edition 1 always scrolls.
  const EditionCase cases[] = {
      {0, 3, &ServerItemMenuDialog2::classInfo, 3},
      {1, 3, &ServerItemMenuDialog::classInfo, 3},
      {0, 75, &ServerItemMenuDialog2::classInfo, 5},
      // More than 15 pages hold: every entry stays reachable in the list.
      {0, 80, &ServerItemMenuDialog::classInfo, 80},
  };
  for (const EditionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "edition " << c.edition << ", " << c.goods << " goods");
    ItemMenuEdition edition(c.edition);
    MerchantMenuStage s;
    s.Feed(ItemMenuNumberedGoods(c.goods));
    auto* d = dynamic_cast<ItemListMenuDialog*>(s.Shown());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetClassInfo(), c.expected);
    EXPECT_EQ(d->ItemList()->GetItemCount(), c.rows);
    EXPECT_EQ(d->ItemList()->Columns(), 1);
    const bool paged = c.expected == &ServerItemMenuDialog2::classInfo;
    // Only the scrolling dialog has a vertical bar.
    EXPECT_EQ(d->ItemList()->HasBar(ScrollablePane::kVertical), !paged);
    // A paged dialog adds one button per page, rounded up. For example, 3 goods give (3 + 4) / 5 =
    // 1 page and 7 controls, and 75 goods give 15 pages and 21 controls.
    EXPECT_EQ(d->GetControlCount(), paged ? 6 + (c.goods + 4) / 5 : 6);
    EXPECT_EQ(d->GetTitle(), "Buy");
    // The dialog stays open after answering, waiting for the server's next menu.
    EXPECT_FALSE(d->ClosesAfterCommit());
  }
}

TEST(ServerItemMenuDialog, TheControlsOfEveryListDialog) {
  MerchantMenuStage s;
  s.FeedHex(merchant_vectors::kGoodsList);
  auto* d = dynamic_cast<ItemListMenuDialog*>(s.Shown());
  ASSERT_NE(d, nullptr);
  // Controls 0 to 2 are the portrait, the text and the scrolling host that holds the item list.
  EXPECT_NE(dynamic_cast<MonsterImageControlPane*>(d->GetControl(0)), nullptr);
  EXPECT_NE(dynamic_cast<StaticTextControlPane*>(d->GetControl(1)), nullptr);
  auto* host = dynamic_cast<ScrollableControlPane*>(d->GetControl(2));
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->Host(), d->ItemList());
  EXPECT_EQ(ItemMenuFrame(host), GetNpcDialogLayout().content);
  // The OK, cancel and return buttons use standard images 15, 3 and 24 in that order.
  const int32_t standard[3] = {15, 3, 24};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(static_cast<ImageButtonControlPane*>(d->GetControl(3 + i))->StandardNumber(), standard[i]) << i;
  EXPECT_EQ(d->GetFocusControl(), 2);
  EXPECT_EQ(d->GetDefaultControl(), 3);
  EXPECT_EQ(d->GetCancelControl(), 4);
  // The list is the dialog's width less 53, one column of 32-pixel rows.
  EXPECT_EQ(d->ItemList()->GetRowSize().h, gui_sample::kNpcListWidth - 53);
  EXPECT_EQ(d->ItemList()->GetRowSize().v, 32);
  // Row 1 of the goods list is the herb. Its icon key, price and description come from that row of
  // the vector.
  const ItemListRecord* herb = d->ItemList()->Record(1);
  ASSERT_NE(herb, nullptr);
  EXPECT_EQ(herb->pictureKind, kRowPictureItem);
  EXPECT_EQ(herb->picture, 0x8008);
  EXPECT_EQ(herb->price, 5u);
  EXPECT_EQ(herb->count, 1u);
  EXPECT_STREQ(herb->description, "Herb");

  // The return button clicks the speaker again and ends the session.
  ItemMenuClick(s, TaskListDialog::kReturnControl);
  ASSERT_EQ(s.link.sent.size(), 1u);
  EXPECT_EQ(s.link.sent[0], MerchantHexBytes("43 01 20 00 00 01"));
  EXPECT_FALSE(s.SessionOpen());
}

TEST(ServerItemMenuDialog2, PagesOfFiveBehindTheirButtons) {
  MerchantMenuStage s;
  s.Feed(ItemMenuNumberedGoods(12));
  auto* d = dynamic_cast<ServerItemMenuDialog2*>(s.Shown());
  ASSERT_NE(d, nullptr);
  // 12 goods make 3 pages, so there are 6 + 3 = 9 controls.
  ASSERT_EQ(d->GetControlCount(), 9);
  EXPECT_EQ(d->PageCount(), 3);
  for (int p = 0; p < 3; ++p) {
    const Rect& first = gui_sample::kNpcPageButton;
    const int32_t dx = p * gui_sample::kNpcPageStep;
    // Page button p is the first button shifted right by p steps.
    EXPECT_EQ(ItemMenuFrame(d->GetControl(6 + p)), (Rect{first.top, first.left + dx, first.bottom, first.right + dx}));
    auto* button = static_cast<ImageButtonControlPane*>(d->GetControl(6 + p));
    EXPECT_NE(button->Image(ImageButtonControlPane::kNormal).pBaseAddr, nullptr) << p;
    EXPECT_NE(button->Image(ImageButtonControlPane::kNormal).pBaseAddr,
              button->Image(ImageButtonControlPane::kDisabled).pBaseAddr);
  }
  EXPECT_EQ(ItemMenuRowNames(d->ItemList()), (std::vector<std::string>{"G1", "G2", "G3", "G4", "G5"}));
  // The current page's button is disabled, and the others are enabled.
  EXPECT_FALSE(d->GetControl(6)->IsEnabled());
  EXPECT_TRUE(d->GetControl(7)->IsEnabled());

  // A row chosen on page 1, then page 3: its two entries, no selection.
  d->ItemList()->SetSelection(2);
  d->UpdateControls();
  EXPECT_TRUE(d->GetControl(TaskListDialog::kOkControl)->IsEnabled());
  ItemMenuClick(s, 8);
  EXPECT_EQ(d->CurrentPage(), 3);
  EXPECT_EQ(ItemMenuRowNames(d->ItemList()), (std::vector<std::string>{"G11", "G12"}));
  EXPECT_EQ(d->ItemList()->Selection(), -1);
  EXPECT_FALSE(d->GetControl(TaskListDialog::kOkControl)->IsEnabled());
  EXPECT_TRUE(d->GetControl(6)->IsEnabled());
  EXPECT_FALSE(d->GetControl(8)->IsEnabled());
  EXPECT_TRUE(s.link.sent.empty());

  // Choosing on page 3 answers with that page's row.
  d->ItemList()->SetSelection(1);
  d->CommitSelection();
  ASSERT_EQ(s.link.sent.size(), 1u);
  // The reply ends with the name's length, 3, and its bytes, 47 31 32, which spell G12 in ASCII.
  EXPECT_EQ(s.link.sent[0], MerchantHexBytes("39 00 20 00 00 01 00 00 03 47 31 32"));

  // ShowPage takes pages 1 to PageCount. Page 0 and page 4 are refused and the page does not
  // change.
  EXPECT_FALSE(d->ShowPage(0));
  EXPECT_FALSE(d->ShowPage(4));
  EXPECT_TRUE(d->ShowPage(2));
  EXPECT_EQ(ItemMenuRowNames(d->ItemList()).front(), "G6");
}

TEST(ServerItemMenuDialog2, NoGoodsStillHaveOnePageButton) {
  MerchantMenuStage s;
  s.Feed(ItemMenuNumberedGoods(0));
  auto* d = dynamic_cast<ServerItemMenuDialog2*>(s.Shown());
  ASSERT_NE(d, nullptr);
  // Even with no goods there is one page button, which makes 7 controls.
  EXPECT_EQ(d->GetControlCount(), 7);
  EXPECT_EQ(d->ItemList()->GetItemCount(), 0);
  EXPECT_FALSE(d->GetControl(6)->IsEnabled());
  EXPECT_FALSE(d->GetControl(TaskListDialog::kOkControl)->IsEnabled());
  // Page 1 is current, yet ShowPage(1) reports false. Clicking its disabled button neither changes
  // the page nor ends the session.
  EXPECT_FALSE(d->ShowPage(1));
  EXPECT_EQ(d->CurrentPage(), 1);
  ItemMenuClick(s, 6);
  EXPECT_EQ(d->CurrentPage(), 1);
  EXPECT_TRUE(s.SessionOpen());
}

TEST(ClientItemMenuDialog, RowsComeFromOccupiedSlotsOnly) {
  MerchantMenuStage s;
  ItemMenuDoorRecorder door;
  door.inventory[3] = {0x8010, "Knife"};
  door.inventory[9] = {0x8011, "Axe"};
  door.inventory[60] = {0x8012, "Gold"};
  // Slots 3 and 9 hold items, slot 7 is empty, and slots 0 and 61 are out of range.
  s.Feed(ItemMenuOwnItems(7, {{3, 0}, {7, 0}, {0, 0}, {9, 0}, {61, 0}}));
  auto* d = dynamic_cast<ClientItemMenuDialog*>(s.Shown());
  ASSERT_NE(d, nullptr);
  ItemListPane* list = d->ItemList();
  EXPECT_EQ(ItemMenuRowNames(list), (std::vector<std::string>{"Knife", "Axe"}));
  EXPECT_EQ(list->Record(1)->slot, 9);
  EXPECT_EQ(list->Record(1)->picture, 0x8011);
  EXPECT_EQ(list->Record(1)->price, 0u);
  EXPECT_EQ(list->Columns(), 2);
  EXPECT_EQ(list->Mode(), kItemListBySlot);
  // Slots 0 and 61 name no slot and are never looked up.
  EXPECT_EQ(door.asked, (std::vector<uint8_t>{3, 7, 9}));

  // Menu 78: one column, with the price.
  s.Feed(ItemMenuOwnItems(78, {{9, 1234}}));
  d = dynamic_cast<ClientItemMenuDialog*>(s.Shown());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ItemList()->Columns(), 1);
  EXPECT_EQ(d->ItemList()->Mode(), kItemListBySlotPriced);
  EXPECT_EQ(d->ItemList()->Record(0)->price, 1234u);
  s.h.RunFrame();
}

TEST(ClientItemMenuDialog, WithoutAPlayerTheListIsEmpty) {
  MerchantMenuStage s;
  // No door recorder is set up here, and the list has no rows even though the menu names slot 3.
  s.Feed(ItemMenuOwnItems(7, {{3, 0}}));
  auto* d = dynamic_cast<ClientItemMenuDialog*>(s.Shown());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ItemList()->GetItemCount(), 0);
}

}  // namespace
