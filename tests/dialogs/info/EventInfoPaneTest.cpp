// The event page: the rows its view builds (state, title and four lines cut
// to 78 bytes on a character boundary), the state icons drawn, the refill
// that scrolls back to the top, and which list the view shows while tables
// arrive for the sub-tab on view and for the others.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "InfoWindowStage.h"
#include "dialogs/info/EventListPane.h"
#include "dialogs/info/QorvinInfoPane.h"
#include "display/ImageLib.h"
#include "display/PaletteMan.h"
#include "panes/ScrollableControlPane.h"

namespace {

using info_pages_sample::kEventBase;
using info_pages_sample::kEventIcon;
using info_pages_sample::kEventList;

std::unique_ptr<EventConstraint> EventRecord(std::string id, uint32_t classMask, std::vector<std::string> sum,
                                             std::vector<std::string> result = {"r"}, std::string title = "T") {
  auto e = std::make_unique<EventConstraint>();
  e->id = std::move(id);
  e->title = std::move(title);
  e->bandMask = 1;
  e->classMask = classMask;
  e->summaryLines = std::move(sum);
  e->resultLines = std::move(result);
  return e;
}

std::vector<EventConstraint*> EventPointers(const EventList& list) {
  std::vector<EventConstraint*> out;
  for (const auto& e : list) out.push_back(e.get());
  return out;
}

// A window open on the event page, its first sub-tab shown.
QorvinInfoPane* EventWindow(InfoWindowStage& s) {
  s.manager->SetImmediateAnswers(false);
  auto* w = new QorvinInfoPane(1);
  w->Open();
  s.h.RunPasses(1);
  w->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, QorvinInfoPane::kEventTab, 0);
  s.h.RunPasses(1);
  return w;
}

// The state icon's colour as the list draws it.
uint16_t EventIconPixel(int32_t state) {
  PixMap icon;
  ImageLib::GetGuiImage("levicon.epf", state, &icon);
  return PaletteMan::GetInstance()->GetPalette(icon.paletteId)[info_pages_sample::kIconColours[state]];
}

TEST(EventPage, RowsShowTheStateIconAndItsLines) {
  InfoWindowStage s;  // the player: class 3, level 1 (band 1)
  QorvinInfoPane* w = EventWindow(s);
  const std::string korean = "가나";  // two double-byte characters
  const std::string title77 = std::string(77, 'x') + korean;
  EventList records;
  records.push_back(EventRecord("done", 1, {"s"}, {"r1", "r2"}));
  records.push_back(EventRecord("open", 4, {"1", "2", "3", "4", "5", "6"}));
  records.push_back(EventRecord("shut", 1, {"only"}, {"r"}, std::string(100, 't')));
  records.push_back(EventRecord("", 4, {title77}, {}, title77));
  std::vector<EventConstraint*> pointers = EventPointers(records);
  pointers.insert(pointers.begin() + 1, nullptr);
  const FakeDeedBook deeds({"done"});
  EventViewPane* view = w->EventPage()->EventView();
  view->SetEvents(pointers, &deeds);

  EventListPane* list = view->List();
  ASSERT_EQ(list->GetItemCount(), 4) << "the null record is skipped";
  struct RowCase {
    uint32_t state;
    std::string title;
    std::vector<std::string> lines;
  };
  const RowCase cases[] = {
      {0, "T", {"r1", "r2", "", ""}},
      {1, "T", {"1", "2", "3", "4"}},
      {2, std::string(78, 't'), {"only", "", "", ""}},
      // The second character would end after byte 78: it goes whole.
      {1, std::string(77, 'x'), {std::string(77, 'x'), "", "", ""}},
  };
  for (int32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const EventRow* row = list->Row(i);
    EXPECT_EQ(row->state, cases[i].state);
    EXPECT_EQ(row->title, cases[i].title);
    for (int32_t k = 0; k < EventRow::kLines; ++k) EXPECT_EQ(row->lines[k], cases[i].lines[k]) << k;
  }
  EXPECT_EQ(MakeEventRow(*EventRecord("", 4, {std::string(76, 'y') + korean}), EventState::Available).lines[0],
            std::string(76, 'y') + "가")
      << "a character that ends on byte 78 stays";

  // Each row is drawn on its picture with the icon of its state.
  s.h.RunFrame();
  Rect cell;
  for (int32_t i = 0; i < 3; ++i) {
    list->GetRowRect(i, &cell);
    const int32_t v = cell.top + (kEventIcon.top + kEventIcon.bottom) / 2;
    const int32_t h = cell.left + (kEventIcon.left + kEventIcon.right) / 2;
    EXPECT_EQ(PaneHarness::PanePixel(list, v, h), EventIconPixel(static_cast<int32_t>(cases[i].state))) << i;
  }
  EXPECT_EQ(cell.Height(), kEventBase.Height());
  delete w;
}

TEST(EventPage, ARefillStandsAtTheTop) {
  InfoWindowStage s;
  QorvinInfoPane* w = EventWindow(s);
  EventList records;
  for (int i = 0; i < 20; ++i) records.push_back(EventRecord("e" + std::to_string(i), 4, {"s"}));
  EventViewPane* view = w->EventPage()->EventView();
  view->SetEvents(EventPointers(records));
  EventListPane* list = view->List();
  const int32_t range = list->GetScrollRange(ScrollablePane::kVertical);
  ASSERT_GT(range, 3);
  list->ScrollTo(ScrollablePane::kVertical, 0, 3);
  ASSERT_EQ(list->GetScrollPosition(ScrollablePane::kVertical), 3);
  records.pop_back();
  view->SetEvents(EventPointers(records));
  EXPECT_EQ(list->GetItemCount(), 19);
  EXPECT_EQ(list->GetScrollPosition(ScrollablePane::kVertical), 0);
  auto* host = dynamic_cast<ScrollableControlPane*>(view->GetControl(EventViewPane::kListControl));
  ASSERT_TRUE(host);
  EXPECT_EQ(host->GetScrollPosition(ScrollablePane::kVertical), 0);
  Rect first;
  list->GetRowRect(0, &first);
  EXPECT_EQ(first.top, list->ViewRect().top);
  EXPECT_EQ(list->GetScrollRange(ScrollablePane::kVertical), range - 1);
  EXPECT_EQ(host->Host(), list);
  Rect frame;
  host->GetFrame(&frame);
  EXPECT_EQ(frame, kEventList);
  delete w;
}

TEST(EventPage, AListWaitsUntilItsSubTabIsShown) {
  InfoWindowStage s;
  QorvinInfoPane* w = EventWindow(s);
  EventInfoPane* page = w->EventPage();
  EventListPane* list = page->EventView()->List();
  // List n (0 to 6) with that many events, delivered as its table's answer.
  auto deliver = [&s, w](int n, int events) {
    std::vector<qvfmt::MetaRowContents> rows;
    for (int i = 0; i < events; ++i) {
      const std::string p = std::to_string(i);
      for (const qvfmt::MetaRowContents& r : std::vector<qvfmt::MetaRowContents>{{p + "_start", {}},
                                                                                 {p + "_title", {"T" + p}},
                                                                                 {p + "_id", {p}},
                                                                                 {p + "_qual", {"1", "3"}},
                                                                                 {p + "_sum", {"s"}},
                                                                                 {p + "_result", {"r"}},
                                                                                 {p + "_sub", {}},
                                                                                 {p + "_end", {}}})
        rows.push_back(r);
    }
    w->OnTimer(QorvinInfoPane::kFirstEventTableId + static_cast<uint32_t>(n), MetaTableManager::kTableReady,
               s.Table("SEvent" + std::to_string(n + 1), rows));
  };
  deliver(2, 1);
  page->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, 2, 0);
  EXPECT_EQ(page->CurrentTab(), 2);
  ASSERT_EQ(list->GetItemCount(), 1) << "list 2, which came before its sub-tab was shown";
  EXPECT_EQ(list->Row(0)->state, 1u);

  // List 4 while sub-tab 2 is shown: kept, not shown.
  deliver(4, 3);
  EXPECT_EQ(page->Events(4).size(), 3u);
  EXPECT_EQ(list->GetItemCount(), 1);
  // List 2 again while it is shown: the view follows at once.
  deliver(2, 2);
  EXPECT_EQ(list->GetItemCount(), 2);
  page->OnTimer(SessionLayeredTabPane::kSwitchTabTimer, 4, 0);
  EXPECT_EQ(list->GetItemCount(), 3);

  // ShowEvents fills the view with a list without switching the sub-tab.
  page->ShowEvents(2);
  EXPECT_EQ(list->GetItemCount(), 2);
  EXPECT_EQ(page->CurrentTab(), 4);
  page->ShowEvents(7);
  EXPECT_EQ(list->GetItemCount(), 2);
  page->ShowEvents(4);
  EXPECT_EQ(list->GetItemCount(), 3);

  // Numbers outside the seven lists change nothing.
  page->SetEvents(7, w->EventRecords(2));
  page->SetEvents(-1, w->EventRecords(2));
  page->ShowPage(7);
  EXPECT_EQ(list->GetItemCount(), 3);
  EXPECT_TRUE(page->Events(7).empty());
  delete w;
}

}  // namespace
