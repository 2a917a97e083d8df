// The article list: paging, merging, marks, highlight, delete and the
// moderator's step, in both answer modes of the scripted link.
#include "bulletin/ArticleListDialog.h"

#include <gtest/gtest.h>

#include "bulletin/BulletinStage.h"
#include "panes/AlertPane.h"

namespace {

// Reads the article numbers in row order, top to bottom.
std::vector<int> ArticleNumbers(const ArticleListDialog* d) {
  std::vector<int> out;
  for (int32_t i = 0; i < d->List()->GetItemCount(); ++i) out.push_back(d->List()->Row(i)->number);
  return out;
}

// The marks are sorted, so the expected lists do not depend on the order in which Entries returns
// them.
std::vector<int> ArticleMarks(const ArticleListDialog* d) {
  std::vector<int> out(d->List()->Marks()->Entries().begin(), d->List()->Marks()->Entries().end());
  std::sort(out.begin(), out.end());
  return out;
}

// A click on a row with modifier keys held (scan codes: Shift, Alt, Ctrl).
void ArticleClick(BulletinStage& s, ArticleListDialog* d, int32_t row, std::vector<uint16_t> held = {}) {
  // Each held key gets one Run before the selection is set, so the list sees the modifiers at the
  // click; after the click the keys are released and run again.
  for (uint16_t scan : held) s.Harness().ScanDown(scan);
  s.Run(1);
  d->List()->SetSelection(row);
  for (uint16_t scan : held) s.Harness().ScanUp(scan);
  s.Run(1);
}
constexpr uint16_t kArticleShift = 0x2A, kArticleAlt = 0x38, kArticleCtrl = 0x1D;

// After the first page arrives, the list asks at once for the page below its last row, unless that
// row is already 1.
TEST(ArticleListPaging, TheFirstPageAsksForTheNextOlderOne) {
  struct Case {
    int first, last;
    std::vector<std::string> requests;
  };
  const Case cases[] = {
      {100, 85, {"3B 02 00 01 00 54 F0"}},  // 16 rows: from 84
      {3, 1, {}},                           // the last row is 1: nothing older
  };
  for (BoardMode mode : kBoardModes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(BoardModeName(mode)) + " " + std::to_string(c.first));
      BulletinStage s(mode);
      s.OpenBoardList();
      auto* boards = s.CurrentAs<BoardListDialog>();
      boards->List()->SetSelection(0);
      s.script.Answer(bulletin::kListRequest, {BoardReplyWriter::List(1, BoardReplyWriter::Rows(c.first, c.last))});
      boards->ViewSelected();
      s.Settle();
      auto* d = s.CurrentAs<ArticleListDialog>();
      ASSERT_NE(d, nullptr);
      // Rows 100 down to 85 make 100 - 85 + 1 = 16 rows, and the newest row comes first.
      EXPECT_EQ(d->List()->GetItemCount(), c.first - c.last + 1);
      EXPECT_EQ(ArticleNumbers(d).front(), c.first);
      std::vector<std::string> requests = s.Requests();
      // The first two requests belong to the session's opening and the board list, so only the
      // list's own requests are compared.
      requests.erase(requests.begin(), requests.begin() + 2);  // open, board list
      EXPECT_EQ(requests, c.requests);
    }
  }
}

TEST(ArticleListPaging, OneOlderPageRequestIsPendingAtATime) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BulletinStage s(mode);
    ArticleListDialog* d = s.OpenArticleList({});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->List()->GetItemCount(), 0);
    EXPECT_TRUE(s.Requests().empty());
    // At the end of the (empty) list every pointer event would ask again:
    // one request stands until its answer arrives.
    Event move = PanelRowsStage::Mouse(kMouseMove, 5, 5);
    // Two pointer moves over the empty list send only one request.
    d->List()->OnMouseEvent(move);
    d->List()->OnMouseEvent(move);
    EXPECT_EQ(s.Requests(), (std::vector<std::string>{"3B 02 00 01 7F FF F0"}));
    EXPECT_TRUE(d->IsOlderPagePending());
    EXPECT_TRUE(BoardScriptedLink::Deliver(BoardReplyWriter::List(1, BoardReplyWriter::Rows(9, 8))));
    EXPECT_FALSE(d->IsOlderPagePending());
    d->List()->OnMouseEvent(move);
    // After rows 9 and 8 arrive, the next request starts below 8, at 7.
    EXPECT_EQ(s.Requests().back(), "3B 02 00 01 00 07 F0");
    // Down past the last row asks as well (once more after the answer).
    BoardScriptedLink::Deliver(BoardReplyWriter::List(1, {}));
    d->List()->SetSelection(1);
    Event down = PanelRowsStage::Key(0x82);
    EXPECT_TRUE(d->List()->OnKeyEvent(down));
    // An empty answer frees the list to ask again, so this key press makes the third request.
    EXPECT_EQ(s.Requests().size(), 3u);
  }
}

TEST(ArticleListMerge, ReplacesInPlaceInsertsAndAppends) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BulletinStage s(mode);
    ArticleListDialog* d = s.OpenArticleList({{10, "a", "t"}, {8, "b", "u"}, {5, "c", "v"}});
    ASSERT_NE(d, nullptr);
    d->List()->SetSelection(1);
    BoardReplyWriter::Row changed{8, "b2", "u2", 1};
    // Article 8 comes back changed, 9 is new and fits between 10 and 8, and 2 goes to the end.
    EXPECT_TRUE(BoardScriptedLink::Deliver(BoardReplyWriter::List(1, {changed, {9, "d", "w"}, {2, "e", "x"}})));
    EXPECT_EQ(ArticleNumbers(d), (std::vector<int>{10, 9, 8, 5, 2}));
    EXPECT_STREQ(d->List()->Row(2)->author, "b2");
    EXPECT_EQ(d->List()->Row(2)->highlight, 1);
    // The selection stayed with article 8 while 9 came in above it.
    EXPECT_EQ(d->List()->SelectedRow()->number, 8);
    // Replacing the selected row keeps the selection on its index.
    EXPECT_TRUE(BoardScriptedLink::Deliver(BoardReplyWriter::List(1, {{8, "b3", "u3"}})));
    // Replacing article 8 in place keeps the selection at index 2 and shows the new author.
    EXPECT_EQ(d->List()->Selection(), 2);
    EXPECT_STREQ(d->List()->SelectedRow()->author, "b3");
    // Another board's list is not this list's.
    EXPECT_TRUE(BoardScriptedLink::Deliver(BoardReplyWriter::List(4, {{50, "z", "z"}})));
    // A reply for board 4 leaves the five rows of board 1 unchanged.
    EXPECT_EQ(d->List()->GetItemCount(), 5);
  }
}

TEST(ArticleListMarks, ClicksMarkRangesAndTheMarksFollowTheArticles) {
  BulletinStage s(BoardMode::kInsideSend);
  s.MakePrivileged();
  // Rows 0 to 9 hold articles 20 down to 11, so row n holds article 20 - n.
  ArticleListDialog* d = s.OpenArticleList(BoardReplyWriter::Rows(20, 11));
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(d->IsPrivileged());
  ASSERT_NE(d->GetControl(ArticleListDialog::kHilight), nullptr);
  ArticleClick(s, d, 3);
  ArticleClick(s, d, 6, {kArticleShift});
  EXPECT_EQ(ArticleMarks(d), (std::vector<int>{14, 15, 16, 17}));  // rows 3 to 6
  // The Alt+Shift click at row 4 leaves only row 3, article 17, marked; the Ctrl click then adds
  // row 8, article 12.
  ArticleClick(s, d, 4, {kArticleAlt, kArticleShift});
  EXPECT_EQ(ArticleMarks(d), (std::vector<int>{17}));  // row 3 stays
  ArticleClick(s, d, 8, {kArticleCtrl});
  EXPECT_EQ(ArticleMarks(d), (std::vector<int>{12, 17}));
  // Newer rows merged in above do not move the marks onto other articles.
  BoardScriptedLink::Deliver(BoardReplyWriter::List(1, BoardReplyWriter::Rows(23, 21)));
  // Three newer rows push every row down by 3, yet the marks still name articles 12 and 17.
  EXPECT_EQ(ArticleMarks(d), (std::vector<int>{12, 17}));
  // The moderator gets each marked author once per Delete press, with Shift.
  Event del = PanelRowsStage::Key(ArticleListDialog::kKeyDelete, kModShift);
  EXPECT_TRUE(d->OnKeyEvent(del));
  Event imeDel = PanelRowsStage::Key(ArticleListDialog::kKeyDelete, kModShift);
  imeDel.kind = kText;
  // The second Delete is a text event, and it adds no moderator calls and no second confirmation.
  d->OnKeyEvent(imeDel);
  EXPECT_EQ(s.moderator.calls, (std::vector<std::string>{"add a17", "add a12", "notify"}));
  EXPECT_EQ(s.alerts.calls, (std::vector<std::string>{"confirm 1"}));
  // A plain click leaves only the clicked row marked.
  ArticleClick(s, d, 0);
  // Row 0 is now article 23, after the merge.
  EXPECT_EQ(ArticleMarks(d), (std::vector<int>{23}));
}

TEST(ArticleListHighlight, OneRequestPerMarkAndTheResult) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BulletinStage s(mode);
    s.MakePrivileged();
    ArticleListDialog* d = s.OpenArticleList(BoardReplyWriter::Rows(5, 1));
    ASSERT_NE(d, nullptr);
    // Rows 0 and 2 hold articles 5 and 3; the Ctrl click keeps both of them marked.
    ArticleClick(s, d, 0);
    ArticleClick(s, d, 2, {kArticleCtrl});
    s.ClearRequests();
    s.script.Answer(bulletin::kHighlightRequest, {BoardReplyWriter::HighlightResult(1)});
    s.script.Answer(bulletin::kHighlightRequest, {BoardReplyWriter::HighlightResult(0)});
    d->OnControlEvent(ArticleListDialog::kHilight, 7);
    s.Settle();
    // One request per mark; each result asks for the newest page again.
    std::vector<std::string> highlights, lists;
    // Requests that start with "3B 07" are highlight requests; the rest are list requests.
    for (const std::string& r : s.Requests()) (r.substr(0, 5) == "3B 07" ? highlights : lists).push_back(r);
    EXPECT_EQ(highlights, (std::vector<std::string>{"3B 07 00 01 00 05", "3B 07 00 01 00 03"}));
    // Each highlight result asks for the newest page again, once per result, which makes two
    // identical list requests.
    EXPECT_EQ(lists, (std::vector<std::string>(2, "3B 02 00 01 7F FF F0")));
    // Once both results are in, the marks are cleared and the wait indicator is gone.
    EXPECT_EQ(d->List()->Marks()->Count(), 0);
    EXPECT_FALSE(d->HasWaitIndicator());
    // One failed.
    EXPECT_EQ(s.AlertTexts(), (std::vector<std::string>{OptionDialogMessage(3)}));

    // Nothing marked: nothing sent, but the indicator stands.
    s.ClearRequests();
    d->List()->SetSelection(1);
    d->List()->Marks()->Clear();
    // With nothing marked, no request goes out, yet the indicator stays up because no result will
    // arrive to remove it.
    d->HighlightSelected();
    EXPECT_TRUE(s.Requests().empty());
    EXPECT_TRUE(d->HasWaitIndicator());
  }
}

TEST(ArticleListHighlight, ClosingTheSessionUnderItsAlertLeavesNothingBehind) {
  BulletinStage s(BoardMode::kInsideSend);
  ArticleListDialog* d = s.OpenArticleList(BoardReplyWriter::Rows(3, 1));
  ASSERT_NE(d, nullptr);
  d->List()->SetSelection(0);
  // This result raises message 3 as an alert while the session is still open.
  s.script.Answer(bulletin::kHighlightRequest, {BoardReplyWriter::HighlightResult(2)});
  d->HighlightSelected();
  ASSERT_EQ(s.AlertTexts(), (std::vector<std::string>{OptionDialogMessage(3)}));
  Event e = PanelRowsStage::Key('E');
  // 'E' is handled by the dialog even with the alert open; two Runs let the session close.
  EXPECT_TRUE(d->OnKeyEvent(e));
  s.Run(2);
  EXPECT_EQ(s.Session(), nullptr);
  // Only the users button's notice stands, which E opened.
  EXPECT_EQ(s.AlertTexts(), (std::vector<std::string>{WindowButtonsPane::kUsersNotice}));
  // The session's alert and its dimmers are gone along with the session.
  EXPECT_EQ(s.Dimmers(), 0);
}

TEST(ArticleListDelete, SendsForTheSelectedRowAndRemovesItOnTheResult) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BulletinStage s(mode);
    ArticleListDialog* d = s.OpenArticleList(BoardReplyWriter::Rows(5, 1));
    ASSERT_NE(d, nullptr);
    // Without privilege there is no highlight control, and Delete stays disabled until a row is
    // selected.
    ASSERT_EQ(d->GetControl(ArticleListDialog::kHilight), nullptr);
    d->UpdateControls();
    EXPECT_FALSE(d->GetControl(ArticleListDialog::kDelete)->IsEnabled());
    d->SendDelete();  // nothing selected
    EXPECT_TRUE(s.Requests().empty());
    d->List()->SetSelection(1);
    d->UpdateControls();
    EXPECT_TRUE(d->GetControl(ArticleListDialog::kDelete)->IsEnabled());
    d->OnControlEvent(ArticleListDialog::kDelete, 7);
    // Pressing the Delete control only asks for confirmation; SendDelete then sends the request
    // for row 1, which is article 4.
    EXPECT_EQ(s.alerts.calls, (std::vector<std::string>{"confirm 1"}));
    s.script.Answer(bulletin::kDeleteRequest, {BoardReplyWriter::DeleteResult("Deleted.")});
    d->SendDelete();
    s.Settle();
    EXPECT_EQ(s.Requests(), (std::vector<std::string>{"3B 05 00 01 00 04"}));
    EXPECT_EQ(s.alerts.calls.back(), "reply Deleted.");
    EXPECT_FALSE(d->HasWaitIndicator());
    // A second result while the alert is open opens none.
    BoardScriptedLink::Deliver(BoardReplyWriter::DeleteResult("Again."));
    // The confirmation and the reply are the only two alerts, so the second result opened none.
    EXPECT_EQ(s.alerts.calls.size(), 2u);
    d->RemoveDeletedRows();
    // RemoveDeletedRows takes out article 4 only when called.
    EXPECT_EQ(ArticleNumbers(d), (std::vector<int>{5, 3, 2, 1}));
    EXPECT_EQ(s.Dimmers(), 0);
  }
}

TEST(ArticleListDelete, APrivilegedDeleteTakesTheMarkedArticles) {
  BulletinStage s(BoardMode::kInsideSend);
  s.MakePrivileged();
  ArticleListDialog* d = s.OpenArticleList(BoardReplyWriter::Rows(6, 1));
  ASSERT_NE(d, nullptr);
  ArticleClick(s, d, 1);
  ArticleClick(s, d, 3, {kArticleShift});
  d->SendDelete();
  // Rows 1 to 3 hold articles 5, 4 and 3, one request each.
  EXPECT_EQ(s.Requests().size(), 3u);
  BoardScriptedLink::Deliver(BoardReplyWriter::List(1, BoardReplyWriter::Rows(9, 7)));
  d->RemoveDeletedRows();
  // Even after three newer rows are merged in above, the rows removed are the marked articles 5, 4
  // and 3, and the marks are cleared.
  EXPECT_EQ(ArticleNumbers(d), (std::vector<int>{9, 8, 7, 6, 2, 1}));
  EXPECT_EQ(d->List()->Marks()->Count(), 0);
}

TEST(ArticleListKeys, ViewUpAndEscape) {
  for (BoardMode mode : kBoardModes) {
    SCOPED_TRACE(BoardModeName(mode));
    BulletinStage s(mode);
    ArticleListDialog* d = s.OpenArticleList(BoardReplyWriter::Rows(3, 1));
    ASSERT_NE(d, nullptr);
    Event v = PanelRowsStage::Key('v');
    EXPECT_TRUE(d->OnKeyEvent(v));  // nothing selected: nothing sent
    EXPECT_TRUE(s.Requests().empty());
    // Row 2 holds article 1, and reading it sends 00 01 with a trailing 00.
    d->List()->SetSelection(2);
    s.script.Answer(bulletin::kReadRequest, {BoardReplyWriter::Item(0)});
    EXPECT_TRUE(d->OnKeyEvent(v));
    s.Settle();
    EXPECT_EQ(s.Requests(), (std::vector<std::string>{"3B 03 00 01 00 01 00"}));
    // A read reply numbered 0 ends the wait without leaving an indicator.
    EXPECT_FALSE(s.Session()->HasWaitIndicator());
    // The map view's session closes on Escape.
    Event esc = PanelRowsStage::Key(DialogPane::kKeyEscape);
    EXPECT_TRUE(d->OnKeyEvent(esc));
    EXPECT_TRUE(s.SessionGone());
  }
}

TEST(ArticleListKeys, UpGoesBackInASessionOfAnotherStartMode) {
  BulletinStage s(BoardMode::kInsideSend);
  s.script.Answer(bulletin::kOpenRequest, {BoardReplyWriter::BoardList("Boards", {{1, "Free"}})});
  // The stage's current dialog becomes this session's board list, opened from the answer scripted
  // just above.
  auto* session = new BulletinSession(1);
  auto* boards = s.CurrentAs<BoardListDialog>();
  ASSERT_NE(boards, nullptr);
  boards->List()->SetSelection(0);
  s.script.Answer(bulletin::kListRequest, {BoardReplyWriter::List(1, {})});
  boards->ViewSelected();
  auto* d = s.CurrentAs<ArticleListDialog>();
  ASSERT_NE(d, nullptr);
  // Close must be enabled in this session.
  EXPECT_FALSE(d->GetControl(ArticleListDialog::kClose)->IsEnabled() == false);
  d->OnControlEvent(ArticleListDialog::kUp, 7);
  EXPECT_EQ(session->Current(), 0);
  EXPECT_EQ(session->Count(), 2);
  // Up returns to the board list at index 0; the history still holds two dialogs, and the session
  // stays open.
  EXPECT_FALSE(session->IsClosed());
}

}  // namespace
