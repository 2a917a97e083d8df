// The list pane: geometry in one and two columns, hit tests, selection by
// mouse and keys, removal, and long lists scrolled to their end.
#include <gtest/gtest.h>

#include <vector>

#include "core/Event.h"
#include "panes/BlackHole.h"
#include "panes/ListPane.h"
#include "panes/ScreenPane.h"
#include "panes/ScrollPane.h"
#include "support/PaneHarness.h"

namespace {

class NumberList : public ListPane {
 public:
  NumberList(int32_t items, int16_t rowWidth, int16_t rowHeight, int8_t columns, uint8_t vertical = 1)
      : ListPane(4, 8, rowWidth, rowHeight, 0, vertical, columns) {
    for (int32_t i = 0; i < items; ++i) AppendItem(&i);
  }
  void OnItemDoubleClick() override { doubleClicked.push_back(Selection()); }
  void OnItemHover(int32_t index) override { hovered.push_back(index); }
  std::vector<int32_t> doubleClicked, hovered;
};

struct RangeCase {
  int32_t items;
  int8_t columns;
  int32_t viewHeight;  // the pane's height; the view is as tall
  int32_t range, pageStep;
};

TEST(ListPane, VerticalRangeAndPageStep) {
  PaneHarness h;
  const RangeCase cases[] = {
      {10, 1, 200, 1, 9},   // exactly fills the view: range 1
      {11, 1, 201, 1, 9},   // 1 surplus pixel
      {11, 1, 219, 1, 9},   // 19 surplus pixels
      {11, 1, 200, 1, 9},   // 20 surplus pixels
      {12, 1, 200, 2, 9},
      {9, 1, 200, 0, 9},    // shorter than the view by a row
      {20, 2, 100, 5, 4},   // 10 rows of 20; the page counts rows
      {21, 2, 100, 6, 4},
      {5, 1, 10, 5, 1},     // a view shorter than a row still pages by one
      {0, 1, 100, 0, 4},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(c.items * 1000 + c.viewHeight);
    auto* list = new NumberList(c.items, 100, 20, c.columns);
    h.Add(list, Rect{0, 0, c.viewHeight, 100 * c.columns + 12});
    EXPECT_EQ(list->GetRowCount(), c.items == 0 ? 0 : (c.items - 1) / c.columns + 1);
    EXPECT_EQ(list->GetScrollRange(ScrollablePane::kVertical), c.range);
    EXPECT_EQ(list->GetPageStep(ScrollablePane::kVertical), c.pageStep);
    EXPECT_EQ(list->GetContentSize(), (Point{list->GetRowCount() * 20, 100}));
    BlackHole::DestroyPaneNow(list);
  }
  // Row height 0: nothing to scroll vertically, no page.
  auto* flat = new NumberList(5, 100, 0, 1);
  h.Add(flat, Rect{0, 0, 50, 112});
  EXPECT_EQ(flat->GetScrollRange(ScrollablePane::kVertical), 0);
  EXPECT_EQ(flat->GetPageStep(ScrollablePane::kVertical), 0);
  EXPECT_EQ(flat->ItemAtPoint(0, 0), -1);
  BlackHole::DestroyPaneNow(flat);
}

TEST(ListPane, CellsAndHitTestsInTwoColumns) {
  PaneHarness h;
  auto* list = new NumberList(7, 50, 20, 2);
  h.Add(list, Rect{0, 0, 200, 200});
  Rect cell;
  list->GetRowRect(5, &cell);
  EXPECT_EQ(cell, (Rect{40, 50, 60, 100}));
  struct Hit {
    int32_t v, h, item;
  } hits[] = {
      {0, 0, 0},     {5, 60, 1},     {45, 49, 4},   {45, 50, 5},
      {65, 10, 6},   {65, 60, -1},   // the last row has one item
      {10, 100, -1},                 // right of every column
      {-30, -30, 0},                 // raised into the first cell
      {150, 10, -1},                 // below the rows but inside the taller view
  };
  for (const Hit& hit : hits) {
    SCOPED_TRACE(hit.v * 1000 + hit.h);
    EXPECT_EQ(list->ItemAtPoint(hit.v, hit.h), hit.item);
  }
  BlackHole::DestroyPaneNow(list);

  // Content taller than the view: a point below the last row moves up into it.
  auto* tall = new NumberList(30, 100, 20, 1);
  h.Add(tall, Rect{0, 0, 100, 112});
  tall->ScrollToItem(29);
  EXPECT_EQ(tall->ContentRect().bottom, 100);
  EXPECT_EQ(tall->ItemAtPoint(99, 5), 29);
  EXPECT_EQ(tall->ItemAtPoint(500, 5), 29);
  BlackHole::DestroyPaneNow(tall);
}

TEST(ListPane, MouseSelectsTracksAndDoubleClicks) {
  PaneHarness h;
  auto* list = new NumberList(30, 100, 20, 1);
  h.Add(list, Rect{0, 0, 100, 112});
  list->RegisterInput(nullptr, h.Root());
  h.RunFrame();
  h.MouseMove(30, 10);
  EXPECT_EQ(list->hovered, (std::vector<int32_t>{1}));
  h.MouseDown(30, 10);
  EXPECT_EQ(list->Selection(), 1);
  EXPECT_TRUE(list->IsTracking());
  // Dragged below the view: the selection follows and the list scrolls.
  h.MouseMove(130, 10);
  EXPECT_EQ(list->Selection(), 6);
  EXPECT_EQ(list->GetScrollPosition(0), 2);
  // The release comes with one more move there, which scrolls once more.
  h.MouseUp(130, 10);
  EXPECT_FALSE(list->IsTracking());
  EXPECT_EQ(list->Selection(), 8);
  EXPECT_EQ(list->GetScrollPosition(0), 4);
  // A double click selects and then tells the subclass.
  h.MouseDown(50, 10);
  h.MouseUp(50, 10);
  h.MouseDown(50, 10);
  EXPECT_EQ(list->doubleClicked, (std::vector<int32_t>{6}));
  h.MouseUp(50, 10);
  BlackHole::DestroyPaneNow(list);
}

TEST(ListPane, KeysSelectAndScrollAndStopAtTheEnds) {
  PaneHarness h;
  auto* empty = new NumberList(0, 100, 20, 1);
  h.Add(empty, Rect{0, 0, 100, 112});
  empty->SelectNext();
  empty->SelectPrevious();
  EXPECT_EQ(empty->Selection(), -1);
  EXPECT_FALSE(empty->MovedPastEnd());
  BlackHole::DestroyPaneNow(empty);

  auto* list = new NumberList(8, 100, 20, 1);
  h.Add(list, Rect{0, 0, 100, 112});
  list->RegisterInput(nullptr, h.Root());
  h.Key(0x81);  // Up without a selection: the last item
  EXPECT_EQ(list->Selection(), 7);
  EXPECT_EQ(list->GetScrollPosition(0), 3);
  h.Key(0x83);
  EXPECT_EQ(list->Selection(), 7);
  EXPECT_TRUE(list->MovedPastEnd());
  for (int i = 0; i < 9; ++i) h.Key(0x80);
  EXPECT_EQ(list->Selection(), 0);
  EXPECT_FALSE(list->MovedPastEnd());
  EXPECT_EQ(list->GetScrollPosition(0), 0);
  h.Key(0x82);
  EXPECT_EQ(list->Selection(), 1);
  BlackHole::DestroyPaneNow(list);
}

TEST(ListPane, RemovingAndInsertingMovesTheSelection) {
  PaneHarness h;
  struct Case {
    int32_t selected, index, count, after;
  } cases[] = {
      {4, 2, 2, 2},   // after the removed range: moves up
      {3, 2, 2, -1},  // inside it: cleared
      {1, 2, 2, 1},
      {4, 4, 1, -1},  // the selected last row
      {4, 3, 9, -1},  // a count past the end removes to the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selected * 100 + c.index * 10 + c.count);
    auto* list = new NumberList(5, 100, 20, 1);
    h.Add(list, Rect{0, 0, 100, 112});
    list->SetSelection(c.selected);
    list->RemoveItems(c.index, c.count);
    EXPECT_EQ(list->Selection(), c.after);
    BlackHole::DestroyPaneNow(list);
  }
  auto* list = new NumberList(5, 100, 20, 1);
  h.Add(list, Rect{0, 0, 100, 112});
  list->SetSelection(2);
  const int32_t x = 99;
  list->InsertItem(2, &x);
  EXPECT_EQ(list->Selection(), 3);
  EXPECT_EQ(*static_cast<int32_t*>(list->GetItem(2)), 99);
  list->InsertItem(-1, &x);
  list->InsertItem(7, &x);
  list->RemoveItems(6, 1);
  list->RemoveItems(-1, 1);
  EXPECT_EQ(list->GetItemCount(), 6);
  EXPECT_EQ(list->GetItem(6), nullptr);
  BlackHole::DestroyPaneNow(list);
}

TEST(ListPane, LongListsScrollToTheirLastRow) {
  PaneHarness h;
  // 2,000 rows of 20 pixels: 40,000 pixels, taller than 16-bit counts hold.
  auto* list = new NumberList(2000, 100, 20, 1);
  h.Add(list, Rect{0, 0, 200, 112});
  list->RegisterInput(nullptr, h.Root());
  h.RunFrame();
  EXPECT_EQ(list->GetScrollRange(0), 1990);
  list->ScrollToItem(1999);
  EXPECT_EQ(list->GetScrollPosition(0), 1990);
  Rect cell;
  list->GetRowRect(1999, &cell);
  EXPECT_EQ(cell, (Rect{180, 0, 200, 100}));
  EXPECT_EQ(list->ItemAtPoint(190, 10), 1999);
  h.Key(0x83);
  EXPECT_EQ(list->Selection(), 0);
  EXPECT_EQ(list->GetScrollPosition(0), 0);
  h.Key(0x80);
  EXPECT_EQ(list->Selection(), 0);
  // The bar's thumb reaches the end as well.
  list->ScrollTo(0, 0, 1990);
  EXPECT_EQ(list->ContentRect().bottom, 200);
  EXPECT_EQ(list->GetContentPosition(0), 1990);
  BlackHole::DestroyPaneNow(list);
}

}  // namespace
